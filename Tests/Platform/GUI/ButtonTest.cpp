#include "Pellix/GUI/CDefaultButtonManager.h"
#include "Pellix/GUI/OSXGUIUtils.h"
#include "Platform/Pellix/GUI/Widgets/CButton.h"
#include "Platform/Pellix/GUI/Widgets/CCheckBoxBase.h"
#include "StandIn/AppKit/NSControls.h"
#include "StandIn/AppKit/Testing.h"
#include "Support/NativeControlTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::GUI::Widgets::CButton;
using Pellix::GUI::Widgets::CCheckBoxBase;
using PellixTest::CAppKitTest;
using PellixTest::CLoggingTargets;
using PellixTest::CTestWidget;
using PellixTest::CTestWindow;
using PellixTest::LogEvent;
using PellixTest::Sel;
using Lines = std::vector<std::string>;
namespace Testing = StandIn::AppKit::Testing;

// A check box whose handler logs the state it reads, and whose refresh takes the mark from a model.
class CTestCheckBox : public CCheckBoxBase, public Pellix::GUI::IButtonEventsHandler
{
public:
	// Returns itself, so OnClicked receives the clicks.
	Pellix::GUI::IButtonEventsHandler* GetEventsHandler() override { return this; }
	// Logs the state at the time of the call, for example "handler 1" after a click that checks
	// the box.
	void OnClicked() override { CAppKitTest::Log().push_back(std::string("handler ") + (IsChecked() ? "1" : "0")); }
	void Invalidate() override
	{
		// The mark is taken from m_Model before the base refresh. The test at creation relies on
		// this.
		SetChecked(m_Model);
		CCheckBoxBase::Invalidate();
	}
	bool m_Model = false;
};

class NativeButton : public PellixTest::CNativeControlTest
{
protected:
	// buttonType and bezelStyle are read as NSUInteger and cast so they compare with the NSInteger
	// constants.
	static NSInteger Type(id button) { return static_cast<NSInteger>(msg<NSUInteger>(button, Sel("buttonType"))); }
	static NSInteger Bezel(id button) { return static_cast<NSInteger>(msg<NSUInteger>(button, Sel("bezelStyle"))); }
	static id Cell(const Pellix::GUI::IWidget& button) { return msg<id>(View(button), Sel("cell")); }
	// Null when the window has no default button.
	static id DefaultCell(id window) { return msg<id>(window, Sel("defaultButtonCell")); }
};

TEST_F(NativeButton, APushButtonShowsOnlyTheCaptionSetAfterCreation)
{
	CButton button;
	EXPECT_EQ(button.GetSize(), C2DPoint(80, 25));
	// A caption set before creation is not carried over, so the title right after creation is
	// empty.
	button.SetText("Early");
	ASSERT_TRUE(button.Create(&m_Host));
	id view = View(button);
	EXPECT_NE(msg<BOOL>(view, Sel("isKindOfClass:"), objc_getClass("NSButton")), NO);
	EXPECT_TRUE(button.IsTabStop());
	EXPECT_EQ(Type(view), NSMomentaryLightButton);
	EXPECT_EQ(Bezel(view), NSRoundedBezelStyle);
	EXPECT_EQ(msg<BOOL>(view, Sel("allowsMixedState")), NO);
	EXPECT_EQ(Title(view), "");
	button.SetText("Ok");
	EXPECT_EQ(Title(view), "Ok");
}

TEST_F(NativeButton, EveryClickNotifiesOnceAndAButtonWithoutViewNone)
{
	CButton button;
	const auto logger = LogEvent(*button.GetClickEvent(), "click");
	// Without a view, a click notifies nobody.
	button.Click();
	EXPECT_EQ(TakeLog(), Lines{});
	ASSERT_TRUE(button.Create(&m_Host));
	button.Click();
	EXPECT_EQ(TakeLog(), Lines{"click"});
	UserClick(button);
	EXPECT_EQ(TakeLog(), Lines{"click"});
	// The logger is destroyed before the button, so it is taken off the event first.
	button.GetClickEvent()->RemoveListener(logger.get());
}

