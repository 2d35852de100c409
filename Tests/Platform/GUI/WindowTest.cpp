#include "Pellix/GUI/PlatformServices.h"
#include "Platform/Pellix/GUI/COSXPlatformServices.h"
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
using PellixTest::CAppKitTest;
using PellixTest::CLoggingTargets;
using PellixTest::CTestWidget;
using PellixTest::CTestWindow;
using PellixTest::Sel;
using Lines = std::vector<std::string>;
namespace Testing = StandIn::AppKit::Testing;
namespace Utils = Pellix::GUI::OSXGUIUtils;

// A responder that logs the keys that reach it: the end of a window's responder chain.
id KeyLogger()
{
	// The class is built and registered once per process, and its single instance is shared by
	// every test; a second objc_allocateClassPair with the same name would return Nil, so the
	// static initialiser is what lets KeyLogger be called repeatedly.
	static const id s_Logger = []
	{
		Class cls = objc_allocateClassPair(objc_getClass("NSResponder"), "WindowTest_KeyLogger", 0);
		// keyDown: is a captureless lambda turned into a plain function pointer by unary plus; the
		// type string says it returns void and takes self, _cmd and one object.
		class_addMethod(cls, Sel("keyDown:"), reinterpret_cast<IMP>(+[](id, SEL, id) {
			                CAppKitTest::Log().push_back("next: keyDown");
		                }),
		                "v@:@");
		// The class pair must be registered before class_createInstance can make an instance of
		// it.
		objc_registerClassPair(cls);
		return class_createInstance(cls, 0);
	}();
	return s_Logger;
}

class NativeWindow : public CAppKitTest
{
protected:
	// Runs before each test body, so the application object exists before any window is made.
	NativeWindow() { Pellix::GUI::EnsureApplicationLoaded(); }

	// A 300 × 200 frame (title bar included) at (100, 100) on the screen, top-left.
	static bool Make(CTestWindow& window, id parent = nullptr)
	{
		// Position and size are recorded before creation so the native window is made with this
		// frame; the creation result is returned for ASSERT_TRUE.
		window.SetPosition(C2DPoint(100, 100));
		window.SetSize(C2DPoint(300, 200));
		return window.CreateInNativeWindow(parent);
	}
};

TEST_F(NativeWindow, WindowsAndPanelsTakeTheRecordedFrameAndTheirStyles)
{
	CTestWindow window;
	// Title and opacity set before creation are carried into the native window, as the title and
	// alphaValue checks show.
	window.SetTitle("Settings");
	window.SetOpacity(0.5f);
	ASSERT_TRUE(Make(window));
	// Style masks are compared as raw numbers: 3 for this window, 17 for the panel below.
	EXPECT_EQ(msg<NSUInteger>(window.Window(), Sel("styleMask")), 3u);
	EXPECT_EQ(window.GetPosition(), C2DPoint(100, 100));
	EXPECT_EQ(window.GetSize(), C2DPoint(300, 200));
	EXPECT_STREQ(window.GetTitle(), "Settings");
	EXPECT_EQ(msg<double>(window.Window(), Sel("alphaValue")), 0.5);
	EXPECT_EQ(msg<BOOL>(window.Window(), Sel("isVisible")), YES);
	EXPECT_EQ(msg<BOOL>(window.Window(), Sel("autorecalculatesKeyViewLoop")), YES);
	// The native class is the image prefix followed by CWindow_NSWindow, a runtime subclass rather
	// than NSWindow itself.
	Pellix::Core::CCharString prefix;
	Utils::FormatImagePrefix(prefix);
	EXPECT_EQ(std::string(class_getName(object_getClass(window.Window()))),
	          std::string(prefix.GetString()) + "CWindow_NSWindow");

	// true makes a panel: it is an NSPanel, its zoom and miniaturise buttons are hidden,
	// SetVisible(false) keeps it hidden, and although a parent is passed it is not attached as a
	// child window.
	CTestWindow panel(true);
	panel.SetVisible(false);
	ASSERT_TRUE(Make(panel, window.Window()));
	id native = panel.Window();
	EXPECT_EQ(msg<NSUInteger>(native, Sel("styleMask")), 17u);
	EXPECT_EQ(msg<BOOL>(msg<id>(native, Sel("standardWindowButton:"), NSUInteger{NSWindowZoomButton}),
	                    Sel("isHidden")),
	          YES);
	EXPECT_EQ(msg<BOOL>(msg<id>(native, Sel("standardWindowButton:"), NSUInteger{NSWindowMiniaturizeButton}),
	                    Sel("isHidden")),
	          YES);
	EXPECT_EQ(msg<id>(native, Sel("parentWindow")), nullptr);
	EXPECT_EQ(msg<BOOL>(native, Sel("isVisible")), NO);
	EXPECT_TRUE(msg<BOOL>(native, Sel("isKindOfClass:"), objc_getClass("NSPanel")));
}

