// The four pixel formats of bitmaps in memory: how a pixel is addressed, read, written and blended.
// Bitmaps' pixel access, the software surfaces and the anti-aliased rasterizer are templates over
// these, so each format's pixel code is written once and inlined into the loops.
//
// Blending moves every colour channel c toward the pen's channel p by c + floor((p - c)·w / 256) for a
// weight w of 0..255: an arithmetic shift, so moving down reaches p and moving up stops one short.
#pragma once

#include "Pellix/Graphics/CColor.h"

#include <cstdint>

namespace Pellix
{
namespace Graphics
{

namespace DIBDetail
{
// Arithmetic shift right of a negative product rounds toward minus infinity, which the blend needs.
inline int BlendChannel(int c, int p, int w)
{
	return c + (((p - c) * w) >> 8);
}
} // namespace DIBDetail

// One byte of grey.
class CDIB8MonoIterator
{
public:
	using Unit = uint8_t;
	using Pen = uint8_t;
	static constexpr int kBitsPerPixel = 8;
	static constexpr int kUnitsPerPixel = 1;
	// In units: the width rounded up to a multiple of 4.
	static int64_t RowStride(int64_t width) { return ((8 * width + 31) >> 5) * 4; }
	static Pen MakePen(const CColor& c) { return static_cast<Pen>((c.r + 2 * c.g + c.b) >> 2); }
	static void Store(Unit* p, Pen v) { *p = v; }
	static void Blend(Unit* p, Pen v, int w) { *p = static_cast<Unit>(DIBDetail::BlendChannel(*p, v, w)); }
	static CColor GetColor(const Unit* p) { return CColor(*p, *p, *p); }
	static void SetColor(Unit* p, const CColor& c) { *p = MakePen(c); }
};

// A 16-bit word: bit 15 always 0, then 5 bits each of red, green and blue.
class CDIB16BGRIterator
{
public:
	using Unit = uint16_t;
	using Pen = uint16_t;
	static constexpr int kBitsPerPixel = 16;
	static constexpr int kUnitsPerPixel = 1;
	static int64_t RowStride(int64_t width) { return width + (width & 1); }
	static Pen MakePen(const CColor& c)
	{
		return static_cast<Pen>(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3));
	}
	static void Store(Unit* p, Pen v) { *p = v; }
	static void Blend(Unit* p, Pen v, int w)
	{
		const int r = DIBDetail::BlendChannel((*p >> 10) & 31, (v >> 10) & 31, w);
		const int g = DIBDetail::BlendChannel((*p >> 5) & 31, (v >> 5) & 31, w);
		const int b = DIBDetail::BlendChannel(*p & 31, v & 31, w);
		*p = static_cast<Unit>((r << 10) | (g << 5) | b);
	}
	static CColor GetColor(const Unit* p)
	{
		return CColor(static_cast<uint8_t>(((*p >> 10) & 31) * 8), static_cast<uint8_t>(((*p >> 5) & 31) * 8),
		              static_cast<uint8_t>((*p & 31) * 8));
	}
	static void SetColor(Unit* p, const CColor& c) { *p = MakePen(c); }
};

// Three bytes B, G, R; rows padded to 4 bytes.
class CDIB24BGRIterator
{
public:
	using Unit = uint8_t;
	struct Pen
	{
		uint8_t b, g, r;
	};
	static constexpr int kBitsPerPixel = 24;
	static constexpr int kUnitsPerPixel = 3;
	static int64_t RowStride(int64_t width) { return ((24 * width + 31) >> 5) * 4; }
	static Pen MakePen(const CColor& c) { return Pen{c.b, c.g, c.r}; }
	static void Store(Unit* p, Pen v)
	{
		p[0] = v.b;
		p[1] = v.g;
		p[2] = v.r;
	}
	static void Blend(Unit* p, Pen v, int w)
	{
		p[0] = static_cast<Unit>(DIBDetail::BlendChannel(p[0], v.b, w));
		p[1] = static_cast<Unit>(DIBDetail::BlendChannel(p[1], v.g, w));
		p[2] = static_cast<Unit>(DIBDetail::BlendChannel(p[2], v.r, w));
	}
	static CColor GetColor(const Unit* p) { return CColor(p[2], p[1], p[0]); }
	static void SetColor(Unit* p, const CColor& c) { Store(p, MakePen(c)); }
};

// A 32-bit word 0xAARRGGBB (bytes B, G, R, A in memory). Writes are opaque, blends add their
// coverage to the alpha; reads ignore alpha.
class CDIB32BGRIterator
{
public:
	using Unit = uint32_t;
	using Pen = uint32_t;
	static constexpr int kBitsPerPixel = 32;
	static constexpr int kUnitsPerPixel = 1;
	static int64_t RowStride(int64_t width) { return width; }
	static Pen MakePen(const CColor& c)
	{
		return 0xFF000000u | (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | uint32_t{c.b};
	}
	static void Store(Unit* p, Pen v) { *p = v; }
	static void Blend(Unit* p, Pen v, int w)
	{
		const Unit old = *p;
		const int r = DIBDetail::BlendChannel((old >> 16) & 255, (v >> 16) & 255, w);
		const int g = DIBDetail::BlendChannel((old >> 8) & 255, (v >> 8) & 255, w);
		const int b = DIBDetail::BlendChannel(old & 255, v & 255, w);
		// Coverage adds to the alpha as it does to the colour, so a translucent pixel stays
		// premultiplied and a transparent one touched with weight 0 stays transparent; opaque pixels
		// stay opaque.
		const int a = static_cast<int>(old >> 24);
		const Unit alpha = static_cast<Unit>(a + (((255 - a) * w) >> 8));
		*p =
		    (alpha << 24) | (static_cast<Unit>(r) << 16) | (static_cast<Unit>(g) << 8) | static_cast<Unit>(b);
	}
	static CColor GetColor(const Unit* p)
	{
		return CColor(static_cast<uint8_t>((*p >> 16) & 255), static_cast<uint8_t>((*p >> 8) & 255),
		              static_cast<uint8_t>(*p & 255));
	}
	static void SetColor(Unit* p, const CColor& c) { *p = MakePen(c); }
};

} // namespace Graphics
} // namespace Pellix
