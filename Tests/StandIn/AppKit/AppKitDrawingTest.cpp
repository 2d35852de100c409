#include "StandIn/AppKit/Testing.h"
#include "StandIn/CoreGraphics/CGBitmapContext.h"
#include "Support/AppKitTest.h"
#include "Support/TempFolder.h"

#include <gtest/gtest.h>

#include <png.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{

using PellixTest::CAppKitTest;
using PellixTest::CTempFolder;
using PellixTest::Sel;
using PellixTest::SLogViewOptions;
using Lines = std::vector<std::string>;
namespace Testing = StandIn::AppKit::Testing;

// The colour expected wherever no view paints; snapshot pixels carry an opaque alpha, so they are
// compared with 0xFF000000 OR'd in.
constexpr uint32_t kBackground = 0xECECEC;

// The PNG file's pixels as 0xAARRGGBB, read back with libpng's own reader.
std::vector<uint32_t> ReadPNG(const std::string& path, png_uint_32& width)
{
	png_image image;
	// The simplified libpng API needs a zeroed png_image with its version set before begin_read.
	std::memset(&image, 0, sizeof image);
	image.version = PNG_IMAGE_VERSION;
	// A failure at either step returns an empty vector, which the caller's size assertion then
	// reports.
	if (!png_image_begin_read_from_file(&image, path.c_str()))
		return {};
	// BGRA bytes, read as a uint32 on a little-endian host, give 0xAARRGGBB.
	image.format = PNG_FORMAT_BGRA;
	// A row stride of 0 in finish_read means rows packed at width pixels, with the top row first.
	std::vector<uint32_t> pixels(image.width * image.height);
	width = image.width;
	if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr))
		return {};
	return pixels;
}

// Fills the square (0, 0, 10, 10) of its own coordinates in red; flipped when its name says so, and
// logs its focus and the rectangles it is asked to draw.
Class SquareClass()
{
	// Registered once in a function-local static, since registering the same class name again
	// would fail.
	static const Class s_Class = []
	{
		Class cls = objc_allocateClassPair(objc_getClass("NSView"), "DrawingTest_Square", 0);
		class_addMethod(cls, Sel("isFlipped"), reinterpret_cast<IMP>(+[](id self, SEL) -> BOOL {
			                // Flipped whenever the frame's x origin is above 0, which is why the
			                // "flipped" case places its view at x = 1.
			                return msg<NSRect>(self, Sel("frame")).origin.x > 0 ? YES : NO;
		                }),
		                "c@:");
		class_addMethod(cls, Sel("lockFocus"), reinterpret_cast<IMP>(+[](id self, SEL cmd) {
			                CAppKitTest::Log().push_back("lock");
			                // Passes on to NSView's implementation through objc_super after
			                // logging, so focus still takes effect.
			                const objc_super super{self, objc_getClass("NSView")};
			                msgSuper<void>(&super, cmd);
		                }),
		                "v@:");
		class_addMethod(cls, Sel("unlockFocus"), reinterpret_cast<IMP>(+[](id self, SEL cmd) {
			                CAppKitTest::Log().push_back("unlock");
			                const objc_super super{self, objc_getClass("NSView")};
			                msgSuper<void>(&super, cmd);
		                }),
		                "v@:");
		class_addMethod(
		    cls, Sel("drawRect:"), reinterpret_cast<IMP>(+[](id self, SEL, NSRect rect) {
			    const NSRect* rects = nullptr;
			    NSInteger count = 0;
			    // rect is the union of the marked areas and count is how many separate rectangles
			    // remain; for example, marks (0,0,5,5), (10,10,2,2) and (1,1,2,2) give (0,0,12,12)
			    // of 2, because the third lies inside the first.
			    msg<void>(self, Sel("getRectsBeingDrawn:count:"), &rects, &count);
			    std::string line = "draw (" + std::to_string(long(rect.origin.x)) + "," +
			                       std::to_string(long(rect.origin.y)) + "," + std::to_string(long(rect.size.width)) +
			                       "," + std::to_string(long(rect.size.height)) + ") of " + std::to_string(count);
			    id context = msg<id>(objc_getClass("NSGraphicsContext"), Sel("currentContext"));
			    CGContextHandle port = msg<CGContextHandle>(context, Sel("graphicsPort"));
			    // A null port or a bitmap context with its own data adds a suffix that none of the
			    // expected lines contains.
			    if (port == nullptr || CGBitmapContextGetData(port) != nullptr)
				    line += ", not a window context";
			    CAppKitTest::Log().push_back(line);
			    CGContextSetRGBFillColor(port, 1.0, 0.0, 0.0, 1.0);
			    // Filling in the view's own coordinates makes where the square lands show the
			    // view's direction of y.
			    CGContextFillRect(port, CGDRectMake(0, 0, 10, 10));
		    }),
		    "v@:{CGRect={CGPoint=dd}{CGSize=dd}}");
		objc_registerClassPair(cls);
		return cls;
	}();
	return s_Class;
}

