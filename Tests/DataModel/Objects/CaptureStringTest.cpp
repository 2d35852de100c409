/*
 * Checks a capture string and its string info through their public calls. The string reads empty
 * until it is set, keeps a new text only when it differs from the one it holds, and fires its
 * value-changed event after the text is stored. CRecordingString writes each store step into the
 * same recorder that the listeners write to, so one log shows whether storing came before
 * notifying. The info tests cover the setters, both CopyFrom overloads, copy construction and the
 * fixed-text string.
 */
#include "DataModel/Objects/ScopedListener.h"

#include "Pellix/DataModel/Objects/CCaptureString.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

using namespace Pellix::DataModel;
using namespace Pellix::DataModel::Objects;
using PellixTest::CEventRecorder;
using PellixTest::CScopedListener;

// Records every text that reaches the overridable store step.
class CRecordingString : public CCaptureString
{
public:
	// The recorder is held by reference, so it must outlive this object; each test declares it
	// first.
	explicit CRecordingString(CEventRecorder& recorder) : m_Recorder(recorder) {}

protected:
	// The cases below show that SetValue reaches this only when the text really changes. It logs
	// "store:" with the text, or "null" for a null pointer, before the base keeps the text.
	void StoreValue(const char* text) override
	{
		m_Recorder.Record(std::string("store:") + (text != nullptr ? text : "null"));
		// Without this call the base never takes the text, and GetValue would keep returning the
		// old one.
		CCaptureString::StoreValue(text);
	}

private:
	CEventRecorder& m_Recorder;
};

} // namespace

TEST(CaptureString, StartsEmptyWithOneInfoOfEmptyTexts)
{
	CCaptureString string;
	const ICaptureString& object = string;
	ASSERT_NE(object.GetValue(), nullptr);
	EXPECT_STREQ(object.GetValue(), "");
	// Both accessors lead to one info object, seen through two interfaces.
	EXPECT_EQ(&object.GetObjectInfo(), static_cast<const IConstObjectInfo*>(&object.GetInfo()));
	EXPECT_STREQ(object.GetInfo().GetName(), "");
	EXPECT_STREQ(object.GetInfo().GetComment(), "");
	EXPECT_STREQ(object.GetInfo().GetDefaultValue(), "");
}

TEST(CaptureString, OnlyARealChangeIsStoredAndNotifiedAfterStoring)
{
	CEventRecorder recorder;
	CRecordingString string(recorder);
	// The listener reads the value when it is notified, so "V:Hello" after "store:Hello" proves
	// the text was already stored.
	CScopedListener changed(string.GetValueChangedEvent(),
	                        [&] { recorder.Record(std::string("V:") + string.GetValue()); });

	// Cases in order: each result depends on the text held before.
	const struct
	{
		const char* text;
		// The events that one step should log, joined with ", "; an empty text means nothing was
		// stored or notified.
		const char* log;
	} cases[] = {
	    {nullptr, ""},
	    {"", ""},
	    {"Hello", "store:Hello, V:Hello"},
	    {"Hello", ""},
	    {"Hello!", "store:Hello!, V:Hello!"},
	    {nullptr, "store:null, V:"},
	    {"", ""},
	};
	for (const auto& item : cases)
	{
		SCOPED_TRACE(item.text != nullptr ? item.text : "null");
		string.SetValue(item.text);
		// TakeLog empties the recorder, so each case sees only its own events. Null after "Hello"
		// logs "store:null, V:" because it clears the text, while null or "" on an empty string
		// logs nothing.
		EXPECT_EQ(recorder.TakeLog(), item.log);
		// A null text always reads back as "".
		EXPECT_STREQ(string.GetValue(), item.text != nullptr ? item.text : "");
	}

	string.SetValue("Same");
	// Clearing here keeps the store and notification of "Same" out of the check below.
	recorder.Clear();
	// The object's own text is equal to itself: nothing is stored, so nothing is freed under it.
	string.SetValue(string.GetValue());
	EXPECT_EQ(recorder.GetLog(), "");
	EXPECT_STREQ(string.GetValue(), "Same");
}

