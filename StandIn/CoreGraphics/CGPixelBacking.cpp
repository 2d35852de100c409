/*
 * Sets up the drawing library over a bitmap's pixels and brackets each vector drawing call. Create
 * chooses the layout by format: 32-bit premultiplied memory becomes the surface itself, while grey
 * and 16-bit memory get a packed 32-bit shadow plus pixman views of both buffers for converting
 * between them. Each drawing call runs Begin, builds its path, then runs End. Begin fills the
 * shadow for the reachable area and sets clip, transform and anti-aliasing inside a saved context
 * state. End restores that state, flushes, and converts changed pixels back. m_Area carries the
 * touched area from Begin to End.
 */
#include "StandIn/CoreGraphics/CGPixelBacking.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace StandIn
{
namespace CoreGraphics
{

namespace
{

// Reads grey bytes as (g, g, g): the shadow then holds exactly what the pixels show.
const pixman_indexed_t& GreyPalette()
{
	static const pixman_indexed_t* s_Palette = [] {
		pixman_indexed_t* palette = new pixman_indexed_t();
		palette->color = 0;
		for (uint32_t v = 0; v < 256; ++v)
			palette->rgba[v] = 0xFF000000u | (v << 16) | (v << 8) | v;
		return palette;
	}();
	return *s_Palette;
}

// Widens each 5-bit channel to 8 bits by repeating its top bits in the low ones, so 31 becomes 255
// and 0 stays 0; r = 16 gives (16 << 3) | (16 >> 2) = 128 | 4 = 132. Bit 15 is ignored and alpha
// forced opaque: this is the form ShadowOut compares the shadow against.
uint32_t Expand1555(uint16_t p)
{
	const uint32_t r = (p >> 10) & 31, g = (p >> 5) & 31, b = p & 31;
	return 0xFF000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 3) | (g >> 2)) << 8) | ((b << 3) | (b >> 2));
}

// Opaque (v, v, v), the same value GreyPalette gives a grey byte, so ShadowOut can tell an
// untouched shadow pixel from a painted one.
uint32_t ExpandGrey(uint8_t v)
{
	return 0xFF000000u | (uint32_t{v} << 16) | (uint32_t{v} << 8) | v;
}

// Liang-Barsky: cuts the segment to the box; false when nothing of it lies inside.
bool CutSegment(CGDPoint& p0, CGDPoint& p1, const CGDRect& box)
{
	const double dx = p1.x - p0.x, dy = p1.y - p0.y;
	double t0 = 0.0, t1 = 1.0;
	// Each (p, q) pair is one box edge (left, right, low y, high y); a point at parameter t lies
	// inside that edge when p * t <= q.
	const double p[4] = {-dx, dx, -dy, dy};
	const double q[4] = {p0.x - box.x, box.x + box.width - p0.x, p0.y - box.y, box.y + box.height - p0.y};
	for (int i = 0; i < 4; ++i)
	{
		// The segment runs parallel to this edge: it is wholly outside (q < 0) or this edge sets
		// no limit on t.
		if (p[i] == 0.0)
		{
			if (q[i] < 0.0)
				return false;
			continue;
		}
		const double t = q[i] / p[i];
		// Negative p means the segment enters through this edge, raising the start; positive means
		// it leaves, lowering the end. From x = -10 to x = 10 in a box spanning x 0..5 gives t0 =
		// 0.5 and t1 = 0.75.
		if (p[i] < 0.0)
			t0 = std::max(t0, t);
		else
			t1 = std::min(t1, t);
		if (t0 > t1)
			return false;
	}
	// Both ends are computed from the original start; moving p0 first would shift the base used
	// for p1.
	const CGDPoint start = p0;
	if (t1 < 1.0)
		p1 = CGDPoint{start.x + t1 * dx, start.y + t1 * dy};
	if (t0 > 0.0)
		p0 = CGDPoint{start.x + t0 * dx, start.y + t0 * dy};
	return std::isfinite(p0.x) && std::isfinite(p0.y) && std::isfinite(p1.x) && std::isfinite(p1.y);
}

