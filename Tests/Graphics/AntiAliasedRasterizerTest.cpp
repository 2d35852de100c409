/*
 * Tests the anti-aliased line and point rasterizer against a reference written here, over grey,
 * 16-bit, 24-bit and 32-bit pixels. RefLine clips with outcodes, then walks the major axis. Its
 * two end pixels are weighted by how much of them the line covers. Each inner step splits 255
 * between two pixels across the minor axis, or stores the pen outright on a flat line lying on a
 * pixel row. RefPoint spreads a point bilinearly over four pixels. SCanvas runs either the real
 * rasterizer through a TPixelTarget or the reference through per-format lambdas on the same byte
 * layout, so whole buffers can be compared.
 */
#include "Graphics/GraphicsTestSupport.h"

#include "Pellix/Graphics/AntiAliasedRasterizer.h"
#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/IDrawSurface.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <vector>

using namespace Pellix::Graphics;
using Pellix::Core::C2DFloatPoint;
using Pellix::Core::C2DPoint;

namespace
{

// ---- Reference, written from the rasterizer's description: floor for the pixel parts, negative
// rows and columns skipped, inner pixels kept inside the clip's minor range. ----

using BlendFn = std::function<void(int x, int y, int w)>;
using StoreFn = std::function<void(int x, int y)>;

// Truncates toward zero and keeps the low eight bits: 127.5 gives 127 and 255.0 gives 255.
int RefWeight(float v)
{
	return static_cast<int>(v) & 255;
}

void RefLine(float x0, float y0, float x1, float y1, const SFloatClip& c, const BlendFn& blend, const StoreFn& store)
{
	// The sum is not finite whenever any coordinate is NaN or infinite, and such a line draws
	// nothing.
	if (!std::isfinite(x0 + y0 + x1 + y1))
		return;
	// Outcode bits: 1 above ymax, 2 below ymin, 4 right of xmax, 8 left of xmin; 0 means inside.
	auto code = [&](float x, float y) {
		return (y > c.ymax ? 1 : y < c.ymin ? 2 : 0) | (x > c.xmax ? 4 : x < c.xmin ? 8 : 0);
	};
	int k0 = code(x0, y0), k1 = code(x1, y1);
	// Each pass moves one outside end onto a clip edge. A shared outside bit means the line misses
	// the clip, and eight passes without both ends inside also give up.
	for (int n = 0; k0 | k1; ++n)
	{
		if ((k0 & k1) || n == 8)
			return;
		const int k = k0 ? k0 : k1;
		const float dx = x1 - x0, dy = y1 - y0;
		// The moved end lands on the edge named by its lowest set bit, with the other coordinate
		// found from the slope. A division giving an infinite or NaN value drops the line at the
		// next check.
		float x = k & 1 ? x0 + (c.ymax - y0) * dx / dy : k & 2 ? x0 + (c.ymin - y0) * dx / dy : k & 4 ? c.xmax : c.xmin;
		float y = k & 1 ? c.ymax : k & 2 ? c.ymin : k & 4 ? y0 + (c.xmax - x0) * dy / dx : y0 + (c.xmin - x0) * dy / dx;
		if (!std::isfinite(x + y))
			return;
		(k == k0 ? x0 : x1) = x;
		(k == k0 ? y0 : y1) = y;
		k0 = code(x0, y0);
		k1 = code(x1, y1);
	}
	// Clamping absorbs the float error left by the intersections, so both ends lie within the
	// clip.
	x0 = std::fmin(std::fmax(x0, c.xmin), c.xmax), x1 = std::fmin(std::fmax(x1, c.xmin), c.xmax);
	y0 = std::fmin(std::fmax(y0, c.ymin), c.ymax), y1 = std::fmin(std::fmax(y1, c.ymin), c.ymax);
	// A line with equal extents, such as a 45° diagonal, is not steep and walks along x; a is the
	// major coordinate, b the minor one.
	const bool steep = std::fabs(x1 - x0) < std::fabs(y1 - y0);
	float a0 = steep ? y0 : x0, b0 = steep ? x0 : y0, a1 = steep ? y1 : x1, b1 = steep ? x1 : y1;
	// The walk always goes toward increasing a.
	if (a0 > a1)
		std::swap(a0, a1), std::swap(b0, b1);
	// Truncated minor bounds of the clip; inner pixels, and the second pixel at each end, are kept
	// inside them.
	const int bmin = static_cast<int>(steep ? c.xmin : c.ymin), bmax = static_cast<int>(steep ? c.xmax : c.ymax);
	// Zero weights and negative minor coordinates are skipped; the major coordinate is not checked
	// here.
	auto put = [&](int a, int b, int w) {
		if (w != 0 && b >= 0)
			steep ? blend(b, a, w) : blend(a, b, w);
	};
	const float alpha = 255.0f;
	// g is the minor change per major step; a zero-length line gets 0 instead of a division by
	// zero.
	const float g = a1 - a0 == 0.0f ? 0.0f : (b1 - b0) / (a1 - a0);
	const int ae = static_cast<int>(std::floor(a0 + 0.5f));
	const float be = b0 + g * (static_cast<float>(ae) - a0);
	// The first end pixel is a0 rounded half up, and gap is how much of it the line covers. For
	// example, a0 = 1.0 gives pixel 1 and gap 1 − 0.5 = 0.5, so on a pixel row it gets 0.5 × 255 =
	// 127.5, weight 127.
	const float gap = 1.0f - ((a0 + 0.5f) - std::floor(a0 + 0.5f));
	int i = static_cast<int>(std::floor(be));
	float f = be - static_cast<float>(i);
	// The end's weight is split across the two minor pixels by be's fraction f.
	put(ae, i, RefWeight((1.0f - f) * gap * alpha));
	if (i + 1 <= bmax)
		put(ae, i + 1, RefWeight(gap * f * alpha));
	float t = be + g;
	const int ae2 = static_cast<int>(std::floor(a1 + 0.5f));
	const float be2 = b1 + g * (static_cast<float>(ae2) - a1);
	// For the far end the covered part is the fraction itself: a1 = 8.0 gives pixel 8 and gap2
	// 0.5, the same 127 as the near end.
	const float gap2 = (a1 + 0.5f) - std::floor(a1 + 0.5f);
	i = static_cast<int>(std::floor(be2));
	f = be2 - static_cast<float>(i);
	put(ae2, i, RefWeight(alpha * (1.0f - f) * gap2));
	if (i + 1 <= bmax)
		put(ae2, i + 1, RefWeight(f * gap2 * alpha));
	const float r = std::floor(b0 + 0.5f);
	// A line whose minor extent is under the threshold counts as flat. It uses b0 for every inner
	// step instead of the accumulated t, so its weights do not drift along the run.
	const bool flat = std::fabs(b1 - b0) < 0.003921569f;
	for (int a = ae + 1; a < ae2; ++a)
	{
		// A flat line lying on a pixel row stores the pen instead of blending, which gives 0xFF in
		// every byte of a 32-bit pixel; nothing is stored outside the clip's minor range.
		if (flat && std::fabs(b0 - r) < 0.003921569f)
		{
			if (r >= bmin && r <= bmax)
				steep ? store(static_cast<int>(r), a) : store(a, static_cast<int>(r));
			continue;
		}
		const float base = flat ? b0 : t;
		const int ii = static_cast<int>(std::floor(base));
		// The pixel past floor(base) takes the fraction and the other pixel takes the rest: base
		// 5.5 gives weight 127 to row 6 and 255 − 127 = 128 to row 5.
		const int w = RefWeight((flat ? alpha * (base - std::floor(base)) : (base - std::floor(base)) * alpha));
		if (ii + 1 >= bmin && ii + 1 <= bmax)
			put(a, ii + 1, w);
		if (ii >= bmin && ii <= bmax)
			put(a, ii, (255 - w) & 255);
		// t grows by g at each step, so matching the rasterizer byte for byte needs the same sums
		// in the same order.
		t = t + g;
	}
}

void RefPoint(float x, float y, const SFloatClip& c, const BlendFn& blend)
{
	// Points more than one pixel outside the clip, or with a non-finite coordinate, are dropped.
	if (!std::isfinite(x + y) || x < c.xmin - 1 || x > c.xmax + 1 || y < c.ymin - 1 || y > c.ymax + 1)
		return;
	const float fx = x - std::floor(x), fy = y - std::floor(y);
	const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
	// Bilinear weights for (ix, iy), (ix + 1, iy), (ix, iy + 1) and (ix + 1, iy + 1), indexed by
	// k's bits: x 3.5 gives 127.5, weight 127, to each of the two columns.
	const float w[4] = {(1 - fx) * (1 - fy) * 255.0f, fx * (1 - fy) * 255.0f, (1 - fx) * fy * 255.0f, fx * fy * 255.0f};
	for (int k = 0; k < 4; ++k)
	{
		const int px = ix + (k & 1), py = iy + (k >> 1);
		// Only pixels strictly inside the clip are touched, so a point never reaches the clip's
		// border rows and columns.
		if (c.xmin < px && px < c.xmax && c.ymin < py && py < c.ymax)
			blend(px, py, RefWeight(w[k]));
	}
}

// ---- Pixel formats as the tests see them: a blend per channel written out here. ----

int Mix(int c, int p, int w)
{
	// Moves c toward p by w/256, floored. Up from 0 toward 255 at weight 255 stops at 254, while
	// down from 200 toward 0 gives 200 + floor(−199.2) = 0.
	return c + static_cast<int>(std::floor((p - c) * w / 256.0));
}

struct SFormat
{
	const char* name;
	int bytesPerPixel;
	// Reference blend and store on one pixel's bytes, with the pen colour.
	std::function<void(uint8_t*, const CColor&, int)> blend;
	std::function<void(uint8_t*, const CColor&)> store;
};

// Grey uses (r + 2g + b) >> 2; 16-bit holds 5-bit fields at bits 10, 5 and 0; 24-bit and 32-bit
// store blue first.
const SFormat kFormats[] = {
    {"grey", 1, [](uint8_t* p, const CColor& c, int w) { p[0] = static_cast<uint8_t>(Mix(p[0], (c.r + 2 * c.g + c.b) >> 2, w)); },
     [](uint8_t* p, const CColor& c) { p[0] = static_cast<uint8_t>((c.r + 2 * c.g + c.b) >> 2); }},
    {"16-bit",
     2,
     [](uint8_t* p, const CColor& c, int w) {
	     uint16_t v;
	     std::memcpy(&v, p, 2);
	     v = static_cast<uint16_t>((Mix((v >> 10) & 31, c.r >> 3, w) << 10) | (Mix((v >> 5) & 31, c.g >> 3, w) << 5) |
	                               Mix(v & 31, c.b >> 3, w));
	     std::memcpy(p, &v, 2);
     },
     [](uint8_t* p, const CColor& c) {
	     const uint16_t v = static_cast<uint16_t>(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3));
	     std::memcpy(p, &v, 2);
     }},
    {"24-bit",
     3,
     [](uint8_t* p, const CColor& c, int w) {
	     p[0] = static_cast<uint8_t>(Mix(p[0], c.b, w));
	     p[1] = static_cast<uint8_t>(Mix(p[1], c.g, w));
	     p[2] = static_cast<uint8_t>(Mix(p[2], c.r, w));
     },
     [](uint8_t* p, const CColor& c) { p[0] = c.b, p[1] = c.g, p[2] = c.r; }},
    {"32-bit",
     4,
     [](uint8_t* p, const CColor& c, int w) {
	     p[0] = static_cast<uint8_t>(Mix(p[0], c.b, w));
	     p[1] = static_cast<uint8_t>(Mix(p[1], c.g, w));
	     p[2] = static_cast<uint8_t>(Mix(p[2], c.r, w));
	     // Alpha moves toward 255 by the same weight, truncated: alpha 100 at weight 128 becomes
	     // 100 + (155 × 128 >> 8) = 177.
	     p[3] = static_cast<uint8_t>(p[3] + ((255 - p[3]) * w >> 8));
     },
     [](uint8_t* p, const CColor& c) { p[0] = c.b, p[1] = c.g, p[2] = c.r, p[3] = 255; }},
};

