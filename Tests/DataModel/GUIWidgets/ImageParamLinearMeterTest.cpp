// The linear meter: the course filled up to the parameter's position with the thumb on it, the
// viewer's reverse flag, the enabled and disabled images, its size from the skin, and the parameter
// it follows from the placeholder to the connected one.

#include "Pellix/DataModel/GUIWidgets/CGUIImageParamLinearMeter.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"

#include "DataModel/GUIWidgets/CourseTestSupport.h"
#include "Support/ParamGestureLog.h"
#include "Support/WidgetTest.h"

#include <gtest/gtest.h>

#include <string>

namespace PellixTest
{
namespace
{

using Pellix::Core::C2DPoint;
using Pellix::DataModel::GUIWidgets::CGUIImageParamLinearMeter;
using Pellix::DataModel::Objects::CCaptureParam;
using Pellix::DataModel::Objects::kParamTypeReal;

// A real parameter from 0 to 1 at 0.5, shown by a meter at (20, 30) whose images differ by entry:
// E0 and E1 the empty set, F0 and F1 the filled set, T0 and T1 the thumb (0 disabled, 1 enabled).
class ImageParamLinearMeter : public CWidgetTest
{
protected:
	ImageParamLinearMeter() { DescribeParam(param, kParamTypeReal, 0.0f, 1.0f, 0.5f); }
	// The images go with the meters, before the fixture counts what is left alive.
	void TearDown() override
	{
		tree.DestroyRoot();
		images.Release();
		CWidgetTest::TearDown();
	}

	// As the skin's element builds it: orientation, margins, then images and sizes.
	CGUIImageParamLinearMeter& AddMeter(bool horizontal, const C2DPoint& course, const C2DPoint& thumbSize,
	                                    int before, int after)
	{
		CGUIImageParamLinearMeter& meter = tree.Add(new CGUIImageParamLinearMeter(param), 20, 30);
		meter.GetGraphics()->GetCourse().SetHorizontal(horizontal);
		meter.GetGraphics()->GetCourse().SetMarginBefore(before);
		meter.GetGraphics()->GetCourse().SetMarginAfter(after);
		images.SetUp(*meter.GetGraphics(), course, thumbSize);
		tree.TakeInvalidations();
		return meter;
	}
	std::string Drawing(const CGUIImageParamLinearMeter& meter) const
	{
		return images.DrawingOf(*meter.GetGraphics());
	}

