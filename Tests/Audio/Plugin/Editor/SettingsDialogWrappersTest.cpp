/*
 * Tests the settings-dialog wrappers that show MIDI CC settings, automation settings, a use-global
 * flag, a refresh rate, last-message values and an All Parameters row as capture parameters. Most
 * tests build a fresh STargets, create one wrapper over it through Create, and attach a
 * CParamGestureLog before writing or starting a gesture. They then compare the wrapper's reading
 * with ReadTarget's direct read of the target and with the announcements the log recorded. The
 * descriptions test checks each wrapper's type, range, default and converter text. SAllRowsColumn
 * wires a source wrapper over a shared parameter through a multiple link into every row's wrapper,
 * so writes and gestures on that parameter can be traced to each row.
 */
#include "Pellix/Audio/Plugin/Editor/SettingsDialogWrappers.h"

#include "Pellix/Audio/Plugin/CAutomationSetting.h"
#include "Pellix/Audio/Plugin/CMIDICCMessage.h"
#include "Pellix/Audio/Plugin/CMIDICCSetting.h"
#include "Pellix/DataModel/Objects/CMultipleCaptureParamLink.h"
#include "Pellix/DataModel/Objects/CParamValueToText.h"

#include "Support/FunctionCommand.h"
#include "Support/ParamGestureLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Plugin = Pellix::Audio::Plugin;
namespace Objects = Pellix::DataModel::Objects;
using Pellix::Audio::Plugin::CAutomationSetting;
using Pellix::Audio::Plugin::CMIDICCSetting;
using Pellix::DataModel::ICaptureParam;
using Pellix::DataModel::IConstCaptureParam;
using Pellix::DataModel::Objects::CCaptureParam;
using Pellix::DataModel::Objects::CMultipleCaptureParamLink;
using Pellix::DataModel::Objects::CParamInfo;
using Pellix::DataModel::Objects::IConstParamInfo;
using PellixTest::CParamGestureLog;
using PellixTest::FloatText;

namespace
{

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();
// Kept as double so they compare exactly with ReadTarget's result; in the float comparison of the
// wrapper's value, int max becomes 2147483648.0f.
const double kIntMax = std::numeric_limits<int>::max();
const double kIntMin = std::numeric_limits<int>::min();

// The wrappers over targets that announce nothing themselves: every write is announced by the wrapper.
enum EWrapper
{
	// GetName indexes its table by these values, so the enumerators and the names there must stay
	// in the same order.
	kChannel,
	kCCNumber,
	kResponse,
	kFlag,
	kRefreshRate,
	kSettingEnable,
	kSettingMin,
	kSettingMax
};

const char* GetName(EWrapper wrapper)
{
	// kFlag is listed as UseGlobalWrapper, which is the name the trace messages show.
	static const char* const names[] = {"ChannelWrapper",    "CCNumberWrapper",    "ResponseWrapper",
	                                    "UseGlobalWrapper",  "RefreshRateWrapper", "SettingEnableWrapper",
	                                    "SettingMinWrapper", "SettingMaxWrapper"};
	// There is no range check, so only EWrapper enumerators may be passed.
	return names[wrapper];
}

// What one dialog works on: a row's CC setting and automation setting, a use-global flag, the refresh
// rate, and the plug-in parameter whose range the Min and Max columns use.
struct STargets
{
	// The start values differ from most written values, so a test can tell a write from no change:
	// channel and CC 5, min and max at the info's -24 and 24, flag true and rate 50. The "%.1f"
	// converter is why the Min and Max descriptions show 7 as "7.0".
	STargets()
	    : flag(true), rate(50.0), paramInfo(Objects::kParamTypeReal, "Gain", "dB", nullptr,
	                                         new Objects::CParamValueToText("%.1f"), -24.0f, 24.0f, 0.0f)
	{
		setting.SetChannel(5);
		setting.SetCC(5);
		setting.SetMin(-24.0f);
		setting.SetMax(24.0f);
	}

