/*
 * Checks a capture surface, whose value is a two-argument function, and its surface info with X, Y
 * and Z axes. The value starts as a private copy of the average function. SetValue stores a clone
 * and notifies on every call, even when it is given the surface's own function. The info forwards
 * each axis change as one changed event and sends one event per copy; copies listen only to their
 * own axes, and null name and comment texts stay null.
 */
#include "DataModel/Objects/ScopedListener.h"

#include "Pellix/DataModel/Objects/CCaptureSurface.h"
#include "Pellix/Math/CConstantBinaryFunction.h"
#include "Pellix/Math/TBinaryFunction.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

using namespace Pellix::DataModel;
using namespace Pellix::DataModel::Objects;
using PellixTest::CEventRecorder;
using PellixTest::CScopedListener;

// Builds a real-typed axis whose default equals its minimum; the unit and the two texts after it
// are null.
CParamInfo MakeAxis(const char* name, float min, float max)
{
	return CParamInfo(kParamTypeReal, name, nullptr, nullptr, nullptr, min, max, min);
}

} // namespace

TEST(CaptureSurface, StartsAsTheAverageWithOneInfoOfRealZeroAxes)
{
	CCaptureSurface surface;
	// The average of 2 and 4 is 3, and the average of -1 and 0 is -0.5.
	EXPECT_EQ(surface.GetValue().Evaluate(2.0f, 4.0f), 3.0f);
	EXPECT_EQ(surface.GetValue().Evaluate(-1.0f, 0.0f), -0.5f);
	// The surface holds its own function object, not the shared average function.
	EXPECT_NE(&surface.GetValue(), Pellix::Math::GetAverageFunction());

	const ICaptureSurface& object = surface;
	EXPECT_EQ(&object.GetObjectInfo(), static_cast<const IConstObjectInfo*>(&object.GetInfo()));
	EXPECT_STREQ(object.GetInfo().GetName(), "");
	const IConstSurfaceInfo& info = object.GetInfo();
	// The default axes are real-typed, with min and max both 0.
	for (const IConstParamInfo* axis : {&info.GetXAxisInfo(), &info.GetYAxisInfo(), &info.GetZAxisInfo()})
	{
		EXPECT_EQ(axis->GetType(), kParamTypeReal);
		EXPECT_EQ(axis->GetMin(), 0.0f);
		EXPECT_EQ(axis->GetMax(), 0.0f);
	}
}

TEST(CaptureSurface, SetValueStoresACloneAndNotifiesEveryCallAfterStoring)
{
	CCaptureSurface surface;
	CEventRecorder recorder;
	// The listener evaluates at (1, 2), so the log shows which function was stored when the event
	// fired.
	CScopedListener changed(surface.GetValueChangedEvent(),
	                        [&] { recorder.Record("V", surface.GetValue().Evaluate(1.0f, 2.0f)); });

	{
		// Declared in an inner scope so it is destroyed before the check below, which then relies
		// on the clone.
		Pellix::Math::CConstantBinaryFunction four(4.0f);
		surface.SetValue(four);
	}
	EXPECT_EQ(surface.GetValue().Evaluate(9.0f, 9.0f), 4.0f);
	// The surface's own function: cloned before it is released (checked by the address sanitizer).
	surface.SetValue(surface.GetValue());
	EXPECT_EQ(surface.GetValue().Evaluate(0.0f, 0.0f), 4.0f);

	// Two calls give two notifications, although the second set the same function.
	EXPECT_EQ(recorder.GetLog(), "V4, V4");
}

