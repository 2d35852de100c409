// The surface colour map: where it samples the surface and how the samples land in its buffer and on
// the widget, the colours of values beyond the Z axis, its settings and extra pixels, and the bounds
// on its samples and on what a draw without samples shows.

#include "Pellix/DataModel/GUIWidgets/CGUISurfaceColorMap.h"
#include "Pellix/DataModel/GUIWidgets/PlotFunctions.h"
#include "Pellix/DataModel/Objects/CCaptureSurface.h"
#include "Pellix/Graphics/CHSVColorGradient.h"

#include "Audio/DSP/AllocationCounter.h"
#include "DataModel/Objects/ScopedListener.h"
#include "Support/CallableFunctions.h"
#include "Support/RecordingDrawSurface.h"
#include "Support/WidgetTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace PellixTest
{
namespace
{

using Pellix::Core::C2DPoint;
using Pellix::DataModel::GUIWidgets::CGUISurfaceColorMap;
using Pellix::DataModel::GUIWidgets::CGUISurfaceColorMapDrawer;
using Pellix::DataModel::Objects::CCaptureSurface;
using Pellix::Graphics::CColor;

// The buffer word of a colour: bytes B, G, R, 255 in memory.
uint32_t Word(const CColor& color)
{
	// Alpha 255 goes in the top byte, then red, green and blue, each in 8 bits. So CColor(10, 20,
	// 30) becomes 0xFF0A141E.
	return 0xFF000000u | (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) | uint32_t{color.b};
}

// The word the map's gradient gives a Z position, from a gradient of its own.
uint32_t WordAt(float z, const CColor& low = CColor(0, 0, 0), const CColor& high = CColor(255, 255, 255))
{
	// This gradient is separate from the map's, so expected words don't come from the code under
	// test. Its default ends, black and white, are the map's own defaults: setting them later
	// raises no settings event.
	Pellix::Graphics::CHSVColorGradient gradient;
	gradient.SetStartColor(low);
	gradient.SetEndColor(high);
	CColor color;
	gradient.GetColorAt(color, z);
	return Word(color);
}

// The pixel (x, y) of the last bitmap drawn, row 0 at the top.
uint32_t PixelOf(const CRecordingDrawSurface& surface, int x, int y)
{
	const Pellix::Graphics::IBitmap& bitmap = *surface.GetLastBitmap();
	// Pixels are read row-major with the width as the stride and no row padding. On a 200-wide
	// bitmap, (199, 0) is word 199 and (0, 99) is word 19800.
	return static_cast<const uint32_t*>(bitmap.GetConstBits())[y * bitmap.GetSize().x + x];
}

// A surface whose three axes run linearly from 0 to 1, so that the Z position at the positions
// (x, y) is f(x, y); the map stands at (20, 30).
class SurfaceColorMap : public CWidgetTest
{
protected:
	SurfaceColorMap()
	{
		// All three axes run from 0 to 1, so a surface value is also its position on the colour
		// gradient.
		for (auto* axis : {&surface.GetInfo().GetXAxisInfo(), &surface.GetInfo().GetYAxisInfo(),
		                   &surface.GetInfo().GetZAxisInfo()})
		{
			axis->SetMin(0.0f);
			axis->SetMax(1.0f);
		}
		// The corners give 0.1 at (0, 0), 0.4 at (1, 0), 0.7 at (0, 1) and 1.0 at (1, 1). The
		// tests below check these four values.
		SetFunction([](float x, float y) { return 0.1f + 0.3f * x + 0.6f * y; });
	}

	CGUISurfaceColorMap& AddMap(int width, int height)
	{
		// The tree holds the widget, and the looping tests remove it with Destroy. Taking the
		// invalidations here clears the repaints from adding and sizing, so later checks see only
		// their own.
		CGUISurfaceColorMap& map = tree.Add(new CGUISurfaceColorMap(surface), 20, 30);
		map.SetSize(C2DPoint(width, height));
		tree.TakeInvalidations();
		return map;
	}
	// The surface's value from now on; its evaluations are counted from here.
	void SetFunction(std::function<float(float, float)> f)
	{
		function = std::make_unique<CCallableBinaryFunction>(std::move(f));
		surface.SetValue(*function);
		// The count is cleared after SetValue, so any evaluations made while the value is set are
		// not counted against a draw.
		function->ClearEvaluationCount();
	}

	CCaptureSurface surface;
	std::unique_ptr<CCallableBinaryFunction> function;
};

TEST_F(SurfaceColorMap, SamplesEveryPixelAtRateOneWithYGrowingUpwards)
{
	CGUISurfaceColorMap& map = AddMap(200, 100);
	CRecordingDrawSurface recording;
	// At rate 1 the buffer is the widget's size and the source rectangle equals the destination,
	// one evaluation per pixel: 200 × 100 = 20000.
	map.GetGraphics()->Draw(recording, nullptr);
	EXPECT_EQ(recording.GetLog(), "DrawBitmapStretched(200x100x32, (0,0,200,100), (0,0,200,100))");
	EXPECT_EQ(function->GetEvaluationCount(), 200 * 100);
	// Bitmap row 99 is the bottom and holds surface y = 0; row 0 holds y = 1. Column 199 holds x =
	// 1, so both ends of each axis are sampled.
	EXPECT_EQ(PixelOf(recording, 0, 99), WordAt(0.1f));
	EXPECT_EQ(PixelOf(recording, 199, 99), WordAt(0.4f));
	EXPECT_EQ(PixelOf(recording, 0, 0), WordAt(0.7f));
	EXPECT_EQ(PixelOf(recording, 199, 0), WordAt(1.0f));

	// The same picture on a real surface, unscaled.
	Pellix::Graphics::CDIBBitmap target(C2DPoint(200, 100), 32);
	// A 32-bit bitmap of the widget's size takes the stretch at 1:1, so its words must match the
	// gradient's.
	std::unique_ptr<Pellix::Graphics::IDrawSurface> drawn(target.CreateDrawSurface());
	map.GetGraphics()->Draw(*drawn, nullptr);
	const uint32_t* pixels = static_cast<const uint32_t*>(target.GetConstBits());
	EXPECT_EQ(pixels[99 * 200 + 0], WordAt(0.1f));
	EXPECT_EQ(pixels[0 * 200 + 199], WordAt(1.0f));
}

TEST_F(SurfaceColorMap, TheRateOrAStepCountSetsTheSamplesStretchedOverTheWidget)
{
	// Expected logs: rate 0.5 samples 100 × 50 into the top-left of a 200 × 100 buffer. Five X
	// steps give 5 columns of 100 rows. Rate 2 on a 50 × 100 map grows the buffer to 100 × 200.
	struct SCase
	{
		const char* name;
		C2DPoint size;
		float rate;
		int xSteps;
		const char* drawing;
	} const cases[] = {
	    {"rate 0.5", C2DPoint(200, 100), 0.5f, -1,
	     "DrawBitmapStretched(200x100x32, (0,0,100,50), (0,0,200,100))"},
	    {"5 X steps", C2DPoint(200, 100), 1.0f, 5,
	     "DrawBitmapStretched(200x100x32, (0,0,5,100), (0,0,200,100))"},
	    {"rate 2, taller than wide", C2DPoint(50, 100), 2.0f, -1,
	     "DrawBitmapStretched(100x200x32, (0,0,100,200), (0,0,50,100))"},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		CGUISurfaceColorMap& map = AddMap(c.size.x, c.size.y);
		map.GetGraphics()->SetSampleRate(c.rate);
		map.GetViewer().GetXAxisConfig().SetStepsCount(c.xSteps);
		// Cleared after the settings change, so only the draw's evaluations are counted.
		function->ClearEvaluationCount();
		CRecordingDrawSurface recording;
		map.GetGraphics()->Draw(recording, nullptr);
		EXPECT_EQ(recording.GetLog(), c.drawing);
		// Every sample of the source rectangle is computed: none keeps the buffer's zeroed alpha.
		const Pellix::Graphics::IBitmap& buffer = *recording.GetLastBitmap();
		long samples = 0;
		// Pixels outside the source rectangle keep zero alpha. Counting opaque pixels therefore
		// gives the rectangle's area, e.g. 100 × 50 = 5000 at rate 0.5.
		for (int y = 0; y < buffer.GetSize().y; ++y)
			for (int x = 0; x < buffer.GetSize().x; ++x)
				if ((PixelOf(recording, x, y) >> 24) == 255)
					++samples;
		EXPECT_EQ(function->GetEvaluationCount(), samples);
		// An X step count above zero overrides the rate for the columns; -1 leaves them to the
		// rate. The five-step case gives 5 × 100 = 500 samples.
		const int columns = c.xSteps > 0 ? c.xSteps : static_cast<int>(c.size.x * c.rate);
		EXPECT_EQ(samples, static_cast<long>(columns) * static_cast<int>(c.size.y * c.rate));
		// The bottom row is y = 0.
		EXPECT_EQ(PixelOf(recording, 0, static_cast<int>(c.size.y * c.rate) - 1), WordAt(0.1f));
		// The map is removed, so the next case adds a fresh one with default settings at the same
		// place.
		tree.Destroy(map);
	}
}

TEST_F(SurfaceColorMap, ValuesBeyondTheZAxisShowTheLowOrTheHighColour)
{
	CGUISurfaceColorMap& map = AddMap(20, 10);
	const CColor low(10, 20, 30);
	const CColor high(200, 100, 50);
	map.GetGraphics()->SetLowColor(low);
	map.GetGraphics()->SetHighColor(high);
	struct SCase
	{
		float z;
		uint32_t word;
	} const cases[] = {
	    {-5.0f, WordAt(0.0f, low, high)}, {7.0f, WordAt(1.0f, low, high)}, {0.5f, WordAt(0.5f, low, high)}};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.z);
		const float z = c.z;
		// The same map is kept; only the surface's value changes, and the next draw resamples it.
		SetFunction([z](float, float) { return z; });
		CRecordingDrawSurface recording;
		map.GetGraphics()->Draw(recording, nullptr);
		// Two corners and an inner pixel: the whole 20 × 10 picture is one colour.
		for (C2DPoint at : {C2DPoint(0, 0), C2DPoint(19, 9), C2DPoint(7, 3)})
			EXPECT_EQ(PixelOf(recording, at.x, at.y), c.word);
	}
}

