/*
 * Tests a wrapper that presents one getter and setter pair of a target object as a float
 * parameter. Each write is converted to the target's argument type and each read is converted back
 * to float. Optional begin and end members and target events decide whether the gestures and
 * change notifications come from the target or from the wrapper itself. Disconnect drops the
 * target, after which reads give the info's default. A const text form wraps a getter that returns
 * a string.
 */
#include "DataModel/Objects/ScopedListener.h"

#include "Pellix/Core/CEnable.h"
#include "Pellix/Core/CEventProvider.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/DataModel/Objects/CStringInfo.h"
#include "Pellix/DataModel/TCaptureValueWrapper.h"

#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <string>

#include <gtest/gtest.h>

namespace
{

using namespace Pellix::DataModel;
using namespace Pellix::DataModel::Objects;
using Pellix::Core::CEventProvider;
using PellixTest::CEventRecorder;
using PellixTest::CScopedListener;

// The fixed int base lets the target hold values outside the three enumerators, which the read
// tests rely on.
enum EShape : int
{
	kShapeNone = 0,
	kShapeRound = 1,
	kShapeSquare = 2
};

// A target with one property per supported type; events and gesture members are public so that a
// test can fire them as the target would.
struct CTarget
{
	bool GetBool() const { return boolValue; }
	void SetBool(bool value) { boolValue = value; }
	int GetInt() const { return intValue; }
	void SetInt(int value) { intValue = value; }
	EShape GetShape() const { return shape; }
	// Takes an int, matching the wrapper's setter argument type, and stores it without checking it
	// against the enumerators.
	void SetShape(int value) { shape = static_cast<EShape>(value); }
	double GetDouble() const { return doubleValue; }
	void SetDouble(double value) { doubleValue = value; }
	float GetFloat() const { return floatValue; }
	// Of CTarget's setters, only this one raises valueChanged, so only the float property can be
	// followed through a target event.
	void SetFloat(float value)
	{
		floatValue = value;
		valueChanged.Notify();
	}
	const char* GetText() const { return text; }

	// Counts every call but announces the gesture only when notifyGestures is set. This lets a
	// test model a target that ignores the request.
	void BeginEdit()
	{
		++startCalls;
		if (notifyGestures)
			captureStarted.Notify();
	}
	void EndEdit()
	{
		++stopCalls;
		if (notifyGestures)
			captureEnded.Notify();
	}

