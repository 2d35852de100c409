/*
 * Tests CPopupMenu and CMenu against recorded native menu sessions. Each test queues the choice
 * for the next session with Menus::ChooseNext, pops a menu up, and then checks three things: the
 * index Popup answers, which actions logged that they ran (TakeLog), and what the session showed
 * (Menus::Log). Describe flattens a session's items into comparable lines. The PopupMenu fixture
 * creates a 100 by 50 widget at (10, 20) in the host, and every popup is placed relative to that
 * widget.
 */
#include "Pellix/DataModel/Objects/CAction.h"
#include "Pellix/GUI/OSXGUIUtils.h"
#include "Platform/Pellix/GUI/CMenu.h"
#include "Platform/Pellix/GUI/CPopupMenu.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsCocoa.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsRuntime.h"
#include "StandIn/AppKit/Testing.h"
#include "Support/FunctionCommand.h"
#include "Support/NativeControlTest.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;
using Pellix::DataModel::Objects::CAction;
using Pellix::GUI::CMenu;
using Pellix::GUI::CPopupMenu;
using PellixTest::CAppKitTest;
using PellixTest::CFunctionCommand;
using PellixTest::CTestWidget;
using PellixTest::Sel;
using Lines = std::vector<std::string>;
namespace Menus = StandIn::AppKit::Testing::Menus;
namespace Utils = Pellix::GUI::OSXGUIUtils;

// An action named after what it logs when it runs, that counts its deletion.
class CTestAction : public CAction
{
public:
	// The command appends "<name> ran" to CAppKitTest::Log, so a test can tell which action ran by
	// reading the log.
	explicit CTestAction(const std::string& name, int* deleted = nullptr)
	    : CAction(new CFunctionCommand([name] { CAppKitTest::Log().push_back(name + " ran"); })), m_Deleted(deleted)
	{
		// Menu items take their title from this name; the expected lines such as "Copy" bear this
		// out.
		GetActionInfo().SetName(name.c_str());
	}
	~CTestAction() override
	{
		// A null counter leaves deletion uncounted, which suits actions that live on the stack.
		if (m_Deleted != nullptr)
			++*m_Deleted;
	}

private:
	int* m_Deleted;
};

class CCountedMenu : public CMenu
{
public:
	// The counter is held by reference, so it must outlive the menu.
	CCountedMenu(const char* title, int& deleted) : CMenu(title), m_Deleted(deleted) {}
	~CCountedMenu() override { ++m_Deleted; }

private:
	int& m_Deleted;
};

// One line per item of a session: "title", "-" for a separator, "(off)" after a disabled item, "(x)"
// after a checked one, and a sub-menu's items after "title >", indented.
Lines Describe(const std::vector<Menus::SItem>& items, const std::string& indent = "")
{
	Lines lines;
	for (const Menus::SItem& item : items)
	{
		if (item.m_Separator)
		{
			lines.push_back(indent + "-");
			continue;
		}
		// A disabled, checked item with no sub-menu becomes "Save (off) (x)"; the flags are
		// appended in this fixed order.
		lines.push_back(indent + item.m_Title + (item.m_Enabled ? "" : " (off)") + (item.m_Checked ? " (x)" : "") +
		                (item.m_HasSubmenu ? " >" : ""));
		// Sub-menu items follow their parent line with two more spaces of indent, e.g. "Skins >"
		// then "  Dark".
		for (const std::string& line : Describe(item.m_Submenu, indent + "  "))
			lines.push_back(line);
	}
	return lines;
}

class PopupMenu : public PellixTest::CNativeControlTest
{
protected:
	PopupMenu()
	{
		m_Widget.SetPosition(C2DPoint(10, 20));
		m_Widget.SetSize(C2DPoint(100, 50));
		m_Widget.Create(&m_Host);
	}

	// Pops the menu up at the top-left corner of the widget.
	int Popup(CPopupMenu& menu)
	{
		C2DPoint corner(0, 0);
		// Popup takes a screen point, so the widget's local (0, 0) is converted first.
		Utils::ViewToScreen(View(m_Widget), corner);
		return menu.Popup(&m_Widget, corner);
	}

	// Reads the newest session, so at least one popup must have been recorded before this is
	// called.
	static Lines LastItems() { return Describe(Menus::Log().back().m_Items); }

	CTestWidget m_Widget;
};

