// Drawing a light-widget tree on the recording surface: translation and clipping per child, children
// outside the region skipped, and the bitmap path of translucent and buffered widgets.

#include "GUI/LightWidgetTestSupport.h"

#include "Pellix/Graphics/C2DGraphicsBase.h"
#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/CPixelBudget.h"
#include "Pellix/Graphics/CSimple2DRegion.h"
#include "Support/EventRecorder.h"
#include "Support/FunctionCommand.h"
#include "Support/RecordingDrawSurface.h"

namespace PellixTest
{
namespace
{

using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;
using Pellix::Graphics::CColor;
using Pellix::Graphics::CColorDrawer;
using Pellix::Graphics::CSimple2DRegion;

// R → A → G, all colour drawers: R (1,1,1) 200 × 100, A (2,2,2) at (10,10) 50 × 40, G (3,3,3) at (5,5)
// 10 × 10.
class LightWidgetDrawing : public ::testing::Test
{
protected:
	typedef Pellix::GUI::LightWidgets::CGraphicsLightWidget CWidget;
	typedef Pellix::Core::C2DPoint C2DPoint;
	typedef Pellix::Core::C2DRectangle C2DRectangle;

	LightWidgetDrawing()
	{
		// The root is attached to the fake host and input manager. A and G are kept as raw
		// pointers so that tests can change them after they join the tree.
		root.reset(MakeColour(0, 0, 200, 100, 1));
		root->AttachToHost(&host, &manager);
		A = MakeColour(10, 10, 50, 40, 2);
		root->AddChild(A, true);
		G = MakeColour(5, 5, 10, 10, 3);
		A->AddChild(G, true);
	}

	static CWidget* MakeColour(int x, int y, int width, int height, uint8_t grey)
	{
		// The fill colour has equal channels of the given level, which is where
		// SetFillColor(1,1,1), (2,2,2) and (3,3,3) in the expected logs come from.
		CColorDrawer* drawer = new CColorDrawer(CColor(grey, grey, grey), true);
		drawer->SetSize(C2DPoint(width, height));
		CWidget* widget = new CWidget(drawer, true);
		widget->SetPosition(C2DPoint(x, y));
		return widget;
	}

	// Draws the whole tree from the root, clipped to rect in the root's coordinates. Returns the
	// surface's log and leaves it empty for the next draw.
	std::string Draw(const C2DRectangle& rect)
	{
		CSimple2DRegion region(rect);
		root->GetTreeGraphics()->Draw(surface, &region);
		return surface.TakeLog();
	}

	// The pixel of the last bitmap drawn, as a 32-bit word.
	uint32_t BitmapPixel(int x, int y) const
	{
		const Pellix::Graphics::IBitmap* bitmap = surface.GetLastBitmap();
		// Reads the pixel in row-major order, so (x,y) is at y × width + x. This assumes a 32-bit
		// bitmap, as every bitmap in these tests is.
		return static_cast<const uint32_t*>(bitmap->GetConstBits())[y * bitmap->GetSize().x + x];
	}