constexpr int kSide = 10;

// The rasterizer of one format over a byte buffer of kSide × kSide pixels, rows padded to 4 bytes.
struct SCanvas
{
	// Rows are rounded up to a multiple of 4 bytes: 24-bit gives 30 bytes per row, padded to 32.
	explicit SCanvas(const SFormat& f) : format(f), stride((kSide * f.bytesPerPixel + 3) & ~3), bytes(stride * kSide) {}

	uint8_t* At(int x, int y) { return bytes.data() + y * stride + x * format.bytesPerPixel; }

	template <class TIterator>
	TPixelTarget<TIterator> Target(const CColor& pen)
	{
		TPixelTarget<TIterator> target;
		target.pixels = reinterpret_cast<typename TIterator::Unit*>(bytes.data());
		// The stride is counted in the iterator's units, so 40 bytes becomes 10 for 32-bit pixels.
		target.stride = stride / static_cast<int>(sizeof(typename TIterator::Unit));
		target.pen = TIterator::MakePen(pen);
		return target;
	}

	void Line(float x0, float y0, float x1, float y1, const SFloatClip& clip, const CColor& pen)
	{
		// The format is picked by pixel size; anything other than 1, 2 or 3 bytes takes the 32-bit
		// iterator.
		switch (format.bytesPerPixel)
		{
		case 1: return DrawAntiAliasedLine(Target<CDIB8MonoIterator>(pen), x0, y0, x1, y1, clip);
		case 2: return DrawAntiAliasedLine(Target<CDIB16BGRIterator>(pen), x0, y0, x1, y1, clip);
		case 3: return DrawAntiAliasedLine(Target<CDIB24BGRIterator>(pen), x0, y0, x1, y1, clip);
		default: return DrawAntiAliasedLine(Target<CDIB32BGRIterator>(pen), x0, y0, x1, y1, clip);
		}
	}
	void Point(float x, float y, const SFloatClip& clip, const CColor& pen)
	{
		switch (format.bytesPerPixel)
		{
		case 1: return DrawAntiAliasedPoint(Target<CDIB8MonoIterator>(pen), x, y, clip);
		case 2: return DrawAntiAliasedPoint(Target<CDIB16BGRIterator>(pen), x, y, clip);
		case 3: return DrawAntiAliasedPoint(Target<CDIB24BGRIterator>(pen), x, y, clip);
		default: return DrawAntiAliasedPoint(Target<CDIB32BGRIterator>(pen), x, y, clip);
		}
	}
	void RefLine(float x0, float y0, float x1, float y1, const SFloatClip& clip, const CColor& pen)
	{
		::RefLine(x0, y0, x1, y1, clip, [&](int x, int y, int w) { format.blend(At(x, y), pen, w); },
		          [&](int x, int y) { format.store(At(x, y), pen); });
	}
	void RefPoint(float x, float y, const SFloatClip& clip, const CColor& pen)
	{
		::RefPoint(x, y, clip, [&](int x, int y, int w) { format.blend(At(x, y), pen, w); });
	}

