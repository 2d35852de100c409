/*
 * Tests how plug-in skin models are built from model files. DefinePluginSkinVariables fills named
 * variables from whichever CGUIConnections sources are set. LoadPluginSkinModel reads a file
 * written to a temporary folder against test-held parameters and a MIDI controller; it builds the
 * plug-in objects the file references, its declared objects and its variable substitutions, and
 * wires the changed and non-trigger listeners. LoadSkinModel loads a file with no plug-in objects,
 * and ExposeSharedModelObjects places a shared model's exposed objects into another model under
 * the shared model's name. The fixture owns everything the model borrows and declares it ahead of
 * the model.
 */
#include "Support/EventRecorder.h"
#include "Support/FunctionCommand.h"
#include "Support/ManualTimerProvider.h"
#include "Support/QueueInvoker.h"
#include "Support/TempFolder.h"

#include "Pellix/Audio/Plugin/CAudioPluginDllFilePaths.h"
#include "Pellix/Audio/Plugin/CGUIConnections.h"
#include "Pellix/Audio/Plugin/CMIDIController.h"
#include "Pellix/Audio/Plugin/DefinePluginSkinVariables.h"
#include "Pellix/Audio/Plugin/ExposeSharedModelObjects.h"
#include "Pellix/Audio/Plugin/ModelFiles/CSkinEnginePluginModelLoader.h"
#include "Pellix/Audio/Plugin/ModelFiles/LoadPluginSkinModel.h"
#include "Pellix/Audio/Plugin/TAudioPluginConfig.h"
#include "Pellix/Containers/CNamedAttributes.h"
#include "Pellix/CoreUtilities/CMemMessageLog.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CProductInfo.h"
#include "Pellix/SkinEngine/CSkinModel.h"
#include "Pellix/SkinEngine/FindDynamicObject.h"
#include "PluginsFilters/CRuvoziviBandora.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace Pellix::DataModel;
using namespace Pellix::DataModel::Objects;
using Pellix::Audio::Plugin::CGUIConnections;
using Pellix::Audio::Plugin::CMIDIController;
using Pellix::Audio::Plugin::DefinePluginSkinVariables;
using Pellix::Audio::Plugin::ExposeSharedModelObjects;
using Pellix::Audio::Plugin::ModelFiles::CSkinEnginePluginModelLoader;
using Pellix::Audio::Plugin::ModelFiles::LoadPluginSkinModel;
using Pellix::Audio::Plugin::ModelFiles::LoadSkinModel;
using Pellix::Containers::CNamedAttributes;
using Pellix::CoreUtilities::CMemMessageLog;
using Pellix::SkinEngine::CSkinModel;
using Pellix::SkinEngine::CSkinModelExposure;
using PellixTest::CEventRecorder;
using PellixTest::CManualTimerProvider;
using PellixTest::CQueueInvoker;
using PellixTest::CTempFolder;

// Parameters held by the test, shown as the plug-in core's vectors show them.
template <class I> class TParams : public virtual Pellix::Containers::IVector<I>
{
public:
	explicit TParams(int count)
	{
		for (int i = 0; i < count; ++i)
			m_Items.emplace_back(new CCaptureParam());
	}
	int GetCount() const override { return static_cast<int>(m_Items.size()); }
	const I& GetAt(int index) const override { return *m_Items[index]; }
	I& GetAt(int index) override { return *m_Items[index]; }
	CCaptureParam& operator[](int index) { return *m_Items[index]; }

private:
	std::vector<std::unique_ptr<CCaptureParam>> m_Items;
};

// Errors and warnings only, one per line as "E text" or "W text".
std::string Problems(const CMemMessageLog& log)
{
	std::string text;
	for (int i = 0; i < log.GetMessagesCount(); ++i)
	{
		const CMemMessageLog::CMessage& message = log.GetMessageAt(i);
		// Type 0 prints "E" and type 1 prints "W"; types 2 and up are dropped, so an empty result
		// means no error or warning was logged.
		if (message.GetType() < 2)
			text += std::string(message.GetType() == 0 ? "E " : "W ") + message.GetText() + "\n";
	}
	return text;
}

const char* Variable(const CNamedAttributes& variables, const char* name)
{
	const char* value = variables.GetValue(name);
	// Maps an undefined variable to a readable marker so EXPECT_STREQ compares text rather than a
	// null pointer.
	return value != nullptr ? value : "(undefined)";
}

