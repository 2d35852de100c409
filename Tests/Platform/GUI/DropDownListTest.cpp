#include "Graphics/TestFonts.h"
#include "Pellix/Graphics/CFont.h"
#include "Pellix/Graphics/CFontDescription.h"
#include "Platform/Pellix/GUI/Widgets/CDropDownListWidgetBase.h"
#include "StandIn/AppKit/Testing.h"
#include "StandIn/CoreText/CTFont.h"
#include "Support/NativeControlTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::Graphics::CFont;
using Pellix::Graphics::CFontDescription;
using Pellix::GUI::Widgets::CDropDownListWidgetBase;
using PellixTest::CAppKitTest;
using PellixTest::Sel;
using Lines = std::vector<std::string>;
namespace Menus = StandIn::AppKit::Testing::Menus;

class CTestDropDown : public CDropDownListWidgetBase, public IDropDownListEventsHandler
{
public:
	IDropDownListEventsHandler* GetEventsHandler() override { return this; }
	void OnSelectionStarted() override { CAppKitTest::Log().push_back("started"); }
	void OnSelectionChanged(int index) override { CAppKitTest::Log().push_back("changed " + std::to_string(index)); }
	void OnSelectionEnded() override { CAppKitTest::Log().push_back("ended"); }
};

// A font the platform has no font for.
class CFontWithoutNative : public CFont
{
public:
	using CFont::CFont;
	// A clone is again a font without a native font.
	Pellix::Graphics::IFont* Clone() const override { return new CFontWithoutNative(); }
	CTFontHandle GetNativeFont() override { return nullptr; }
	CTFontHandle GetNativeFont() const override { return nullptr; }
};

CFontDescription Face(int height)
{
	CFontDescription description;
	description.SetFaceName("DejaVu Sans");
	description.SetHeight(height);
	return description;
}

class DropDownList : public PellixTest::CNativeControlTest
{
protected:
	// A created list with the items A, B, C.
	void Fill(CTestDropDown& list)
	{
		// An ASSERT inside this void helper returns only from Fill.
		ASSERT_TRUE(list.Create(&m_Host));
		for (const char* item : {"A", "B", "C"})
			list.AddItem(item);
	}
	static double FontSize(const Pellix::GUI::IWidget& list)
	{
		id font = msg<id>(View(list), Sel("font"));
		// 0.0 stands for a list whose view has no font.
		return font != nullptr ? CTFontGetSize(CTAsFont(font)) : 0.0;
	}
};

TEST_F(DropDownList, ItemsGetTheCountBeforeThemAsIndexOnlyOnceTheListExists)
{
	CTestDropDown list;
	EXPECT_EQ(list.GetSize(), C2DPoint(80, 25));
	EXPECT_EQ(list.ReserveItems(7, 3), 7);
	// Before creation, AddItem returns 0 and adds nothing, so the count stays 0.
	EXPECT_EQ(list.AddItem("early"), 0);
	EXPECT_EQ(list.GetItemCount(), 0);
	ASSERT_TRUE(list.Create(&m_Host));
	EXPECT_TRUE(list.IsTabStop());
	EXPECT_EQ(msg<BOOL>(View(list), Sel("pullsDown")), NO);
	for (int i = 0; i < 3; ++i)
	{
		const int before = list.GetItemCount();
		// The index each AddItem returns equals the item count before the call.
		EXPECT_EQ(list.AddItem(("item " + std::to_string(i)).c_str()), before);
		EXPECT_EQ(before, i);
	}
	EXPECT_EQ(list.GetItemCount(), 3);
}

