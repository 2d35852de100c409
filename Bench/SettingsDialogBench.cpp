// The settings dialog up to its first frame, beside its floor:
//   - measured: the preset settings dialog with the product's counts (67 input parameters, Bypass
//     included, and 6 output parameters) constructed, its window created (every shown pane built,
//     laid out and bound) and displayed once in a stand-in window;
//   - floor: a stand-in window of the same size with as many bare check boxes as the dialog makes
//     native controls and as many bare text fields as it shows labels, displayed once.
// Read the pair as a ratio: building the dialog should cost at most 2× its floor. Both tear down outside
// the timing.
// The editor's "Preset Settings..." command, beside its floors:
//   - measured: one whole run over the same counts up to the dialog's first frame (working copies,
//     the dialog built and displayed inside its modal session, then ended and torn down);
//   - floor: the bare controls above, displayed once and torn down inside the timing too. Target 2×.
//   - measured: the "Ok" copy-back of the MIDI lists, automation choices and flags into the preset;
//   - floor: CopyMIDICCSettings over the same two lists alone. Target 1.5×. Both alternate between
//     two sets of values, so that every setter writes.

#include "Pellix/Audio/Plugin/CAutomationSetting.h"
#include "Pellix/Audio/Plugin/CMIDICCMessage.h"
#include "Pellix/Audio/Plugin/CMIDICCSetting.h"
#include "Pellix/Audio/Plugin/CMIDIController.h"
#include "Pellix/Audio/Plugin/Editor/CAudioPluginSkinGUI.h"
#include "Pellix/Audio/Plugin/Editor/CPluginSettingsDialog.h"
#include "Pellix/Audio/Plugin/PluginGUIFunctions.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "StandIn/AppKit/AppKit.h"
#include "StandIn/AppKit/Testing.h"
#include "StandIn/ObjC/ObjCMessage.h"

#include "Graphics/TestFonts.h"
#include "Support/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

namespace Plugin = Pellix::Audio::Plugin;
using Pellix::DataModel::Objects::CCaptureParam;

const int kInputs = 67;
const int kOutputs = 6;

SEL Sel(const char* name)
{
	return sel_registerName(name);
}

template <class I, class C> class TBenchVector : public virtual Pellix::Containers::IVector<I>
{
public:
	explicit TBenchVector(int count) : m_Items(static_cast<size_t>(count)) {}
	int GetCount() const override { return static_cast<int>(m_Items.size()); }
	const I& GetAt(int index) const override { return m_Items[static_cast<size_t>(index)]; }
	I& GetAt(int index) override { return m_Items[static_cast<size_t>(index)]; }

private:
	std::vector<C> m_Items;
};

struct SWorkingCopies
{
	SWorkingCopies() : inputCC(kInputs), outputCC(kOutputs), automation(kOutputs)
	{
		MakeParams("Input ", kInputs, inputs, inputList);
		MakeParams("Output ", kOutputs, outputs, outputList);
		skinPath.SetValue("/Library/Skins/Bandora.xml");
	}

	static void MakeParams(const char* prefix, int count, std::vector<std::unique_ptr<CCaptureParam>>& params,
	                       Plugin::CPluginSettingsDialog::ParamList& list)
	{
		for (int i = 0; i < count; ++i)
		{
			params.emplace_back(new CCaptureParam());
			params.back()->GetParamInfo().SetName((prefix + std::to_string(i)).c_str());
			list.push_back(params.back().get());
		}
	}

	Plugin::CMIDICCMessage lastMessage;
	Pellix::DataModel::CCaptureText skinPath;
	std::vector<std::unique_ptr<CCaptureParam>> inputs;
	std::vector<std::unique_ptr<CCaptureParam>> outputs;
	Plugin::CPluginSettingsDialog::ParamList inputList;
	Plugin::CPluginSettingsDialog::ParamList outputList;
	TBenchVector<Plugin::IMIDICCSetting, Plugin::CMIDICCSetting> inputCC;
	TBenchVector<Plugin::IMIDICCSetting, Plugin::CMIDICCSetting> outputCC;
	TBenchVector<Plugin::IAutomationSetting, Plugin::CAutomationSetting> automation;
	Pellix::Core::TValue<bool> useGlobalSkin{false};
	Pellix::Core::TValue<bool> inputUseGlobal{false};
	Pellix::Core::TValue<bool> outputUseGlobal{false};
	Pellix::Core::TValue<bool> automationUseGlobal{false};
};

// What a MIDI pane of n rows shows: the "Use global setting" box, the three "All Parameters " controls
// and five native controls per row (channel, CC, enable, Learn, response); as labels, "Use global
// setting", ten header lines, "All Parameters ", and per row its name and the Min and Max texts.
constexpr int MIDIPaneControls(int rows)
{
	return 1 + 3 + 5 * rows;
}
constexpr int MIDIPaneLabels(int rows)
{
	return 1 + 10 + 1 + 3 * rows;
}

