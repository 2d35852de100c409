// The rulers: where each label is placed and in which order, the texts they read through the axis
// and the label converter, what repaints a ruler and what sizes it, and the bounds that a step
// count, a margin or an origin far off the widget cannot push a draw past.

#include "Pellix/DataModel/GUIWidgets/CGUIRuler.h"
#include "Pellix/DataModel/Objects/CCaptureCurve.h"
#include "Pellix/DataModel/Objects/CParamInfo.h"
#include "Pellix/Graphics/CFont.h"
#include "Pellix/Graphics/DefaultFont.h"

#include "Graphics/TestFonts.h"
#include "Support/RecordingDrawSurface.h"
#include "Support/SetterRepaints.h"
#include "Support/WidgetTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace PellixTest
{
namespace
{

using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;
using Pellix::DataModel::Controls::CParamViewerConfig;
using Pellix::DataModel::GUIWidgets::CGUIRuler;
using Pellix::DataModel::GUIWidgets::CGUIRulerGraphics;
using Pellix::DataModel::GUIWidgets::CGUIXCurveRuler;
using Pellix::DataModel::GUIWidgets::CGUIYCurveRuler;
using Pellix::DataModel::Objects::CCaptureCurve;
using Pellix::DataModel::Objects::CParamInfo;
using Pellix::Graphics::CColor;

const int kMaxInt = std::numeric_limits<int>::max();

// A recording surface that also keeps each label: its text, the top-left corner it is drawn at (the
// surface origin at that moment) and its size.
class CLabelSurface : public CRecordingDrawSurface
{
public:
	struct SLabel
	{
		std::string text;
		C2DPoint at;
		C2DPoint size;
	};

	void DrawTextInBox(const char* text, const C2DRectangle& box,
	                   const Pellix::Graphics::CTextFormat& format) override
	{
		CRecordingDrawSurface::DrawTextInBox(text, box, format);
		EXPECT_EQ(box.x, 0);
		EXPECT_EQ(box.y, 0);
		labels.push_back(SLabel{text, GetOrigin(), C2DPoint(box.width, box.height)});
	}
	// "0.00 dB@(0,0), 1.00 dB@(50,0)".
	std::string Labels() const
	{
		std::string log;
		for (const SLabel& label : labels)
			log += (log.empty() ? "" : ", ") + label.text + "@" + Text(label.at);
		return log;
	}

	std::vector<SLabel> labels;
};

CLabelSurface DrawLabels(const CGUIRulerGraphics& painter)
{
	CLabelSurface surface;
	painter.Draw(surface, nullptr);
	return surface;
}

// An axis configuration whose position count and origin the test sets, over a continuous parameter,
// so that the origin need not lie on a step.
class CShiftedAxis : public CParamViewerConfig
{
public:
	CShiftedAxis(const CParamInfo& info, float positions, float origin)
	    : CParamViewerConfig(info), m_Positions(positions), m_Origin(origin)
	{
	}
	float GetZoomedStepsCount() const override { return m_Positions; }
	float GetDefaultPosition(bool) const override { return m_Origin; }

private:
	float m_Positions;
	float m_Origin;
};

// A parameter from 0 to 4 dB with its default at 0; rulers stand at (20, 30).
class Ruler : public CWidgetTest
{
protected:
	// Fonts are made by the painters, after the fixed fonts are in place; the first text keeps the
	// default font for the whole process, before any test counts the objects alive.
	static void SetUpTestSuite()
	{
		ASSERT_TRUE(InstallTestFonts());
		CParamInfo info;
		CGUIRuler first(info);
		first.GetGraphics()->UpdateSize();
	}

	Ruler()
	{
		info.SetMax(4.0f);
		info.SetUnit("dB");
	}

	CGUIRuler& AddRuler(int width, int height, bool vertical, bool centered, int steps)
	{
		CGUIRuler& ruler = tree.Add(new CGUIRuler(info), 20, 30);
		ruler.SetSize(C2DPoint(width, height));
		ruler.GetGraphics()->SetVertical(vertical ? 1 : 0);
		ruler.GetGraphics()->SetCentered(centered);
		ruler.GetConfig().SetStepsCount(steps);
		tree.TakeInvalidations();
		return ruler;
	}

	CParamInfo info;
	CCaptureCurve curve;
};

TEST_F(Ruler, TheOriginsLabelComesFirstThenTheLabelsAboveItThenThoseBelow)
{
	// Width 201 and 5 positions: a label every 50 columns of the scale, which the margins shorten.
	struct SCase
	{
		const char* name;
		float defaultValue;
		int margin;
		const char* labels;
	} const cases[] = {
	    {"default at 0", 0.0f, 0,
	     "0.00 dB@(0,0), 1.00 dB@(50,0), 2.00 dB@(100,0), 3.00 dB@(150,0), 4.00 dB@(200,0)"},
	    {"default at 0.5", 2.0f, 0,
	     "2.00 dB@(100,0), 3.00 dB@(150,0), 4.00 dB@(200,0), 1.00 dB@(50,0), 0.00 dB@(0,0)"},
	    {"margins of 10", 0.0f, 10,
	     "0.00 dB@(10,0), 1.00 dB@(55,0), 2.00 dB@(100,0), 3.00 dB@(145,0), 4.00 dB@(190,0)"},
	    {"a negative margin counts as 0", 0.0f, -10,
	     "0.00 dB@(0,0), 1.00 dB@(50,0), 2.00 dB@(100,0), 3.00 dB@(150,0), 4.00 dB@(200,0)"},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		info.SetDefault(c.defaultValue);
		CGUIRuler& ruler = AddRuler(201, 20, false, false, 5);
		ruler.GetGraphics()->SetMargin(c.margin);
		const CLabelSurface surface = DrawLabels(*ruler.GetGraphics());
		EXPECT_EQ(surface.Labels(), c.labels);
		EXPECT_EQ(surface.GetCalls().front(), "SetTransparentTextBackground(true)");
		// Left at the last label, for the widget to restore.
		EXPECT_EQ(surface.GetOrigin(), surface.labels.back().at);
		tree.Destroy(ruler);
	}
}

TEST_F(Ruler, CentredLabelsStandHalfTheirWidthLeftOfTheirPosition)
{
	info.SetDefault(2.0f);
	CGUIRuler& ruler = AddRuler(201, 20, false, true, 5);
	const CLabelSurface surface = DrawLabels(*ruler.GetGraphics());
	const int columns[] = {100, 150, 200, 50, 0};
	ASSERT_EQ(surface.labels.size(), 5u);
	for (size_t i = 0; i < 5; ++i)
	{
		const CLabelSurface::SLabel& label = surface.labels[i];
		EXPECT_GT(label.size.x, 20) << label.text;
		EXPECT_EQ(label.at, C2DPoint(columns[i] - label.size.x / 2, 0)) << label.text;
	}
}

TEST_F(Ruler, VerticalLabelsEndAtTheRightEdgeAndCentringShiftsThemAllUpOnce)
{
	// Height 101 and margins of 10: the scale runs 80 rows up from row 91.
	const int tops[] = {91, 71, 51, 31, 11};
	for (bool centered : {false, true})
	{
		SCOPED_TRACE(centered ? "centred" : "not centred");
		CGUIRuler& ruler = AddRuler(60, 101, true, centered, 5);
		ruler.GetGraphics()->SetMargin(10);
		const CLabelSurface surface = DrawLabels(*ruler.GetGraphics());
		ASSERT_EQ(surface.labels.size(), 5u);
		const int shift = centered ? surface.labels[0].size.y / 2 : 0;
		EXPECT_GT(surface.labels[0].size.y, 5);
		for (size_t i = 0; i < 5; ++i)
		{
			const CLabelSurface::SLabel& label = surface.labels[i];
			EXPECT_EQ(label.at, C2DPoint(59 - label.size.x, tops[i] - shift)) << label.text;
		}
		// The shift is one move of its own, before the first label's.
		const std::vector<std::string>& calls = surface.GetCalls();
		ASSERT_GE(calls.size(), 3u);
		EXPECT_EQ(calls[1],
		          centered ? "TranslateOrigin(0,-" + std::to_string(shift) + ")"
		                   : "TranslateOrigin(" + std::to_string(59 - surface.labels[0].size.x) + ",91)");
		tree.Destroy(ruler);
	}
}

TEST_F(Ruler, PositionsUpToHalfAnIntervalPastAnEndShowTheEndValue)
{
	// 5 positions, a quarter apart, with the origin off the steps of a continuous parameter.
	struct SCase
	{
		const char* name;
		float origin;
		const char* labels;
	} const cases[] = {
	    // 1.1 is within an eighth of the end, −0.15 is not.
	    {"origin at 0.1", 0.1f,
	     "0.40 dB@(20,0), 1.40 dB@(70,0), 2.40 dB@(120,0), 3.40 dB@(170,0), 4.00 dB@(220,0)"},
	    // −0.1 gives column px(−20) = −19 (0.5 added, truncated toward zero).
	    {"origin at 0.9", 0.9f,
	     "3.60 dB@(180,0), 2.60 dB@(130,0), 1.60 dB@(80,0), 0.60 dB@(30,0), 0.00 dB@(-19,0)"},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		CShiftedAxis axis(info, 5.0f, c.origin);
		CGUIRulerGraphics painter(axis);
		painter.SetSize(C2DPoint(201, 20));
		painter.SetCentered(false);
		EXPECT_EQ(DrawLabels(painter).Labels(), c.labels);
	}
}

TEST_F(Ruler, AContinuousAxisGivesALabelPerPixelOfTheWidthInEitherOrientation)
{
	for (bool vertical : {false, true})
	{
		SCOPED_TRACE(vertical ? "vertical" : "horizontal");
		CGUIRuler& ruler = AddRuler(11, 40, vertical, false, -1);
		const CLabelSurface surface = DrawLabels(*ruler.GetGraphics());
		ASSERT_EQ(surface.labels.size(), 11u);
		// From the origin at 0 up the scale: columns 0 … 10, or rows 40 − px(k × 3.9).
		for (int k = 0; k < 11; ++k)
		{
			const C2DPoint at = surface.labels[static_cast<size_t>(k)].at;
			EXPECT_EQ(vertical ? at.y : at.x,
			          vertical ? 40 - static_cast<int>(static_cast<float>(k) / 10.0f * 39.0f + 0.5f) : k);
		}
		tree.Destroy(ruler);
	}
}

TEST_F(Ruler, LabelsReadThroughTheAxisItsInfoAtEachDrawAndTheLabelConverter)
{
	// A log scale from 1 to 100 Hz: positions 0, 0.5 and 1 read 1, 10 and 100.
	info.SetMin(1.0f);
	info.SetMax(100.0f);
	info.SetDefault(1.0f);
	info.SetUnit("Hz");
	CGUIRuler& ruler = AddRuler(101, 20, false, false, 3);
	ruler.GetConfig().SetLogScale(true);
	CGUIRulerGraphics& painter = *ruler.GetGraphics();
	EXPECT_EQ(DrawLabels(painter).Labels(), "1.00 Hz@(0,0), 10.00 Hz@(50,0), 100.00 Hz@(100,0)");

	info.SetUnit("kHz");
	EXPECT_EQ(DrawLabels(painter).Labels(), "1.00 kHz@(0,0), 10.00 kHz@(50,0), 100.00 kHz@(100,0)");

	// What the skin's value-format attributes do to the converter.
	painter.GetLabelText().GetValueToText().SetTemplate("{value}{unit}");
	painter.GetLabelText().GetValueToText().SetFormat("%.0f");
	EXPECT_EQ(DrawLabels(painter).Labels(), "1kHz@(0,0), 10kHz@(50,0), 100kHz@(100,0)");
}

TEST_F(Ruler, SettersRepaintOnAChangeOnlyButTheFontAlways)
{
	CGUIRuler& ruler = AddRuler(100, 20, false, false, 5);
	CGUIRulerGraphics& painter = *ruler.GetGraphics();
	std::unique_ptr<Pellix::Graphics::IFont> font(Pellix::Graphics::GetDefaultFont().Clone());
	ExpectRepaintsOnChange(tree, "(20,30,100,20)",
	                       {
	                           {"vertical", [&] { painter.SetVertical(1); }},
	                           {"margin", [&] { painter.SetMargin(3); }},
	                           {"centred", [&] { painter.SetCentered(true); }},
	                           {"colour", [&] { painter.SetColor(CColor(0, 0, 1)); }},
	                           {"font", [&] { painter.SetFont(*font); }, true},
	                           {"axis", [&] { ruler.GetConfig().SetStepsCount(3); }},
	                       });
	// Black, the labels' colour at the start, is a change now, and the labels are drawn in it.
	painter.SetColor(CColor(0, 0, 0));
	EXPECT_EQ(tree.TakeInvalidations(), "(20,30,100,20)");
	CGUIRuler& fresh = AddRuler(100, 20, false, false, 5);
	fresh.GetGraphics()->SetColor(CColor(0, 0, 0));
	EXPECT_EQ(tree.TakeInvalidations(), "");
	fresh.GetGraphics()->SetColor(CColor(7, 8, 9));
	EXPECT_NE(DrawingOf(*fresh.GetGraphics()).find("SetPenColor(7,8,9), SetTransparentTextBackground(true)"),
	          std::string::npos);
}

TEST_F(Ruler, UpdateSizeTakesTheLabelHeightAndKeepsTheWidthInEitherOrientation)
{
	for (bool vertical : {false, true})
	{
		SCOPED_TRACE(vertical ? "vertical" : "horizontal");
		CGUIRuler& ruler = AddRuler(150, 3, vertical, false, 5);
		const int height = DrawLabels(*ruler.GetGraphics()).labels.back().size.y;
		ruler.GetGraphics()->UpdateSize();
		EXPECT_EQ(ruler.GetSize(), C2DPoint(150, height));
		EXPECT_GT(height, 5);
		tree.Destroy(ruler);
	}
}

TEST_F(Ruler, LabelsAreMeasuredInTheirNewFontAndAtTheirNewText)
{
	CGUIRuler& ruler = AddRuler(201, 40, false, true, 5);
	CGUIRulerGraphics& painter = *ruler.GetGraphics();
	const CLabelSurface before = DrawLabels(painter);
	Pellix::Graphics::CFont larger(Pellix::Graphics::GetDefaultFont());
	larger.SetHeight(32);
	painter.SetFont(larger);
	const CLabelSurface after = DrawLabels(painter);
	ASSERT_EQ(after.labels.size(), 5u);
	for (size_t i = 0; i < 5; ++i)
	{
		EXPECT_GT(after.labels[i].size.x, before.labels[i].size.x) << i;
		EXPECT_GT(after.labels[i].size.y, before.labels[i].size.y) << i;
		// Still centred on their positions, 50 columns apart.
		EXPECT_EQ(after.labels[i].at.x + after.labels[i].size.x / 2, 50 * static_cast<int>(i));
	}
	// Longer texts take more room.
	info.SetUnit("dB SPL");
	const CLabelSurface longer = DrawLabels(painter);
	ASSERT_EQ(longer.labels.size(), 5u);
	EXPECT_GT(longer.labels[0].size.x, after.labels[0].size.x);
	EXPECT_EQ(longer.labels[0].at.x, -(longer.labels[0].size.x / 2));
}

TEST_F(Ruler, HugeCountsMarginsAndFarOriginsEndAtOnceWithAtMostALabelPerPixelAndDirection)
{
	struct SCase
	{
		const char* name;
		int steps;
		int margin;
		float zoom;
		size_t most;
	} const cases[] = {
	    // 2^31 − 1 positions on 600 pixels: millions of labels on each pixel.
	    {"2147483647 positions", kMaxInt, 0, 1.0f, 1 + 2 * 601},
	    {"2147483647 positions, margin 2147483647", kMaxInt, kMaxInt, 1.0f, 1 + 2 * 601},
	    // The origin lies a million widths to the left, or beyond any pixel.
	    {"origin far off the ruler", -1, 0, 1e6f, 1 + 2 * 601},
	    {"origin beyond any pixel", -1, 0, 1e30f, 1},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		CGUIRuler& ruler = AddRuler(600, 20, false, false, c.steps);
		ruler.GetGraphics()->SetMargin(c.margin);
		ruler.GetConfig().SetZoom(c.zoom);
		ruler.GetConfig().SetZoomPosition(1.0f);
		const CLabelSurface surface = DrawLabels(*ruler.GetGraphics());
		ASSERT_GE(surface.labels.size(), 1u);
		EXPECT_LE(surface.labels.size(), c.most);
		// The origin's label saturates far off the ruler instead of wrapping around.
		if (c.zoom > 1.0f)
		{
			EXPECT_LT(surface.labels.front().at.x, -1000000);
		}
		for (size_t i = 1; i < surface.labels.size(); ++i)
			EXPECT_EQ(surface.labels[i].at.y, 0);
		tree.Destroy(ruler);
	}
}

TEST_F(Ruler, CurveRulersLabelTheirAxesAndAllRulersLetThePointerThrough)
{
	curve.GetInfo().GetXAxisInfo().SetMax(10.0f);
	curve.GetInfo().GetYAxisInfo().SetMin(-1.0f);
	curve.GetInfo().GetYAxisInfo().SetMax(1.0f);
	CGUIXCurveRuler& x = tree.Add(new CGUIXCurveRuler(curve), 0, 0);
	x.SetSize(C2DPoint(101, 20));
	x.GetGraphics()->SetCentered(false);
	x.GetViewer().GetXAxisConfig().SetStepsCount(3);
	EXPECT_EQ(DrawLabels(*x.GetGraphics()).Labels(), "0.00 @(0,0), 5.00 @(50,0), 10.00 @(100,0)");

	CGUIYCurveRuler& y = tree.Add(new CGUIYCurveRuler(curve), 120, 0);
	y.SetSize(C2DPoint(60, 101));
	y.GetGraphics()->SetCentered(false);
	y.GetViewer().GetYAxisConfig().SetStepsCount(3);
	const CLabelSurface labels = DrawLabels(*y.GetGraphics());
	ASSERT_EQ(labels.labels.size(), 3u);
	// The origin at 0, in the middle; then 1 at the top and −1 at the bottom.
	EXPECT_EQ(labels.labels[0].text + "@" + std::to_string(labels.labels[0].at.y), "0.00 @51");
	EXPECT_EQ(labels.labels[1].text + "@" + std::to_string(labels.labels[1].at.y), "1.00 @1");
	EXPECT_EQ(labels.labels[2].text + "@" + std::to_string(labels.labels[2].at.y), "-1.00 @101");

	const CGUIRuler& ruler = AddRuler(100, 20, false, false, 5);
	EXPECT_TRUE(ruler.GetGraphics()->IsTransparent());
	EXPECT_TRUE(ruler.GetGraphics()->HitTest(C2DPoint(3, 4)));
	// On the X ruler, the Y ruler and the ruler.
	for (const C2DPoint& at : {C2DPoint(50, 10), C2DPoint(150, 50), C2DPoint(70, 35)})
	{
		tree.Click(at.x, at.y);
		const std::string point = CRecordingDrawSurface::Text(at);
		EXPECT_EQ(tree.TakeRootInput(),
		          "LeftButtonDown" + point + ", LeftButtonUp" + point + ", LeftClick" + point);
	}
}

} // namespace
} // namespace PellixTest
