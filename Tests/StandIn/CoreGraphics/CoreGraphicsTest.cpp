#include "Graphics/GraphicsTestSupport.h"

#include "StandIn/CoreGraphics/CoreGraphics.h"

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace
{

// Fixture that adds Flipped, a helper that builds bitmap contexts whose user space has its origin
// at the top left.
class CoreGraphicsStandIn : public PellixTest::CGraphicsTest
{
protected:
	// A context over `memory` with a top-left origin, as the bitmaps make them.
	static CGContextHandle Flipped(std::vector<uint8_t>& memory, size_t width, size_t height, size_t bitsPerComponent,
	                               size_t bytesPerRow, bool grey, uint32_t info)
	{
		CGColorSpaceHandle space = grey ? CGColorSpaceCreateDeviceGray() : CGColorSpaceCreateDeviceRGB();
		CGContextHandle context =
		    CGBitmapContextCreate(memory.data(), width, height, bitsPerComponent, bytesPerRow, space, info);
		CGColorSpaceRelease(space);
		// Translating by the height and then flipping y sends user y u to device y height - u. So
		// the unit band starting at user y 3 lands in memory row 3.
		CGContextTranslateCTM(context, 0.0, static_cast<double>(height));
		CGContextScaleCTM(context, 1.0, -1.0);
		return context;
	}
};

TEST_F(CoreGraphicsStandIn, BitmapContextsRefuseLayoutsTheyCannotDraw)
{
	std::vector<uint8_t> memory(64 * 64 * 4);
	const struct
	{
		const char* name;
		void* data;
		size_t width, height, bitsPerComponent, bytesPerRow;
		bool grey;
		uint32_t info;
	} cases[] = {
	    {"no memory", nullptr, 4, 4, 8, 16, false, kCGBitmapInfoARGB32PremultipliedLittle},
	    {"zero width", memory.data(), 0, 4, 8, 16, false, kCGBitmapInfoARGB32PremultipliedLittle},
	    {"too high", memory.data(), 4, 32768, 8, 16, false, kCGBitmapInfoARGB32PremultipliedLittle},
	    {"rows too short", memory.data(), 4, 4, 8, 15, false, kCGBitmapInfoARGB32PremultipliedLittle},
	    {"rows not 32-bit aligned", memory.data(), 4, 4, 8, 18, false, kCGBitmapInfoARGB32PremultipliedLittle},
	    {"16-bit rows not 32-bit aligned", memory.data(), 5, 4, 5, 10, false, kCGBitmapInfoXRGB1555Little},
	    {"grey in RGB", memory.data(), 4, 4, 8, 4, false, kCGBitmapInfoGrey8},
	    {"16-bit in grey", memory.data(), 4, 4, 5, 8, true, kCGBitmapInfoXRGB1555Little},
	    {"unknown info", memory.data(), 4, 4, 8, 16, false, 0x2001u},
	};
	// Every case must be refused. "Rows too short" gives 15 bytes for 4 × 4 bytes of pixels. 18
	// bytes is not a multiple of 4. Five 16-bit pixels take 10 bytes, also not a multiple of 4.
	// The other cases pair a format with the wrong colour space, pass no memory, or use a zero
	// width, an unknown info value or an excessive height.
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		CGColorSpaceHandle space = c.grey ? CGColorSpaceCreateDeviceGray() : CGColorSpaceCreateDeviceRGB();
		EXPECT_EQ(nullptr, CGBitmapContextCreate(c.data, c.width, c.height, c.bitsPerComponent, c.bytesPerRow, space, c.info));
		CGColorSpaceRelease(space);
	}
}