	CCaptureParam param;
	TCourseImages<2> images;
};

// The horizontal meter of these tests: a course of 100 × 20 with margins of 10, a thumb of 11 × 30
// centred on the course at the thumb's x, in entry e of every set.
std::string HorizontalMeter(int entry, const std::string& course, int thumbX)
{
	const std::string e = std::to_string(entry);
	return Join({"TranslateOrigin(0,5)", course, "TranslateOrigin(0,-5)",
	             "TranslateOrigin(" + std::to_string(thumbX) + ",0)", Piece("T" + e, 0, 0, 11, 30),
	             "TranslateOrigin(" + std::to_string(-thumbX) + ",0)"});
}

TEST_F(ImageParamLinearMeter, FillsTheCourseUpToThePositionWithTheThumbOnIt)
{
	CGUIImageParamLinearMeter& meter = AddMeter(true, C2DPoint(100, 20), C2DPoint(11, 30), 10, 10);
	EXPECT_EQ(meter.GetSize(), C2DPoint(100, 30));
	EXPECT_EQ(Drawing(meter), HorizontalMeter(1,
	                                          Join({Piece("F1", 0, 0, 10, 20), Piece("F1", 10, 0, 40, 20),
	                                                Piece("E1", 50, 0, 40, 20), Piece("E1", 90, 0, 10, 20)}),
	                                          45));
	param.SetValue(1.0f);
	EXPECT_EQ(tree.TakeInvalidations(), "(20,30,100,30)");
	EXPECT_EQ(Drawing(meter), HorizontalMeter(1,
	                                          Join({Piece("F1", 0, 0, 10, 20), Piece("F1", 10, 0, 80, 20),
	                                                Piece("F1", 90, 0, 10, 20)}),
	                                          84));
}

TEST_F(ImageParamLinearMeter, AReversedViewerFillsWithTheEmptySetFromTheFarEnd)
{
	CGUIImageParamLinearMeter& meter = AddMeter(true, C2DPoint(100, 20), C2DPoint(11, 30), 10, 10);
	// Halfway stays halfway: only the reverse flag tells the painter.
	meter.GetViewer().SetReverse(true);
	EXPECT_EQ(tree.TakeInvalidations(), "(20,30,100,30)");
	EXPECT_EQ(Drawing(meter), HorizontalMeter(1,
	                                          Join({Piece("E1", 0, 0, 10, 20), Piece("E1", 10, 0, 40, 20),
	                                                Piece("F1", 50, 0, 40, 20), Piece("F1", 90, 0, 10, 20)}),
	                                          45));
	// At its minimum the position is 1: the empty set everywhere, the thumb at the far end.
	param.SetValue(0.0f);
	EXPECT_EQ(Drawing(meter), HorizontalMeter(1,
	                                          Join({Piece("E1", 0, 0, 10, 20), Piece("E1", 10, 0, 80, 20),
	                                                Piece("E1", 90, 0, 10, 20)}),
	                                          84));
}

TEST_F(ImageParamLinearMeter, DisablingShowsEntryZeroOfEverySet)
{
	CGUIImageParamLinearMeter& meter = AddMeter(true, C2DPoint(100, 20), C2DPoint(11, 30), 10, 10);
	const auto halfway = [](int entry)
	{
		const std::string e = std::to_string(entry);
		return HorizontalMeter(entry,
		                       Join({Piece("F" + e, 0, 0, 10, 20), Piece("F" + e, 10, 0, 40, 20),
		                             Piece("E" + e, 50, 0, 40, 20), Piece("E" + e, 90, 0, 10, 20)}),
		                       45);
	};
	meter.Enable(false);
	EXPECT_EQ(tree.TakeInvalidations(), "(20,30,100,30)");
	EXPECT_EQ(Drawing(meter), halfway(0));
	// Focus is not enabling: the images stay those of the disabled meter.
	tree.Focus(&meter);
	EXPECT_EQ(Drawing(meter), halfway(0));
	meter.Enable(true);
	EXPECT_EQ(Drawing(meter), halfway(1));
}

TEST_F(ImageParamLinearMeter, StartsVerticalAndLetsThePointerThrough)
{
	// The skin makes it horizontal only for "orientation" equal to "horizontal", letter case included.
	CGUIImageParamLinearMeter& meter = AddMeter(false, C2DPoint(20, 100), C2DPoint(30, 11), 10, 10);
	EXPECT_FALSE(CGUIImageParamLinearMeter(param).GetGraphics()->GetCourse().IsHorizontal());
	EXPECT_FALSE(meter.IsMouseSensitive());
	tree.Click(30, 80);
	EXPECT_EQ(tree.TakeRootInput(), "LeftButtonDown(30,80), LeftButtonUp(30,80), LeftClick(30,80)");
	EXPECT_EQ(param.GetValue(), 0.5f);
}

TEST_F(ImageParamLinearMeter, ASizeFromTheSkinLengthensTheCourseOrLeavesTheBackgroundBesideIt)
{
	// "width" alone: the height stays the preferred one, the course takes what the thumb leaves.
	CGUIImageParamLinearMeter& horizontal = AddMeter(true, C2DPoint(100, 20), C2DPoint(31, 20), 10, 10);
	ASSERT_EQ(horizontal.GetSize(), C2DPoint(110, 20));
	horizontal.GetGraphics()->SetSize(C2DPoint(300, horizontal.GetSize().y));
	EXPECT_EQ(horizontal.GetSize(), C2DPoint(300, 20));
	EXPECT_EQ(horizontal.GetGraphics()->GetCourse().GetSize(), C2DPoint(290, 20));
	tree.Destroy(horizontal);

	CGUIImageParamLinearMeter& vertical = AddMeter(false, C2DPoint(20, 100), C2DPoint(20, 11), 10, 10);
	ASSERT_EQ(vertical.GetSize(), C2DPoint(20, 100));
	EXPECT_FALSE(vertical.GetGraphics()->IsTransparent());
	vertical.GetGraphics()->SetSize(C2DPoint(50, vertical.GetSize().y));
	EXPECT_EQ(vertical.GetSize(), C2DPoint(50, 100));
	EXPECT_EQ(vertical.GetGraphics()->GetCourse().GetSize(), C2DPoint(20, 100));
	EXPECT_TRUE(vertical.GetGraphics()->IsTransparent());
}

TEST_F(ImageParamLinearMeter, FollowsThePlaceholderUntilConnectedAndThenOnlyTheNewParameter)
{
	CGUIImageParamLinearMeter& meter = AddMeter(true, C2DPoint(100, 20), C2DPoint(11, 30), 10, 10);
	CCaptureParam model;
	DescribeParam(model, kParamTypeReal, 0.0f, 4.0f, 1.0f);
	meter.GetViewer().Connect(model);
	EXPECT_EQ(meter.GetGraphics()->GetCourse().GetPosition(), 0.25f);
	EXPECT_EQ(tree.TakeInvalidations(), "(20,30,100,30)");
	param.SetValue(1.0f);
	EXPECT_EQ(tree.TakeInvalidations(), "");
	model.SetValue(3.0f);
	EXPECT_EQ(meter.GetGraphics()->GetCourse().GetPosition(), 0.75f);
	meter.GetViewer().Connect(param);
	EXPECT_EQ(meter.GetGraphics()->GetCourse().GetPosition(), 1.0f);
}

} // namespace
} // namespace PellixTest
