// The tooltip that holds its own text, over a light widget: the text shown follows SetText, a
// see-through part shows none, and a deleted tooltip leaves nothing behind in the host.

#include "Platform/Pellix/GUI/Widgets/CTooltip.h"

#include "Pellix/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "StandIn/AppKit/Testing.h"
#include "Support/NativeControlTest.h"
#include "Support/TestPainter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::GUI::LightWidgets::CGraphicsLightWidget;
using Pellix::GUI::Widgets::CTooltip;
using PellixTest::CTestPainter;
using PellixTest::InWindow;
using Lines = std::vector<std::string>;
namespace Testing = StandIn::AppKit::Testing;

// See-through right of x = 30.
class CLeftPartPainter : public CTestPainter
{
public:
	explicit CLeftPartPainter(const C2DPoint& size) : CTestPainter(size, false) {}
	bool HitTest(const C2DPoint& point) const override { return point.x >= 0 && point.x < 30; }
};

// A light widget of 60 × 20 at (20, 10) of the host (300 × 200), hit only on its left half.
class TooltipWithText : public PellixTest::CNativeControlTest
{
protected:
	TooltipWithText() : m_Light(new CLeftPartPainter(C2DPoint(60, 20)), true)
	{
		m_Light.SetPosition(C2DPoint(20, 10));
		m_Light.AttachToHost(&m_Host, nullptr);
	}
	~TooltipWithText() override { m_Light.AttachToHost(nullptr, nullptr); }

	// Rests the pointer at the point of the host for a second; the texts shown since the last call.
	Lines RestAt(const C2DPoint& point)
	{
		Testing::InjectMouse(m_Window, NSMouseMoved, InWindow(m_Host, point));
		Testing::Clock::Advance(1.0);
		const Lines shown = Testing::Tooltips::Shown();
		Lines fresh(shown.begin() + static_cast<long>(m_Seen), shown.end());
		m_Seen = shown.size();
		return fresh;
	}

	size_t m_Seen = 0;
	CGraphicsLightWidget m_Light;
};

TEST_F(TooltipWithText, TheHitPartShowsTheCurrentTextAndTheSeeThroughPartNone)
{
	CTooltip tooltip(true);
	EXPECT_STREQ(tooltip.GetText(), "");
	ASSERT_TRUE(tooltip.CreateInLightWidget(&m_Light));
	const struct
	{
		const char* text;
		C2DPoint point;
		Lines shown;
	} cases[] = {{"a", C2DPoint(25, 15), {"a"}}, {"b", C2DPoint(49, 29), {"b"}},
	             {"b", C2DPoint(50, 15), {}},    {"b", C2DPoint(79, 29), {}},
	             {"c", C2DPoint(19, 15), {}},    {"c", C2DPoint(21, 11), {"c"}}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.point.x) + "," +
		             std::to_string(c.point.y));
		tooltip.SetText(c.text);
		EXPECT_EQ(RestAt(c.point), c.shown);
	}
	tooltip.SetText(nullptr);
	EXPECT_STREQ(tooltip.GetText(), "");
}

TEST_F(TooltipWithText, ADeletedTooltipLeavesNoAreaAndNoListenerBehind)
{
	std::unique_ptr<CTooltip> tooltip(new CTooltip(false));
	tooltip->SetText("a");
	ASSERT_TRUE(tooltip->CreateInLightWidget(&m_Light));
	EXPECT_EQ(Testing::GetToolTips(View(m_Host)).size(), 1u);
	tooltip.reset();
	EXPECT_TRUE(Testing::GetToolTips(View(m_Host)).empty());
	// The light widget's size changes reach no tooltip any more.
	m_Light.GetGraphics()->SetSize(C2DPoint(70, 20));
	EXPECT_TRUE(Testing::GetToolTips(View(m_Host)).empty());
	EXPECT_EQ(RestAt(C2DPoint(25, 15)), Lines{});
}

} // namespace
