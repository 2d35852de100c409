// The pixels behind a bitmap context and the drawing library that paints them. Internal to the
// stand-in: the context and the drawing calls use it, nothing else includes it.
//
// 32-bit premultiplied contexts are painted in place: the drawing library's surface lies over the
// caller's memory, and each call marks it dirty first and flushes it after, so writes made straight
// into the memory between calls are seen. Grey and 16-bit contexts are painted through a 32-bit
// shadow: before a call the part of the real pixels the clip can reach is converted into it, after the
// call only the pixels that changed are converted back, so the real pixels stay authoritative and
// pixels that nothing painted keep every bit.
#pragma once

#include "StandIn/CoreGraphics/CGContext.h"

#include <cairo.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace StandIn
{
namespace CoreGraphics
{

enum class ECGPixelFormat
{
	Grey8,
	XRGB1555,
	ARGB32Premultiplied
};

class CCGPixelBacking
{
public:
	// Null when the drawing library refuses the layout or memory runs out.
	static std::unique_ptr<CCGPixelBacking> Create(
	    ECGPixelFormat format, void* data, int width, int height, size_t bytesPerRow);
	// Text (CGPixelBackingText.cpp): the glyphs of a scaled font, placed in its y-down glyph space,
	// drawn through textToUser (which maps the y-up text space into user space) in the colour weighted
	// by the state's alpha, anti-aliased in grey unless the state turns anti-aliasing off. underline,
	// when given, is a rectangle in text space filled in the same colour. Glyphs far outside the clip
	// are left out.
	void ShowGlyphs(const SCGState& state, const CGDTransform& textToUser, cairo_scaled_font_t* font,
	                const cairo_glyph_t* glyphs, size_t count, const double (&color)[4], const CGDRect* underline);
	~CCGPixelBacking();
	CCGPixelBacking(const CCGPixelBacking&) = delete;
	CCGPixelBacking& operator=(const CCGPixelBacking&) = delete;

	void FillRect(const SCGState& state, const CGDRect& rect);
	void StrokeSegments(const SCGState& state, const CGDPoint* points, size_t count);

	// Images and layers (CGPixelBackingImage.cpp).
	// The pixels of a format for the drawing library, read as premultiplied ARGB (grey as opaque
	// grey); null when it refuses them. The caller unrefs it.
	static pixman_image_t* CreateSourceImage(
	    ECGPixelFormat format, const void* data, int width, int height, size_t bytesPerRow);
	// Composites the part (sourceX, sourceY, width, height) of the source OVER the pixels, weighted by
	// the state's alpha. pixelsToUser maps the part's pixel space (x right, y down from its first row)
	// into user space. The pixels whose centres lie inside both the mapped part and the clip are
	// painted: a mapping that is an integer translation in device space copies pixels exactly; any
	// other samples the source (bilinear when interpolate, else nearest), extending its edges when
	// the mapping keeps the axes.
	void DrawPixels(const SCGState& state, pixman_image_t* source, int sourceX, int sourceY, int width, int height,
	                const CGDTransform& pixelsToUser, bool interpolate);
	// DrawPixels for an unscaled part whose first row's upper edge is at (left, top) in user space,
	// under a state whose transform only translates (a = d = 1, b = c = 0): the same pixels, reached
	// without composing transforms. Every tile and bitmap copy of the surfaces comes this way, so it
	// is inline, down to the drawing library's call.
	void DrawPixelsTranslated(const SCGState& state, pixman_image_t* source, int sourceX, int sourceY,
	                          int width, int height, double left, double top, bool interpolate);

private:
	struct SArea
	{
		int x0, y0, x1, y1;
	};

	static constexpr double kNoClip = std::numeric_limits<double>::quiet_NaN();

	CCGPixelBacking(ECGPixelFormat format, void* data, int width, int height, size_t bytesPerRow);
	// Prepares one drawing call: the clip, the transform and the shadow. False when nothing can be
	// drawn (empty clip, a transform that is not finite or not invertible). userGuard receives a box in
	// user space that holds everything visible with a margin, to which geometry is cut so the drawing
	// library never sees coordinates beyond its fixed-point range. userBounds, when given, holds all
	// that the call will draw (user space): when it lies inside a clip of whole pixels, the clip
	// cannot change a pixel and is not handed to the drawing library.
	bool Begin(const SCGState& state, CGDRect& userGuard, const CGDRect* userBounds = nullptr);
	// The pixels whose centres lie inside the clip (device space, y-up), as {x0, y0, x1, y1}, the
	// corners (x1, y1 exclusive) in the drawing library's device space; null when the clip is not
	// finite. Kept for the last clip: images come in runs (tiles, the frames of a strip) under one.
	const double* ClipPixels(const CGDRect& deviceClip)
	{
		// Equal clips give equal pixels (a zero of either sign included).
		if (m_ClipPixelsFor.x == deviceClip.x && m_ClipPixelsFor.y == deviceClip.y &&
		    m_ClipPixelsFor.width == deviceClip.width && m_ClipPixelsFor.height == deviceClip.height)
			return m_ClipPixels;
		return NewClipPixels(deviceClip);
	}
	const double* NewClipPixels(const CGDRect& deviceClip);
	void End();
	void ShadowIn(const SArea& area);
	void ShadowOut(const SArea& area);
	// Whether the value is a whole number of pixels (and far from the int range's ends), without a
	// library call.
	static bool IsWhole(double value)
	{
		return std::fabs(value) < 1e9 && static_cast<double>(static_cast<int64_t>(value)) == value;
	}
	// The part moved by the integer translation (tx, ty) into the drawing library's device space,
	// composited inside the clip's pixels (x0, y0, x1, y1).
	void CompositeAt(const SCGState& state, pixman_image_t* source, int sourceX, int sourceY, int width,
	                 int height, double tx, double ty, const double* clip);
	// Source OVER the pixels of the area (through the shadow for grey and 16 bits), weighted by the
	// state's alpha; (sourceX, sourceY) is the source point of the area's corner.
	void Composite(const SCGState& state, pixman_image_t* source, const SArea& area, int sourceX, int sourceY);

	ECGPixelFormat m_Format;
	uint8_t* m_Data;
	int m_Width;
	int m_Height;
	size_t m_BytesPerRow;
	std::unique_ptr<uint32_t[]> m_Shadow;
	pixman_image_t* m_RealImage = nullptr;
	pixman_image_t* m_ShadowImage = nullptr;
	cairo_surface_t* m_Surface = nullptr;
	cairo_t* m_Cairo = nullptr;
	SArea m_Area{0, 0, 0, 0};
	// ClipPixels' last clip and answer. The first key, not a number, matches no clip.
	CGDRect m_ClipPixelsFor{kNoClip, kNoClip, kNoClip, kNoClip};
	double m_ClipPixels[4] = {0.0, 0.0, 0.0, 0.0};
};

inline void CCGPixelBacking::CompositeAt(const SCGState& state, pixman_image_t* source, int sourceX,
                                         int sourceY, int width, int height, double tx, double ty,
                                         const double* clip)
{
	// std::max and std::min, on values: kept in registers.
	const double right = tx + width, bottom = ty + height;
	const double x0 = clip[0] < tx ? tx : clip[0];
	const double y0 = clip[1] < ty ? ty : clip[1];
	const double x1 = right < clip[2] ? right : clip[2];
	const double y1 = bottom < clip[3] ? bottom : clip[3];
	if (!(x1 > x0) || !(y1 > y0))
		return;
	const SArea area{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1)};
	const int fromX = area.x0 - static_cast<int>(tx) + sourceX;
	const int fromY = area.y0 - static_cast<int>(ty) + sourceY;
	// Opaque weight into 32-bit pixels whose view exists: what Composite does then, without its checks.
	if (m_Format == ECGPixelFormat::ARGB32Premultiplied && m_RealImage != nullptr && state.alpha >= 1.0)
		pixman_image_composite32(PIXMAN_OP_OVER, source, nullptr, m_RealImage, fromX, fromY, 0, 0, area.x0,
		                         area.y0, area.x1 - area.x0, area.y1 - area.y0);
	else
		Composite(state, source, area, fromX, fromY);
}

inline void CCGPixelBacking::DrawPixelsTranslated(const SCGState& state, pixman_image_t* source, int sourceX,
                                                  int sourceY, int width, int height, double left, double top,
                                                  bool interpolate)
{
	if (source == nullptr || width <= 0 || height <= 0 || !(state.alpha > 0.0))
		return;
	const double* clip = ClipPixels(state.clip);
	if (clip == nullptr)
		return;
	// What DrawPixels computes for this mapping, with the products by 1 left out.
	const double tx = left + state.ctm.tx;
	const double ty = m_Height - top - state.ctm.ty;
	if (IsWhole(tx) && IsWhole(ty))
	{
		CompositeAt(state, source, sourceX, sourceY, width, height, tx, ty, clip);
		return;
	}
	CGDTransform pixelsToUser;
	pixelsToUser.d = -1.0;
	pixelsToUser.tx = left;
	pixelsToUser.ty = top;
	DrawPixels(state, source, sourceX, sourceY, width, height, pixelsToUser, interpolate);
}

} // namespace CoreGraphics
} // namespace StandIn