TEST_F(NativeWindow, AChildBelowItsParentsLevelRisesToIt)
{
	// A parent at the floating level lifts the child to it, while a parent at 0 or -1 leaves the
	// child at 0, since 0 is not below -1.
	const struct
	{
		NSInteger parentLevel;
		NSInteger childLevel;
	} cases[] = {{NSFloatingWindowLevel, NSFloatingWindowLevel}, {0, 0}, {-1, 0}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.parentLevel);
		id parent = NewWindow(NSMakeRect(0, 0, 100, 100));
		msg<void>(parent, Sel("setLevel:"), c.parentLevel);
		CTestWindow child;
		ASSERT_TRUE(Make(child, parent));
		EXPECT_EQ(msg<NSInteger>(child.Window(), Sel("level")), c.childLevel);
		EXPECT_EQ(msg<id>(child.Window(), Sel("parentWindow")), parent);
		EXPECT_EQ(child.GetNativeWindow(), parent);
	}
}

TEST_F(NativeWindow, ACreationTheEventsTargetRefusesLeavesNoWindow)
{
	// Counts NSApp's windows, so a window made and then kept after the refusal would show as one
	// more.
	const auto windows = [] { return msg<NSUInteger>(msg<id>(NSApp, Sel("windows")), Sel("count")); };
	const NSUInteger before = windows();
	CLoggingTargets events;
	// The events target refuses creation: OnCreate is followed by OnDestroy, Make returns false
	// and the object has no window.
	events.m_AcceptsCreate = false;
	CTestWindow window(false, &events);
	EXPECT_FALSE(Make(window));
	EXPECT_FALSE(window.IsCreated());
	EXPECT_EQ(TakeLog(), (Lines{"w: OnCreate", "w: OnDestroy"}));
	EXPECT_EQ(windows(), before) << "the window made was released";
}

TEST_F(NativeWindow, TheCloseBoxEndsAModalRunAndLeavesTheObjectWithoutWindow)
{
	CLoggingTargets events;
	CTestWindow window(false, &events);
	ASSERT_TRUE(Make(window));
	// Kept in a named local so the logging listener lasts for the rest of the test.
	const auto destroyed = PellixTest::LogEvent(window.GetDestroyEvent(), "destroy event");
	// Clears the creation entries so only what closing logs is compared.
	TakeLog();
	// OnNext gives this callback the native window when the next modal run starts; closing it
	// there must end the run.
	Testing::Modal::OnNext([](id native)
	                       { msg<void>(native, Sel("performClose:"), static_cast<id>(nullptr)); });
	window.RunModal();
	EXPECT_FALSE(window.IsCreated());
	ASSERT_EQ(Testing::Modal::Log().size(), 1u);
	EXPECT_FALSE(Testing::Modal::Log()[0].m_ByDefault);
	EXPECT_EQ(TakeLog(), (Lines{"destroy event", "w: OnDestroy"}));
	// With no window RunModal starts no run, so the modal log stays at one entry.
	window.RunModal();
	EXPECT_EQ(Testing::Modal::Log().size(), 1u) << "nothing to run without a window";
}

// The key closes the window while its own keyDown: runs; the dispatch keeps it alive until then.
TEST_F(NativeWindow, EscapeClosesAWindowWhoseOptionAsksForIt)
{
	// Only the lowest bit of the option decides: 1 and 0x101 close the window, 0 and 0x100 pass
	// the key to the next responder, which logs next: keyDown and leaves the run marked
	// m_ByDefault.
	const struct
	{
		int option;
		bool closes;
		Lines log;
	} cases[] = {{1, true, {"w: OnDestroy"}},
	             {0x101, true, {"w: OnDestroy"}},
	             {0, false, {"next: keyDown"}},
	             {0x100, false, {"next: keyDown"}}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.option);
		CLoggingTargets events;
		CTestWindow window(false, &events);
		ASSERT_TRUE(Make(window));
		// The logging responder at the end of the chain makes an unhandled key visible in the log.
		msg<void>(window.Window(), Sel("setNextResponder:"), KeyLogger());
		window.SetWindowOption(c.option);
		TakeLog();
		Testing::Modal::OnNext([](id) { Testing::InjectKey("\x1b", "\x1b", 0, true); });
		window.RunModal();
		EXPECT_EQ(window.IsCreated(), !c.closes);
		EXPECT_EQ(Testing::Modal::Log().back().m_ByDefault, !c.closes);
		EXPECT_EQ(TakeLog(), c.log);
	}
	// Outside a modal run.
	CTestWindow window;
	ASSERT_TRUE(Make(window));
	window.SetWindowOption(1);
	window.BringToFront();
	Testing::InjectKey("\x1b", "\x1b", 0, true);
	EXPECT_FALSE(window.IsCreated());
}

