/*
 * Checks how one MIDI controller assignment is stored, read back, announced and turned into an
 * output message. A setting holds a channel, a controller number, an enabled flag, a response
 * curve given by an index, and a range given by min and max. It writes these as a versioned
 * record, with the curve stored under its name. Reading a record applies every field it can even
 * when another field fails, holds the channel and controller number to their ranges, and announces
 * only real changes. CSettingEvents records the two events of one setting for the lifetime of the
 * CSettingEvents object, and WriteRecord builds records by hand, including malformed ones.
 */
#include "Pellix/Audio/Plugin/CMIDICCSetting.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/Serialization/CMemDataObject.h"

#include "Support/EventRecorder.h"
#include "Support/FailingWriteStream.h"
#include "Support/FunctionCommand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using Pellix::Audio::Plugin::BuildMIDICCOutputMessage;
using Pellix::Audio::Plugin::CMIDICCSetting;
using Pellix::Serialization::CMemDataObject;
using PellixTest::CEventRecorder;
using PellixTest::CFunctionCommand;

namespace
{
// Records the setting's enabled-changed ("E") and changed ("C") events for as long as it lives.
class CSettingEvents
{
public:
	// m_Recorder is declared before m_Enabled and m_Changed, so it is already constructed when
	// their recorders are taken from it here.
	explicit CSettingEvents(CMIDICCSetting& setting)
	    : m_Setting(setting), m_Enabled(m_Recorder.Recorder("E")), m_Changed(m_Recorder.Recorder("C"))
	{
		m_Setting.GetEnabledChangedEvent().AddListener(m_Enabled);
		m_Setting.GetChangedEvent().AddListener(m_Changed);
	}
	// The listeners are removed before the commands are destroyed, so the setting is never left
	// holding references to them.
	~CSettingEvents()
	{
		m_Setting.GetEnabledChangedEvent().RemoveListener(&m_Enabled);
		m_Setting.GetChangedEvent().RemoveListener(&m_Changed);
	}
	std::string TakeLog() { return m_Recorder.TakeLog(); }

private:
	CMIDICCSetting& m_Setting;
	CEventRecorder m_Recorder;
	CFunctionCommand m_Enabled;
	CFunctionCommand m_Changed;
};

// Passing a null curve leaves the "curve" key out entirely, which is how a missing curve is
// tested.
void WriteRecord(CMemDataObject& record, int channel, int number, bool enabled, const char* curve, float min,
                 float max)
{
	record.WriteInt("version", 1);
	record.WriteInt("channel", channel);
	record.WriteInt("number", number);
	record.WriteBool("enabled", enabled);
	if (curve != nullptr)
		record.WriteString("curve", curve);
	record.WriteFloat("min", min);
	record.WriteFloat("max", max);
}
} // namespace

TEST(MIDICCSetting, ADefaultSettingWritesItsRecordInOrder)
{
	CMIDICCSetting setting;
	CMemDataObject record;
	// The stream wraps record and keeps the names the setting writes, in the order it writes them.
	PellixTest::CFailingWriteStream stream(record, {});
	EXPECT_TRUE(setting.Serialize(stream));
	// The order shows that "channel" is written before "version".
	EXPECT_EQ(stream.GetAttempts(),
	          (std::vector<std::string>{"channel", "version", "number", "enabled", "curve", "min", "max"}));

	int channel = -1, version = -1, number = -1;
	bool enabled = true;
	// ReadString hands over a new[] buffer, which curveText then owns.
	char* curve = nullptr;
	float min = -1.0f, max = -1.0f;
	EXPECT_TRUE(record.ReadInt("channel", channel) && record.ReadInt("version", version) &&
	            record.ReadInt("number", number) && record.ReadBool("enabled", enabled) &&
	            record.ReadString("curve", curve) && record.ReadFloat("min", min) &&
	            record.ReadFloat("max", max));
	std::unique_ptr<char[]> curveText(curve);
	EXPECT_EQ(channel, 0);
	EXPECT_EQ(version, 1);
	EXPECT_EQ(number, 0);
	// A default setting is disabled, uses channel 0 and controller 0, uses the "Linear" curve, and
	// has the range 0 to 0.
	EXPECT_FALSE(enabled);
	EXPECT_STREQ(curve, "Linear");
	EXPECT_EQ(min, 0.0f);
	EXPECT_EQ(max, 0.0f);
}

TEST(MIDICCSetting, EveryResponseNameReadsBackAndAnUnnamedKindWritesNoCurve)
{
	// Indices 0 to 12 each have a curve name that reads back as the same index.
	for (int kind = 0; kind <= 12; ++kind)
	{
		SCOPED_TRACE(kind);
		CMIDICCSetting source;
		source.SetResponse(kind);
		CMemDataObject record;
		ASSERT_TRUE(source.Serialize(record));
		CMIDICCSetting target;
		// The target starts on a different index, so a read that silently failed would be caught.
		target.SetResponse(kind == 0 ? 1 : 0);
		EXPECT_TRUE(target.DeSerialize(record));
		EXPECT_EQ(target.GetResponse(), kind);
	}

	CMIDICCSetting unnamed;
	unnamed.SetResponse(13);
	CMemDataObject record;
	// Index 13 has no name, so writing fails and no curve is stored, yet the fields after the
	// curve, such as max, are still written.
	EXPECT_FALSE(unnamed.Serialize(record));
	EXPECT_FALSE(record.HasValue("curve"));
	EXPECT_TRUE(record.HasValue("max"));
}

