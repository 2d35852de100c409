/*
 * Tests CCaptureCurve and its CCurveInfo. A curve starts with its own copy of the identity
 * function, stores a clone of each function set and fires its value-changed event after every set.
 * A CCurveInfo holds texts, an X and a Y axis and a default function. With no explicit default it
 * builds a constant at the Y axis default, caches it and drops it when either axis changes, while
 * an explicit default is a clone kept through axis changes. CopyFrom, assignment and copying
 * through IConstCurveInfo turn the source's constant into an explicit default; the plain copy
 * constructor keeps following its Y axis.
 */
#include "DataModel/Objects/ScopedListener.h"

#include "Pellix/DataModel/Objects/CCaptureCurve.h"
#include "Pellix/Math/CConstantFunction.h"
#include "Pellix/Math/TFunction.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using namespace Pellix::DataModel;
using namespace Pellix::DataModel::Objects;
using Pellix::Math::CConstantFunction;
using PellixTest::CEventRecorder;
using PellixTest::CScopedListener;

// A real-typed axis with unit Hz and null for both pointer arguments; only the name, range and
// default vary.
CParamInfo MakeAxis(const char* name, float min, float max, float defaultValue)
{
	return CParamInfo(kParamTypeReal, name, "Hz", nullptr, nullptr, min, max, defaultValue);
}

} // namespace

TEST(CaptureCurve, StartsAsTheIdentityWithOneInfoOfEmptyTextsAndRealZeroAxes)
{
	CCaptureCurve curve;
	// The identity returns its argument exactly, so EXPECT_EQ on floats holds for negatives and
	// zero too.
	for (float x : {-2.5f, 0.0f, 1.0f, 440.0f})
		EXPECT_EQ(curve.GetValue().Evaluate(x), x);
	// An owned copy, not the shared identity itself.
	EXPECT_NE(&curve.GetValue(), Pellix::Math::GetIdentityFunction());

	const ICaptureCurve& object = curve;
	EXPECT_EQ(&object.GetObjectInfo(), static_cast<const IConstObjectInfo*>(&object.GetInfo()));
	EXPECT_STREQ(object.GetInfo().GetName(), "");
	EXPECT_STREQ(object.GetInfo().GetComment(), "");
	for (const IConstParamInfo* axis : {&object.GetInfo().GetXAxisInfo(), &object.GetInfo().GetYAxisInfo()})
	{
		EXPECT_EQ(axis->GetType(), kParamTypeReal);
		EXPECT_EQ(axis->GetMin(), 0.0f);
		EXPECT_EQ(axis->GetMax(), 0.0f);
		EXPECT_EQ(axis->GetDefault(), 0.0f);
	}
}

TEST(CaptureCurve, SetValueStoresACloneAndNotifiesEveryCallAfterStoring)
{
	CCaptureCurve curve;
	CEventRecorder recorder;
	CScopedListener changed(curve.GetValueChangedEvent(),
	                        [&] { recorder.Record("V", curve.GetValue().Evaluate(7.0f)); });

	{
		CConstantFunction two(2.0f);
		curve.SetValue(two);
		// A clone rather than the argument's address; the block then ends the original before the
		// next check.
		EXPECT_NE(&curve.GetValue(), &two);
	}
	// The source is gone; the curve still evaluates its own clone.
	EXPECT_EQ(curve.GetValue().Evaluate(7.0f), 2.0f);
	curve.SetValue(CConstantFunction(2.0f));
	// The curve's own function: cloned before it is released (checked by the address sanitizer).
	curve.SetValue(curve.GetValue());
	EXPECT_EQ(curve.GetValue().Evaluate(-1.0f), 2.0f);

	// Three sets give three entries, each reading 2 at x = 7, so the listener sees the new
	// function, and setting an equal function still notifies.
	EXPECT_EQ(recorder.GetLog(), "V2, V2, V2");
}

TEST(CurveInfo, NullTextsStayNullAndSettersNotifyEvenForTheirOwnText)
{
	CCurveInfo info(nullptr, nullptr);
	// Unlike CObjectInfo, a CCurveInfo hands back null texts as null rather than as empty.
	EXPECT_EQ(info.GetName(), nullptr);
	EXPECT_EQ(info.GetComment(), nullptr);

	CEventRecorder recorder;
	CScopedListener changed(info.GetChangedEvent(), recorder, "C");
	info.SetName("Response");
	info.SetName(info.GetName());
	info.SetComment(nullptr);
	EXPECT_STREQ(info.GetName(), "Response");
	EXPECT_EQ(info.GetComment(), nullptr);
	// Three calls give three entries: setting its own name again and setting an already null
	// comment both notify.
	EXPECT_EQ(recorder.GetLog(), "C, C, C");
}