	const SFormat& format;
	int stride;
	std::vector<uint8_t> bytes;
};

// Clip from 0 to 9 on both axes, the whole 10 × 10 canvas.
const SFloatClip kWhole{0.0f, 9.0f, 0.0f, 9.0f};
const CColor kWhite(255, 255, 255);

class AntiAliasedRasterizer : public PellixTest::CGraphicsTest
{
};

// The expected values in these tests repeat one byte four times, so the host's byte order does not
// change them.
uint32_t Pixel32(SCanvas& canvas, int x, int y)
{
	uint32_t v;
	std::memcpy(&v, canvas.At(x, y), 4);
	return v;
}

TEST_F(AntiAliasedRasterizer, HorizontalLinesBlendTheirEndsAndRunSolidOrInPairs)
{
	SCanvas on(kFormats[3]);
	on.Line(1.0f, 5.0f, 8.0f, 5.0f, kWhole, kWhite);
	for (int x = 2; x <= 7; ++x)
		EXPECT_EQ(0xFFFFFFFFu, Pixel32(on, x, 5)) << x;
	// Weight 127 over a transparent pixel: floor(255 × 127 / 256) = 126, 0x7E, in colour and alpha
	// alike.
	EXPECT_EQ(0x7E7E7E7Eu, Pixel32(on, 1, 5));
	EXPECT_EQ(0x7E7E7E7Eu, Pixel32(on, 8, 5));
	for (int x = 0; x < kSide; ++x)
		EXPECT_EQ(0u, Pixel32(on, x, 6)) << x;

	SCanvas between(kFormats[3]);
	between.Line(1.0f, 5.5f, 8.0f, 5.5f, kWhole, kWhite);
	for (int x = 2; x <= 7; ++x)
	{
		EXPECT_EQ(0x7E7E7E7Eu, Pixel32(between, x, 6)) << x; // weight 127
		EXPECT_EQ(0x7F7F7F7Fu, Pixel32(between, x, 5)) << x; // weight 128
	}
	// The ends get half coverage split in half: 0.5 × 0.5 × 255 = 63.75, weight 63, blended to 62,
	// 0x3E.
	for (const C2DPoint& end : {C2DPoint(1, 5), C2DPoint(1, 6), C2DPoint(8, 5), C2DPoint(8, 6)})
		EXPECT_EQ(0x3E3E3E3Eu, Pixel32(between, end.x, end.y)); // weight 63
}

