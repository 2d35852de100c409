#include "TestPlugin.h"

#include "StandIn/AudioUnit/AUEventBus.h"
#include "StandIn/AudioUnit/CAudioBufferListHolder.h"
#include "StandIn/CoreFoundation/CoreFoundation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>
#include <vector>

namespace
{

using StandIn::AudioUnit::CAudioBufferListHolder;
using StandInTest::CTestPlugin;
using StandInTest::GetTestPlugin;
using StandInTest::TestPluginEntry;

// Builds 32-bit float linear PCM with one frame per packet. When interleaved, a frame holds every
// channel, so stereo takes 8 bytes. When not interleaved, each buffer holds one channel and a
// frame takes 4 bytes. Tests change single fields of this to build formats that should be refused.
AudioStreamFormat FloatFormat(uint32_t channels, bool interleaved, double rate = 48000.0)
{
	AudioStreamFormat format{};
	format.m_SampleRate = rate;
	format.m_FormatId = kStreamFormatLinearPCM;
	format.m_FormatFlags = kStreamFormatFlagFloat | (interleaved ? 0u : kStreamFormatFlagNonInterleaved);
	format.m_BytesPerFrame = interleaved ? 4 * channels : 4;
	format.m_BytesPerPacket = format.m_BytesPerFrame;
	format.m_FramesPerPacket = 1;
	format.m_ChannelsPerFrame = channels;
	format.m_BitsPerChannel = 32;
	return format;
}

// Opens the test plug-in through its entry and feeds it input from m_Input (one ramp 0, 1, 2 ... per
// channel, channel c offset by 1000 c).
class AUBaseHost : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The count is taken before the open, so any CF objects the instance creates count against
		// it and must be gone after the close.
		m_LiveAtStart = StandIn::CoreFoundation::GetLiveObjectCount();
		ASSERT_EQ(AudioUnitOpen(&TestPluginEntry, &m_Unit), kStatusNoError);
		m_Plugin = GetTestPlugin(m_Unit);
	}

	void TearDown() override
	{
		if (m_Unit != nullptr)
		{
			EXPECT_EQ(AudioUnitClose(m_Unit), kStatusNoError);
		}
		// A plug-in object still alive after the close fails the test.
		EXPECT_EQ(CTestPlugin::s_Alive.load(), 0);
		EXPECT_EQ(StandIn::CoreFoundation::GetLiveObjectCount(), m_LiveAtStart);
	}

	void ConnectInput()
	{
		// The fixture itself is the callback's context pointer, which Input casts back.
		AUInputCallback callback{&AUBaseHost::Input, this};
		ASSERT_EQ(
		    AudioUnitSetProperty(m_Unit, kPropertyInputCallback, kScopeInput, 0, &callback, sizeof callback),
		    kStatusNoError);
	}

	// Counts each pull before checking m_InputStatus, so a test can see that a pull happened even
	// when it makes the pull fail. Buffer b gets 1000 * b + f at frame f, one float channel per
	// buffer; with 16 frames, buffer 1 ends on 1015.
	static OSStatus Input(void* self, AURenderFlags*, const AudioTimeStamp*, uint32_t, uint32_t frames,
	                      AudioBufferList* data)
	{
		auto* host = static_cast<AUBaseHost*>(self);
		++host->m_Pulls;
		if (host->m_InputStatus != kStatusNoError)
			return host->m_InputStatus;
		for (uint32_t b = 0; b < data->m_NumberBuffers; ++b)
		{
			auto* samples = static_cast<float*>(data->m_Buffers[b].m_Data);
			for (uint32_t f = 0; f < frames; ++f)
				samples[f] = static_cast<float>(1000 * b + f);
		}
		return kStatusNoError;
	}

	OSStatus Render(uint32_t frames, AudioBufferList* list)
	{
		// Renders element 0 with a zeroed time stamp and fresh flags on every call.
		AudioTimeStamp stamp{};
		AURenderFlags flags = 0;
		return AudioUnitRender(m_Unit, &flags, &stamp, 0, frames, list);
	}

	AUComponentInstance* m_Unit = nullptr;
	CTestPlugin* m_Plugin = nullptr;
	// The number of times the unit has called Input.
	int m_Pulls = 0;
	// A status that Input returns instead of filling the buffers.
	OSStatus m_InputStatus = kStatusNoError;
	long m_LiveAtStart = 0;
};

TEST(AUComponent, AFailedOpenStoresNothingAndTheNextOpenWorks)
{
	// unit starts as a non-null dummy so the test can see that a failed open writes nullptr into
	// it.
	AUComponentInstance* unit = reinterpret_cast<AUComponentInstance*>(1);
	// Only the next open fails with this status; the one after it is expected to succeed.
	CTestPlugin::s_FailNextOpen = kStatusOutOfMemory;
	EXPECT_EQ(AudioUnitOpen(&TestPluginEntry, &unit), kStatusOutOfMemory);
	EXPECT_EQ(unit, nullptr);
	EXPECT_EQ(CTestPlugin::s_Alive.load(), 0);

	ASSERT_EQ(AudioUnitOpen(&TestPluginEntry, &unit), kStatusNoError);
	ASSERT_NE(GetTestPlugin(unit), nullptr);
	EXPECT_EQ(GetTestPlugin(unit)->GetComponentInstance(), unit);
	EXPECT_EQ(AudioUnitGetVersion(unit), 0x10000);
	EXPECT_EQ(AudioUnitClose(unit), kStatusNoError);
	EXPECT_EQ(CTestPlugin::s_Alive.load(), 0);

	// A null entry or a null instance is refused with kStatusBadArgument.
	EXPECT_EQ(AudioUnitOpen(nullptr, &unit), kStatusBadArgument);
	EXPECT_EQ(AudioUnitClose(nullptr), kStatusBadArgument);
	EXPECT_EQ(AudioUnitInitialize(nullptr), kStatusBadArgument);
}