	CMIDICCSetting setting;
	CAutomationSetting automation;
	Pellix::Core::TValue<bool> flag;
	Pellix::Core::TValue<double> rate;
	CParamInfo paramInfo;
};

// kSettingMax breaks out of the switch, so every enumerator reaches a return without a default
// label. kChannel builds the input variant (false), whose range is 0 to 16.
std::unique_ptr<ICaptureParam> Create(EWrapper wrapper, STargets& targets)
{
	switch (wrapper)
	{
	case kChannel:
		return Plugin::CreateChannelWrapper(targets.setting, false);
	case kCCNumber:
		return Plugin::CreateCCNumberWrapper(targets.setting);
	case kResponse:
		return Plugin::CreateResponseWrapper(targets.setting);
	case kFlag:
		return Plugin::CreateSettingsFlagWrapper(targets.flag);
	case kRefreshRate:
		return Plugin::CreateRefreshRateWrapper(targets.rate);
	case kSettingEnable:
		return Plugin::CreateEnableWrapper(targets.automation);
	case kSettingMin:
		return Plugin::CreateSettingMinWrapper(targets.setting, targets.paramInfo);
	case kSettingMax:
		break;
	}
	return Plugin::CreateSettingMaxWrapper(targets.setting, targets.paramInfo);
}

// The target's own value, read without the wrapper.
double ReadTarget(EWrapper wrapper, const STargets& targets)
{
	// Booleans are read as 1.0 or 0.0 so they compare with the float the wrapper reports.
	switch (wrapper)
	{
	case kChannel:
		return targets.setting.GetChannel();
	case kCCNumber:
		return targets.setting.GetCC();
	case kResponse:
		return targets.setting.GetResponse();
	case kFlag:
		return targets.flag.GetValue() ? 1.0 : 0.0;
	case kRefreshRate:
		return targets.rate.GetValue();
	case kSettingEnable:
		return targets.automation.IsEnabled() ? 1.0 : 0.0;
	case kSettingMin:
		return targets.setting.GetMin();
	case kSettingMax:
		break;
	}
	return targets.setting.GetMax();
}

std::string Format(const IConstParamInfo& info, float value)
{
	// "(none)" and "(null)" make a missing converter or missing text show up in a failed
	// expectation instead of crashing.
	if (info.GetValueToText() == nullptr)
		return "(none)";
	char* text = nullptr;
	info.GetValueToText()->ToText(text, value);
	// The text from ToText is taken into a unique_ptr<char[]>, so it is released with delete[]
	// after it has been copied into the returned string.
	const std::unique_ptr<char[]> owned(text);
	return text != nullptr ? text : "(null)";
}

struct SWrite
{
	EWrapper wrapper;
	float written;
	// The target's value afterwards; what GetValue then gives is its float.
	double stored;
};

// Each entry gets its own STargets, so the writes do not affect one another. For example,
// {kChannel, 7.9f, 7.0} moves the channel from 5 to 7 and logs "V7".
void CheckWrites(const SWrite* writes, std::size_t count)
{
	for (std::size_t i = 0; i < count; ++i)
	{
		const SWrite& write = writes[i];
		SCOPED_TRACE(testing::Message() << GetName(write.wrapper) << " written " << write.written);
		STargets targets;
		std::unique_ptr<ICaptureParam> wrapper = Create(write.wrapper, targets);
		// Checked before the log is attached, so the wrapper must already read its target before
		// any write.
		EXPECT_EQ(wrapper->GetValue(), static_cast<float>(ReadTarget(write.wrapper, targets)));
		// The log is attached after construction, so only the single write below can appear in it.
		CParamGestureLog log(*wrapper);
		wrapper->SetValue(write.written);
		EXPECT_EQ(ReadTarget(write.wrapper, targets), write.stored);
		EXPECT_EQ(wrapper->GetValue(), static_cast<float>(write.stored));
		// Announced once, changed or not.
		EXPECT_EQ(log.GetLog(), "V" + FloatText(static_cast<float>(write.stored)));
	}
}

TEST(SettingsDialogWrappers, WritesReachTheTargetConvertedAndAreAnnouncedOnceEvenWithoutAChange)
{
	// Integer targets drop the fraction toward zero (7.9 gives 7, -0.5 gives 0, 64.99 gives 64).
	// Any nonzero flag value, including -0.25, is true, and NaN is false. The rate stores the
	// float widened to double, so 0.1f stays 0.100000001. A NaN written to Max keeps 24. Rows such
	// as channel 5 and response 6 write the value already held.
	const SWrite writes[] = {
	    {kChannel, 7.9f, 7.0},
	    {kChannel, -0.5f, 0.0},
	    {kChannel, 5.0f, 5.0},
	    {kCCNumber, 64.99f, 64.0},
	    {kCCNumber, 5.0f, 5.0},
	    {kResponse, 12.9f, 12.0},
	    {kResponse, 6.0f, 6.0},
	    {kFlag, 0.5f, 1.0},
	    {kFlag, -0.25f, 1.0},
	    {kFlag, 0.0f, 0.0},
	    {kFlag, kNaN, 0.0},
	    {kSettingEnable, 0.5f, 1.0},
	    {kSettingEnable, 0.0f, 0.0},
	    // The 1 to 500 range is only described; the rate's owner refuses what it cannot use.
	    {kRefreshRate, 700.0f, 700.0},
	    {kRefreshRate, 0.1f, static_cast<double>(0.1f)},
	    {kSettingMin, -12.5f, -12.5},
	    {kSettingMax, 100.0f, 100.0},
	    {kSettingMax, kNaN, 24.0},
	};
	CheckWrites(writes, sizeof(writes) / sizeof(writes[0]));
}

TEST(SettingsDialogWrappers, IntegerWrappersSaturateFloatsBeyondIntAndTakeNaNAsZero)
{
	// NaN becomes 0, while infinities and ±1e10 saturate at int max or int min instead of
	// wrapping.
	const SWrite writes[] = {
	    {kChannel, kNaN, 0.0},           {kChannel, kInfinity, kIntMax},   {kChannel, -kInfinity, kIntMin},
	    {kChannel, 1e10f, kIntMax},      {kChannel, -1e10f, kIntMin},      {kCCNumber, kNaN, 0.0},
	    {kCCNumber, kInfinity, kIntMax}, {kCCNumber, -kInfinity, kIntMin}, {kCCNumber, 1e10f, kIntMax},
	    {kResponse, kNaN, 0.0},
	};
	CheckWrites(writes, sizeof(writes) / sizeof(writes[0]));
}

TEST(SettingsDialogWrappers, AResponseThatNamesNoCurveIsRefusedAndStillAnnounced)
{
	// The setting starts linear (6); every number outside 0 to 12 leaves it so, and its own event
	// stays quiet.
	const float refused[] = {13.0f,      -1.0f,         1e10f,         -1e10f, kInfinity,
	                         -kInfinity, 4294967296.0f, 4294967295.0f, 255.0f};
	for (float written : refused)
	{
		SCOPED_TRACE(testing::Message() << "written " << written);
		CMIDICCSetting setting;
		std::unique_ptr<Plugin::CCCSettingResponseWrapper> wrapper = Plugin::CreateResponseWrapper(setting);
		int settingChanges = 0;
		// Counts the setting's own changed events, to show that a refused response fires none of
		// them.
		PellixTest::CFunctionCommand counter([&settingChanges] { ++settingChanges; });
		setting.GetChangedEvent().AddListener(&counter);
		{
			CParamGestureLog log(*wrapper);
			wrapper->SetValue(written);
			// The wrapper still announces once, with the unchanged 6.
			EXPECT_EQ(log.GetLog(), "V6");
		}
		// The listener is removed while counter is still alive, because counter is destroyed
		// before setting.
		setting.GetChangedEvent().RemoveListener(&counter);
		EXPECT_EQ(setting.GetResponse(), 6);
		EXPECT_EQ(settingChanges, 0);
		EXPECT_EQ(wrapper->GetValue(), 6.0f);
		// The setting still stores under a curve name.
		EXPECT_NE(CMIDICCSetting::GetResponseName(setting.GetResponse()), nullptr);
	}
}

TEST(SettingsDialogWrappers, OwnGesturesAreAnnouncedOncePerStartAndEnd)
{
	// Each wrapper gets a doubled start and a doubled stop, yet the log must show one S and one E,
	// so repeated calls are not announced again.
	const EWrapper wrappers[] = {kChannel,     kCCNumber,      kResponse,  kFlag,
	                             kRefreshRate, kSettingEnable, kSettingMin};
	for (EWrapper kind : wrappers)
	{
		SCOPED_TRACE(GetName(kind));
		STargets targets;
		std::unique_ptr<ICaptureParam> wrapper = Create(kind, targets);
		CParamGestureLog log(*wrapper);
		wrapper->StartCapture();
		wrapper->StartCapture();
		EXPECT_TRUE(wrapper->IsCapturing());
		wrapper->StopCapture();
		wrapper->StopCapture();
		EXPECT_FALSE(wrapper->IsCapturing());
		EXPECT_EQ(log.GetLog(), "S, E");
	}
}

// create returns IConstCaptureParam, so read-only last-message wrappers fit in the same table as
// the writable ones. name and unit are null where no name or unit is expected.
struct SDescription
{
	const char* wrapper;
	std::function<std::unique_ptr<IConstCaptureParam>(STargets&)> create;
	int type;
	float min;
	float max;
	float defaultValue;
	// The value 7 as the description's converter shows it.
	const char* seven;
	const char* name;
	const char* unit;
};

TEST(SettingsDialogWrappers, DescriptionsGiveTheRangesAndKeepTheConverterOfWhatTheyWereBuiltFrom)
{
	using namespace Objects;
	CMIDICCSetting setting;
	Plugin::CMIDICCMessage message;
	// The "All Parameters " channel parameter as a pane describes it: a real info made integer keeps
	// the real info's converter, and so does the wrapper's copy.
	CCaptureParam allChannel;
	// With true this gives 1 to 16 with default 1, the values the AllChannelSourceWrapper row
	// expects.
	Plugin::DescribeMIDIChannel(allChannel.GetParamInfo(), true);
	// The output channel runs 1 to 16 and the input 0 to 16. The CC number defaults to 65, while
	// the last-message CC defaults to 0. Only Min and Max take the Gain info's name, unit and
	// "7.0" converter, and their defaults are the range ends -24 and 24 rather than the info's 0.
	const SDescription descriptions[] = {
	    {"UseGlobalWrapper", [](STargets& t) { return Plugin::CreateSettingsFlagWrapper(t.flag); },
	     kParamTypeBoolean, 0, 1, 0, "7.00", nullptr, nullptr},
	    {"RefreshRateWrapper", [](STargets& t) { return Plugin::CreateRefreshRateWrapper(t.rate); },
	     kParamTypeReal, 1, 500, 20, "7.00", nullptr, nullptr},
	    {"ChannelWrapper (output)", [](STargets& t) { return Plugin::CreateChannelWrapper(t.setting, true); },
	     kParamTypeInteger, 1, 16, 1, "7.00", nullptr, nullptr},
	    {"ChannelWrapper (input)", [](STargets& t) { return Plugin::CreateChannelWrapper(t.setting, false); },
	     kParamTypeInteger, 0, 16, 0, "7.00", nullptr, nullptr},
	    {"CCNumberWrapper", [](STargets& t) { return Plugin::CreateCCNumberWrapper(t.setting); },
	     kParamTypeInteger, 0, 127, 65, "7.00", nullptr, nullptr},
	    {"ResponseWrapper", [](STargets& t) { return Plugin::CreateResponseWrapper(t.setting); },
	     kParamTypeInteger, 0, 12, 6, "7.00", nullptr, nullptr},
	    {"SettingEnableWrapper", [](STargets& t) { return Plugin::CreateEnableWrapper(t.automation); },
	     kParamTypeBoolean, 0, 1, 0, "7.00", nullptr, nullptr},
	    {"LastMessageChannelWrapper (output)",
	     [&message](STargets&) { return Plugin::CreateLastMessageChannelWrapper(message, true); },
	     kParamTypeInteger, 1, 16, 1, "7.00", nullptr, nullptr},
	    {"LastMessageChannelWrapper (input)",
	     [&message](STargets&) { return Plugin::CreateLastMessageChannelWrapper(message, false); },
	     kParamTypeInteger, 0, 16, 0, "7.00", nullptr, nullptr},
	    {"LastMessageCCWrapper",
	     [&message](STargets&) { return Plugin::CreateLastMessageCCWrapper(message); }, kParamTypeInteger, 0,
	     127, 0, "7.00", nullptr, nullptr},
	    {"AllChannelSourceWrapper",
	     [&allChannel](STargets&) { return Plugin::CreateAllRowsSourceWrapper(allChannel); },
	     kParamTypeInteger, 1, 16, 1, "7.00", nullptr, nullptr},
	    {"SettingMinWrapper",
	     [](STargets& t) { return Plugin::CreateSettingMinWrapper(t.setting, t.paramInfo); }, kParamTypeReal,
	     -24, 24, -24, "7.0", "Gain", "dB"},
	    {"SettingMaxWrapper",
	     [](STargets& t) { return Plugin::CreateSettingMaxWrapper(t.setting, t.paramInfo); }, kParamTypeReal,
	     -24, 24, 24, "7.0", "Gain", "dB"},
	};
	for (const SDescription& expected : descriptions)
	{
		SCOPED_TRACE(expected.wrapper);
		STargets targets;
		// The last-message and all-rows lambdas ignore targets and use message and allChannel by
		// reference; both outlive the loop.
		std::unique_ptr<IConstCaptureParam> wrapper = expected.create(targets);
		const IConstParamInfo& info = wrapper->GetInfo();
		EXPECT_EQ(info.GetType(), expected.type);
		EXPECT_EQ(info.GetMin(), expected.min);
		EXPECT_EQ(info.GetMax(), expected.max);
		EXPECT_EQ(info.GetDefault(), expected.defaultValue);
		EXPECT_EQ(Format(info, 7.0f), expected.seven);
		EXPECT_STREQ(info.GetName(), expected.name);
		EXPECT_STREQ(info.GetUnit(), expected.unit);
	}
}

TEST(SettingsDialogWrappers, AResponseOrLastMessageWrapperReadsItsTarget)
{
	CMIDICCSetting setting;
	// ASSERT stops here, because the next check and the log below rely on the default 6.
	ASSERT_EQ(setting.GetResponse(), 6);
	EXPECT_EQ(Plugin::CreateResponseWrapper(setting)->GetValue(), 6.0f);

	Plugin::CMIDICCMessage message;
	std::unique_ptr<Plugin::CLastMessageWrapper> channel =
	    Plugin::CreateLastMessageChannelWrapper(message, true);
	std::unique_ptr<Plugin::CLastMessageWrapper> cc = Plugin::CreateLastMessageCCWrapper(message);
	CParamGestureLog channelLog(*channel);
	CParamGestureLog ccLog(*cc);
	// Each setter raises the message's one changed event, and both wrappers announce on every
	// event. SetChannel gives channel V3 and cc V0, then SetCC gives channel V3 again and cc V64.
	message.SetChannel(3);
	message.SetCC(64);
	EXPECT_EQ(channel->GetValue(), 3.0f);
	EXPECT_EQ(cc->GetValue(), 64.0f);
	// Both follow the message's one changed event.
	EXPECT_EQ(channelLog.GetLog(), "V3, V3");
	EXPECT_EQ(ccLog.GetLog(), "V0, V64");
}

// The "All Parameters " row of a MIDI pane: its parameter, the source wrapper over it and the link
// into every row's wrapper, built as the pane builds them.
struct SAllRowsColumn
{
	// settings is declared first, so it is sized before the rows' wrappers are built over its
	// elements. Response columns get an integer 0 to 12 parameter; channel columns get the
	// output-channel description.
	SAllRowsColumn(bool response, int rowCount) : settings(rowCount)
	{
		if (response)
			PellixTest::DescribeParam(param, Objects::kParamTypeInteger, 0.0f, 12.0f, 6.0f, 6.0f);
		else
			Plugin::DescribeMIDIChannel(param.GetParamInfo(), true);
		source = Plugin::CreateAllRowsSourceWrapper(param);
		link.Enable(true);
		// With m_TriggerOnModify set, each parameter write is pushed to the destinations even when
		// the value is unchanged.
		link.m_TriggerOnModify = true;
		// The link takes raw pointers, while source and rowWrappers keep ownership.
		link.AddSource(source.get());
		for (CMIDICCSetting& setting : settings)
		{
			if (response)
				rowWrappers.push_back(Plugin::CreateResponseWrapper(setting));
			else
				rowWrappers.push_back(Plugin::CreateChannelWrapper(setting, true));
			link.AddDestination(rowWrappers.back().get());
		}
	}
	~SAllRowsColumn()
	{
		// rowWrappers is destroyed before link, so the link is disabled and disconnected before
		// the wrappers it points at are gone.
		link.Enable(false);
		link.Disconnect();
	}