TEST_F(AntiAliasedRasterizer, DiagonalRunsAlongXWithFullInnerPixels)
{
	SCanvas c(kFormats[3]);
	c.Line(0.0f, 0.0f, 4.0f, 4.0f, kWhole, kWhite);
	for (int k = 1; k <= 3; ++k)
	{
		// With slope 1 every inner base is a whole number, so weight 255 falls on (k, k), blended
		// to 254, and the pixel below gets nothing.
		EXPECT_EQ(0xFEFEFEFEu, Pixel32(c, k, k));
		EXPECT_EQ(0u, Pixel32(c, k, k + 1));
	}
	EXPECT_EQ(0x7E7E7E7Eu, Pixel32(c, 0, 0));
	EXPECT_EQ(0x7E7E7E7Eu, Pixel32(c, 4, 4));
}

TEST_F(AntiAliasedRasterizer, PointsBlendAllFourPixelsInsideTheClip)
{
	SCanvas whole(kFormats[3]);
	whole.Point(3.0f, 4.0f, kWhole, kWhite);
	EXPECT_EQ(0xFEFEFEFEu, Pixel32(whole, 3, 4));
	// Weight 0 leaves a transparent pixel transparent.
	EXPECT_EQ(0u, Pixel32(whole, 4, 4));
	EXPECT_EQ(0u, Pixel32(whole, 3, 5));
	EXPECT_EQ(0u, Pixel32(whole, 4, 5));

	SCanvas half(kFormats[3]);
	half.Point(3.5f, 4.0f, kWhole, kWhite);
	// Each column gets half of 255, weight 127, blended to 126.
	EXPECT_EQ(0x7E7E7E7Eu, Pixel32(half, 3, 4));
	EXPECT_EQ(0x7E7E7E7Eu, Pixel32(half, 4, 4));

	// The clip's first column is never touched by a point.
	SCanvas edge(kFormats[3]);
	edge.Point(0.0f, 4.0f, kWhole, kWhite);
	EXPECT_EQ(0u, Pixel32(edge, 0, 4));
	EXPECT_EQ(0u, Pixel32(edge, 0, 5));
	EXPECT_EQ(0u, Pixel32(edge, 1, 4));
}