TEST_F(AUBaseHost, CallRecordsWithTheWrongArgumentCountOrSelectorAreRefused)
{
	// These call TestPluginEntry directly with hand-built records: a set-parameter record with two
	// arguments, one with a count past kComponentMaxParams, and selector 77, which is unknown.
	ComponentParameters params{};
	params.m_What = kSelectorSetParameter;
	params.m_ParamCount = 2;
	EXPECT_EQ(TestPluginEntry(&params, m_Plugin), kStatusBadArgument);
	params.m_ParamCount = kComponentMaxParams + 1;
	EXPECT_EQ(TestPluginEntry(&params, m_Plugin), kStatusBadArgument);
	params.m_What = 77;
	params.m_ParamCount = 0;
	EXPECT_EQ(TestPluginEntry(&params, m_Plugin), kStatusUnknownSelector);
	float value = 0.0f;
	// A null out pointer is refused, while the same call given a pointer succeeds.
	EXPECT_EQ(AudioUnitGetParameter(m_Unit, 0, kScopeGlobal, 0, nullptr), kStatusBadArgument);
	EXPECT_EQ(AudioUnitGetParameter(m_Unit, 0, kScopeGlobal, 0, &value), kStatusNoError);
}

TEST_F(AUBaseHost, PropertyInfoGivesEachBasePropertysSizeAndWhetherItIsWritable)
{
	struct SCase
	{
		const char* name;
		uint32_t id;
		uint32_t scope;
		uint32_t element;
		OSStatus status;
		uint32_t size;
		bool writable;
	};
	// The parameter list is 12 bytes on the global scope (three 4-byte ids) and 0 on the input
	// scope. Tail time, factory presets and MIDI output names are refused, and scope 7 is unknown.
	const SCase cases[] = {
	    {"class info", kPropertyClassInfo, kScopeGlobal, 0, kStatusNoError, 8, true},
	    {"class info, input scope", kPropertyClassInfo, kScopeInput, 0, kStatusInvalidParameter, 0, false},
	    {"max frames", kPropertyMaxFramesPerSlice, kScopeGlobal, 0, kStatusNoError, 4, true},
	    {"input format", kPropertyStreamFormat, kScopeInput, 0, kStatusNoError, sizeof(AudioStreamFormat),
	     true},
	    {"output format", kPropertyStreamFormat, kScopeOutput, 0, kStatusNoError, sizeof(AudioStreamFormat),
	     true},
	    {"format of a missing element", kPropertyStreamFormat, kScopeOutput, 1, kStatusInvalidElement, 0,
	     false},
	    {"global format", kPropertyStreamFormat, kScopeGlobal, 0, kStatusInvalidParameter, 0, false},
	    {"parameter list", kPropertyParameterList, kScopeGlobal, 0, kStatusNoError, 12, false},
	    {"input parameter list", kPropertyParameterList, kScopeInput, 0, kStatusNoError, 0, false},
	    {"parameter info", kPropertyParameterInfo, kScopeGlobal, 1, kStatusNoError,
	     sizeof(AudioUnitParameterInfo), false},
	    {"latency", kPropertyLatency, kScopeGlobal, 0, kStatusNoError, 8, false},
	    {"tail without support", kPropertyTailTime, kScopeGlobal, 0, kStatusInvalidProperty, 0, false},
	    {"channels", kPropertySupportedNumChannels, kScopeGlobal, 0, kStatusNoError, 4, false},
	    {"no factory presets", kPropertyFactoryPresets, kScopeGlobal, 0, kStatusInvalidProperty, 0, false},
	    {"present preset", kPropertyPresentPreset, kScopeGlobal, 0, kStatusNoError, sizeof(AUPreset), true},
	    {"input callback", kPropertyInputCallback, kScopeInput, 0, kStatusNoError, sizeof(AUInputCallback),
	     true},
	    {"MIDI output names are the plug-in's", kPropertyMIDIOutputNames, kScopeGlobal, 0,
	     kStatusInvalidProperty, 0, false},
	    {"unknown scope", kPropertyLatency, 7, 0, kStatusInvalidParameter, 0, false},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		// Both outputs start at values the call must overwrite, 99 and the opposite of the
		// expected flag, so a call that leaves them alone fails.
		uint32_t size = 99;
		bool writable = !c.writable;
		EXPECT_EQ(AudioUnitGetPropertyInfo(m_Unit, c.id, c.scope, c.element, &size, &writable), c.status);
		if (c.status == kStatusNoError)
		{
			EXPECT_EQ(size, c.size);
			EXPECT_EQ(writable, c.writable);
		}
	}
	// Both out pointers may be null.
	EXPECT_EQ(AudioUnitGetPropertyInfo(m_Unit, kPropertyLatency, kScopeGlobal, 0, nullptr, nullptr),
	          kStatusNoError);
}

