/*
 * Tests CObjectInfo's name and comment texts and its changed event: null texts read back as empty,
 * each setter call fires the event even with no change, CopyFrom and assignment fire it once, and
 * a copy takes no listeners from its source.
 */
#include "DataModel/Objects/ScopedListener.h"

#include "Pellix/DataModel/CObjectInfo.h"

#include <gtest/gtest.h>

namespace
{

using Pellix::DataModel::CObjectInfo;
using PellixTest::CEventRecorder;
using PellixTest::CScopedListener;

TEST(ObjectInfo, NullTextsReadAsEmptyAndEverySetterNotifiesEvenWithoutAChange)
{
	CObjectInfo info(nullptr, nullptr);
	EXPECT_STREQ(info.GetName(), "");
	EXPECT_STREQ(info.GetComment(), "");

	CEventRecorder recorder;
	CScopedListener changed(info.GetChangedEvent(), [&] { recorder.Record(info.GetName()); });
	info.SetName("Gain");
	info.SetName("Gain");
	// The info's own text passed back in must survive being replaced.
	info.SetName(info.GetName());
	info.SetComment("c");
	info.SetName(nullptr);

	// Five entries: the fourth comes from SetComment, still with the name Gain, and the fifth,
	// after the last comma, is the empty name left by SetName(nullptr).
	EXPECT_EQ(recorder.GetLog(), "Gain, Gain, Gain, Gain, ");
	EXPECT_STREQ(info.GetName(), "");
	EXPECT_STREQ(info.GetComment(), "c");
}

TEST(ObjectInfo, CopyFromAndAssignmentNotifyOnceAndSelfCopyKeepsTheTexts)
{
	CObjectInfo source("Freq", "Centre");
	CObjectInfo info("Old", "Old comment");
	CEventRecorder recorder;
	CScopedListener changed(info.GetChangedEvent(), recorder, "C");

	info.CopyFrom(source);
	EXPECT_EQ(recorder.TakeLog(), "C");
	EXPECT_STREQ(info.GetName(), "Freq");
	EXPECT_STREQ(info.GetComment(), "Centre");

	info.CopyFrom(info);
	EXPECT_EQ(recorder.TakeLog(), "C");
	EXPECT_STREQ(info.GetName(), "Freq");

	info = source;
	EXPECT_EQ(recorder.TakeLog(), "C");
}

TEST(ObjectInfo, ACopyHasItsOwnTextsAndEvent)
{
	CEventRecorder recorder;
	auto* source = new CObjectInfo("A", "B");
	CScopedListener* listener = new CScopedListener(source->GetChangedEvent(), recorder, "source");
	CObjectInfo copy(*source);
	// The listener goes before its source, and the copy changes only after both are gone, so a
	// listener taken over from the source would show in the log.
	delete listener;
	delete source;

	copy.SetName("C");
	EXPECT_STREQ(copy.GetName(), "C");
	EXPECT_STREQ(copy.GetComment(), "B");
	EXPECT_EQ(recorder.GetLog(), "");
}

} // namespace
