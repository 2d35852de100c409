// The XY pad: the pointer's place over it as the positions of two parameters, x from the left and y
// from the bottom, without a gesture, only while no button is held and only inside the pad.

#include "Pellix/DataModel/GUIWidgets/CGUIParamMouseCoordinates.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"

#include "Support/ParamGestureLog.h"
#include "Support/RecordingDrawSurface.h"
#include "Support/WidgetTest.h"

#include <gtest/gtest.h>

#include <string>

namespace PellixTest
{
namespace
{

using Pellix::Core::C2DPoint;
using Pellix::DataModel::GUIWidgets::CGUIParamMouseCoordinates;
using Pellix::DataModel::Objects::kParamTypeReal;

// The pad sits at (20, 30).
const int kLeft = 20;
const int kTop = 30;

class ParamMouseCoordinates : public CWidgetTest
{
protected:
	ParamMouseCoordinates()
	{
		DescribeParam(x, kParamTypeReal, 0.0f, 1.0f, 0.5f);
		DescribeParam(y, kParamTypeReal, 0.0f, 1.0f, 0.5f);
	}

	CGUIParamMouseCoordinates& AddPad(const C2DPoint& size)
	{
		CGUIParamMouseCoordinates& pad = tree.Add(new CGUIParamMouseCoordinates(x, y), kLeft, kTop);
		pad.GetGraphics()->SetSize(size);
		return pad;
	}
	// The pointer enters the pad at its corner: the entry is not a move, so nothing is set yet.
	void Enter()
	{
		tree.Move(kLeft, kTop);
		ASSERT_EQ(x.GetValue(), 0.5f);
		ASSERT_EQ(y.GetValue(), 0.5f);
	}

	// Outlive the tree, which goes in TearDown.
	Pellix::DataModel::Objects::CCaptureParam x;
	Pellix::DataModel::Objects::CCaptureParam y;
};

TEST_F(ParamMouseCoordinates, ThePointerOverThePadSetsXFromTheLeftAndYFromTheBottomWithoutAGesture)
{
	CGUIParamMouseCoordinates& pad = AddPad(C2DPoint(100, 50));
	Enter();
	CParamGestureLog xLog(x);
	CParamGestureLog yLog(y);
	struct SCase
	{
		C2DPoint at;
		float x;
		float y;
	} const cases[] = {
	    {C2DPoint(0, 49), 0.0f, 0.0f},
	    {C2DPoint(99, 0), 1.0f, 1.0f},
	    {C2DPoint(49, 24), 49.0f / 99.0f, 25.0f / 49.0f},
	    {C2DPoint(0, 0), 0.0f, 1.0f},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(CRecordingDrawSurface::Text(c.at));
		tree.Move(kLeft + c.at.x, kTop + c.at.y);
		EXPECT_FLOAT_EQ(x.GetValue(), c.x);
		EXPECT_FLOAT_EQ(y.GetValue(), c.y);
	}
	EXPECT_EQ(xLog.TakeLog(), "V0, V1, V" + FloatText(49.0f / 99.0f) + ", V0");
	EXPECT_EQ(yLog.TakeLog(), "V0, V1, V" + FloatText(25.0f / 49.0f) + ", V1");
	EXPECT_FALSE(pad.GetXControl().IsCapturing());

	// The right and bottom edges lie outside: a move there (which only a pad that the router does not
	// hit-test could receive) sets nothing.
	for (const C2DPoint& outside : {C2DPoint(100, 10), C2DPoint(10, 50), C2DPoint(-1, 10), C2DPoint(10, -1)})
		pad.GetCustomMouseTarget()->OnMouseMove(CTestMouseEvent(outside.x, outside.y));
	EXPECT_EQ(xLog.TakeLog() + yLog.TakeLog(), "");
}

TEST_F(ParamMouseCoordinates, AnAxisOfOnePixelOrLessIsLeftAlone)
{
	struct SCase
	{
		const char* name;
		C2DPoint size;
		const char* xLog;
		const char* yLog;
	} const cases[] = {
	    {"1 wide", C2DPoint(1, 50), "", "V1"},
	    {"1 high", C2DPoint(100, 1), "V0", ""},
	    {"0 x 0", C2DPoint(0, 0), "", ""},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		CGUIParamMouseCoordinates& pad = AddPad(c.size);
		x.SetValue(0.5f);
		y.SetValue(0.5f);
		CParamGestureLog xLog(x);
		CParamGestureLog yLog(y);
		// The pad's own corner, also for the empty pad that the router would not hit.
		pad.GetCustomMouseTarget()->OnMouseMove(CTestMouseEvent(0, 0));
		EXPECT_EQ(xLog.TakeLog(), c.xLog);
		EXPECT_EQ(yLog.TakeLog(), c.yLog);
		tree.Destroy(pad);
	}
}

TEST_F(ParamMouseCoordinates, ADisabledAxisKeepsItsValueWhileTheOtherFollows)
{
	CGUIParamMouseCoordinates& pad = AddPad(C2DPoint(100, 50));
	pad.GetXControl().Enable(false);
	Enter();
	tree.Move(kLeft + 99, kTop + 49);
	EXPECT_EQ(x.GetValue(), 0.5f);
	EXPECT_EQ(y.GetValue(), 0.0f);
}

TEST_F(ParamMouseCoordinates, MovesWithAButtonHeldChangeNothing)
{
	AddPad(C2DPoint(100, 50));
	Enter();
	CParamGestureLog xLog(x);
	CParamGestureLog yLog(y);
	tree.Press(kLeft + 10, kTop + 10);
	tree.Drag(kLeft + 90, kTop + 40);
	tree.Release(kLeft + 90, kTop + 40);
	EXPECT_EQ(xLog.TakeLog() + yLog.TakeLog(), "");
}

} // namespace
} // namespace PellixTest
