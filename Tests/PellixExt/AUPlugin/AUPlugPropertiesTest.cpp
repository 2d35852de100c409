/*
 * Checks the properties the plug answers itself, with their sizes and whether they are writable:
 * the Cocoa view info (31), the MIDI output names (47), the MIDI output callback (48) and the
 * editor object (64000). Ids 47 and 48 exist only while the product has output parameters. It also
 * covers the factory preset list and applying a preset, which adds one snapshot to the undo
 * history, and control changes mapped to parameter P0 through an input CC setting.
 */
#include "TestHost.h"

#include "Pellix/DataModel/Objects/EParamValueCurve.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
using namespace PellixTest;

TEST(AUPlugProperties, OwnPropertiesHaveTheirSizesAndMIDIOutputOnlyWithOutputParameters)
{
	const struct
	{
		uint32_t id;
		uint32_t size;
		bool writable;
		bool needsOutputs;
	} cases[] = {
	    {31, 16, false, false}, {47, 8, false, true}, {48, 16, true, true}, {64000, 8, false, false}};
	for (int outputs : {2, 0})
	{
		SProbeConfig config;
		config.outputParams = outputs;
		CProbeProduct product(config);
		CTestHost host;
		for (const auto& c : cases)
		{
			SCOPED_TRACE(testing::Message() << c.id << " with outputs " << outputs);
			uint32_t size = 0;
			// Starts from the opposite of the expected answer, so a call that leaves the flag
			// untouched fails.
			bool writable = !c.writable;
			const OSStatus status = host.Plug().GetPropertyInfo(c.id, kScopeGlobal, 0, size, writable);
			// Size and writability are filled in even when the missing outputs make the property
			// refused.
			EXPECT_EQ(size, c.size);
			EXPECT_EQ(writable, c.writable);
			EXPECT_EQ(status, c.needsOutputs && outputs == 0 ? kStatusInvalidProperty : kStatusNoError);
		}
		// Other scopes are the base's.
		uint32_t size = 0;
		bool writable = false;
		EXPECT_EQ(AudioUnitGetPropertyInfo(host.Unit(), 31, kScopeInput, 0, &size, &writable),
		          kStatusInvalidProperty);
	}
}

TEST(AUPlugProperties, AnswersMIDIOutputNamesEditorObjectAndViewBundle)
{
	CProbeProduct product;
	CTestHost host;
	CFArrayHandle names = nullptr;
	uint32_t size = sizeof names;
	ASSERT_EQ(AudioUnitGetProperty(host.Unit(), 47, kScopeGlobal, 0, &names, &size), kStatusNoError);
	ASSERT_EQ(CFArrayGetCount(names), 1);
	EXPECT_STREQ(
	    CFStringGetUTF8(static_cast<CFStringHandle>(const_cast<void*>(CFArrayGetValueAtIndex(names, 0)))),
	    "MIDI Out");
	CFRelease(names);

	// Starts pointing at a real address, so a call that never writes the pointer cannot pass the
	// null check.
	void* editor = &size;
	size = sizeof editor;
	ASSERT_EQ(AudioUnitGetProperty(host.Unit(), 64000, kScopeGlobal, 0, &editor, &size), kStatusNoError);
	EXPECT_EQ(editor, nullptr) << "the probe product has no editor object";

	AudioUnitCocoaViewInfo view{};
	size = sizeof view;
	ASSERT_EQ(AudioUnitGetProperty(host.Unit(), 31, kScopeGlobal, 0, &view, &size), kStatusNoError);
	EXPECT_FALSE(CFURLIsDirectory(view.m_BundleLocation));
	CFStringHandle pathText = CFURLCopyFileSystemPath(view.m_BundleLocation);
	const std::string path = CFStringGetUTF8(pathText);
	CFRelease(pathText);
	// The head of the path depends on where the code lies, so only the tail is compared.
	const std::string tail = "/Resources/NorvaneRuvoziviBandoraCocoaUI.bundle";
	ASSERT_GT(path.size(), tail.size());
	EXPECT_EQ(path.substr(path.size() - tail.size()), tail);
	EXPECT_STREQ(CFStringGetUTF8(view.m_FactoryClassName), "NorvaneRuvoziviBandoraCocoaUI_ViewFactory");
	CFRelease(view.m_BundleLocation);
	CFRelease(view.m_FactoryClassName);
}