TEST_F(NativeButton, SetDefaultMovesTheWindowsDefaultCellOnlyFromItsOwnButton)
{
	struct SCase
	{
		const char* name;
		std::function<void(CButton& a, CButton& b)> act;
		// 'a', 'b' or '-' for none.
		char expected;
	};
	const SCase cases[] = {
	    {"true marks the button", [](CButton& a, CButton&) { a.SetDefault(true); }, 'a'},
	    {"the last marked wins", [](CButton& a, CButton& b) { a.SetDefault(true), b.SetDefault(true); }, 'b'},
	    {"false on another button leaves the default",
	     [](CButton& a, CButton& b) { a.SetDefault(true), b.SetDefault(false); }, 'a'},
	    {"false on the default clears it", [](CButton& a, CButton&) { a.SetDefault(true), a.SetDefault(false); },
	     '-'},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		// Fresh buttons for each case, so no case inherits a default from the one before.
		CButton a, b;
		ASSERT_TRUE(a.Create(&m_Host));
		ASSERT_TRUE(b.Create(&m_Host));
		c.act(a, b);
		// Maps the expected 'a', 'b' or '-' to a's cell, b's cell or null.
		EXPECT_EQ(DefaultCell(m_Window), c.expected == 'a' ? Cell(a) : c.expected == 'b' ? Cell(b) : nullptr);
		// Clears the default cell, so the next case starts from none.
		msg<void>(m_Window, Sel("setDefaultButtonCell:"), static_cast<id>(nullptr));
	}

	// A button in no window, and one without a view, leave every window as it is.
	id loose = msg<id>(msg<id>(objc_getClass("NSView"), Sel("alloc")), Sel("initWithFrame:"),
	                   NSMakeRect(0, 0, 100, 100));
	CTestWidget outside;
	ASSERT_TRUE(outside.CreateIn(loose));
	CButton inNoWindow, unmade;
	ASSERT_TRUE(inNoWindow.Create(&outside));
	CButton current;
	ASSERT_TRUE(current.Create(&m_Host));
	// Only current is in m_Window. The calls after it, including false on a button that is not the
	// default, must leave its cell as the default.
	current.SetDefault(true);
	inNoWindow.SetDefault(true);
	unmade.SetDefault(true);
	inNoWindow.SetDefault(false);
	EXPECT_EQ(DefaultCell(m_Window), Cell(current));
	// The widget is destroyed before its loose view is released. The release balances the alloc
	// above.
	outside.Destroy();
	CFRelease(loose);
}

// The window's events target fills the window as it is created.
class CDialogEvents : public CLoggingTargets
{
public:
	bool OnCreate(const Pellix::GUI::IWindowCreateEvent&) override
	{
		// Runs m_Fill, then returns true.
		m_Fill();
		return true;
	}
	std::function<void()> m_Fill;
};

TEST_F(NativeButton, ADefaultChosenBeforeTheWindowExistsIsPressedByReturn)
{
	// The buttons outlive the window and its default-button manager.
	CButton ok, cancel;
	CTestWidget content;
	const auto okLogger = LogEvent(*ok.GetClickEvent(), "ok");
	const auto cancelLogger = LogEvent(*cancel.GetClickEvent(), "cancel");
	CDialogEvents events;
	CTestWindow dialog(false, &events);
	events.m_Fill = [&]
	{
		content.SetSize(C2DPoint(200, 100));
		ASSERT_TRUE(content.CreateInWindow(&dialog));
		ASSERT_TRUE(ok.Create(&content));
		ASSERT_TRUE(cancel.Create(&content));
	};
	// Two picks before the window exists: the last one, ok, is expected to become the default cell
	// at creation.
	dialog.GetDefaultButtonManager()->SetDefaultButton(&cancel);
	dialog.GetDefaultButtonManager()->SetDefaultButton(&ok);
	dialog.SetPosition(C2DPoint(100, 100));
	dialog.SetSize(C2DPoint(300, 200));
	// Creating the window calls OnCreate, which makes the content and both buttons.
	ASSERT_TRUE(dialog.CreateInNativeWindow(nullptr));
	EXPECT_EQ(DefaultCell(dialog.Window()), Cell(ok));
	Pellix::GUI::OSXGUIUtils::MakeKeyWindow(dialog.Window());
	// Return alone presses ok. Command-Return below adds nothing to the log.
	Testing::InjectKey("\r", "\r", 0, true);
	Testing::InjectKey("\r", "\r", NSCommandKeyMask, true);
	EXPECT_EQ(TakeLog(), Lines{"ok"});
	// The window goes first, while the buttons and their listeners still exist.
	dialog.Destroy();
	ok.GetClickEvent()->RemoveListener(okLogger.get());
	cancel.GetClickEvent()->RemoveListener(cancelLogger.get());
}