TEST_F(AUBaseHost, GetPropertyNeedsRoomForTheWholeValueAndReportsWhatItWrote)
{
	// The 7s show which slots the call writes.
	uint32_t ids[4] = {7, 7, 7, 7};
	uint32_t size = 8;
	// 8 bytes cannot hold the 12-byte list, so the call is refused and writes nothing.
	EXPECT_EQ(AudioUnitGetProperty(m_Unit, kPropertyParameterList, kScopeGlobal, 0, ids, &size),
	          kStatusInvalidParameter);
	EXPECT_EQ(ids[0], 7u);
	size = sizeof ids;
	EXPECT_EQ(AudioUnitGetProperty(m_Unit, kPropertyParameterList, kScopeGlobal, 0, ids, &size),
	          kStatusNoError);
	// size comes back as the 12 bytes written, and ids[3], past them, keeps its 7.
	EXPECT_EQ(size, 12u);
	EXPECT_EQ(ids[0], 0u);
	EXPECT_EQ(ids[2], 2u);
	EXPECT_EQ(ids[3], 7u);
	EXPECT_EQ(AudioUnitGetProperty(m_Unit, kPropertyParameterList, kScopeGlobal, 0, ids, nullptr),
	          kStatusBadArgument);
	EXPECT_EQ(AudioUnitGetProperty(m_Unit, kPropertyParameterList, kScopeGlobal, 0, nullptr, &size),
	          kStatusBadArgument);

	// Parameter 2 is the last of three, so id 3 is refused; the info carries a C name and a null
	// CFName.
	AudioUnitParameterInfo info;
	size = sizeof info;
	EXPECT_EQ(AudioUnitGetProperty(m_Unit, kPropertyParameterInfo, kScopeGlobal, 2, &info, &size),
	          kStatusNoError);
	EXPECT_STREQ(info.m_Name, "Param 2");
	EXPECT_EQ(info.m_CFName, nullptr);
	EXPECT_EQ(AudioUnitGetProperty(m_Unit, kPropertyParameterInfo, kScopeGlobal, 3, &info, &size),
	          kStatusInvalidParameter);
}

TEST_F(AUBaseHost, OnlySupportedFloatFormatsAreAcceptedAndNotChangedWhileInitialised)
{
	struct SCase
	{
		const char* name;
		AudioStreamFormat format;
		OSStatus status;
	};
	// Each of these breaks one field of a stereo float format: float samples turned off, 16 bits,
	// or 4 bytes per frame for two interleaved channels, which need 8.
	AudioStreamFormat integer = FloatFormat(2, false);
	integer.m_FormatFlags &= ~kStreamFormatFlagFloat;
	AudioStreamFormat wrongBytes = FloatFormat(2, true);
	wrongBytes.m_BytesPerFrame = 4;
	AudioStreamFormat bits16 = FloatFormat(2, false);
	bits16.m_BitsPerChannel = 16;
	const SCase cases[] = {
	    {"stereo non-interleaved", FloatFormat(2, false), kStatusNoError},
	    {"stereo interleaved", FloatFormat(2, true), kStatusNoError},
	    {"mono is not in the table", FloatFormat(1, false), kStatusFormatNotSupported},
	    {"integer samples", integer, kStatusFormatNotSupported},
	    {"16 bits", bits16, kStatusFormatNotSupported},
	    {"inconsistent bytes per frame", wrongBytes, kStatusFormatNotSupported},
	    {"rate 0", FloatFormat(2, false, 0.0), kStatusFormatNotSupported},
	    {"rate NaN", FloatFormat(2, false, std::nan("")), kStatusFormatNotSupported},
	    {"rate infinite", FloatFormat(2, false, INFINITY), kStatusFormatNotSupported},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		EXPECT_EQ(
		    AudioUnitSetProperty(m_Unit, kPropertyStreamFormat, kScopeOutput, 0, &c.format, sizeof c.format),
		    c.status);
	}
	AudioStreamFormat format = FloatFormat(2, false, 96000.0);
	// A size one byte short is refused, and so is element 1 on the output scope.
	EXPECT_EQ(
	    AudioUnitSetProperty(m_Unit, kPropertyStreamFormat, kScopeOutput, 0, &format, sizeof format - 1),
	    kStatusInvalidParameter);
	EXPECT_EQ(AudioUnitSetProperty(m_Unit, kPropertyStreamFormat, kScopeOutput, 1, &format, sizeof format),
	          kStatusInvalidElement);
	ASSERT_EQ(AudioUnitSetProperty(m_Unit, kPropertyStreamFormat, kScopeOutput, 0, &format, sizeof format),
	          kStatusNoError);
	EXPECT_EQ(m_Plugin->GetSampleRate(), 96000.0);

	// Once initialised, setting the same format again is accepted, but a different rate is refused
	// and the 96000 rate stays.
	ASSERT_EQ(AudioUnitInitialize(m_Unit), kStatusNoError);
	EXPECT_EQ(AudioUnitSetProperty(m_Unit, kPropertyStreamFormat, kScopeOutput, 0, &format, sizeof format),
	          kStatusNoError);
	AudioStreamFormat other = FloatFormat(2, false, 44100.0);
	EXPECT_EQ(AudioUnitSetProperty(m_Unit, kPropertyStreamFormat, kScopeOutput, 0, &other, sizeof other),
	          kStatusNotWhileInitialized);
	AudioStreamFormat read{};
	uint32_t size = sizeof read;
	EXPECT_EQ(AudioUnitGetProperty(m_Unit, kPropertyStreamFormat, kScopeOutput, 0, &read, &size),
	          kStatusNoError);
	EXPECT_EQ(read.m_SampleRate, 96000.0);
}

TEST_F(AUBaseHost, InitialiseRefusesAChannelPairTheTableDoesNotHold)
{
	// The plug-in itself may put any format on an element; the pair is checked when it initialises.
	m_Plugin->GetInput(0)->SetStreamFormat(FloatFormat(1, false));
	EXPECT_EQ(AudioUnitInitialize(m_Unit), kStatusFormatNotSupported);
	// A failed initialise leaves the instance uninitialised.
	EXPECT_FALSE(m_Plugin->IsInitialized());
	m_Plugin->GetInput(0)->SetStreamFormat(FloatFormat(2, false));
	EXPECT_EQ(AudioUnitInitialize(m_Unit), kStatusNoError);
	EXPECT_TRUE(m_Plugin->IsInitialized());
	EXPECT_EQ(AudioUnitUninitialize(m_Unit), kStatusNoError);
	EXPECT_FALSE(m_Plugin->IsInitialized());
}

