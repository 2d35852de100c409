/*
 * Checks CParamInfo, which describes one parameter through a type, three texts, a range and a
 * value-to-text converter. Each test builds an info and may attach a CScopedListener to its
 * changed event, feeding a CEventRecorder. It then drives setters or copies and compares the
 * recorded log and the text TextOf gets from the info's converter. Together the tests fix when the
 * changed event fires, when an info owns or only borrows its converter, and that copies hold a
 * cloned converter, so they outlive their source.
 */
#include "DataModel/Objects/ScopedListener.h"

#include "Pellix/DataModel/Objects/CEnumToText.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/DataModel/Objects/CParamValueToText.h"

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace
{

using namespace Pellix::DataModel::Objects;
using PellixTest::CEventRecorder;
using PellixTest::CScopedListener;

// Renders value through the info's current converter and returns it as a std::string. The
// converter hands its buffer back through the reference argument, and the buffer is released here
// with delete[]. The info must have a converter, because the pointer is used without a null check.
std::string TextOf(const IConstParamInfo& info, float value)
{
	char* text = nullptr;
	info.GetValueToText()->ToText(text, value);
	std::string result(text);
	delete[] text;
	return result;
}

TEST(ParamInfo, TheDefaultConverterIsChosenByTheTypeAtConstructionOnly)
{
	// Maps a type number to the text that type's default converter gives for 2.6. Types 0, 1 and 3
	// round to "3", while types 2 and 7 print two decimals as "2.60".
	const struct
	{
		int type;
		const char* expected;
	} cases[] = {{0, "3"}, {1, "3"}, {2, "2.60"}, {3, "3"}, {7, "2.60"}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.type);
		CParamInfo info(c.type);
		EXPECT_EQ(info.GetType(), c.type);
		EXPECT_EQ(TextOf(info, 2.6f), c.expected);
	}

	// SetType changes only the reported type. An info built as kParamTypeInteger keeps its
	// rounding converter, so after switching to kParamTypeReal, 2.6 still prints "3".
	CParamInfo info(kParamTypeInteger);
	info.SetType(kParamTypeReal);
	EXPECT_EQ(TextOf(info, 2.6f), "3");
}

TEST(ParamInfo, NullTextsStayNullAndTheRangeIsNotChecked)
{
	// A minimum of 10 above a maximum of 1, and a default of 20 outside both, are stored exactly
	// as given. Callers must not rely on the info to order or clamp its range.
	CParamInfo info(kParamTypeReal, nullptr, nullptr, nullptr, nullptr, 10.0f, 1.0f, 20.0f);
	EXPECT_EQ(info.GetName(), nullptr);
	EXPECT_EQ(info.GetUnit(), nullptr);
	EXPECT_EQ(info.GetComment(), nullptr);
	EXPECT_EQ(info.GetMin(), 10.0f);
	EXPECT_EQ(info.GetMax(), 1.0f);
	EXPECT_EQ(info.GetDefault(), 20.0f);
}

TEST(ParamInfo, NumbersAndTypeNotifyOnlyOnARealChangeAndTextsOnEveryCall)
{
	CParamInfo info(kParamTypeReal, "Gain", "dB", nullptr, nullptr, -1.0f, 1.0f, 0.0f);
	CEventRecorder recorder;
	// The listener logs "C" with the minimum it reads inside the callback, so every entry shows
	// the state already in place when the event fires.
	CScopedListener changed(info.GetChangedEvent(), [&] { recorder.Record("C", info.GetMin()); });

	// Setting each number and the type to the value it already holds fires nothing. A NaN minimum
	// is also dropped without an event, which leaves the minimum at -1.
	info.SetMin(-1.0f);
	info.SetMax(1.0f);
	info.SetDefault(0.0f);
	info.SetType(kParamTypeReal);
	info.SetMin(NAN);
	EXPECT_EQ(recorder.TakeLog(), "");
	EXPECT_EQ(info.GetMin(), -1.0f);

	// Four real changes give four events, and each one logs the new minimum of -2. The event
	// therefore fires only after the field has been stored.
	info.SetMin(-2.0f);
	info.SetMax(2.0f);
	info.SetDefault(0.5f);
	info.SetType(kParamTypeInteger);
	EXPECT_EQ(recorder.TakeLog(), "C-2, C-2, C-2, C-2");

	// Each of the four text calls fires once, giving a count of 4. This includes handing a field
	// its own current pointer and passing null to a comment that is already null. The name still
	// reads "Gain" afterwards, so a setter may safely be passed its own storage.
	info.SetName("Gain");
	info.SetName(info.GetName());
	info.SetUnit(info.GetUnit());
	info.SetComment(nullptr);
	EXPECT_EQ(recorder.GetCount(), 4);
	EXPECT_STREQ(info.GetName(), "Gain");
	EXPECT_STREQ(info.GetUnit(), "dB");
	EXPECT_EQ(info.GetComment(), nullptr);
}

