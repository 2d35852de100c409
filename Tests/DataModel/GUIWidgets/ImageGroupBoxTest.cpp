// The image group box: the layout of its nine parts, the drawing of each part over its own rectangle,
// where it is hit, and when it shows through.

#include "Pellix/DataModel/GUIWidgets/CGUIImageGroupBox.h"
#include "Pellix/Graphics/CSimple2DRegion.h"

#include "Support/RecordingDrawSurface.h"
#include "Support/TestImages.h"
#include "Support/WidgetTest.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace PellixTest
{
namespace
{

using Pellix::Core::C2DPoint;
using Pellix::Core::C2DRectangle;
using Pellix::DataModel::GUIWidgets::CGUIImageGroupBox;
using Pellix::DataModel::GUIWidgets::CImageGroupBoxGraphics;
typedef CImageGroupBoxGraphics Box;

const int kMax = std::numeric_limits<int>::max();

std::string Text(const C2DRectangle& rect)
{
	return CRecordingDrawSurface::Text(rect);
}

// Corners 10 × 10, edges 10 thick (40 long, so that 80 takes two tiles), a centre of 40 × 20.
struct SFrameImages
{
	SFrameImages()
	    : corner(MakeTestImage(10, 10)), horizontal(MakeTestImage(40, 10)), vertical(MakeTestImage(10, 20)),
	      center(MakeTestImage(40, 20))
	{
	}
	void Install(CImageGroupBoxGraphics& box) const
	{
		for (int part : {Box::TopLeft, Box::TopRight, Box::BottomLeft, Box::BottomRight})
			box.SetImage(part, corner.Image(), nullptr);
		box.SetImage(Box::Top, horizontal.Image(), nullptr);
		box.SetImage(Box::Bottom, horizontal.Image(), nullptr);
		box.SetImage(Box::Left, vertical.Image(), nullptr);
		box.SetImage(Box::Right, vertical.Image(), nullptr);
		box.SetImage(Box::Center, center.Image(), nullptr);
	}

	STestImage corner, horizontal, vertical, center;
};

TEST(ImageGroupBox, CornersStayAtTheirImageSizeAndTheRestStretchesBetweenThem)
{
	const SFrameImages images;
	struct SCase
	{
		C2DPoint size;
		const char* rects[9];
	} const cases[] = {
	    {C2DPoint(100, 60),
	     {"(0,0,10,10)", "(90,0,10,10)", "(0,50,10,10)", "(90,50,10,10)", "(10,0,80,10)", "(0,10,10,40)",
	      "(90,10,10,40)", "(10,50,80,10)", "(10,10,80,40)"}},
	    // Narrower than the two corners: no edge between them, the corners overlap.
	    {C2DPoint(15, 60),
	     {"(0,0,10,10)", "(5,0,10,10)", "(0,50,10,10)", "(5,50,10,10)", "(10,0,0,10)", "(0,10,10,40)",
	      "(5,10,10,40)", "(10,50,0,10)", "(10,10,0,40)"}},
	    // A negative size from a skin is an empty box; nothing stretched is negative.
	    {C2DPoint(-5, -7),
	     {"(0,0,10,10)", "(-10,0,10,10)", "(0,-10,10,10)", "(-10,-10,10,10)", "(10,0,0,10)", "(0,10,10,0)",
	      "(-10,10,10,0)", "(10,-10,0,10)", "(10,10,0,0)"}},
	    // The largest size a skin can give.
	    {C2DPoint(kMax, kMax),
	     {"(0,0,10,10)", "(2147483637,0,10,10)", "(0,2147483637,10,10)", "(2147483637,2147483637,10,10)",
	      "(10,0,2147483627,10)", "(0,10,10,2147483627)", "(2147483637,10,10,2147483627)",
	      "(10,2147483637,2147483627,10)", "(10,10,2147483627,2147483627)"}},
	};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(Text(C2DRectangle(0, 0, c.size.x, c.size.y)));
		CImageGroupBoxGraphics box;
		images.Install(box);
		box.SetSize(c.size);
		for (int part = 0; part < 9; ++part)
		{
			SCOPED_TRACE(part);
			EXPECT_EQ(Text(box.GetPartRectangle(part)), c.rects[part]);
		}
	}
}

TEST(ImageGroupBox, EachPartDrawsOverItsOwnRectangleInIndexOrder)
{
	const SFrameImages images;
	CImageGroupBoxGraphics box;
	images.Install(box);
	box.SetSize(C2DPoint(100, 60));
	CRecordingDrawSurface surface;
	box.Draw(surface, nullptr);
	EXPECT_EQ(
	    surface.TakeLog(),
	    "TranslateOrigin(0,0), DrawImage((0,0), (0,0), (10,10)), TranslateOrigin(0,0), "
	    "TranslateOrigin(90,0), DrawImage((0,0), (0,0), (10,10)), TranslateOrigin(-90,0), "
	    "TranslateOrigin(0,50), DrawImage((0,0), (0,0), (10,10)), TranslateOrigin(0,-50), "
	    "TranslateOrigin(90,50), DrawImage((0,0), (0,0), (10,10)), TranslateOrigin(-90,-50), "
	    "TranslateOrigin(10,0), DrawImage((0,0), (0,0), (40,10)), DrawImage((0,0), (40,0), (40,10)), "
	    "TranslateOrigin(-10,0), "
	    "TranslateOrigin(0,10), DrawImage((0,0), (0,0), (10,20)), DrawImage((0,0), (0,20), (10,20)), "
	    "TranslateOrigin(0,-10), "
	    "TranslateOrigin(90,10), DrawImage((0,0), (0,0), (10,20)), DrawImage((0,0), (0,20), (10,20)), "
	    "TranslateOrigin(-90,-10), "
	    "TranslateOrigin(10,50), DrawImage((0,0), (0,0), (40,10)), DrawImage((0,0), (40,0), (40,10)), "
	    "TranslateOrigin(-10,-50), "
	    "TranslateOrigin(10,10), DrawImage((0,0), (0,0), (40,20)), DrawImage((0,0), (40,0), (40,20)), "
	    "DrawImage((0,0), (0,20), (40,20)), DrawImage((0,0), (40,20), (40,20)), TranslateOrigin(-10,-10)");

	// A region over the top-right corner and the right edge only, in the box's coordinates.
	const Pellix::Graphics::CSimple2DRegion region(C2DRectangle(95, 5, 5, 10));
	box.Draw(surface, &region);
	EXPECT_EQ(surface.TakeLog(),
	          "TranslateOrigin(90,0), DrawImage((5,5), (5,5), (5,5)), TranslateOrigin(-90,0), "
	          "TranslateOrigin(90,10), DrawImage((5,0), (5,0), (5,5)), TranslateOrigin(-90,-10)");

	// Narrower than its corners: the right corner over the left one, no top edge at all.
	box.SetSize(C2DPoint(15, 60));
	const Pellix::Graphics::CSimple2DRegion top(C2DRectangle(0, 0, 15, 10));
	box.Draw(surface, &top);
	EXPECT_EQ(surface.TakeLog(),
	          "TranslateOrigin(0,0), DrawImage((0,0), (0,0), (10,10)), TranslateOrigin(0,0), "
	          "TranslateOrigin(5,0), DrawImage((0,0), (0,0), (10,10)), TranslateOrigin(-5,0)");

	// The largest size: a region far along the box draws the parts there, and only them.
	box.SetSize(C2DPoint(kMax, kMax));
	const Pellix::Graphics::CSimple2DRegion far(C2DRectangle(kMax - 12, kMax - 12, 12, 12));
	box.Draw(surface, &far);
	const std::string log = surface.TakeLog();
	EXPECT_NE(log.find("TranslateOrigin(2147483637,2147483637), DrawImage((0,0), (0,0), (10,10)), "
	                   "TranslateOrigin(-2147483637,-2147483637)"),
	          std::string::npos)
	    << log;
	EXPECT_EQ(log.find("TranslateOrigin(0,0)"), std::string::npos) << "the top-left corner is far away";
}

TEST(ImageGroupBox, ANewPartImageRepaintsTheBoxButKeepsTheLayoutUntilTheNextSetSize)
{
	CWidgetTree tree;
	CGUIImageGroupBox& widget = tree.Add(new CGUIImageGroupBox, 20, 30);
	CImageGroupBoxGraphics& box = *widget.GetGraphics();
	const SFrameImages images;
	images.Install(box);
	box.SetSize(C2DPoint(100, 60));
	tree.TakeInvalidations();

	const STestImage large = MakeTestImage(20, 20);
	box.SetImage(Box::TopLeft, large.Image(), nullptr);
	box.SetAlphaImage(Box::TopRight, large.Image(), nullptr, 255);
	// Not a part: ignored.
	box.SetImage(9, large.Image(), nullptr);
	box.SetImage(-1, large.Image(), nullptr);
	EXPECT_EQ(tree.TakeInvalidations(), "(20,30,100,60), (20,30,100,60)");
	EXPECT_EQ(Text(box.GetPartRectangle(Box::TopLeft)), "(0,0,10,10)");
	EXPECT_EQ(Text(box.GetPartRectangle(Box::Top)), "(10,0,80,10)");
	CRecordingDrawSurface surface;
	const Pellix::Graphics::CSimple2DRegion corner(C2DRectangle(0, 0, 10, 10));
	box.Draw(surface, &corner);
	EXPECT_EQ(surface.TakeLog(),
	          "TranslateOrigin(0,0), DrawImage((0,0), (0,0), (10,10)), TranslateOrigin(0,0)");

	// The same size again lays the parts out.
	box.SetSize(C2DPoint(100, 60));
	EXPECT_EQ(tree.TakeInvalidations(), "");
	EXPECT_EQ(Text(box.GetPartRectangle(Box::TopLeft)), "(0,0,20,20)");
	EXPECT_EQ(Text(box.GetPartRectangle(Box::Top)), "(20,0,60,10)");
	EXPECT_EQ(Text(box.GetPartRectangle(Box::TopRight)), "(80,0,20,20)");
}

TEST(ImageGroupBox, ShowsThroughWhenAPartDoesOrThePartsLeaveGaps)
{
	struct SCase
	{
		const char* name;
		const char* parts; // per part: 'o' opaque image, 'e' empty image, '-' none, 'a' alpha image
		bool transparent;
	} const cases[] = {
	    {"all empty", "eeeeeeeee", true},
	    {"only the centre", "eeeeeeeeo", false},
	    {"empty corners, opaque edges and centre", "eeeeooooo", true},
	    {"a full opaque set", "ooooooooo", false},
	    {"an empty top row", "eeooeoooo", true},
	    {"one part without an image", "oooooooo-", true},
	    {"one alpha part", "ooooaoooo", true},
	};
	const STestImage opaque = MakeTestImage(10, 10);
	const STestImage empty = MakeTestImage(0, 0);
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		CImageGroupBoxGraphics box;
		for (int part = 0; part < 9; ++part)
		{
			if (c.parts[part] == 'o')
				box.SetImage(part, opaque.Image(), nullptr);
			else if (c.parts[part] == 'e')
				box.SetImage(part, empty.Image(), nullptr);
			else if (c.parts[part] == 'a')
				box.SetAlphaImage(part, opaque.Image(), nullptr, 128);
		}
		EXPECT_EQ(box.IsTransparent(), c.transparent);
	}
}

