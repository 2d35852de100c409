/*
 * Tests CAudioPluginModel against a fake loader that logs each model it creates, loads, writes,
 * reads and deletes, numbering the fake models in the order they are made. The fixture writes
 * model files into a temporary folder and points the connections table's data paths at it.
 * TearDown then checks that each test left no shared-model users, no loop users and no live fake
 * models. Tests drive SetConnections, Serialize, DeSerialize and GetTimerProvider, and compare the
 * loader log, the static use counts and the thread that timers run on. Because the loop runs on
 * its own thread, effects seen there are awaited with Eventually rather than assumed to be
 * immediate.
 */
#include "Pellix/Audio/Plugin/CAudioPluginModel.h"

#include "Audio/Plugin/FakeSkinModel.h"
#include "Pellix/Serialization/CMemDataObject.h"
#include "Support/EventRecorder.h"
#include "Support/Eventually.h"
#include "Support/FunctionCommand.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace Pellix::Audio::Plugin;
using Pellix::Serialization::CMemDataObject;
using PellixTest::CFakeDataPaths;
using PellixTest::CFakePluginModelLoader;
using PellixTest::CFakeSkinModel;

namespace
{

CFakeSkinModel* Fake(Pellix::SkinEngine::ISkinModel* model)
{
	// dynamic_cast yields null for any model that is not a CFakeSkinModel, so callers that
	// dereference the result rely on m_Loader having made the model.
	return dynamic_cast<CFakeSkinModel*>(model);
}

// The thread on which the loop runs its timers.
std::thread::id LoopThreadOf(CAudioPluginModel& model)
{
	// The timer callback writes loopThread on the loop thread while this thread polls it, so both
	// sides take this mutex.
	std::mutex lock;
	std::thread::id loopThread;
	PellixTest::CFunctionCommand tick(
	    [&]
	    {
		    std::lock_guard<std::mutex> guard(lock);
		    loopThread = std::this_thread::get_id();
	    });
	Pellix::Core::ICommand* command = &tick;
	// The tick may fire more than once before it is removed, but each firing writes the same id.
	model.GetTimerProvider()->AddTimer(10, command);
	EXPECT_TRUE(PellixTest::Eventually(
	    [&]
	    {
		    std::lock_guard<std::mutex> guard(lock);
		    return loopThread != std::thread::id();
	    }));
	// tick lives in this frame, so its timer is removed before the function returns.
	model.GetTimerProvider()->RemoveTimer(command, false);
	std::lock_guard<std::mutex> guard(lock);
	return loopThread;
}

class AudioPluginModel : public ::testing::Test
{
protected:
	// m_Folder is declared before m_Paths, so the folder exists before its path is read here.
	AudioPluginModel() : m_Paths(m_Folder.GetPath()) { m_Table.m_DataPaths = &m_Paths; }

	void WriteModelFiles()
	{
		m_Folder.WriteFile("model.model", "model {}");
		m_Folder.WriteFile("shared.model", "model {}");
	}

	void TearDown() override
	{
		// Every test leaves the process as it found it: no loop, no shared model.
		EXPECT_EQ(CAudioPluginModel::GetSharedModelUseCount(m_Paths.m_Shared.c_str()), 0);
		EXPECT_EQ(CAudioPluginModel::GetMessageLoopUseCount(), 0);
		EXPECT_EQ(m_Loader.GetLiveModels(), 0);
	}

	PellixTest::CTempFolder m_Folder;
	CFakeDataPaths m_Paths;
	CGUIConnections m_Table;
	CFakePluginModelLoader m_Loader;
};

TEST_F(AudioPluginModel, WithoutModelFilesNothingLoadsAndTheStateCallsTouchNothing)
{
	CFakeDataPaths noPaths("");
	struct SCase
	{
		const char* name;
		const IAudioPluginDataPath* paths;
	};
	// These cover three cases: a real folder without the files, data paths with an empty base, and
	// a table with no data paths at all.
	const SCase cases[] = {{"files absent", &m_Paths}, {"empty paths", &noPaths}, {"no data paths", nullptr}};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		CGUIConnections table;
		table.m_DataPaths = c.paths;
		CAudioPluginModel model(m_Loader);
		model.SetConnections(&table);

		EXPECT_EQ(model.GetModel(), nullptr);
		EXPECT_EQ(model.GetSharedModel(), nullptr);
		// Nothing needed the loop.
		EXPECT_EQ(CAudioPluginModel::GetMessageLoopUseCount(), 0);
		CMemDataObject stream;
		// The unrelated key shows that Serialize leaves existing content alone and that
		// DeSerialize tolerates a stream without the model's object.
		stream.WriteInt("other", 1);
		EXPECT_TRUE(model.Serialize(stream));
		EXPECT_FALSE(stream.HasValue("model"));
		EXPECT_TRUE(model.DeSerialize(stream));
		model.SetConnections(nullptr);
		// An empty log means the loader was never called in any of the three cases.
		EXPECT_EQ(m_Loader.TakeLog(), "");
	}
}