TEST(ParamInfo, CopyFromNotifiesOnceAfterTakingEveryFieldAndAClonedConverter)
{
	CParamInfo source(kParamTypeInteger, "Mode", "x", "c", new CEnumToText("Off;On"), 0.0f, 1.0f, 1.0f);
	CParamInfo info(kParamTypeReal, "Old", nullptr, nullptr, nullptr, -5.0f, 5.0f, 0.0f);
	CEventRecorder recorder;
	// The listener reads the name, unit and comment as texts and the type as a number. The single
	// entry "Mode/x/c1" shows that the event fires once, after every one of these fields has come
	// from the source.
	CScopedListener changed(info.GetChangedEvent(),
	                        [&]
	                        {
		                        recorder.Record(std::string(info.GetName()) + "/" + info.GetUnit() + "/" +
		                                            info.GetComment(),
		                                        info.GetType());
	                        });

	info.CopyFrom(source);

	EXPECT_EQ(recorder.GetLog(), "Mode/x/c1");
	EXPECT_EQ(info.GetMin(), 0.0f);
	EXPECT_EQ(info.GetMax(), 1.0f);
	EXPECT_EQ(info.GetDefault(), 1.0f);
	ASSERT_NE(info.GetValueToText(), nullptr);
	// The copy's converter is a different object from the source's, yet it still renders 1 as
	// "On". CopyFrom therefore clones the converter instead of sharing it.
	EXPECT_NE(info.GetValueToText(), source.GetValueToText());
	EXPECT_EQ(TextOf(info, 1.0f), "On");
}

TEST(ParamInfo, CopiesOwnAConverterCloneAndOutliveTheirSource)
{
	auto source = std::make_unique<CParamInfo>(kParamTypeInteger, "Mode", nullptr, nullptr,
	                                           new CEnumToText("Off;On"), 0.0f, 1.0f, 0.0f);
	CParamInfo copied(*source);
	CParamInfo viaInterface(static_cast<const IConstParamInfo&>(*source));
	CParamInfo assigned;
	assigned = *source;
	// Destroying the source leaves three copies made three ways: by the copy constructor, by the
	// constructor taking the interface, and by assignment. All three keep their name, null unit
	// and converter, so each owns its own storage.
	source.reset();

	for (const CParamInfo* info : {&copied, &viaInterface, &assigned})
	{
		EXPECT_STREQ(info->GetName(), "Mode");
		EXPECT_EQ(info->GetUnit(), nullptr);
		EXPECT_EQ(TextOf(*info, 0.0f), "Off");
	}
}

TEST(ParamInfo, CopyingFromItselfKeepsEverythingAndNotifiesOnce)
{
	CParamInfo info(kParamTypeInteger, "Mode", "u", "c", new CEnumToText("Off;On"), 0.0f, 1.0f, 0.0f);
	IParamValueToText* converter = info.GetValueToText();
	CEventRecorder recorder;
	CScopedListener changed(info.GetChangedEvent(), recorder, "C");

	// Self-copy through CopyFrom and through assignment fires once per call, which gives two
	// entries. The converter pointer stays unchanged, so a self-copy neither frees nor replaces
	// the converter it already holds.
	info.CopyFrom(info);
	info = info;

	EXPECT_EQ(recorder.GetLog(), "C, C");
	EXPECT_STREQ(info.GetName(), "Mode");
	EXPECT_EQ(info.GetValueToText(), converter);
	EXPECT_EQ(TextOf(info, 1.0f), "On");
}

TEST(ParamInfo, ASourceWithoutAConverterLeavesTheCopyWithoutOne)
{
	CParamInfo source;
	// Installing null with ownership leaves the source without any converter. CopyFrom and the
	// copy constructor then also leave the copy without one, rather than creating a default
	// converter.
	source.SetValueToText(nullptr, true);
	CParamInfo info;
	info.CopyFrom(source);
	EXPECT_EQ(info.GetValueToText(), nullptr);
	CParamInfo copy(info);
	EXPECT_EQ(copy.GetValueToText(), nullptr);
}

TEST(ParamInfo, SetValueToTextDeletesOnlyOwnedConvertersAndKeepsTheOneItIsGivenBack)
{
	CEnumToText borrowed("A;B");
	CParamInfo info;
	CEventRecorder recorder;
	CScopedListener changed(info.GetChangedEvent(), recorder, "C");

	// Ownership false installs a borrowed converter, so the info must not delete it. Installing
	// the same pointer a second time still fires.
	info.SetValueToText(&borrowed, false);
	info.SetValueToText(&borrowed, false);
	EXPECT_EQ(TextOf(info, 1.0f), "B");

	auto* owned = new CEnumToText("X;Y");
	info.SetValueToText(owned, true);
	// Handing the owned converter back must not free it first.
	info.SetValueToText(owned, true);
	EXPECT_EQ(TextOf(info, 0.0f), "X");
	// Every SetValueToText call fires, even one that installs the pointer the info already holds.
	// Two borrowed calls plus two owned calls give the four entries.
	EXPECT_EQ(recorder.GetLog(), "C, C, C, C");
	// The borrowed converter is still usable (ASan reports a wrong delete).
	char* text = nullptr;
	borrowed.ToText(text, 0.0f);
	EXPECT_STREQ(text, "A");
	delete[] text;
}

} // namespace
