/*
 * Holds a canvas of straight-alpha float colours, one per pixel in rows top to bottom, with y
 * growing downwards. Fill samples each pixel centre of a clipped box against a signed distance
 * function, turns the distance into coverage and composites the paint over the pixel. Blit copies
 * whole canvases, and ToRGBA8 turns the result into bytes last.
 */
#include "Tools/SkinArt/CRaster.h"

#include <algorithm>
#include <cmath>

namespace Tools
{
namespace SkinArt
{

namespace
{

float Clamp01(float v)
{
	return std::min(1.0f, std::max(0.0f, v));
}

} // namespace

SColor Rgb(uint32_t rgb, float alpha)
{
	// Each byte of 0xRRGGBB becomes a channel in [0, 1]: 0x336699 gives 0.2, 0.4, 0.6.
	return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
	        static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

SColor Mix(const SColor& from, const SColor& to, float t)
{
	t = Clamp01(t);
	return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
	        from.a + (to.a - from.a) * t};
}

// Negative sizes become 0, giving an empty canvas that Fill and Blit leave alone; pixels start
// transparent black.
CRaster::CRaster(int width, int height)
    : m_Width(std::max(0, width)), m_Height(std::max(0, height)),
      m_Pixels(static_cast<size_t>(m_Width) * static_cast<size_t>(m_Height), SColor{0.0f, 0.0f, 0.0f, 0.0f})
{
}

void CRaster::Fill(const TDistance& shape, const TPaint& paint, int x0, int y0, int x1, int y1)
{
	// The clip box is half-open, x0 <= x < x1, and is cut to the canvas; a box wholly outside
	// gives empty loops.
	x0 = std::max(0, x0);
	y0 = std::max(0, y0);
	x1 = std::min(m_Width, x1);
	y1 = std::min(m_Height, y1);
	for (int y = y0; y < y1; ++y)
	{
		for (int x = x0; x < x1; ++x)
		{
			const float px = static_cast<float>(x) + 0.5f;
			const float py = static_cast<float>(y) + 0.5f;
			// Coverage ramps across one pixel around the edge: distance -0.5 or less gives 1, 0
			// (edge through the centre) gives 0.5, 0.5 or more gives 0.
			const float coverage = Clamp01(0.5f - shape(px, py));
			if (coverage <= 0.0f)
				continue;
			const SColor source = paint(px, py);
			const float alpha = source.a * coverage;
			SColor& target = m_Pixels[static_cast<size_t>(y) * static_cast<size_t>(m_Width) + static_cast<size_t>(x)];
			// Straight-alpha "over": the result keeps straight colour so that it is written as is.
			const float outAlpha = alpha + target.a * (1.0f - alpha);
			// Zero when both the paint and the pixel are fully transparent; skipping avoids
			// dividing by zero.
			if (outAlpha <= 0.0f)
				continue;
			const float keep = target.a * (1.0f - alpha);
			// Example: red at alpha 0.5 over opaque blue gives outAlpha 1 and keep 0.5, so r 0.5,
			// b 0.5, a 1.
			target.r = (source.r * alpha + target.r * keep) / outAlpha;
			target.g = (source.g * alpha + target.g * keep) / outAlpha;
			target.b = (source.b * alpha + target.b * keep) / outAlpha;
			target.a = outAlpha;
		}
	}
}

void CRaster::Fill(const TDistance& shape, const SColor& color, int x0, int y0, int x1, int y1)
{
	Fill(shape, [&color](float, float) { return color; }, x0, y0, x1, y1);
}

void CRaster::Blit(const CRaster& source, int x, int y)
{
	// Pixels are copied, alpha included, without blending; each that lands outside this canvas is
	// skipped, so x and y may be negative.
	for (int sy = 0; sy < source.m_Height; ++sy)
	{
		const int ty = y + sy;
		if (ty < 0 || ty >= m_Height)
			continue;
		for (int sx = 0; sx < source.m_Width; ++sx)
		{
			const int tx = x + sx;
			if (tx < 0 || tx >= m_Width)
				continue;
			m_Pixels[static_cast<size_t>(ty) * static_cast<size_t>(m_Width) + static_cast<size_t>(tx)] =
			    source.m_Pixels[static_cast<size_t>(sy) * static_cast<size_t>(source.m_Width) + static_cast<size_t>(sx)];
		}
	}
}

std::vector<uint8_t> CRaster::ToRGBA8() const
{
	std::vector<uint8_t> bytes;
	bytes.reserve(m_Pixels.size() * 4);
	const auto toByte = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
	for (const SColor& pixel : m_Pixels)
	{
		// Fully transparent pixels are written black, so no stray colour hides behind alpha 0.
		const bool clear = toByte(pixel.a) == 0;
		bytes.push_back(clear ? 0 : toByte(pixel.r));
		bytes.push_back(clear ? 0 : toByte(pixel.g));
		bytes.push_back(clear ? 0 : toByte(pixel.b));
		bytes.push_back(toByte(pixel.a));
	}
	return bytes;
}

float RoundRectDistance(float x, float y, float left, float top, float width, float height, float radius)
{
	const float halfW = width * 0.5f;
	const float halfH = height * 0.5f;
	// The radius is capped at half the shorter side: a 10 by 4 box with radius 5 is drawn with
	// radius 2, as a capsule.
	radius = std::min(radius, std::min(halfW, halfH));
	const float dx = std::fabs(x - (left + halfW)) - (halfW - radius);
	const float dy = std::fabs(y - (top + halfH)) - (halfH - radius);
	const float outside = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
	const float inside = std::min(std::max(dx, dy), 0.0f);
	// dx and dy are distances past the inner unrounded box; at the centre of a 10 by 4 box with
	// radius 0 they are -5 and -2, giving -2, two pixels inside the nearest edge.
	return outside + inside - radius;
}

float CircleDistance(float x, float y, float cx, float cy, float radius)
{
	return std::hypot(x - cx, y - cy) - radius;
}

float SegmentDistance(float x, float y, float x0, float y0, float x1, float y1, float width)
{
	const float vx = x1 - x0;
	const float vy = y1 - y0;
	const float length2 = vx * vx + vy * vy;
	float t = 0.0f;
	// t projects the point onto the segment, clamped to its ends; a zero-length segment keeps t at
	// 0 and draws a dot of the given width.
	if (length2 > 0.0f)
		t = std::min(1.0f, std::max(0.0f, ((x - x0) * vx + (y - y0) * vy) / length2));
	return std::hypot(x - (x0 + t * vx), y - (y0 + t * vy)) - width * 0.5f;
}

float ArcDistance(float x, float y, float cx, float cy, float radius, float start, float end, float width)
{
	const float dx = x - cx;
	const float dy = y - cy;
	// Clockwise from twelve o'clock, in (-pi, pi].
	const float angle = std::atan2(dx, -dy);
	// Within the arc's angles the distance is to the ring; since the angle is compared as is,
	// start and end must lie in the range atan2 yields.
	if (angle >= start && angle <= end)
		return std::fabs(std::hypot(dx, dy) - radius) - width * 0.5f;
	// Elsewhere it is to the nearer end point, giving round caps; at angle 0 that point is (cx, cy
	// - radius), straight above the centre.
	const float sx = cx + radius * std::sin(start);
	const float sy = cy - radius * std::cos(start);
	const float ex = cx + radius * std::sin(end);
	const float ey = cy - radius * std::cos(end);
	return std::min(std::hypot(x - sx, y - sy), std::hypot(x - ex, y - ey)) - width * 0.5f;
}

} // namespace SkinArt
} // namespace Tools
