// The product's instance with its editor, driven as a host drives both: the editor opened and closed
// on the GUI thread while a render thread automates parameters, another thread restores states and a
// third saves and checks them at any moment, Open and Close included; meanwhile the GUI thread, in
// turn, confirms a MIDI change in "Global Settings...", flips the MIDI input to the preset's own
// settings and back in "Preset Settings...", resets the preset's MIDI settings and runs Undo and
// Redo, and in every cycle types into the skin's boxes of one MIDI mapping of each direction; the skin
// makes a field of another mapping of each direction persistent. Nothing may race, crash, hang or be
// lost, and every saved state must be one whole snapshot.

#include "StateRecord.h"
#include "TestHost.h"

#include "Graphics/TestFonts.h"
#include "Pellix/Audio/Plugin/CAudioPluginDefaultSettings.h"
#include "Pellix/Audio/Plugin/Editor/CAudioPluginSkinGUI.h"
#include "Pellix/Audio/Plugin/IPluginGUI.h"
#include "Pellix/Serialization/CMemDataObject.h"
#include "StandIn/AppKit/NSControls.h"
#include "StandIn/AudioUnit/CAudioBufferListHolder.h"
#include "StandIn/CoreFoundation/CFObject.h"
#include "StandIn/Foundation/AutoreleasePool.h"
#include "Support/AppKitTest.h"
#include "Support/TempFolder.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{
using namespace PellixTest;
namespace Testing = StandIn::AppKit::Testing;

const bool kTestFontsInstalled = InstallTestFonts();

const int kCycles = 50;
const uint32_t kBlock = 128;

// The mappings whose fields the skin shows, one of each direction: the GUI thread types into their
// boxes.
const int kEditedInput = 1;
const int kEditedOutput = 0;
const char* const kMIDIFields[] = {"channel", "cc", "enabled", "min", "max"};

// The Undo and Redo buttons hear the history from whatever thread changed it and redraw; the edit
// boxes and the text are refreshed by the model's timer thread ("normal" priority); the knob is kept
// in the editor's state. The skin also makes a field of another mapping of each direction persistent,
// one the GUI thread does not type into, so that the whole-list check covers its list. The second row
// holds the boxes of the two mappings' fields.
const std::string kSkin = []
{
	std::string skin = "<SKIN name='threads' width='620' height='60' refresh_priority='normal'>"
	                   "<PARAM id='knob' min='0' max='1' default='0.25' persistent='true'/>"
	                   "<PERSISTENT_PARAMS param_ids='midi.input2.channel;midi.output1.cc'/>"
	                   "<COLUMN><ROW>"
	                   "<IMAGE_ACTION_BUTTON action='Undo' image='button.png'/>"
	                   "<IMAGE_ACTION_BUTTON action='Redo' image='button.png'/>"
	                   "<PARAM_TEXT_EDIT_BOX param_id='dsp.input1' width='60' height='20'/>"
	                   "<PARAM_TEXT_EDIT_BOX param_id='dsp.input2' width='60' height='20'/>"
	                   "<PARAM_TEXT param_id='dsp.input3' width='60' height='20'/>"
	                   "</ROW><ROW>";
	for (const std::string& prefix : {"midi.input" + std::to_string(kEditedInput) + ".",
	                                  "midi.output" + std::to_string(kEditedOutput) + "."})
		for (const char* field : kMIDIFields)
			skin += "<PARAM_TEXT_EDIT_BOX param_id='" + prefix + field + "' width='60' height='20'/>";
	return skin + "</ROW></COLUMN></SKIN>";
}();

struct SRange
{
	float m_Min;
	float m_Max;
};

// One set of mappings applied whole: every mapping of the list takes these values.
struct SMappingSet
{
	int m_Channel;
	int m_CC;
	bool m_Enabled;
	float m_Min;
	float m_Max;
	int m_Response;
};

void ApplySet(Pellix::Audio::Plugin::CMIDICCSettings& list, const SMappingSet& set)
{
	for (int i = 0; i < list.GetCount(); ++i)
	{
		Pellix::Audio::Plugin::IMIDICCSetting& mapping = list.GetAt(i);
		mapping.SetChannel(set.m_Channel);
		mapping.SetCC(set.m_CC);
		mapping.Enable(set.m_Enabled);
		mapping.SetMin(set.m_Min);
		mapping.SetMax(set.m_Max);
		mapping.SetResponse(set.m_Response);
	}
}