TEST_F(AUBaseHost, MaxFramesPerSliceIsBoundedAndFixedWhileInitialised)
{
	// The accepted range is 1 to 65536 inclusive. 0 and 65537 give kStatusInvalidProperty, and the
	// last accepted value, 512, is the one kept.
	const struct
	{
		uint32_t frames;
		OSStatus status;
	} cases[] = {{0, kStatusInvalidProperty},
	             {65537, kStatusInvalidProperty},
	             {1, kStatusNoError},
	             {65536, kStatusNoError},
	             {512, kStatusNoError}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.frames);
		EXPECT_EQ(AudioUnitSetProperty(m_Unit, kPropertyMaxFramesPerSlice, kScopeGlobal, 0, &c.frames, 4),
		          c.status);
	}
	EXPECT_EQ(m_Plugin->GetMaxFramesPerSlice(), 512u);
	ASSERT_EQ(AudioUnitInitialize(m_Unit), kStatusNoError);
	const uint32_t frames = 1024;
	// While initialised, even a value inside the range is refused.
	EXPECT_EQ(AudioUnitSetProperty(m_Unit, kPropertyMaxFramesPerSlice, kScopeGlobal, 0, &frames, 4),
	          kStatusNotWhileInitialized);
}

TEST_F(AUBaseHost, HostParameterCallsReachThePluginsOverrideAndRefuseBadInput)
{
	EXPECT_EQ(AudioUnitSetParameter(m_Unit, 1, kScopeGlobal, 0, 0.25f, 0), kStatusNoError);
	float value = 0.0f;
	EXPECT_EQ(AudioUnitGetParameter(m_Unit, 1, kScopeGlobal, 0, &value), kStatusNoError);
	EXPECT_EQ(value, 0.25f);
	// Id 3 is past the three parameters, the input scope and element 1 are wrong for a global
	// parameter, and NaN is refused as a value.
	EXPECT_EQ(AudioUnitSetParameter(m_Unit, 3, kScopeGlobal, 0, 0.5f, 0), kStatusInvalidParameter);
	EXPECT_EQ(AudioUnitSetParameter(m_Unit, 1, kScopeInput, 0, 0.5f, 0), kStatusInvalidParameter);
	EXPECT_EQ(AudioUnitSetParameter(m_Unit, 1, kScopeGlobal, 1, 0.5f, 0), kStatusInvalidElement);
	EXPECT_EQ(AudioUnitSetParameter(m_Unit, 1, kScopeGlobal, 0, std::nanf(""), 0), kStatusInvalidParameter);
	EXPECT_EQ(AudioUnitGetParameter(m_Unit, 3, kScopeGlobal, 0, &value), kStatusInvalidParameter);
	EXPECT_EQ(AudioUnitGetParameter(m_Unit, 1, kScopeGlobal, 0, &value), kStatusNoError);
	// The logged count of 5 matches the five AudioUnitSetParameter calls; the gets add nothing to
	// it.
	EXPECT_EQ(value, 0.25f);
	// The override sees every call, including the refused ones.
	EXPECT_EQ(m_Plugin->m_Log.GetCount(), 5);
}

TEST_F(AUBaseHost, ClassInfoRoundTripsTheParametersAndThePresetName)
{
	// Parameter 1 is never set and is restored as 0.
	AudioUnitSetParameter(m_Unit, 0, kScopeGlobal, 0, 0.5f, 0);
	AudioUnitSetParameter(m_Unit, 2, kScopeGlobal, 0, -3.0f, 0);
	CFStringHandle name = CFStringCreateWithCString("Warm");
	AUPreset preset{-1, name};
	ASSERT_EQ(AudioUnitSetProperty(m_Unit, kPropertyPresentPreset, kScopeGlobal, 0, &preset, sizeof preset),
	          kStatusNoError);
	// The test drops its own reference to the name right after the set, so the preset must hold
	// one of its own.
	CFRelease(name);

	CFDictionaryHandle saved = nullptr;
	uint32_t size = sizeof saved;
	ASSERT_EQ(AudioUnitGetProperty(m_Unit, kPropertyClassInfo, kScopeGlobal, 0, &saved, &size),
	          kStatusNoError);
	ASSERT_NE(saved, nullptr);
	// The caller gets the only reference to the saved dictionary, so the CFRelease at the end
	// frees it.
	EXPECT_EQ(CFGetRetainCount(saved), 1);

	AUComponentInstance* second = nullptr;
	ASSERT_EQ(AudioUnitOpen(&TestPluginEntry, &second), kStatusNoError);
	ASSERT_EQ(AudioUnitSetProperty(second, kPropertyClassInfo, kScopeGlobal, 0, &saved, sizeof saved),
	          kStatusNoError);
	// Restoring the class info into a second instance sets all three parameters through the
	// plug-in's override, which logs them.
	EXPECT_EQ(GetTestPlugin(second)->m_Log.GetLog(), "P0=0.5, P1=0, P2=-3");
	AUPreset current{};
	size = sizeof current;
	ASSERT_EQ(AudioUnitGetProperty(second, kPropertyPresentPreset, kScopeGlobal, 0, &current, &size),
	          kStatusNoError);
	EXPECT_STREQ(CFStringGetUTF8(current.m_PresetName), "Warm");
	EXPECT_EQ(current.m_PresetNumber, -1);
	// Reading the present preset gives the caller a reference to the name that it must release.
	CFRelease(current.m_PresetName);

	CFDictionaryHandle resaved = nullptr;
	size = sizeof resaved;
	ASSERT_EQ(AudioUnitGetProperty(second, kPropertyClassInfo, kScopeGlobal, 0, &resaved, &size),
	          kStatusNoError);
	// Saving the second instance gives a dictionary equal to the first, so the round trip loses
	// nothing that it holds.
	EXPECT_TRUE(CFEqual(saved, resaved));
	CFRelease(resaved);
	CFRelease(saved);
	EXPECT_EQ(AudioUnitClose(second), kStatusNoError);
}