	std::vector<CMIDICCSetting> settings;
	CCaptureParam param;
	std::unique_ptr<Plugin::CAllRowsSourceWrapper> source;
	CMultipleCaptureParamLink link;
	std::vector<std::unique_ptr<ICaptureParam>> rowWrappers;
};

TEST(SettingsDialogWrappers, EveryWriteOfAnAllRowsParameterReachesEveryRowOnceChangedOrNot)
{
	struct SCase
	{
		bool response;
		float value;
		float individual;
		int initial;
	} cases[] = {{false, 3.0f, 9.0f, 0}, {true, 6.0f, 2.0f, 6}};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.response ? "response" : "channel");
		SAllRowsColumn column(c.response, 2);
		// Building pushes nothing into the rows.
		for (CMIDICCSetting& setting : column.settings)
			EXPECT_EQ(c.response ? setting.GetResponse() : setting.GetChannel(), c.initial);

		CParamGestureLog sourceLog(*column.source);
		CParamGestureLog firstRowLog(*column.rowWrappers[0]);
		column.param.SetValue(c.value);
		column.rowWrappers[0]->SetValue(c.individual);
		column.param.SetValue(c.value);
		// One announcement per parameter write, even when the second write repeats the value.
		EXPECT_EQ(sourceLog.GetLog(), "V" + FloatText(c.value) + ", V" + FloatText(c.value));
		// Row 0 logs the pushed value, its own individual write, then the pushed value again.
		EXPECT_EQ(firstRowLog.GetLog(),
		          "V" + FloatText(c.value) + ", V" + FloatText(c.individual) + ", V" + FloatText(c.value));
		for (CMIDICCSetting& setting : column.settings)
			EXPECT_EQ(c.response ? setting.GetResponse() : setting.GetChannel(), static_cast<int>(c.value));
	}
}

