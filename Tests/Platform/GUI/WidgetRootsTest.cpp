// The plain native widgets (isolation and custom) and the widget and window roots over real views and
// windows: creation in a host's view, a window that follows its light-widget content, children moved
// between views with their positions.

#include "Pellix/Core/CCharString.h"
#include "Pellix/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Pellix/GUI/PlatformServices.h"
#include "Platform/Pellix/GUI/CCustomWidget.h"
#include "Platform/Pellix/GUI/CIsolationWidget.h"
#include "Platform/Pellix/GUI/CLightWidgetAdapter.h"
#include "Platform/Pellix/GUI/COSXPlatformServices.h"
#include "Platform/Pellix/GUI/CWidgetAdapter.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsRuntime.h"
#include "StandIn/AppKit/Testing.h"
#include "Support/NativeWidgetTest.h"
#include "Support/TestPainter.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::GUI::CCustomWidget;
using Pellix::GUI::CIsolationWidget;
using Pellix::GUI::CLightWidgetAdapter;
using Pellix::GUI::CWidgetAdapter;
using PellixTest::CAppKitTest;
using PellixTest::CTestWidget;
using PellixTest::CTestWindow;
using PellixTest::Sel;

// Without the module's prefix.
std::string ClassName(id view)
{
	Pellix::Core::CCharString prefix;
	Pellix::GUI::OSXGUIUtils::FormatImagePrefix(prefix);
	const std::string name = class_getName(object_getClass(view));
	return name.rfind(prefix.GetString(), 0) == 0 ? name.substr(prefix.GetLength()) : name;
}

id Superview(void* view)
{
	return msg<id>(static_cast<id>(view), Sel("superview"));
}

class WidgetRoots : public CAppKitTest
{
protected:
	WidgetRoots() : m_Window(NewWindow(NSMakeRect(0, 0, 300, 200)))
	{
		Pellix::GUI::EnsureApplicationLoaded();
	}

	id m_Window;
};

TEST_F(WidgetRoots, TheIsolationAndCustomWidgetsArePlainWidgetViewsInTheirParents)
{
	id host = NewView(ContentView(m_Window), NSMakeRect(0, 0, 300, 200));
	CIsolationWidget isolation;
	isolation.SetPosition(C2DPoint(5, 6));
	isolation.SetSize(C2DPoint(200, 100));
	ASSERT_TRUE(isolation.CreateInHostView(host));
	EXPECT_EQ(Superview(isolation.GetNativeHandle()), host);
	EXPECT_EQ(isolation.GetPosition(), C2DPoint(5, 6));

	CCustomWidget custom(false);
	custom.SetSize(C2DPoint(50, 40));
	ASSERT_TRUE(custom.Create(&isolation));
	EXPECT_EQ(Superview(custom.GetNativeHandle()), isolation.GetNativeHandle());
	EXPECT_EQ(custom.GetParentWidget(), &isolation);
	for (void* view : {isolation.GetNativeHandle(), custom.GetNativeHandle()})
		EXPECT_EQ(ClassName(static_cast<id>(view)), "CWidget_NSView");

	// What is not a view gives no view and leaves the widget as it was.
	CIsolationWidget stray;
	EXPECT_FALSE(stray.CreateInHostView(m_Window));
	EXPECT_FALSE(stray.CreateInHostView(nullptr));
	EXPECT_FALSE(stray.IsCreated());
}

TEST_F(WidgetRoots, AWindowFollowsItsLightWidgetContent)
{
	CTestWindow window;
	window.SetSize(C2DPoint(300, 200));
	ASSERT_TRUE(window.CreateInNativeWindow(nullptr));
	const C2DPoint frame = window.GetSize();
	PellixTest::CTestPainter* painter = new PellixTest::CTestPainter(C2DPoint(120, 80), true);
	CLightWidgetAdapter* content =
	    new CLightWidgetAdapter(new Pellix::GUI::LightWidgets::CGraphicsLightWidget(painter, true), true);
	ASSERT_TRUE(content->CreateInWindow(&window));
	window.SetContentWidget(content, 1);
	EXPECT_EQ(window.GetClientSize(), C2DPoint(120, 80));
	EXPECT_EQ(content->GetParentWidget(), nullptr) << "a window's content view has no parent widget";
	const C2DPoint fitted = window.GetSize();

	painter->SetSize(C2DPoint(150, 90));
	EXPECT_EQ(window.GetSize(), C2DPoint(fitted.x + 30, fitted.y + 10));
	EXPECT_EQ(window.GetClientSize(), C2DPoint(150, 90));
	EXPECT_NE(frame, C2DPoint(0, 0));
	window.Destroy();
}

