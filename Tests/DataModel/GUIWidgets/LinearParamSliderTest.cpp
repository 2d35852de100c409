// The slider: a press on the course moves the parameter to the pressed point before the drag starts,
// a press on the thumb or with Option does not, the drag range follows the course length, and the
// images follow the widget's state, whether or not it is pushed.

#include "Pellix/DataModel/GUIWidgets/CSkinLinearParamSlider.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"

#include "DataModel/GUIWidgets/CourseTestSupport.h"
#include "Support/ParamGestureLog.h"
#include "Support/WidgetTest.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace PellixTest
{
namespace
{

using Pellix::Core::C2DPoint;
using Pellix::DataModel::GUIWidgets::CSkinLinearParamSlider;
using Pellix::DataModel::Objects::CCaptureParam;
using Pellix::DataModel::Objects::kParamTypeReal;
namespace PushableWidget = Pellix::DataModel::GUIWidgets::PushableWidget;

// The slider sits at (20, 30).
const int kLeft = 20;
const int kTop = 30;

// A real parameter from 0 to 1 at 0.5, default 0.25, edited by a slider whose images differ by entry
// (0 disabled, 1 normal, 2 focused, 3 mouse over): E0..E3 the empty set, F0..F3 the filled one,
// T0..T3 the thumb.
class LinearParamSlider : public CWidgetTest
{
protected:
	LinearParamSlider() { DescribeParam(param, kParamTypeReal, 0.0f, 1.0f, 0.5f, 0.25f); }
	// The images go with the sliders, before the fixture counts what is left alive.
	void TearDown() override
	{
		tree.DestroyRoot();
		images.Release();
		CWidgetTest::TearDown();
	}

	// As the skin's element builds it: orientation, margins, then images and sizes.
	CSkinLinearParamSlider& AddSlider(CWidgetTree& into, bool horizontal, const C2DPoint& course,
	                                  const C2DPoint& thumbSize, int before, int after, bool thumbHit)
	{
		CSkinLinearParamSlider& slider = into.Add(new CSkinLinearParamSlider(param), kLeft, kTop);
		slider.SetHorizontal(horizontal);
		slider.GetGraphics()->GetCourse().SetMarginBefore(before);
		slider.GetGraphics()->GetCourse().SetMarginAfter(after);
		images.SetUp(*slider.GetGraphics(), course, thumbSize, thumbHit);
		into.TakeInvalidations();
		return slider;
	}
	// A horizontal course of 120 × 20 with margins of 10 at (0, 0) in the slider, and a thumb of
	// 10 × 20: 100 pixels of course from x = 10.
	CSkinLinearParamSlider& AddHorizontal(CWidgetTree& into, bool thumbHit)
	{
		return AddSlider(into, true, C2DPoint(120, 20), C2DPoint(10, 20), 10, 10, thumbHit);
	}
	std::string Drawing(const CSkinLinearParamSlider& slider) const
	{
		return images.DrawingOf(*slider.GetGraphics());
	}

	CCaptureParam param;
	TCourseImages<4> images;
};

TEST_F(LinearParamSlider, APressOnTheCourseMovesToThePressedPointBetweenTheMargins)
{
	struct SCase
	{
		bool horizontal;
		int before, after;
		// Where the course lies in the slider: the thumb (10 pixels across) reaches beyond a margin
		// of 0.
		C2DPoint course;
		int along;
		std::string log;
	} const cases[] = {
	    {true, 10, 10, C2DPoint(0, 0), 10, "S, V0, E"},
	    {true, 10, 10, C2DPoint(0, 0), 60, "S, V0.5, E"},
	    {true, 10, 10, C2DPoint(0, 0), 110, "S, V1, E"},
	    // Asks for about 1.05 or -0.1, which the control holds to the range.
	    {true, 10, 10, C2DPoint(0, 0), 115, "S, V1, E"},
	    {true, 10, 10, C2DPoint(0, 0), 0, "S, V0, E"},
	    {true, 20, 0, C2DPoint(0, 0), 70, "S, V0.5, E"},
	    // The minimum at the bottom, where the margin before is.
	    {false, 10, 10, C2DPoint(0, 0), 10, "S, V1, E"},
	    {false, 10, 10, C2DPoint(0, 0), 60, "S, V0.5, E"},
	    {false, 10, 10, C2DPoint(0, 0), 110, "S, V0, E"},
	    {false, 20, 0, C2DPoint(0, 4), 4, "S, V1, E"},
	    {false, 20, 0, C2DPoint(0, 4), 54, "S, V0.5, E"},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(std::string(c.horizontal ? "horizontal" : "vertical") + " margins " +
		             std::to_string(c.before) + "/" + std::to_string(c.after) + " at " +
		             std::to_string(c.along));
		param.SetValue(0.3f);
		CWidgetTree own;
		CSkinLinearParamSlider& slider =
		    c.horizontal
		        ? AddSlider(own, true, C2DPoint(120, 20), C2DPoint(10, 20), c.before, c.after, false)
		        : AddSlider(own, false, C2DPoint(20, 120), C2DPoint(20, 10), c.before, c.after, false);
		EXPECT_EQ(slider.GetGraphics()->GetCoursePosition(), c.course);
		CParamGestureLog gestures(param);
		if (c.horizontal)
			own.Click(kLeft + c.along, kTop + 10);
		else
			own.Click(kLeft + 10, kTop + c.along);
		EXPECT_EQ(gestures.TakeLog(), c.log);
	}
}

TEST_F(LinearParamSlider, ACourseNoLongerThanItsMarginsGivesTheMinimumAndAnInertDrag)
{
	struct SCase
	{
		int before, after;
	} const cases[] = {{10, 10}, {15, 15}, {std::numeric_limits<int>::max(), 0}};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.before) + "/" + std::to_string(c.after));
		param.SetValue(0.3f);
		CWidgetTree own;
		CSkinLinearParamSlider& slider =
		    AddSlider(own, true, C2DPoint(20, 20), C2DPoint(10, 20), c.before, c.after, false);
		EXPECT_EQ(slider.GetPixelRange(), 0.0f);
		CParamGestureLog gestures(param);
		own.Press(kLeft + 15, kTop + 10);
		own.Drag(kLeft + 5, kTop + 10);
		own.Release(kLeft + 5, kTop + 10);
		EXPECT_EQ(gestures.TakeLog(), "S, V0, E");
	}
}