TEST(CaptureString, TheInfoDoesNotDriveTheValue)
{
	CCaptureString string;
	CEventRecorder recorder;
	CScopedListener changed(string.GetValueChangedEvent(), recorder, "V");
	// Setting the default text neither changes the value nor fires the value event.
	string.GetInfo().SetDefaultValue("abc");
	EXPECT_STREQ(string.GetValue(), "");
	EXPECT_EQ(recorder.GetLog(), "");
}

TEST(StringInfo, SettersNotifyAlwaysAndCopyFromNotifiesOnce)
{
	CStringInfo info;
	CEventRecorder recorder;
	CScopedListener changed(info.GetChangedEvent(), recorder, "C");

	// Every setter notifies even when the new text equals the old one, so these five calls give
	// five "C". A null default reads back as "".
	info.SetDefaultValue("abc");
	info.SetDefaultValue(info.GetDefaultValue());
	info.SetName("Name");
	info.SetName(info.GetName());
	info.SetDefaultValue(nullptr);
	EXPECT_EQ(recorder.TakeLog(), "C, C, C, C, C");
	EXPECT_STREQ(info.GetName(), "Name");
	EXPECT_STREQ(info.GetDefaultValue(), "");

	CStringInfo source;
	source.SetName("Source");
	source.SetComment("Comment");
	source.SetDefaultValue("abc");
	// The cast picks the string-info overload, which copies name, comment and default text with
	// one notification.
	info.CopyFrom(static_cast<const IConstStringInfo&>(source));
	EXPECT_EQ(recorder.TakeLog(), "C");
	EXPECT_STREQ(info.GetName(), "Source");
	EXPECT_STREQ(info.GetComment(), "Comment");
	EXPECT_STREQ(info.GetDefaultValue(), "abc");

	// The name-and-comment copy of the base stays reachable and leaves the default text alone.
	CStringInfo other;
	other.SetName("Other");
	// The cast picks the base overload: name and comment come from other (its comment reads ""),
	// and the default text stays "abc".
	info.CopyFrom(static_cast<const IConstObjectInfo&>(other));
	EXPECT_EQ(recorder.TakeLog(), "C");
	EXPECT_STREQ(info.GetName(), "Other");
	EXPECT_STREQ(info.GetComment(), "");
	EXPECT_STREQ(info.GetDefaultValue(), "abc");

	// Copying from itself still notifies once and keeps its texts.
	info.CopyFrom(static_cast<const IConstStringInfo&>(info));
	EXPECT_EQ(recorder.TakeLog(), "C");
	EXPECT_STREQ(info.GetName(), "Other");
	EXPECT_STREQ(info.GetDefaultValue(), "abc");
}

TEST(StringInfo, ConstructionFromTheInterfaceLeavesTheDefaultTextWhileCopiesKeepIt)
{
	std::unique_ptr<CStringInfo> source(new CStringInfo());
	source->SetName("Source");
	source->SetComment("Comment");
	source->SetDefaultValue("abc");

	// Built from the interface, it takes the name and comment but leaves the default text empty,
	// unlike the copy constructor and assignment below.
	CStringInfo fromInterface(static_cast<const IConstStringInfo&>(*source));
	CStringInfo copy(*source);
	CStringInfo assigned;
	assigned = *source;
	// The source is destroyed before any read, so each copy must hold texts of its own.
	source.reset();

	EXPECT_STREQ(fromInterface.GetName(), "Source");
	EXPECT_STREQ(fromInterface.GetComment(), "Comment");
	EXPECT_STREQ(fromInterface.GetDefaultValue(), "");
	for (const CStringInfo* info : {&copy, &assigned})
	{
		EXPECT_STREQ(info->GetName(), "Source");
		EXPECT_STREQ(info->GetComment(), "Comment");
		EXPECT_STREQ(info->GetDefaultValue(), "abc");
	}
}

namespace
{

TEST(ConstCaptureString, AFixedTextIsBuiltDirectlyAndNullReadsEmpty)
{
	const Pellix::DataModel::Objects::CConstCaptureString fixed("fixed");
	const Pellix::DataModel::Objects::CConstCaptureString empty(nullptr);
	EXPECT_STREQ(fixed.GetValue(), "fixed");
	EXPECT_STREQ(empty.GetValue(), "");
	// A fixed string is never capturing, and nullptr given at construction reads as "".
	EXPECT_FALSE(fixed.IsCapturing());
}

} // namespace