TEST(SurfaceInfo, EveryAxisChangeAndEveryCopyNotifiesExactlyOnce)
{
	CSurfaceInfo info("Spectrum", nullptr);
	CEventRecorder recorder;
	CScopedListener changed(info.GetChangedEvent(), recorder, "C");

	info.SetXAxisInfo(MakeAxis("Time", -1.0f, 0.0f));
	info.SetYAxisInfo(MakeAxis("Frequency", 20.0f, 20000.0f));
	info.SetZAxisInfo(MakeAxis("Level", -96.0f, 0.0f));
	// The axis reference is mutable, and its change reaches the info's event as the fourth "C".
	info.GetZAxisInfo().SetMax(6.0f);
	EXPECT_EQ(recorder.TakeLog(), "C, C, C, C");
	EXPECT_STREQ(info.GetYAxisInfo().GetName(), "Frequency");
	EXPECT_EQ(info.GetZAxisInfo().GetMax(), 6.0f);

	CSurfaceInfo source("Source", "Comment");
	source.SetXAxisInfo(MakeAxis("A", 1.0f, 2.0f));
	source.SetYAxisInfo(MakeAxis("B", 3.0f, 4.0f));
	source.SetZAxisInfo(MakeAxis("C", 5.0f, 6.0f));
	// The whole copy gives one event, not one per axis or text.
	info.CopyFrom(source);
	EXPECT_EQ(recorder.TakeLog(), "C");
	EXPECT_STREQ(info.GetName(), "Source");
	EXPECT_STREQ(info.GetComment(), "Comment");
	EXPECT_STREQ(info.GetXAxisInfo().GetName(), "A");
	EXPECT_EQ(info.GetYAxisInfo().GetMax(), 4.0f);
	EXPECT_EQ(info.GetZAxisInfo().GetMin(), 5.0f);

	// Still one listener entry per axis after the copy.
	info.GetYAxisInfo().SetMin(0.0f);
	// A single "C" shows the copy did not add a second listener to the Y axis.
	EXPECT_EQ(recorder.TakeLog(), "C");

	// Copying itself and naming itself with its own texts keep them.
	info.CopyFrom(info);
	info.SetName(info.GetName());
	info.SetComment(info.GetComment());
	// Each of the three calls notifies, and the texts survive being set from their own storage.
	EXPECT_EQ(recorder.TakeLog(), "C, C, C");
	EXPECT_STREQ(info.GetName(), "Source");
	EXPECT_STREQ(info.GetComment(), "Comment");
	EXPECT_STREQ(info.GetZAxisInfo().GetName(), "C");
}

TEST(SurfaceInfo, NullTextsStayNullAndCopiesOutliveTheirSource)
{
	CSurfaceInfo empty(nullptr, nullptr);
	EXPECT_EQ(empty.GetName(), nullptr);
	// Unlike the string info, null texts read back as null rather than "".
	EXPECT_EQ(empty.GetComment(), nullptr);

	std::unique_ptr<CSurfaceInfo> source(new CSurfaceInfo("Source", nullptr));
	source->SetZAxisInfo(MakeAxis("Level", -48.0f, 0.0f));
	CSurfaceInfo copy(*source);
	CSurfaceInfo copyThroughInterface(static_cast<const IConstSurfaceInfo&>(*source));
	CSurfaceInfo assigned;
	assigned = *source;
	// Destroying the source before the reads checks that every copy owns its texts and axes.
	source.reset();

	for (const CSurfaceInfo* info : {&copy, &copyThroughInterface, &assigned})
	{
		EXPECT_STREQ(info->GetName(), "Source");
		EXPECT_EQ(info->GetComment(), nullptr);
		EXPECT_STREQ(info->GetZAxisInfo().GetName(), "Level");
		EXPECT_NE(info->GetZAxisInfo().GetValueToText(), nullptr);
	}

	// Each copy listens to its own axes.
	CEventRecorder recorder;
	CScopedListener changed(copy.GetChangedEvent(), recorder, "C");
	copy.GetXAxisInfo().SetMax(1.0f);
	copyThroughInterface.GetXAxisInfo().SetMax(1.0f);
	// Only the copy's own axis reaches its listener; the change on the other copy logs nothing.
	EXPECT_EQ(recorder.GetLog(), "C");
}
