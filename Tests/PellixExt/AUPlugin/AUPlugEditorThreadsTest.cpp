// The product's instance with its editor, driven as a host drives both: the editor opened and closed
// on the GUI thread while a render thread automates parameters and another thread saves, checks and
// restores states at any moment, Open and Close included. Nothing may race, crash or be lost.

#include "TestHost.h"

#include "Graphics/TestFonts.h"
#include "Pellix/Audio/Plugin/IPluginGUI.h"
#include "Pellix/Serialization/CMemDataObject.h"
#include "Pellix/Serialization/IDataStream.h"
#include "Pellix/Serialization/CXmlDataObject.h"
#include "StandIn/AudioUnit/CAudioBufferListHolder.h"
#include "StandIn/CoreFoundation/CFObject.h"
#include "Support/AppKitTest.h"
#include "Support/TempFolder.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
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

// The Undo and Redo buttons hear the history from whatever thread changed it and redraw; the edit
// boxes and the text are refreshed by the model's timer thread ("normal" priority); the knob is kept
// in the editor's state.
const char* const kSkin = "<SKIN name='threads' width='240' height='60' refresh_priority='normal'>"
                          "<PARAM id='knob' min='0' max='1' default='0.25' persistent='true'/>"
                          "<ROW>"
                          "<IMAGE_ACTION_BUTTON action='Undo' image='button.png'/>"
                          "<IMAGE_ACTION_BUTTON action='Redo' image='button.png'/>"
                          "<PARAM_TEXT_EDIT_BOX param_id='dsp.input1' width='60' height='20'/>"
                          "<PARAM_TEXT_EDIT_BOX param_id='dsp.input2' width='60' height='20'/>"
                          "<PARAM_TEXT param_id='dsp.input3' width='60' height='20'/>"
                          "</ROW></SKIN>";

StandIn::CoreFoundation::CCFConstantString g_StateKey("NRV_PluginState");

struct SRange
{
	float m_Min;
	float m_Max;
};

// Reads a nested object of a state through a function.
class CReader : public Pellix::Serialization::IDeSerialize
{
public:
	explicit CReader(std::function<bool(const Pellix::Serialization::IReadDataStream&)> read) : m_Read(std::move(read)) {}
	bool DeSerialize(const Pellix::Serialization::IReadDataStream& stream) override { return m_Read(stream); }

private:
	std::function<bool(const Pellix::Serialization::IReadDataStream&)> m_Read;
};