TEST_F(CoreGraphicsStandIn, RecordingLogsEveryChangingCallInOrder)
{
	// A recording context of 20 × 10 with no pixel memory; it keeps a text log once recording is
	// switched on.
	CGContextHandle context = CGRecordingContextCreate(20, 10);
	CGContextSaveGState(context);
	// This save is not logged but is still real: the first restore pops the logged save, and the
	// second pops this one.
	EXPECT_EQ("", CGContextTakeRecording(context)); // not recording yet
	CGContextSetRecording(context, true);
	CGContextSaveGState(context);
	CGContextTranslateCTM(context, 2, -3.25);
	// 128 times the float 0.003921569f is logged to nine significant digits as 0.501960814.
	CGContextSetRGBStrokeColor(context, 1, 0, 128 * 0.003921569f, 1);
	const CGDPoint points[] = {{0.5, 0.5}, {4.5, 0.5}, {1e-7, 1e10}, {2, 3}, {9, 9}};
	// Very small and very large coordinates are logged in exponent form, as 1e-07 and 1e+10.
	CGContextStrokeLineSegments(context, points, 5);
	CGContextFillRect(context, CGDRectMake(1, 2, 3, 4));
	CGContextClipToRect(context, CGDRectMake(0.6, 0.6, 10.4, 10.4));
	EXPECT_EQ(2.0, CGContextGetCTM(context).tx); // queries are not logged
	CGContextSetShouldAntialias(context, false);
	CGContextSetAlpha(context, 0.5);
	CGContextRestoreGState(context);
	CGContextRestoreGState(context);
	CGContextRestoreGState(context); // nothing saved: logged, changes nothing
	EXPECT_EQ("SaveGState\n"
	          "TranslateCTM 2 -3.25\n"
	          "SetRGBStrokeColor 1 0 0.501960814 1\n"
	          "StrokeLineSegments 0.5 0.5 4.5 0.5 1e-07 1e+10 2 3 9 9\n"
	          "FillRect 1 2 3 4\n"
	          "ClipToRect 0.6 0.6 10.4 10.4\n"
	          "SetShouldAntialias 0\n"
	          "SetAlpha 0.5\n"
	          "RestoreGState\n"
	          "RestoreGState\n"
	          "RestoreGState",
	          CGContextTakeRecording(context));
	// Taking the recording empties the log.
	EXPECT_EQ("", CGContextTakeRecording(context));
	// The logged restores did undo the translation.
	EXPECT_EQ(0.0, CGContextGetCTM(context).tx);
	CGContextRelease(context);
}

TEST_F(CoreGraphicsStandIn, ClipBoxFollowsTransformAndSavedStates)
{
	std::vector<uint8_t> memory(10 * 10 * 4);
	CGContextHandle context = Flipped(memory, 10, 10, 8, 40, false, kCGBitmapInfoARGB32PremultipliedLittle);
	auto box = [&] {
		const CGDRect r = CGContextGetClipBoundingBox(context);
		return std::vector<double>{r.x, r.y, r.width, r.height};
	};
	EXPECT_EQ((std::vector<double>{0, 0, 10, 10}), box());
	CGContextSaveGState(context);
	CGContextTranslateCTM(context, 2, 3);
	// Translating by (2, 3) moves the user origin, so the 10 × 10 device area appears at (-2, -3).
	EXPECT_EQ((std::vector<double>{-2, -3, 10, 10}), box());
	CGContextClipToRect(context, CGDRectMake(1, 1, 20, 2));
	// (1, 1, 20, 2) meets (-2, -3, 10, 10) over x 1..8 and y 1..3, giving the box (1, 1, 7, 2).
	EXPECT_EQ((std::vector<double>{1, 1, 7, 2}), box());
	CGContextRestoreGState(context);
	EXPECT_EQ((std::vector<double>{0, 0, 10, 10}), box());
	// A clip that is not finite empties the clip: nothing draws.
	CGContextClipToRect(context, CGDRectMake(0, 0, std::nan(""), 4));
	EXPECT_EQ((std::vector<double>{0, 0, 0, 0}), box());
	CGContextFillRect(context, CGDRectMake(0, 0, 10, 10));
	// The memory is still all zero, so the fill under the emptied clip wrote nothing.
	EXPECT_EQ(std::vector<uint8_t>(memory.size(), 0), memory);
	CGContextRelease(context);
}