TEST(PluginSkinVariables, EachVariableIsDefinedOnlyWhenItsSourceIsConnected)
{
	// The filter supplies the process info from which both audio counts ("2") come.
	PluginsFilters::CRuvoziviBandora filter;
	const CProductInfo product("Bandora");
	TParams<ICaptureParam> inputs(3);
	TParams<IConstCaptureParam> outputs(0);

	CGUIConnections full;
	full.m_ProcessInfo = &filter.GetProcessInfo();
	full.m_PluginInfo = &product;
	full.m_InputParams = &inputs;
	full.m_OutputParams = &outputs;
	CGUIConnections withoutProcess = full;
	withoutProcess.m_ProcessInfo = nullptr;
	const CGUIConnections empty;

	struct Case
	{
		const char* name;
		const CGUIConnections* connections;
		std::vector<const char*> expected;
	} cases[] = {
	    {"everything", &full, {"2", "2", "Bandora", "3", "0"}},
	    {"no process info", &withoutProcess, {"was", "(undefined)", "Bandora", "3", "0"}},
	    {"nothing connected", &empty, {"was", "(undefined)", "(undefined)", "(undefined)", "(undefined)"}},
	};
	const char* const names[] = {"PLUGIN_AUDIO_INPUTS_COUNT", "PLUGIN_AUDIO_OUTPUTS_COUNT", "PLUGIN_NAME",
	                             "PLUGIN_INPUT_PARAMS_COUNT", "PLUGIN_OUTPUT_PARAMS_COUNT"};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		CNamedAttributes variables;
		// Preset before each call. The "no process info" and "nothing connected" rows expect it to
		// stay "was", so a variable whose source is missing is left as found and is not cleared.
		variables.SetValue("PLUGIN_AUDIO_INPUTS_COUNT", "was");
		DefinePluginSkinVariables(c.connections, &variables);
		// Five names, matching the five expected values of each row in order.
		for (int i = 0; i < 5; ++i)
			EXPECT_STREQ(Variable(variables, names[i]), c.expected[i]) << names[i];
	}
}

// Model files in a temporary folder read against three input parameters and a MIDI controller.
struct PluginModelFilesFixture : testing::Test
{
	PluginModelFilesFixture() : inputs(3), outputs(1), midi(3, 1)
	{
		// Gives input 1 a maximum of 10, above the 4 written to it in the first load test.
		inputs[1].GetParamInfo().SetMax(10.0f);
		connections.m_InputParams = &inputs;
		connections.m_OutputParams = &outputs;
		connections.m_MIDIController = &midi;
	}

	bool LoadPlugin(const std::string& text, CSkinModel* shared = nullptr)
	{
		// Writes the text to model.model and loads it with the fixture's connections, log and both
		// listeners; shared is passed through and may be null.
		return LoadPluginSkinModel(folder.WriteFile("model.model", text).c_str(), &model, &connections, &log, &changed,
		                           &nonTrigger, shared);
	}
	bool Has(const char* id) { return model.GetObjects().Find(id) != nullptr; }
	bool IsExposed(const char* id) { return model.GetExposedObjects().Find(id) != nullptr; }

	CTempFolder folder;
	TParams<ICaptureParam> inputs;
	TParams<IConstCaptureParam> outputs;
	CMIDIController midi;
	CGUIConnections connections;
	CEventRecorder recorder;
	// Each listener logs its own letter, so "C, N" means both fired.
	PellixTest::CFunctionCommand changed{recorder.Recorder("C")};
	PellixTest::CFunctionCommand nonTrigger{recorder.Recorder("N")};
	CMemMessageLog log;
	CManualTimerProvider timer;
	CQueueInvoker invoker;
	// Outlives the model, which borrows its exposed objects.
	CMemMessageLog sharedLog;
	CSkinModel shared{&timer, &invoker, &sharedLog};
	// Declared after shared, the timer, the invoker and both logs, so it is destroyed before any
	// of them.
	CSkinModel model{&timer, &invoker, &log};
};

TEST_F(PluginModelFilesFixture, APluginModelGetsTheReferencedPluginObjectsTheVariablesAndEveryDeclaredObject)
{
	// Only dsp.input1 and midi.input1.cc are referenced; "count" takes its default from the
	// input-parameter count, which is 3 here.
	ASSERT_TRUE(LoadPlugin("<MODEL id='plugin'>"
	                       "<EXPOSED_OBJECTS object_ids='dsp.input1;midi.input1.cc'/>"
	                       "<PARAM id='count' max='100' default='$PLUGIN_INPUT_PARAMS_COUNT$'/>"
	                       "<PARAM id='unreferenced' default='1'/>"
	                       "</MODEL>"));
	EXPECT_EQ(Problems(log), "");
	EXPECT_STREQ(model.GetName(), "plugin");
	// midi.last_message appears without being named, and both declared parameters exist even
	// though one is never referenced.
	for (const char* id : {"dsp.input1", "midi.input1.cc", "midi.last_message", "count", "unreferenced"})
		EXPECT_TRUE(Has(id)) << id;
	for (const char* id : {"dsp.input0", "dsp.input2", "dsp.output0", "midi.input1.channel", "midi.input0.cc"})
		EXPECT_FALSE(Has(id)) << id;
	EXPECT_TRUE(IsExposed("dsp.input1"));
	EXPECT_FLOAT_EQ(Pellix::SkinEngine::FindDynamicObject<ICaptureParam>(model.GetObjects(), "count", false)->GetValue(),
	                3.0f);

	// The plug-in model's two listeners follow the parameter it published.
	inputs[1].SetValue(4.0f);
	// Input 1 is not a trigger, so one advance of 50 on the timer reaches both listeners.
	timer.Advance(50);
	EXPECT_EQ(recorder.TakeLog(), "C, N");
}

