// Bodies of TDIBSurface.
#pragma once

#include "Platform/Pellix/Graphics/CoreGraphicsWrappers.h"

#include <algorithm>
#include <cstdlib>

namespace Pellix
{
namespace Graphics
{

// Pixels and size come from the bitmap context; the stride, in format units, comes from the
// iterator's row rule for that width.
template <class TIterator>
TDIBSurface<TIterator>::TDIBSurface(CGContextHandle bitmap, CGContextHandle context)
    : CBitmapSurface(bitmap, context), m_Pixels(static_cast<Unit*>(GetBitmapContextData(bitmap))),
      m_Width(GetBitmapContextSize(bitmap).x), m_Height(GetBitmapContextSize(bitmap).y),
      m_Stride(static_cast<ptrdiff_t>(TIterator::RowStride(m_Width)))
{
}

// The base records the colour for the platform path; the copy feeds MakeTarget, so both must
// change together.
template <class TIterator>
void TDIBSurface<TIterator>::SetPenColor(const CColor& color)
{
	CDrawSurface::SetPenColor(color);
	m_PenColor = color;
}

// Reads the pen colour back after the restore, so the pixel path's copy matches the restored
// state.
template <class TIterator>
void TDIBSurface<TIterator>::RestoreState()
{
	CDrawSurface::RestoreState();
	m_PenColor = GetPenColor();
}

// Clearing the pixels first makes every later Refresh return false, so no draw call writes memory
// once the context is detached.
template <class TIterator>
CGContextHandle TDIBSurface<TIterator>::DetachNativeContext()
{
	m_Pixels = nullptr;
	return CDrawSurface::DetachNativeContext();
}

// Called at the start of each draw call, because the origin and clip can change between calls.
template <class TIterator>
bool TDIBSurface<TIterator>::Refresh()
{
	if (m_Pixels == nullptr)
		return false;
	m_Origin = GetOrigin();
	m_FloatOrigin = Core::C2DFloatPoint(static_cast<float>(m_Origin.x), static_cast<float>(m_Origin.y));
	const Core::C2DRectangle clip = GetClipRectangle();
	// The context's clip, in pixels, can reach past the bitmap (a context translated by a fraction of
	// a pixel rounds one way for the origin and the other for the clip): cut it to the bitmap.
	const int64_t left = std::max<int64_t>(int64_t{clip.x} + m_Origin.x, 0);
	const int64_t top = std::max<int64_t>(int64_t{clip.y} + m_Origin.y, 0);
	// Right and bottom are exclusive edges. Example: clip (-2, 5, 10, 10), origin (0, 0), bitmap
	// 6×8 gives left 0, top 5, right 6, bottom 8, so the clip is (0, 5, 6, 3).
	const int64_t right = std::min<int64_t>(int64_t{clip.x} + m_Origin.x + clip.width, m_Width);
	const int64_t bottom = std::min<int64_t>(int64_t{clip.y} + m_Origin.y + clip.height, m_Height);
	if (right <= left || bottom <= top)
	{
		// An empty clip is stored so that no stale clip is left behind.
		m_Clip = Core::C2DRectangle(0, 0, 0, 0);
		return false;
	}
	m_Clip = Core::C2DRectangle(static_cast<int32_t>(left), static_cast<int32_t>(top),
	                            static_cast<int32_t>(right - left), static_cast<int32_t>(bottom - top));
	// The float clip is inclusive: pixel columns 0 to 5 give xmax 5.
	m_FloatClip.xmin = static_cast<float>(left);
	m_FloatClip.xmax = static_cast<float>(right - 1);
	m_FloatClip.ymin = static_cast<float>(top);
	m_FloatClip.ymax = static_cast<float>(bottom - 1);
	return true;
}

template <class TIterator>
TPixelTarget<TIterator> TDIBSurface<TIterator>::MakeTarget() const
{
	// The pen is converted to the format's pixel value once per call; alpha 255 means full
	// coverage.
	TPixelTarget<TIterator> target;
	target.pixels = m_Pixels;
	target.stride = m_Stride;
	target.pen = TIterator::MakePen(m_PenColor);
	target.alpha = 255;
	return target;
}

template <class TIterator>
void TDIBSurface<TIterator>::StorePoint(const Core::C2DPoint& point, const TPixelTarget<TIterator>& target)
{
	// The origin is added in 64 bits so a point near the int32 limits cannot wrap.
	const int64_t x = int64_t{point.x} + m_Origin.x;
	const int64_t y = int64_t{point.y} + m_Origin.y;
	// After this half-open test x and y lie inside the clip, which is inside the bitmap, so they
	// fit int.
	if (x < m_Clip.x || x >= int64_t{m_Clip.x} + m_Clip.width || y < m_Clip.y || y >= int64_t{m_Clip.y} + m_Clip.height)
		return;
	TIterator::Store(target.At(static_cast<int>(x), static_cast<int>(y)), target.pen);
}

template <class TIterator>
void TDIBSurface<TIterator>::StoreLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1)
{
	// The clip's edges are held inclusive for the outcodes.
	const int64_t xmin = m_Clip.x, xmax = int64_t{m_Clip.x} + m_Clip.width - 1;
	const int64_t ymin = m_Clip.y, ymax = int64_t{m_Clip.y} + m_Clip.height - 1;
	const auto outcode = [&](int64_t x, int64_t y) {
		// Bit 1 means below ymax, 2 above ymin, 4 right of xmax, 8 left of xmin; 0 means inside.
		int code = y > ymax ? 1 : (y < ymin ? 2 : 0);
		if (x > xmax)
			code |= 4;
		else if (x < xmin)
			code |= 8;
		return code;
	};
	// Cohen-Sutherland with truncating division, the product first. Ends are up to 2^32 from the clip
	// and deltas up to 2^33, so the products are formed in 128 bits.
	using Wide = __int128;
	int code0 = outcode(x0, y0), code1 = outcode(x1, y1);
	// The loop ends when both ends are inside. It stops with nothing drawn if both ends lie beyond
	// the same edge, or after 8 rounds.
	for (int round = 0; (code0 | code1) != 0; ++round)
	{
		if ((code0 & code1) != 0 || round == 8)
			return;
		// The first end is moved first when it is outside.
		const int code = code0 != 0 ? code0 : code1;
		const int64_t dx = x1 - x0, dy = y1 - y0;
		int64_t x, y;
		if (code & 1)
		{
			// dy cannot be 0 here: equal y on both ends would give both ends bit 1 and the line
			// would be rejected above; the same holds for dx in the x branches.
			x = x0 + static_cast<int64_t>(Wide{ymax - y0} * dx / dy);
			y = ymax;
		}
		else if (code & 2)
		{
			x = x0 + static_cast<int64_t>(Wide{ymin - y0} * dx / dy);
			y = ymin;
		}
		else if (code & 4)
		{
			x = xmax;
			y = y0 + static_cast<int64_t>(Wide{xmax - x0} * dy / dx);
		}
		else
		{
			x = xmin;
			y = y0 + static_cast<int64_t>(Wide{xmin - x0} * dy / dx);
		}
		// Example with clip 0..9 on both axes: (-5, 0)→(5, 10) moves the first end to (0, 5), then
		// the second end to (4, 9).
		if (code == code0)
		{
			x0 = x;
			y0 = y;
			code0 = outcode(x0, y0);
		}
		else
		{
			x1 = x;
			y1 = y;
			code1 = outcode(x1, y1);
		}
	}

	// Bresenham along the major axis; equal deltas run along x.
	const bool steep = std::llabs(x1 - x0) < std::llabs(y1 - y0);
	// After clipping, both ends lie inside the bitmap, so the casts to int cannot lose values.
	int a0 = static_cast<int>(steep ? y0 : x0), b0 = static_cast<int>(steep ? x0 : y0);
	int a1 = static_cast<int>(steep ? y1 : x1), b1 = static_cast<int>(steep ? x1 : y1);
	// Swapping makes a count upward, so one loop covers both directions.
	if (a0 > a1)
	{
		std::swap(a0, a1);
		std::swap(b0, b1);
	}
	const int run = a1 - a0;
	const int rise = std::abs(b1 - b0);
	const int step = b0 < b1 ? 1 : -1;
	const TPixelTarget<TIterator> target = MakeTarget();
	// The address steps along with the coordinates; it never leaves the clipped line.
	Unit* pixel = steep ? target.At(b0, a0) : target.At(a0, b0);
	const ptrdiff_t along = steep ? m_Stride : TIterator::kUnitsPerPixel;
	const ptrdiff_t across = (steep ? TIterator::kUnitsPerPixel : m_Stride) * step;
	// Starting at half the run puts the minor step halfway. Run 4, rise 2 stores b0, b0, b0+1,
	// b0+1, b0+2 and ends exactly on b1.
	int error = run / 2;
	for (int a = a0;; ++a)
	{
		// The pixel is stored before the end test, so both ends are drawn and a zero-length line
		// stores one pixel.
		TIterator::Store(pixel, target.pen);
		if (a == a1)
			break;
		pixel += along;
		error -= rise;
		if (error < 0)
		{
			pixel += across;
			error += run;
		}
	}
}

template <class TIterator>
void TDIBSurface<TIterator>::DrawPoint(const Core::C2DPoint& point)
{
	if (Refresh())
		StorePoint(point, MakeTarget());
}

template <class TIterator>
void TDIBSurface<TIterator>::DrawPoints(const Core::C2DPoint* points, int count)
{
	// A null or empty list draws nothing; the target is built once and shared by all points.
	if (points == nullptr || count < 1 || !Refresh())
		return;
	const TPixelTarget<TIterator> target = MakeTarget();
	for (int i = 0; i < count; ++i)
		StorePoint(points[i], target);
}

template <class TIterator>
void TDIBSurface<TIterator>::DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to)
{
	if (!Refresh())
		return;
	// Ends are moved by the origin in 64 bits before clipping.
	StoreLine(int64_t{from.x} + m_Origin.x, int64_t{from.y} + m_Origin.y, int64_t{to.x} + m_Origin.x,
	          int64_t{to.y} + m_Origin.y);
}

