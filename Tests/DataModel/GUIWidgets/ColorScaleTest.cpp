// The colour scale: the colours of its strip against a gradient of the test's own, along either
// orientation and through the axis's mapping, what repaints it, and what a draw without a gradient
// to show or with a huge step count does.

#include "Pellix/DataModel/GUIWidgets/CGUIColorScaleViewer.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/Graphics/CHSVColorGradient.h"

#include "Audio/DSP/AllocationCounter.h"
#include "Support/RecordingDrawSurface.h"
#include "Support/SetterRepaints.h"
#include "Support/WidgetTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace PellixTest
{
namespace
{

using Pellix::Core::C2DPoint;
using Pellix::DataModel::GUIWidgets::CColorScaleGraphics;
using Pellix::DataModel::GUIWidgets::CGUIColorScaleViewer;
using Pellix::DataModel::GUIWidgets::kMaxColorScalePixels;
using Pellix::DataModel::Objects::CParamInfo;
using Pellix::Graphics::CColor;

const CColor kLow(255, 0, 0);
const CColor kHigh(0, 0, 255);

// The strip word of a colour: 255, R, G, B from the highest byte down.
uint32_t Word(const CColor& color)
{
	return 0xFF000000u | (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) | uint32_t{color.b};
}

// The word of position t between the test colours, from a gradient of the test's own.
uint32_t WordAt(float t)
{
	Pellix::Graphics::CHSVColorGradient gradient;
	gradient.SetStartColor(kLow);
	gradient.SetEndColor(kHigh);
	CColor color;
	gradient.GetColorAt(color, t);
	return Word(color);
}

// Pixel i of the strip last drawn, along its row or down its column.
uint32_t StripPixel(const CRecordingDrawSurface& surface, int i)
{
	if (surface.GetLastBitmap() == nullptr)
	{
		ADD_FAILURE() << "no strip drawn";
		return 0;
	}
	const Pellix::Graphics::IBitmap& strip = *surface.GetLastBitmap();
	const C2DPoint size = strip.GetSize();
	return static_cast<const uint32_t*>(strip.GetConstBits())[size.y > 1 ? i * size.x : i];
}

// A parameter from 0 to 1 with its default at 0; scales stand at (20, 30) and run from red to blue.
class ColorScale : public CWidgetTest
{
protected:
	ColorScale() { info.SetMax(1.0f); }

	CGUIColorScaleViewer& AddScale(int width, int height, bool vertical)
	{
		CGUIColorScaleViewer& scale = tree.Add(new CGUIColorScaleViewer(info), 20, 30);
		scale.SetSize(C2DPoint(width, height));
		scale.GetGraphics()->SetLowColor(kLow);
		scale.GetGraphics()->SetHighColor(kHigh);
		scale.GetGraphics()->SetOrientation(vertical ? 1 : 0);
		tree.TakeInvalidations();
		return scale;
	}

	CParamInfo info;
};

TEST_F(ColorScale, EachStripPixelHasTheColourOfTheValueAtItsPosition)
{
	struct SCase
	{
		const char* name;
		C2DPoint size;
		bool vertical;
		int steps;
		bool logScale;
		const char* drawing;
		// t of each strip pixel, from the left or from the top.
		std::vector<float> t;
	} const cases[] = {
	    {"continuous, horizontal, width 100",
	     C2DPoint(100, 20),
	     false,
	     -1,
	     false,
	     "ClipToRectangle(0,0,100,20), DrawBitmapStretched(100x1x32, (0,0,100,1), (0,0,100,20))",
	     {}},
	    // The top pixel is the maximum's.
	    {"4 steps, vertical, height 200",
	     C2DPoint(30, 200),
	     true,
	     4,
	     false,
	     "ClipToRectangle(0,0,30,200), DrawBitmapStretched(1x200x32, (0,0,1,4), (0,0,30,200))",
	     {1.0f, 2.0f / 3.0f, 1.0f / 3.0f, 0.0f}},
	    // From 1 to 100 on a log scale the middle pixel shows 10, at t = 9 / 99.
	    {"log scale, 3 pixels",
	     C2DPoint(3, 10),
	     false,
	     -1,
	     true,
	     "ClipToRectangle(0,0,3,10), DrawBitmapStretched(3x1x32, (0,0,3,1), (0,0,3,10))",
	     {0.0f, 9.0f / 99.0f, 1.0f}},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		info.SetMin(c.logScale ? 1.0f : 0.0f);
		info.SetMax(c.logScale ? 100.0f : 1.0f);
		CGUIColorScaleViewer& scale = AddScale(c.size.x, c.size.y, c.vertical);
		scale.GetConfig().SetStepsCount(c.steps);
		scale.GetConfig().SetLogScale(c.logScale);
		CRecordingDrawSurface surface;
		scale.GetGraphics()->Draw(surface, nullptr);
		EXPECT_EQ(surface.GetLog(), c.drawing);
		if (c.t.empty())
		{
			EXPECT_EQ(StripPixel(surface, 0), Word(kLow));
			EXPECT_EQ(StripPixel(surface, 99), Word(kHigh));
			for (int i = 0; i < 100; ++i)
				EXPECT_EQ(StripPixel(surface, i), WordAt(static_cast<float>(i) / 99.0f)) << i;
		}
		for (size_t i = 0; i < c.t.size(); ++i)
			EXPECT_EQ(StripPixel(surface, static_cast<int>(i)), WordAt(c.t[i])) << i;
		tree.Destroy(scale);
	}
}

TEST_F(ColorScale, AParameterWithoutRangeColoursByValueMinusMinimum)
{
	// Every value is 2, 0 above the minimum: the low colour, not the colour of 0 / 0.
	info.SetMin(2.0f);
	info.SetMax(2.0f);
	info.SetDefault(2.0f);
	CGUIColorScaleViewer& scale = AddScale(10, 5, false);
	scale.GetGraphics()->SetLowColor(CColor(200, 100, 50));
	CRecordingDrawSurface surface;
	scale.GetGraphics()->Draw(surface, nullptr);
	for (int i = 0; i < 10; ++i)
		EXPECT_EQ(StripPixel(surface, i), Word(CColor(200, 100, 50))) << i;
}

TEST_F(ColorScale, ColoursRepaintEvenWhenEqualAndTheOrientationAndAxisOnAChange)
{
	CGUIColorScaleViewer& scale = AddScale(100, 20, false);
	CColorScaleGraphics& painter = *scale.GetGraphics();
	ExpectRepaintsOnChange(tree, "(20,30,100,20)",
	                       {
	                           {"low colour", [&] { painter.SetLowColor(CColor(1, 2, 3)); }, true},
	                           {"high colour", [&] { painter.SetHighColor(CColor(4, 5, 6)); }, true},
	                           {"orientation", [&] { painter.SetOrientation(1); }},
	                           {"axis", [&] { scale.GetConfig().SetReverse(true); }},
	                       });
}

TEST_F(ColorScale, TheStripNeverShrinksAndAScaleWithoutTwoPixelsDrawsNothing)
{
	CGUIColorScaleViewer& scale = AddScale(200, 20, false);
	CColorScaleGraphics& painter = *scale.GetGraphics();
	EXPECT_EQ(DrawingOf(painter),
	          "ClipToRectangle(0,0,200,20), DrawBitmapStretched(200x1x32, (0,0,200,1), (0,0,200,20))");
	scale.SetSize(C2DPoint(100, 20));
	EXPECT_EQ(DrawingOf(painter),
	          "ClipToRectangle(0,0,100,20), DrawBitmapStretched(200x1x32, (0,0,100,1), (0,0,100,20))");

	// The strip still holds the earlier colours, which must not show.
	scale.SetSize(C2DPoint(1, 20));
	EXPECT_EQ(DrawingOf(painter), "ClipToRectangle(0,0,1,20)");
	scale.SetSize(C2DPoint(100, 20));
	scale.GetConfig().SetStepsCount(1);
	EXPECT_EQ(DrawingOf(painter), "ClipToRectangle(0,0,100,20)");
}

TEST_F(ColorScale, AHugeStepCountMergesIntoAStripOfBoundedSize)
{
	CGUIColorScaleViewer& scale = AddScale(300, 20, false);
	scale.GetConfig().SetStepsCount(std::numeric_limits<int>::max());
	CRecordingDrawSurface surface;
	const long long bytes = CountAllocatedBytes([&] { scale.GetGraphics()->Draw(surface, nullptr); });
	// The strip's 4 bytes a pixel and the surface's log; the step count asked for 8 gigabytes.
	EXPECT_LT(bytes, 1ll << 20);
	EXPECT_EQ(surface.GetLog(), "ClipToRectangle(0,0,300,20), DrawBitmapStretched(" +
	                                std::to_string(kMaxColorScalePixels) + "x1x32, (0,0," +
	                                std::to_string(kMaxColorScalePixels) + ",1), (0,0,300,20))");
	EXPECT_EQ(StripPixel(surface, 0), Word(kLow));
	EXPECT_EQ(StripPixel(surface, kMaxColorScalePixels - 1), Word(kHigh));
}

TEST_F(ColorScale, IsOpaqueAndShownButLetsThePointerThrough)
{
	CGUIColorScaleViewer& scale = AddScale(100, 20, false);
	EXPECT_FALSE(scale.GetGraphics()->IsTransparent());
	EXPECT_TRUE(scale.GetGraphics()->HitTest(C2DPoint(3, 4)));
	tree.Click(70, 35);
	EXPECT_EQ(tree.TakeRootInput(), "LeftButtonDown(70,35), LeftButtonUp(70,35), LeftClick(70,35)");
}

} // namespace
} // namespace PellixTest