TEST_F(AudioPluginModel, FilePathsComeFromTheDataPathsOfTheTable)
{
	CAudioPluginModel model(m_Loader);
	Pellix::Core::CCharString path("stale");
	// The stale text is replaced with an empty path while no table is connected.
	model.GetModelFilePath(path);
	EXPECT_STREQ(path.GetString(), "");
	model.SetConnections(&m_Table);
	model.GetModelFilePath(path);
	EXPECT_EQ(std::string(path.GetString()), m_Paths.m_Model);
	model.GetSharedModelFilePath(path);
	EXPECT_EQ(std::string(path.GetString()), m_Paths.m_Shared);
}

TEST_F(AudioPluginModel, TheDefaultLoaderRefusesExistingFilesWithoutLeavingAModel)
{
	WriteModelFiles();
	// With no loader argument, the default loader is used, and it produces no model even though
	// both files exist.
	CAudioPluginModel model;
	model.SetConnections(&m_Table);
	EXPECT_EQ(model.GetModel(), nullptr);
	EXPECT_EQ(model.GetSharedModel(), nullptr);
	CMemDataObject stream;
	EXPECT_TRUE(model.Serialize(stream));
	EXPECT_FALSE(stream.HasValue("model"));
	EXPECT_EQ(CAudioPluginModel::GetSharedModelUseCount(m_Paths.m_Shared.c_str()), 0);
}

TEST_F(AudioPluginModel, TwoInstancesShareOneSharedModelAndOneLoopUntilBothAreGone)
{
	WriteModelFiles();
	auto first = std::make_unique<CAudioPluginModel>(m_Loader);
	auto second = std::make_unique<CAudioPluginModel>(m_Loader);
	first->SetConnections(&m_Table);
	second->SetConnections(&m_Table);

	// The shared model is created once as 1. Each plugin model gets the next id and is loaded with
	// shared=1, bracketed by setting and clearing its log.
	EXPECT_EQ(m_Loader.TakeLog(), "create 1, shared 1 shared.model, create 2, log 2 set, "
	                              "plugin 2 model.model shared=1 logged, log 2 null, "
	                              "create 3, log 3 set, plugin 3 model.model shared=1 logged, log 3 null");
	ASSERT_NE(first->GetSharedModel(), nullptr);
	EXPECT_EQ(first->GetSharedModel(), second->GetSharedModel());
	EXPECT_NE(first->GetModel(), second->GetModel());
	EXPECT_EQ(CAudioPluginModel::GetSharedModelUseCount(m_Paths.m_Shared.c_str()), 2);
	EXPECT_EQ(CAudioPluginModel::GetMessageLoopUseCount(), 2);
	EXPECT_EQ(LoopThreadOf(*first), LoopThreadOf(*second));

	first.reset();
	// Releasing one instance deletes only its own plugin model, while the shared model and the
	// loop stay for the other instance.
	EXPECT_EQ(m_Loader.TakeLog(), "delete 2");
	EXPECT_EQ(CAudioPluginModel::GetSharedModelUseCount(m_Paths.m_Shared.c_str()), 1);
	EXPECT_EQ(CAudioPluginModel::GetMessageLoopUseCount(), 1);

	second.reset();
	// The last release deletes the plugin model before the shared model it was loaded against.
	EXPECT_EQ(m_Loader.TakeLog(), "delete 3, delete 1");
	// TearDown checks that the table is empty and the loop gone.
}