TEST_F(AntiAliasedRasterizer, NegativeFractionsLeaveNoGhostPixels)
{
	// Truncated pixel parts would give (1, 3) the weight 129 and (2, 1) the weight 249.
	SCanvas point(kFormats[3]);
	point.Point(-0.5f, 3.0f, kWhole, kWhite);
	EXPECT_EQ(std::vector<uint8_t>(point.bytes.size(), 0), point.bytes);

	SCanvas line(kFormats[3]);
	line.Line(2.3f, 0.0f, 6.3f, 2.0f, kWhole, kWhite);
	EXPECT_EQ(0u, Pixel32(line, 2, 1));
	// The line starts at major pixel 2 with be = −0.15 and gap 0.2. Floor puts the near pixel at
	// row −1, which is skipped, and row 0 gets 0.2 × 0.85 × 255 = 43.35, weight 43, blended to 42.
	EXPECT_EQ(0x2A2A2A2Au, Pixel32(line, 2, 0)); // weight 43
}

TEST_F(AntiAliasedRasterizer, BlendFloorsTowardThePen)
{
	struct Case
	{
		const char* name;
		int format;
		std::vector<uint8_t> before;
		CColor pen;
		int weight;
		std::vector<uint8_t> after;
	};
	const Case cases[] = {
	    {"up stops one short", 3, {0, 0, 0, 0}, CColor(255, 255, 255), 255, {254, 254, 254, 254}},
	    {"down reaches the pen", 3, {255, 255, 255, 255}, CColor(0, 0, 0), 255, {0, 0, 0, 255}},
	    // Alpha gains the coverage like a colour moving toward 255; opaque stays opaque.
	    {"translucent red under white", 3, {0, 0, 100, 100}, CColor(255, 255, 255), 128, {127, 127, 177, 177}},
	    {"opaque keeps its alpha", 3, {10, 20, 30, 255}, CColor(255, 255, 255), 1, {10, 20, 30, 255}},
	    {"16-bit fields", 1, {0, 0}, CColor(255, 255, 255), 128, {0xEF, 0x3D}}, // 15 in each field
	    {"grey down", 0, {200}, CColor(0, 0, 0), 255, {0}},
	    {"24-bit", 2, {10, 20, 30}, CColor(0, 100, 200), 64, {57, 40, 22}},
	};
	// Translucent red gives blue and green floor(255 × 128 / 256) = 127, and red and alpha 100 +
	// 77 = 177; the 24-bit red moves down to 30 + floor(−7.5) = 22.
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		std::vector<uint8_t> pixel = c.before;
		switch (c.format)
		{
		case 0: CDIB8MonoIterator::Blend(pixel.data(), CDIB8MonoIterator::MakePen(c.pen), c.weight); break;
		case 1:
			CDIB16BGRIterator::Blend(reinterpret_cast<uint16_t*>(pixel.data()), CDIB16BGRIterator::MakePen(c.pen), c.weight);
			break;
		case 2: CDIB24BGRIterator::Blend(pixel.data(), CDIB24BGRIterator::MakePen(c.pen), c.weight); break;
		default:
			CDIB32BGRIterator::Blend(reinterpret_cast<uint32_t*>(pixel.data()), CDIB32BGRIterator::MakePen(c.pen), c.weight);
		}
		EXPECT_EQ(c.after, pixel);
	}
}