using AppKitDrawing = CAppKitTest;

TEST_F(AppKitDrawing, ASnapshotShowsTheViewsOnTheBackgroundTopRowFirstAndRepeatsByteForByte)
{
	id window = NewWindow(NSMakeRect(0, 0, 100, 100));
	// At (10, 10, 20, 20) from the top-left of the y-up content.
	NewLogView(ContentView(window), NSMakeRect(10, 70, 20, 20), SLogViewOptions{"red", false, false, 0xFF0000});
	// Drops the lines logged while the window and view were set up, so only the snapshots' draws
	// are compared.
	TakeLog();
	CTempFolder folder;
	ASSERT_TRUE(Testing::Snapshot(window, folder.PathOf("a.png").c_str()));
	ASSERT_TRUE(Testing::Snapshot(window, folder.PathOf("b.png").c_str()));
	// A single draw across both snapshots shows the second one found nothing marked and reused
	// what was already drawn.
	EXPECT_EQ(TakeLog(), Lines{"red: draw (0,0,20,20)"}) << "the second snapshot had nothing to draw";
	const std::string first = CTempFolder::ReadFile(folder.PathOf("a.png"));
	EXPECT_FALSE(first.empty());
	EXPECT_EQ(first, CTempFolder::ReadFile(folder.PathOf("b.png")));
	png_uint_32 width = 0;
	const std::vector<uint32_t> pixels = ReadPNG(folder.PathOf("a.png"), width);
	ASSERT_EQ(pixels.size(), 100u * 100u);
	// Rows go top first, so the square covers rows and columns 10–29: pixel (15, 15) and (29, 29)
	// are red, while (5, 5) and (30, 30) are background.
	EXPECT_EQ(pixels[15 * width + 15], 0xFFFF0000u);
	EXPECT_EQ(pixels[5 * width + 5], 0xFF000000u | kBackground);
	EXPECT_EQ(pixels[29 * width + 29], 0xFFFF0000u);
	EXPECT_EQ(pixels[30 * width + 30], 0xFF000000u | kBackground);
	// A zero-sized window has no content area, so Snapshot must return false.
	EXPECT_FALSE(Testing::Snapshot(NewWindow(NSMakeRect(0, 0, 0, 0), NSTitledWindowMask, false),
	                               folder.PathOf("c.png").c_str()))
	    << "no content area";
}

