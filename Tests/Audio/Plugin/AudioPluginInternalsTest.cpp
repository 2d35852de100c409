/*
 * Tests the per-instance plug-in core, which is built from a filter, a GUI, optional product info,
 * a default refresh rate and the static settings that instances share. The tests check the host
 * parameter list, with bypass first and then the filter's inputs. They check the order of the
 * construction, connection and destruction calls recorded by the fakes, and the GUI connection
 * table. They also cover where presets come from and how the output-data sync counts samples and
 * follows the global rate. The rest check how dirty outputs are published to value factories, and
 * how global MIDI and automation lists reach an instance only while it follows them.
 */
#include "PluginCoreFixture.h"

#include "Pellix/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Pellix/Audio/Plugin/IPreset.h"
#include "Pellix/Audio/Plugin/ProductHooks.h"
#include "Pellix/Math/CConstantBinaryFunction.h"
#include "Pellix/Math/CConstantFunction.h"

#include "Support/FunctionCommand.h"
#include "Support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

using namespace Pellix::Audio::Plugin;
using Pellix::DataModel::Objects::CProductInfo;
using Pellix::DataModel::Objects::IConstParamInfo;
using PellixTest::CPluginCore;
using PellixTest::SFakeFilterConfig;

namespace
{
// Takes ownership of a new[] string; a null pointer reads "(null)".
std::string Text(char* text)
{
	std::unique_ptr<char[]> owned(text);
	return owned ? std::string(owned.get()) : std::string("(null)");
}

std::string ValueText(const IConstParamInfo& info, float value)
{
	char* text = nullptr;
	// ToText allocates the text, and Text frees it.
	info.GetValueToText()->ToText(text, value);
	return Text(text);
}

CPluginCore::SOptions WithFilter(const SFakeFilterConfig& filter)
{
	CPluginCore::SOptions options;
	options.filter = filter;
	return options;
}

// A fake filter config with the given numbers of input and output parameters; every other field
// keeps its default.
SFakeFilterConfig Counts(int inputs, int outputs)
{
	SFakeFilterConfig config;
	config.inputParams = inputs;
	config.outputParams = outputs;
	return config;
}

// A presets document that holds one record, enough to be chosen over the built-in presets.
const char* const kOnePresetDocument =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?><Presets><PresetCount>1</PresetCount>"
    "<Preset0><version>2</version><progName>From File</progName></Preset0></Presets>";

float CurveValue(CAudioPluginInternalsBase& core, int index)
{
	// Each call creates a fresh value object from the factory, evaluates it at 0 and frees it, so
	// it reads the factory's value at that moment.
	std::unique_ptr<Pellix::Math::IFunction> value(core.GetOutputCurveFactories()[index].CreateValue());
	return value->Evaluate(0.0f);
}

float SurfaceValue(CAudioPluginInternalsBase& core, int index)
{
	std::unique_ptr<Pellix::Math::IBinaryFunction> value(
	    core.GetOutputSurfaceFactories()[index].CreateValue());
	return value->Evaluate(0.0f, 0.0f);
}

std::string StringValue(CAudioPluginInternalsBase& core, int index)
{
	return Text(core.GetOutputStringFactories()[index].CreateValue());
}
} // namespace

