#include "Platform/Pellix/GUI/Widgets/CTooltip.h"
#include "Platform/Pellix/GUI/Widgets/CTooltipBase.h"

#include "Graphics/TestFonts.h"
#include "Pellix/Core/TValue.h"
#include "Pellix/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Pellix/Graphics/CFont.h"
#include "Support/NativeControlTest.h"
#include "Support/TestPainter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;
using Pellix::GUI::LightWidgets::CGraphicsLightWidget;
using Pellix::GUI::Widgets::CTooltip;
using Pellix::GUI::Widgets::CTooltipBase;
using PellixTest::CTestPainter;
using PellixTest::CTestWidget;
using PellixTest::InWindow;
using Lines = std::vector<std::string>;
namespace Testing = StandIn::AppKit::Testing;

// See-through, hit only left of x = 25.
class CLeftPartPainter : public CTestPainter
{
public:
	explicit CLeftPartPainter(const C2DPoint& size) : CTestPainter(size, false) {}
	// A hit only for x from 0 to 24 in the painter's own coordinates, at any y.
	bool HitTest(const C2DPoint& point) const override { return point.x >= 0 && point.x < 25; }
};

std::string RectText(const NSRect& rect)
{
	// Coordinates are truncated to whole numbers so expectations can compare plain strings.
	return "(" + std::to_string(static_cast<int>(rect.origin.x)) + "," +
	       std::to_string(static_cast<int>(rect.origin.y)) + "," +
	       std::to_string(static_cast<int>(rect.size.width)) + "," +
	       std::to_string(static_cast<int>(rect.size.height)) + ")";
}

// The parent widget (300 × 200 at the content's origin) is the host of light-widget trees; the text
// source is a plain text value.
class Tooltip : public PellixTest::CNativeControlTest
{
protected:
	Tooltip() : m_Text("hello") { PellixTest::InstallTestFonts(); }

	// The tool-tip rectangles of the widget's view, in Cocoa coordinates.
	static Lines Areas(const Pellix::GUI::IWidget& widget)
	{
		Lines areas;
		for (const Testing::SToolTip& tip : Testing::GetToolTips(View(widget)))
			areas.push_back(RectText(tip.m_Rect));
		return areas;
	}

	// Rests the pointer at the point of the widget for a second; the texts shown since the last call.
	Lines RestAt(const Pellix::GUI::IWidget& widget, const C2DPoint& point)
	{
		Testing::InjectMouse(m_Window, NSMouseMoved, InWindow(widget, point));
		Testing::Clock::Advance(1.0);
		Lines shown = Testing::Tooltips::Shown();
		// The shown list keeps growing over the test, so slicing from m_Seen yields only new
		// texts.
		Lines fresh(shown.begin() + static_cast<long>(m_Seen), shown.end());
		m_Seen = shown.size();
		return fresh;
	}

	std::unique_ptr<CTestWidget> NewWidget(const C2DPoint& position, const C2DPoint& size)
	{
		std::unique_ptr<CTestWidget> widget(new CTestWidget());
		widget->SetPosition(position);
		widget->SetSize(size);
		EXPECT_TRUE(widget->Create(&m_Host));
		return widget;
	}

	Pellix::Core::TValue<const char*> m_Text;
	size_t m_Seen = 0;
};

TEST_F(Tooltip, AWidgetsAreaCoversItsSizeAndFollowsAResize)
{
	std::unique_ptr<CTestWidget> widget = NewWidget(C2DPoint(10, 10), C2DPoint(60, 30));
	CTooltipBase tooltip(&m_Text, false);
	EXPECT_TRUE(tooltip.Create(widget.get()));
	// The area covers the widget's whole size from its own origin.
	EXPECT_EQ(Lines{"(0,0,60,30)"}, Areas(*widget));
	const NSToolTipTag first = Testing::GetToolTips(View(*widget)).front().m_Tag;
	widget->SetSize(C2DPoint(80, 40));
	EXPECT_EQ(Lines{"(0,0,80,40)"}, Areas(*widget));
	// A resize replaces the area with a new one, so it gets a new tag.
	EXPECT_NE(first, Testing::GetToolTips(View(*widget)).front().m_Tag);
	tooltip.RemoveTooltip();
	EXPECT_EQ(Lines{}, Areas(*widget));
}

TEST_F(Tooltip, TheTextIsAskedForEachTimeItShows)
{
	std::unique_ptr<CTestWidget> widget = NewWidget(C2DPoint(10, 10), C2DPoint(60, 30));
	CTooltipBase tooltip(&m_Text, false);
	tooltip.Create(widget.get());
	EXPECT_EQ(Lines{"hello"}, RestAt(*widget, C2DPoint(5, 5)));
	// Changing the text leaves the area as it is; the new text appears only because it is asked
	// for when the tooltip shows.
	m_Text.SetValue("bye");
	EXPECT_EQ(Lines{"(0,0,60,30)"}, Areas(*widget));
	EXPECT_EQ(Lines{"bye"}, RestAt(*widget, C2DPoint(50, 20)));
	// Outside the widget nothing is asked.
	EXPECT_EQ(Lines{}, RestAt(m_Host, C2DPoint(200, 150)));
}