TEST_F(SurfaceColorMap, SettingsNotifyOnAChangeOnlyAndShowAtTheNextRepaint)
{
	CGUISurfaceColorMap& map = AddMap(20, 10);
	CGUISurfaceColorMapDrawer& painter = *map.GetGraphics();
	CEventRecorder recorder;
	// Each settings-changed event logs one "S".
	CScopedListener settings(painter.GetSettingsChangedEvent(), recorder, "S");
	struct SCase
	{
		const char* name;
		std::function<void()> set;
		const char* log;
	} const cases[] = {
	    {"the low colour it has", [&] { painter.SetLowColor(CColor(0, 0, 0)); }, ""},
	    {"the high colour it has", [&] { painter.SetHighColor(CColor(255, 255, 255)); }, ""},
	    {"the rate it has", [&] { painter.SetSampleRate(1.0f); }, ""},
	    {"no anti-aliasing", [&] { painter.SetAntiAlias(false); }, ""},
	    {"another low colour", [&] { painter.SetLowColor(CColor(0, 0, 1)); }, "S"},
	    {"another high colour", [&] { painter.SetHighColor(CColor(255, 255, 254)); }, "S"},
	    {"another rate", [&] { painter.SetSampleRate(0.5f); }, "S"},
	    {"anti-aliasing", [&] { painter.SetAntiAlias(true); }, "S"},
	};
	// The first four cases set the values already held and raise no event; each later change
	// raises exactly one. No setting repaints the widget, not even a real change.
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		c.set();
		EXPECT_EQ(recorder.TakeLog(), c.log);
		EXPECT_EQ(tree.TakeInvalidations(), "");
	}
	CRecordingDrawSurface recording;
	painter.Draw(recording, nullptr);
	// The last rate set was 0.5, so 10 × 5 samples of a 20 × 10 buffer. Row 4 is the bottom, y =
	// 0, coloured with the changed ends.
	EXPECT_EQ(recording.GetLog(), "DrawBitmapStretched(20x10x32, (0,0,10,5), (0,0,20,10))");
	EXPECT_EQ(PixelOf(recording, 0, 4), WordAt(0.1f, CColor(0, 0, 1), CColor(255, 255, 254)));
}