// Grey and 16-bit pixels pass through a 32-bit shadow: what nothing painted must keep every bit, and
// every grey level must come back as itself.
TEST_F(CoreGraphicsStandIn, GreyAnd16BitPixelsSurviveDrawingBitExactly)
{
	std::mt19937 random(7u);
	for (const bool grey : {true, false})
	{
		SCOPED_TRACE(grey ? "grey" : "16-bit");
		// Grey rows hold 10 pixel bytes plus 2 padding bytes. 16-bit rows hold exactly 10 × 2 = 20
		// bytes, so they have no padding.
		const size_t stride = grey ? 12 : 20;
		std::vector<uint8_t> memory(stride * 10);
		// Random contents make any rewritten bit of an untouched byte, padding included, show up.
		for (uint8_t& byte : memory)
			byte = static_cast<uint8_t>(random());
		const std::vector<uint8_t> before = memory;
		CGContextHandle context = grey ? Flipped(memory, 10, 10, 8, stride, true, kCGBitmapInfoGrey8)
		                               : Flipped(memory, 10, 10, 5, stride, false, kCGBitmapInfoXRGB1555Little);
		ASSERT_NE(nullptr, context);
		CGContextSetRGBFillColor(context, 1, 1, 1, 1);
		// In top-left user space, (2, 3, 4, 2) covers pixels 2..5 of memory rows 3 and 4.
		CGContextFillRect(context, CGDRectMake(2, 3, 4, 2));
		CGContextSetRGBStrokeColor(context, 0, 0, 0, 1);
		// A line at y 8.5 runs along the middle of row 8, and the test expects all 10 pixels there
		// to turn black.
		const CGDPoint segment[] = {{0, 8.5}, {10, 8.5}};
		CGContextStrokeLineSegments(context, segment, 2);
		for (size_t y = 0; y < 10; ++y)
			for (size_t x = 0; x < stride; ++x)
			{
				// In 16-bit rows each pixel spans two bytes, so byte x belongs to pixel x / 2.
				const size_t pixel = grey ? x : x / 2;
				const bool filled = y >= 3 && y < 5 && pixel >= 2 && pixel < 6;
				const size_t i = y * stride + x;
				// White in little-endian XRGB1555 reads 0xFF and then 0x7F, with the top X bit
				// clear. Grey white is 255.
				if (filled)
					EXPECT_EQ(grey ? 255 : (x % 2 ? 0x7F : 0xFF), memory[i]) << x << "," << y;
				else if (y == 8 && pixel < 10)
					EXPECT_EQ(0, memory[i]) << x << "," << y;
				else
					EXPECT_EQ(before[i], memory[i]) << x << "," << y;
			}
		CGContextRelease(context);
	}

	std::vector<uint8_t> greys(16 * 16);
	CGContextHandle context = Flipped(greys, 16, 16, 8, 16, true, kCGBitmapInfoGrey8);
	for (int a = 0; a < 256; ++a)
	{
		// Level a is a times a float near 1/255, so 128 gives about 0.50196. Each level must come
		// back as exactly a.
		const double v = a * 0.003921569f;
		CGContextSetRGBFillColor(context, v, v, v, 1);
		// With the top-left origin and 16-byte rows, cell (a % 16, a / 16) is greys[a].
		CGContextFillRect(context, CGDRectMake(a % 16, a / 16, 1, 1));
	}
	for (int a = 0; a < 256; ++a)
		EXPECT_EQ(a, greys[a]);
	CGContextRelease(context);
}

TEST_F(CoreGraphicsStandIn, DrawingSeesPixelsWrittenStraightIntoMemory)
{
	std::vector<uint8_t> memory(4 * 4 * 4);
	CGContextHandle context = Flipped(memory, 4, 4, 8, 16, false, kCGBitmapInfoARGB32PremultipliedLittle);
	CGContextSetRGBFillColor(context, 0, 0, 1, 1);
	CGContextFillRect(context, CGDRectMake(0, 0, 4, 4));
	// Opaque red written by hand, then half-transparent green over everything.
	const uint8_t red[4] = {0, 0, 255, 255};
	// In this premultiplied ARGB little-endian layout a pixel's bytes run blue, green, red, alpha.
	// So {0, 0, 255, 255} writes opaque red into pixel 5 (row 1, column 1) over the blue fill,
	// outside any context call.
	std::copy(red, red + 4, memory.begin() + 4 * 5);
	CGContextSetRGBFillColor(context, 0, 1, 0, 1);
	CGContextSetAlpha(context, 0.5);
	// Green at half alpha halves each channel and adds 255 × 0.5 of green. The red pixel becomes
	// blue 0, green about 128, red about 128, and the blue pixels keep about 128 of blue.
	CGContextFillRect(context, CGDRectMake(0, 0, 4, 4));
	EXPECT_EQ(0, memory[4 * 5 + 0]);
	EXPECT_NEAR(128, memory[4 * 5 + 1], 1);
	EXPECT_NEAR(128, memory[4 * 5 + 2], 1);
	EXPECT_NEAR(128, memory[4 * 4 + 0], 1); // blue under green elsewhere
	CGContextRelease(context);
}

