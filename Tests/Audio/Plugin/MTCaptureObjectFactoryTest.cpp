/*
 * Checks factories that hold the latest value of one plugin output, either a text, a curve or a
 * surface, for readers on other threads. A factory stores its value under an external lock that it
 * may be given, raises its value-changed event after that lock is released, and hands out a new
 * copy on each CreateValue. A factories collection builds one factory per output from a collection
 * of infos and a vector of initial values, and all its factories share one lock. A publisher can
 * store several values under that lock before any notification, so listeners see a consistent set.
 * CCountingLock counts how often and how deeply it is held, which shows what runs inside the lock.
 */
#include "Pellix/Audio/Plugin/TMTCaptureObjectFactory.h"
#include "Pellix/DataModel/Objects/CCurveInfo.h"
#include "Pellix/DataModel/Objects/CStringInfo.h"
#include "Pellix/DataModel/Objects/CSurfaceInfo.h"
#include "Pellix/Math/CConstantBinaryFunction.h"
#include "Pellix/Math/CConstantFunction.h"
#include "Pellix/System/CCriticalSection.h"

#include "Support/EventRecorder.h"
#include "Support/FunctionCommand.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using Pellix::Audio::Plugin::TConstMTCaptureObjectFactories;
using Pellix::Audio::Plugin::TMTCaptureObjectFactory;
using Pellix::DataModel::Objects::CCurveInfo;
using Pellix::DataModel::Objects::CStringInfo;
using Pellix::DataModel::Objects::IConstCurveInfo;
using Pellix::DataModel::Objects::IConstStringInfo;
using Pellix::Math::CConstantFunction;
using Pellix::Math::IFunction;
using PellixTest::CEventRecorder;
using PellixTest::CFunctionCommand;

namespace
{
typedef TMTCaptureObjectFactory<const char*, IConstStringInfo> CStringFactory;
typedef TMTCaptureObjectFactory<const IFunction&, IConstCurveInfo> CCurveFactory;
typedef TConstMTCaptureObjectFactories<const char*, IConstStringInfo> CStringFactories;
typedef TConstMTCaptureObjectFactories<const IFunction&, IConstCurveInfo> CCurveFactories;
typedef Pellix::CoreUtilities::TDynamicCollection<CStringInfo, IConstStringInfo> CStringInfos;
typedef Pellix::CoreUtilities::TDynamicCollection<CCurveInfo, IConstCurveInfo> CCurveInfos;

// A recursive lock that counts how deep it is held, so tests see what runs inside it.
class CCountingLock : public virtual Pellix::Core::ILock
{
public:
	void Lock() override
	{
		m_Lock.Lock();
		// m_Depth is raised only after the real lock is held and lowered before it is released, so
		// it is changed only by the thread holding the lock.
		++m_Depth;
		// m_Locks is never lowered; tests read it as the number of acquisitions so far.
		++m_Locks;
	}
	void Unlock() override
	{
		--m_Depth;
		m_Lock.Unlock();
	}
	int GetDepth() const { return m_Depth; }
	int GetLocks() const { return m_Locks; }

private:
	Pellix::System::CCriticalSection m_Lock;
	int m_Depth = 0;
	int m_Locks = 0;
};

class CTexts : public virtual Pellix::Containers::IConstValueVector<const char*>
{
public:
	explicit CTexts(std::vector<const char*> texts) : m_Texts(std::move(texts)) {}
	int GetCount() const override { return static_cast<int>(m_Texts.size()); }
	// Entries may be null; a null text becomes a factory whose CreateValue returns null.
	const char* GetValue(int index) const override { return m_Texts[index]; }

private:
	std::vector<const char*> m_Texts;
};

class CCurves : public virtual Pellix::Containers::IConstValueVector<const IFunction&>
{
public:
	explicit CCurves(std::vector<float> values)
	{
		for (float value : values)
			m_Curves.emplace_back(new CConstantFunction(value));
	}
	int GetCount() const override { return static_cast<int>(m_Curves.size()); }
	const IFunction& GetValue(int index) const override { return *m_Curves[index]; }

private:
	std::vector<std::unique_ptr<IFunction>> m_Curves;
};

std::string TakeText(char* text)
{
	// The text is owned from here on, so it is freed even when null is returned as "(null)".
	std::unique_ptr<char[]> owned(text);
	return owned ? std::string(owned.get()) : std::string("(null)");
}

float TakeCurveValue(IFunction* curve)
{
	std::unique_ptr<IFunction> owned(curve);
	// -1 marks a null curve, because the curves in these tests are never negative.
	return owned ? owned->Evaluate(0.0f) : -1.0f;
}
} // namespace