// The state's record as the host stores it, checked whole: the version, every filter parameter and
// the editor's record naming the preset's own skin.
bool IsWholeState(CFDictionaryHandle state, int filterParams)
{
	CFTypeHandle value = nullptr;
	if (state == nullptr || !CFDictionaryGetValueIfPresent(state, g_StateKey.Get(), &value))
		return false;
	CFDataHandle bytes = CFAsData(value);
	if (bytes == nullptr)
		return false;
	Pellix::Serialization::CXmlDataObject document("Preset", 0);
	if (!document.LoadFromText(reinterpret_cast<const char*>(CFDataGetBytePtr(bytes)),
	                           static_cast<size_t>(CFDataGetLength(bytes))))
		return false;
	int version = 0;
	CReader params(
	    [filterParams](const Pellix::Serialization::IReadDataStream& stream)
	    {
		    int count = 0;
		    float last = 0.0f;
		    return stream.ReadInt("paramCount", count) && count == filterParams &&
		           stream.ReadFloat(("param" + std::to_string(filterParams - 1)).c_str(), last);
	    });
	CReader gui(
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
	return document.ReadInt("version", version) && version == 2 && document.ReadObject("inputParams", params) &&
	       document.ReadObject("GUI", gui);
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

TEST_F(AUPlugEditorThreads, OpenAndCloseWhileOtherThreadsRenderAutomateSaveAndRestoreKeepsEveryValue)
{
	CTestHost host;
	ASSERT_EQ(host.GetOpenStatus(), kStatusNoError);
	ASSERT_EQ(host.SetFormat(44100.0, 2), kStatusNoError);
	ASSERT_EQ(host.Initialize(), kStatusNoError);
	host.SetSignal([](int channel, long frame) { return 0.25f * static_cast<float>((frame + channel) % 64) / 64.0f; });

	Pellix::Audio::Plugin::IPluginGUI* editor = nullptr;
	uint32_t size = sizeof editor;
	ASSERT_EQ(AudioUnitGetProperty(host.Unit(), 64000, kScopeGlobal, 0, &editor, &size), kStatusNoError);
	ASSERT_NE(editor, nullptr);
	// The preset's own skin, chosen while the editor is closed.
	Pellix::Serialization::CMemDataObject choice;
	choice.WriteBool("useDefault", false);
	cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 20);
	ASSERT_EQ(cairo_surface_write_to_png(image, m_Folder.PathOf("button.png").c_str()), CAIRO_STATUS_SUCCESS);
	cairo_surface_destroy(image);
	choice.WriteString("skinFile", m_Folder.WriteFile("threads.xml", kSkin).c_str());
	editor->DeSerialize(choice);

	const int count = host.Plug().GetInputAdapters().GetCount();
	ASSERT_GT(count, 3);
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
	// Three states of distinct values: two restored over and over, the last restored last of all. None
	// is restored before the editor opens: the first restore while it shows makes Undo possible.
	auto makeState = [&](int seed)
	{
		for (int id = 1; id < count; ++id)
		{
			const float fraction = static_cast<float>((id * 37 + seed * 11) % 97) / 96.0f;
			host.SetParam(static_cast<uint32_t>(id), ranges[id].m_Min + (ranges[id].m_Max - ranges[id].m_Min) * fraction);
		}
		return host.SaveState();
	};
	CFDictionaryHandle first = makeState(1);
	CFDictionaryHandle second = makeState(2);
	CFDictionaryHandle last = makeState(3);
	ASSERT_TRUE(first != nullptr && second != nullptr && last != nullptr);
	std::vector<float> expected;
	for (int id = 0; id < count; ++id)
		expected.push_back(host.Param(static_cast<uint32_t>(id)));

	id window = NewWindow(NSMakeRect(0, 0, 400, 200));
	// One cycle before counting: caches, fonts and the timer thread's first start.
	ASSERT_TRUE(editor->Open(ContentView(window)));
	Testing::RunUntilIdle();
	editor->Close();
	Testing::RunUntilIdle();
	const long liveBefore = StandIn::CoreFoundation::GetLiveObjectCount();

	ASSERT_TRUE(editor->Open(ContentView(window)));
	std::atomic<bool> stop{false};
	std::atomic<int> blocks{0};
	std::atomic<int> restores{0};
	std::atomic<int> broken{0};
	std::thread render(
	    [&]
	    {
		    long position = 0;
		    for (int n = 0; !stop.load(); ++n)
		    {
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
	    });
	std::thread states(
	    [&]
	    {
		    for (int n = 0; !stop.load() || restores.load() < kCycles; ++n)
		    {
			    CFDictionaryHandle saved = host.SaveState();
			    if (!IsWholeState(saved, count - 1))
				    broken.fetch_add(1);
			    EXPECT_EQ(host.RestoreState(n % 3 == 2 && saved != nullptr ? saved : n % 3 == 0 ? first : second),
			              kStatusNoError);
			    CFRelease(saved);
			    restores.fetch_add(1);
		    }
	    });

	for (int cycle = 0; cycle < kCycles; ++cycle)
	{
		// No assertion returns while the threads run.
		if (cycle > 0)
		{
			EXPECT_TRUE(editor->Open(ContentView(window)));
		}
		editor->SetVisible(true);
		Testing::RunUntilIdle();
		host.Tick();
		editor->Close();
		Testing::RunUntilIdle();
	}
	stop.store(true);
	render.join();
	states.join();
	EXPECT_EQ(broken.load(), 0);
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