TEST_F(PopupMenu, APopupAnswersTheIndexOfItsChosenItemAndRunsOnlyAnActionItem)
{
	CPopupMenu menu;
	menu.AddAction(new CTestAction("Copy"), true);
	menu.AddSeparator();
	menu.AddAction(new CTestAction("Paste"), true);
	menu.AddItem("Plain");
	// Index 2 counts the separator, so Paste is checked; index 9 is past the end and, by the
	// expected lines, changes nothing.
	menu.CheckItem(2, true);
	menu.CheckItem(9, true);
	struct SCase
	{
		const char* name;
		// Null: dismissed.
		std::vector<int> choice;
		int expected;
		Lines ran;
	};
	// The dismissed case follows a choice to show that an earlier choice is not reused by the next
	// session.
	const SCase cases[] = {
	    {"an action after a separator", {2}, 2, {"Paste ran"}},
	    {"dismissed, after a choice", {}, -1, {}},
	    {"a plain item", {3}, 3, {}},
	    {"a separator", {1}, -1, {}},
	    {"the first action", {0}, 0, {"Copy ran"}},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		if (!c.choice.empty())
			Menus::ChooseNext(c.choice);
		// A separator answers -1, and a plain item answers its index without running anything.
		EXPECT_EQ(Popup(menu), c.expected);
		EXPECT_EQ(TakeLog(), c.ran);
		EXPECT_EQ(LastItems(), (Lines{"Copy", "-", "Paste (x)", "Plain"}));
		EXPECT_EQ(Menus::Log().back().m_ByDefault, c.choice.empty());
	}
}

TEST_F(PopupMenu, ASubMenuItemRunsThroughTheSubMenuAndThePopupAnswersNone)
{
	CPopupMenu menu;
	CMenu* skins = new CMenu("Skins");
	skins->AddAction(new CTestAction("Dark"), true);
	skins->AddAction(new CTestAction("Light"), true);
	// Passing true hands ownership of the sub-menu to the popup.
	menu.AddSubMenu(skins, true);
	menu.AddAction(new CTestAction("About"), true);
	EXPECT_STREQ(skins->GetTitle(), "Skins");
	// The path {0, 1} picks the sub-menu at index 0 and then its second item, Light; that choice
	// goes to the sub-menu, so the popup itself answers -1.
	Menus::ChooseNext({0, 1});
	EXPECT_EQ(Popup(menu), -1);
	EXPECT_EQ(TakeLog(), Lines{"Light ran"});
	EXPECT_EQ(LastItems(), (Lines{"Skins >", "  Dark", "  Light", "About"}));
	Menus::ChooseNext({0});
	EXPECT_EQ(Popup(menu), -1) << "an item with a sub-menu is no choice";
	// Choosing the item that holds the sub-menu is refused rather than answered.
	EXPECT_TRUE(Menus::Log().back().m_Refused);
}

TEST_F(PopupMenu, AnActionDisabledWhileTheMenuExistsCannotBeChosen)
{
	// Borrowed actions outlive the menu.
	CTestAction save("Save"), disabledFirst("Load");
	CPopupMenu menu;
	menu.AddAction(&save, false);
	// Disabling the action after it was added still shows at the next popup as "(off)" and refuses
	// the choice.
	save.Enable(false);
	Menus::ChooseNext({0});
	EXPECT_EQ(Popup(menu), -1);
	EXPECT_EQ(LastItems(), Lines{"Save (off)"});
	EXPECT_TRUE(Menus::Log().back().m_Refused);
	save.Enable(true);
	Menus::ChooseNext({0});
	EXPECT_EQ(Popup(menu), 0);
	EXPECT_EQ(TakeLog(), Lines{"Save ran"});

	// An action that is already disabled when added is shown as off as well.
	disabledFirst.Enable(false);
	menu.AddAction(&disabledFirst, false);
	Popup(menu);
	EXPECT_EQ(LastItems(), (Lines{"Save", "Load (off)"}));
}

TEST_F(PopupMenu, DestructionDeletesWhatTheMenuOwnsAndLeavesTheRest)
{
	int ownedActions = 0, borrowedActions = 0, ownedMenus = 0, borrowedMenus = 0;
	CTestAction borrowed("Borrowed", &borrowedActions);
	int innerActions = 0;
	CCountedMenu* kept = new CCountedMenu("Kept", borrowedMenus);
	kept->AddAction(new CTestAction("Inner", &innerActions), true);
	{
		CPopupMenu menu;
		menu.AddAction(new CTestAction("Owned", &ownedActions), true);
		menu.AddAction(&borrowed, false);
		menu.AddSubMenu(new CCountedMenu("Gone", ownedMenus), true);
		// Passing false leaves the sub-menu and its items with the caller.
		menu.AddSubMenu(kept, false);
	}
	EXPECT_EQ(ownedActions, 1);
	EXPECT_EQ(ownedMenus, 1);
	EXPECT_EQ(borrowedActions, 0);
	EXPECT_EQ(borrowedMenus, 0);
	EXPECT_EQ(innerActions, 0) << "a borrowed sub-menu keeps its items";
	// The menu listens no more.
	borrowed.Enable(false);
	// Passing true deletes the inner action the sub-menu owns, which the counter then shows.
	kept->RemoveAllItems(true);
	EXPECT_EQ(innerActions, 1);
	delete kept;
	EXPECT_EQ(borrowedMenus, 1);
}