bool IsFinite(const CGDPoint& p)
{
	return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

CCGPixelBacking::CCGPixelBacking(ECGPixelFormat format, void* data, int width, int height, size_t bytesPerRow)
    : m_Format(format), m_Data(static_cast<uint8_t*>(data)), m_Width(width), m_Height(height),
      m_BytesPerRow(bytesPerRow)
{
}

std::unique_ptr<CCGPixelBacking> CCGPixelBacking::Create(
    ECGPixelFormat format, void* data, int width, int height, size_t bytesPerRow)
{
	// Allocated with nothrow so that running out of memory returns null rather than throwing.
	std::unique_ptr<CCGPixelBacking> backing(
	    new (std::nothrow) CCGPixelBacking(format, data, width, height, bytesPerRow));
	if (!backing)
		return nullptr;
	const int stride = static_cast<int>(bytesPerRow);
	if (format == ECGPixelFormat::ARGB32Premultiplied)
	{
		// 32-bit: the surface lies directly on the caller's memory, with no shadow.
		backing->m_Surface = cairo_image_surface_create_for_data(
		    backing->m_Data, CAIRO_FORMAT_ARGB32, width, height, stride);
	}
	else
	{
		// The shadow is one packed uint32 per pixel, with a row stride of width * 4 whatever
		// bytesPerRow is.
		const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
		backing->m_Shadow.reset(new (std::nothrow) uint32_t[count]);
		if (!backing->m_Shadow)
			return nullptr;
		const int shadowStride = width * 4;
		backing->m_ShadowImage = pixman_image_create_bits(
		    PIXMAN_x8r8g8b8, width, height, backing->m_Shadow.get(), shadowStride);
		if (format == ECGPixelFormat::XRGB1555)
		{
			backing->m_RealImage = pixman_image_create_bits(
			    PIXMAN_x1r5g5b5, width, height, reinterpret_cast<uint32_t*>(backing->m_Data), stride);
		}
		else
		{
			backing->m_RealImage = pixman_image_create_bits(
			    PIXMAN_g8, width, height, reinterpret_cast<uint32_t*>(backing->m_Data), stride);
			// The palette makes the g8 view read each byte as opaque (v, v, v) when ShadowIn
			// copies from it.
			if (backing->m_RealImage != nullptr)
				pixman_image_set_indexed(backing->m_RealImage, &GreyPalette());
		}
		// Returning null drops the backing, and the destructor releases whichever views were made.
		if (backing->m_ShadowImage == nullptr || backing->m_RealImage == nullptr)
			return nullptr;
		backing->m_Surface = cairo_image_surface_create_for_data(
		    reinterpret_cast<unsigned char*>(backing->m_Shadow.get()), CAIRO_FORMAT_RGB24, width, height,
		    shadowStride);
	}
	// cairo returns an error object rather than null on failure, so the status is checked; the
	// destructor still destroys the object.
	if (cairo_surface_status(backing->m_Surface) != CAIRO_STATUS_SUCCESS)
		return nullptr;
	backing->m_Cairo = cairo_create(backing->m_Surface);
	if (cairo_status(backing->m_Cairo) != CAIRO_STATUS_SUCCESS)
		return nullptr;
	return backing;
}

CCGPixelBacking::~CCGPixelBacking()
{
	if (m_Cairo != nullptr)
		cairo_destroy(m_Cairo);
	if (m_Surface != nullptr)
		cairo_surface_destroy(m_Surface);
	if (m_RealImage != nullptr)
		pixman_image_unref(m_RealImage);
	if (m_ShadowImage != nullptr)
		pixman_image_unref(m_ShadowImage);
}

void CCGPixelBacking::ShadowIn(const SArea& area)
{
	// Copies the area's real pixels into the shadow at the same coordinates; SRC replaces, so
	// whatever the shadow held there before is irrelevant.
	pixman_image_composite32(PIXMAN_OP_SRC, m_RealImage, nullptr, m_ShadowImage, area.x0, area.y0, 0, 0,
	                         area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0);
}

// Converts back only what changed, so a pixel nothing painted keeps every bit (bit 15 of a 16-bit
// pixel included). Grey takes (R + 2G + B) >> 2, the same weighting as the pixel-access objects.
void CCGPixelBacking::ShadowOut(const SArea& area)
{
	for (int y = area.y0; y < area.y1; ++y)
	{
		const uint32_t* shadow = m_Shadow.get() + static_cast<size_t>(y) * static_cast<size_t>(m_Width);
		uint8_t* row = m_Data + static_cast<size_t>(y) * m_BytesPerRow;
		for (int x = area.x0; x < area.x1; ++x)
		{
			// The top byte of an x8r8g8b8 pixel carries no colour, so it is set before comparing
			// with the opaque expansions.
			const uint32_t s = shadow[x] | 0xFF000000u;
			if (m_Format == ECGPixelFormat::Grey8)
			{
				if (s == ExpandGrey(row[x]))
					continue;
				const uint32_t r = (s >> 16) & 255, g = (s >> 8) & 255, b = s & 255;
				// For example, (200, 100, 0) becomes (200 + 200 + 0) >> 2 = 100.
				row[x] = static_cast<uint8_t>((r + 2 * g + b) >> 2);
			}
			else
			{
				// A changed 16-bit pixel keeps the top five bits of each channel (255 becomes 31),
				// and its bit 15 becomes 0.
				uint16_t* pixel = reinterpret_cast<uint16_t*>(row) + x;
				if (s == Expand1555(*pixel))
					continue;
				const uint32_t r = (s >> 16) & 255, g = (s >> 8) & 255, b = s & 255;
				*pixel = static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
			}
		}
	}
}

bool CCGPixelBacking::Begin(const SCGState& state, CGDRect& userGuard, const CGDRect* userBounds)
{
	// User space to the drawing library's device space, whose y grows downwards.
	CGDTransform flip;
	// flip maps y to m_Height - y, turning the y-up user result into the drawing library's y-down
	// device space.
	flip.d = -1.0;
	flip.ty = m_Height;
	const CGDTransform toDevice = CGDTransformConcat(state.ctm, flip);
	CGDTransform toUser;
	// A singular transform can draw nothing, and userGuard needs the inverse.
	if (!CGDTransformInvert(toDevice, toUser))
		return false;
	if (!CGDRectIsFinite(state.clip))
		return false;
	const CGDRect surface = CGDRectMake(0.0, 0.0, m_Width, m_Height);
	// The state's clip is y-up; its top edge becomes m_Height - y - height. With height 100, the
	// clip (0, 10, 50, 20) becomes (0, 70, 50, 20).
	const CGDRect clip = CGDRectIntersection(
	    CGDRectMake(state.clip.x, m_Height - state.clip.y - state.clip.height, state.clip.width,
	                state.clip.height),
	    surface);
	if (CGDRectIsEmpty(clip))
		return false;
	// Rounded outward, so every pixel the clip touches even partly goes into and back out of the
	// shadow.
	m_Area.x0 = static_cast<int>(std::floor(clip.x));
	m_Area.y0 = static_cast<int>(std::floor(clip.y));
	m_Area.x1 = static_cast<int>(std::ceil(clip.x + clip.width));
	m_Area.y1 = static_cast<int>(std::ceil(clip.y + clip.height));

	// The longer mapped unit axis: how many device pixels one user unit can span, and so how far a
	// width-1 stroke reaches.
	const double lineWidth =
	    std::max(std::hypot(toDevice.a, toDevice.b), std::hypot(toDevice.c, toDevice.d));
	// Capped so that a huge scale cannot push the guard box to infinity.
	const double margin = 2.0 + std::min(lineWidth, 1e6);
	userGuard = CGDTransformApplyToRect(
	    toUser, CGDRectMake(clip.x - margin, clip.y - margin, clip.width + 2 * margin, clip.height + 2 * margin));
	if (!CGDRectIsFinite(userGuard))
		return false;

	// 32-bit memory is marked dirty because the caller may have written it since the last call;
	// other formats refresh the shadow from the real pixels.
	if (m_Format == ECGPixelFormat::ARGB32Premultiplied)
		cairo_surface_mark_dirty(m_Surface);
	else
		ShadowIn(m_Area);

	// An error puts the drawing library's context out of use for good: start a fresh one.
	if (cairo_status(m_Cairo) != CAIRO_STATUS_SUCCESS)
	{
		cairo_destroy(m_Cairo);
		m_Cairo = cairo_create(m_Surface);
	}
	// Paired with End's restore, so the clip, matrix and anti-aliasing set here last for this call
	// only.
	cairo_save(m_Cairo);
	cairo_identity_matrix(m_Cairo);
	cairo_new_path(m_Cairo);
	// A clip exactly equal to the surface would change nothing.
	bool clipNeeded = clip.x != 0.0 || clip.y != 0.0 || clip.width != m_Width || clip.height != m_Height;
	if (clipNeeded && userBounds != nullptr && IsWhole(clip.x) && IsWhole(clip.y) &&
	    IsWhole(clip.x + clip.width) && IsWhole(clip.y + clip.height))
	{
		// A clip of whole pixels covers each pixel wholly or not at all: what lies inside it is drawn
		// the same without it.
		const CGDRect bounds = CGDTransformApplyToRect(toDevice, *userBounds);
		// Bounds that map to finite device coordinates wholly inside the clip skip clipping;
		// anything else keeps it.
		clipNeeded = !(CGDRectIsFinite(bounds) && bounds.x >= clip.x && bounds.y >= clip.y &&
		               bounds.x + bounds.width <= clip.x + clip.width &&
		               bounds.y + bounds.height <= clip.y + clip.height);
	}
	if (clipNeeded)
	{
		// The rectangle is given while the matrix is still identity (set above), so the clip is in
		// device pixels; the user transform is set only afterwards.
		cairo_rectangle(m_Cairo, clip.x, clip.y, clip.width, clip.height);
		cairo_clip(m_Cairo);
	}
	cairo_matrix_t matrix;
	cairo_matrix_init(&matrix, toDevice.a, toDevice.b, toDevice.c, toDevice.d, toDevice.tx, toDevice.ty);
	cairo_set_matrix(m_Cairo, &matrix);
	cairo_set_antialias(m_Cairo, state.antialias ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
	return true;
}

void CCGPixelBacking::End()
{
	// Must follow a Begin that returned true: it restores the state Begin saved and converts back
	// the m_Area Begin set. The flush comes before ShadowOut so cairo's pending writes reach the
	// shadow.
	cairo_new_path(m_Cairo);
	cairo_restore(m_Cairo);
	cairo_surface_flush(m_Surface);
	if (m_Format != ECGPixelFormat::ARGB32Premultiplied)
		ShadowOut(m_Area);
}

void CCGPixelBacking::FillRect(const SCGState& state, const CGDRect& rect)
{
	if (!CGDRectIsFinite(rect))
		return;
	CGDRect guard;
	if (!Begin(state, guard, &rect))
		return;
	// Cutting to the guard keeps coordinates within cairo's fixed-point range; what lies outside
	// is beyond the visible box plus its margin.
	const CGDRect cut = CGDRectIntersection(rect, guard);
	if (!CGDRectIsEmpty(cut))
	{
		cairo_set_source_rgba(m_Cairo, state.fill[0], state.fill[1], state.fill[2], state.fill[3] * state.alpha);
		cairo_rectangle(m_Cairo, cut.x, cut.y, cut.width, cut.height);
		cairo_fill(m_Cairo);
	}
	End();
}

void CCGPixelBacking::StrokeSegments(const SCGState& state, const CGDPoint* points, size_t count)
{
	CGDRect guard;
	if (!Begin(state, guard))
		return;
	bool any = false;
	// Points pair up into separate segments, so an odd last point is ignored and a count of 0 or 1
	// draws nothing.
	for (size_t i = 0; i + 1 < count; i += 2)
	{
		CGDPoint p0 = points[i], p1 = points[i + 1];
		if (!IsFinite(p0) || !IsFinite(p1) || !CutSegment(p0, p1, guard))
			continue;
		cairo_move_to(m_Cairo, p0.x, p0.y);
		cairo_line_to(m_Cairo, p1.x, p1.y);
		any = true;
	}
	// A stroke is issued only when some segment survived, but End still runs to balance Begin.
	if (any)
	{
		cairo_set_source_rgba(
		    m_Cairo, state.stroke[0], state.stroke[1], state.stroke[2], state.stroke[3] * state.alpha);
		// Width 1 in user units with butt caps and miter joins; no line settings are read from the
		// state here.
		cairo_set_line_width(m_Cairo, 1.0);
		cairo_set_line_cap(m_Cairo, CAIRO_LINE_CAP_BUTT);
		cairo_set_line_join(m_Cairo, CAIRO_LINE_JOIN_MITER);
		cairo_stroke(m_Cairo);
	}
	End();
}

} // namespace CoreGraphics
} // namespace StandIn