	CFakePlatformServices services;
	CFakeHostWidget host;
	CFakeInputManager manager;
	CRecordingDrawSurface surface;
	std::unique_ptr<CWidget> root;
	CWidget* A = nullptr;
	CWidget* G = nullptr;
};

TEST_F(LightWidgetDrawing, EachChildIsTranslatedAndClippedToItsPartOfTheRegion)
{
	// Tracing the region (12,12,6,6): A sits at (10,10), so it sees (2,2,6,6). G sits at (5,5)
	// inside A, so it sees (-3,-3,6,6), cut to its 10 × 10 as (0,0,3,3). Each translation is
	// undone in reverse order after the child's RestoreState.
	EXPECT_EQ(
	    "SaveState, ClipToRectangle(12,12,6,6), SetFillColor(1,1,1), FillRectangle(12,12,6,6), "
	    "TranslateOrigin(10,10), "
	    "SaveState, ClipToRectangle(2,2,6,6), SetFillColor(2,2,2), FillRectangle(2,2,6,6), "
	    "TranslateOrigin(5,5), "
	    "SaveState, ClipToRectangle(0,0,3,3), SetFillColor(3,3,3), FillRectangle(0,0,3,3), RestoreState, "
	    "TranslateOrigin(-5,-5), RestoreState, "
	    "TranslateOrigin(-10,-10), RestoreState",
	    Draw(C2DRectangle(12, 12, 6, 6)));
	// The surface's origin ends back at (0,0), which shows that every TranslateOrigin was paired
	// with its inverse.
	EXPECT_EQ(C2DPoint(0, 0), surface.GetOrigin());
}

TEST_F(LightWidgetDrawing, ChildrenAwayFromTheRegionAndHiddenChildrenAreSkipped)
{
	// A covers (10,10) to (60,50) in root coordinates, so the region starting at (100,50) misses
	// it. Only the root draws, and G is never visited.
	EXPECT_EQ("SaveState, ClipToRectangle(100,50,50,50), SetFillColor(1,1,1), FillRectangle(100,50,50,50), "
	          "RestoreState",
	          Draw(C2DRectangle(100, 50, 50, 50)));

	A->SetVisible(false);
	// With A hidden, only the root draws even though the region overlaps A, and G is skipped along
	// with its parent.
	EXPECT_EQ("SaveState, ClipToRectangle(12,12,6,6), SetFillColor(1,1,1), FillRectangle(12,12,6,6), "
	          "RestoreState",
	          Draw(C2DRectangle(12, 12, 6, 6)));
}

TEST_F(LightWidgetDrawing, WithoutARegionTheWholeWidgetIsDrawn)
{
	// A null region draws G's full 10 × 10 at its own origin. Drawing from G's tree graphics
	// applies no parent offset.
	G->GetTreeGraphics()->Draw(surface, nullptr);
	EXPECT_EQ(
	    "SaveState, ClipToRectangle(0,0,10,10), SetFillColor(3,3,3), FillRectangle(0,0,10,10), RestoreState",
	    surface.TakeLog());
}

TEST_F(LightWidgetDrawing, TranslucentWidgetIsDrawnThroughAClearedBitmapWithItsAlpha)
{
	struct SCase
	{
		float opacity;
		// Single precision: double would give 229 and 178.
		int alpha;
	};
	// Each alpha is opacity × 255, rounded: for example, 0.5 gives 127.5, which becomes 128. An
	// opacity of 0 still produces a bitmap draw with alpha 0.
	const SCase cases[] = {{0.5f, 128}, {0.9f, 230}, {0.7f, 179}, {0.0f, 0}};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.opacity);
		A->SetOpacity(c.opacity);
		// G leaves no calls of its own in the log: it is painted into A's 50 × 40 bitmap, and the
		// surface sees one DrawBitmapWithAlpha covering the whole of A.
		EXPECT_EQ("SaveState, ClipToRectangle(0,0,200,100), SetFillColor(1,1,1), FillRectangle(0,0,200,100), "
		          "TranslateOrigin(10,10), SaveState, ClipToRectangle(0,0,50,40), "
		          "DrawBitmapWithAlpha(50x40x32, (0,0), (0,0), (50,40), " +
		              std::to_string(c.alpha) + "), RestoreState, TranslateOrigin(-10,-10), RestoreState",
		          Draw(C2DRectangle(0, 0, 200, 100)));
	}