TEST(AudioPluginInternals, HostInputParametersAreBypassFollowedByTheFiltersOwn)
{
	for (int inputs : {0, 1, 3})
	{
		SCOPED_TRACE(inputs);
		CPluginCore plugin(WithFilter(Counts(inputs, 2)));
		const auto& infos = plugin.Core().GetHostInputParamsInfo();
		// One more than the filter's inputs, for the bypass parameter at index 0.
		ASSERT_EQ(infos.GetCount(), inputs + 1);
		const IConstParamInfo& bypass = infos.GetAt(0);
		EXPECT_STREQ(bypass.GetName(), "Bypass");
		EXPECT_EQ(bypass.GetType(), 0);
		EXPECT_STREQ(bypass.GetUnit(), "");
		EXPECT_STREQ(bypass.GetComment(), "");
		EXPECT_EQ(bypass.GetMin(), 0.0f);
		EXPECT_EQ(bypass.GetMax(), 1.0f);
		EXPECT_EQ(bypass.GetDefault(), 0.0f);
		// Bypass is a 0-to-1 switch shown as Off and On.
		EXPECT_EQ(ValueText(bypass, 0.0f), "Off");
		EXPECT_EQ(ValueText(bypass, 1.0f), "On");
		for (int k = 0; k < inputs; ++k)
			EXPECT_EQ(&infos.GetAt(k + 1), &plugin.Filter().GetInputParams().GetAt(k));
		EXPECT_EQ(plugin.Core().GetOutputParamsInfo().GetCount(), 2);
		// One input CC setting per host input parameter, one output CC and automation setting per
		// output parameter.
		EXPECT_EQ(plugin.Core().GetMIDIController().GetInputCCSettings().GetCount(), inputs + 1);
		EXPECT_EQ(plugin.Core().GetMIDIController().GetOutputCCSettings().GetCount(), 2);
		EXPECT_EQ(plugin.Core().GetMIDIController().GetAutomationSettings().GetCount(), 2);
	}
}

TEST(AudioPluginInternals, ConstructionConnectionAndDestructionRunInTheirOrder)
{
	struct SCase
	{
		const char* name;
		const char* presets;
		const char* construction;
	};
	// Without a presets file the filter's legacy presets are requested after the sync; with a file
	// that loads, that call is skipped.
	const SCase cases[] = {
	    {"built-in presets", "", "Settings.Initialize, Filter.GetOutputDataSync, Filter.GetLegacyPresets"},
	    {"presets file", kOnePresetDocument, "Settings.Initialize, Filter.GetOutputDataSync"},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		CPluginCore::SOptions options;
		options.connect = false;
		options.factoryPresets = c.presets;
		options.refreshRate = 40.0;
		CPluginCore plugin(options);
		EXPECT_EQ(plugin.Log().TakeLog(), c.construction);
		// The product's rate became the factory default before the global settings were loaded.
		EXPECT_EQ(plugin.Settings().GetDefaultSettings()->GetDefaultOutputRefreshRate(), 40.0);
		// Construction initializes the static settings, as the first log entry shows.
		EXPECT_TRUE(plugin.Settings().IsInitialized());
		// The global lists were sized and given their defaults before the instance copied them:
		// output mappings start on channel 1, controller 1.
		const CMIDICCSettings& outputs = plugin.Core().GetMIDIController().GetOutputCCSettings();
		// Output mappings start at controller 1 on channel 1, following the factory scheme.
		EXPECT_EQ(outputs[0].GetChannel(), 1);
		EXPECT_EQ(outputs[0].GetCC(), 1);
		EXPECT_EQ(outputs[1].GetCC(), 2);
		EXPECT_STREQ(plugin.Core().GetPresetName(), "User");

		// Connecting host parameters passes the connections to the GUI once.
		plugin.Core().ConnectHostParams(&plugin.Inputs(), &plugin.Outputs());
		EXPECT_EQ(plugin.Log().TakeLog(), "GUI.SetConnections");

		plugin.Destroy();
		// Destroy disconnects the GUI with null before deleting it, and deletes the filter last.
		EXPECT_EQ(plugin.Log().TakeLog(), "GUI.SetConnections null, ~GUI, ~Filter");
	}
}