TEST(SettingsDialogWrappers, AGestureOnAnAllRowsParameterIsTheSourceWrappersAndReachesTheRows)
{
	SAllRowsColumn column(false, 1);
	CParamGestureLog sourceLog(*column.source);
	CParamGestureLog rowLog(*column.rowWrappers[0]);

	// Made on the parameter, as its own control does.
	column.param.StartCapture();
	EXPECT_TRUE(column.source->IsCapturing());
	column.param.SetValue(4.0f);
	column.param.StopCapture();
	EXPECT_FALSE(column.source->IsCapturing());
	// Made on the wrapper: the parameter's gesture, announced once.
	column.source->StartCapture();
	EXPECT_TRUE(column.param.IsCapturing());
	column.source->StartCapture();
	column.source->StopCapture();
	EXPECT_FALSE(column.param.IsCapturing());
	column.source->StopCapture();

	// Both logs hold the same sequence, so the row sees each gesture once.
	EXPECT_EQ(sourceLog.GetLog(), "S, V4, E, S, E");
	EXPECT_EQ(rowLog.GetLog(), "S, V4, E, S, E");
}

TEST(SettingsDialogWrappers, ASourceWrapperGoneBeforeItsParameterLeavesItClean)
{
	CCaptureParam param;
	Plugin::DescribeMIDIChannel(param.GetParamInfo(), false);
	std::unique_ptr<Plugin::CAllRowsSourceWrapper> source = Plugin::CreateAllRowsSourceWrapper(param);
	// The source is destroyed while its gesture is still open.
	source->StartCapture();
	source.reset();
	// An open gesture and later writes reach nothing that is gone.
	param.SetValue(2.0f);
	param.StopCapture();
	EXPECT_EQ(param.GetValue(), 2.0f);
	EXPECT_FALSE(param.IsCapturing());
}

} // namespace