TEST_F(AudioPluginModel, ASharedModelWithAParseErrorIsDroppedAndThePluginModelStillLoads)
{
	WriteModelFiles();
	m_Loader.FailFile("shared.model");
	CAudioPluginModel first(m_Loader);
	first.SetConnections(&m_Table);

	EXPECT_EQ(first.GetSharedModel(), nullptr);
	ASSERT_NE(first.GetModel(), nullptr);
	// The failed shared model 1 is deleted at once, and the plugin model is then loaded with
	// shared=none.
	EXPECT_EQ(m_Loader.TakeLog(), "create 1, shared 1 shared.model, delete 1, create 2, log 2 set, "
	                              "plugin 2 model.model shared=none logged, log 2 null");
	EXPECT_EQ(CAudioPluginModel::GetSharedModelUseCount(m_Paths.m_Shared.c_str()), 0);

	// The next instance tries the shared model again.
	CAudioPluginModel second(m_Loader);
	second.SetConnections(&m_Table);
	// The same pattern with ids 3 and 4 shows that the earlier failure was not remembered.
	EXPECT_EQ(m_Loader.TakeLog(), "create 3, shared 3 shared.model, delete 3, create 4, log 4 set, "
	                              "plugin 4 model.model shared=none logged, log 4 null");
}

TEST_F(AudioPluginModel, APluginModelWithAParseErrorIsDroppedAndAWarningIsNotAnError)
{
	WriteModelFiles();
	m_Loader.FailFile("model.model");
	CAudioPluginModel model(m_Loader);
	model.SetConnections(&m_Table);

	EXPECT_EQ(model.GetModel(), nullptr);
	EXPECT_NE(model.GetSharedModel(), nullptr);
	// The failed plugin model is deleted after its load, while the shared model stays held.
	EXPECT_EQ(m_Loader.TakeLog(), "create 1, shared 1 shared.model, create 2, log 2 set, "
	                              "plugin 2 model.model shared=1 logged, log 2 null, delete 2");
	CMemDataObject stream;
	EXPECT_TRUE(model.Serialize(stream));
	EXPECT_FALSE(stream.HasValue("model"));
}

TEST_F(AudioPluginModel, SetConnectionsAgainReloadsOnlyThePluginModel)
{
	WriteModelFiles();
	CAudioPluginModel model(m_Loader);
	model.SetConnections(&m_Table);
	Pellix::SkinEngine::ISkinModel* shared = model.GetSharedModel();
	m_Loader.TakeLog();

	model.SetConnections(&m_Table);
	// Only the plugin model is replaced: 2 is deleted before 3 is created, and 3 is loaded against
	// the same shared model 1.
	EXPECT_EQ(m_Loader.TakeLog(),
	          "delete 2, create 3, log 3 set, plugin 3 model.model shared=1 logged, log 3 null");
	EXPECT_EQ(model.GetSharedModel(), shared);
	EXPECT_EQ(Fake(model.GetModel())->GetId(), 3);
	// Reconnecting does not count this instance as a second user of the shared model.
	EXPECT_EQ(CAudioPluginModel::GetSharedModelUseCount(m_Paths.m_Shared.c_str()), 1);
}

TEST_F(AudioPluginModel, DisconnectingReleasesBothModelsAndKeepsTheLoop)
{
	WriteModelFiles();
	CAudioPluginModel model(m_Loader);
	model.SetConnections(&m_Table);
	m_Loader.TakeLog();

	model.SetConnections(nullptr);
	EXPECT_EQ(model.GetModel(), nullptr);
	EXPECT_EQ(model.GetSharedModel(), nullptr);
	// Disconnecting deletes the plugin model before the shared one.
	EXPECT_EQ(m_Loader.TakeLog(), "delete 2, delete 1");
	EXPECT_EQ(CAudioPluginModel::GetSharedModelUseCount(m_Paths.m_Shared.c_str()), 0);
	// The loop count stays at 1 because the instance keeps its hold on the loop until it is
	// destroyed.
	EXPECT_EQ(CAudioPluginModel::GetMessageLoopUseCount(), 1);
	Pellix::Core::CCharString path;
	model.GetModelFilePath(path);
	EXPECT_STREQ(path.GetString(), "");

	// Connecting again after a disconnection loads both again.
	model.SetConnections(&m_Table);
	EXPECT_NE(model.GetModel(), nullptr);
	EXPECT_NE(model.GetSharedModel(), nullptr);
}

