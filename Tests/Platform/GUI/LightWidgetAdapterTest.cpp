// A light-widget tree hosted by its native widget over the windowing stand-in: sizes and enable state
// in step both ways, injected input routed to the light widgets, the cursor of the widget under the
// pointer, buffered drawing of what a light widget invalidates, and a teardown that reaches no light
// widget.
//
// The window is 200 × 100; the adapter sits in its content view at (10, 10). Its tree: the root R,
// 120 × 80, opaque; A at (10, 10), 40 × 30; B at (60, 10), 40 × 30, with the hand cursor; the meter M
// at (20, 50), 8 × 20. Each light widget's targets log as "A: LDown".

#include "Pellix/GUI/CCursor.h"
#include "Pellix/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Pellix/Graphics/C2DGraphicsBase.h"
#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/IDrawSurface.h"
#include "Pellix/Graphics/IRGBPixelAccess.h"
#include "Pellix/Graphics/ISimple2DRegion.h"
#include "Platform/Pellix/GUI/CLightWidgetAdapter.h"
#include "Platform/Pellix/GUI/OSXGUIUtilsCocoa.h"
#include "StandIn/AppKit/Testing.h"
#include "Support/NativeWidgetTest.h"
#include "Support/TestPainter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;
using Pellix::Graphics::CColor;
using Pellix::Graphics::CColorDrawer;
using Pellix::GUI::CLightWidgetAdapter;
using Pellix::GUI::ILightWidget;
using PellixTest::CAppKitTest;
using PellixTest::CLoggingTargets;
using PellixTest::InWindow;
using PellixTest::Sel;
using Lines = std::vector<std::string>;
namespace Testing = StandIn::AppKit::Testing;
namespace Utils = Pellix::GUI::OSXGUIUtils;

// A colour fill whose targets log what reaches them.
class CLoggedWidget : public Pellix::GUI::LightWidgets::CGraphicsLightWidget
{
public:
	CLoggedWidget(const std::string& name, const C2DRectangle& rect, CColor color)
	    : CGraphicsLightWidget(MakeDrawer(rect, color), true),
	      m_Regions(dynamic_cast<CNotingDrawer*>(GetGraphics())->m_Regions), m_Targets(name)
	{
		SetPosition(C2DPoint(rect.x, rect.y));
	}

	Pellix::GUI::IMouseTarget* GetCustomMouseTarget() override { return &m_Targets; }
	Pellix::GUI::IKeyboardTarget* GetCustomKeyboardTarget() override { return &m_Targets; }
	CColorDrawer& Drawer() { return *dynamic_cast<CColorDrawer*>(GetGraphics()); }
	// The bounds of every region this widget's own painter was drawn with, in its coordinates.
	const std::vector<C2DRectangle>& m_Regions;

private:
	// Notes the region of each draw.
	class CNotingDrawer : public CColorDrawer
	{
	public:
		explicit CNotingDrawer(CColor color) : CColorDrawer(color, true) {}
		void Draw(Pellix::Graphics::IDrawSurface& surface,
		          const Pellix::Graphics::ISimple2DRegion* region) const override
		{
			m_Regions.push_back(region != nullptr ? region->GetBounds() : C2DRectangle(-1, -1, -1, -1));
			CColorDrawer::Draw(surface, region);
		}
		bool HitTest(const C2DPoint& point) const override
		{
			return C2DRectangle(0, 0, GetSize().x, GetSize().y).Contains(point);
		}
		mutable std::vector<C2DRectangle> m_Regions;
	};

	static CColorDrawer* MakeDrawer(const C2DRectangle& rect, CColor color)
	{
		CColorDrawer* drawer = new CNotingDrawer(color);
		drawer->SetSize(C2DPoint(rect.width, rect.height));
		return drawer;
	}

	CLoggingTargets m_Targets;
};

struct STree
{
	STree()
	    : root(new CLoggedWidget("R", C2DRectangle(0, 0, 120, 80), CColor(20, 30, 40))),
	      a(new CLoggedWidget("A", C2DRectangle(10, 10, 40, 30), CColor(200, 0, 0))),
	      b(new CLoggedWidget("B", C2DRectangle(60, 10, 40, 30), CColor(0, 200, 0))),
	      meter(new CLoggedWidget("M", C2DRectangle(20, 50, 8, 20), CColor(0, 0, 200)))
	{
		root->AddChild(a, true);
		root->AddChild(b, true);
		root->AddChild(meter, true);
		Pellix::GUI::CCursor hand(Utils::CreateCursor(1));
		b->SetCursor(&hand);
	}