TEST(MIDICCSetting, AWrongCaseOrMissingCurveReadsLinearAndFailsButReadsTheRest)
{
	// Names are matched case-sensitively: "linear" fails just like a missing name and an unknown
	// name.
	const char* const curves[] = {"linear", nullptr, "Exp4"};
	for (const char* curve : curves)
	{
		SCOPED_TRACE(curve ? curve : "no curve");
		CMemDataObject record;
		WriteRecord(record, 3, 64, true, curve, -12.0f, 6.0f);
		CMIDICCSetting setting;
		setting.SetResponse(2);
		EXPECT_FALSE(setting.DeSerialize(record));
		// A failed curve falls back to index 6, the curve a default setting writes as "Linear",
		// while the other five fields are still applied.
		EXPECT_EQ(setting.GetResponse(), 6);
		EXPECT_EQ(setting.GetChannel(), 3);
		EXPECT_EQ(setting.GetCC(), 64);
		EXPECT_TRUE(setting.IsEnabled());
		EXPECT_EQ(setting.GetMin(), -12.0f);
		EXPECT_EQ(setting.GetMax(), 6.0f);
	}

	// Without "version" everything else is still read, and the result is false.
	CMemDataObject record;
	record.WriteInt("channel", 5);
	record.WriteString("curve", "Square");
	CMIDICCSetting setting;
	EXPECT_FALSE(setting.DeSerialize(record));
	EXPECT_EQ(setting.GetChannel(), 5);
	// A record holding only a channel and a curve still sets both; "Square" is index 8.
	EXPECT_EQ(setting.GetResponse(), 8);
}

TEST(MIDICCSetting, ReadingNotifiesOnlyWhatChangedAndOnlyOnce)
{
	CMIDICCSetting setting;
	CSettingEvents events(setting);

	CMemDataObject same;
	WriteRecord(same, 0, 0, false, "Linear", 0.0f, 0.0f);
	// Reading a record equal to the default state must announce nothing.
	EXPECT_TRUE(setting.DeSerialize(same));
	EXPECT_EQ(events.TakeLog(), "");

	CMemDataObject enabledOnly;
	WriteRecord(enabledOnly, 0, 0, true, "Linear", 0.0f, 0.0f);
	EXPECT_TRUE(setting.DeSerialize(enabledOnly));
	// A change to the enabled flag raises the enabled event first and then the changed event.
	EXPECT_EQ(events.TakeLog(), "E, C");

	CMemDataObject rangeOnly;
	WriteRecord(rangeOnly, 0, 0, true, "Linear", 1.0f, 2.0f);
	EXPECT_TRUE(setting.DeSerialize(rangeOnly));
	// Changing both min and max in one read gives a single changed event, not one per field.
	EXPECT_EQ(events.TakeLog(), "C");

	// A stored range limit that is not a number is refused like SetMin refuses it.
	CMemDataObject notANumber;
	WriteRecord(notANumber, 0, 0, true, "Linear", std::numeric_limits<float>::quiet_NaN(), 2.0f);
	EXPECT_FALSE(setting.DeSerialize(notANumber));
	// The rejected NaN keeps the earlier min of 1 and raises no event, although the record's max
	// of 2 is unchanged anyway.
	EXPECT_EQ(setting.GetMin(), 1.0f);
	EXPECT_EQ(events.TakeLog(), "");
}

// A preferences file or a state names channels and controller numbers that the settings dialog would
// never let a user type: they are held to 0-16 and 0-127 as they are read, and written back so.
TEST(MIDICCSetting, ChannelAndControllerReadFromARecordAreHeldToTheirRanges)
{
	const struct
	{
		int channel, number;
		int heldChannel, heldNumber;
	} cases[] = {
	    {999, 999, 16, 127}, {17, 128, 16, 127},
	    {-3, -1, 0, 0},      {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0, 127},
	    {0, 0, 0, 0},        {16, 127, 16, 127},
	    {7, 64, 7, 64},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.channel) + " " + std::to_string(c.number));
		CMemDataObject record;
		WriteRecord(record, c.channel, c.number, true, "Linear", 0.0f, 1.0f);
		CMIDICCSetting setting;
		EXPECT_TRUE(setting.DeSerialize(record));
		EXPECT_EQ(setting.GetChannel(), c.heldChannel);
		EXPECT_EQ(setting.GetCC(), c.heldNumber);

		CMemDataObject written;
		// Serializing writes back the held values, not the ones in the record.
		ASSERT_TRUE(setting.Serialize(written));
		int channel = -1, number = -1;
		EXPECT_TRUE(written.ReadInt("channel", channel) && written.ReadInt("number", number));
		EXPECT_EQ(channel, c.heldChannel);
		EXPECT_EQ(number, c.heldNumber);
	}

	// Held to the values the setting has: nothing changed, nothing is announced.
	CMIDICCSetting setting;
	setting.SetChannel(16);
	setting.SetCC(127);
	CSettingEvents events(setting);
	CMemDataObject record;
	WriteRecord(record, 999, 999, false, "Linear", 0.0f, 0.0f);
	EXPECT_TRUE(setting.DeSerialize(record));
	EXPECT_EQ(events.TakeLog(), "");
}