TEST_F(AUBaseHost, ClassInfoOfTheWrongShapeIsRefusedAndChangesNothing)
{
	auto key = [](const char* text) { return CFStringCreateWithCString(text); };
	// build takes ownership of version and parameters and releases them after adding them, so each
	// case holds only the dictionary's reference to them.
	auto build = [&](CFTypeHandle version, CFTypeHandle parameters)
	{
		CFDictionaryHandle dictionary = CFDictionaryCreateMutable();
		CFStringHandle versionKey = key("version");
		CFStringHandle parametersKey = key("parameters");
		if (version != nullptr)
			CFDictionarySetValue(dictionary, versionKey, version);
		if (parameters != nullptr)
			CFDictionarySetValue(dictionary, parametersKey, parameters);
		CFRelease(versionKey);
		CFRelease(parametersKey);
		CFRelease(version);
		CFRelease(parameters);
		return dictionary;
	};
	// id 0 = 1.0f, little-endian; a seven-byte tail makes the length invalid.
	const uint8_t oneParameter[8] = {0, 0, 0, 0, 0x00, 0x00, 0x80, 0x3F};
	struct SCase
	{
		const char* name;
		CFTypeHandle value;
	};
	// A bare string, a dictionary without version, version 1, a version given as text, parameters
	// given as a number, and parameters whose length is not a whole number of 8-byte entries.
	const SCase cases[] = {
	    {"a string instead of a dictionary", key("state")},
	    {"no version", build(nullptr, CFDataCreate(oneParameter, 8))},
	    {"version 1", build(CFNumberCreateInteger(1), CFDataCreate(oneParameter, 8))},
	    {"version as text", build(key("0"), CFDataCreate(oneParameter, 8))},
	    {"parameters as a number", build(CFNumberCreateInteger(0), CFNumberCreateInteger(8))},
	    {"parameters of 7 bytes", build(CFNumberCreateInteger(0), CFDataCreate(oneParameter, 7))},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		EXPECT_EQ(AudioUnitSetProperty(m_Unit, kPropertyClassInfo, kScopeGlobal, 0, &c.value, sizeof c.value),
		          kStatusInvalidProperty);
		// A refused state applies nothing: the log stays empty and parameter 0 keeps 0.
		EXPECT_EQ(m_Plugin->m_Log.GetLog(), "");
		EXPECT_EQ(m_Plugin->Globals().GetParameter(0), 0.0f);
		CFRelease(c.value);
	}
	// A null handle is refused too.
	CFTypeHandle none = nullptr;
	EXPECT_EQ(AudioUnitSetProperty(m_Unit, kPropertyClassInfo, kScopeGlobal, 0, &none, sizeof none),
	          kStatusInvalidProperty);

	// Unknown ids and values that are not numbers are skipped; the rest is applied.
	const uint8_t mixed[24] = {9,    0,    0,    0,    0x00, 0x00, 0x80, 0x3F, 1,    0,    0,    0,
	                           0x00, 0x00, 0xC0, 0x7F, 2,    0,    0,    0,    0x00, 0x00, 0x00, 0x3F};
	CFTypeHandle state = build(CFNumberCreateInteger(0), CFDataCreate(mixed, 24));
	EXPECT_EQ(AudioUnitSetProperty(m_Unit, kPropertyClassInfo, kScopeGlobal, 0, &state, sizeof state),
	          kStatusNoError);
	// Of the three entries, only id 2 reaches the plug-in.
	EXPECT_EQ(m_Plugin->m_Log.GetLog(), "P2=0.5");
	CFRelease(state);
}

TEST_F(AUBaseHost, RenderRefusesCallsTheInstanceCannotServe)
{
	CAudioBufferListHolder output;
	output.AllocateForFormat(FloatFormat(2, false), 4096);
	// Refusals come in this order: uninitialised, then no input connection, then 4097 frames, one
	// more than the instance allows, while 4096 is accepted.
	EXPECT_EQ(Render(64, output.Get()), kStatusUninitialized);
	ASSERT_EQ(AudioUnitInitialize(m_Unit), kStatusNoError);
	EXPECT_EQ(Render(64, output.Get()), kStatusNoInputConnection);
	ConnectInput();
	EXPECT_EQ(Render(4097, output.Get()), kStatusTooManyFrames);
	EXPECT_EQ(Render(4096, output.Get()), kStatusNoError);
	AudioTimeStamp stamp{};
	// Only element 0 renders, and a null time stamp or a null buffer list is refused.
	EXPECT_EQ(AudioUnitRender(m_Unit, nullptr, &stamp, 1, 64, output.Get()), kStatusInvalidElement);
	EXPECT_EQ(AudioUnitRender(m_Unit, nullptr, nullptr, 0, 64, output.Get()), kStatusBadArgument);
	EXPECT_EQ(AudioUnitRender(m_Unit, nullptr, &stamp, 0, 64, nullptr), kStatusBadArgument);

	struct SCase
	{
		const char* name;
		AudioStreamFormat format;
		uint32_t frames;
	};
	// Lists that do not describe the output format: one buffer short, interleaved, too small.
	const SCase cases[] = {{"mono list", FloatFormat(1, false), 64},
	                       {"interleaved list", FloatFormat(2, true), 64},
	                       {"buffers too small", FloatFormat(2, false), 63}};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		CAudioBufferListHolder wrong;
		wrong.AllocateForFormat(c.format, c.frames);
		EXPECT_EQ(Render(64, wrong.Get()), kStatusBadArgument);
	}

	// A failing status from the input callback is passed back to the caller of AudioUnitRender.
	m_InputStatus = kStatusFileNotFound;
	EXPECT_EQ(Render(64, output.Get()), kStatusFileNotFound);
}