TEST(ImageGroupBox, APartIsHitWhereItIsDrawn)
{
	CWidgetTree tree;
	CGUIImageGroupBox& widget = tree.Add(new CGUIImageGroupBox, 20, 30);
	CImageGroupBoxGraphics& box = *widget.GetGraphics();
	const STestImage corner = MakeTestImage(10, 10);
	box.SetImage(Box::BottomRight, corner.Image(), nullptr);
	box.SetSize(C2DPoint(100, 60));
	EXPECT_TRUE(box.HitTest(C2DPoint(95, 55)));
	EXPECT_FALSE(box.HitTest(C2DPoint(5, 5)));
	EXPECT_FALSE(box.HitTest(C2DPoint(85, 55)));

	// A tiled top edge between two corners, whose mask hits the left half of each 16-pixel tile: the
	// tiles start where the edge starts.
	const STestImage edge = MakeMaskedTestImage(16, 10, [](int x, int) { return x < 8; });
	box.SetImage(Box::TopLeft, corner.Image(), nullptr);
	box.SetImage(Box::TopRight, corner.Image(), nullptr);
	box.SetImage(Box::Top, edge.Image(), edge.Mask());
	box.SetSize(C2DPoint(100, 60));
	struct SCase
	{
		int x;
		bool hit;
	} const cases[] = {{9, true},   {10, true}, {17, true},  {18, false},
	                   {25, false}, {26, true}, {89, false}, {90, true}};
	for (const SCase& c : cases)
	{
		SCOPED_TRACE(c.x);
		EXPECT_EQ(box.HitTest(C2DPoint(c.x, 5)), c.hit);
	}

	// Not mouse sensitive unless the skin asks: the root below gets the click.
	tree.Click(115, 85);
	EXPECT_EQ(tree.TakeRootInput(), "LeftButtonDown(115,85), LeftButtonUp(115,85), LeftClick(115,85)");
	widget.SetMouseSensitive(true);
	tree.Click(115, 85);
	tree.Click(70, 60);
	// The root, under the pointer since its click, is left when the box is pressed.
	EXPECT_EQ(tree.TakeRootInput(),
	          "MouseLeave, LeftButtonDown(70,60), LeftButtonUp(70,60), LeftClick(70,60)");
}

} // namespace
} // namespace PellixTest