TEST(CurveInfo, TheDefaultConstantIsCachedUntilAnAxisChanges)
{
	CCurveInfo info("Gain", nullptr);
	CEventRecorder recorder;
	CScopedListener changed(info.GetChangedEvent(), recorder, "C");

	const Pellix::Math::IFunction* first = &info.GetDefaultFunction();
	EXPECT_EQ(first->Evaluate(100.0f), 0.0f);
	// The second call returns the same address, so the constant is cached rather than rebuilt;
	// with no axes set it gives 0 everywhere.
	EXPECT_EQ(&info.GetDefaultFunction(), first);

	info.SetYAxisInfo(MakeAxis("dB", -24.0f, 24.0f, 3.0f));
	EXPECT_EQ(recorder.TakeLog(), "C");
	EXPECT_EQ(info.GetDefaultFunction().Evaluate(-5.0f), 3.0f);
	EXPECT_EQ(info.GetDefaultFunction().Evaluate(1000.0f), 3.0f);

	// Changes made on the axis itself reach the info too.
	info.GetYAxisInfo().SetDefault(-6.0f);
	EXPECT_EQ(recorder.TakeLog(), "C");
	EXPECT_EQ(info.GetDefaultFunction().Evaluate(0.0f), -6.0f);

	// An X axis change also drops the constant; it is rebuilt at the same Y default.
	info.SetXAxisInfo(MakeAxis("Frequency", 20.0f, 20000.0f, 1000.0f));
	EXPECT_EQ(recorder.TakeLog(), "C");
	EXPECT_EQ(info.GetDefaultFunction().Evaluate(0.0f), -6.0f);
	EXPECT_EQ(info.GetXAxisInfo().GetMax(), 20000.0f);
}

TEST(CurveInfo, AnExplicitDefaultIsAClonePreferredOverTheConstant)
{
	std::unique_ptr<CCurveInfo> info;
	{
		CConstantFunction five(5.0f);
		info.reset(new CCurveInfo("Curve", "A comment", MakeAxis("X", 0.0f, 1.0f, 0.5f),
		                          MakeAxis("Y", -1.0f, 1.0f, 0.25f), &five));
	}
	// The explicit constant 5 wins over the Y default 0.25 and outlives five, so it is a clone.
	EXPECT_EQ(info->GetDefaultFunction().Evaluate(0.0f), 5.0f);
	info->GetYAxisInfo().SetDefault(1.0f);
	EXPECT_EQ(info->GetDefaultFunction().Evaluate(0.0f), 5.0f);
	EXPECT_STREQ(info->GetXAxisInfo().GetName(), "X");
	// MakeAxis gives every axis the unit Hz, so the Y axis reports it too.
	EXPECT_STREQ(info->GetYAxisInfo().GetUnit(), "Hz");
	EXPECT_STREQ(info->GetComment(), "A comment");

	CCurveInfo withoutDefault("Curve", nullptr, MakeAxis("X", 0.0f, 1.0f, 0.5f),
	                          MakeAxis("Y", 0.0f, 1.0f, 0.75f), nullptr);
	// A null default pointer falls back to the constant at the Y default, 0.75.
	EXPECT_EQ(withoutDefault.GetDefaultFunction().Evaluate(0.0f), 0.75f);
}

TEST(CurveInfo, CopyFromNotifiesOnceAndFreezesTheSourcesConstantAsAnExplicitDefault)
{
	CCurveInfo source("Source", "Its comment");
	source.SetXAxisInfo(MakeAxis("Frequency", 20.0f, 20000.0f, 1000.0f));
	source.SetYAxisInfo(MakeAxis("Gain", -24.0f, 24.0f, 2.0f));

	CCurveInfo target("Target", nullptr);
	CEventRecorder recorder;
	CScopedListener changed(target.GetChangedEvent(), recorder, "C");
	// Others listening to an axis still see its own change.
	CScopedListener yAxisChanged(target.GetYAxisInfo().GetChangedEvent(), recorder, "Y");
	target.CopyFrom(source);

	// The Y axis's own event fires first, then the info's changed event once for the whole copy.
	EXPECT_EQ(recorder.TakeLog(), "Y, C");
	EXPECT_STREQ(target.GetName(), "Source");
	EXPECT_STREQ(target.GetComment(), "Its comment");
	EXPECT_STREQ(target.GetXAxisInfo().GetName(), "Frequency");
	EXPECT_EQ(target.GetYAxisInfo().GetMin(), -24.0f);
	// The source's constant at its Y default of 2 is now the target's default.
	EXPECT_EQ(target.GetDefaultFunction().Evaluate(0.0f), 2.0f);

	// Explicit now: a later change of the target's Y default leaves it alone, but still notifies.
	target.GetYAxisInfo().SetDefault(9.0f);
	EXPECT_EQ(recorder.TakeLog(), "Y, C");
	EXPECT_EQ(target.GetDefaultFunction().Evaluate(0.0f), 2.0f);

	// The listener is attached once per axis after the copy, not twice.
	target.GetXAxisInfo().SetMin(30.0f);
	// One C per axis change; a listener attached twice would log C, C.
	EXPECT_EQ(recorder.TakeLog(), "C");

	// Assignment is the same copy.
	CCurveInfo assigned;
	assigned = source;
	EXPECT_STREQ(assigned.GetName(), "Source");
	EXPECT_EQ(assigned.GetDefaultFunction().Evaluate(0.0f), 2.0f);
	assigned.GetYAxisInfo().SetDefault(4.0f);
	EXPECT_EQ(assigned.GetDefaultFunction().Evaluate(0.0f), 2.0f);
}