	// The bitmap is reused and cleared: after a smaller region only that part holds paint.
	A->SetOpacity(0.5f);
	Draw(C2DRectangle(0, 0, 200, 100));
	const Pellix::Graphics::IBitmap* bitmap = surface.GetLastBitmap();
	// After a full draw the corner pixel holds paint; this is the baseline for checking the clear
	// below.
	EXPECT_NE(0u, BitmapPixel(0, 0));
	// The region lies at (2,2,6,6) in A's coordinates, so the bitmap is read and drawn from (2,2)
	// with size 6 × 6.
	EXPECT_EQ(
	    "SaveState, ClipToRectangle(12,12,6,6), SetFillColor(1,1,1), FillRectangle(12,12,6,6), "
	    "TranslateOrigin(10,10), SaveState, ClipToRectangle(2,2,6,6), "
	    "DrawBitmapWithAlpha(50x40x32, (2,2), (2,2), (6,6), 128), RestoreState, TranslateOrigin(-10,-10), "
	    "RestoreState",
	    Draw(C2DRectangle(12, 12, 6, 6)));
	EXPECT_EQ(bitmap, surface.GetLastBitmap());
	// The same bitmap object is reused, but its corner is now empty while (3,3) inside the region
	// is painted. So the bitmap was cleared before only the region was painted again.
	EXPECT_EQ(0u, BitmapPixel(0, 0));
	EXPECT_NE(0u, BitmapPixel(3, 3));
}

// A translucent widget whose picture does not fit in the process's drawing caches keeps none: it is
// drawn through a picture of the update alone, given back at once.
TEST_F(LightWidgetDrawing, ATranslucentWidgetPastTheDrawingCachesIsDrawnThroughAPictureOfTheUpdate)
{
	// The budget is read first so that the test can check that drawing leaves its usage unchanged.
	const size_t before = Pellix::Graphics::CDrawingCacheBudget::GetUsed();
	A->GetGraphics()->SetSize(C2DPoint(16384, 16384));
	A->SetOpacity(0.5f);
	// The picture is only the 6 × 6 update: it is read from (0,0) and placed at (2,2), instead of
	// being cut from a full-size bitmap.
	EXPECT_EQ("SaveState, ClipToRectangle(12,12,6,6), SetFillColor(1,1,1), FillRectangle(12,12,6,6), "
	          "TranslateOrigin(10,10), SaveState, ClipToRectangle(2,2,6,6), "
	          "DrawBitmapWithAlpha(6x6x32, (0,0), (2,2), (6,6), 128), RestoreState, TranslateOrigin(-10,-10), "
	          "RestoreState",
	          Draw(C2DRectangle(12, 12, 6, 6)));
	EXPECT_EQ(Pellix::Graphics::CDrawingCacheBudget::GetUsed(), before);
	A->GetGraphics()->SetSize(C2DPoint(50, 40));
	Draw(C2DRectangle(12, 12, 6, 6));
	// Back at 50 × 40, the kept picture adds 50 × 40 × 4 = 8000 bytes to the budget.
	EXPECT_EQ(Pellix::Graphics::CDrawingCacheBudget::GetUsed(), before + 50 * 40 * 4) << "a picture that fits is kept";
}

class LightWidgetBuffering : public CLightWidgetTest
{
protected:
	LightWidgetBuffering()
	{
		// G goes under A at (5,5), sized 10 × 10. The invalidate log is then emptied so that tests
		// see only what they cause themselves.
		G = Add(*A, 5, 5, 10, 10, true);
		A->SetBuffered(true);
		host.TakeInvalidateLog();
	}

	std::string Draw(const C2DRectangle& rect)
	{
		CSimple2DRegion region(rect);
		// Drawing starts at A rather than the root, so regions here are in A's coordinates.
		A->GetTreeGraphics()->Draw(surface, &region);
		return surface.TakeLog();
	}

	CRecordingDrawSurface surface;
	CWidget* G = nullptr;
};