TEST_F(AntiAliasedRasterizer, BlendsOverTranslucentPixelsKeepThemPremultiplied)
{
	// A white point on a transparent bitmap: every touched pixel is white premultiplied by its new
	// alpha, the untouched ones stay transparent.
	SCanvas point(kFormats[3]);
	point.Point(3.25f, 4.75f, kWhole, kWhite);
	int touched = 0;
	for (int y = 0; y < kSide; ++y)
		for (int x = 0; x < kSide; ++x)
		{
			const uint8_t* p = point.At(x, y);
			EXPECT_TRUE(p[0] == p[3] && p[1] == p[3] && p[2] == p[3]) << x << "," << y;
			touched += p[3] != 0 ? 1 : 0;
		}
	EXPECT_EQ(4, touched);

	// Any pen over random premultiplied pixels leaves no colour byte above its alpha.
	std::mt19937 random(7u);
	std::uniform_int_distribution<int> byte(0, 255);
	for (int n = 0; n < 2000; ++n)
	{
		const int alpha = byte(random);
		// Colour bytes are scaled by alpha, so each starts at or below it.
		alignas(4) uint8_t pixel[4] = {static_cast<uint8_t>(byte(random) * alpha / 255),
		                    static_cast<uint8_t>(byte(random) * alpha / 255),
		                    static_cast<uint8_t>(byte(random) * alpha / 255), static_cast<uint8_t>(alpha)};
		const CColor pen(static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random)),
		                 static_cast<uint8_t>(byte(random)));
		// The weight is random too, from 0 to 255.
		CDIB32BGRIterator::Blend(reinterpret_cast<uint32_t*>(pixel), CDIB32BGRIterator::MakePen(pen), byte(random));
		ASSERT_TRUE(pixel[0] <= pixel[3] && pixel[1] <= pixel[3] && pixel[2] <= pixel[3]) << n;
	}
}