TEST_F(PopupMenu, TheMenuOpensAtTheScreenPointConvertedIntoTheWidget)
{
	CPopupMenu menu;
	menu.AddItem("Only");
	C2DPoint point(30, 15);
	Utils::ViewToScreen(View(m_Widget), point);
	EXPECT_EQ(menu.Popup(&m_Widget, point), -1);
	const Menus::SRecord session = Menus::Log().back();
	// The frame's y is counted from the bottom of the 50-high view: 50 − 15 − 10 = 25.
	EXPECT_EQ(session.m_View, static_cast<const void*>(View(m_Widget)));
	// (30, 15, 10, 10) from the top of a 50 high unflipped view.
	EXPECT_TRUE(NSEqualRects(session.m_Frame, NSMakeRect(30, 25, 10, 10)));
}

TEST_F(PopupMenu, NothingOpensWithoutAWidgetViewAndNothingIsAddedForNull)
{
	CPopupMenu menu;
	menu.AddAction(nullptr, true);
	menu.AddSubMenu(nullptr, true);
	// The null action and null sub-menu each added no native item.
	EXPECT_EQ(msg<NSInteger>(static_cast<id>(menu.GetNativeMenu()), Sel("numberOfItems")), 0);
	menu.AddItem("Item");
	CTestWidget unmade;
	Menus::ChooseNext({0});
	EXPECT_EQ(menu.Popup(nullptr, C2DPoint(0, 0)), -1);
	EXPECT_EQ(menu.Popup(&unmade, C2DPoint(0, 0)), -1);
	// Neither a null widget nor an uncreated one opens a session, so nothing is recorded.
	EXPECT_TRUE(Menus::Log().empty());
}

// A native menu kept after its owner went reaches nothing (the owner's item target is gone).
TEST_F(PopupMenu, ANativeMenuThatOutlivesItsOwnerRunsNothing)
{
	CTestAction action("Kept");
	std::unique_ptr<CPopupMenu> menu(new CPopupMenu());
	menu->AddAction(&action, false);
	// The extra retain keeps the native menu alive after its CPopupMenu is destroyed.
	id native = CFRetain(static_cast<id>(menu->GetNativeMenu()));
	menu.reset();
	id empty = Pellix::GUI::OSXGUIUtils::CreateNSString("");
	id cell = msg<id>(msg<id>(objc_getClass("NSPopUpButtonCell"), Sel("alloc")), Sel("initTextCell:pullsDown:"), empty,
	                  NO);
	msg<void>(cell, Sel("setMenu:"), native);
	Menus::ChooseNext({0});
	// Opening the native menu through an unrelated cell chooses item 0 with the owner already
	// gone.
	msg<void>(cell, Sel("performClickWithFrame:inView:"), NSMakeRect(0, 0, 10, 10), View(m_Widget));
	EXPECT_EQ(TakeLog(), Lines{});
	// The choice was accepted, not refused, yet no action ran.
	EXPECT_FALSE(Menus::Log().back().m_Refused);
	CFRelease(cell);
	CFRelease(empty);
	CFRelease(native);
}

// The editor's menu may close the editor: the chosen command deletes the menu while it is open.
TEST_F(PopupMenu, ACommandMayDeleteTheOpenMenu)
{
	CPopupMenu* menu = new CPopupMenu();
	// The lambda holds the pointer by reference and deletes the menu from inside its own popup
	// session.
	CAction close(new CFunctionCommand([&menu] { delete menu; }));
	close.GetActionInfo().SetName("Close");
	menu->AddItem("Stay");
	menu->AddAction(&close, false);
	Menus::ChooseNext({1});
	// Popup is still expected to answer the chosen index 1 after its object was deleted during the
	// call.
	EXPECT_EQ(Popup(*menu), 1);
}

} // namespace