TEST_F(NativeButton, CheckBoxStylesFollowTheFlagBeforeAndAfterCreation)
{
	struct SCase
	{
		const char* name;
		bool pushBeforeCreation;
		std::vector<bool> afterCreation;
		NSInteger type;
		NSInteger bezel;
	};
	// Styles may change before or after creation. Going back to a check box after a push style
	// keeps the rounded bezel.
	const SCase cases[] = {
	    {"check box", false, {}, NSSwitchButton, 0},
	    {"push style at creation", true, {}, NSPushOnPushOffButton, NSRoundedBezelStyle},
	    {"push style afterwards", false, {true}, NSPushOnPushOffButton, NSRoundedBezelStyle},
	    {"back to a check box", true, {false}, NSSwitchButton, NSRoundedBezelStyle},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		CTestCheckBox box;
		// 18 × 18 is the default size before creation.
		EXPECT_EQ(box.GetSize(), C2DPoint(18, 18));
		box.SetButtonStyle(c.pushBeforeCreation);
		ASSERT_TRUE(box.Create(&m_Host));
		for (bool push : c.afterCreation)
			box.SetButtonStyle(push);
		EXPECT_TRUE(box.IsTabStop());
		EXPECT_EQ(Type(View(box)), c.type);
		EXPECT_EQ(Bezel(View(box)), c.bezel);
		EXPECT_EQ(msg<BOOL>(View(box), Sel("allowsMixedState")), NO);
	}
}

TEST_F(NativeButton, AClickOnACheckBoxReachesTheHandlerWithTheNewStateThenTheEvent)
{
	CTestCheckBox box;
	const auto logger = LogEvent(*box.GetClickEvent(), "click");
	// Without a view, the mark is not kept.
	box.SetChecked(true);
	EXPECT_FALSE(box.IsChecked()) << "no view";
	box.m_Model = true;
	ASSERT_TRUE(box.Create(&m_Host));
	EXPECT_TRUE(box.IsChecked()) << "the refresh at creation took the model's mark";
	box.SetText("Learn");
	EXPECT_EQ(Title(View(box)), "Learn");
	// The first user click unchecks the box, and the handler sees 0 before the click event fires.
	UserClick(box);
	// Apart, so that the second click is no double click.
	Testing::Clock::Advance(1.0);
	UserClick(box);
	// A programmatic SetChecked calls neither the handler nor the event.
	box.SetChecked(true);
	EXPECT_EQ(TakeLog(), (Lines{"handler 0", "click", "handler 1", "click"}));
	EXPECT_TRUE(box.IsChecked());
	box.GetClickEvent()->RemoveListener(logger.get());
}

// A native button kept after its owner went reaches nothing (the owner's target is gone).
TEST_F(NativeButton, ANativeButtonThatOutlivesItsOwnerRunsNothing)
{
	const std::function<Pellix::GUI::CWidget*()> makers[] = {
	    [] { return new CButton(); },
	    [] { return new CTestCheckBox(); },
	};
	for (const auto& make : makers)
	{
		for (bool destroyFirst : {false, true})
		{
			SCOPED_TRACE(destroyFirst ? "destroyed, then deleted" : "deleted");
			std::unique_ptr<Pellix::GUI::CWidget> owner(make());
			ASSERT_TRUE(owner->Create(&m_Host));
			// The retain keeps the native view alive after its owner is gone.
			id view = CFRetain(View(*owner));
			if (destroyFirst)
				owner->Destroy();
			owner.reset();
			// The click on the orphaned view must log nothing, and its target must be nil.
			msg<void>(view, Sel("performClick:"), static_cast<id>(nullptr));
			EXPECT_EQ(msg<id>(view, Sel("target")), nullptr);
			CFRelease(view);
		}
	}
	EXPECT_EQ(TakeLog(), Lines{});
}

} // namespace