TEST_F(LightWidgetBuffering, BufferedWidgetRendersOnlyAfterAChange)
{
	// The first draw renders A and G once into a 50 × 40 bitmap, then copies only the region from
	// it.
	EXPECT_EQ("SaveState, ClipToRectangle(2,2,6,6), DrawBitmap(50x40x32, (2,2), (2,2), (6,6)), RestoreState",
	          Draw(C2DRectangle(2, 2, 6, 6)));
	EXPECT_EQ(1, Painter(*A).GetDrawCount());
	EXPECT_EQ(1, Painter(*G).GetDrawCount());

	// A second draw with no change in between reuses the bitmap, so A's draw count stays at 1.
	Draw(C2DRectangle(2, 2, 6, 6));
	EXPECT_EQ(1, Painter(*A).GetDrawCount());

	// A change fired by G marks A's bitmap stale, so the next draw repaints both painters.
	Painter(*G).Fire(C2DRectangle(0, 0, 1, 1));
	Draw(C2DRectangle(2, 2, 6, 6));
	EXPECT_EQ(2, Painter(*A).GetDrawCount());
	EXPECT_EQ(2, Painter(*G).GetDrawCount());

	// Unbuffered and opaque again: straight onto the surface.
	A->SetBuffered(false);
	// The region (20,20,6,6) lies beyond G, which covers 5 to 14, so only A's own fill appears.
	EXPECT_EQ("SaveState, ClipToRectangle(20,20,6,6), SetFillColor(255,255,255), FillRectangle(20,20,6,6), "
	          "RestoreState",
	          Draw(C2DRectangle(20, 20, 6, 6)));
}

TEST_F(LightWidgetBuffering, AChangeWhileTheHostIsHiddenStillRendersAgain)
{
	Draw(C2DRectangle(0, 0, 50, 40));
	host.SetShown(false);
	Painter(*G).Fire(C2DRectangle(0, 0, 1, 1));
	// With the host hidden, G's change sends no invalidation to the host.
	EXPECT_EQ("", host.TakeInvalidateLog());

	host.SetShown(true);
	Draw(C2DRectangle(0, 0, 50, 40));
	// G's change still marked A's bitmap stale, so G draws again once the host is shown.
	EXPECT_EQ(2, Painter(*G).GetDrawCount());
}

// A hidden widget stops what its children invalidate: nothing reaches the host and the widget and its
// ancestors tell no listener, but every buffered ancestor renders again, and the child's own
// listeners hear of it.
TEST_F(LightWidgetBuffering, AChildOfAHiddenWidgetReachesNoHostButItsBufferedAncestorRendersAgain)
{
	CWidget* hidden = Add(*A, 20, 20, 10, 10, true);
	CWidget* child = Add(*hidden, 0, 0, 5, 5, true);
	hidden->SetVisible(false);
	Draw(C2DRectangle(0, 0, 50, 40));
	const int drawn = Painter(*A).GetDrawCount();
	host.TakeInvalidateLog();

	CEventRecorder recorder;
	CFunctionCommand childHeard(recorder.Recorder("child"));
	CFunctionCommand hiddenHeard(recorder.Recorder("hidden"));
	CFunctionCommand bufferedHeard(recorder.Recorder("buffered"));
	child->GetInvalidatedEvent().AddListener(childHeard);
	hidden->GetInvalidatedEvent().AddListener(hiddenHeard);
	A->GetInvalidatedEvent().AddListener(bufferedHeard);
	child->Invalidate();
	EXPECT_EQ("", host.TakeInvalidateLog());
	EXPECT_EQ("child", recorder.TakeLog());
	Draw(C2DRectangle(0, 0, 50, 40));
	EXPECT_EQ(drawn + 1, Painter(*A).GetDrawCount());
	// The listeners are removed before the local commands they refer to are destroyed at the end
	// of the test.
	child->GetInvalidatedEvent().RemoveListener(&childHeard);
	hidden->GetInvalidatedEvent().RemoveListener(&hiddenHeard);
	A->GetInvalidatedEvent().RemoveListener(&bufferedHeard);
}

TEST_F(LightWidgetBuffering, TurningBufferingOnAfterTranslucentDrawingRendersTheWholeWidgetAgain)
{
	A->SetBuffered(false);
	A->SetOpacity(0.5f);
	// Only the region went into the bitmap.
	Draw(C2DRectangle(2, 2, 6, 6));
	A->SetBuffered(true);
	Draw(C2DRectangle(0, 0, 50, 40));
	// Buffering must not take over that partial bitmap, so A paints its whole area again, for a
	// count of 2.
	EXPECT_EQ(2, Painter(*A).GetDrawCount());
}