TEST_F(Tooltip, ALightWidgetsAreaIsItsVisiblePartOfTheHostAndItsHitTestDecides)
{
	CGraphicsLightWidget root(new CTestPainter(C2DPoint(100, 100), true), true);
	root.SetPosition(C2DPoint(10, 10));
	auto* child = new CGraphicsLightWidget(new CLeftPartPainter(C2DPoint(50, 50)), true);
	child->SetPosition(C2DPoint(70, 60));
	root.AddChild(child, true);
	root.AttachToHost(&m_Host, nullptr);
	CTooltipBase tooltip(&m_Text, true);
	EXPECT_TRUE(tooltip.CreateInLightWidget(child));
	// (80, 70) to the root's edge at 110: 30 × 40, from the bottom of the unflipped host.
	EXPECT_EQ(Lines{"(80,90,30,40)"}, Areas(m_Host));
	// (85, 75) is 5 into the child, a hit. (105, 75) is 25 in, past the hit part. (75, 75) is left
	// of the child at 80, so nothing shows.
	EXPECT_EQ(Lines{"hello"}, RestAt(m_Host, C2DPoint(85, 75)));
	EXPECT_EQ(Lines{}, RestAt(m_Host, C2DPoint(105, 75)));
	EXPECT_EQ(Lines{}, RestAt(m_Host, C2DPoint(75, 75)));
	tooltip.RemoveTooltip();
	// The root is detached from the host before it is destroyed.
	root.AttachToHost(nullptr, nullptr);
}

TEST_F(Tooltip, ALightWidgetWithoutAHostGetsItsAreaAtTheNextSizeChangeOnceHosted)
{
	CGraphicsLightWidget light(new CTestPainter(C2DPoint(40, 20), true), true);
	light.SetPosition(C2DPoint(5, 5));
	CTooltipBase tooltip(&m_Text, false);
	// With no host yet, creation fails and registers nothing, and attaching alone adds no area
	// either.
	EXPECT_FALSE(tooltip.CreateInLightWidget(&light));
	light.AttachToHost(&m_Host, nullptr);
	EXPECT_EQ(Lines{}, Areas(m_Host));
	dynamic_cast<Pellix::Core::INotify&>(light.GetSizeChangedEvent()).Notify();
	// The area appears at the size change. Its y is the host height 200 minus 5 minus the height
	// of 20, which gives 175.
	EXPECT_EQ(Lines{"(5,175,40,20)"}, Areas(m_Host));
	tooltip.RemoveTooltip();
	light.AttachToHost(nullptr, nullptr);
}

TEST_F(Tooltip, ReattachingWithoutAHostLeavesOtherOwnersAreasAlone)
{
	CGraphicsLightWidget light(new CTestPainter(C2DPoint(40, 20), true), true);
	CTooltipBase moving(&m_Text, false);
	CTooltipBase other(&m_Text, false);
	EXPECT_TRUE(other.Create(&m_Host));
	EXPECT_TRUE(moving.Create(&m_Host));
	EXPECT_EQ(2u, Areas(m_Host).size());
	// Moving into a light widget that has no host removes only this tooltip's area, and the other
	// owner's full-host area stays.
	EXPECT_FALSE(moving.CreateInLightWidget(&light));
	EXPECT_EQ(Lines{"(0,0,300,200)"}, Areas(m_Host));
	light.AttachToHost(&m_Host, nullptr);
	dynamic_cast<Pellix::Core::INotify&>(light.GetSizeChangedEvent()).Notify();
	// After hosting and a size change, the moved area is added beside the other one. Its y is 200
	// minus 0 minus 20, which gives 180.
	EXPECT_EQ((Lines{"(0,0,300,200)", "(0,180,40,20)"}), Areas(m_Host));
	moving.RemoveTooltip();
	other.RemoveTooltip();
	light.AttachToHost(nullptr, nullptr);
}

// A tooltip over a text of its own, which exists only once the base is made.
class COwnTextTooltip : public CTooltipBase
{
public:
	// The base gets a null source because m_Own is not yet constructed while the base constructor
	// runs.
	explicit COwnTextTooltip(const char* text) : CTooltipBase(nullptr, false), m_Own(text)
	{
		SetTextSource(&m_Own);
	}
	// The source is cleared in the destructor body, before m_Own is destroyed and before the base
	// destructor runs.
	~COwnTextTooltip() override { SetTextSource(nullptr); }
	Pellix::Core::TValue<const char*> m_Own;
};

