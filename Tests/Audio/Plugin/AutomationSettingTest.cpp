/*
 * Checks CAutomationSetting's default, its serialized fields, how it reads a record and how it
 * copies. A default setting is enabled and writes "version" (1) before "enabled". Reading applies
 * "enabled" and notifies the enabled-changed and changed events only when the value differs, and
 * returns false when either field is missing. SAutomationEvents attaches one recording command to
 * each event, so a test reads the two events as "E, C".
 */
#include "Pellix/Audio/Plugin/CAutomationSetting.h"
#include "Pellix/Serialization/CMemDataObject.h"

#include "Support/EventRecorder.h"
#include "Support/FailingWriteStream.h"
#include "Support/FunctionCommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Pellix::Audio::Plugin::CAutomationSetting;
using Pellix::Serialization::CMemDataObject;

namespace
{
struct SAutomationEvents
{
	// The initializer list uses recorder to build both commands, which works only because recorder
	// is declared ahead of enabled and changed.
	explicit SAutomationEvents(CAutomationSetting& setting)
	    : setting(setting), enabled(recorder.Recorder("E")), changed(recorder.Recorder("C"))
	{
		setting.GetEnabledChangedEvent().AddListener(enabled);
		setting.GetChangedEvent().AddListener(changed);
	}
	// Detaches both commands in the destructor body, before the members are destroyed, so the
	// setting keeps no listener that outlives them.
	~SAutomationEvents()
	{
		setting.GetEnabledChangedEvent().RemoveListener(&enabled);
		setting.GetChangedEvent().RemoveListener(&changed);
	}
	CAutomationSetting& setting;
	PellixTest::CEventRecorder recorder;
	PellixTest::CFunctionCommand enabled;
	PellixTest::CFunctionCommand changed;
};
} // namespace

TEST(AutomationSetting, ADefaultSettingIsEnabledAndWritesVersionThenEnabled)
{
	CAutomationSetting setting;
	EXPECT_TRUE(setting.IsEnabled());
	CMemDataObject record;
	PellixTest::CFailingWriteStream stream(record, {});
	EXPECT_TRUE(setting.Serialize(stream));
	EXPECT_EQ(stream.GetAttempts(), (std::vector<std::string>{"version", "enabled"}));
	int version = 0;
	bool enabled = false;
	EXPECT_TRUE(record.ReadInt("version", version));
	EXPECT_TRUE(record.ReadBool("enabled", enabled));
	EXPECT_EQ(version, 1);
	EXPECT_TRUE(enabled);
}

TEST(AutomationSetting, ReadingNotifiesOnAChangeOnlyAndFailsWithoutVersionAfterReadingEnabled)
{
	CAutomationSetting setting;
	SAutomationEvents events(setting);

	CMemDataObject same;
	same.WriteInt("version", 1);
	same.WriteBool("enabled", true);
	EXPECT_TRUE(setting.DeSerialize(same));
	EXPECT_EQ(events.recorder.TakeLog(), "");

	CMemDataObject noVersion;
	noVersion.WriteBool("enabled", false);
	// The new value is applied and both events fire even though the call fails, so "enabled" is
	// read before the missing version is noticed.
	EXPECT_FALSE(setting.DeSerialize(noVersion));
	EXPECT_FALSE(setting.IsEnabled());
	EXPECT_EQ(events.recorder.TakeLog(), "E, C");

	CMemDataObject noEnabled;
	noEnabled.WriteInt("version", 1);
	EXPECT_FALSE(setting.DeSerialize(noEnabled));
	EXPECT_FALSE(setting.IsEnabled());

	setting.Enable(false);
	EXPECT_EQ(events.recorder.TakeLog(), "");
	setting.Enable(true);
	EXPECT_EQ(events.recorder.TakeLog(), "E, C");

	CAutomationSetting copy(setting);
	SAutomationEvents copyEvents(copy);
	// The copy starts enabled, so assigning a default changes nothing; disabling the original
	// afterwards must leave the copy as it is.
	copy = CAutomationSetting();
	setting.Enable(false);
	EXPECT_TRUE(copy.IsEnabled());
	EXPECT_EQ(copyEvents.recorder.TakeLog(), "");
}