TEST(AudioPluginInternals, FailedConstructionFreesWhatItWasGivenAndStopsListening)
{
	PellixTest::CTempFolder folder;
	PellixTest::CEventRecorder log;
	// Static settings over a temporary folder that record their calls in the same log.
	PellixTest::CTestStaticSettings settings(folder.GetPath(), &log);
	SFakeFilterConfig config;
	config.presetsThrow = true;
	// The fake filter throws bad_alloc from its presets call, which comes after settings
	// initialization and the sync request.
	EXPECT_THROW(CAudioPluginInternalsBase(new PellixTest::CFakeFilter(config, &log),
	                                       new PellixTest::CFakeGUI(&log), nullptr, 50.0, &settings),
	             std::bad_alloc);
	// The GUI and filter handed in are deleted even though the constructor throws, the GUI first.
	EXPECT_EQ(log.TakeLog(),
	          "Settings.Initialize, Filter.GetOutputDataSync, Filter.GetLegacyPresets, ~GUI, ~Filter");
	// Would reach the failed instance's listeners if they were still registered.
	CAudioPluginDefaultSettings& global = *settings.GetDefaultSettings();
	global.SetOutputRefreshRate(20.0);
	CAutomationSettings automation(config.outputParams);
	global.SetOutputAutomationSettings(automation);
}

TEST(AudioPluginInternals, ConnectionTableHoldsTheInstancesObjects)
{
	CPluginCore plugin;
	CAudioPluginInternalsBase& core = plugin.Core();
	const CGUIConnections& table = plugin.GUI()->m_Connections;
	EXPECT_EQ(table.GetPluginInfo(), &core.GetPluginInfo());
	EXPECT_EQ(table.GetProcessInfo(), &plugin.Filter().GetProcessInfo());
	EXPECT_EQ(table.GetInputParams(), &plugin.Inputs());
	EXPECT_EQ(table.GetOutputParams(), &plugin.Outputs());
	EXPECT_EQ(table.GetOutputCurves(), &core.GetOutputCurveFactories());
	EXPECT_EQ(table.GetOutputStrings(), &core.GetOutputStringFactories());
	EXPECT_EQ(table.GetOutputSurfaces(), &core.GetOutputSurfaceFactories());
	EXPECT_EQ(table.GetPluginModel(), &core.GetPluginModel());
	// The core itself serves as the plug-in state.
	EXPECT_EQ(table.GetPluginState(), &core);
	EXPECT_EQ(table.GetHistoryManager(), &core.GetHistoryManager());
	EXPECT_EQ(table.GetMIDIController(), &core.GetMIDIController());
	EXPECT_EQ(table.GetDefaultSettings(), plugin.Settings().GetDefaultSettings());
	EXPECT_EQ(table.GetMIDIInputUseDefault(), &core.GetMIDIInputUseDefault());
	EXPECT_EQ(table.GetMIDIOutputUseDefault(), &core.GetMIDIOutputUseDefault());
	EXPECT_EQ(table.GetAutomationOutputUseDefault(), &core.GetAutomationOutputUseDefault());
	EXPECT_EQ(table.GetPresets(), core.GetPresets());
	EXPECT_EQ(table.GetDataPaths(), plugin.Settings().GetDataPaths());
	// The model keeps a table of its own: the internals' one is complete too.
	EXPECT_EQ(core.GetConnections().GetInputParams(), &plugin.Inputs());
}

TEST(AudioPluginInternals, PresetsComeFromTheFactoryFileWhenItLoadsElseFromTheFilter)
{
	struct SCase
	{
		const char* name;
		const char* document;
		int count;
		const char* firstName;
	};
	const SCase cases[] = {
	    {"no file", "", 1, "Flat"},
	    {"valid file", kOnePresetDocument, 1, "From File"},
	    {"unparsable file", "<Presets><PresetCount>1</Preset", 1, "Flat"},
	    {"file without a root element", "<?xml version=\"1.0\"?>", 1, "Flat"},
	    {"file without a count", "<Presets><Preset0><progName>A</progName></Preset0></Presets>", 1, "A"},
	};
	// A file that fails to parse or has no root falls back to the filter's single preset "Flat". A
	// file without a count still yields its one stored record.
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		CPluginCore::SOptions options;
		options.factoryPresets = c.document;
		CPluginCore plugin(options);
		CAudioPluginInternalsBase::IPresets& presets = *plugin.Core().GetPresets();
		ASSERT_EQ(presets.GetCount(), c.count);
		if (c.firstName != nullptr)
		{
			EXPECT_STREQ(presets.GetAt(0).GetName(), c.firstName);
		}
	}
}

