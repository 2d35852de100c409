/*
 * Tests how native AppKit views are taken in as widgets. AdaptNativeView gives a view one adapter,
 * registers it as the view's widget object, and swaps the view's class for a subclass whose name
 * carries a prefix. The adapter goes away when the view is deallocated. Detaching or deleting an
 * adapter gives the view its class back and stops frame notifications and tracking. A view left
 * behind by a destroyed widget is not adopted. SetNativeParent moves a widget's view and keeps its
 * position. Each test gets a 200×100 window with the log emptied.
 */
#include "Pellix/Core/CCharString.h"
#include "Pellix/GUI/OSXGUIUtils.h"
#include "Pellix/GUI/PlatformServices.h"
#include "Platform/Pellix/GUI/CWidgetAdapter.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsRuntime.h"
#include "StandIn/AppKit/Testing.h"
#include "Support/NativeWidgetTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::GUI::CWidgetAdapter;
using Pellix::GUI::CWidgetRoot;
using Pellix::GUI::IWidget;
using PellixTest::CAppKitTest;
using PellixTest::CTestWidget;
using PellixTest::Sel;
using PellixTest::SLogViewOptions;
using Lines = std::vector<std::string>;
namespace Testing = StandIn::AppKit::Testing;
namespace Utils = Pellix::GUI::OSXGUIUtils;

// A view that logs the class it has when its dealloc runs.
Class NotingViewClass()
{
	// Built once per process, since a class name can be registered only once. The dealloc it adds
	// logs the class the view has at that moment, then forwards to NSView's dealloc.
	static const Class s_Class = []
	{
		Class cls = objc_allocateClassPair(objc_getClass("NSView"), "AdapterTest_View", 0);
		class_addMethod(cls, Sel("dealloc"),
		                reinterpret_cast<IMP>(+[](id self, SEL cmd)
		                                      {
			                                      CAppKitTest::Log().push_back(
			                                          std::string("dealloc ") +
			                                          class_getName(object_getClass(self)));
			                                      const objc_super super{self, objc_getClass("NSView")};
			                                      msgSuper<void>(&super, cmd);
		                                      }),
		                "v@:");
		objc_registerClassPair(cls);
		return cls;
	}();
	return s_Class;
}

// Builds the name expected for the adapter's subclass of a given class, starting with what
// FormatImagePrefix writes.
std::string Prefixed(const char* name)
{
	Pellix::Core::CCharString prefix;
	Utils::FormatImagePrefix(prefix);
	return std::string(prefix.GetString()) + name;
}

class WidgetAdapter : public CAppKitTest
{
protected:
	// Drops log entries made while the window was built, so each test sees only its own.
	WidgetAdapter() : m_Window(NewWindow(NSMakeRect(0, 0, 200, 100))) { TakeLog(); }

	id m_Window;
};

TEST_F(WidgetAdapter, AViewIsAdoptedOnceAndItsAdapterGoesWithIt)
{
	id view = NewView(ContentView(m_Window), NSMakeRect(10, 10, 50, 40), NotingViewClass());
	IWidget* adapter = CWidgetAdapter::AdaptNativeView(view);
	ASSERT_NE(adapter, nullptr);
	// Adapting the same view again returns the same adapter rather than making a second one.
	EXPECT_EQ(CWidgetAdapter::AdaptNativeView(view), adapter);
	EXPECT_EQ(Utils::GetWidgetObject(view), adapter);
	EXPECT_EQ(adapter->GetNativeHandle(), view);
	EXPECT_EQ(class_getName(object_getClass(view)), Prefixed("GUIWidgetAdapter_AdapterTest_View"));
	EXPECT_EQ(adapter->GetSize(), C2DPoint(50, 40));
	EXPECT_EQ(CWidgetAdapter::AdaptNativeView(nullptr), nullptr);

	const auto destroyed = PellixTest::LogEvent(adapter->GetDestroyEvent(), "destroy event");
	const auto deleting =
	    PellixTest::LogEvent(dynamic_cast<CWidgetRoot&>(*adapter).GetDeletingEvent(), "deleting");
	msg<void>(view, Sel("removeFromSuperview"));
	// The destroy event comes first. Dealloc then logs the original class, so the class was
	// restored before the view went. The adapter's deleting event comes last.
	EXPECT_EQ(TakeLog(), (Lines{"destroy event", "dealloc AdapterTest_View", "deleting"}));
	EXPECT_EQ(CWidgetAdapter::FindAdapter(view), nullptr);
}