// Every mapping list a state holds of its own (its use-global flag false) must be one of the sets
// that were applied whole: a restored state's, the global settings' or a dialog's "Ok", apart from
// the mapping whose fields the GUI thread types (left to ThreadSanitizer). Each of those sets has all
// its mappings alike in every field, so a list copied in part while it was saved shows two values of
// a field.
bool HoldsWholeList(const Pellix::Serialization::IReadDataStream& document, const char* flag,
                    const char* list, int expectedCount, int edited)
{
	bool useGlobal = true;
	if (!document.ReadBool(flag, useGlobal))
		return false;
	if (useGlobal)
		return true;
	CStateReader items(
	    [expectedCount, edited](const Pellix::Serialization::IReadDataStream& stream)
	    {
		    int count = 0;
		    if (!stream.ReadInt("settingCount", count) || count != expectedCount)
			    return false;
		    // Every value the mapping stores, as text.
		    std::string first;
		    for (int i = 0; i < count; ++i)
		    {
			    if (i == edited)
				    continue;
			    std::string values;
			    CStateReader item(
			        [&values](const Pellix::Serialization::IReadDataStream& setting)
			        {
				        int channel = -1, version = -1, cc = -1;
				        bool enabled = false;
				        char* curve = nullptr;
				        float min = 0.0f, max = 0.0f;
				        const bool read =
				            setting.ReadInt("channel", channel) && setting.ReadInt("version", version) &&
				            setting.ReadInt("number", cc) && setting.ReadBool("enabled", enabled) &&
				            setting.ReadString("curve", curve) && setting.ReadFloat("min", min) &&
				            setting.ReadFloat("max", max);
				        values = std::to_string(channel) + "/" + std::to_string(version) + "/" +
				                 std::to_string(cc) + "/" + std::to_string(enabled) + "/" +
				                 (curve != nullptr ? curve : "") + "/" + std::to_string(min) + "/" +
				                 std::to_string(max);
				        delete[] curve;
				        return read;
			        });
			    if (!stream.ReadObject(("setting" + std::to_string(i)).c_str(), item))
				    return false;
			    if (first.empty())
				    first = values;
			    else if (values != first)
				    return false;
		    }
		    return true;
	    });
	return document.ReadObject(list, items);
}

// The state's record as the host stores it, checked whole: the version, every filter parameter, the
// editor's record naming the preset's own skin and whole MIDI lists.
bool IsWholeState(CFDictionaryHandle state, int filterParams, int outputParams)
{
	Pellix::Serialization::CXmlDataObject document("Preset", 0);
	if (!LoadStateRecord(state, document))
		return false;
	int version = 0;
	CStateReader params(
	    [filterParams](const Pellix::Serialization::IReadDataStream& stream)
	    {
		    int count = 0;
		    float last = 0.0f;
		    return stream.ReadInt("paramCount", count) && count == filterParams &&
		           stream.ReadFloat(("param" + std::to_string(filterParams - 1)).c_str(), last);
	    });
	CStateReader gui(
	    [](const Pellix::Serialization::IReadDataStream& stream)
	    {
		    bool useDefault = true;
		    int version = 0;
		    char* skinFile = nullptr;
		    const bool whole = stream.ReadBool("useDefault", useDefault) && !useDefault &&
		                       stream.ReadString("skinFile", skinFile) && stream.ReadInt("version", version) &&
		                       version == 2;
		    delete[] skinFile;
		    return whole;
	    });
	return document.ReadInt("version", version) && version == 2 &&
	       document.ReadObject("inputParams", params) && document.ReadObject("GUI", gui) &&
	       HoldsWholeList(document, "MIDIInputDefault", "MIDIInputSettings", filterParams + 1,
	                      kEditedInput) &&
	       HoldsWholeList(document, "MIDIOutputDefault", "MIDIOutputSettings", outputParams, kEditedOutput);
}

// Turns a hang into a failure: when a thread has not moved on for the bound, it names every thread
// that is stuck and the step it is in, and ends the process (an abort fails the test run). A guard,
// not a timing: a run that keeps moving never meets it.
class CHangGuard
{
public:
	struct SThread
	{
		explicit SThread(const char* name) : m_Name(name) {}
		// Called before each step that may wait for another thread.
		void Step(const char* step)
		{
			m_Step.store(step);
			m_Progress.fetch_add(1);
		}
		void Finish() { m_Finished.store(true); }