TEST(CurveInfo, CopyFromItselfKeepsEverythingAndNotifiesOnce)
{
	CCurveInfo info("Name", "Comment");
	info.SetYAxisInfo(MakeAxis("Gain", -1.0f, 1.0f, 0.5f));
	// The default handed out is the cached constant, which the copy replaces.
	const Pellix::Math::IFunction& cached = info.GetDefaultFunction();
	EXPECT_EQ(cached.Evaluate(0.0f), 0.5f);

	CEventRecorder recorder;
	CScopedListener changed(info.GetChangedEvent(), recorder, "C");
	info.CopyFrom(info);

	EXPECT_EQ(recorder.TakeLog(), "C");
	EXPECT_STREQ(info.GetName(), "Name");
	EXPECT_STREQ(info.GetComment(), "Comment");
	EXPECT_STREQ(info.GetYAxisInfo().GetName(), "Gain");
	EXPECT_EQ(info.GetDefaultFunction().Evaluate(0.0f), 0.5f);
	info.GetYAxisInfo().SetDefault(0.0f);
	EXPECT_EQ(recorder.TakeLog(), "C");
	// Setting the Y default to 0 still notifies but leaves the default at 0.5, since the self-copy
	// froze it as explicit.
	EXPECT_EQ(info.GetDefaultFunction().Evaluate(0.0f), 0.5f);
}

TEST(CurveInfo, CopiesOutliveTheirSourceAndKeepOnlyAnExplicitDefault)
{
	std::unique_ptr<CCurveInfo> source(new CCurveInfo("Source", "Comment"));
	source->SetYAxisInfo(MakeAxis("Gain", -6.0f, 6.0f, 1.0f));
	const CConstantFunction eight(8.0f);
	std::unique_ptr<CCurveInfo> withDefault(new CCurveInfo(
	    "Explicit", nullptr, MakeAxis("X", 0.0f, 1.0f, 0.0f), MakeAxis("Y", 0.0f, 1.0f, 0.0f), &eight));

	CCurveInfo copy(*source);
	// Through the interface, the copy always ends with an explicit default.
	CCurveInfo copyThroughInterface(static_cast<const IConstCurveInfo&>(*source));
	CCurveInfo explicitCopy(*withDefault);
	// Both sources go before any check, so each copy must hold its own texts, axes and default.
	source.reset();
	withDefault.reset();

	EXPECT_STREQ(copy.GetName(), "Source");
	EXPECT_STREQ(copy.GetComment(), "Comment");
	EXPECT_STREQ(copy.GetYAxisInfo().GetName(), "Gain");
	EXPECT_NE(copy.GetYAxisInfo().GetValueToText(), nullptr);
	EXPECT_STREQ(copyThroughInterface.GetYAxisInfo().GetName(), "Gain");
	EXPECT_EQ(explicitCopy.GetDefaultFunction().Evaluate(0.0f), 8.0f);

	CEventRecorder recorder;
	CScopedListener changed(copy.GetChangedEvent(), recorder, "C");
	copy.GetYAxisInfo().SetDefault(3.0f);
	copyThroughInterface.GetYAxisInfo().SetDefault(3.0f);
	explicitCopy.GetYAxisInfo().SetDefault(3.0f);
	// Only copy is listened to, so its one SetDefault gives the single C.
	EXPECT_EQ(recorder.GetLog(), "C");
	EXPECT_EQ(copy.GetDefaultFunction().Evaluate(0.0f), 3.0f);
	// The plain copy follows its new Y default of 3, the interface copy keeps the source's frozen
	// 1 and the explicit copy keeps 8.
	EXPECT_EQ(copyThroughInterface.GetDefaultFunction().Evaluate(0.0f), 1.0f);
	EXPECT_EQ(explicitCopy.GetDefaultFunction().Evaluate(0.0f), 8.0f);
}