TEST_F(SurfaceColorMap, ZoomsOrResizesMoveTheExtraPixelsWithOneEventEach)
{
	CGUISurfaceColorMap& map = AddMap(300, 100);
	CGUISurfaceColorMapDrawer& painter = *map.GetGraphics();
	CEventRecorder recorder;
	// Each event logs both counts, so each "X…, Y…" pair is one event.
	CScopedListener extra(painter.GetExtraPixelsChangedEvent(),
	                      [&]
	                      {
		                      recorder.Record("X", painter.GetXExtraPixels());
		                      recorder.Record("Y", painter.GetYExtraPixels());
	                      });

	// The numbers fit size × (zoom − 1): 300 × 1 = 300 here, 400 × 1 after the resize, and 100 ×
	// 0.5 = 50 for the Y zoom.
	map.GetViewer().GetXAxisConfig().SetZoom(2.0f);
	EXPECT_EQ(recorder.TakeLog(), "X300, Y0");
	map.SetSize(C2DPoint(400, 100));
	EXPECT_EQ(recorder.TakeLog(), "X400, Y0");
	map.GetViewer().GetYAxisConfig().SetZoom(1.5f);
	EXPECT_EQ(recorder.TakeLog(), "X400, Y50");
}

TEST_F(SurfaceColorMap, ASurfaceOrAxisChangeRepaintsTheWholeMapWhichNeverTakesThePointer)
{
	CGUISurfaceColorMap& map = AddMap(100, 50);
	// A new surface value and a reversed Z axis each invalidate the widget's whole rectangle at
	// (20, 30).
	SetFunction([](float x, float) { return x; });
	EXPECT_EQ(tree.TakeInvalidations(), "(20,30,100,50)");
	map.GetViewer().GetZAxisConfig().SetReverse(true);
	EXPECT_EQ(tree.TakeInvalidations(), "(20,30,100,50)");

	// The map is opaque, yet (70, 55), inside the 100 × 50 area at (20, 30), still sends the full
	// click to the root.
	EXPECT_FALSE(map.GetGraphics()->IsTransparent());
	tree.Click(70, 55);
	EXPECT_EQ(tree.TakeRootInput(), "LeftButtonDown(70,55), LeftButtonUp(70,55), LeftClick(70,55)");
}