TEST(AUPlugProperties, ViewBundleLiesInTheResourcesBesideTheCodeFolder)
{
	Pellix::Core::CCharString path;
	// The path goes up from the code file past MacOS to Contents, then down into Resources.
	PellixExt::AUPlugin::BuildCocoaViewBundlePath("/Library/Audio/X.component/Contents/MacOS/X", path);
	EXPECT_STREQ(path.GetString(),
	             "/Library/Audio/X.component/Contents/Resources/NorvaneRuvoziviBandoraCocoaUI.bundle");
}

// A MIDI receiver that accepts and drops everything; only the size of its struct matters here.
struct SMIDIOut
{
	static OSStatus Receive(void*, const AudioTimeStamp*, uint32_t, const MIDIPacketList*)
	{
		return kStatusNoError;
	}
};

TEST(AUPlugProperties, MIDIOutputCallbackNeedsItsExactSize)
{
	CProbeProduct product;
	CTestHost host;
	AUMIDIOutputCallbackStruct callback{&SMIDIOut::Receive, nullptr};
	// One byte short of the struct is refused as a bad parameter; only the exact size is taken.
	EXPECT_EQ(AudioUnitSetProperty(host.Unit(), 48, kScopeGlobal, 0, &callback, 15), kStatusInvalidParameter);
	EXPECT_EQ(AudioUnitSetProperty(host.Unit(), 48, kScopeGlobal, 0, &callback, 16), kStatusNoError);
	// The names property cannot be written, so setting it is refused as a property.
	EXPECT_EQ(AudioUnitSetProperty(host.Unit(), 47, kScopeGlobal, 0, &callback, 8), kStatusInvalidProperty);
}

TEST(AUPlugPresets, ListsTheFactoryPresetsAndAppliesOneInRange)
{
	CProbeProduct product;
	CTestHost host;
	// A null argument only asks whether presets are supported.
	EXPECT_EQ(host.Plug().GetPresets(nullptr), kStatusNoError);
	CFArrayHandle presets = nullptr;
	uint32_t size = sizeof presets;
	ASSERT_EQ(AudioUnitGetProperty(host.Unit(), kPropertyFactoryPresets, kScopeGlobal, 0, &presets, &size),
	          kStatusNoError);
	ASSERT_EQ(CFArrayGetCount(presets), 1);
	const auto* flat = static_cast<const AUPreset*>(CFArrayGetValueAtIndex(presets, 0));
	EXPECT_EQ(flat->m_PresetNumber, 0);
	EXPECT_STREQ(CFStringGetUTF8(flat->m_PresetName), "Flat");
	CFRelease(presets);

	// P1 is moved off its default, so applying the preset shows up as a change back to 2.
	host.SetParam(2, 9.0f);
	Pellix::Serialization::CIncrementalHistoryManager& history =
	    host.Plug().GetInternals().GetHistoryManager();
	const int snapshots = history.GetCount();
	// Number 1 is one past the only preset and -1 is negative; both are refused with no value
	// change and no history snapshot.
	for (int32_t number : {1, -1})
	{
		EXPECT_EQ(host.Plug().NewFactoryPresetSet(AUPreset{number, nullptr}), kStatusInvalidProperty);
		EXPECT_EQ(host.Param(2), 9.0f);
		EXPECT_EQ(history.GetCount(), snapshots);
	}
	// Applying preset 0 puts P1 back to 2 and adds exactly one snapshot to the history.
	AUPreset chosen{0, nullptr};
	ASSERT_EQ(
	    AudioUnitSetProperty(host.Unit(), kPropertyPresentPreset, kScopeGlobal, 0, &chosen, sizeof chosen),
	    kStatusNoError);
	EXPECT_EQ(host.Param(2), 2.0f);
	EXPECT_EQ(history.GetCount(), snapshots + 1);
	AUPreset current{};
	size = sizeof current;
	ASSERT_EQ(AudioUnitGetProperty(host.Unit(), kPropertyPresentPreset, kScopeGlobal, 0, &current, &size),
	          kStatusNoError);
	EXPECT_EQ(current.m_PresetNumber, 0);
	EXPECT_STREQ(CFStringGetUTF8(current.m_PresetName), "Flat");
	// The present preset's name is handed to the caller, who releases it.
	CFRelease(current.m_PresetName);
}