TEST_F(AudioPluginModel, TheStateIsWrittenUnderTheModelNameOrModelWhenItHasNone)
{
	WriteModelFiles();
	const char* const names[] = {"", "eqview"};
	for (const char* name : names)
	{
		SCOPED_TRACE(name);
		// For example, the name "" gives the key "model", and "eqview" gives the key "eqview".
		const std::string key = name[0] != '\0' ? name : "model";
		m_Loader.SetModelName(name);
		CAudioPluginModel source(m_Loader);
		source.SetConnections(&m_Table);
		Fake(source.GetModel())->m_Value = 42;
		CMemDataObject stream;
		EXPECT_TRUE(source.Serialize(stream));
		EXPECT_TRUE(stream.HasValue(key.c_str()));

		CAudioPluginModel target(m_Loader);
		target.SetConnections(&m_Table);
		EXPECT_TRUE(target.DeSerialize(stream));
		EXPECT_EQ(Fake(target.GetModel())->m_Value.load(), 42);

		// A stream without the model's object leaves its values alone.
		Fake(target.GetModel())->m_Value = 7;
		CMemDataObject other;
		// The other key is written so that the stream is not empty but still lacks this model's
		// object.
		other.WriteInt(key.c_str() == std::string("model") ? "eqview" : "model", 1);
		EXPECT_TRUE(target.DeSerialize(other));
		EXPECT_EQ(Fake(target.GetModel())->m_Value.load(), 7);
	}
}

TEST_F(AudioPluginModel, AllModelWorkRunsOnTheLoopThread)
{
	WriteModelFiles();
	{
		CAudioPluginModel model(m_Loader);
		model.SetConnections(&m_Table);
		CMemDataObject stream;
		model.Serialize(stream);
		model.DeSerialize(stream);
		// Connecting again makes the loader reload here too, so the thread check below also covers
		// a reload.
		model.SetConnections(&m_Table);
		const std::thread::id loopThread = LoopThreadOf(model);
		EXPECT_NE(loopThread, std::this_thread::get_id());

		// The models are made with the loop as their invoker and its timers as their timer provider.
		CFakeSkinModel* fake = Fake(model.GetModel());
		std::thread::id invokedOn;
		PellixTest::CFunctionCommand probe([&] { invokedOn = std::this_thread::get_id(); });
		// InvokeAndWait runs the probe through the model's invoker, so its thread shows where
		// invoked work runs.
		fake->m_Invoker->InvokeAndWait(&probe, false);
		EXPECT_EQ(invokedOn, loopThread);
		// Both models were given the same timer provider.
		EXPECT_EQ(fake->m_TimerProvider, Fake(model.GetSharedModel())->m_TimerProvider);

		model.SetConnections(nullptr);
		// Every loader call for create, load, write, read and delete happened on the loop thread
		// alone.
		EXPECT_EQ(m_Loader.GetThreads(), std::set<std::thread::id>{loopThread});
	}
	// Serialize and DeSerialize reached plugin model 2, which was the current model before the
	// reload replaced it with 3.
	EXPECT_NE(m_Loader.TakeLog().find("write 2, read 2"), std::string::npos);
}

TEST_F(AudioPluginModel, ChangesOfBothModelsAndOfPluginObjectsReachTheEvents)
{
	WriteModelFiles();
	auto first = std::make_unique<CAudioPluginModel>(m_Loader);
	CAudioPluginModel second(m_Loader);
	first->SetConnections(&m_Table);
	second.SetConnections(&m_Table);

	PellixTest::CEventRecorder recorder;
	PellixTest::CFunctionCommand changed(recorder.Recorder("C"));
	PellixTest::CFunctionCommand flagged(recorder.Recorder("F"));
	first->GetModelChangedEvent().AddListener(changed);
	first->GetModelFlaggedChangedEvent().AddListener(flagged);

	CFakeSkinModel* own = Fake(first->GetModel());
	CFakeSkinModel* shared = Fake(first->GetSharedModel());
	own->m_ChangeEvent.Notify();
	own->m_FlaggedChangeEvent.Notify();
	own->m_PluginObjectEvent.Notify();
	shared->m_ChangeEvent.Notify();
	shared->m_FlaggedChangeEvent.Notify();
	// Each listens once to each of the shared model's events; the second instance has no listener.
	EXPECT_EQ(recorder.TakeLog(), "C, F, C, C, F");

	// A released instance no longer hears the shared model, which the other instance still uses.
	first->SetConnections(nullptr);
	// The shared model still exists because the second instance holds it, yet first's listeners no
	// longer hear it.
	shared->m_ChangeEvent.Notify();
	shared->m_FlaggedChangeEvent.Notify();
	EXPECT_EQ(recorder.TakeLog(), "");
	// The listeners are removed explicitly before the instance is destroyed.
	first->GetModelChangedEvent().RemoveListener(&changed);
	first->GetModelFlaggedChangedEvent().RemoveListener(&flagged);
	first.reset();
}