TEST(MTCaptureObjectFactories, ACollectionHoldsOneConfiguredFactoryPerOutputStoredBeforeTheLock)
{
	CStringInfos infos(3);
	infos[1].SetName("peak");
	const CTexts texts({"a", nullptr, "c"});
	CCountingLock lock;
	CStringFactories factories(infos, texts, &lock);
	// Building the collection stores the initial values without taking the lock.
	EXPECT_EQ(lock.GetLocks(), 0);
	ASSERT_EQ(factories.GetCount(), 3);
	// The factory refers to the info in the collection, not to a copy of it.
	EXPECT_EQ(&factories.GetAt(1).GetInfo(), &infos[1]);
	EXPECT_STREQ(factories.GetAt(1).GetObjectInfo().GetName(), "peak");
	EXPECT_EQ(TakeText(factories.GetAt(0).CreateValue()), "a");
	EXPECT_EQ(TakeText(factories.GetAt(1).CreateValue()), "(null)");
	EXPECT_EQ(TakeText(factories.GetAt(2).CreateValue()), "c");
	// One lock per CreateValue: three reads, three acquisitions.
	EXPECT_EQ(lock.GetLocks(), 3);

	// Surfaces are held as clones like curves.
	Pellix::CoreUtilities::TDynamicCollection<Pellix::DataModel::Objects::CSurfaceInfo,
	                                          Pellix::DataModel::Objects::IConstSurfaceInfo>
	    surfaceInfos(1);
	struct CSurfaces
	    : public virtual Pellix::Containers::IConstValueVector<const Pellix::Math::IBinaryFunction&>
	{
		int GetCount() const override { return 1; }
		const Pellix::Math::IBinaryFunction& GetValue(int) const override { return surface; }
		Pellix::Math::CConstantBinaryFunction surface{4.0f};
	} surfaces;
	TConstMTCaptureObjectFactories<const Pellix::Math::IBinaryFunction&,
	                               Pellix::DataModel::Objects::IConstSurfaceInfo>
	    surfaceFactories(surfaceInfos, surfaces, &lock);
	std::unique_ptr<Pellix::Math::IBinaryFunction> surface(surfaceFactories.GetAt(0).CreateValue());
	ASSERT_NE(surface, nullptr);
	// The created surface is a separate object that still evaluates to 4.
	EXPECT_NE(surface.get(), &surfaces.surface);
	EXPECT_EQ(surface->Evaluate(1.0f, 2.0f), 4.0f);

	const CStringInfos noInfos;
	const CTexts noTexts({});
	EXPECT_EQ(CStringFactories(noInfos, noTexts, &lock).GetCount(), 0);
}

TEST(MTCaptureObjectFactory, AStringSetValueStoresUnderTheLockAndFiresAfterEvenWhenEqual)
{
	CStringFactory factory;
	CCountingLock lock;
	factory.SetExternalLock(&lock);
	CEventRecorder recorder;
	int depthInListener = -1;
	CFunctionCommand listener(
	    [&]
	    {
		    depthInListener = lock.GetDepth();
		    recorder.Record("V");
	    });
	factory.GetValueChangedEvent().AddListener(listener);

	factory.SetValue(nullptr);
	EXPECT_EQ(recorder.TakeLog(), "V");
	// A depth of 0 in the listener means the event fires after the lock is released.
	EXPECT_EQ(depthInListener, 0);
	factory.SetValue("x");
	factory.SetValue("x");
	// Setting an equal text still notifies; each SetValue takes the lock once, three in total.
	EXPECT_EQ(recorder.TakeLog(), "V, V");
	EXPECT_EQ(lock.GetLocks(), 3);

	char* first = factory.CreateValue();
	char* second = factory.CreateValue();
	// Each CreateValue allocates its own buffer.
	EXPECT_NE(first, second);
	EXPECT_EQ(TakeText(first), "x");
	EXPECT_EQ(TakeText(second), "x");
	factory.GetValueChangedEvent().RemoveListener(&listener);
}

