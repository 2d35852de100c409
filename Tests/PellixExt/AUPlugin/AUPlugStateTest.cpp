#include "TestHost.h"

#include "Pellix/Audio/Plugin/CMIDIController.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace
{
using namespace PellixTest;

std::vector<float> AllParams(CTestHost& host)
{
	std::vector<float> values;
	const uint32_t count = host.Plug().Globals().GetNumberOfParameters();
	for (uint32_t id = 0; id < count; ++id)
		values.push_back(host.Param(id));
	return values;
}

CFDataHandle GetStateData(CFDictionaryHandle state)
{
	StandIn::CoreFoundation::CCFString key("NRV_PluginState");
	return CFAsData(CFDictionaryGetValue(state, &key));
}

std::string GetStateText(CFDictionaryHandle state)
{
	CFDataHandle data = GetStateData(state);
	if (data == nullptr)
		return "";
	return std::string(reinterpret_cast<const char*>(CFDataGetBytePtr(data)),
	                   static_cast<size_t>(CFDataGetLength(data)));
}

// The product's instance with some parameters and MIDI settings away from their defaults.
void Customise(CTestHost& host)
{
	host.SetParam(0, 1.0f);
	host.SetParam(1, 25.0f);
	host.SetParam(static_cast<uint32_t>(host.FindParam("Gain 1 (M)")), 6.5f);
	host.SetParam(static_cast<uint32_t>(host.FindParam("Freq 2 (S)")), 1234.0f);
	Pellix::Audio::Plugin::CAudioPluginInternals& internals = host.Plug().GetInternals();
	internals.GetMIDIInputUseDefault().SetValue(false);
	Pellix::Audio::Plugin::IMIDICCSetting& setting =
	    internals.GetMIDIController().GetInputCCSettings().GetAt(2);
	setting.SetChannel(5);
	setting.SetCC(21);
	setting.Enable(true);
}

TEST(AUPlugState, RestoredStateMatchesTheSavedOneAndSavesBackByteIdentical)
{
	CTestHost first;
	ASSERT_EQ(first.GetOpenStatus(), kStatusNoError);
	Customise(first);
	CFDictionaryHandle saved = first.SaveState();
	ASSERT_NE(saved, nullptr);
	const std::string text = GetStateText(saved);
	ASSERT_FALSE(text.empty());
	EXPECT_EQ(text.back(), '\0') << "the stored text ends with its NUL";
	EXPECT_NE(text.find("<Preset>"), std::string::npos);

	CTestHost second;
	Pellix::Serialization::CIncrementalHistoryManager& history =
	    second.Plug().GetInternals().GetHistoryManager();
	const int snapshots = history.GetCount();
	ASSERT_EQ(second.RestoreState(saved), kStatusNoError);
	EXPECT_EQ(AllParams(second), AllParams(first));
	Pellix::Audio::Plugin::CAudioPluginInternals& internals = second.Plug().GetInternals();
	EXPECT_FALSE(internals.GetMIDIInputUseDefault().GetValue());
	const Pellix::Audio::Plugin::IMIDICCSetting& setting =
	    internals.GetMIDIController().GetInputCCSettings().GetAt(2);
	EXPECT_EQ(setting.GetChannel(), 5);
	EXPECT_EQ(setting.GetCC(), 21);
	EXPECT_TRUE(setting.IsEnabled());
	EXPECT_EQ(history.GetCount(), snapshots + 1);

	CFDictionaryHandle resaved = second.SaveState();
	EXPECT_EQ(GetStateText(resaved), text);
	EXPECT_TRUE(CFEqual(resaved, saved));
	CFRelease(resaved);
	CFRelease(saved);
}

TEST(AUPlugState, DamagedRecordIsRefusedAndChangesNothing)
{
	CTestHost source;
	Customise(source);
	CFDictionaryHandle state = source.SaveState();
	ASSERT_NE(state, nullptr);
	const std::string text = GetStateText(state);

	std::mt19937 random(7);
	std::string noise(600, '\0');
	for (char& c : noise)
		c = static_cast<char>(random());
	auto data = [](const std::string& bytes)
	{
		return static_cast<CFTypeHandle>(
		    CFDataCreate(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<long>(bytes.size())));
	};
	const struct
	{
		const char* name;
		CFTypeHandle value;
	} cases[] = {
	    {"empty data", data("")},
	    {"truncated text", data(text.substr(0, text.size() / 2))},
	    {"text cut before its root ends", data(text.substr(0, text.rfind("</Preset>")))},
	    {"random bytes", data(noise)},
	    {"a string instead of data", CFStringCreateWithCString(text.c_str())},
	    {"a number instead of data", CFNumberCreateInteger(2)},
	};

	CTestHost target;
	target.SetParam(2, 0.5f);
	const std::vector<float> before = AllParams(target);
	Pellix::Serialization::CIncrementalHistoryManager& history =
	    target.Plug().GetInternals().GetHistoryManager();
	const int snapshots = history.GetCount();
	StandIn::CoreFoundation::CCFString key("NRV_PluginState");
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		ASSERT_TRUE(CFDictionarySetValue(state, &key, c.value));
		CFRelease(c.value);
		EXPECT_NE(target.RestoreState(state), kStatusNoError);
		EXPECT_EQ(AllParams(target), before);
		EXPECT_EQ(history.GetCount(), snapshots);
		EXPECT_TRUE(target.Plug().GetInternals().GetMIDIInputUseDefault().GetValue());
	}
	CFRelease(state);
}

TEST(AUPlugState, StateWithoutTheRecordRestoresOnlyTheBaseParameters)
{
	CTestHost source;
	Customise(source);
	CFDictionaryHandle state = source.SaveState();
	StandIn::CoreFoundation::CCFString key("NRV_PluginState");
	CFDictionaryRemoveValue(state, &key);
	CTestHost target;
	EXPECT_EQ(target.RestoreState(state), kStatusNoError);
	EXPECT_EQ(AllParams(target), AllParams(source));
	EXPECT_TRUE(target.Plug().GetInternals().GetMIDIInputUseDefault().GetValue());
	CFRelease(state);
}
TEST(AUPlugState, AStoredValueThatIsNotAFiniteNumberLeavesTheDefaultAndAFiniteOneIsClamped)
{
	CTestHost source;
	const uint32_t gain = static_cast<uint32_t>(source.FindParam("Gain 1 (M)"));
	source.SetParam(gain, 7.25f);
	CFDictionaryHandle state = source.SaveState();
	ASSERT_NE(state, nullptr);
	const std::string text = GetStateText(state);
	const size_t at = text.find(">7.25<");
	ASSERT_NE(at, std::string::npos) << text;
	StandIn::CoreFoundation::CCFString key("NRV_PluginState");

	const struct
	{
		const char* stored;
		float expected;
	} cases[] = {{"nan", 0.0f}, {"-nan", 0.0f},       {"inf", 0.0f},  {"-infinity", 0.0f},
	             {"loud", 0.0f}, {"1e999", 0.0f},     {"1e30", 40.0f}, {"-55", -40.0f}, {"3.5", 3.5f}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.stored);
		std::string changed = text;
		changed.replace(at + 1, 4, c.stored);
		CFDataHandle data =
		    CFDataCreate(reinterpret_cast<const uint8_t*>(changed.data()), static_cast<long>(changed.size()));
		ASSERT_TRUE(CFDictionarySetValue(state, &key, data));
		CFRelease(data);
		CTestHost target;
		ASSERT_EQ(target.RestoreState(state), kStatusNoError);
		EXPECT_EQ(target.Param(gain), c.expected);
	}
	CFRelease(state);
}
} // namespace
