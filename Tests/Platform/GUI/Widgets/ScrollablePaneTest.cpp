/*
 * Checks CScrollablePane over its native scroll view: the clip view's flipped class, when the
 * vertical scroller shows, where the content's top-left lands on screen, line scrolls recorded
 * before creation, and which content the pane deletes. Each test builds a pane through Create at
 * (20, 20), 150 × 100 in the fixture's host widget, makes content widgets inside the pane with
 * NewContent, and passes them to SetContent, whose second argument says whether the pane owns
 * them. Pixels are read from the window to check drawing.
 */
#include "Platform/Pellix/GUI/Widgets/CScrollablePane.h"

#include "Pellix/GUI/OSXGUIUtils.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsRuntime.h"
#include "Pellix/Graphics/IDrawSurface.h"
#include "Support/TestPainter.h"
#include "Support/NativeControlTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;
using Pellix::GUI::Widgets::CScrollablePane;
using PellixTest::CTestWidget;
using PellixTest::Sel;
namespace Testing = StandIn::AppKit::Testing;

// Red, with a blue 10 × 10 square at its top-left corner.
class CCornerPainter : public PellixTest::CTestPainter
{
public:
	explicit CCornerPainter(const C2DPoint& size) : CTestPainter(size, true) {}
	void Draw(Pellix::Graphics::IDrawSurface& surface, const Pellix::Graphics::ISimple2DRegion*) const override
	{
		// Red over the whole painter size, then a 10 × 10 blue square at (0, 0).
		surface.SetFillColor(Pellix::Graphics::CColor(255, 0, 0));
		surface.FillRectangle(C2DRectangle(0, 0, GetSize().x, GetSize().y));
		surface.SetFillColor(Pellix::Graphics::CColor(0, 0, 255));
		surface.FillRectangle(C2DRectangle(0, 0, 10, 10));
	}
};

// The pane at (20, 20), 150 × 100 in the parent widget.
class ScrollablePane : public PellixTest::CNativeControlTest
{
protected:
	void Create(CScrollablePane& pane)
	{
		pane.SetPosition(C2DPoint(20, 20));
		pane.SetSize(C2DPoint(150, 100));
		// ASSERT_TRUE in this helper ends only the helper on failure; the calling test goes on.
		ASSERT_TRUE(pane.Create(&m_Host));
	}

	// A content widget of the height, made inside the pane.
	static std::unique_ptr<CTestWidget> NewContent(CScrollablePane& pane, int height,
	                                               Pellix::Graphics::I2DGraphics* painter = nullptr)
	{
		// EXPECT_TRUE is used below because a fatal assertion cannot be used in a function that
		// returns a value.
		std::unique_ptr<CTestWidget> content(new CTestWidget(nullptr, PellixTest::kNoTargets, painter));
		content->SetSize(C2DPoint(100, height));
		EXPECT_TRUE(content->Create(&pane));
		return content;
	}

	static id ScrollView(const CScrollablePane& pane) { return View(pane); }
};

TEST_F(ScrollablePane, ItsClipViewIsTheModulesFlippedClass)
{
	CScrollablePane pane;
	Create(pane);
	id clip = msg<id>(ScrollView(pane), Sel("contentView"));
	Pellix::Core::CCharString expected;
	// The class name is made unique by GetUniqueClassName, and Attach takes ownership of the
	// string it returns.
	expected.Attach(Pellix::GUI::OSXGUIUtils::GetUniqueClassName("OSXGUIUtils_Flipped_NSClipView"));
	EXPECT_STREQ(expected.GetString(), class_getName(object_getClass(clip)));
	EXPECT_NE(NO, msg<BOOL>(clip, Sel("isFlipped")));
}

TEST_F(ScrollablePane, TheVerticalScrollerShowsOnlyForContentTallerThanThePane)
{
	const struct
	{
		int m_Height;
		bool m_Shown;
	} cases[] = {{500, true}, {100, false}, {60, false}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.m_Height);
		CScrollablePane pane;
		Create(pane);
		pane.ShowVerticalScroller(true);
		std::unique_ptr<CTestWidget> content = NewContent(pane, c.m_Height);
		pane.SetContent(content.get(), false);
		id scroller = msg<id>(ScrollView(pane), Sel("verticalScroller"));
		EXPECT_EQ(c.m_Shown ? NO : YES, msg<BOOL>(scroller, Sel("isHidden")));
		// The borrowed content is detached before content is destroyed at the end of the loop
		// body.
		pane.SetContent(nullptr, false);
	}
}