		const char* m_Name;
		std::atomic<const char*> m_Step{"starting"};
		std::atomic<long> m_Progress{0};
		std::atomic<bool> m_Finished{false};
	};

	CHangGuard(std::vector<SThread*> threads, std::chrono::minutes bound)
	    : m_Threads(std::move(threads)), m_Bound(bound), m_Watcher([this] { Watch(); })
	{
	}
	CHangGuard(const CHangGuard&) = delete;
	CHangGuard& operator=(const CHangGuard&) = delete;
	~CHangGuard()
	{
		{
			std::lock_guard<std::mutex> lock(m_Mutex);
			m_Done = true;
		}
		m_Wake.notify_all();
		m_Watcher.join();
	}

private:
	void Watch()
	{
		typedef std::chrono::steady_clock Clock;
		std::vector<long> seen(m_Threads.size(), -1);
		std::vector<Clock::time_point> since(m_Threads.size(), Clock::now());
		std::unique_lock<std::mutex> lock(m_Mutex);
		while (!m_Wake.wait_for(lock, std::chrono::seconds(1), [this] { return m_Done; }))
		{
			const Clock::time_point now = Clock::now();
			bool stuck = false;
			for (size_t i = 0; i < m_Threads.size(); ++i)
			{
				const long progress = m_Threads[i]->m_Progress.load();
				if (progress != seen[i] || m_Threads[i]->m_Finished.load())
				{
					seen[i] = progress;
					since[i] = now;
				}
				else if (now - since[i] >= m_Bound)
					stuck = true;
			}
			if (!stuck)
				continue;
			for (size_t i = 0; i < m_Threads.size(); ++i)
				if (!m_Threads[i]->m_Finished.load() && now - since[i] >= m_Bound)
					std::fprintf(stderr, "hang: the %s has not moved on for %lld s, in: %s\n", m_Threads[i]->m_Name,
					             static_cast<long long>(std::chrono::duration_cast<std::chrono::seconds>(now - since[i]).count()),
					             m_Threads[i]->m_Step.load());
			std::fflush(stderr);
			std::abort();
		}
	}

	std::vector<SThread*> m_Threads;
	const std::chrono::minutes m_Bound;
	std::mutex m_Mutex;
	std::condition_variable m_Wake;
	bool m_Done = false;
	std::thread m_Watcher;
};

std::vector<id> Subviews(id view)
{
	std::vector<id> views;
	id list = msg<id>(view, Sel("subviews"));
	const NSUInteger count = list != nullptr ? msg<NSUInteger>(list, Sel("count")) : 0;
	for (NSUInteger i = 0; i < count; ++i)
		views.push_back(msg<id>(list, Sel("objectAtIndex:"), i));
	return views;
}

// The views below the view that are of the class and show, depth first in drawing order.
void FindShownViews(id view, const char* className, std::vector<id>& found)
{
	for (id child : Subviews(view))
	{
		if (msg<BOOL>(child, Sel("isHidden")) != NO || NSIsEmptyRect(msg<NSRect>(child, Sel("visibleRect"))))
			continue;
		if (msg<BOOL>(child, Sel("isKindOfClass:"), objc_getClass(className)) != NO)
			found.push_back(child);
		FindShownViews(child, className, found);
	}
}

// A click of the user at the centre of a rectangle of the view.
void ClickAt(id view, const NSRect& rect)
{
	const NSRect inWindow = msg<NSRect>(view, Sel("convertRect:toView:"), rect, static_cast<id>(nullptr));
	const NSPoint centre =
	    NSMakePoint(inWindow.origin.x + inWindow.size.width / 2.0, inWindow.origin.y + inWindow.size.height / 2.0);
	id window = msg<id>(view, Sel("window"));
	Testing::InjectMouse(window, NSLeftMouseDown, centre);
	Testing::InjectMouse(window, NSLeftMouseUp, centre);
	Testing::RunUntilIdle();
}