TEST_F(AUBaseHost, RenderPullsTheInputAndProcessesInPlaceIntoBuffersWithoutMemory)
{
	ConnectInput();
	ASSERT_EQ(AudioUnitInitialize(m_Unit), kStatusNoError);
	// Records where processing saw the input so the host's list can be compared with it.
	const void* inputData[2] = {};
	m_Plugin->m_OnProcess = [&](const AudioBufferList& in, AudioBufferList& out, uint32_t)
	{
		for (int b = 0; b < 2; ++b)
		{
			inputData[b] = in.m_Buffers[b].m_Data;
			EXPECT_EQ(out.m_Buffers[b].m_Data, in.m_Buffers[b].m_Data);
		}
	};
	CAudioBufferListHolder list;
	// Two buffers of one channel each with no memory; the unit fills in their data pointers.
	list.Allocate(2);
	for (int b = 0; b < 2; ++b)
		list.Get()->m_Buffers[b].m_NumberChannels = 1;
	ASSERT_EQ(Render(16, list.Get()), kStatusNoError);
	// One render pulls the input once.
	EXPECT_EQ(m_Pulls, 1);
	// Processing in place, the host's empty list is pointed at the instance's input buffers. 16
	// float frames give 64 bytes, and the last sample of channel 1 is the ramp's 1000 + 15.
	EXPECT_EQ(list.Get()->m_Buffers[1].m_Data, inputData[1]);
	EXPECT_EQ(list.Get()->m_Buffers[1].m_DataByteSize, 64u);
	EXPECT_EQ(static_cast<const float*>(list.Get()->m_Buffers[1].m_Data)[15], 1015.0f);

	// Out of place, the host's own buffers receive the processed block.
	m_Plugin->m_OnProcess = nullptr;
	m_Plugin->SetProcessesInPlace(false);
	CAudioBufferListHolder own;
	own.AllocateForFormat(FloatFormat(2, false), 16);
	ASSERT_EQ(Render(16, own.Get()), kStatusNoError);
	// Frame 3 of each channel still holds the input ramp, 3 and 1003.
	EXPECT_EQ(static_cast<const float*>(own.Get()->m_Buffers[0].m_Data)[3], 3.0f);
	EXPECT_EQ(static_cast<const float*>(own.Get()->m_Buffers[1].m_Data)[3], 1003.0f);
}

TEST_F(AUBaseHost, AnInputCallbackMayRedirectTheBuffersButMustLeaveEnoughData)
{
	// Static so the lambda, which has no captures and must convert to the callback's function
	// pointer, can still reach them.
	static std::vector<float> hostSamples;
	static uint32_t hostBytes;
	hostSamples.assign(2 * 32, 0.5f);
	auto redirect = [](void*, AURenderFlags*, const AudioTimeStamp*, uint32_t, uint32_t,
	                   AudioBufferList* data) -> OSStatus
	{
		for (uint32_t b = 0; b < data->m_NumberBuffers; ++b)
		{
			// Each buffer is pointed at its own 32 floats of the host's vector, with hostBytes as
			// its size.
			data->m_Buffers[b].m_Data = hostSamples.data() + 32 * b;
			data->m_Buffers[b].m_DataByteSize = hostBytes;
		}
		return kStatusNoError;
	};
	AUInputCallback callback{redirect, nullptr};
	ASSERT_EQ(
	    AudioUnitSetProperty(m_Unit, kPropertyInputCallback, kScopeInput, 0, &callback, sizeof callback),
	    kStatusNoError);
	ASSERT_EQ(AudioUnitInitialize(m_Unit), kStatusNoError);
	CAudioBufferListHolder output;
	output.AllocateForFormat(FloatFormat(2, false), 32);
	hostBytes = 32 * 4;
	EXPECT_EQ(Render(32, output.Get()), kStatusNoError);
	EXPECT_EQ(static_cast<const float*>(output.Get()->m_Buffers[1].m_Data)[31], 0.5f);
	hostBytes = 31 * 4;
	// 31 * 4 bytes is one frame short of the 32 rendered, so the render is refused.
	EXPECT_EQ(Render(32, output.Get()), kStatusBadArgument);
	// The next block starts again from the instance's own buffers.
	ConnectInput();
	EXPECT_EQ(Render(32, output.Get()), kStatusNoError);
	// 1031 is the fixture's ramp value, 1000 + 31 for channel 1, so the pointers redirected in the
	// last block were not kept.
	EXPECT_EQ(static_cast<const float*>(output.Get()->m_Buffers[1].m_Data)[31], 1031.0f);
}