TEST_F(ScrollablePane, TheContentsTopLeftCornerIsAtTheTopLeftOfTheVisibleArea)
{
	CScrollablePane pane;
	Create(pane);
	pane.ShowVerticalScroller(true);
	CCornerPainter painter(C2DPoint(100, 500));
	std::unique_ptr<CTestWidget> content = NewContent(pane, 500, &painter);
	pane.SetContent(content.get(), false);
	// The pane's top-left is (20, 20), so the blue square covers window pixels 20 to 29, (31, 31)
	// is red, and (20, 119) is the bottom row of the 100-high pane.
	EXPECT_EQ(0x0000FFu, Testing::GetPixel(m_Window, 20, 20));
	EXPECT_EQ(0x0000FFu, Testing::GetPixel(m_Window, 29, 29));
	EXPECT_EQ(0xFF0000u, Testing::GetPixel(m_Window, 31, 31));
	EXPECT_EQ(0xFF0000u, Testing::GetPixel(m_Window, 20, 119));
	pane.SetContent(nullptr, false);
}

// Logs the line scrolls the pane's view class is given, then sets them.
void LogVerticalLine(id self, SEL cmd, double points)
{
	PellixTest::CAppKitTest::Log().push_back("vertical " + std::to_string(static_cast<int>(points)));
	// Starts the method lookup at NSScrollView, so the real setter stores the value after it is
	// logged.
	objc_super super{self, objc_getClass("NSScrollView")};
	msgSuper<void>(&super, cmd, points);
}

void LogHorizontalLine(id self, SEL cmd, double points)
{
	PellixTest::CAppKitTest::Log().push_back("horizontal " + std::to_string(static_cast<int>(points)));
	objc_super super{self, objc_getClass("NSScrollView")};
	msgSuper<void>(&super, cmd, points);
}

TEST_F(ScrollablePane, LineScrollsSetBeforeCreationAreAppliedVerticalFirst)
{
	// The pane's view class exists once a pane was made: the next one's settings are logged.
	CScrollablePane first;
	Create(first);
	// The methods are added to the pane's own view class, so they override NSScrollView's setters
	// for every later pane.
	class_addMethod(object_getClass(ScrollView(first)), Sel("setVerticalLineScroll:"),
	                reinterpret_cast<IMP>(&LogVerticalLine), "v@:d");
	class_addMethod(object_getClass(ScrollView(first)), Sel("setHorizontalLineScroll:"),
	                reinterpret_cast<IMP>(&LogHorizontalLine), "v@:d");
	CScrollablePane pane;
	// Set before creation, both values are stored and applied when the view is made, vertical
	// first.
	pane.SetVerticalLineScroll(12);
	pane.SetHorizontalLineScroll(7);
	TakeLog();
	Create(pane);
	EXPECT_EQ((std::vector<std::string>{"vertical 12", "horizontal 7"}), TakeLog());
	EXPECT_EQ(12.0, msg<double>(ScrollView(pane), Sel("verticalLineScroll")));
	EXPECT_EQ(7.0, msg<double>(ScrollView(pane), Sel("horizontalLineScroll")));
	// After creation the setter goes straight to the view; the final TakeLog drops its "vertical
	// 3" line.
	pane.SetVerticalLineScroll(3);
	EXPECT_EQ(3.0, msg<double>(ScrollView(pane), Sel("verticalLineScroll")));
	TakeLog();
}

TEST_F(ScrollablePane, DetachingKeepsBorrowedContentAndReplacingDeletesOwnedContent)
{
	CScrollablePane pane;
	Create(pane);
	int borrowedDeleted = 0, firstDeleted = 0, secondDeleted = 0;
	std::unique_ptr<CTestWidget> borrowed = NewContent(pane, 50);
	borrowed->m_Deleted = &borrowedDeleted;
	pane.SetContent(borrowed.get(), false);
	// Detaching borrowed content leaves it alive and the scroll view without a document view.
	pane.SetContent(nullptr, false);
	EXPECT_EQ(0, borrowedDeleted);
	EXPECT_EQ(nullptr, msg<id>(ScrollView(pane), Sel("documentView")));

	CTestWidget* first = NewContent(pane, 50).release();
	first->m_Deleted = &firstDeleted;
	pane.SetContent(first, true);
	CTestWidget* second = NewContent(pane, 50).release();
	second->m_Deleted = &secondDeleted;
	// Replacing owned content deletes the old one once and makes the new view the document view.
	pane.SetContent(second, true);
	EXPECT_EQ(1, firstDeleted);
	EXPECT_EQ(0, secondDeleted);
	EXPECT_EQ(View(*second), msg<id>(ScrollView(pane), Sel("documentView")));
	borrowed.reset();
}

TEST_F(ScrollablePane, SettingTheOwnedContentAgainKeepsItAlive)
{
	int deleted = 0;
	{
		CScrollablePane pane;
		Create(pane);
		CTestWidget* content = NewContent(pane, 50).release();
		content->m_Deleted = &deleted;
		pane.SetContent(content, true);
		// Setting the same owned content again neither deletes it nor changes its size; it is
		// deleted once, when the pane is destroyed.
		pane.SetContent(content, true);
		EXPECT_EQ(0, deleted);
		EXPECT_EQ(C2DPoint(100, 50), content->GetSize());
		EXPECT_EQ(View(*content), msg<id>(ScrollView(pane), Sel("documentView")));
	}
	EXPECT_EQ(1, deleted);
}

} // namespace