TEST(AudioPluginInternals, FilterWithItsOwnSyncIsNotCountedAndStillGetsRateChanges)
{
	for (bool ownSync : {false, true})
	{
		SCOPED_TRACE(ownSync ? "own sync" : "member sync");
		SFakeFilterConfig config;
		config.ownOutputSync = ownSync;
		CPluginCore plugin(WithFilter(config));
		CAudioPluginInternalsBase& core = plugin.Core();
		Pellix::Audio::DSP::IOutputDataSync& sync = core.GetOutputDataSync();
		// The core uses the filter's own sync when the filter has one, and otherwise its member
		// sync.
		EXPECT_EQ(&sync == plugin.Filter().GetOwnSync(), ownSync);
		EXPECT_EQ(sync.GetRefreshRate(), 50.0);

		// 44100 / 50 = 882 samples between publications; due at once after initialising.
		core.InitializeProcessing(44100.0);
		// Initializing processing leaves the sync due at once, so the first block publishes.
		EXPECT_TRUE(sync.IsDue());
		sync.Acknowledge();
		core.OnBlockProcessed(881);
		EXPECT_FALSE(sync.IsDue());
		// 881 + 1 = 882 samples reach the period, so a member sync is due again.
		core.OnBlockProcessed(1);
		// The filter counts its own samples while processing; the core leaves its sync alone.
		EXPECT_EQ(sync.IsDue(), !ownSync);

		// A rate change in the global settings reaches the sync in both cases.
		plugin.Settings().GetDefaultSettings()->SetOutputRefreshRate(25.0);
		EXPECT_EQ(core.GetOutputDataSync().GetRefreshRate(), 25.0);
	}
}

TEST(AudioPluginInternals, InitializeProcessingPreparesTheSyncTheBypassAndTheFilter)
{
	SFakeFilterConfig config;
	config.ownOutputSync = true;
	// The fake filter does not set up its sync on Initialize here, so a period of 0 below shows
	// the core left it alone.
	config.syncFollowsInitialize = false;
	CPluginCore plugin(WithFilter(config));
	plugin.Log().Clear();
	plugin.Core().InitializeProcessing(48000.0);
	EXPECT_EQ(plugin.Log().TakeLog(), "Filter.Initialize 48000");
	// A filter's own sync is the filter's business: the core gives the rate to its member sync only.
	EXPECT_EQ(plugin.Filter().GetOwnSync()->GetPeriod(), 0);
	const Pellix::Audio::DSP::CFilterBypassManager& bypass = plugin.Core().GetGlobalBypassManager();
	EXPECT_FALSE(bypass.IsFading());
	EXPECT_TRUE(bypass.IsActive());
	EXPECT_EQ(bypass.GetGain(), 1.0f);
	// A 10 ms fade at 48 kHz: 480 steps.
	EXPECT_FLOAT_EQ(bypass.GetIncrement(), 1.0f / 480.0f);
}