// The text typed into the field as a user types it: the field takes the focus with its text selected,
// the keys go to the key window one by one, and Return ends the edit. The events and the texts are
// autoreleased into a pool of the pass, as a host's run loop drains one.
void TypeInto(id field, const std::string& text)
{
	const StandIn::Foundation::CAutoreleasePoolScope pool;
	id window = msg<id>(field, Sel("window"));
	if (msg<id>(NSApp, Sel("keyWindow")) != window)
		msg<void>(window, Sel("makeKeyWindow"));
	msg<BOOL>(window, Sel("makeFirstResponder:"), field);
	msg<void>(field, Sel("selectText:"), static_cast<id>(nullptr));
	for (const char c : text + "\r")
	{
		const char key[2] = {c, '\0'};
		Testing::InjectKey(key, key, 0, true);
		Testing::InjectKey(key, key, 0, false);
	}
	Testing::RunUntilIdle();
}

// The first view below the view of the class that shows and is enabled; null when none does.
id FindShownEnabledView(id view, const char* className)
{
	std::vector<id> found;
	FindShownViews(view, className, found);
	for (id candidate : found)
		if (msg<BOOL>(candidate, Sel("isEnabled")) != NO)
			return candidate;
	return nullptr;
}

// What the user does in a settings dialog: the check boxes clicked, by their index among those that
// show (the preset dialog's first is "Use global setting", then comes the "All Parameters " box; the
// global dialog starts with the latter); then, unless the table is greyed out, the channel typed into
// the "All Parameters " row and its response chosen.
struct SDialogAnswer
{
	std::vector<int> m_BoxClicks;
	std::string m_AllChannel;
	int m_AllResponse;
};

// The settings dialog in its modal session: the "MIDI Input" tab is chosen and the answer given as a
// user gives it, then "Ok".
void AnswerSettingsDialog(const SDialogAnswer& answer)
{
	Testing::Modal::OnNext(
	    [answer](id window)
	    {
		    id content = msg<id>(window, Sel("contentView"));
		    std::vector<id> tabViews;
		    FindShownViews(content, "NSTabView", tabViews);
		    if (tabViews.empty())
			    return;
		    id tabs = tabViews.front();
		    const NSInteger count = msg<NSInteger>(tabs, Sel("numberOfTabViewItems"));
		    for (NSInteger i = 0; i < count; ++i)
		    {
			    id label = msg<id>(msg<id>(tabs, Sel("tabViewItemAtIndex:"), i), Sel("label"));
			    const char* text = label != nullptr ? msg<const char*>(label, Sel("UTF8String")) : nullptr;
			    if (text != nullptr && std::strcmp(text, "MIDI Input") == 0)
				    ClickAt(tabs, Testing::Tabs::LabelRect(tabs, i));
		    }
		    for (size_t click = 0; click < answer.m_BoxClicks.size(); ++click)
		    {
			    const int index = answer.m_BoxClicks[click];
			    std::vector<id> buttons;
			    FindShownViews(content, "NSButton", buttons);
			    std::vector<id> boxes;
			    for (id button : buttons)
				    if (msg<NSUInteger>(button, Sel("buttonType")) == NSSwitchButton &&
				        msg<BOOL>(button, Sel("isEnabled")) != NO)
					    boxes.push_back(button);
			    if (index >= static_cast<int>(boxes.size()))
				    continue;
			    // Clicks in turn on the box's left and right halves, too far apart to make a double click.
			    id box = boxes[static_cast<size_t>(index)];
			    NSRect half = msg<NSRect>(box, Sel("bounds"));
			    half.size.width /= 2.0;
			    half.origin.x += static_cast<double>(click % 2) * half.size.width;
			    ClickAt(box, half);
		    }
		    // The row's channel box is the first edit box of the table, its response list the first list.
		    if (id channel = FindShownEnabledView(content, "NSTextField"))
			    TypeInto(channel, answer.m_AllChannel);
		    if (id response = FindShownEnabledView(content, "NSPopUpButton"))
		    {
			    Testing::Menus::ChooseNext({answer.m_AllResponse});
			    ClickAt(response, msg<NSRect>(response, Sel("bounds")));
		    }
		    std::vector<id> buttons;
		    FindShownViews(content, "NSButton", buttons);
		    for (id button : buttons)
		    {
			    id title = msg<id>(button, Sel("title"));
			    const char* text = title != nullptr ? msg<const char*>(title, Sel("UTF8String")) : nullptr;
			    if (text != nullptr && std::strcmp(text, "Ok") == 0)
			    {
				    ClickAt(button, msg<NSRect>(button, Sel("bounds")));
				    return;
			    }
		    }
	    });
}