template <class TIterator>
void TDIBSurface<TIterator>::DrawPolyline(const Core::C2DPoint* points, int count)
{
	if (points == nullptr || count < 2 || !Refresh())
		return;
	// Each segment is clipped on its own; a shared vertex is stored twice with the same pen value.
	for (int i = 1; i < count; ++i)
		StoreLine(int64_t{points[i - 1].x} + m_Origin.x, int64_t{points[i - 1].y} + m_Origin.y,
		          int64_t{points[i].x} + m_Origin.x, int64_t{points[i].y} + m_Origin.y);
}

template <class TIterator>
void TDIBSurface<TIterator>::DrawLineF(const Core::C2DFloatPoint& from, const Core::C2DFloatPoint& to)
{
	if (!Refresh())
		return;
	// The float origin is added here; clipping happens in the rasterizer against the inclusive
	// float clip.
	DrawAntiAliasedLine(MakeTarget(), from.x + m_FloatOrigin.x, from.y + m_FloatOrigin.y, to.x + m_FloatOrigin.x,
	                    to.y + m_FloatOrigin.y, m_FloatClip);
}

template <class TIterator>
void TDIBSurface<TIterator>::DrawPolylineF(const Core::C2DFloatPoint* points, int count)
{
	if (points == nullptr || count < 2 || !Refresh())
		return;
	const TPixelTarget<TIterator> target = MakeTarget();
	// Each segment on its own: a shared vertex is blended once per segment.
	for (int i = 1; i < count; ++i)
		DrawAntiAliasedLine(target, points[i - 1].x + m_FloatOrigin.x, points[i - 1].y + m_FloatOrigin.y,
		                    points[i].x + m_FloatOrigin.x, points[i].y + m_FloatOrigin.y, m_FloatClip);
}

template <class TIterator>
void TDIBSurface<TIterator>::DrawPointF(const Core::C2DFloatPoint& point)
{
	// Nothing is drawn when Refresh finds no pixels or an empty clip.
	if (Refresh())
		DrawAntiAliasedPoint(MakeTarget(), point.x + m_FloatOrigin.x, point.y + m_FloatOrigin.y, m_FloatClip);
}

template <class TIterator>
void TDIBSurface<TIterator>::DrawPointsF(const Core::C2DFloatPoint* points, int count)
{
	if (points == nullptr || count < 1 || !Refresh())
		return;
	// One target serves every point in the list.
	const TPixelTarget<TIterator> target = MakeTarget();
	for (int i = 0; i < count; ++i)
		DrawAntiAliasedPoint(target, points[i].x + m_FloatOrigin.x, points[i].y + m_FloatOrigin.y, m_FloatClip);
}

} // namespace Graphics
} // namespace Pellix