TEST_F(CoreGraphicsStandIn, RectangleFillsKeepToWholeAndFractionalClips)
{
	// Each case fills one rectangle under one clip (top-left user space) on a clear 12 x 4 strip and
	// reads the alpha of row 1: a fill inside or across a clip of whole pixels, and across clips
	// ending half-way through a pixel, whose edge pixels are covered by half.
	struct
	{
		CGDRect clip;
		CGDRect fill;
		int alpha[12];
	} cases[] = {
	    {{2, 0, 8, 4}, {3, 0, 4, 4}, {0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 0}},
	    {{2, 0, 8, 4}, {0, 0, 12, 4}, {0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0}},
	    {{2, 0, 8, 4}, {2, 0, 8, 4}, {0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0}},
	    {{2.5, 0, 7, 4}, {0, 0, 12, 4}, {0, 0, 128, 255, 255, 255, 255, 255, 255, 128, 0, 0}},
	    {{2.5, 0, 7, 4}, {4, 0, 2, 4}, {0, 0, 0, 0, 255, 255, 0, 0, 0, 0, 0, 0}},
	};
	// With the clip running from 2.5 to 9.5, pixels 2 and 9 are half inside it and get alpha about
	// 128. A fill from 4 to 6 lies wholly inside that clip, so its pixels stay fully opaque.
	for (const auto& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.clip.x << " " << c.clip.width << " / " << c.fill.x << " "
		                                << c.fill.width);
		std::vector<uint8_t> memory(12 * 4 * 4);
		CGContextHandle context = Flipped(memory, 12, 4, 8, 48, false, kCGBitmapInfoARGB32PremultipliedLittle);
		CGContextSetRGBFillColor(context, 1, 1, 1, 1);
		CGContextClipToRect(context, c.clip);
		CGContextFillRect(context, c.fill);
		for (int x = 0; x < 12; ++x)
			EXPECT_NEAR(c.alpha[x], memory[(12 + x) * 4 + 3], 1) << x;
		CGContextRelease(context);
	}
}

TEST_F(CoreGraphicsStandIn, HostileGeometryDrawsOnlyWhatIsVisible)
{
	std::vector<uint8_t> memory(10 * 10 * 4);
	CGContextHandle context = Flipped(memory, 10, 10, 8, 40, false, kCGBitmapInfoARGB32PremultipliedLittle);
	const double inf = std::numeric_limits<double>::infinity();
	CGContextSetRGBStrokeColor(context, 1, 1, 1, 1);
	CGContextSetRGBFillColor(context, 1, 1, 1, 1);
	// A line reaching far beyond the fixed-point range of the drawing library still draws its row.
	const CGDPoint far[] = {{-1e12, 5.5}, {1e12, 5.5}, {std::nan(""), 1.5}, {3, 1.5}, {0, inf}, {4, 1}};
	// The line at y 5.5 must paint all of row 5. The segment with a NaN start and the one from an
	// infinite point paint nothing, so rows 1 and 4 stay clear.
	CGContextStrokeLineSegments(context, far, 6);
	// A fill of infinite width paints nothing.
	CGContextFillRect(context, CGDRectMake(0, 0, inf, 2));
	CGContextSaveGState(context);
	// Neither a NaN translation nor the zero scale that follows lets either fill paint. The
	// restore brings back the flipped CTM.
	CGContextTranslateCTM(context, std::nan(""), 0);
	CGContextFillRect(context, CGDRectMake(0, 0, 10, 10));
	CGContextScaleCTM(context, 0, 0);
	CGContextFillRect(context, CGDRectMake(0, 0, 10, 10));
	CGContextRestoreGState(context);
	// Only row 5 may be opaque.
	for (int y = 0; y < 10; ++y)
		for (int x = 0; x < 10; ++x)
			EXPECT_EQ(y == 5 ? 255 : 0, memory[(y * 10 + x) * 4 + 3]) << x << "," << y;
	CGContextRelease(context);
}

} // namespace