TEST_F(PluginModelFilesFixture, AFileWithoutPluginObjectsBuildsOnlyWhatItReferences)
{
	const std::string path = folder.WriteFile("shared.model", "<MODEL id='shared'>"
	                                                          "<PARAM id='shown' exposed='true'/>"
	                                                          "<PARAM id='unreferenced'/>"
	                                                          "<EXPOSED_OBJECTS object_ids='dsp.input1'/>"
	                                                          "</MODEL>");
	// Only "shown", which is exposed, is built; "unreferenced" is dropped, and no plug-in object
	// is made.
	EXPECT_TRUE(LoadSkinModel(path.c_str(), &model, &log));
	EXPECT_TRUE(Has("shown"));
	EXPECT_FALSE(Has("unreferenced"));
	EXPECT_FALSE(Has("dsp.input1"));
	EXPECT_FALSE(Has("midi.last_message"));
	// dsp.input1 is unknown without plug-in objects, so exposing it gives exactly this one
	// warning.
	EXPECT_EQ(Problems(log), "W dsp.input1: cannot expose object (already exposed or unknown object).\n");
}

TEST_F(PluginModelFilesFixture, AFileThatIsNotAModelFailsBeforeAnyPluginObjectIsMade)
{
	// An unclosed element, an empty text and a cut-off tag.
	for (const char* text : {"<MODEL><PARAM id='a'>", "", "<MODEL"})
	{
		SCOPED_TRACE(text);
		// Cleared for each text so each error count and each missing object belongs to that text
		// alone.
		model.Clear();
		log.Clear();
		EXPECT_FALSE(LoadPlugin(text));
		EXPECT_GT(log.CountMessages(0), 0);
		EXPECT_FALSE(Has("midi.last_message"));
	}
	// A missing file also fails, with null listeners and no shared model.
	EXPECT_FALSE(LoadPluginSkinModel(folder.PathOf("missing.model").c_str(), &model, &connections, &log, nullptr,
	                                 nullptr, nullptr));
	EXPECT_FALSE(Has("midi.last_message"));
}

TEST_F(PluginModelFilesFixture, TheSharedModelShowsOnlyTheExposedObjectsTheFileReferences)
{
	const std::string sharedPath = folder.WriteFile(
	    "shared.model", "<MODEL id='shared'><PARAM id='x' exposed='true'/><PARAM id='y' exposed='true'/></MODEL>");
	ASSERT_TRUE(LoadSkinModel(sharedPath.c_str(), &shared, &sharedLog));

	// The file reaches shared.x only through its persistent-parameter list, which is enough to
	// bring it in.
	ASSERT_TRUE(LoadPlugin("<MODEL><PERSISTENT_PARAMS param_ids='shared.x'/></MODEL>", &shared));
	EXPECT_EQ(Problems(log), "");
	// The very object the shared model holds as "x", compared by pointer.
	EXPECT_EQ(model.GetObjects().Find("shared.x"), shared.GetObjects().Find("x"));
	EXPECT_FALSE(Has("shared.y"));
	// y is exposed by the shared model but not referenced, so it appears under neither name.
	EXPECT_FALSE(Has("y"));
}

TEST(ExposeSharedModelObjects, NamesFollowTheSharedModelAndATakenIdFailsOnlyItself)
{
	CManualTimerProvider timer;
	CQueueInvoker invoker;
	CSkinModel shared(&timer, &invoker, nullptr);
	ASSERT_TRUE(shared.AddObject("a", new CCaptureParam(), 7, 1));
	ASSERT_TRUE(shared.AddObject("b", new CCaptureParam(), 7, 1));
	ASSERT_TRUE(shared.Expose("a") && shared.Expose("b"));

	CSkinModel unnamed(&timer, &invoker, nullptr);
	// An unnamed shared model gives ids with no prefix.
	EXPECT_TRUE(ExposeSharedModelObjects(unnamed, shared, nullptr));
	EXPECT_NE(unnamed.GetObjects().Find("a"), nullptr);
	EXPECT_NE(unnamed.GetObjects().Find("b"), nullptr);

	// Once the shared model is named "s", the ids become "s.a" and "s.b".
	shared.SetName("s");
	CMemMessageLog log;
	CSkinModel taken(&timer, &invoker, &log);
	ASSERT_TRUE(taken.AddObject("s.a", new CCaptureParam(), 7, 1));
	CSkinModelExposure exposure;
	exposure.AddId("s.a");
	// Referencing an option below "s.b" is enough to bring in "s.b" itself.
	exposure.AddId("s.b.x_info");
	// The call fails because "s.a" is taken, yet "s.b" is still added, the model keeps its own
	// "s.a", and exactly one error is logged.
	EXPECT_FALSE(ExposeSharedModelObjects(taken, shared, &exposure));
	EXPECT_EQ(taken.GetObjects().Find("s.b"), shared.GetObjects().Find("b"));
	EXPECT_NE(taken.GetObjects().Find("s.a"), shared.GetObjects().Find("a"));
	EXPECT_EQ(log.CountMessages(0), 1);
}

} // namespace
