// The image joystick: where its two parameters put the thumb inside the margins, what it draws and
// repaints, and the pixel ranges of its input, which follow its size and margins.

#include "Pellix/DataModel/Controls/CParamControl.h"
#include "Pellix/DataModel/GUIWidgets/CGUIImageParamJoystick.h"
#include "Pellix/DataModel/GUIWidgets/CImageJoystickGraphics.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/Graphics/CSimple2DRegion.h"

#include "Support/ParamGestureLog.h"
#include "Support/RecordingDrawSurface.h"
#include "Support/TestImages.h"
#include "Support/WidgetTest.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace PellixTest
{
namespace
{

using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;
using Pellix::DataModel::Controls::CParamControl;
using Pellix::DataModel::GUIWidgets::CGUIImageParamJoystick;
using Pellix::DataModel::GUIWidgets::CImageJoystickGraphics;
using Pellix::DataModel::Objects::CCaptureParam;
using Pellix::DataModel::Objects::kParamTypeReal;
namespace PushableWidget = Pellix::DataModel::GUIWidgets::PushableWidget;
namespace GUI = Pellix::GUI;

// "DrawImage((0,0), (40,40), (20,20))": the part of the thumb from its corner, drawn at (40, 40).
std::string Thumb(const C2DPoint& at, const C2DPoint& from = C2DPoint(0, 0),
                  const C2DPoint& size = C2DPoint(20, 20))
{
	return "DrawImage(" + CRecordingDrawSurface::Text(from) + ", " + CRecordingDrawSurface::Text(at) + ", " +
	       CRecordingDrawSurface::Text(size) + ")";
}

class ImageParamJoystick : public CWidgetTest
{
protected:
	ImageParamJoystick()
	{
		for (CCaptureParam* param : {&x, &y, &z})
			DescribeParam(*param, kParamTypeReal, 0.0f, 1.0f, 0.5f, 0.25f);
	}
	// The images go with the joysticks, before the fixture counts what is left alive.
	void TearDown() override
	{
		tree.DestroyRoot();
		thumb = STestImage();
		pushed = STestImage();
		CWidgetTest::TearDown();
	}

	// A 20 × 20 thumb for every look but the pushed one, which is 30 × 30.
	template <class P> void SetThumbs(P& painter)
	{
		for (int look = 0; look < 4; ++look)
			painter.SetImage(look, thumb.Image(), nullptr);
		painter.SetAlphaImage(PushableWidget::Pushed, pushed.Image(), nullptr, 255);
	}

	// At (50, 0) of the tree, 100 × 100 with the horizontal margin given, as the skin builds it.
	CGUIImageParamJoystick& AddJoystick(int hMargin)
	{
		CGUIImageParamJoystick& joystick = tree.Add(new CGUIImageParamJoystick(x, y, z), 50, 0);
		SetThumbs(*joystick.GetGraphics());
		joystick.GetGraphics()->SetHMargin(hMargin);
		joystick.GetGraphics()->SetSize(C2DPoint(100, 100));
		tree.TakeInvalidations();
		return joystick;
	}

	// All outlive the tree, which goes in TearDown.
	CCaptureParam x;
	CCaptureParam y;
	CCaptureParam z;
	STestImage thumb = MakeTestImage(20, 20);
	STestImage pushed = MakeTestImage(30, 30);
};

TEST_F(ImageParamJoystick, TheValuesPutTheThumbsCentreOnTheFreeAreaXFromTheLeftYFromTheBottom)
{
	Pellix::Core::TValue<PushableWidget::EStateValue> look(PushableWidget::Normal);
	CParamControl xControl(x);
	CParamControl yControl(y);
	CImageJoystickGraphics painter(look, xControl, yControl);
	SetThumbs(painter);
	painter.SetSize(C2DPoint(100, 100));
	painter.SetHMargin(10);
	painter.SetVMargin(10);
	struct SCase
	{
		float x;
		float y;
		C2DPoint thumb;
	} const cases[] = {
	    {0.0f, 0.0f, C2DPoint(0, 80)},
	    {1.0f, 1.0f, C2DPoint(80, 0)},
	    {0.5f, 0.5f, C2DPoint(40, 40)},
	    {0.25f, 0.75f, C2DPoint(20, 20)},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(CRecordingDrawSurface::Text(c.thumb));
		x.SetValue(c.x);
		y.SetValue(c.y);
		EXPECT_EQ(painter.GetThumbPosition(), c.thumb);
		EXPECT_EQ(DrawingOf(painter), Thumb(c.thumb));
	}

	// Only the thumb is hit, and it draws only inside the region.
	EXPECT_TRUE(painter.HitTest(C2DPoint(20, 20)));
	EXPECT_TRUE(painter.HitTest(C2DPoint(39, 39)));
	EXPECT_FALSE(painter.HitTest(C2DPoint(40, 30)));
	EXPECT_FALSE(painter.HitTest(C2DPoint(50, 50)));
	CRecordingDrawSurface surface;
	const Pellix::Graphics::CSimple2DRegion region(C2DRectangle(25, 30, 100, 5));
	painter.Draw(surface, &region);
	EXPECT_EQ(surface.TakeLog(), Thumb(C2DPoint(25, 30), C2DPoint(5, 10), C2DPoint(15, 5)));

	// A larger thumb of another look shows only as much as the normal one, from the same corner.
	look.SetValue(PushableWidget::Pushed);
	EXPECT_EQ(DrawingOf(painter), "DrawImageWithAlpha((0,0), (20,20), (20,20), 255)");

	// A new margin places the thumb anew before the whole joystick is repainted.
	painter.SetHMargin(20);
	EXPECT_EQ(painter.GetThumbPosition(), C2DPoint(25, 20));

	// Margins and sizes from a skin may be anything an int holds: the arithmetic stays in range.
	for (int margin : {INT_MAX, INT_MIN})
	{
		SCOPED_TRACE(margin);
		painter.SetSize(C2DPoint(INT_MAX, 100));
		painter.SetHMargin(margin);
		painter.SetVMargin(margin);
		EXPECT_EQ(DrawingOf(painter), "DrawImageWithAlpha((0,0), " +
		                                  CRecordingDrawSurface::Text(painter.GetThumbPosition()) +
		                                  ", (20,20), 255)");
	}
}

TEST_F(ImageParamJoystick, BothInputControlsDragAndStepAcrossTheFreeAreaAsTheSizeAndMarginsChange)
{
	CGUIImageParamJoystick& joystick = AddJoystick(10);
	// Free area 80 × 100: the thumb's centre, at (50, 50) of the joystick, is pressed and dragged 40
	// pixels right, half the range.
	tree.Press(100, 50);
	tree.Drag(140, 50);
	tree.Release(140, 50);
	EXPECT_FLOAT_EQ(x.GetValue(), 1.0f);
	EXPECT_FLOAT_EQ(y.GetValue(), 0.5f);

	tree.Focus(&joystick);
	struct SCase
	{
		const char* name;
		int hMargin;
		C2DPoint size;
		int key;
		CCaptureParam* moved;
		float step;
	} const cases[] = {
	    {"x over 80", 10, C2DPoint(100, 100), GUI::kKeyRight, &x, 1.0f / 80.0f},
	    {"y over 100", 10, C2DPoint(100, 100), GUI::kKeyUp, &y, 1.0f / 100.0f},
	    {"x over 60", 20, C2DPoint(100, 100), GUI::kKeyRight, &x, 1.0f / 60.0f},
	    {"x over 100 when wider", 20, C2DPoint(140, 50), GUI::kKeyRight, &x, 1.0f / 100.0f},
	    {"y over 50 when lower", 20, C2DPoint(140, 50), GUI::kKeyUp, &y, 1.0f / 50.0f},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		joystick.GetGraphics()->SetHMargin(c.hMargin);
		joystick.GetGraphics()->SetSize(c.size);
		c.moved->SetValue(0.5f);
		tree.KeyDown(c.key);
		tree.KeyUp(c.key);
		EXPECT_NEAR(c.moved->GetValue(), 0.5f + c.step, 1e-6f);
	}

	// A margin as large as an int holds gives a range held to the int range: a step too small to see.
	joystick.GetGraphics()->SetHMargin(INT_MAX);
	x.SetValue(0.5f);
	tree.KeyDown(GUI::kKeyRight);
	tree.KeyUp(GUI::kKeyRight);
	EXPECT_NEAR(x.GetValue(), 0.5f, 1e-6f);
}

TEST_F(ImageParamJoystick, AMoveRepaintsTheOldAndTheNewThumbAndALookChangeTheWholeJoystick)
{
	AddJoystick(10);
	// One pixel of the 80 of the free area: the thumb moves one pixel right.
	x.SetValue(0.5f + 1.0f / 80.0f);
	EXPECT_EQ(tree.TakeInvalidations(), "(90,40,20,20), (91,40,20,20)");
	// z does not move the thumb.
	z.SetValue(0.75f);
	EXPECT_EQ(tree.TakeInvalidations(), "");

	// The pointer enters the joystick: the hovered look.
	tree.Move(101, 50);
	EXPECT_EQ(tree.TakeInvalidations(), "(50,0,100,100)");
}

} // namespace
} // namespace PellixTest