TEST_F(NativeWindow, DestroyingTwiceClosesOnce)
{
	CTestWindow window;
	ASSERT_TRUE(Make(window));
	const auto destroyed = PellixTest::LogEvent(window.GetDestroyEvent(), "destroy event");
	// The second Destroy finds no window and fires nothing, so the destroy event is logged once.
	window.Destroy();
	window.Destroy();
	EXPECT_EQ(TakeLog(), Lines{"destroy event"});
	// And it can be made again.
	ASSERT_TRUE(window.CreateInNativeWindow(nullptr));
	EXPECT_EQ(window.GetSize(), C2DPoint(300, 200));
}

TEST_F(NativeWindow, ReplacingTheContentDeletesOnlyAnOwnedWidget)
{
	// owned is the ownership flag: with 1 the window deletes first when it is replaced, with 0 the
	// test deletes it itself below.
	for (int owned = 0; owned < 2; ++owned)
	{
		SCOPED_TRACE(owned);
		CTestWindow window;
		ASSERT_TRUE(Make(window));
		const C2DPoint frame = window.GetSize();
		int deleted = 0;
		CTestWidget* first = new CTestWidget();
		first->m_Deleted = &deleted;
		// 300 × 178 is the 300 × 200 frame less the 22-point title bar.
		first->SetSize(C2DPoint(300, 178));
		ASSERT_TRUE(first->Create(window.GetContentWidget()));
		window.SetContentWidget(first, owned);
		EXPECT_EQ(window.GetContentWidget(), first);
		first->SetSize(C2DPoint(330, 188));
		// Growing the content by 30 × 10 grows the frame read before by the same 30 × 10.
		EXPECT_EQ(window.GetSize(), C2DPoint(frame.x + 30, frame.y + 10)) << "the window follows its content";

		CTestWidget second;
		ASSERT_TRUE(second.Create(first));
		window.SetContentWidget(&second, 0);
		EXPECT_EQ(deleted, owned);
		if (owned == 0)
			delete first;
		window.Destroy();
	}
	// The same owned widget given again is kept.
	CTestWindow window;
	int deleted = 0;
	CTestWidget* content = new CTestWidget();
	content->m_Deleted = &deleted;
	// Giving the same owned widget twice must not delete it, since it is still the content.
	window.SetContentWidget(content, 1);
	window.SetContentWidget(content, 1);
	EXPECT_EQ(deleted, 0);
}

// A size listener left on the old content would reach the deleted window.
TEST_F(NativeWindow, AReplacedContentWidgetNoLongerReachesItsWindow)
{
	std::unique_ptr<CTestWindow> window(new CTestWindow());
	ASSERT_TRUE(Make(*window));
	CTestWidget old;
	ASSERT_TRUE(old.Create(window->GetContentWidget()));
	window->SetContentWidget(&old, 0);
	// The extra reference keeps the old widget's view alive past the window so the resize below
	// acts on a live view.
	id kept = CFRetain(old.View());
	CTestWidget next;
	ASSERT_TRUE(next.Create(window->GetContentWidget()));
	window->SetContentWidget(&next, 0);
	window.reset();
	// Resizing the replaced widget after the window is deleted must reach no window, yet the size
	// still changes.
	old.SetSize(C2DPoint(50, 50));
	EXPECT_EQ(old.GetSize(), C2DPoint(50, 50));
	CFRelease(kept);
}

