/*
 * Tests a plain capture parameter's clamping, its two value events and its gesture flag, and an
 * adapter that shows a math constant as a parameter. The fixture logs "V" for value-changed and
 * "S" for value-set. Value-changed fires only when the stored value differs, and it comes before
 * value-set.
 */
#include "DataModel/Objects/ScopedListener.h"

#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/DataModel/Objects/CConstantToCaptureParamAdapter.h"
#include "Pellix/Math/CConstant.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace
{

using namespace Pellix::DataModel;
using namespace Pellix::DataModel::Objects;
using PellixTest::CEventRecorder;
using PellixTest::CScopedListener;

// Records "V<value>" for value-changed and "S<value>" for value-set.
struct CaptureParamFixture : testing::Test
{
	CaptureParamFixture()
	    : changed(param.GetValueChangedEvent(), [this] { recorder.Record("V", param.GetValue()); }),
	      set(param.GetValueSetEvent(), [this] { recorder.Record("S", param.GetValue()); })
	{
	}

	void SetRange(float min, float max)
	{
		param.GetParamInfo().SetMin(min);
		param.GetParamInfo().SetMax(max);
	}

	CCaptureParam param;
	CEventRecorder recorder;
	CScopedListener changed;
	CScopedListener set;
};

TEST_F(CaptureParamFixture, ANewParameterIsARealZeroToZeroRangeThatClampsEveryWriteToZero)
{
	const IConstParamInfo& info = param.GetInfo();
	// The object info and the parameter info are the same object.
	EXPECT_EQ(&param.GetObjectInfo(), static_cast<const IConstObjectInfo*>(&info));
	EXPECT_EQ(info.GetType(), kParamTypeReal);
	EXPECT_EQ(info.GetMin(), 0.0f);
	EXPECT_EQ(info.GetMax(), 0.0f);
	EXPECT_FALSE(param.IsCapturing());

	param.SetValue(5.0f);
	EXPECT_EQ(param.GetValue(), 0.0f);
	// The default range [0, 0] clamps 5 to 0, which matches the stored 0, so only value-set fires.
	EXPECT_EQ(recorder.GetLog(), "S0");
}

TEST_F(CaptureParamFixture, ValueChangedFiresOnlyOnARealChangeAndValueSetOnEveryWrite)
{
	SetRange(0.0f, 10.0f);
	param.SetValue(3.0f);
	recorder.Clear();

	param.SetValue(3.0f);
	param.SetValue(12.0f);
	param.SetValue(12.0f);
	param.SetValue(-1.0f);

	// 3 again: S3 only. 12 clamps to 10: V10, S10. 12 again: S10 only. −1 clamps to 0: V0, S0.
	EXPECT_EQ(recorder.GetLog(), "S3, V10, S10, S10, V0, S0");
}

TEST_F(CaptureParamFixture, NaNAndAnInvertedRangeEndAtTheMaximum)
{
	SetRange(0.0f, 10.0f);
	param.SetValue(std::numeric_limits<float>::quiet_NaN());
	// NaN is stored as the maximum, 10.
	EXPECT_EQ(param.GetValue(), 10.0f);

	SetRange(8.0f, 2.0f);
	for (float written : {0.0f, 5.0f, 9.0f})
	{
		param.SetValue(written);
		// With min 8 above max 2, every write ends at 2.
		EXPECT_EQ(param.GetValue(), 2.0f);
	}
}

TEST_F(CaptureParamFixture, NarrowingTheRangeDoesNotReclampTheStoredValue)
{
	SetRange(0.0f, 10.0f);
	param.SetValue(8.0f);
	recorder.Clear();

	param.GetParamInfo().SetMax(5.0f);
	// Narrowing the range leaves the stored 8 and fires nothing; only the next write clamps it.
	EXPECT_EQ(param.GetValue(), 8.0f);
	EXPECT_EQ(recorder.GetLog(), "");

	param.SetValue(8.0f);
	EXPECT_EQ(param.GetValue(), 5.0f);
	EXPECT_EQ(recorder.GetLog(), "V5, S5");
}

TEST(CaptureParam, GestureHasNoDepthAndFiresAfterTheFlagChanged)
{
	CCaptureParam param;
	CEventRecorder recorder;
	CScopedListener started(param.GetCaptureStartedEvent(),
	                        [&] { recorder.Record("S", param.IsCapturing() ? 1 : 0); });
	CScopedListener ended(param.GetCaptureEndedEvent(),
	                      [&] { recorder.Record("E", param.IsCapturing() ? 1 : 0); });

	param.StopCapture();
	param.StartCapture();
	param.StartCapture();
	param.StopCapture();
	param.StopCapture();

	// A stop with no gesture and a second start do nothing. Each event sees the flag already
	// changed.
	EXPECT_EQ(recorder.GetLog(), "S1, E0");
}

TEST(ConstantToCaptureParamAdapter, ReadsTheConstantOnEveryCallWithoutEvents)
{
	CConstantToCaptureParamAdapter empty;
	// An adapter with no constant reads 0.
	EXPECT_EQ(empty.GetValue(), 0.0f);
	EXPECT_EQ(empty.GetInfo().GetType(), kParamTypeReal);
	EXPECT_FALSE(empty.IsCapturing());

	Pellix::Math::CConstant constant(1.5f);
	{
		CConstantToCaptureParamAdapter adapter(&constant, 0);
		EXPECT_EQ(adapter.GetValue(), 1.5f);
		constant.SetValue(-2.0f);
		// The adapter reads the constant on each call, so the later −2 shows through.
		EXPECT_EQ(adapter.GetValue(), -2.0f);
	}
	// A borrowed constant outlives the adapter (ASan reports a wrong delete).
	EXPECT_EQ(constant.GetValue(), -2.0f);

	CConstantToCaptureParamAdapter owning(new Pellix::Math::CConstant(4.0f), 1);
	EXPECT_EQ(owning.GetValue(), 4.0f);
}

} // namespace