TEST(MTCaptureObjectFactory, ACurveSetValueAlwaysReplacesAndCreateValueAlwaysClones)
{
	CCurveFactory factory;
	// A curve factory with no value yet creates null.
	EXPECT_EQ(factory.CreateValue(), nullptr);
	CEventRecorder recorder;
	CFunctionCommand listener(recorder.Recorder("V"));
	factory.GetValueChangedEvent().AddListener(listener);

	const CConstantFunction curve(2.0f);
	factory.SetValue(curve);
	factory.SetValue(curve);
	EXPECT_EQ(recorder.TakeLog(), "V, V");
	IFunction* first = factory.CreateValue();
	IFunction* second = factory.CreateValue();
	EXPECT_NE(first, second);
	// The created curves are clones, not the stored or the passed object.
	EXPECT_NE(first, &curve);
	EXPECT_EQ(TakeCurveValue(first), 2.0f);
	EXPECT_EQ(TakeCurveValue(second), 2.0f);

	// Lock and Unlock without an external lock do nothing.
	factory.Lock();
	factory.Unlock();
	factory.GetValueChangedEvent().RemoveListener(&listener);
}

TEST(MTCaptureObjectFactory, CaptureEventsFireOnRealTransitionsOnly)
{
	CCurveFactory factory;
	CEventRecorder recorder;
	CFunctionCommand started(recorder.Recorder("S"));
	CFunctionCommand ended(recorder.Recorder("E"));
	factory.GetCaptureStartedEvent().AddListener(started);
	factory.GetCaptureEndedEvent().AddListener(ended);

	// Stopping while idle and starting twice raise nothing extra.
	factory.StopCapture();
	factory.StartCapture();
	factory.StartCapture();
	EXPECT_TRUE(factory.IsCapturing());
	factory.StopCapture();
	factory.StopCapture();
	EXPECT_EQ(recorder.GetLog(), "S, E");
	EXPECT_FALSE(factory.IsCapturing());
	factory.GetCaptureStartedEvent().RemoveListener(&started);
	factory.GetCaptureEndedEvent().RemoveListener(&ended);
}

TEST(MTCaptureObjectFactory, APublicationStoresEveryValueBeforeTheFirstEvent)
{
	CCurveInfos infos(2);
	const CCurves initial({1.0f, 1.0f});
	Pellix::System::CCriticalSection lock;
	CCurveFactories factories(infos, initial, &lock);

	float secondSeenByFirstListener = 0.0f;
	CFunctionCommand listener([&]
	                          { secondSeenByFirstListener = TakeCurveValue(factories[1].CreateValue()); });
	factories.GetAt(0).GetValueChangedEvent().AddListener(listener);

	{
		// Both stores happen under one acquisition, before either notification.
		Pellix::Core::CAutoLock publication(lock);
		EXPECT_TRUE(factories[0].StoreValue(CConstantFunction(5.0f)));
		EXPECT_TRUE(factories[1].StoreValue(CConstantFunction(6.0f)));
		// The listener calls CreateValue on the same thread while the lock is still held here, so
		// the lock is taken again re-entrantly.
		factories[0].NotifyValueChanged();
		factories[1].NotifyValueChanged();
	}
	// 6 rather than 1 shows the second value was already stored when the first event fired.
	EXPECT_EQ(secondSeenByFirstListener, 6.0f);
	factories.GetAt(0).GetValueChangedEvent().RemoveListener(&listener);

	// A text store reports whether the text changed.
	CStringFactory text;
	// Storing null over null, or "a" over "a", reports no change.
	EXPECT_FALSE(text.StoreValue(nullptr));
	EXPECT_TRUE(text.StoreValue("a"));
	EXPECT_FALSE(text.StoreValue("a"));
	EXPECT_TRUE(text.StoreValue(nullptr));
}