TEST_F(LinearParamSlider, AnOptionPressResetsToTheDefaultAndAThumbPressDragsFromWhereTheValueIs)
{
	AddHorizontal(tree, true);
	CParamGestureLog gestures(param);
	tree.Click(kLeft + 110, kTop + 10, kAlt);
	EXPECT_EQ(gestures.TakeLog(), "S, V0.25, E");

	// At 0.5 the thumb covers x 56 to 65: the press moves nothing, the drag moves from 0.5.
	param.SetValue(0.5f);
	gestures.TakeLog();
	tree.Press(kLeft + 60, kTop + 10);
	tree.Drag(kLeft + 70, kTop + 10);
	tree.Release(kLeft + 70, kTop + 10);
	EXPECT_EQ(gestures.TakeLog(), "S, V" + FloatText(0.5f + 10.0f / 100.0f) + ", E");

	// On the course beyond the thumb: to the pressed point, then the drag goes on from there.
	tree.Press(kLeft + 110, kTop + 10);
	tree.Drag(kLeft + 100, kTop + 10);
	tree.Release(kLeft + 100, kTop + 10);
	EXPECT_EQ(gestures.TakeLog(), "S, V1, V" + FloatText(1.0f - 10.0f / 100.0f) + ", E");
}

// Shift comes and goes as keys of its own while the slider has the focus: its release ends no gesture
// that the keys did not start, so the drag stays one gesture to its release.
TEST_F(LinearParamSlider, ShiftLetGoInTheMiddleOfADragLeavesTheDragOneGesture)
{
	tree.Focus(&AddHorizontal(tree, true));
	CParamGestureLog gestures(param);
	// On the thumb at 0.5: the press moves nothing.
	tree.Press(kLeft + 60, kTop + 10);
	tree.Drag(kLeft + 70, kTop + 10);
	EXPECT_TRUE(tree.KeyDown(Pellix::GUI::kKeyShift, -1, kShift));
	tree.Drag(kLeft + 80, kTop + 10, kShift);
	tree.KeyUp(Pellix::GUI::kKeyShift, -1);
	tree.Drag(kLeft + 90, kTop + 10);
	tree.Release(kLeft + 90, kTop + 10);
	const float first = 0.5f + 10.0f / 100.0f;
	const float fine = first + 10.0f * 0.1f / 100.0f;
	EXPECT_EQ(gestures.TakeLog(), "S, V" + FloatText(first) + ", V" + FloatText(fine) + ", V" +
	                                  FloatText(fine + 10.0f / 100.0f) + ", E");
}