// What the preset dialog shows: its native controls (the "Use global skin" box, the path box,
// "Browse...", "Ok", "Cancel", the automation pane's "Use global setting", "All Parameters " and row
// boxes, and both MIDI panes) and its labels.
const int kNativeControls = 5 + 2 + kOutputs + MIDIPaneControls(kInputs) + MIDIPaneControls(kOutputs);
const int kLabels = 2 + 5 + kOutputs + MIDIPaneLabels(kInputs) + MIDIPaneLabels(kOutputs);

void SettingsDialogFirstFrame(benchmark::State& state)
{
	PellixTest::InstallTestFonts();
	NSApplicationLoad();
	SWorkingCopies copies;
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		std::unique_ptr<Plugin::CPluginSettingsDialog> dialog(new Plugin::CPluginSettingsDialog(
		    &copies.lastMessage, &copies.skinPath, copies.inputList, &copies.inputCC, copies.outputList,
		    &copies.outputCC, &copies.automation, nullptr, &copies.useGlobalSkin, &copies.inputUseGlobal,
		    &copies.outputUseGlobal, &copies.automationUseGlobal));
		if (!dialog->CreateInNativeWindow(nullptr))
		{
			state.SkipWithError("no dialog window");
			return;
		}
		msg<void>(static_cast<id>(dialog->GetNativeHandle()), Sel("displayIfNeeded"));
		state.PauseTiming();
		dialog.reset();
		state.ResumeTiming();
	}
	PellixBench::CountAllocations(state, before);
}
BENCHMARK(SettingsDialogFirstFrame)->Unit(benchmark::kMicrosecond);

id NewControl(const char* className, id superview, const NSRect& frame)
{
	id control = msg<id>(msg<id>(objc_getClass(className), Sel("alloc")), Sel("initWithFrame:"), frame);
	msg<void>(superview, Sel("addSubview:"), control);
	CFRelease(control);
	return control;
}

// The floor of a first frame: a window of the dialog's size with as many bare check boxes and labels,
// shown and drawn once; the caller closes it.
id NewBareControlsWindow()
{
	id window = msg<id>(msg<id>(objc_getClass("NSWindow"), Sel("alloc")),
	                    Sel("initWithContentRect:styleMask:backing:defer:"), NSMakeRect(0, 0, 688, 581),
	                    NSUInteger{NSTitledWindowMask}, NSUInteger{NSBackingStoreBuffered}, NO);
	msg<void>(window, Sel("makeKeyAndOrderFront:"), static_cast<id>(nullptr));
	id content = msg<id>(window, Sel("contentView"));
	for (int i = 0; i < kNativeControls; ++i)
	{
		id box = NewControl("NSButton", content, NSMakeRect(10, 10 + 20 * i, 18, 18));
		msg<void>(box, Sel("setButtonType:"), NSUInteger{3});
	}
	for (int i = 0; i < kLabels; ++i)
	{
		id label = NewControl("NSTextField", content, NSMakeRect(40, 10 + 20 * i, 120, 18));
		id text = msg<id>(msg<id>(objc_getClass("NSString"), Sel("alloc")), Sel("initWithUTF8String:"),
		                  "Output data refresh rate:");
		msg<void>(label, Sel("setStringValue:"), text);
		CFRelease(text);
	}
	msg<void>(window, Sel("displayIfNeeded"));
	return window;
}

void SettingsDialogFirstFrameFloor(benchmark::State& state)
{
	PellixTest::InstallTestFonts();
	NSApplicationLoad();
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		id window = NewBareControlsWindow();
		state.PauseTiming();
		msg<void>(window, Sel("orderOut:"), static_cast<id>(nullptr));
		CFRelease(window);
		state.ResumeTiming();
	}
	PellixBench::CountAllocations(state, before);
}
BENCHMARK(SettingsDialogFirstFrameFloor)->Unit(benchmark::kMicrosecond);

template <class I> class TBenchParams : public virtual Pellix::Containers::IVector<I>
{
public:
	explicit TBenchParams(int count)
	{
		for (int i = 0; i < count; ++i)
		{
			m_Items.emplace_back(new CCaptureParam());
			m_Items.back()->GetParamInfo().SetName(("Param " + std::to_string(i)).c_str());
		}
	}
	int GetCount() const override { return static_cast<int>(m_Items.size()); }
	const I& GetAt(int index) const override { return *m_Items[static_cast<size_t>(index)]; }
	I& GetAt(int index) override { return *m_Items[static_cast<size_t>(index)]; }

private:
	std::vector<std::unique_ptr<CCaptureParam>> m_Items;
};