TEST_F(Tooltip, ADerivedTooltipCanReadATextItHoldsItself)
{
	std::unique_ptr<CTestWidget> widget = NewWidget(C2DPoint(10, 10), C2DPoint(60, 30));
	COwnTextTooltip tooltip("mine");
	tooltip.Create(widget.get());
	EXPECT_EQ(Lines{"mine"}, RestAt(*widget, C2DPoint(5, 5)));
	tooltip.m_Own.SetValue("changed");
	EXPECT_EQ(Lines{"changed"}, RestAt(*widget, C2DPoint(6, 5)));
}

TEST_F(Tooltip, CosmeticSettersChangeNothingAndColoursReadBlack)
{
	std::unique_ptr<CTestWidget> widget = NewWidget(C2DPoint(10, 10), C2DPoint(60, 30));
	CTooltipBase tooltip(&m_Text, true);
	tooltip.Create(widget.get());
	tooltip.SetBackgroundColor(Pellix::Graphics::CColor(1, 2, 3));
	tooltip.SetTextColor(Pellix::Graphics::CColor(4, 5, 6));
	tooltip.SetDelay(10);
	tooltip.SetShowTime(20);
	tooltip.SetShowOnClick(true);
	tooltip.SetFont(Pellix::Graphics::CFont());
	// After all the setters, both colours still read the default CColor, and the area and the
	// shown text are unchanged.
	EXPECT_EQ(Pellix::Graphics::CColor(), tooltip.GetBackgroundColor());
	EXPECT_EQ(Pellix::Graphics::CColor(), tooltip.GetTextColor());
	EXPECT_EQ(Lines{"(0,0,60,30)"}, Areas(*widget));
	EXPECT_EQ(Lines{"hello"}, RestAt(*widget, C2DPoint(5, 5)));
}

// The tooltip that holds its text, over a light widget of 50 × 20 at (20, 10), hit left of x = 25.
class TooltipWithText : public Tooltip
{
protected:
	// The light widget is hit from host x 20 to 44, which is x 0 to 24 of its own coordinates.
	TooltipWithText() : m_Light(new CLeftPartPainter(C2DPoint(50, 20)), true)
	{
		m_Light.SetPosition(C2DPoint(20, 10));
		m_Light.AttachToHost(&m_Host, nullptr);
	}
	// Detached before m_Light is destroyed, so the host keeps no pointer to it.
	~TooltipWithText() override { m_Light.AttachToHost(nullptr, nullptr); }

	CGraphicsLightWidget m_Light;
};

TEST_F(TooltipWithText, TheHitPartShowsTheCurrentTextAndTheSeeThroughPartNone)
{
	CTooltip tooltip(true);
	// Before any SetText, the text reads as empty.
	EXPECT_STREQ(tooltip.GetText(), "");
	ASSERT_TRUE(tooltip.CreateInLightWidget(&m_Light));
	const struct
	{
		const char* text;
		C2DPoint point;
		Lines shown;
	} cases[] = {{"a", C2DPoint(25, 15), {"a"}}, {"b", C2DPoint(44, 29), {"b"}},
	             {"b", C2DPoint(45, 15), {}},    {"b", C2DPoint(69, 29), {}},
	             {"c", C2DPoint(19, 15), {}},    {"c", C2DPoint(21, 11), {"c"}}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.point.x) + "," +
		             std::to_string(c.point.y));
		tooltip.SetText(c.text);
		EXPECT_EQ(RestAt(m_Host, c.point), c.shown);
	}
	// Setting null makes the text read empty again.
	tooltip.SetText(nullptr);
	EXPECT_STREQ(tooltip.GetText(), "");
}

TEST_F(TooltipWithText, ADeletedTooltipLeavesNoAreaAndNoListenerBehind)
{
	std::unique_ptr<CTooltip> tooltip(new CTooltip(false));
	tooltip->SetText("a");
	ASSERT_TRUE(tooltip->CreateInLightWidget(&m_Light));
	// The area is at y 200 minus 10 minus 20, which gives 170, with the light widget's full 50 ×
	// 20.
	EXPECT_EQ(Lines{"(20,170,50,20)"}, Areas(m_Host));
	tooltip.reset();
	EXPECT_EQ(Lines{}, Areas(m_Host));
	// The light widget's size changes reach no tooltip any more.
	m_Light.GetGraphics()->SetSize(C2DPoint(70, 20));
	EXPECT_EQ(Lines{}, Areas(m_Host));
	EXPECT_EQ(Lines{}, RestAt(m_Host, C2DPoint(25, 15)));
}

} // namespace