TEST_F(LinearParamSlider, TheImagesFollowTheWidgetsStateAndNotThePushedFlag)
{
	param.SetValue(0.0f);
	CSkinLinearParamSlider& slider = AddHorizontal(tree, true);
	// At 0 the course is empty and the thumb, at x 6, covers x 6 to 15.
	const auto look = [](int entry)
	{
		const std::string e = std::to_string(entry);
		return "TranslateOrigin(0,0), DrawImage(E" + e + ", (0,0), (0,0), (10,20)), DrawImage(E" + e +
		       ", (10,0), (10,0), (100,20)), DrawImage(E" + e +
		       ", (110,0), (110,0), (10,20)), TranslateOrigin(0,0), TranslateOrigin(6,0), DrawImage(T" + e +
		       ", (0,0), (0,0), (10,20)), TranslateOrigin(-6,0)";
	};
	EXPECT_EQ(Drawing(slider), look(1));
	tree.Move(kLeft + 50, kTop + 10);
	EXPECT_EQ(Drawing(slider), look(3));
	tree.Press(kLeft + 10, kTop + 10);
	EXPECT_EQ(slider.GetState().GetValue(), PushableWidget::Pushed);
	EXPECT_EQ(Drawing(slider), look(3));
	tree.Release(kLeft + 10, kTop + 10);
	// The pointer took the focus as it entered.
	tree.Leave();
	EXPECT_EQ(Drawing(slider), look(2));
	slider.Enable(false);
	EXPECT_EQ(Drawing(slider), look(0));
	EXPECT_EQ(param.GetValue(), 0.0f);
}

TEST_F(LinearParamSlider, TheDragRangeFollowsTheCourseLengthOverAnExplicitOne)
{
	CSkinLinearParamSlider& slider = AddHorizontal(tree, true);
	EXPECT_EQ(slider.GetPixelRange(), 100.0f);
	// The skin's "pixel_range" comes after the size.
	slider.SetPixelRange(200);
	EXPECT_EQ(slider.GetPixelRange(), 200.0f);
	// The layout gives the slider another width.
	slider.GetGraphics()->SetSize(C2DPoint(170, 20));
	EXPECT_EQ(slider.GetPixelRange(), 150.0f);

	// On the thumb, now at x 81 to 90.
	CParamGestureLog gestures(param);
	tree.Press(kLeft + 85, kTop + 10);
	tree.Drag(kLeft + 100, kTop + 10);
	tree.Release(kLeft + 100, kTop + 10);
	EXPECT_EQ(gestures.TakeLog(), "S, V" + FloatText(0.5f + 15.0f / 150.0f) + ", E");
}

} // namespace
} // namespace PellixTest
