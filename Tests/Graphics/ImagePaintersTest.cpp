/*
 * Tests for the image painters. CImageGraphics draws one image once, tiled or stretched;
 * CMultiImageDrawer shows the catalog slot selected by an index; CMultiFilmStripDrawer shows one
 * frame of a strip image. The draws are checked through CLoggingSurface's log or real bitmaps,
 * along with hit tests, the painters' invalidate events, and the stretched copy's reuse and its
 * share of CDrawingCacheBudget.
 */
#include "Graphics/ImageTestSupport.h"

#include "Pellix/Core/ICommand.h"
#include "Pellix/Graphics/CImageGraphics.h"
#include "Pellix/Graphics/CMultiImageDrawer.h"
#include "Pellix/Graphics/CPixelBudget.h"
#include "Pellix/Graphics/CSimple2DRegion.h"

#include <algorithm>
#include <memory>
#include <string>

namespace
{

using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;
using Pellix::Graphics::C2DGraphicsBase;
using Pellix::Graphics::CDIBBitmap;
using Pellix::Graphics::CImageGraphics;
using Pellix::Graphics::CMultiFilmStripDrawer;
using Pellix::Graphics::CMultiImageDrawer;
using Pellix::Graphics::CSharedImage;
using Pellix::Graphics::CSimple2DRegion;
using Pellix::Graphics::IDrawSurface;
using PellixTest::CLoggingSurface;
using PellixTest::MakeImage;
using PellixTest::MakeOpaqueImage;

using ImagePainters = PellixTest::CImageObjectsTest;

// Counts the invalidate events of a painter.
class CInvalidations
{
public:
	// The listener is added here and removed in the destructor, so this object must not outlive
	// the painter it watches.
	explicit CInvalidations(C2DGraphicsBase& painter)
	    : m_Painter(painter), m_Command(this, &CInvalidations::On)
	{
		painter.GetInvalidateEvent().AddListener(m_Command);
	}
	~CInvalidations() { m_Painter.GetInvalidateEvent().RemoveListener(&m_Command); }
	// Returns the events since the last call and starts counting again from zero.
	int Take()
	{
		const int count = m_Count;
		m_Count = 0;
		return count;
	}

private:
	void On(const C2DRectangle&) { ++m_Count; }