TEST(AudioPluginInternals, PublishingStoresEveryValueBeforeTheFirstEvent)
{
	CPluginCore plugin;
	CAudioPluginInternalsBase& core = plugin.Core();
	PellixTest::CFakeFilter& filter = plugin.Filter();
	PellixTest::CEventRecorder events;
	std::vector<std::unique_ptr<PellixTest::CFunctionCommand>> listeners;
	std::string seenByFirst;
	// Each listener records its name, and the first to fire also snapshots every factory value,
	// which shows that all values were stored before any event was raised.
	auto listen = [&](Pellix::Core::IEventProvider& event, const std::string& name)
	{
		listeners.emplace_back(new PellixTest::CFunctionCommand(
		    [&, name]()
		    {
			    if (events.GetCount() == 0)
				    seenByFirst = std::to_string(CurveValue(core, 0)) + " " +
				                  std::to_string(CurveValue(core, 1)) + " " +
				                  std::to_string(SurfaceValue(core, 0)) + " " + StringValue(core, 0) + " " +
				                  StringValue(core, 1);
			    events.Record(name);
		    }));
		event.AddListener(*listeners.back());
	};
	listen(core.GetOutputCurveFactories()[0].GetValueChangedEvent(), "C0");
	listen(core.GetOutputCurveFactories()[1].GetValueChangedEvent(), "C1");
	listen(core.GetOutputSurfaceFactories()[0].GetValueChangedEvent(), "Su0");
	listen(core.GetOutputStringFactories()[0].GetValueChangedEvent(), "S0");
	listen(core.GetOutputStringFactories()[1].GetValueChangedEvent(), "S1");

	// The factories start with the filter's values.
	EXPECT_EQ(CurveValue(core, 1), 1.0f);
	// Before any publication the factories already hold the filter's values.
	EXPECT_EQ(StringValue(core, 1), "S1");

	filter.SetCurve(0, 5.0f);
	filter.SetCurve(1, 6.0f);
	filter.SetSurface(0, 7.0f);
	filter.SetString(0, "A");
	core.PublishDirtyOutputs();
	// Every string is announced by the first publication; then only changes.
	EXPECT_EQ(events.TakeLog(), "C0, C1, Su0, S0, S1");
	EXPECT_EQ(seenByFirst, "5.000000 6.000000 7.000000 A S1");
	EXPECT_FALSE(filter.IsCurveDirty(0));
	EXPECT_FALSE(filter.IsSurfaceDirty(0));

	core.PublishDirtyOutputs();
	EXPECT_EQ(events.TakeLog(), "");

	filter.SetCurve(1, 8.0f);
	// A null string is published as a change and reads back as "(null)".
	filter.SetString(1, nullptr);
	core.PublishDirtyOutputs();
	EXPECT_EQ(events.TakeLog(), "C1, S1");
	EXPECT_EQ(StringValue(core, 1), "(null)");
	// Curve 0 was not touched, so it keeps 5 and raises no event.
	EXPECT_EQ(CurveValue(core, 0), 5.0f);
	EXPECT_EQ(CurveValue(core, 1), 8.0f);

	filter.SetString(1, "back");
	core.PublishDirtyOutputs();
	EXPECT_EQ(events.TakeLog(), "S1");
	EXPECT_EQ(StringValue(core, 1), "back");

	// Listeners are detached before the commands they point to are destroyed.
	auto remove = [&](Pellix::Core::IEventProvider& event, int i)
	{ event.RemoveListener(listeners[i].get()); };
	remove(core.GetOutputCurveFactories()[0].GetValueChangedEvent(), 0);
	remove(core.GetOutputCurveFactories()[1].GetValueChangedEvent(), 1);
	remove(core.GetOutputSurfaceFactories()[0].GetValueChangedEvent(), 2);
	remove(core.GetOutputStringFactories()[0].GetValueChangedEvent(), 3);
	remove(core.GetOutputStringFactories()[1].GetValueChangedEvent(), 4);
}

TEST(AudioPluginInternals, ReaderHoldingTheLockSeesWholePublications)
{
	SFakeFilterConfig config;
	config.curves = 2;
	CPluginCore plugin(WithFilter(config));
	CAudioPluginInternalsBase& core = plugin.Core();
	PellixTest::CFakeFilter& filter = plugin.Filter();
	const int publications = 300;
	// Publishing curve 1 at 0 before the thread starts makes the first read match.
	filter.SetCurve(1, 0.0f);
	core.PublishDirtyOutputs();
	std::atomic<bool> done(false);
	// The render side publishes both curves with the same value each time.
	std::thread render(
	    [&]()
	    {
		    for (int i = 1; i <= publications; ++i)
		    {
			    filter.SetCurve(0, static_cast<float>(i));
			    filter.SetCurve(1, static_cast<float>(i));
			    core.PublishDirtyOutputs();
		    }
		    done = true;
	    });
	int mismatches = 0;
	int reads = 0;
	// Keeps reading until the render thread has finished, and at least once.
	while (!done.load() || reads == 0)
	{
		auto& factories = core.GetOutputCurveFactories();
		// Only the first factory's lock is held while both curves are read, so every publication
		// must update all curves under that one lock.
		factories[0].Lock();
		const float first = CurveValue(core, 0);
		const float second = CurveValue(core, 1);
		factories[0].Unlock();
		if (first != second)
		{
			// Only the first mismatch is reported, with the number of reads before it, to keep the
			// output short.
			if (mismatches == 0)
				ADD_FAILURE() << first << " " << second << " after " << reads;
			++mismatches;
		}
		++reads;
	}
	render.join();
	EXPECT_EQ(mismatches, 0);
	// After the join, the last publication, 300, is visible.
	EXPECT_EQ(CurveValue(core, 1), static_cast<float>(publications));
}