// An instance whose parameter P0 (id 1, 0 to 10) listens to controller 7.
class AUPlugMIDIInput : public ::testing::Test
{
protected:
	// The references are bound after m_Product and m_Host are built, as their declaration order
	// requires.
	AUPlugMIDIInput()
	    : m_Setting(m_Host.Plug().GetInternals().GetMIDIController().GetInputCCSettings().GetAt(1)),
	      m_Last(m_Host.Plug().GetInternals().GetMIDIController().GetLastCCMessage())
	{
		m_Setting.SetChannel(1);
		m_Setting.SetCC(7);
		m_Setting.SetMax(1.0f);
		m_Setting.SetMin(0.0f);
		m_Setting.SetResponse(Pellix::DataModel::Objects::kParamValueCurveLinear);
		m_Setting.Enable(true);
	}

	CProbeProduct m_Product;
	CTestHost m_Host;
	Pellix::Audio::Plugin::IMIDICCSetting& m_Setting;
	Pellix::Audio::Plugin::IMIDICCMessage& m_Last;
};

// Before initialisation a control change only joins the queue: the parameter keeps 0, and the last
// message still has channel 0.
TEST_F(AUPlugMIDIInput, ControlChangeBeforeInitialisationIsQueuedButNotMapped)
{
	EXPECT_EQ(m_Host.MIDI(0xB0, 7, 127), kStatusNoError);
	EXPECT_EQ(m_Host.Param(1), 0.0f);
	EXPECT_EQ(m_Last.GetChannel(), 0);
	EXPECT_EQ(m_Host.Plug().GetPendingMIDIEventCount(), 1);
}

// A matched value becomes min + (max - min) * value / 127 in parameter units, so 64 gives 64/127
// on P0, and a min above the max inverts it.
TEST_F(AUPlugMIDIInput, ControlChangesMapThroughMatchingSettings)
{
	ASSERT_EQ(m_Host.Initialize(), kStatusNoError);
	const struct
	{
		int settingChannel;
		float min, max;
		uint32_t status;
		uint32_t value;
		float expected;
	} cases[] = {
	    {1, 0.0f, 1.0f, 0xB0, 127, 1.0f},       {1, 0.0f, 1.0f, 0xB0, 0, 0.0f},
	    {1, 0.0f, 1.0f, 0xB0, 64, 64.0f / 127}, {1, 0.0f, 1.0f, 0xB1, 127, -1.0f},
	    {0, 0.0f, 1.0f, 0xB1, 127, 1.0f},       {0, 0.0f, 1.0f, 0xB0, 127, 1.0f},
	    {1, 1.0f, 0.0f, 0xB0, 0, 1.0f},         {1, 1.0f, 0.0f, 0xB0, 127, 0.0f},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.settingChannel << " " << c.status << " " << c.value);
		m_Setting.SetChannel(c.settingChannel);
		m_Setting.SetMax(c.max);
		m_Setting.SetMin(c.min);
		// The reset to 5 lets an unmatched case show as an unchanged value.
		m_Host.SetParam(1, 5.0f);
		ASSERT_EQ(m_Host.MIDI(c.status, 7, c.value), kStatusNoError);
		// -1: not matched, the parameter keeps its value.
		EXPECT_NEAR(m_Host.Param(1), c.expected < 0.0f ? 5.0f : c.expected, 1e-6f);
		// The last message is updated even when no setting matches; its channel is the low status
		// nibble plus one, so 0xB1 reads as 2.
		EXPECT_EQ(m_Last.GetChannel(), static_cast<int>(c.status & 0x0F) + 1);
		EXPECT_EQ(m_Last.GetCC(), 7);
		EXPECT_EQ(m_Last.GetValue(), static_cast<int>(c.value));
	}
	// Another controller only updates the last message.
	m_Host.SetParam(1, 5.0f);
	// Status 0xBF is channel 16, and controller 8 has no setting.
	m_Host.MIDI(0xBF, 8, 3);
	EXPECT_EQ(m_Host.Param(1), 5.0f);
	EXPECT_EQ(m_Last.GetChannel(), 16);
}
} // namespace