	CLoggedWidget* root;
	CLoggedWidget* a;
	CLoggedWidget* b;
	CLoggedWidget* meter;
};

class LightWidgetAdapter : public CAppKitTest
{
protected:
	// 0xRRGGBB, top row first.
	static std::vector<uint32_t> Pixels(const Pellix::Graphics::IBitmap& bitmap)
	{
		std::unique_ptr<Pellix::Graphics::IRGBPixelAccess> access(bitmap.CreateConstPixelAccess());
		std::vector<uint32_t> pixels;
		const C2DPoint size = bitmap.GetSize();
		for (int y = 0; y < size.y; ++y)
			for (int x = 0; x < size.x; ++x)
			{
				const CColor c = access->GetPixel(C2DPoint(x, y));
				pixels.push_back((uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b);
			}
		return pixels;
	}

	LightWidgetAdapter() : m_Window(NewWindow(NSMakeRect(0, 0, 200, 100)))
	{
		m_Adapter.reset(new CLightWidgetAdapter(m_Tree.root, true));
		m_Adapter->SetPosition(C2DPoint(10, 10));
	}

	bool Create() { return m_Adapter->CreateInView(ContentView(m_Window)); }
	id View() const { return static_cast<id>(m_Adapter->GetNativeHandle()); }
	// A point of the adapter in the window.
	void Mouse(NSEventType type, int x, int y)
	{
		Testing::InjectMouse(m_Window, type, InWindow(*m_Adapter, C2DPoint(x, y)));
	}

	id m_Window;
	STree m_Tree;
	std::unique_ptr<CLightWidgetAdapter> m_Adapter;
};

TEST_F(LightWidgetAdapter, SizeAndEnableStateFollowBothWays)
{
	EXPECT_EQ(m_Adapter->GetSize(), C2DPoint(120, 80)) << "taken from the root before creation";
	ASSERT_TRUE(Create());
	EXPECT_EQ(msg<NSRect>(View(), Sel("frame")).size.width, 120.0);

	m_Tree.root->GetGraphics()->SetSize(C2DPoint(130, 70));
	EXPECT_EQ(m_Adapter->GetSize(), C2DPoint(130, 70));
	EXPECT_EQ(msg<NSRect>(View(), Sel("frame")).size.height, 70.0);

	msg<void>(View(), Sel("setFrameSize:"), NSSize{150, 90});
	EXPECT_EQ(m_Tree.root->GetGraphics()->GetSize(), C2DPoint(150, 90));
	EXPECT_EQ(m_Adapter->GetSize(), C2DPoint(150, 90));

	m_Tree.root->Enable(false);
	EXPECT_FALSE(m_Adapter->IsEnabled());
	m_Adapter->Enable(true);
	EXPECT_TRUE(m_Tree.root->IsEnabled());
	msg<void>(View(), Sel("setEnabled:"), NO);
	EXPECT_FALSE(m_Tree.root->IsEnabled());
	EXPECT_FALSE(m_Adapter->IsEnabled());
}

TEST_F(LightWidgetAdapter, InjectedInputReachesTheLightWidgetUnderThePointerTheCaptureOrTheFocus)
{
	ASSERT_TRUE(Create());
	TakeLog();
	const struct
	{
		const char* what;
		NSEventType type;
		int x, y;
		Lines log;
	} steps[] = {
	    {"onto A", NSMouseMoved, 15, 15, {"A: MouseEnter", "A: MouseMove"}},
	    {"within A", NSMouseMoved, 16, 15, {"A: MouseMove"}},
	    {"straight onto B", NSMouseMoved, 70, 15, {"A: MouseLeave", "B: MouseEnter"}},
	    {"press on B", NSLeftMouseDown, 70, 15, {"B: LDown", "B: FocusGained"}},
	    {"drag out of B", NSLeftMouseDragged, 20, 15, {"B: Drag", "B: MouseLeave"}},
	    {"release over A", NSLeftMouseUp, 20, 15, {"B: LUp", "B: LClick"}},
	    {"press on A", NSLeftMouseDown, 20, 15, {"A: LDown", "B: FocusLost", "A: FocusGained"}},
	    {"release", NSLeftMouseUp, 20, 15, {"A: LUp", "A: LClick"}},
	    {"second press of a double click", NSLeftMouseDown, 20, 15, {}},
	    {"its release", NSLeftMouseUp, 20, 15, {"A: LUp", "A: LDouble"}},
	    {"right press on the root only",
	     NSRightMouseDown,
	     110,
	     5,
	     {"A: MouseLeave", "R: RDown", "A: FocusLost", "R: FocusGained"}},
	    {"right release", NSRightMouseUp, 110, 5, {"R: RUp", "R: RClick"}},
	};
	for (const auto& step : steps)
	{
		SCOPED_TRACE(step.what);
		Mouse(step.type, step.x, step.y);
		EXPECT_EQ(TakeLog(), step.log);
	}
	// Keys and the wheel go to the focus, wherever the pointer is.
	m_Tree.a->SetFocus(true);
	EXPECT_EQ(m_Adapter->GetInputManager().GetFocus(), m_Tree.a);
	EXPECT_TRUE(m_Adapter->HasFocus());
	TakeLog();
	Testing::InjectKey("a", "a", 0, true);
	Testing::InjectScroll(m_Window, InWindow(*m_Adapter, C2DPoint(70, 15)), -1.0);
	const Lines log = TakeLog();
	ASSERT_EQ(log.size(), 2u);
	EXPECT_EQ(log[0].rfind("A: KeyDown(", 0), 0u) << log[0];
	EXPECT_EQ(log[1].rfind("A: Wheel(", 0), 0u) << log[1];
	// The view losing the first responder takes the focus from the tree.
	msg<BOOL>(m_Window, Sel("makeFirstResponder:"), static_cast<id>(nullptr));
	EXPECT_EQ(TakeLog(), (Lines{"A: FocusLost"}));
	EXPECT_EQ(m_Adapter->GetInputManager().GetFocus(), nullptr);
}

TEST_F(LightWidgetAdapter, ThePointerShowsTheCursorOfTheLightWidgetItHasJustReached)
{
	ASSERT_TRUE(Create());
	const auto current = [] { return std::string(Testing::Cursors::Name(Utils::GetCurrentCursor())); };
	Mouse(NSMouseMoved, 15, 15);
	Mouse(NSMouseMoved, 70, 15);
	EXPECT_EQ(current(), "pointingHandCursor") << "at once, on the move onto B";
	Mouse(NSMouseMoved, 71, 15);
	EXPECT_EQ(current(), "pointingHandCursor");
	// Over the root's own area: nothing with a cursor is hovered.
	Mouse(NSMouseMoved, 110, 5);
	EXPECT_EQ(current(), "arrowCursor");
	EXPECT_EQ(m_Adapter->GetCursor(), m_Tree.root->GetCursor());

	m_Adapter->SetMouseSensitive(false);
	EXPECT_FALSE(m_Adapter->HitTest(C2DPoint(70, 15)));
	EXPECT_FALSE(m_Tree.root->IsMouseSensitive());
}

TEST_F(LightWidgetAdapter, AnInvalidatedRectangleIsRedrawnFromTheBufferAndTheViewShowsTheTreeAsDrawnOnABitmap)
{
	ASSERT_TRUE(Create());
	// The tree drawn straight onto a bitmap of the root's size.
	const auto straight = [this]
	{
		Pellix::Graphics::CDIBBitmap bitmap(C2DPoint(120, 80), 32);
		std::unique_ptr<Pellix::Graphics::IDrawSurface> surface(bitmap.CreateDrawSurface());
		m_Tree.root->GetTreeGraphics()->Draw(*surface, nullptr);
		return Pixels(bitmap);
	};
	const auto shown = [this]
	{
		std::vector<uint32_t> pixels;
		for (int y = 0; y < 80; ++y)
			for (int x = 0; x < 120; ++x)
				pixels.push_back(Testing::GetPixel(m_Window, 10 + x, 10 + y));
		return pixels;
	};
	EXPECT_EQ(shown(), straight());
	Pellix::Graphics::IBitmap* buffer = m_Adapter->GetBufferBitmap();
	ASSERT_NE(buffer, nullptr);

	// A mark in the buffer beside the meter: a pass that redrew more than the meter's rectangle would
	// paint over it, one that copied more would show it.
	{
		std::unique_ptr<Pellix::Graphics::IRGBPixelAccess> access(buffer->CreatePixelAccess());
		access->SetPixel(C2DPoint(28, 50), CColor(1, 2, 3));
	}
	const size_t draws = m_Tree.root->m_Regions.size();
	m_Tree.meter->Drawer().SetColor(CColor(250, 250, 0));
	msg<void>(m_Window, Sel("displayIfNeeded"));
	ASSERT_EQ(m_Tree.root->m_Regions.size(), draws + 1);
	EXPECT_EQ(m_Tree.root->m_Regions.back(), C2DRectangle(20, 50, 8, 20));
	EXPECT_EQ(Pixels(*buffer)[50 * 120 + 28], 0x010203u) << "the buffer beside the meter was not drawn";
	EXPECT_EQ(Testing::GetPixel(m_Window, 10 + 24, 10 + 60), 0xFAFA00u);
	EXPECT_EQ(shown(), straight());
}

TEST_F(LightWidgetAdapter, DestroyingTheAdapterWhileItHasTheFocusAndACaptureReachesNoLightWidget)
{
	for (int owned = 0; owned < 2; ++owned)
	{
		SCOPED_TRACE(owned);
		// No press here makes a double click with the one before.
		Testing::Clock::Advance(1.0);
		STree tree;
		std::unique_ptr<CLightWidgetAdapter> adapter(new CLightWidgetAdapter(tree.root, owned != 0));
		ASSERT_TRUE(adapter->CreateInView(ContentView(m_Window)));
		const auto mouse = [&](NSEventType type, int x, int y)
		{ Testing::InjectMouse(m_Window, type, InWindow(*adapter, C2DPoint(x, y))); };
		mouse(NSMouseMoved, 70, 15);
		mouse(NSLeftMouseDown, 70, 15);
		tree.a->SetFocus(true);
		ASSERT_EQ(msg<id>(m_Window, Sel("firstResponder")), static_cast<id>(adapter->GetNativeHandle()));
		ASSERT_EQ(adapter->GetInputManager().GetCapture(), tree.b);
		TakeLog();
		adapter.reset();
		EXPECT_EQ(TakeLog(), Lines{}) << "nobody was told anything";
		if (owned == 0)
		{
			EXPECT_EQ(tree.root->GetHostWidget(), nullptr);
			delete tree.root;
		}
		// The pointer goes on moving and the buttons go up over what is left.
		Testing::InjectMouse(m_Window, NSLeftMouseUp, NSMakePoint(80, 70));
		Testing::InjectMouse(m_Window, NSMouseMoved, NSMakePoint(20, 70));
		msg<void>(m_Window, Sel("displayIfNeeded"));
	}
}

// See-through and drawing nothing: the root of a tree over a coloured parent.
class CClearPainter : public PellixTest::CTestPainter
{
public:
	explicit CClearPainter(const C2DPoint& size) : CTestPainter(size, false) {}
	void Draw(Pellix::Graphics::IDrawSurface&, const Pellix::Graphics::ISimple2DRegion*) const override {}
};

TEST_F(LightWidgetAdapter, ATransparentTreeShowsItsParentWhereItDrawsNothing)
{
	NewLogView(ContentView(m_Window), NSMakeRect(0, 0, 200, 100),
	           PellixTest::SLogViewOptions{"red", false, false, 0xFF0000});
	auto* root =
	    new Pellix::GUI::LightWidgets::CGraphicsLightWidget(new CClearPainter(C2DPoint(120, 80)), true);
	CLoggedWidget* a = new CLoggedWidget("A", C2DRectangle(10, 10, 40, 30), CColor(0, 0, 200));
	root->AddChild(a, true);
	CLightWidgetAdapter adapter(root, true);
	adapter.SetPosition(C2DPoint(10, 10));
	ASSERT_TRUE(adapter.CreateInView(ContentView(m_Window)));
	EXPECT_EQ(Testing::GetPixel(m_Window, 10 + 15, 10 + 15), 0x0000C8u);
	EXPECT_EQ(Testing::GetPixel(m_Window, 10 + 100, 10 + 60), 0xFF0000u);
	EXPECT_EQ(Testing::GetPixel(m_Window, 10 + 2, 10 + 2), 0xFF0000u);
}

} // namespace