TEST(AudioPluginInternals, GlobalListChangesAreCopiedOnlyWhileTheInstanceFollowsThem)
{
	enum EList
	{
		kInputCC,
		kOutputCC,
		kAutomation
	};
	struct SCase
	{
		const char* name;
		EList list;
		bool followsGlobal;
	};
	const SCase cases[] = {
	    {"input CC, following", kInputCC, true},      {"input CC, own", kInputCC, false},
	    {"output CC, following", kOutputCC, true},    {"output CC, own", kOutputCC, false},
	    {"automation, following", kAutomation, true}, {"automation, own", kAutomation, false},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		CPluginCore plugin;
		CAudioPluginInternalsBase& core = plugin.Core();
		CAudioPluginDefaultSettings& global = *plugin.Settings().GetDefaultSettings();
		CMIDIController& controller = core.GetMIDIController();
		switch (c.list)
		{
		case kInputCC:
		{
			// Whether the instance follows the global list is set before that list changes.
			core.GetMIDIInputUseDefault().SetValue(c.followsGlobal);
			CMIDICCSettings changed(controller.GetInputCCSettings().GetCount());
			global.GetInputCCSettings(changed);
			changed[1].SetCC(77);
			global.SetInputCCSettings(changed);
			// The change appears in the instance's list only when the instance follows the global
			// one.
			EXPECT_EQ(controller.GetInputCCSettings()[1].GetCC() == 77, c.followsGlobal);
			break;
		}
		case kOutputCC:
		{
			core.GetMIDIOutputUseDefault().SetValue(c.followsGlobal);
			CMIDICCSettings changed(controller.GetOutputCCSettings().GetCount());
			global.GetOutputCCSettings(changed);
			changed[1].SetChannel(9);
			global.SetOutputCCSettings(changed);
			EXPECT_EQ(controller.GetOutputCCSettings()[1].GetChannel() == 9, c.followsGlobal);
			break;
		}
		case kAutomation:
		{
			core.GetAutomationOutputUseDefault().SetValue(c.followsGlobal);
			CAutomationSettings changed(controller.GetAutomationSettings().GetCount());
			global.GetOutputAutomationSettings(changed);
			changed[0].Enable(true);
			global.SetOutputAutomationSettings(changed);
			EXPECT_EQ(controller.GetAutomationSettings()[0].IsEnabled(), c.followsGlobal);
			break;
		}
		}
	}
}

TEST(AudioPluginInternals, DestroyedInstanceNoLongerListensToTheGlobalSettings)
{
	CPluginCore first;
	// The second instance shares the first one's static settings.
	CPluginCore second(CPluginCore::SOptions(), first);
	CAudioPluginDefaultSettings& global = *first.Settings().GetDefaultSettings();
	second.Destroy();
	CMIDICCSettings changed(first.Core().GetMIDIController().GetInputCCSettings().GetCount());
	global.GetInputCCSettings(changed);
	changed[0].SetCC(5);
	// Would reach the destroyed instance's listener if it were still registered.
	global.SetInputCCSettings(changed);
	global.SetOutputRefreshRate(30.0);
	// The surviving instance still receives both changes.
	EXPECT_EQ(first.Core().GetMIDIController().GetInputCCSettings()[0].GetCC(), 5);
	EXPECT_EQ(first.Core().GetOutputDataSync().GetRefreshRate(), 30.0);
}