	C2DGraphicsBase& m_Painter;
	Pellix::Core::TArgCommand<CInvalidations, const C2DRectangle&> m_Command;
	int m_Count = 0;
};

TEST_F(ImagePainters, OnceModeDrawsThePartOfTheImageUnderTheRegion)
{
	std::unique_ptr<CSharedImage> image(MakeOpaqueImage(40, 30));
	CImageGraphics painter;
	CInvalidations invalidations(painter);
	painter.SetImage(*image, nullptr);
	painter.SetSize(C2DPoint(100, 100));
	EXPECT_EQ(invalidations.Take(), 0) << "the owner invalidates after setting the image";
	EXPECT_FALSE(painter.IsTransparent());

	CLoggingSurface surface;
	CSimple2DRegion region(C2DRectangle(30, 20, 20, 20));
	painter.Draw(surface, &region);
	// Region (30, 20, 20, 20) cut to the 40 × 30 image gives source (30, 20), 10 × 10, drawn in
	// place.
	EXPECT_EQ(surface.Take(), "DrawImage 30 20 10 10 30 20");
	EXPECT_TRUE(painter.HitTest(C2DPoint(39, 29)));
	// Only the image area hits, though the painter is 100 wide.
	EXPECT_FALSE(painter.HitTest(C2DPoint(40, 29)));

	painter.SetFillMode(CImageGraphics::Once);
	painter.SetFillMode(7);
	// One event in all for the two mode changes.
	EXPECT_EQ(invalidations.Take(), 1);
	painter.Draw(surface, nullptr);
	EXPECT_EQ(surface.Take(), "DrawImage 0 0 40 30 0 0") << "an unknown mode draws once";

	painter.SetAlphaImage(*image, nullptr, 100);
	EXPECT_TRUE(painter.IsTransparent());
	painter.FitSizeToImage();
	EXPECT_EQ(painter.GetSize(), C2DPoint(40, 30));
}

TEST_F(ImagePainters, TilesAreAnchoredAtThePaintersOrigin)
{
	std::unique_ptr<CSharedImage> image(MakeOpaqueImage(16, 16));
	CImageGraphics painter;
	painter.SetImage(*image, nullptr);
	painter.SetFillMode(CImageGraphics::Tiled);
	painter.SetSize(C2DPoint(100, 100));
	CLoggingSurface surface;
	CSimple2DRegion region(C2DRectangle(20, 5, 40, 12));
	painter.Draw(surface, &region);
	// With 16-pixel tiles from the painter's origin, x = 20 is column 4 of the tile at 16, leaving
	// 12 pixels. Then a full tile at 32 and 12 pixels at 48 reach 60. Rows 5 to 15 come from tile
	// row 5 (11 high), and row 16 is tile row 0.
	EXPECT_EQ(surface.Take(), "DrawImage 4 5 12 11 20 5\n"
	                          "DrawImage 0 5 16 11 32 5\n"
	                          "DrawImage 0 5 12 11 48 5\n"
	                          "DrawImage 4 0 12 1 20 16\n"
	                          "DrawImage 0 0 16 1 32 16\n"
	                          "DrawImage 0 0 12 1 48 16");

	// A region starting left of and above the painter (visible, the origin being moved): the tiles
	// still land on the grid, and nothing is drawn outside the painter.
	surface.TranslateOrigin(C2DPoint(50, 50));
	// Cut to the painter, the region becomes x 0 to 35 and y 0 to 5: tiles of 16, 16 and 3 pixels,
	// each 5 high.
	CSimple2DRegion outside(C2DRectangle(-5, -3, 40, 8));
	painter.Draw(surface, &outside);
	EXPECT_EQ(surface.Take(), "DrawImage 0 0 16 5 0 0\n"
	                          "DrawImage 0 0 16 5 16 0\n"
	                          "DrawImage 0 0 3 5 32 0");
}

TEST_F(ImagePainters, TilesOfAnAlphaImageKeepTheirOpacityWhetherCutOrNot)
{
	std::unique_ptr<CSharedImage> image(MakeOpaqueImage(16, 16));
	CImageGraphics painter;
	painter.SetAlphaImage(*image, nullptr, 100);
	painter.SetFillMode(CImageGraphics::Tiled);
	painter.SetSize(C2DPoint(100, 100));
	CLoggingSurface surface;
	surface.TranslateOrigin(C2DPoint(50, 50));
	// The first tile of each row starts left of the image and is cut; the others lie inside it.
	CSimple2DRegion region(C2DRectangle(-5, 5, 40, 12));
	painter.Draw(surface, &region);
	// Every tile carries the painter's opacity of 100, including the first, cut one.
	EXPECT_EQ(surface.Take(), "DrawImageWithAlpha 0 5 16 11 0 5 100\n"
	                          "DrawImageWithAlpha 0 5 16 11 16 5 100\n"
	                          "DrawImageWithAlpha 0 5 3 11 32 5 100\n"
	                          "DrawImageWithAlpha 0 0 16 1 0 16 100\n"
	                          "DrawImageWithAlpha 0 0 16 1 16 16 100\n"
	                          "DrawImageWithAlpha 0 0 3 1 32 16 100");
}

TEST_F(ImagePainters, HugeTiledPaintersDrawOnlyTheTilesInsideTheClip)
{
	std::unique_ptr<CSharedImage> image(MakeOpaqueImage(16, 16));
	CImageGraphics painter;
	painter.SetImage(*image, nullptr);
	painter.SetFillMode(CImageGraphics::Tiled);
	painter.SetSize(C2DPoint(INT32_MAX, INT32_MAX));
	CLoggingSurface surface;
	painter.Draw(surface, nullptr);
	const std::string log = surface.Take();
	// The surface's clip is 1000 × 1000: 63 tiles a side, the last 8 pixels wide and high.
	EXPECT_EQ(std::count(log.begin(), log.end(), '\n') + 1, 63 * 63);
	// The size of INT32_MAX squared still yields only the tiles the clip needs.
	EXPECT_EQ(log.substr(log.rfind('\n') + 1), "DrawImage 0 0 8 8 992 992");
}

TEST_F(ImagePainters, TiledHitTestsAskTheTileUnderThePoint)
{
	std::unique_ptr<CSharedImage> image(MakeOpaqueImage(16, 16));
	std::unique_ptr<CDIBBitmap> mask(new CDIBBitmap(C2DPoint(16, 16), 8));
	// Sets only mask pixel (3, 2) to full grey.
	static_cast<uint8_t*>(mask->GetBits())[2 * 16 + 3] = 255;
	CImageGraphics painter;
	painter.SetImage(*image, mask.get());
	painter.SetFillMode(CImageGraphics::Tiled);
	// 35 mod 16 = 3 and 18 mod 16 = 2 land on the masked pixel of the third tile, and 36 lands on
	// column 4.
	EXPECT_TRUE(painter.HitTest(C2DPoint(35, 18)));
	EXPECT_FALSE(painter.HitTest(C2DPoint(36, 18)));
	EXPECT_TRUE(painter.HitTest(C2DPoint(3, 2)));

	CImageGraphics empty;
	empty.SetFillMode(CImageGraphics::Tiled);
	// With no image, a tiled painter neither hits nor draws.
	EXPECT_FALSE(empty.HitTest(C2DPoint(0, 0)));
	CLoggingSurface surface;
	empty.Draw(surface, nullptr);
	EXPECT_EQ(surface.Take(), "");
}

TEST_F(ImagePainters, StretchedModeRendersOnlyAfterAChangeAndHitsEverywhere)
{
	const uint32_t red = 0xFFFF0000u, blue = 0xFF0000FFu;
	std::unique_ptr<CSharedImage> image(MakeImage(2, 2, [&](int, int) { return red; }));
	uint32_t* imagePixels =
	    reinterpret_cast<uint32_t*>(const_cast<uint8_t*>(image->GetNativeImage()->GetPixels()));
	CImageGraphics painter;
	painter.SetImage(*image, nullptr);
	painter.SetFillMode(CImageGraphics::Stretched);
	painter.SetSize(C2DPoint(8, 4));

	CDIBBitmap target(C2DPoint(8, 4), 32);
	auto drawAndRead = [&]()
	{
		std::unique_ptr<IDrawSurface> surface(target.CreateDrawSurface());
		painter.Draw(*surface, nullptr);
		// Element 7 is pixel (7, 0), the top-right corner of the 8 × 4 target.
		return static_cast<const uint32_t*>(target.GetConstBits())[7];
	};
	EXPECT_EQ(drawAndRead(), red);
	imagePixels[0] = imagePixels[1] = imagePixels[2] = imagePixels[3] = blue;
	EXPECT_EQ(drawAndRead(), red) << "unchanged painter: the stretched copy is reused";
	painter.SetSize(C2DPoint(8, 5));
	EXPECT_EQ(drawAndRead(), blue) << "a new size renders again";

	// A stretched painter reports a hit anywhere, even left of its area.
	EXPECT_TRUE(painter.HitTest(C2DPoint(-100, 3)));
	CLoggingSurface surface;
	CSimple2DRegion region(C2DRectangle(1, 2, 3, 2));
	painter.Draw(surface, &region);
	painter.SetAlphaImage(*image, nullptr, 10);
	painter.Draw(surface, &region);
	// Stretched drawing logs the region's part of the stretched bitmap. After SetAlphaImage with
	// 10, the logged alpha is 255.
	EXPECT_EQ(surface.Take(), "DrawBitmap 1 2 3 2 1 2\nDrawBitmapWithAlpha 1 2 3 2 1 2 255");
}

TEST_F(ImagePainters, StretchedCopyOfANewImageDoesNotShowTheOldOneThrough)
{
	std::unique_ptr<CSharedImage> opaque(MakeImage(2, 2, [](int, int) { return 0xFF00FF00u; }));
	std::unique_ptr<CSharedImage> clear(MakeImage(2, 2, [](int, int) { return 0u; }));
	CImageGraphics painter;
	painter.SetFillMode(CImageGraphics::Stretched);
	painter.SetSize(C2DPoint(4, 4));
	painter.SetImage(*opaque, nullptr);
	CDIBBitmap first(C2DPoint(4, 4), 32), second(C2DPoint(4, 4), 32);
	{
		std::unique_ptr<IDrawSurface> surface(first.CreateDrawSurface());
		painter.Draw(*surface, nullptr);
	}
	painter.SetImage(*clear, nullptr);
	{
		std::unique_ptr<IDrawSurface> surface(second.CreateDrawSurface());
		painter.Draw(*surface, nullptr);
	}
	EXPECT_EQ(static_cast<const uint32_t*>(first.GetConstBits())[5], 0xFF00FF00u);
	// Element 5 is pixel (1, 1): green from the first image, and 0 once the clear image replaced
	// it.
	EXPECT_EQ(static_cast<const uint32_t*>(second.GetConstBits())[5], 0u);
}

// A skin sizes its painters: a stretched painter whose copy does not fit in the process's drawing
// caches keeps none and stretches the image straight onto the surface; one that fits keeps its copy
// until it goes.
TEST_F(ImagePainters, AStretchedPainterPastTheDrawingCachesDrawsWithoutACopy)
{
	using Pellix::Graphics::CDrawingCacheBudget;
	const uint32_t red = 0xFFFF0000u;
	std::unique_ptr<CSharedImage> image(MakeImage(2, 2, [&](int, int) { return red; }));
	// The budget is process-wide, so only the change from this starting value is checked.
	const size_t before = CDrawingCacheBudget::GetUsed();
	const struct
	{
		const char* name;
		C2DPoint size;
		size_t kept;
	} cases[] = {
	    {"small enough", C2DPoint(8, 4), 8 * 4 * 4},
	    {"past the budget", C2DPoint(16384, 16384), 0},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		{
			CImageGraphics painter;
			painter.SetImage(*image, nullptr);
			painter.SetFillMode(CImageGraphics::Stretched);
			painter.SetSize(c.size);
			CDIBBitmap target(C2DPoint(8, 4), 32);
			std::unique_ptr<IDrawSurface> surface(target.CreateDrawSurface());
			const CSimple2DRegion region(C2DRectangle(0, 0, 8, 4));
			painter.Draw(*surface, &region);
			surface.reset();
			EXPECT_EQ(static_cast<const uint32_t*>(target.GetConstBits())[7], red);
			EXPECT_EQ(CDrawingCacheBudget::GetUsed() - before, c.kept);
		}
		// Destroying the painter returns its share of the budget.
		EXPECT_EQ(CDrawingCacheBudget::GetUsed(), before);
	}
}

TEST_F(ImagePainters, MultiImageDrawerShowsTheSelectedStateUnderTheRegion)
{
	std::unique_ptr<CSharedImage> small(MakeOpaqueImage(10, 30)), wide(MakeOpaqueImage(20, 5));
	CMultiImageDrawer drawer;
	CInvalidations invalidations(drawer);
	drawer.catalog.SetCount(3);
	drawer.catalog.SetNormalImage(0, *small, nullptr);
	drawer.catalog.SetAlphaImage(2, *wide, nullptr, 9);
	// The largest width and height over the filled slots: 20 from the wide image and 30 from the
	// small one.
	EXPECT_EQ(drawer.GetMaxImageSize(), C2DPoint(20, 30));
	drawer.FitSizeToImages();
	EXPECT_EQ(drawer.GetSize(), C2DPoint(20, 30));
	drawer.SetImageIndex(0);
	drawer.SetImageIndex(2);
	// One event for the two index changes.
	EXPECT_EQ(invalidations.Take(), 1);
	EXPECT_TRUE(drawer.IsTransparent());
	CLoggingSurface surface;
	CSimple2DRegion region(C2DRectangle(5, 1, 30, 2));
	drawer.Draw(surface, &region);
	// Region (5, 1, 30, 2) cut to slot 2's 20 × 5 image leaves source x 5 to 20, so width 15.
	EXPECT_EQ(surface.Take(), "DrawImageWithAlpha 5 1 15 2 5 1 9");
	EXPECT_TRUE(drawer.HitTest(C2DPoint(19, 4)));
	// Only the selected 20 × 5 image hits, not the taller image in slot 0.
	EXPECT_FALSE(drawer.HitTest(C2DPoint(9, 5)));
}

TEST_F(ImagePainters, FilmStripsShowOneFrameAndSkipRepaintsBetweenStatesOfOneImage)
{
	std::unique_ptr<CSharedImage> strip(MakeOpaqueImage(32, 128)), other(MakeOpaqueImage(30, 132));
	CMultiFilmStripDrawer drawer;
	CInvalidations invalidations(drawer);
	drawer.catalog.SetCount(3);
	drawer.catalog.SetNormalImage(0, *strip, nullptr);
	drawer.catalog.SetAlphaImage(1, *strip, nullptr, 50);
	drawer.catalog.SetNormalImage(2, *other, nullptr);
	drawer.frameCount = 4;
	drawer.FitSizeToFrames();
	// Four vertical frames make the 128-high strip 32 per frame and the 132-high one 33. The fit
	// takes the widest frame, 32, and the tallest, 33.
	EXPECT_EQ(drawer.GetSize(), C2DPoint(32, 33));
	drawer.SetSize(C2DPoint(32, 32));

	drawer.SetFrameIndex(2);
	EXPECT_EQ(invalidations.Take(), 1);
	CLoggingSurface surface;
	drawer.Draw(surface, nullptr);
	// Frame 2 of four in 128 rows starts at 2 × 128 / 4 = 64.
	EXPECT_EQ(surface.Take(), "DrawImage 0 64 32 32 0 0");
	EXPECT_TRUE(drawer.HitTest(C2DPoint(0, 31)));

	drawer.SetImageIndex(1);
	EXPECT_EQ(invalidations.Take(), 0) << "both states show the same image";
	EXPECT_TRUE(drawer.IsTransparent()) << "the index was stored all the same";
	drawer.SetImageIndex(1);
	drawer.SetImageIndex(2);
	EXPECT_EQ(invalidations.Take(), 1);

	drawer.vertical = false;
	drawer.SetImageIndex(0);
	drawer.SetSize(C2DPoint(8, 128));
	drawer.Draw(surface, nullptr);
	// Across the 32-pixel width, frame 2 starts at x = 2 × 32 / 4 = 16 and is 8 wide.
	EXPECT_EQ(surface.Take(), "DrawImage 16 0 8 128 0 0");

	// A frame count below 1 counts as one frame: no division by zero.
	for (int count : {0, -3})
	{
		drawer.frameCount = count;
		drawer.FitSizeToFrames();
		// As a single frame, the largest image, 30 × 132, fits whole, so the size becomes 32 ×
		// 132.
		EXPECT_EQ(drawer.GetSize(), C2DPoint(32, 132));
		EXPECT_FALSE(drawer.HitTest(C2DPoint(0, 0))) << "frame 2 of a single-frame strip lies past the image";
		drawer.Draw(surface, nullptr);
		EXPECT_EQ(surface.Take(), "");
	}
}

// A frame starts at index × length / count, the product first: in a strip that is not a whole number of
// frames the starts are not multiples of one frame length. One drawer goes through the rows in order,
// so each row also changes the strip or the count under the previous one.
TEST_F(ImagePainters, FilmStripFramesStartAtTheirShareOfTheStripWholeOrNot)
{
	struct SCase
	{
		int length;
		int count;
		int frame;
		int start;
	};
	// 5 × 100 / 6 = 83, 4 × 121 / 5 = 96 and 2 × 100 / 3 = 66, each rounded down after the
	// product.
	const SCase cases[] = {
	    {100, 4, 3, 75},
	    {100, 6, 5, 83}, // 5 × 16 would give 80
	    {100, 5, 4, 80},
	    {120, 5, 4, 96},
	    {121, 5, 4, 96},
	    {121, 5, 1, 24},
	    {100, 3, 2, 66},
	};
	CMultiFilmStripDrawer drawer;
	// One slot, refilled with a new strip on each row.
	drawer.catalog.SetCount(1);
	drawer.SetSize(C2DPoint(10, 10));
	CLoggingSurface surface;
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(std::to_string(c.length) + " / " + std::to_string(c.count) + ", frame " +
		             std::to_string(c.frame));
		std::unique_ptr<CSharedImage> strip(MakeOpaqueImage(10, c.length));
		drawer.catalog.SetNormalImage(0, *strip, nullptr);
		drawer.frameCount = c.count;
		drawer.SetFrameIndex(c.frame);
		drawer.Draw(surface, nullptr);
		EXPECT_EQ("DrawImage 0 " + std::to_string(c.start) + " 10 10 0 0", surface.Take());
		// The hit test places the frame the same way: the strip ends length - start below its top.
		EXPECT_TRUE(drawer.HitTest(C2DPoint(0, c.length - c.start - 1)));
		EXPECT_FALSE(drawer.HitTest(C2DPoint(0, c.length - c.start)));
	}
}

} // namespace