// The editor with the product's counts connected; its copy-back reachable.
class CBenchEditor : public Plugin::CAudioPluginSkinGUI
{
public:
	CBenchEditor()
	    : CAudioPluginSkinGUI("/nonexistent-bench-data"), m_Controller(kInputs, kOutputs), m_Inputs(kInputs),
	      m_Outputs(kOutputs)
	{
		m_Table.m_InputParams = &m_Inputs;
		m_Table.m_OutputParams = &m_Outputs;
		m_Table.m_MIDIController = &m_Controller;
		m_Table.m_MIDIInputUseDefault = &m_InputFlag;
		m_Table.m_MIDIOutputUseDefault = &m_OutputFlag;
		m_Table.m_AutomationOutputUseDefault = &m_AutomationFlag;
		SetConnections(&m_Table);
	}
	~CBenchEditor() override { SetConnections(nullptr); }
	using CAudioPluginSkinGUI::ApplyPresetCopies;

	Plugin::CMIDIController m_Controller;
	TBenchParams<Pellix::DataModel::ICaptureParam> m_Inputs;
	TBenchParams<Pellix::DataModel::IConstCaptureParam> m_Outputs;
	Pellix::Core::TValue<bool> m_InputFlag{false};
	Pellix::Core::TValue<bool> m_OutputFlag{false};
	Pellix::Core::TValue<bool> m_AutomationFlag{false};
	Plugin::CGUIConnections m_Table;
};

void ShowPresetSettingsFirstFrame(benchmark::State& state)
{
	PellixTest::InstallTestFonts();
	NSApplicationLoad();
	CBenchEditor editor;
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		StandIn::AppKit::Testing::Modal::OnNext(
		    [](id window)
		    {
			    msg<void>(window, Sel("displayIfNeeded"));
			    msg<void>(NSApp, Sel("stopModal"));
		    });
		editor.ShowPresetSettings();
	}
	PellixBench::CountAllocations(state, before);
	StandIn::AppKit::Testing::Reset();
}
BENCHMARK(ShowPresetSettingsFirstFrame)->Unit(benchmark::kMicrosecond);

void ShowPresetSettingsFirstFrameFloor(benchmark::State& state)
{
	PellixTest::InstallTestFonts();
	NSApplicationLoad();
	const long long before = PellixBench::GetAllocationCount();
	for (auto _ : state)
	{
		id window = NewBareControlsWindow();
		msg<void>(window, Sel("orderOut:"), static_cast<id>(nullptr));
		CFRelease(window);
	}
	PellixBench::CountAllocations(state, before);
}
BENCHMARK(ShowPresetSettingsFirstFrameFloor)->Unit(benchmark::kMicrosecond);

// Two sets of working copies that differ in every field, so that each copy writes.
struct SCopySets
{
	SCopySets()
	{
		for (int set = 0; set < 2; ++set)
		{
			inputCC[set] = Plugin::CMIDICCSettings(kInputs);
			outputCC[set] = Plugin::CMIDICCSettings(kOutputs);
			automation[set] = Plugin::CAutomationSettings(kOutputs);
			for (Plugin::CMIDICCSettings* list : {&inputCC[set], &outputCC[set]})
			{
				for (int i = 0; i < list->GetCount(); ++i)
				{
					Plugin::IMIDICCSetting& setting = list->GetAt(i);
					setting.SetChannel(1 + set);
					setting.Enable(set == 1);
					setting.SetCC(i % 128 + set);
					setting.SetResponse(6 + set);
					setting.SetMax(1.0f - 0.5f * static_cast<float>(set));
					setting.SetMin(0.1f * static_cast<float>(set));
				}
			}
			for (int i = 0; i < kOutputs; ++i)
				automation[set].GetAt(i).Enable(set == 1);
		}
	}
	Plugin::CMIDICCSettings inputCC[2];
	Plugin::CMIDICCSettings outputCC[2];
	Plugin::CAutomationSettings automation[2];
};

void PresetCopyBack(benchmark::State& state)
{
	CBenchEditor editor;
	SCopySets sets;
	Plugin::SPresetSettings copies[2];
	for (int set = 0; set < 2; ++set)
	{
		copies[set].m_InputCC = sets.inputCC[set];
		copies[set].m_OutputCC = sets.outputCC[set];
		copies[set].m_Automation = sets.automation[set];
		copies[set].m_InputUseGlobal = copies[set].m_OutputUseGlobal = copies[set].m_AutomationUseGlobal = false;
	}
	int set = 0;
	for (auto _ : state)
	{
		editor.ApplyPresetCopies(copies[set]);
		set ^= 1;
	}
	benchmark::DoNotOptimize(editor.m_Controller.GetInputCCSettings().GetAt(0).GetChannel());
}
BENCHMARK(PresetCopyBack)->Unit(benchmark::kNanosecond);

void PresetCopyBackFloor(benchmark::State& state)
{
	Plugin::CMIDIController controller(kInputs, kOutputs);
	SCopySets sets;
	int set = 0;
	for (auto _ : state)
	{
		Plugin::CopyMIDICCSettings(sets.inputCC[set], controller.GetInputCCSettings());
		Plugin::CopyMIDICCSettings(sets.outputCC[set], controller.GetOutputCCSettings());
		set ^= 1;
	}
	benchmark::DoNotOptimize(controller.GetInputCCSettings().GetAt(0).GetChannel());
}
BENCHMARK(PresetCopyBackFloor)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