TEST(AudioPluginInternals, PluginInfoFallsBackToTheFiltersThenToOneEmptyInfo)
{
	const CProductInfo product("Product", "2", "", "");
	CPluginCore::SOptions options;
	options.productInfo = &product;
	CPluginCore withProduct(options);
	// A copy, not the caller's object.
	EXPECT_NE(&withProduct.Core().GetPluginInfo(), &product);
	EXPECT_STREQ(withProduct.Core().GetPluginInfo().GetName(), "Product");
	EXPECT_STREQ(withProduct.Core().GetPluginInfo().GetVersion(), "2");

	CPluginCore withFilter;
	// Without product info, the filter's own info object is used, compared by address.
	EXPECT_EQ(&withFilter.Core().GetPluginInfo(), &withFilter.Filter().GetInfo());

	PellixTest::CTempFolder folder;
	PellixTest::CTestStaticSettings settings(folder.GetPath(), nullptr);
	// Null filter, GUI and product info.
	CAudioPluginInternalsBase bare(nullptr, nullptr, nullptr, 50.0, &settings);
	CAudioPluginInternalsBase other(nullptr, nullptr, nullptr, 50.0, &settings);
	const auto& empty = bare.GetPluginInfo();
	// Instances with neither share one empty info object.
	EXPECT_EQ(&empty, &other.GetPluginInfo());
	EXPECT_STREQ(empty.GetName(), "");
	EXPECT_STREQ(empty.GetVersion(), "");
}

TEST(AudioPluginInternals, InstanceWithoutFilterOrSettingsStillWorks)
{
	CAudioPluginInternalsBase core(nullptr, nullptr, nullptr, 50.0, nullptr);
	EXPECT_EQ(core.GetHostInputParamsInfo().GetCount(), 1);
	EXPECT_EQ(core.GetOutputParamsInfo().GetCount(), 0);
	// With no filter there are no presets and no output factories.
	EXPECT_EQ(core.GetPresets()->GetCount(), 0);
	EXPECT_EQ(core.GetOutputCurveFactories().GetCount(), 0);
	int inputs = 0;
	int outputs = 0;
	core.GetChannelCounts(inputs, outputs);
	// Without a filter, the core reports two channels each way.
	EXPECT_EQ(inputs, 2);
	EXPECT_EQ(outputs, 2);
	core.InitializeProcessing(44100.0);
	core.OnBlockProcessed(64);
	core.PublishDirtyOutputs();
	EXPECT_EQ(core.GetOutputDataSync().GetRefreshRate(), 50.0);
	PellixTest::CHostInputParams params(core.GetHostInputParamsInfo(), nullptr);
	core.ConnectHostParams(&params, nullptr);
	// Without static settings the connection table holds neither default settings nor data paths.
	EXPECT_EQ(core.GetConnections().GetDefaultSettings(), nullptr);
	EXPECT_EQ(core.GetConnections().GetDataPaths(), nullptr);
	const std::string state = PellixTest::SaveStateText(core);
	// The saved state's third child is the bypass value, and with no filter inputs the inputParams
	// element has no children.
	EXPECT_EQ(PellixTest::ChildNames(state)[2], "bypass");
	EXPECT_TRUE(PellixTest::ChildNames(state, "inputParams").empty());
}

TEST(AudioPluginInternals, ChannelCountsFollowTheFiltersStreams)
{
	struct SCase
	{
		int inputStreams;
		int outputStreams;
		int inputs;
		int outputs;
	};
	// Per the table, a side with zero streams takes the other side's count ({1, 0} gives 1 and 1),
	// and zero on both sides gives 2 each.
	const SCase cases[] = {{2, 2, 2, 2}, {1, 1, 1, 1}, {1, 0, 1, 1},
	                       {0, 2, 2, 2}, {0, 0, 2, 2}, {1, 2, 1, 2}};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.inputStreams) + " in, " + std::to_string(c.outputStreams) + " out");
		SFakeFilterConfig config;
		config.inputStreams = c.inputStreams;
		config.outputStreams = c.outputStreams;
		CPluginCore plugin(WithFilter(config));
		int inputs = 0;
		int outputs = 0;
		plugin.Core().GetChannelCounts(inputs, outputs);
		EXPECT_EQ(inputs, c.inputs);
		EXPECT_EQ(outputs, c.outputs);
	}
}

