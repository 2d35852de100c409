/*
 * Tests for CHSVColorGradient. Each case reads a colour at a position between a start and an end
 * colour and compares it as a packed number. The cases rely on a new gradient running from black
 * to white. Further tests cover float output and positions outside the range or undefined.
 */
#include "Pellix/Graphics/CHSVColorGradient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

using Pellix::Graphics::CColor;
using Pellix::Graphics::CHSVColorGradient;

struct SGradientCase
{
	const char* name;
	CColor start;
	CColor end;
	float position;
	CColor expected;
};

TEST(HSVColorGradient, InterpolatesHueSaturationAndValueWithoutWrappingTheHue)
{
	const CColor black(0, 0, 0), white(255, 255, 255);
	// Grey to red: the value goes halfway from 128 to 255, giving 191 after rounding down (127.5
	// gives 127 in the black-to-white case). The saturation goes halfway to 1, so the other two
	// channels are half of 191, 95.
	const SGradientCase cases[] = {
	    {"start", black, white, 0.0f, black},
	    {"grey at the middle", black, white, 0.5f, {127, 127, 127}},
	    {"end", black, white, 1.0f, white},
	    {"red to blue passes green", {255, 0, 0}, {0, 0, 255}, 0.5f, {0, 255, 0}},
	    {"grey to red", {128, 128, 128}, {255, 0, 0}, 0.5f, {191, 95, 95}},
	    {"grey start keeps its value", {10, 10, 10}, {10, 10, 10}, 0.3f, {10, 10, 10}},
	};
	for (const SGradientCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		CHSVColorGradient gradient;
		if (c.start != black || c.end != white)
		{
			gradient.SetStartColor(c.start);
			gradient.SetEndColor(c.end);
		}
		// Starts as a colour no case expects, so a call that wrote nothing would fail.
		CColor color(1, 2, 3);
		gradient.GetColorAt(color, c.position);
		EXPECT_EQ(color.GetNumber(), c.expected.GetNumber())
		    << int(color.r) << "," << int(color.g) << "," << int(color.b);
	}

	// Hue 5.5 to 0.5: through cyan, not through red, so red is 0 in the middle.
	CHSVColorGradient gradient;
	gradient.SetStartColor(CColor(255, 0, 127));
	gradient.SetEndColor(CColor(255, 127, 0));
	CColor middle;
	gradient.GetColorAt(middle, 0.5f);
	EXPECT_EQ(middle.r, 0);
}

TEST(HSVColorGradient, FloatColoursAreScaledToOne)
{
	CHSVColorGradient gradient;
	float r = 0, g = 0, b = 0;
	gradient.GetFloatColorAt(r, g, b, 1.0f);
	// Full white scaled by the constant factor, close to 1; all three channels match.
	EXPECT_FLOAT_EQ(r, 255.0f * 0.003921569f);
	EXPECT_FLOAT_EQ(g, r);
	EXPECT_FLOAT_EQ(b, r);
}

TEST(HSVColorGradient, PositionsFarOutsideSaturateAndUndefinedOnesLeaveTheOutput)
{
	CHSVColorGradient grey;
	struct
	{
		float position;
		uint8_t expected;
	} cases[] = {{3.0f, 255}, {-2.0f, 0}, {1e30f, 255}, {-1e30f, 0}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.position);
		CColor color(9, 9, 9);
		grey.GetColorAt(color, c.position);
		EXPECT_EQ(color.GetNumber(), CColor(c.expected, c.expected, c.expected).GetNumber());
	}
	// 0 × infinity and NaN positions give no saturation and no sector: the output stays.
	for (float position : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()})
	{
		CColor color(9, 9, 9);
		grey.GetColorAt(color, position);
		EXPECT_EQ(color.GetNumber(), CColor(9, 9, 9).GetNumber());
	}

	// A coloured gradient extrapolated past its hue range selects no sector: the output stays.
	CHSVColorGradient hues;
	hues.SetStartColor(CColor(255, 0, 0));
	hues.SetEndColor(CColor(0, 0, 255));
	CColor untouched(1, 2, 3);
	hues.GetColorAt(untouched, 2.0f);
	EXPECT_EQ(untouched.GetNumber(), CColor(1, 2, 3).GetNumber());
	// Inside the circle but beyond the byte range: saturated, not wrapped.
	CColor bright(1, 2, 3);
	hues.GetColorAt(bright, -0.2f);
	EXPECT_EQ(bright.GetNumber(), CColor(255, 0, 0).GetNumber()) << "green was -204";
}

} // namespace