TEST_F(WidgetRoots, ChildrenMoveIntoTheirNewParentsViewAndKeepTheirPositions)
{
	CTestWidget parent;
	parent.SetPosition(C2DPoint(100, 0));
	parent.SetSize(C2DPoint(150, 150));
	ASSERT_TRUE(parent.CreateIn(ContentView(m_Window)));
	CTestWidget child;
	child.SetPosition(C2DPoint(12, 8));
	child.SetSize(C2DPoint(20, 10));
	ASSERT_TRUE(child.CreateIn(ContentView(m_Window)));
	parent.AddChildWidget(&child);
	EXPECT_EQ(Superview(child.View()), parent.View());
	EXPECT_EQ(child.GetPosition(), C2DPoint(12, 8));
	EXPECT_EQ(child.GetParentWidget(), &parent);

	// The editor's isolation widget goes into the host's view (adopted by its adapter), never the
	// host's view into the isolation widget's.
	id host = NewView(ContentView(m_Window), NSMakeRect(0, 0, 90, 90));
	CWidgetAdapter hostAdapter(host);
	CIsolationWidget isolation;
	isolation.SetPosition(C2DPoint(3, 4));
	isolation.SetSize(C2DPoint(40, 30));
	ASSERT_TRUE(isolation.Create(&parent));
	Pellix::GUI::SetNativeParent(isolation.GetNativeHandle(), hostAdapter.GetNativeHandle());
	EXPECT_EQ(Superview(isolation.GetNativeHandle()), host);
	EXPECT_EQ(Superview(host), ContentView(m_Window));
	EXPECT_EQ(isolation.GetPosition(), C2DPoint(3, 4));
	EXPECT_EQ(isolation.GetParentWidget(), &hostAdapter);
}

// The widget record over a real view: every operation reaches the view and reads it back.
TEST_F(WidgetRoots, AWidgetsViewAnswersForItsPositionSizeVisibilityOpacityAndStacking)
{
	CTestWidget parent;
	parent.SetPosition(C2DPoint(20, 30));
	parent.SetSize(C2DPoint(200, 100));
	ASSERT_TRUE(parent.CreateIn(ContentView(m_Window)));
	CTestWidget child;
	child.SetPosition(C2DPoint(10, 20));
	child.SetSize(C2DPoint(50, 40));
	ASSERT_TRUE(child.Create(&parent));
	CTestWidget sibling;
	sibling.SetSize(C2DPoint(10, 10));
	ASSERT_TRUE(sibling.Create(&parent));

	EXPECT_EQ(child.GetPosition(), C2DPoint(10, 20));
	EXPECT_EQ(child.GetAbsolutePosition(), C2DPoint(10, 20));
	EXPECT_EQ(child.GetClientRect(), Pellix::Core::C2DRectangle(0, 0, 50, 40));
	EXPECT_EQ(child.GetClientSize(), C2DPoint(50, 40));
	C2DPoint offset = child.GetScreenPosition();
	offset.x -= parent.GetScreenPosition().x;
	offset.y -= parent.GetScreenPosition().y;
	EXPECT_EQ(offset, C2DPoint(10, 20)) << "top-left screen coordinates";
	EXPECT_EQ(child.GetNativeWindow(), static_cast<void*>(m_Window));

	child.MoveBy(C2DPoint(5, -3));
	EXPECT_EQ(child.GetPosition(), C2DPoint(15, 17));
	child.SetPosition(C2DPoint(0, 0));
	EXPECT_EQ(child.GetPosition(), C2DPoint(0, 0));
	child.SetSize(C2DPoint(60, 30));
	EXPECT_EQ(child.GetSize(), C2DPoint(60, 30));
	EXPECT_EQ(msg<NSRect>(child.View(), Sel("frame")).size.height, 30.0);

	parent.SetVisible(false);
	EXPECT_FALSE(child.IsShown());
	EXPECT_TRUE(child.IsVisible());
	parent.SetVisible(true);
	EXPECT_TRUE(child.IsShown());

	child.SetOpacity(0.5f);
	EXPECT_EQ(msg<double>(child.View(), Sel("alphaValue")), 0.5);
	EXPECT_TRUE(child.IsTransparent());

	// Stacking: the last subview is in front.
	const auto front = [&parent]
	{
		id subviews = msg<id>(parent.View(), Sel("subviews"));
		return msg<id>(subviews, Sel("objectAtIndex:"), msg<NSUInteger>(subviews, Sel("count")) - 1);
	};
	EXPECT_EQ(front(), sibling.View());
	child.BringToFront();
	EXPECT_EQ(front(), child.View());
	sibling.PlaceAbove(&child);
	EXPECT_EQ(front(), sibling.View());
}

TEST_F(WidgetRoots, AWindowsRecordGoesToItsWindowAndIsReadBack)
{
	CTestWindow window;
	window.SetTitle("Before");
	window.SetPosition(C2DPoint(100, 100));
	window.SetSize(C2DPoint(300, 200));
	EXPECT_EQ(window.GetSize(), C2DPoint(0, 0)) << "no window yet";
	ASSERT_TRUE(window.CreateInNativeWindow(nullptr));
	EXPECT_EQ(window.GetSize(), C2DPoint(300, 200));
	EXPECT_STREQ(window.GetTitle(), "Before");
	window.SetTitle("After");
	EXPECT_STREQ(msg<const char*>(msg<id>(window.Window(), Sel("title")), Sel("UTF8String")), "After");

	const C2DPoint origin = window.GetPosition();
	window.MoveBy(C2DPoint(7, -5));
	EXPECT_EQ(window.GetPosition(), C2DPoint(origin.x + 7, origin.y - 5));
	window.SetPosition(origin);
	EXPECT_EQ(window.GetPosition(), origin);
	EXPECT_EQ(window.GetSize(), C2DPoint(300, 200)) << "moving keeps the size";

	window.SetVisible(false);
	EXPECT_FALSE(window.IsShown());
	EXPECT_EQ(msg<BOOL>(window.Window(), Sel("isVisible")), NO);
	window.SetVisible(true);
	EXPECT_TRUE(window.IsShown());
	window.Destroy();
	EXPECT_FALSE(window.IsShown());
}

} // namespace