// The editor's menu at the pointer, the item of the title (or the item of the sub-title in its
// sub-menu) chosen when it is enabled. The menus that a dialog opened by the item shows are the
// dialog's answer's.
void ChooseFromEditorMenu(Pellix::Audio::Plugin::CAudioPluginSkinGUI& editor, const std::string& title,
                          const std::string& subTitle = std::string())
{
	auto answered = std::make_shared<bool>(false);
	Testing::Menus::OnSession(
	    [title, subTitle, answered](const Testing::Menus::SRecord& record)
	    {
		    if (*answered)
			    return;
		    *answered = true;
		    const auto find = [](const std::vector<Testing::Menus::SItem>& items, const std::string& wanted)
		    {
			    for (size_t i = 0; i < items.size(); ++i)
				    if (!items[i].m_Separator && items[i].m_Title == wanted && items[i].m_Enabled)
					    return static_cast<int>(i);
			    return -1;
		    };
		    const int item = find(record.m_Items, title);
		    const int subItem = item >= 0 && !subTitle.empty()
		                            ? find(record.m_Items[static_cast<size_t>(item)].m_Submenu, subTitle)
		                            : -1;
		    if (item >= 0 && subTitle.empty())
			    Testing::Menus::ChooseNext({item});
		    else if (subItem >= 0)
			    Testing::Menus::ChooseNext({item, subItem});
		    else
			    Testing::Menus::DismissNext();
	    });
	{
		// A host's run loop drains a pool at every pass; the chosen item is autoreleased into it.
		const StandIn::Foundation::CAutoreleasePoolScope pool;
		editor.GetMenuAction()->Execute();
		Testing::RunUntilIdle();
	}
	Testing::Menus::OnSession(nullptr);
}

class AUPlugEditorThreads : public CAppKitTest
{
protected:
	AUPlugEditorThreads() { EXPECT_TRUE(kTestFontsInstalled); }

	// The render thread's blocks, into the plug-in's own buffers and dropped.
	static void RenderBlock(CTestHost& host, long& position)
	{
		StandIn::AudioUnit::CAudioBufferListHolder list;
		list.Allocate(2);
		for (uint32_t b = 0; b < 2; ++b)
			list.Get()->m_Buffers[b].m_NumberChannels = 1;
		AudioTimeStamp timeStamp{};
		timeStamp.m_SampleTime = static_cast<double>(position);
		AURenderFlags flags = 0;
		EXPECT_EQ(AudioUnitRender(host.Unit(), &flags, &timeStamp, 0, kBlock, list.Get()), kStatusNoError);
		position += kBlock;
	}

	CTempFolder m_Folder;
};