TEST_F(AppKitDrawing, OnlyTheMarkedRectanglesAreDrawnBetweenLockFocusAndUnlockFocus)
{
	id window = NewWindow(NSMakeRect(0, 0, 100, 100));
	id square = NewView(ContentView(window), NSMakeRect(0, 0, 50, 50), SquareClass());
	msg<void>(window, Sel("displayIfNeeded"));
	// The first display draws the whole bounds as one rectangle.
	EXPECT_EQ(TakeLog(), (Lines{"lock", "draw (0,0,50,50) of 1", "unlock"}));
	msg<void>(square, Sel("setNeedsDisplayInRect:"), NSMakeRect(0, 0, 5, 5));
	msg<void>(square, Sel("setNeedsDisplayInRect:"), NSMakeRect(10, 10, 2, 2));
	msg<void>(square, Sel("setNeedsDisplayInRect:"), NSMakeRect(1, 1, 2, 2));
	EXPECT_EQ(msg<BOOL>(square, Sel("needsDisplay")), YES);
	msg<void>(square, Sel("displayIfNeeded"));
	// The second call draws nothing, because the first one cleared the marks.
	msg<void>(square, Sel("displayIfNeeded"));
	EXPECT_EQ(TakeLog(), (Lines{"lock", "draw (0,0,12,12) of 2", "unlock"}));
	EXPECT_EQ(msg<BOOL>(square, Sel("needsDisplay")), NO);
	msg<void>(square, Sel("setNeedsDisplay:"), YES);
	// Setting NO after YES removes the mark, so the window's display finds nothing to draw.
	msg<void>(square, Sel("setNeedsDisplay:"), NO);
	msg<void>(window, Sel("displayIfNeeded"));
	EXPECT_EQ(TakeLog(), Lines{});
}

TEST_F(AppKitDrawing, AViewDrawsInItsOwnDirectionOfY)
{
	const struct
	{
		const char* name;
		NSRect frame;
		int redX, redY;
		int clearX, clearY;
	} cases[] = {{"y up", NSMakeRect(0, 0, 100, 100), 5, 95, 5, 5}, {"flipped", NSMakeRect(1, 0, 99, 100), 6, 5, 6, 95}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		id window = NewWindow(NSMakeRect(0, 0, 100, 100));
		NewView(ContentView(window), c.frame, SquareClass());
		EXPECT_EQ(Testing::GetPixel(window, c.redX, c.redY), 0xFF0000u);
		EXPECT_EQ(Testing::GetPixel(window, c.clearX, c.clearY), kBackground);
		// x = 100 is just past the 100-point-wide content, where GetPixel gives 0xFFFFFFFF.
		EXPECT_EQ(Testing::GetPixel(window, 100, 0), 0xFFFFFFFFu) << "outside the content";
	}
}

// A view's alpha blends it, with its subviews, over what lies beneath; the value stays within [0, 1].
TEST_F(AppKitDrawing, ATranslucentViewShowsThroughWithItsSubviews)
{
	id window = NewWindow(NSMakeRect(0, 0, 40, 20));
	SLogViewOptions red{"red"};
	red.m_Fill = 0xFF0000;
	SLogViewOptions blue{"blue"};
	blue.m_Fill = 0x0000FF;
	id half = NewLogView(ContentView(window), NSMakeRect(0, 0, 20, 20), red);
	NewLogView(half, NSMakeRect(0, 0, 10, 20), blue);
	id none = NewLogView(ContentView(window), NSMakeRect(20, 0, 20, 20), red);
	const struct
	{
		double set;
		double stored;
	} values[] = {{0.5, 0.5}, {-1.0, 0.0}, {2.0, 1.0}, {0.5, 0.5}};
	for (const auto& value : values)
	{
		msg<void>(half, Sel("setAlphaValue:"), value.set);
		EXPECT_EQ(msg<double>(half, Sel("alphaValue")), value.stored);
	}
	msg<void>(none, Sel("setAlphaValue:"), 0.0);
	// Half of 0xEC and half of 0xFF or 0x00, rounded.
	EXPECT_EQ(Testing::GetPixel(window, 15, 5), 0xF67676u);
	// The blue subview takes its parent's alpha. 0xEC with 0x00 averages to 118 (0x76) in red and
	// green, and 0xEC with 0xFF averages to 245.5, rounded to 0xF6, in blue.
	EXPECT_EQ(Testing::GetPixel(window, 5, 5), 0x7676F6u);
	// With alpha 0 the right-hand view leaves only the background.
	EXPECT_EQ(Testing::GetPixel(window, 30, 5), kBackground);
	msg<void>(none, Sel("setAlphaValue:"), 1.0);
	EXPECT_EQ(Testing::GetPixel(window, 30, 5), 0xFF0000u) << "a change of alpha draws the view again";
}

} // namespace