// Random lines and points over random backgrounds, pens and clips, every format: the whole canvas
// must match the reference after each primitive.
TEST_F(AntiAliasedRasterizer, MatchesTheReferenceOnRandomInput)
{
	// A fixed seed keeps any failure reproducible at the same primitive number.
	std::mt19937 random(20240517u);
	// Coordinates from −4 to 14 put many ends outside the 0..9 canvas, exercising clipping.
	std::uniform_real_distribution<float> coordinate(-4.0f, 14.0f);
	std::uniform_int_distribution<int> byte(0, 255);
	std::uniform_int_distribution<int> edge(0, 9);
	for (const SFormat& format : kFormats)
	{
		SCOPED_TRACE(format.name);
		SCanvas canvas(format), reference(format);
		for (size_t i = 0; i < canvas.bytes.size(); ++i)
			canvas.bytes[i] = static_cast<uint8_t>(byte(random));
		if (format.bytesPerPixel == 2) // bit 15 is always 0
			for (size_t i = 1; i < canvas.bytes.size(); i += 2)
				canvas.bytes[i] &= 0x7F;
		reference.bytes = canvas.bytes;
		for (int n = 0; n < 400; ++n)
		{
			const int x0 = edge(random), x1 = edge(random), y0 = edge(random), y1 = edge(random);
			// Clip bounds are sorted canvas coordinates and may collapse to a single row or
			// column.
			SFloatClip clip{static_cast<float>(std::min(x0, x1)), static_cast<float>(std::max(x0, x1)),
			                static_cast<float>(std::min(y0, y1)), static_cast<float>(std::max(y0, y1))};
			// Every fourth primitive uses the whole canvas, and every third is a point.
			if (n % 4 == 0)
				clip = kWhole;
			const CColor pen(static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random)),
			                 static_cast<uint8_t>(byte(random)));
			float a = coordinate(random), b = coordinate(random), c = coordinate(random), d = coordinate(random);
			if (n % 5 == 1)
				d = b; // flat lines take the constant-weight path
			if (n % 7 == 2)
				c = a + 0.001f; // and nearly vertical ones
			if (n % 3 == 0)
			{
				canvas.Point(a, b, clip, pen);
				reference.RefPoint(a, b, clip, pen);
			}
			else
			{
				canvas.Line(a, b, c, d, clip, pen);
				reference.RefLine(a, b, c, d, clip, pen);
			}
			// The whole buffer is compared after each primitive, so a mismatch is reported at the
			// primitive that made it.
			ASSERT_EQ(reference.bytes, canvas.bytes) << "primitive " << n << ": " << a << "," << b << " " << c << "," << d;
		}
	}
}

TEST_F(AntiAliasedRasterizer, SurfacePolylineBlendsASharedVertexOncePerSegment)
{
	CDIBBitmap bitmap(C2DPoint(kSide, kSide), 32);
	std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface());
	surface->SetPenColor(kWhite);
	const C2DFloatPoint points[] = {{1.0f, 2.0f}, {5.0f, 2.0f}, {5.0f, 7.0f}};
	// Each segment is drawn on its own, so the shared vertex (5, 2) is blended twice, as the two
	// reference lines reproduce.
	surface->DrawPolylineF(points, 3);
	SCanvas reference(kFormats[3]);
	reference.RefLine(1.0f, 2.0f, 5.0f, 2.0f, kWhole, kWhite);
	reference.RefLine(5.0f, 2.0f, 5.0f, 7.0f, kWhole, kWhite);
	const uint8_t* bits = static_cast<const uint8_t*>(bitmap.GetConstBits());
	// The comparison covers the first 400 bytes of the bitmap's bits: the reference's 10 rows of
	// 40 bytes.
	EXPECT_EQ(reference.bytes, std::vector<uint8_t>(bits, bits + reference.bytes.size()));
	// (5, 2) got the weight 127 twice: 126, then 126 + (129·127 >> 8) = 189, alpha alike.
	EXPECT_EQ(0xBDBDBDBDu, Pixel32(reference, 5, 2));
}

} // namespace