TEST_F(AUBaseHost, ARampGivesTheSliceItsStartEndAndDeltaAndLeavesTheEndValue)
{
	struct SCase
	{
		const char* name;
		int32_t offset;
		uint32_t duration;
		float from;
		float to;
		uint32_t frames;
		float start;
		float end;
		float delta;
	};
	// delta is (end - start) over the whole 512-frame slice, even for ramps shorter than the
	// slice. "continued from an earlier block" began 512 frames earlier, so its 1024-frame ramp
	// from 0 to 1 is at 0.5 when the block starts and at 1 when it ends, giving 0.5 / 512 per
	// frame.
	const SCase cases[] = {
	    {"over the whole block", 0, 512, 0.0f, 1.0f, 512, 0.0f, 1.0f, 1.0f / 512},
	    {"first half of a longer ramp", 0, 1024, 0.0f, 1.0f, 512, 0.0f, 0.5f, 0.5f / 512},
	    {"continued from an earlier block", -512, 1024, 0.0f, 1.0f, 512, 0.5f, 1.0f, 0.5f / 512},
	    {"ending inside the block", 0, 256, 1.0f, 0.0f, 512, 1.0f, 0.0f, -1.0f / 512},
	    {"starting inside the block", 256, 256, 0.0f, 1.0f, 512, 0.0f, 1.0f, 1.0f / 512},
	};
	ConnectInput();
	ASSERT_EQ(AudioUnitInitialize(m_Unit), kStatusNoError);
	CAudioBufferListHolder output;
	output.AllocateForFormat(FloatFormat(2, false), 512);
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		// Parameter 1 is first set to 7, so a ramp that did not take effect would show 7 instead
		// of the expected start.
		AudioUnitSetParameter(m_Unit, 1, kScopeGlobal, 0, 7.0f, 0);
		float start = -1, end = -1, delta = -1;
		// Parameter 2 has no ramp, so it must report a zero delta and equal start and end values.
		float otherStart = -1, otherEnd = -1, otherDelta = -1;
		m_Plugin->m_OnProcess = [&](const AudioBufferList&, AudioBufferList&, uint32_t)
		{
			m_Plugin->Globals().GetRampSliceStartEnd(1, start, end, delta);
			m_Plugin->Globals().GetRampSliceStartEnd(2, otherStart, otherEnd, otherDelta);
		};
		AUParameterScheduleEvent ramp{kScopeGlobal, 0,    1, kParameterEventRamp, c.offset, c.duration,
		                              c.from,       c.to, 0};
		ASSERT_EQ(AudioUnitScheduleParameters(m_Unit, &ramp, 1), kStatusNoError);
		ASSERT_EQ(Render(c.frames, output.Get()), kStatusNoError);
		EXPECT_FLOAT_EQ(start, c.start);
		EXPECT_FLOAT_EQ(end, c.end);
		EXPECT_FLOAT_EQ(delta, c.delta);
		EXPECT_EQ(otherDelta, 0.0f);
		EXPECT_EQ(otherStart, otherEnd);
		// After the block the parameter holds the slice's end value.
		EXPECT_FLOAT_EQ(m_Plugin->Globals().GetParameter(1), c.end);

		// The ramp is used up: the next block holds the value.
		ASSERT_EQ(Render(c.frames, output.Get()), kStatusNoError);
		EXPECT_EQ(delta, 0.0f);
		EXPECT_FLOAT_EQ(start, c.end);
	}
}

TEST_F(AUBaseHost, RampsOnSeveralParametersInOneSliceAllEndThereEvenWhenOneIsScheduledTwice)
{
	ConnectInput();
	ASSERT_EQ(AudioUnitInitialize(m_Unit), kStatusNoError);
	CAudioBufferListHolder output;
	output.AllocateForFormat(FloatFormat(2, false), 64);
	float deltas[3] = {-1, -1, -1};
	m_Plugin->m_OnProcess = [&](const AudioBufferList&, AudioBufferList&, uint32_t)
	{
		for (uint32_t id = 0; id < 3; ++id)
		{
			float start = 0, end = 0;
			m_Plugin->Globals().GetRampSliceStartEnd(id, start, end, deltas[id]);
		}
	};
	// Parameter 2 is scheduled again: the second ramp replaces the first.
	const AUParameterScheduleEvent ramps[] = {
	    {kScopeGlobal, 0, 2, kParameterEventRamp, 0, 64, 0.0f, 8.0f, 0},
	    {kScopeGlobal, 0, 0, kParameterEventRamp, 0, 64, 0.0f, 1.0f, 0},
	    {kScopeGlobal, 0, 2, kParameterEventRamp, 0, 64, 0.0f, 2.0f, 0},
	};
	ASSERT_EQ(AudioUnitScheduleParameters(m_Unit, ramps, 3), kStatusNoError);
	ASSERT_EQ(Render(64, output.Get()), kStatusNoError);
	// Parameter 1 has no ramp and gets delta 0. Parameter 2's delta of 2 / 64 comes from the
	// second ramp, not 8 / 64 from the first.
	EXPECT_FLOAT_EQ(deltas[0], 1.0f / 64);
	EXPECT_EQ(deltas[1], 0.0f);
	EXPECT_FLOAT_EQ(deltas[2], 2.0f / 64);
	EXPECT_FLOAT_EQ(m_Plugin->Globals().GetParameter(0), 1.0f);
	EXPECT_FLOAT_EQ(m_Plugin->Globals().GetParameter(2), 2.0f);

	// Every ramp is used up: the next slice holds the values.
	ASSERT_EQ(Render(64, output.Get()), kStatusNoError);
	EXPECT_EQ(deltas[0], 0.0f);
	EXPECT_EQ(deltas[2], 0.0f);
}

TEST_F(AUBaseHost, ScheduledEventsAreAllAttemptedAndBadOnesRefused)
{
	const AUParameterScheduleEvent events[] = {
	    {kScopeGlobal, 0, 0, kParameterEventImmediate, 0, 0, 0, 0, 0.75f},
	    {kScopeGlobal, 0, 1, kParameterEventRamp, 0, 0, 0.0f, 1.0f, 0},  // no duration
	    {kScopeGlobal, 0, 9, kParameterEventRamp, 0, 64, 0.0f, 1.0f, 0}, // unknown id
	    {kScopeGlobal, 0, 1, kParameterEventRamp, 0, 64, NAN, 1.0f, 0},  // not a number
	    {kScopeInput, 0, 1, kParameterEventImmediate, 0, 0, 0, 0, 1.0f}, // wrong scope
	    {kScopeGlobal, 0, 1, 99, 0, 0, 0, 0, 1.0f},                      // unknown type
	    {kScopeGlobal, 0, 2, kParameterEventImmediate, 0, 0, 0, 0, 0.125f},
	};
	// Bad events do not stop the batch. The five refused ones are skipped, both immediate events
	// still apply, and the call reports kStatusInvalidParameter.
	EXPECT_EQ(AudioUnitScheduleParameters(m_Unit, events, 7), kStatusInvalidParameter);
	EXPECT_EQ(m_Plugin->m_Log.GetLog(), "P0=0.75, P2=0.125");
	// A null event list is refused unless the count is 0.
	EXPECT_EQ(AudioUnitScheduleParameters(m_Unit, nullptr, 1), kStatusBadArgument);
	EXPECT_EQ(AudioUnitScheduleParameters(m_Unit, nullptr, 0), kStatusNoError);
}