TEST_F(DropDownList, EveryUserChoiceReportsStartChangeAndEndWhileSelectingTellsNobody)
{
	CTestDropDown list;
	Fill(list);
	// A programmatic selection changes the title but calls no handler.
	list.SelectItem(2);
	EXPECT_EQ(Title(View(list)), "C");
	EXPECT_EQ(TakeLog(), Lines{});

	struct SCase
	{
		const char* name;
		std::vector<int> choice;
		Lines expected;
		const char* title;
	};
	// The cases run in order on one list. The second case picks the item the first case chose, and
	// "past the end" asks for index 3 of three items.
	const SCase cases[] = {
	    {"another item", {1}, {"started", "changed 1", "ended"}, "B"},
	    {"the item already selected", {1}, {"started", "changed 1", "ended"}, "B"},
	    {"dismissed", {}, {}, "B"},
	    {"past the end", {3}, {}, "B"},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		if (c.choice.empty())
			Menus::DismissNext();
		else
			Menus::ChooseNext(c.choice);
		UserClick(list);
		// Apart, so that the next click is no double click.
		StandIn::AppKit::Testing::Clock::Advance(1.0);
		EXPECT_EQ(TakeLog(), c.expected);
		EXPECT_EQ(Title(View(list)), c.title);
		// The selection stays at index 1 after each case.
		EXPECT_EQ(msg<NSInteger>(View(list), Sel("indexOfSelectedItem")), 1);
	}
	const std::vector<Menus::SRecord> sessions = Menus::Log();
	// One menu session per click.
	ASSERT_EQ(sessions.size(), 4u);
	ASSERT_EQ(sessions[0].m_Items.size(), 3u);
	EXPECT_EQ(sessions[0].m_Items[2].m_Title, "C");
	EXPECT_TRUE(sessions[0].m_Items[2].m_Checked) << "the selected item carries the mark";
	// The session with the out-of-range choice refused it.
	EXPECT_TRUE(sessions[3].m_Refused);
}

TEST_F(DropDownList, TheListKeepsItsOwnFontAndAppliesItAtCreationOrAtOnce)
{
	ASSERT_TRUE(PellixTest::InstallTestFonts());
	CTestDropDown early, late;
	double earlySize = 0.0, lateSize = 0.0;
	{
		// Both fonts go out of scope before the checks, so each list must keep its own copy.
		CFont small(Face(12)), large(Face(20));
		earlySize = CTFontGetSize(small.GetNativeFont());
		lateSize = CTFontGetSize(large.GetNativeFont());
		// Set before creation and applied at creation. The font on late is set afterwards and
		// applied at once.
		early.SetFont(small);
		ASSERT_TRUE(early.Create(&m_Host));
		ASSERT_TRUE(late.Create(&m_Host));
		late.SetFont(large);
	}
	// The sizes differ, so the two checks below can tell the fonts apart.
	ASSERT_NE(earlySize, lateSize);
	EXPECT_EQ(FontSize(early), earlySize);
	EXPECT_EQ(FontSize(late), lateSize);
	// A font the platform cannot make leaves the native font alone, also at the next creation.
	CFontWithoutNative none;
	late.SetFont(none);
	EXPECT_EQ(FontSize(late), lateSize);
	CTestDropDown unmade;
	unmade.SetFont(none);
	ASSERT_TRUE(unmade.Create(&m_Host));
	// Never given a font it could use, the view has none.
	EXPECT_EQ(msg<id>(View(unmade), Sel("font")), nullptr);
}

// A native list kept after its owner went reaches nothing (the owner's item target is gone).
TEST_F(DropDownList, ANativeListThatOutlivesItsOwnerRunsNothing)
{
	for (bool destroyFirst : {false, true})
	{
		SCOPED_TRACE(destroyFirst ? "destroyed, then deleted" : "deleted");
		std::unique_ptr<CTestDropDown> list(new CTestDropDown());
		Fill(*list);
		id view = CFRetain(View(*list));
		if (destroyFirst)
			list->Destroy();
		list.reset();
		// Queues a choice of item 0 for the click below.
		Menus::ChooseNext({0});
		msg<void>(view, Sel("performClick:"), static_cast<id>(nullptr));
		// The item's target is nil, so the choice reaches nothing.
		EXPECT_EQ(msg<id>(msg<id>(view, Sel("itemAtIndex:"), NSInteger{0}), Sel("target")), nullptr);
		CFRelease(view);
	}
	EXPECT_EQ(TakeLog(), Lines{});
}

} // namespace