TEST_F(AudioPluginModel, TheFirstTimerProviderStartsTheLoopAndASecondInstanceReusesIt)
{
	CAudioPluginModel first(m_Loader);
	CAudioPluginModel second(m_Loader);
	EXPECT_EQ(CAudioPluginModel::GetMessageLoopUseCount(), 0);
	// Asking for a timer provider starts the loop even though no connections were set.
	Pellix::System::ITimerProvider* provider = first.GetTimerProvider();
	ASSERT_NE(provider, nullptr);
	EXPECT_EQ(CAudioPluginModel::GetMessageLoopUseCount(), 1);
	// Acquiring again does not count twice.
	EXPECT_EQ(first.GetTimerProvider(), provider);
	EXPECT_EQ(CAudioPluginModel::GetMessageLoopUseCount(), 1);
	EXPECT_EQ(second.GetTimerProvider(), provider);
	// The count is per instance and not per call, so the second instance raises it to 2.
	EXPECT_EQ(CAudioPluginModel::GetMessageLoopUseCount(), 2);
	EXPECT_NE(LoopThreadOf(first), std::this_thread::get_id());
}

TEST_F(AudioPluginModel, TheLastModelDestroyedOnTheLoopThreadLetsTheLoopEndWithoutDeletingItThere)
{
	WriteModelFiles();
	// The loop thread may still be returning from a round's job when the round ends, so what the job
	// uses lives until the ended loops are joined by the release of the last model below.
	struct SRound
	{
		CAudioPluginModel* model = nullptr;
		std::atomic<bool> destroyed{false};
		std::unique_ptr<PellixTest::CFunctionCommand> destroyer;
	};
	// Each SRound sits behind a unique_ptr, so the address captured by its lambda stays fixed as
	// the vector grows and stays valid until the test ends.
	std::vector<std::unique_ptr<SRound>> rounds;
	for (int i = 0; i < 2; ++i)
	{
		SCOPED_TRACE(i);
		rounds.push_back(std::make_unique<SRound>());
		SRound* round = rounds.back().get();
		round->model = new CAudioPluginModel(m_Loader);
		round->model->SetConnections(&m_Table);
		round->destroyer = std::make_unique<PellixTest::CFunctionCommand>(
		    [round]
		    {
			    // The timer can fire again before the delete removes it, so exchange makes sure
			    // the model is deleted only once.
			    if (round->destroyed.exchange(true))
				    return;
			    // The last reference goes away inside a job of the loop itself.
			    delete round->model;
		    });
		Pellix::Core::ICommand* command = round->destroyer.get();
		round->model->GetTimerProvider()->AddTimer(10, command);
		// A count of zero shows that deleting the model inside a loop job released the loop's last
		// user.
		ASSERT_TRUE(PellixTest::Eventually([] { return CAudioPluginModel::GetMessageLoopUseCount() == 0; }));
		EXPECT_TRUE(round->destroyed.load());
		// The delete on the loop thread also released both of that instance's fake models.
		EXPECT_EQ(m_Loader.GetLiveModels(), 0);
	}
	// The rounds' log is discarded so that it does not mix with the next instance's work.
	m_Loader.TakeLog();
	// A new loop starts for the next user, and its release on this thread joins the ended ones.
	CAudioPluginModel next(m_Loader);
	next.SetConnections(&m_Table);
	// The new instance loads its models on a freshly started loop.
	EXPECT_NE(next.GetModel(), nullptr);
	// The new loop also runs off the test thread, as the first one did.
	EXPECT_NE(LoopThreadOf(next), std::this_thread::get_id());
}

} // namespace