TEST(MTCaptureObjectFactory, ACopyKeepsInfoLockAndValueButNoListenersAndNoCapture)
{
	CStringInfo info;
	CCountingLock lock;
	CStringFactory original;
	original.SetInfo(&info);
	original.SetValue("kept");
	original.SetExternalLock(&lock);
	original.StartCapture();
	CEventRecorder recorder;
	CFunctionCommand listener(recorder.Recorder("V"));
	original.GetValueChangedEvent().AddListener(listener);

	CStringFactory copy;
	// The copy keeps the info, the lock and the value, but not the listeners or the capturing
	// state.
	copy = original;
	EXPECT_EQ(&copy.GetInfo(), &info);
	EXPECT_FALSE(copy.IsCapturing());
	EXPECT_EQ(TakeText(copy.CreateValue()), "kept");
	// Only the copy's CreateValue has taken the lock by here: the value was set before the lock
	// was attached, and neither StartCapture nor the assignment counted.
	EXPECT_EQ(lock.GetLocks(), 1);
	copy.SetValue("other");
	EXPECT_EQ(recorder.GetCount(), 0);
	// The copy owns its own text, so changing it leaves the original's "kept".
	EXPECT_EQ(TakeText(original.CreateValue()), "kept");

	CStringFactory empty;
	copy = empty;
	// Assigning an empty factory clears the value.
	EXPECT_EQ(copy.CreateValue(), nullptr);
	original.GetValueChangedEvent().RemoveListener(&listener);
}

TEST(MTCaptureObjectFactory, ReadersOnOtherThreadsNeverSeeATornValue)
{
	CStringInfos infos(1);
	// 40 identical letters: a read mixing two writes would hold two different letters.
	const CTexts first({"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"});
	Pellix::System::CCriticalSection lock;
	CStringFactories factories(infos, first, &lock);
	CStringFactory& factory = factories[0];

	std::atomic<bool> pending(false);
	CFunctionCommand listener([&] { pending.store(true); });
	factory.GetValueChangedEvent().AddListener(listener);

	std::atomic<bool> done(false);
	std::atomic<int> torn(0);
	std::atomic<int> reads(0);
	std::vector<std::thread> readers;
	for (int r = 0; r < 3; ++r)
	{
		readers.emplace_back(
		    [&]
		    {
			    // Every reader reads at least once, even when the publisher is done before it starts
			    // on a busy machine.
			    do
			    {
				    pending.store(false);
				    std::unique_ptr<char[]> copy(factory.CreateValue());
				    ++reads;
				    const std::string text = copy ? copy.get() : "";
				    // The size check comes first, so text[0] is never read on an empty string.
				    if (text.size() != 40 || text.find_first_not_of(text[0]) != std::string::npos)
					    ++torn;
			    } while (!done.load());
		    });
	}
	std::thread publisher(
	    [&]
	    {
		    std::string text(40, 'a');
		    for (int i = 0; i < 3000; ++i)
		    {
			    // The letter cycles a to z, so every write differs from the one before.
			    text.assign(40, static_cast<char>('a' + i % 26));
			    factory.SetValue(text.c_str());
		    }
		    done.store(true);
	    });
	publisher.join();
	for (std::thread& reader : readers)
		reader.join();
	EXPECT_EQ(torn.load(), 0);
	EXPECT_GT(reads.load(), 0);
	// The last write is i = 2999, and 2999 % 26 = 9, so the text is 40 of 'j'.
	EXPECT_EQ(TakeText(factory.CreateValue()), std::string(40, static_cast<char>('a' + 2999 % 26)));
	factory.GetValueChangedEvent().RemoveListener(&listener);
}