TEST_F(LightWidgetBuffering, ANewSizeMakesANewBitmap)
{
	Draw(C2DRectangle(0, 0, 50, 40));
	// The bitmap is sized to the widget: after the resize it is 20 × 10, while the clip stays at
	// the requested region.
	A->SetSize(C2DPoint(20, 10));
	EXPECT_EQ(
	    "SaveState, ClipToRectangle(0,0,50,40), DrawBitmap(20x10x32, (0,0), (0,0), (20,10)), RestoreState",
	    Draw(C2DRectangle(0, 0, 50, 40)));
	EXPECT_EQ(2, Painter(*A).GetDrawCount());
}

TEST_F(LightWidgetBuffering, TreeHitTestAsksChildrenAtTheirOwnCoordinatesWhateverTheirVisibility)
{
	// A's own painter is 0 × 0, so any hit must come from G, which covers (5,5) to (14,14) in A's
	// coordinates.
	Painter(*A).SetSize(C2DPoint(0, 0));
	EXPECT_TRUE(A->GetTreeGraphics()->HitTest(C2DPoint(5, 5)));
	EXPECT_FALSE(A->GetTreeGraphics()->HitTest(C2DPoint(15, 15)));
	G->SetVisible(false);
	// Hiding G does not remove it from the tree hit test, while A's own HitTest still misses the
	// point.
	EXPECT_TRUE(A->GetTreeGraphics()->HitTest(C2DPoint(14, 14)));
	EXPECT_FALSE(A->HitTest(C2DPoint(14, 14)));
}

// A transparent painter that draws one anti-aliased white line.
class CLinePainter : public CTestPainter
{
public:
	CLinePainter() : CTestPainter(C2DPoint(40, 20), false) {}
	void Draw(Pellix::Graphics::IDrawSurface& surface,
	          const Pellix::Graphics::ISimple2DRegion*) const override
	{
		surface.SetPenColor(CColor(255, 255, 255));
		// The fractional end points give the line partly covered edge pixels.
		surface.DrawLineF(Pellix::Core::C2DFloatPoint(2.3f, 3.6f), Pellix::Core::C2DFloatPoint(37.1f, 15.2f));
	}
};

TEST(LightWidgetTranslucency, AnAntiAliasedLineOverARedBackgroundLeavesNoDarkPixel)
{
	// The red background is filled directly on a 40 × 20 bitmap, and the translucent widget is
	// then drawn over it through the tree.
	Pellix::Graphics::CDIBBitmap target(C2DPoint(40, 20), 32);
	std::unique_ptr<Pellix::Graphics::IDrawSurface> surface(target.CreateDrawSurface());
	surface->SetFillColor(CColor(255, 0, 0));
	surface->FillRectangle(C2DRectangle(0, 0, 40, 20));
	Pellix::GUI::LightWidgets::CGraphicsLightWidget widget(new CLinePainter, true);
	widget.SetOpacity(0.5f);

	widget.GetTreeGraphics()->Draw(*surface, nullptr);
	// The surface is released before the bitmap's bits are read.
	surface.reset();
	// The line's fringe pixels are white of partial coverage: over red they lighten it, never darken.
	const uint32_t* pixels = static_cast<const uint32_t*>(target.GetConstBits());
	int lightened = 0;
	for (int i = 0; i < 40 * 20; ++i)
	{
		// Bits 16 to 23 hold red here, since a pure-red fill should leave them at 255. Anything
		// below 254 would mean the line darkened the background.
		EXPECT_GE((pixels[i] >> 16) & 255, 254u) << "pixel " << i % 40 << "," << i / 40;
		lightened += (pixels[i] & 0xFFFF) != 0 ? 1 : 0;
	}
	// The nonzero low 16 bits count the pixels the line reached, which guards against a line that
	// was never drawn.
	EXPECT_GT(lightened, 30);
}

} // namespace
} // namespace PellixTest