TEST(MIDICCSetting, SettersNotifyOnRealChangesOnlyAndEnableFiresEnabledThenChanged)
{
	CMIDICCSetting setting;
	CSettingEvents events(setting);

	setting.SetMin(0.0f);
	// NaN is refused by both setters without an event; min stays 0.
	setting.SetMin(std::numeric_limits<float>::quiet_NaN());
	setting.SetMax(std::nanf(""));
	setting.SetChannel(0);
	setting.SetCC(0);
	// Index 6 is the default curve, so setting it changes nothing.
	setting.SetResponse(6);
	setting.Enable(false);
	EXPECT_EQ(events.TakeLog(), "");
	EXPECT_EQ(setting.GetMin(), 0.0f);

	setting.Enable(true);
	setting.SetChannel(16);
	setting.SetCC(127);
	setting.SetResponse(0);
	setting.SetMin(-1.0f);
	setting.SetMax(1.0f);
	setting.SetMax(1.0f);
	// One "E" and six "C": Enable raises "E, C", channel, controller, curve, min and max add one
	// "C" each, and the repeated SetMax(1.0f) adds none.
	EXPECT_EQ(events.TakeLog(), "E, C, C, C, C, C, C");
}

TEST(MIDICCSetting, AssignmentCopiesTheSixValuesSilentlyAndCopiesHaveTheirOwnEvents)
{
	CMIDICCSetting source;
	source.SetChannel(2);
	source.SetCC(20);
	source.Enable(true);
	source.SetResponse(9);
	source.SetMin(-3.0f);
	source.SetMax(3.0f);

	CMIDICCSetting target;
	CSettingEvents events(target);
	// Assignment copies the values without raising events on the target.
	target = source;
	EXPECT_EQ(events.TakeLog(), "");
	EXPECT_EQ(target.GetChannel(), 2);
	EXPECT_EQ(target.GetCC(), 20);
	EXPECT_TRUE(target.IsEnabled());
	EXPECT_EQ(target.GetResponse(), 9);
	EXPECT_EQ(target.GetMin(), -3.0f);
	EXPECT_EQ(target.GetMax(), 3.0f);

	const Pellix::Audio::Plugin::IMIDICCSetting& asInterface = source;
	// The copy is built from the interface and has its own events, so a change to source reaches
	// neither the copy's listeners nor its values.
	CMIDICCSetting copy(asInterface);
	EXPECT_EQ(copy.GetResponse(), 9);
	CSettingEvents copyEvents(copy);
	source.SetCC(21);
	EXPECT_EQ(copyEvents.TakeLog(), "");
	EXPECT_EQ(copy.GetCC(), 20);
}

TEST(MIDICCSetting, OutputMessagesAreBuiltOnlyForRealChannelsAndControllers)
{
	const struct
	{
		int channel;
		int cc;
		int value;
		bool sent;
		unsigned char bytes[3];
	} cases[] = {
	    {1, 0, 0, true, {0xB0, 0, 0}},
	    {16, 127, 127, true, {0xBF, 127, 127}},
	    {3, 7, 200, true, {0xB2, 7, 127}},
	    {3, 7, -5, true, {0xB2, 7, 0}},
	    {0, 7, 64, false, {}},
	    {17, 7, 64, false, {}},
	    {-1, 7, 64, false, {}},
	    {1, 128, 64, false, {}},
	    {1, -1, 64, false, {}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << "channel " << c.channel << " cc " << c.cc << " value " << c.value);
		CMIDICCSetting setting;
		setting.SetChannel(c.channel);
		setting.SetCC(c.cc);
		// 0xAA marks the buffer, so a rejected case can prove nothing was written.
		unsigned char bytes[3] = {0xAA, 0xAA, 0xAA};
		EXPECT_EQ(BuildMIDICCOutputMessage(setting, c.value, bytes), c.sent);
		if (c.sent)
		{
			EXPECT_EQ(bytes[0], c.bytes[0]);
			EXPECT_EQ(bytes[1], c.bytes[1]);
			EXPECT_EQ(bytes[2], c.bytes[2]);
		}
		else
		{
			EXPECT_EQ(bytes[0], 0xAA);
		}
	}
}