TEST_F(WidgetAdapter, AnAdoptedViewKeepsItsOwnBehaviourAndReportsWhatReachesIt)
{
	SLogViewOptions options{"foreign"};
	options.m_AcceptsFirstResponder = true;
	id view = NewLogView(ContentView(m_Window), NSMakeRect(10, 10, 50, 40), options);
	IWidget* adapter = CWidgetAdapter::AdaptNativeView(view);
	ASSERT_NE(adapter, nullptr);
	EXPECT_TRUE(adapter->IsTabStop()) << "as the view itself answered";
	PellixTest::CInputLogger input;
	adapter->GetInputEventEvent().AddListener(&input);
	const auto resized = PellixTest::LogEvent(adapter->GetSizeChangedEvent(), "size event");
	TakeLog();

	// The click at window (20,20) lands at (10,10) inside the view, whose origin is (10,10). The
	// view's own handler logs it, then the adapter reports it to the listener. The frame change
	// raises the size event.
	Testing::InjectMouse(m_Window, NSLeftMouseDown, NSMakePoint(20, 20));
	msg<void>(view, Sel("setFrameSize:"), NSSize{60, 40});
	EXPECT_EQ(TakeLog(), (Lines{"foreign: down 1 @(10,10)", "input mouseDown:", "size event", "input "}));
	EXPECT_EQ(adapter->GetSize(), C2DPoint(60, 40));
	adapter->GetInputEventEvent().RemoveListener(&input);
}

TEST_F(WidgetAdapter, DetachingOrDeletingTheAdapterGivesTheViewItsClassBack)
{
	const Class plain = objc_getClass("NSView");
	// The first pass detaches before deleting and the second deletes while attached; both must
	// restore the plain NSView class.
	for (int deleteAttached = 0; deleteAttached < 2; ++deleteAttached)
	{
		SCOPED_TRACE(deleteAttached);
		id view = NewView(ContentView(m_Window), NSMakeRect(0, 0, 20, 20));
		auto* adapter = dynamic_cast<CWidgetAdapter*>(CWidgetAdapter::AdaptNativeView(view));
		ASSERT_NE(adapter, nullptr);
		ASSERT_NE(object_getClass(view), plain);
		if (deleteAttached == 0)
		{
			adapter->Detach();
			EXPECT_EQ(adapter->GetNativeHandle(), nullptr);
		}
		delete adapter;
		EXPECT_EQ(object_getClass(view), plain);
		EXPECT_EQ(Utils::GetWidgetObject(view), nullptr);
		EXPECT_EQ(msg<id>(view, Sel("superview")), ContentView(m_Window)) << "the view stays where it is";
		// The frame notification and tracking went with the adapter.
		msg<void>(view, Sel("setFrameSize:"), NSSize{30, 30});
		Testing::InjectMouse(m_Window, NSMouseMoved, NSMakePoint(5, 5));
		// With the adapter gone, the view holds no tracking areas.
		EXPECT_EQ(msg<NSUInteger>(msg<id>(view, Sel("trackingAreas")), Sel("count")), 0u);
	}
}

TEST_F(WidgetAdapter, AWidgetsViewThatLostItsWidgetIsNotAdopted)
{
	CTestWidget widget;
	ASSERT_TRUE(widget.CreateIn(ContentView(m_Window)));
	// The retain keeps the view alive after the widget is destroyed.
	id view = CFRetain(widget.View());
	widget.Destroy();
	const long classes = StandIn::ObjC::GetAllocatedClassPairCount();
	EXPECT_EQ(CWidgetAdapter::AdaptNativeView(view), nullptr);
	CWidgetAdapter adapter(view);
	EXPECT_EQ(adapter.GetNativeHandle(), nullptr);
	// An unchanged class-pair count shows that no adapter subclass was made for the view.
	EXPECT_EQ(StandIn::ObjC::GetAllocatedClassPairCount(), classes);
	CFRelease(view);
}

TEST_F(WidgetAdapter, SettingANativeParentMovesTheViewAndKeepsItsPosition)
{
	id host = NewView(ContentView(m_Window), NSMakeRect(100, 0, 100, 100));
	CTestWidget parent;
	parent.SetSize(C2DPoint(100, 100));
	ASSERT_TRUE(parent.CreateIn(ContentView(m_Window)));
	CTestWidget child;
	child.SetPosition(C2DPoint(5, 7));
	child.SetSize(C2DPoint(20, 10));
	ASSERT_TRUE(child.CreateIn(ContentView(m_Window)));

	// Both views have widgets: the parent widget takes the child.
	Pellix::GUI::SetNativeParent(child.View(), parent.View());
	EXPECT_EQ(msg<id>(child.View(), Sel("superview")), parent.View());
	EXPECT_EQ(child.GetParentWidget(), &parent);
	EXPECT_EQ(child.GetPosition(), C2DPoint(5, 7));
	// A parent without a widget.
	Pellix::GUI::SetNativeParent(child.View(), host);
	EXPECT_EQ(msg<id>(child.View(), Sel("superview")), host);
	EXPECT_EQ(child.GetPosition(), C2DPoint(5, 7));
	EXPECT_EQ(Utils::GetWidgetObject(host), nullptr) << "nothing was adopted";
}

} // namespace