TEST_F(AUBaseHost, MIDIReachesControlChangesOnlyOnceInitialisedAndRefusesNonChannelMessages)
{
	EXPECT_EQ(AudioUnitMIDIEvent(m_Unit, 0xB0, 7, 127, 0), kStatusUninitialized);
	ASSERT_EQ(AudioUnitInitialize(m_Unit), kStatusNoError);
	struct SCase
	{
		uint32_t status;
		uint32_t data1;
		uint32_t data2;
		OSStatus result;
	};
	// 0xB0 to 0xBF are control changes on channels 0 to 15 and are logged as CC
	// channel/controller/value, while 0x93 is accepted without being logged. Status bytes below
	// 0x80, 0xF0, and data bytes of 128 or more are refused.
	const SCase cases[] = {
	    {0xB0, 7, 127, kStatusNoError},
	    {0xBF, 1, 0, kStatusNoError},
	    {0x93, 60, 100, kStatusNoError},
	    {0x7F, 1, 1, kStatusInvalidParameter},
	    {0xF0, 1, 1, kStatusInvalidParameter},
	    {0xB0, 128, 1, kStatusInvalidParameter},
	    {0xB0, 1, 0x100, kStatusInvalidParameter},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.status);
		EXPECT_EQ(AudioUnitMIDIEvent(m_Unit, c.status, c.data1, c.data2, 0), c.result);
	}
	EXPECT_EQ(m_Plugin->m_Log.GetLog(), "CC0/7/127, CC15/1/0");

	const uint8_t sysEx[] = {0xF0, 0x7E, 0xF7};
	EXPECT_EQ(AudioUnitSysEx(m_Unit, sysEx, 3), kStatusNoError);
	// SysEx needs data, and 2^20 + 1 bytes is more than it accepts.
	EXPECT_EQ(AudioUnitSysEx(m_Unit, nullptr, 3), kStatusInvalidParameter);
	EXPECT_EQ(AudioUnitSysEx(m_Unit, sysEx, (1u << 20) + 1), kStatusInvalidParameter);
}

TEST_F(AUBaseHost, APresentPresetKeepsItsOwnReferenceToTheName)
{
	CFStringHandle name = CFStringCreateWithCString("Mine");
	AUPreset preset{-1, name};
	ASSERT_EQ(AudioUnitSetProperty(m_Unit, kPropertyPresentPreset, kScopeGlobal, 0, &preset, sizeof preset),
	          kStatusNoError);
	// The instance holds its own reference, which makes 2 with the test's.
	EXPECT_EQ(CFGetRetainCount(name), 2);
	// Making the same name current again must not free it on the way.
	ASSERT_EQ(AudioUnitSetProperty(m_Unit, kPropertyPresentPreset, kScopeGlobal, 0, &preset, sizeof preset),
	          kStatusNoError);
	EXPECT_EQ(CFGetRetainCount(name), 2);
	CFRelease(name);

	// A preset number of 0 with no name is refused, and the named preset stays current.
	AUPreset factory{0, nullptr};
	EXPECT_EQ(AudioUnitSetProperty(m_Unit, kPropertyPresentPreset, kScopeGlobal, 0, &factory, sizeof factory),
	          kStatusInvalidProperty);
	const AUPreset current = m_Plugin->CopyCurrentPreset();
	EXPECT_STREQ(CFStringGetUTF8(current.m_PresetName), "Mine");
	// CopyCurrentPreset gives an extra reference that the caller releases. After the test released
	// its own, the instance's reference and the copy's make 2.
	EXPECT_EQ(CFGetRetainCount(current.m_PresetName), 2);
	CFRelease(current.m_PresetName);
}

TEST_F(AUBaseHost, ParametersMayBeSetFromAnotherThreadWhileBlocksRender)
{
	ConnectInput();
	ASSERT_EQ(AudioUnitInitialize(m_Unit), kStatusNoError);
	std::atomic<bool> done{false};
	std::thread setter(
	    [&]
	    {
		    // Alternates between 0 and 1 as fast as it can until the renders are done.
		    for (int i = 0; !done.load(); ++i)
			    AudioUnitSetParameter(m_Unit, 1, kScopeGlobal, 0, static_cast<float>(i % 2), 0);
	    });
	float lastSeen = -1.0f;
	m_Plugin->m_OnProcess = [&](const AudioBufferList&, AudioBufferList&, uint32_t)
	{
		float start = 0, end = 0, delta = 0;
		m_Plugin->Globals().GetRampSliceStartEnd(1, start, end, delta);
		lastSeen = start;
	};
	CAudioBufferListHolder output;
	output.AllocateForFormat(FloatFormat(2, false), 64);
	for (int block = 0; block < 200; ++block)
		ASSERT_EQ(Render(64, output.Get()), kStatusNoError);
	done.store(true);
	setter.join();
	// A start other than 0 or 1 would mean processing read a value the setter never wrote.
	EXPECT_TRUE(lastSeen == 0.0f || lastSeen == 1.0f);
}

} // namespace