TEST_F(AUPlugEditorThreads, OpenCloseAndSettingsWhileOtherThreadsRenderAutomateSaveAndRestoreKeepEveryValue)
{
	using Pellix::Audio::Plugin::CMIDICCSettings;

	CTestHost host;
	ASSERT_EQ(host.GetOpenStatus(), kStatusNoError);
	ASSERT_EQ(host.SetFormat(44100.0, 2), kStatusNoError);
	ASSERT_EQ(host.Initialize(), kStatusNoError);
	host.SetSignal([](int channel, long frame) { return 0.25f * static_cast<float>((frame + channel) % 64) / 64.0f; });

	Pellix::Audio::Plugin::CAudioPluginSkinGUI* skinEditor = host.SkinEditor();
	ASSERT_NE(skinEditor, nullptr);
	// Driven as the view the host embeds drives it.
	Pellix::Audio::Plugin::IPluginGUI* editor = skinEditor;
	Pellix::Audio::Plugin::CAudioPluginInternals& core = host.Plug().GetInternals();
	Pellix::Audio::Plugin::CAudioPluginDefaultSettings* global = core.GetStaticSettings()->GetDefaultSettings();
	ASSERT_NE(global, nullptr);
	// The preset's own skin, chosen while the editor is closed.
	Pellix::Serialization::CMemDataObject choice;
	choice.WriteBool("useDefault", false);
	cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 20);
	ASSERT_EQ(cairo_surface_write_to_png(image, m_Folder.PathOf("button.png").c_str()), CAIRO_STATUS_SUCCESS);
	cairo_surface_destroy(image);
	choice.WriteString("skinFile", m_Folder.WriteFile("threads.xml", kSkin.c_str()).c_str());
	editor->DeSerialize(choice);

	const int count = host.Plug().GetInputAdapters().GetCount();
	const int outputs = core.GetOutputParamsInfo().GetCount();
	ASSERT_GT(count, 3);
	ASSERT_GT(outputs, 0);
	// Every set of mappings applied in this test has all its mappings alike, and the sets differ from
	// each other in every field, within two limits: a dialog's "Ok" sets the channel, the on/off
	// state and the response of every mapping and keeps the CC, minimum and maximum of the list it
	// opened with, and on/off has two values. The global settings start so, whatever earlier tests of
	// the process left. No set listens to a controller the render thread sends (0 to 119).
	{
		CMIDICCSettings inputs(count);
		CMIDICCSettings outputLists(outputs);
		ApplySet(inputs, {0, 125, true, 0.0625f, 0.9375f, 0});
		ApplySet(outputLists, {1, 125, true, 0.0625f, 0.9375f, 0});
		global->SetInputCCSettings(inputs);
		global->SetOutputCCSettings(outputLists);
	}
	std::vector<SRange> ranges;
	for (int id = 0; id < count; ++id)
	{
		AudioUnitParameterInfo info{};
		uint32_t infoSize = sizeof info;
		ASSERT_EQ(AudioUnitGetProperty(host.Unit(), kPropertyParameterInfo, kScopeGlobal, static_cast<uint32_t>(id),
		                               &info, &infoSize),
		          kStatusNoError);
		CFRelease(info.m_CFName);
		ranges.push_back({info.m_MinValue, info.m_MaxValue});
	}
	// Three states of distinct values and MIDI settings: two restored over and over, the last
	// restored last of all. None is restored before the editor opens: the first restore while it
	// shows makes Undo possible.
	auto makeState = [&](int seed)
	{
		for (int id = 1; id < count; ++id)
		{
			const float fraction = static_cast<float>((id * 37 + seed * 11) % 97) / 96.0f;
			host.SetParam(static_cast<uint32_t>(id), ranges[id].m_Min + (ranges[id].m_Max - ranges[id].m_Min) * fraction);
		}
		// No other thread runs yet: the preset's settings are set directly.
		const float step = static_cast<float>(seed) / 10.0f;
		ApplySet(core.GetMIDIController().GetInputCCSettings(),
		         {4 + seed, 120 + seed, seed % 2 == 1, step, 1.0f - step, seed});
		ApplySet(core.GetMIDIController().GetOutputCCSettings(),
		         {8 + seed, 120 + seed, seed % 2 == 0, step / 2.0f, 1.0f - step / 2.0f, 3 + seed});
		core.GetMIDIInputUseDefault().SetValue(seed != 2);
		core.GetMIDIOutputUseDefault().SetValue(seed != 1);
		return host.SaveState();
	};
	CFDictionaryHandle first = makeState(1);
	CFDictionaryHandle second = makeState(2);
	CFDictionaryHandle last = makeState(3);
	ASSERT_TRUE(first != nullptr && second != nullptr && last != nullptr);
	ASSERT_TRUE(IsWholeState(first, count - 1, outputs));
	std::vector<float> expected;
	for (int id = 0; id < count; ++id)
		expected.push_back(host.Param(static_cast<uint32_t>(id)));

	// What the GUI thread types into the skin's boxes of the two mappings, in the order of kMIDIFields,
	// at a turn: every field changes from one turn to the next.
	const Pellix::DataModel::Objects::IConstParamInfo& outputInfo =
	    core.GetOutputParamsInfo().GetAt(kEditedOutput);
	const SRange editedRanges[] = {ranges[kEditedInput], {outputInfo.GetMin(), outputInfo.GetMax()}};
	const auto typedValues = [&editedRanges](int turn)
	{
		std::vector<std::string> texts;
		for (const SRange& range : editedRanges)
		{
			const float shift = static_cast<float>(turn % 2) / 8.0f;
			char min[32];
			char max[32];
			std::snprintf(min, sizeof min, "%.3f",
			              range.m_Min + (range.m_Max - range.m_Min) * (0.25f + shift));
			std::snprintf(max, sizeof max, "%.3f",
			              range.m_Min + (range.m_Max - range.m_Min) * (0.625f + shift));
			texts.insert(texts.end(), {std::to_string(1 + turn % 2), std::to_string(100 + turn % 2),
			                           std::to_string(turn % 2), min, max});
		}
		return texts;
	};

	id window = NewWindow(NSMakeRect(0, 0, 640, 200));
	// The skin's boxes of the two mappings' fields, after the two boxes of parameters.
	const auto findMIDIBoxes = [window]
	{
		std::vector<id> boxes;
		// The lists of subviews are autoreleased.
		const StandIn::Foundation::CAutoreleasePoolScope pool;
		FindShownViews(ContentView(window), "NSTextField", boxes);
		boxes.erase(boxes.begin(), boxes.begin() + std::min<size_t>(2, boxes.size()));
		return boxes;
	};
	// One cycle before counting: caches, fonts, the timer thread's first start and the window's field
	// editor, made at its first edit (one that changes nothing).
	ASSERT_TRUE(editor->Open(ContentView(window)));
	editor->SetVisible(true);
	Testing::RunUntilIdle();
	const std::vector<id> firstBoxes = findMIDIBoxes();
	ASSERT_EQ(firstBoxes.size(), std::size(kMIDIFields) * 2);
	TypeInto(firstBoxes[0],
	         std::to_string(core.GetMIDIController().GetInputCCSettings().GetAt(kEditedInput).GetChannel()));
	editor->Close();
	Testing::RunUntilIdle();
	const long liveBefore = StandIn::CoreFoundation::GetLiveObjectCount();

	CHangGuard::SThread guiThread("GUI thread");
	CHangGuard::SThread renderThread("render thread");
	CHangGuard::SThread restoringThread("restoring thread");
	CHangGuard::SThread savingThread("saving thread");
	const CHangGuard guard({&guiThread, &renderThread, &restoringThread, &savingThread}, std::chrono::minutes(5));

	const std::string presetFile = m_Folder.PathOf("cycle.preset");
	ASSERT_TRUE(editor->Open(ContentView(window)));
	std::atomic<bool> stop{false};
	std::atomic<int> blocks{0};
	std::atomic<int> restores{0};
	std::atomic<int> saves{0};
	std::atomic<int> broken{0};
	std::thread render(
	    [&]
	    {
		    long position = 0;
		    for (int n = 0; !stop.load(); ++n)
		    {
			    renderThread.Step("automating and rendering a block");
			    const int set = 1 + n % (count - 1);
			    const int ramped = 1 + (n + 7) % (count - 1);
			    const float fraction = static_cast<float>(n % 10) / 10.0f;
			    host.SetParam(static_cast<uint32_t>(set),
			                  ranges[set].m_Min + (ranges[set].m_Max - ranges[set].m_Min) * fraction);
			    host.Ramp(static_cast<uint32_t>(ramped), ranges[ramped].m_Min, ranges[ramped].m_Max, kBlock);
			    host.MIDI(0xB0, static_cast<uint32_t>(n % 120), static_cast<uint32_t>(n % 128));
			    RenderBlock(host, position);
			    blocks.fetch_add(1);
		    }
		    renderThread.Finish();
	    });
	std::thread restoring(
	    [&]
	    {
		    for (int n = 0; !stop.load() || restores.load() < kCycles; ++n)
		    {
			    restoringThread.Step("restoring a state");
			    EXPECT_EQ(host.RestoreState(n % 2 == 0 ? first : second), kStatusNoError);
			    restores.fetch_add(1);
			    std::this_thread::yield();
		    }
		    restoringThread.Finish();
	    });
	std::thread saving(
	    [&]
	    {
		    while (!stop.load() || saves.load() < kCycles)
		    {
			    savingThread.Step("saving a state");
			    CFDictionaryHandle saved = host.SaveState();
			    savingThread.Step("checking a saved state");
			    if (!IsWholeState(saved, count - 1, outputs))
				    broken.fetch_add(1);
			    if (saved != nullptr)
				    CFRelease(saved);
			    saves.fetch_add(1);
			    std::this_thread::yield();
		    }
		    savingThread.Finish();
	    });

	for (int cycle = 0; cycle < kCycles; ++cycle)
	{
		// No assertion returns while the threads run.
		if (cycle > 0)
		{
			guiThread.Step("opening the editor");
			EXPECT_TRUE(editor->Open(ContentView(window)));
		}
		editor->SetVisible(true);
		Testing::RunUntilIdle();
		host.Tick();
		// Each "All Parameters " box starts off: once turns every mapping on, twice turns them off. The
		// channels and responses of the "All Parameters " rows are those of no other set.
		const int turn = (cycle / 4) % 2;
		const int allBoxClicks = 1 + turn;
		switch (cycle % 4)
		{
		case 0:
			guiThread.Step("Global Settings... Ok");
			AnswerSettingsDialog({std::vector<int>(static_cast<size_t>(allBoxClicks), 0),
			                      std::to_string(12 + turn), 7 + turn});
			ChooseFromEditorMenu(*skinEditor, "Global Settings...");
			break;
		case 1:
		{
			// "Use global setting" flipped; the table, when it is the preset's own now, set whole.
			std::vector<int> clicks{0};
			clicks.insert(clicks.end(), static_cast<size_t>(allBoxClicks), 1);
			guiThread.Step("Preset Settings... Ok");
			AnswerSettingsDialog({clicks, std::to_string(14 + turn), 9 + turn});
			ChooseFromEditorMenu(*skinEditor, "Preset Settings...");
			break;
		}
		case 2:
			guiThread.Step("Reset Preset MIDI Settings");
			skinEditor->ResetPresetMIDISettings();
			guiThread.Step("Factory Presets");
			ChooseFromEditorMenu(*skinEditor, "Factory Presets", "Flat");
			break;
		default:
			guiThread.Step("Undo");
			ChooseFromEditorMenu(*skinEditor, "Undo");
			guiThread.Step("Redo");
			ChooseFromEditorMenu(*skinEditor, "Redo");
			// The state saved as a preset file and loaded again: the editor's own record and read.
			guiThread.Step("Save Preset...");
			Testing::Panels::AnswerNext(true, presetFile);
			ChooseFromEditorMenu(*skinEditor, "Save Preset...");
			guiThread.Step("Load Preset...");
			Testing::Panels::AnswerNext(true, presetFile);
			ChooseFromEditorMenu(*skinEditor, "Load Preset...");
			break;
		}
		guiThread.Step("typing into the MIDI fields");
		const std::vector<id> boxes = findMIDIBoxes();
		// One field of each mapping per cycle, each field in turn.
		const size_t fields = std::size(kMIDIFields);
		const size_t field = static_cast<size_t>(cycle) % fields;
		const std::vector<std::string> texts = typedValues(cycle / static_cast<int>(fields));
		EXPECT_EQ(boxes.size(), texts.size());
		for (size_t i = field; i < texts.size() && i < boxes.size(); i += fields)
			TypeInto(boxes[i], texts[i]);
		guiThread.Step("closing the editor");
		editor->Close();
		Testing::RunUntilIdle();
	}
	stop.store(true);
	guiThread.Step("waiting for the other threads");
	render.join();
	restoring.join();
	saving.join();
	guiThread.Finish();
	EXPECT_EQ(broken.load(), 0) << "of " << saves.load() << " saved states";
	EXPECT_GT(blocks.load(), 0);

	// The value set last: a restore on the host's thread while the editor is open, then closed.
	ASSERT_TRUE(editor->Open(ContentView(window)));
	std::thread([&] { EXPECT_EQ(host.RestoreState(last), kStatusNoError); }).join();
	for (int step = 0; step < 2; ++step)
	{
		SCOPED_TRACE(step == 0 ? "open" : "closed");
		Testing::RunUntilIdle();
		host.Tick(3);
		for (int id = 0; id < count; ++id)
			EXPECT_EQ(host.Param(static_cast<uint32_t>(id)), expected[id]) << "parameter " << id;
		editor->Close();
	}
	Testing::RunUntilIdle();
	EXPECT_EQ(StandIn::CoreFoundation::GetLiveObjectCount(), liveBefore) << "stand-in objects left alive";

	CFRelease(first);
	CFRelease(second);
	CFRelease(last);
}

} // namespace