	bool boolValue = false;
	int intValue = 0;
	EShape shape = kShapeNone;
	double doubleValue = 0.0;
	float floatValue = 0.0f;
	// Read by the text wrapper. A test sets it to null to check the fallback.
	const char* text = "abc";
	int startCalls = 0;
	int stopCalls = 0;
	bool notifyGestures = true;
	CEventProvider valueChanged;
	CEventProvider captureStarted;
	CEventProvider captureEnded;
};

// The last two arguments are the wrapped value type and the setter's argument type. CShapeWrapper
// reads an EShape but writes an int.
typedef TCaptureValueWrapper<CTarget, IConstParamInfo, CParamInfo, bool, bool> CBoolWrapper;
typedef TCaptureValueWrapper<CTarget, IConstParamInfo, CParamInfo, int, int> CIntWrapper;
typedef TCaptureValueWrapper<CTarget, IConstParamInfo, CParamInfo, EShape, int> CShapeWrapper;
typedef TCaptureValueWrapper<CTarget, IConstParamInfo, CParamInfo, double, double> CDoubleWrapper;
typedef TCaptureValueWrapper<CTarget, IConstParamInfo, CParamInfo, float, float> CFloatWrapper;
// The const form takes a getter and no setter.
typedef TConstCaptureValueWrapper<CTarget, IConstStringInfo, CStringInfo, const char*> CTextWrapper;

const float kNaN = std::numeric_limits<float>::quiet_NaN();
// kHuge lies beyond the int range, so integer writes of plus or minus kHuge must saturate at the
// int limits.
const float kHuge = 1e30f;

TEST(CaptureValueWrapper, WritesReachTheTargetConvertedToItsTypeAndReadsComeBackAsFloat)
{
	CTarget target;
	CBoolWrapper boolean(&target, &CTarget::GetBool, &CTarget::SetBool, nullptr, nullptr, nullptr, nullptr, nullptr);
	CIntWrapper integer(&target, &CTarget::GetInt, &CTarget::SetInt, nullptr, nullptr, nullptr, nullptr, nullptr);
	CShapeWrapper shape(&target, &CTarget::GetShape, &CTarget::SetShape, nullptr, nullptr, nullptr, nullptr,
	                    nullptr);
	CDoubleWrapper real(&target, &CTarget::GetDouble, &CTarget::SetDouble, nullptr, nullptr, nullptr, nullptr,
	                    nullptr);

	struct SCase
	{
		TICaptureObjectWrapper<float, IConstParamInfo>* wrapper;
		float written;
		float read;
	};
	const int kMax = std::numeric_limits<int>::max();
	const int kMin = std::numeric_limits<int>::min();
	// For bool, any non-zero value except NaN gives true (0.4 and -0.2 read back as 1), while both
	// zeros and NaN give false. For int, values are truncated toward zero (2.9 gives 2, -0.5 gives
	// 0), NaN gives 0, and out-of-range values and infinity saturate.
	const SCase cases[] = {
	    {&boolean, 0.4f, 1.0f},
	    {&boolean, -0.2f, 1.0f},
	    {&boolean, 0.0f, 0.0f},
	    {&boolean, -0.0f, 0.0f},
	    {&boolean, kNaN, 0.0f},
	    {&integer, 2.9f, 2.0f},
	    {&integer, -2.9f, -2.0f},
	    {&integer, -0.5f, 0.0f},
	    {&integer, kNaN, 0.0f},
	    {&integer, kHuge, static_cast<float>(kMax)},
	    {&integer, -kHuge, static_cast<float>(kMin)},
	    {&integer, std::numeric_limits<float>::infinity(), static_cast<float>(kMax)},
	    {&shape, 1.7f, 1.0f},
	    {&shape, 2.0f, 2.0f},
	    // Not clamped, and negative values read back as written (a link or a formula may write them).
	    {&shape, -1.0f, -1.0f},
	    {&shape, -7.9f, -7.0f},
	    {&shape, 9.0f, 9.0f},
	    {&real, 0.1f, 0.1f},
	};
	for (const SCase& item : cases)
	{
		SCOPED_TRACE(testing::Message() << "written " << item.written);
		item.wrapper->SetValue(item.written);
		EXPECT_EQ(item.wrapper->GetValue(), item.read);
	}
	// The double target receives 0.1f widened, so it holds the float's value and not the double
	// nearest 0.1.
	EXPECT_EQ(target.doubleValue, static_cast<double>(0.1f));
}

TEST(CaptureValueWrapper, ReadsOfWideValuesNeverTrap)
{
	CTarget target;
	CDoubleWrapper real(&target, &CTarget::GetDouble, &CTarget::SetDouble, nullptr, nullptr, nullptr, nullptr,
	                    nullptr);
	CShapeWrapper shape(&target, &CTarget::GetShape, &CTarget::SetShape, nullptr, nullptr, nullptr, nullptr,
	                    nullptr);

	// A double beyond the float range reads as a signed infinity, and NaN stays NaN.
	target.doubleValue = 1e300;
	EXPECT_EQ(real.GetValue(), std::numeric_limits<float>::infinity());
	target.doubleValue = -1e300;
	EXPECT_EQ(real.GetValue(), -std::numeric_limits<float>::infinity());
	target.doubleValue = std::nan("");
	EXPECT_TRUE(std::isnan(real.GetValue()));
	// An enumeration is read as the signed number it holds.
	target.shape = static_cast<EShape>(-1);
	EXPECT_EQ(shape.GetValue(), -1.0f);
	// The int minimum is a power of two, so it converts to float exactly.
	target.shape = static_cast<EShape>(std::numeric_limits<int>::min());
	EXPECT_EQ(shape.GetValue(), static_cast<float>(std::numeric_limits<int>::min()));
}

TEST(CaptureValueWrapper, WithoutATargetEventEveryWriteNotifiesWithOneOnlyTheTargetsNotificationsCount)
{
	CTarget target;
	CEventRecorder recorder;
	CIntWrapper plain(&target, &CTarget::GetInt, &CTarget::SetInt, nullptr, nullptr, nullptr, nullptr, nullptr);
	CFloatWrapper followed(&target, &CTarget::GetFloat, &CTarget::SetFloat, nullptr, nullptr, &target.valueChanged,
	                       nullptr, nullptr);
	CScopedListener plainListener(plain.GetValueChangedEvent(), recorder, "P");
	CScopedListener followedListener(followed.GetValueChangedEvent(), recorder, "F");

	// plain has no target event, so each of its writes notifies once, even the repeated 0.
	// followed has one, so its single F comes from SetFloat's own notify and not from the wrapper
	// as well.
	plain.SetValue(0.0f);
	plain.SetValue(0.0f);
	followed.SetValue(3.0f);
	EXPECT_EQ(recorder.TakeLog(), "P, P, F");

	// A change that the wrapper did not make is forwarded too.
	target.valueChanged.Notify();
	EXPECT_EQ(recorder.TakeLog(), "F");
	EXPECT_EQ(followed.GetValue(), 3.0f);
}

TEST(CaptureValueWrapper, AGestureBelongsToTheTargetWhenItsMembersAndEventsAreGiven)
{
	CTarget target;
	CEventRecorder recorder;
	// The begin and end members and both capture events are given, so the gesture belongs to the
	// target.
	CFloatWrapper wrapper(&target, &CTarget::GetFloat, &CTarget::SetFloat, &CTarget::BeginEdit, &CTarget::EndEdit,
	                      nullptr, &target.captureStarted, &target.captureEnded);
	CScopedListener started(wrapper.GetCaptureStartedEvent(), recorder, "S");
	CScopedListener ended(wrapper.GetCaptureEndedEvent(), recorder, "E");

	// A target that ignores the call leaves the wrapper idle.
	target.notifyGestures = false;
	wrapper.StartCapture();
	EXPECT_EQ(target.startCalls, 1);
	EXPECT_FALSE(wrapper.IsCapturing());
	EXPECT_EQ(recorder.TakeLog(), "");

	target.notifyGestures = true;
	wrapper.StartCapture();
	EXPECT_TRUE(wrapper.IsCapturing());
	// The target's own start while capturing is forwarded again.
	target.captureStarted.Notify();
	// The end goes through EndEdit, which fires captureEnded once, giving the single E.
	wrapper.StopCapture();
	EXPECT_FALSE(wrapper.IsCapturing());
	EXPECT_EQ(target.stopCalls, 1);
	EXPECT_EQ(recorder.TakeLog(), "S, S, E");
}

TEST(CaptureValueWrapper, WithoutTargetGestureTheWrapperKeepsItsOwnFlag)
{
	CTarget target;
	CEventRecorder recorder;
	CIntWrapper wrapper(&target, &CTarget::GetInt, &CTarget::SetInt, nullptr, nullptr, nullptr, nullptr, nullptr);
	CScopedListener started(wrapper.GetCaptureStartedEvent(), recorder, "S");
	CScopedListener ended(wrapper.GetCaptureEndedEvent(), recorder, "E");

	// A stop while idle is ignored, and so are the second start and the second stop. Only one S
	// and one E are logged.
	wrapper.StopCapture();
	wrapper.StartCapture();
	wrapper.StartCapture();
	EXPECT_TRUE(wrapper.IsCapturing());
	wrapper.StopCapture();
	wrapper.StopCapture();
	EXPECT_EQ(recorder.GetLog(), "S, E");
}

TEST(CaptureValueWrapper, DisconnectIsSilentAndIdempotentAndLeavesTheInfoDefault)
{
	CEventRecorder recorder;
	auto target = std::make_unique<CTarget>();
	target->floatValue = 7.0f;
	CFloatWrapper wrapper(target.get(), &CTarget::GetFloat, &CTarget::SetFloat, &CTarget::BeginEdit,
	                      &CTarget::EndEdit, &target->valueChanged, &target->captureStarted, &target->captureEnded);
	// The info's default of 2.5 is what the wrapper reads once it is disconnected.
	wrapper.GetEditableInfo().CopyFrom(CParamInfo(kParamTypeReal, "Opacity", nullptr, nullptr, nullptr, 0.0f, 10.0f, 2.5f));
	CScopedListener changed(wrapper.GetValueChangedEvent(), recorder, "V");
	CScopedListener started(wrapper.GetCaptureStartedEvent(), recorder, "S");
	CScopedListener ended(wrapper.GetCaptureEndedEvent(), recorder, "E");

	wrapper.StartCapture();
	EXPECT_EQ(wrapper.GetValue(), 7.0f);
	recorder.Clear();

	// Disconnect raises no value change and no end for the running gesture, yet the wrapper stops
	// capturing.
	wrapper.Disconnect();
	wrapper.Disconnect();
	EXPECT_FALSE(wrapper.IsCapturing());
	EXPECT_EQ(wrapper.GetValue(), 2.5f);
	EXPECT_STREQ(wrapper.GetInfo().GetName(), "Opacity");
	EXPECT_EQ(recorder.TakeLog(), "");

	// The target's events no longer reach the wrapper's listeners.
	target->valueChanged.Notify();
	target->captureEnded.Notify();
	EXPECT_EQ(recorder.TakeLog(), "");

	// Writes reach nobody and only notify; the gesture is the wrapper's own now.
	wrapper.SetValue(1.0f);
	wrapper.StartCapture();
	EXPECT_EQ(target->floatValue, 7.0f);
	EXPECT_EQ(target->startCalls, 1);
	EXPECT_EQ(recorder.TakeLog(), "V, S");

	// The former target may go first.
	target.reset();
}

// An event that cannot take one more listener.
class CFullEvent : public CEventProvider
{
public:
	// Fails every subscription, so a wrapper that subscribes here throws from its constructor.
	void AddListener(Pellix::Core::ICommand*) override { throw std::bad_alloc(); }
};

TEST(CaptureValueWrapper, AFailedSubscriptionLeavesNoListenerBehind)
{
	CTarget target;
	CFullEvent full;
	// Because the constructor throws, the wrapper's destructor never runs. Only cleanup done
	// during construction can remove the listeners it added before the failure.
	EXPECT_THROW(CFloatWrapper(&target, &CTarget::GetFloat, &CTarget::SetFloat, nullptr, nullptr, &full,
	                           &target.captureStarted, &target.captureEnded),
	             std::bad_alloc);
	// The two listeners added before the failure are gone with the wrapper.
	target.captureStarted.Notify();
	target.captureEnded.Notify();
}

TEST(CaptureValueWrapper, AnEnableSwitchIsWrappedThroughItsInterfaceAndFollowed)
{
	typedef TCaptureValueWrapper<Pellix::Core::IEnable, IConstParamInfo, CParamInfo, bool, bool> CEnableWrapper;
	Pellix::Core::CEnable enable(false);
	CEventRecorder recorder;
	CScopedListener switched(enable.GetEnabledChangedEvent(), recorder, "C");
	// The wrapper is given the switch's own change event, so notifications come from the switch
	// rather than from every write.
	CEnableWrapper wrapper(&enable, &Pellix::Core::IEnable::IsEnabled, &Pellix::Core::IEnable::Enable, nullptr,
	                       nullptr, &enable.GetEnabledChangedEvent(), nullptr, nullptr);
	CScopedListener changed(wrapper.GetValueChangedEvent(), recorder, "V");

	wrapper.SetValue(1.0f);
	// 0.5 converts to true, which the switch already holds, so it raises no C and therefore no V.
	wrapper.SetValue(0.5f);
	EXPECT_TRUE(enable.IsEnabled());
	EXPECT_EQ(wrapper.GetValue(), 1.0f);
	enable.Enable(false);
	EXPECT_EQ(wrapper.GetValue(), 0.0f);
	// The switch notifies real changes only, and the wrapper forwards exactly those.
	EXPECT_EQ(recorder.GetLog(), "C, V, C, V");
}

TEST(CaptureValueWrapper, TheTextFormReadsTheTargetsTextAndFallsBackToTheDefaultText)
{
	CTarget target;
	CTextWrapper wrapper(&target, &CTarget::GetText, nullptr, nullptr, nullptr);
	wrapper.GetEditableInfo().SetDefaultValue("none");

	EXPECT_STREQ(wrapper.GetValue(), "abc");
	// While the wrapper is connected, a null text reads as an empty string. The info's default
	// "none" appears only after Disconnect.
	target.text = nullptr;
	EXPECT_STREQ(wrapper.GetValue(), "");
	wrapper.Disconnect();
	EXPECT_STREQ(wrapper.GetValue(), "none");
}

} // namespace