TEST_F(SurfaceColorMap, AHugeRateOrStepCountIsHeldToTheSampleLimitPerAxis)
{
	// The float nearest 2147483647 is 2^31, just above the int range. Like 1e9 and the largest int
	// step count, it is expected to end at 2048 columns.
	struct SCase
	{
		const char* name;
		float rate;
		int xSteps;
	} const cases[] = {
	    {"rate 1e9", 1e9f, -1},
	    {"rate 2147483647", 2147483647.0f, -1},
	    {"2147483647 X steps", 1.0f, std::numeric_limits<int>::max()},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		CGUISurfaceColorMap& map = AddMap(200, 100);
		map.GetGraphics()->SetSampleRate(c.rate);
		map.GetViewer().GetXAxisConfig().SetStepsCount(c.xSteps);
		// Two rows keep the test quick; the columns meet the limit.
		map.GetViewer().GetYAxisConfig().SetStepsCount(2);
		function->ClearEvaluationCount();
		CRecordingDrawSurface recording;
		// Buffer 2048 × 100 at 4 bytes is 819200 bytes, well under the 4 MiB (4 << 20) bound on
		// all allocation during the draw.
		const long long bytes = CountAllocatedBytes([&] { map.GetGraphics()->Draw(recording, nullptr); });
		EXPECT_EQ(recording.GetLog(), "DrawBitmapStretched(2048x100x32, (0,0,2048,2), (0,0,200,100))");
		// 2048 columns × 2 rows = 4096 evaluations.
		EXPECT_EQ(function->GetEvaluationCount(), 2048 * 2);
		EXPECT_LT(bytes, 4ll << 20);
		tree.Destroy(map);
	}
}

TEST_F(SurfaceColorMap, FewerThanTwoSamplesOnAnAxisDrawNothingRatherThanAnEarlierPicture)
{
	// Each case leaves at most one sample on an axis. For example, rate 0.009 on 200 × 100 gives 1
	// column and 0 rows. An infinite rate draws nothing rather than being held to 2048.
	struct SCase
	{
		const char* name;
		C2DPoint size;
		float rate;
		int ySteps;
	} const cases[] = {
	    {"one pixel wide", C2DPoint(1, 100), 1.0f, -1},
	    {"one pixel high", C2DPoint(200, 1), 1.0f, -1},
	    {"no size", C2DPoint(0, 0), 1.0f, -1},
	    {"a rate giving one column", C2DPoint(200, 100), 0.009f, -1},
	    {"rate 0", C2DPoint(200, 100), 0.0f, -1},
	    {"negative rate", C2DPoint(200, 100), -2.0f, -1},
	    {"NaN rate", C2DPoint(200, 100), std::numeric_limits<float>::quiet_NaN(), -1},
	    {"infinite rate", C2DPoint(200, 100), std::numeric_limits<float>::infinity(), -1},
	    {"one Y step", C2DPoint(200, 100), 1.0f, 1},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		// Always added at 200 × 100 and drawn once, so an empty drawing after the change shows the
		// old buffer isn't reused.
		CGUISurfaceColorMap& map = AddMap(200, 100);
		// A picture in the buffer first.
		ASSERT_NE(DrawingOf(*map.GetGraphics()), "");
		map.SetSize(c.size);
		map.GetGraphics()->SetSampleRate(c.rate);
		map.GetViewer().GetYAxisConfig().SetStepsCount(c.ySteps);
		function->ClearEvaluationCount();
		EXPECT_EQ(DrawingOf(*map.GetGraphics()), "");
		// No samples are taken when nothing is drawn.
		EXPECT_EQ(function->GetEvaluationCount(), 0);
		tree.Destroy(map);
	}
}

} // namespace
} // namespace PellixTest