// A dialog's member widget made the window's content goes before the window does.
TEST_F(NativeWindow, AWidgetCreatedInAWindowBecomesItsContentUntilItGoes)
{
	CTestWindow window;
	ASSERT_TRUE(Make(window));
	{
		// Scoped so the widget is destroyed while the window still exists.
		CTestWidget widget;
		widget.SetSize(C2DPoint(120, 80));
		ASSERT_TRUE(widget.CreateInWindow(&window));
		EXPECT_EQ(msg<id>(window.Window(), Sel("contentView")), widget.View());
		EXPECT_EQ(window.GetClientSize(), C2DPoint(120, 80));
		EXPECT_EQ(window.GetContentWidget(), &widget);
	}
	EXPECT_EQ(window.GetContentWidget(), nullptr) << "a widget's view without its widget is not adopted";
	CTestWidget next;
	// Setting content on a destroyed window, and null content afterwards, must both be accepted.
	window.SetContentWidget(&next, 0);
	window.Destroy();
	window.SetContentWidget(nullptr, 0);
}

TEST_F(NativeWindow, KeyWindowScreenPointsCentringAndOpacityGoThroughThePlatform)
{
	CTestWindow window;
	ASSERT_TRUE(Make(window));
	CTestWidget widget;
	widget.SetPosition(C2DPoint(10, 20));
	widget.SetSize(C2DPoint(50, 40));
	ASSERT_TRUE(widget.Create(window.GetContentWidget()));
	int focus = 0;
	// Declared after the window, so the counters are destroyed first; their listeners are removed
	// below before that happens.
	const auto focusCounter = std::make_unique<PellixTest::CFunctionCommand>([&focus] { ++focus; });
	window.GetFocusChangedEvent().AddListener(focusCounter.get());
	window.BringToFront();
	EXPECT_EQ(focus, 1);
	EXPECT_TRUE(Pellix::GUI::IsInKeyWindow(widget));
	CTestWidget viewless;
	EXPECT_FALSE(Pellix::GUI::IsInKeyWindow(viewless));
	// The new native window takes key status, the second focus change, and the widget is no longer
	// in the key window.
	id other = NewWindow(NSMakeRect(0, 0, 50, 50));
	EXPECT_EQ(focus, 2);
	EXPECT_FALSE(Pellix::GUI::IsInKeyWindow(widget));
	msg<void>(other, Sel("orderOut:"), static_cast<id>(nullptr));

	// The content starts below the 22-point title bar.
	C2DPoint point(0, 0);
	// Worked example: the window's top-left is (100, 100), the title bar adds 22 and the widget
	// sits at (10, 20) in the content, giving (110, 142).
	Pellix::GUI::ConvertWidgetPointToScreen(widget, point);
	EXPECT_EQ(point, C2DPoint(110, 142));

	// 810 and 440 are consistent with a 1920 × 1080 screen with the 300 × 200 frame placed at half
	// the spare room on each axis.
	Pellix::GUI::CenterWindow(window);
	const NSRect frame = msg<NSRect>(window.Window(), Sel("frame"));
	EXPECT_EQ(frame.origin.x, 810.0);
	EXPECT_EQ(frame.origin.y, 440.0);

	int opacity = 0;
	const auto opacityCounter = std::make_unique<PellixTest::CFunctionCommand>([&opacity] { ++opacity; });
	window.GetOpacityChangedEvent().AddListener(opacityCounter.get());
	Pellix::GUI::SetWindowAlpha(window.Window(), 0.25f);
	EXPECT_EQ(opacity, 1);
	EXPECT_EQ(window.GetOpacity(), 0.25f);
	EXPECT_FALSE(Pellix::GUI::IsWindowOpaque(window.Window()));
	// An alpha above 1 reads as opaque and still counts as an opacity change.
	Pellix::GUI::SetWindowAlpha(window.Window(), 3.0f);
	EXPECT_TRUE(Pellix::GUI::IsWindowOpaque(window.Window()));
	EXPECT_EQ(opacity, 2);
	window.GetOpacityChangedEvent().RemoveListener(opacityCounter.get());
	window.GetFocusChangedEvent().RemoveListener(focusCounter.get());

	// A bare native window has no Pellix object, yet SetWindowAlpha still sets its alpha.
	id bare = NewWindow(NSMakeRect(0, 0, 50, 50), NSTitledWindowMask, false);
	Pellix::GUI::SetWindowAlpha(bare, 0.5f);
	EXPECT_EQ(msg<double>(bare, Sel("alphaValue")), 0.5);
	EXPECT_FALSE(Pellix::GUI::IsWindowOpaque(bare));
	Pellix::GUI::SetWindowAlpha(bare, 1.0f);
	EXPECT_TRUE(Pellix::GUI::IsWindowOpaque(bare));
}

} // namespace