TEST(AudioPluginInternals, ProcessWideStaticSettingsAreSharedByInstances)
{
	PellixTest::CTempFolder folder;
	PellixTest::CScopedEnvironment environment;
	environment.Set("HOME", folder.PathOf("home").c_str());
	environment.Set("XDG_CONFIG_HOME", folder.PathOf("config").c_str());
	// Built without explicit settings, both instances use the process-wide static settings.
	CAudioPluginInternals first(new PellixTest::CFakeFilter(), nullptr, nullptr, 50.0);
	CAudioPluginInternals second(new PellixTest::CFakeFilter(), nullptr, nullptr, 50.0);
	EXPECT_EQ(first.GetStaticSettings(), &CAudioPluginInternals::GetProcessStaticSettings());
	EXPECT_EQ(second.GetStaticSettings(), first.GetStaticSettings());
	ASSERT_NE(first.GetStaticSettings()->GetDataPaths(), nullptr);
	EXPECT_NE(std::string(first.GetStaticSettings()->GetDataPaths()->GetFactoryPresetsFilePath())
	              .find("/Presets/factory.presets"),
	          std::string::npos);
}

TEST(ProductHooks, ForwardToTheInstalledHooksAndFallBackWithoutThem)
{
	// Captureless lambdas convert to the hook function pointers, so the product info and the
	// counter they use need static storage.
	static const CProductInfo product("Hooked", "1", "", "");
	static int filtersMade = 0;
	static const SProductHooks hooks = {
	    []() -> const Pellix::DataModel::Objects::IConstProductInfo* { return &product; },
	    []() -> IPluginGUI* { return new PellixTest::CFakeGUI(nullptr); },
	    []() { return 25.0; },
	    []() -> Pellix::Audio::DSP::IFilter*
	    {
		    ++filtersMade;
		    return new PellixTest::CFakeFilter();
	    },
	    []() { return true; },
	    [](int index, float value) { return index == 3 ? value >= 0.5f : value > 0.5f; },
	};
	// Reset because a static counter keeps its value across repeated runs of the test.
	filtersMade = 0;
	{
		CScopedProductHooks installed(&hooks);
		EXPECT_EQ(GetProductInfo(), &product);
		std::unique_ptr<IPluginGUI> gui(CreatePluginGUI());
		EXPECT_NE(gui, nullptr);
		EXPECT_EQ(GetProductDefaultRefreshRate(), 25.0);
		std::unique_ptr<Pellix::Audio::DSP::IFilter> filter(CreatePluginDSP());
		EXPECT_NE(filter, nullptr);
		EXPECT_EQ(filtersMade, 1);
		EXPECT_TRUE(ProductSupportsMonoConfiguration());
		EXPECT_TRUE(IsProductSwitchOn(3, 0.5f));
		EXPECT_FALSE(IsProductSwitchOn(2, 0.5f));
	}
	// An all-null table, so each query falls back to its default.
	static const SProductHooks empty = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
	CScopedProductHooks none(&empty);
	EXPECT_EQ(GetProductInfo(), nullptr);
	EXPECT_EQ(CreatePluginGUI(), nullptr);
	// Without a hook the refresh rate is 50.
	EXPECT_EQ(GetProductDefaultRefreshRate(), 50.0);
	EXPECT_EQ(CreatePluginDSP(), nullptr);
	EXPECT_FALSE(ProductSupportsMonoConfiguration());
	EXPECT_FALSE(IsProductSwitchOn(3, 0.5f));
	// With no hook, switch 3 is on only above 0.5.
	EXPECT_TRUE(IsProductSwitchOn(3, 0.51f));
}
