// An RGBA canvas in floating point on which the skin's images are drawn with anti-aliased shapes
// given by signed distance functions; rounded to 8-bit straight RGBA when written.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace Tools
{
namespace SkinArt
{

struct SColor
{
	float r = 0.0f;
	float g = 0.0f;
	float b = 0.0f;
	float a = 1.0f;
};

// A colour from 0xRRGGBB and an opacity.
SColor Rgb(uint32_t rgb, float alpha = 1.0f);
// The straight mix of two colours, t in [0, 1].
SColor Mix(const SColor& from, const SColor& to, float t);

class CRaster
{
public:
	// Distance in pixels from a point to a shape's edge, negative inside.
	using TDistance = std::function<float(float x, float y)>;
	// The colour at a point.
	using TPaint = std::function<SColor(float x, float y)>;

	CRaster(int width, int height);

	int GetWidth() const { return m_Width; }
	int GetHeight() const { return m_Height; }

	// Composites the paint over the canvas where the shape covers a pixel; coverage is taken at the
	// pixel centre from the distance, over one pixel of ramp, so edges are smooth and every run of the
	// same calls gives the same bytes. Only the pixels of the clip box (x0, y0)-(x1, y1) are visited.
	void Fill(const TDistance& shape, const TPaint& paint, int x0, int y0, int x1, int y1);
	void Fill(const TDistance& shape, const SColor& color, int x0, int y0, int x1, int y1);

	// Copies another canvas at (x, y), replacing what is there.
	void Blit(const CRaster& source, int x, int y);

	// Bytes R, G, B, A per pixel, rows top to bottom.
	std::vector<uint8_t> ToRGBA8() const;

private:
	int m_Width;
	int m_Height;
	std::vector<SColor> m_Pixels;
};

// Signed distances of the shapes the images are made of.
float RoundRectDistance(float x, float y, float left, float top, float width, float height, float radius);
float CircleDistance(float x, float y, float cx, float cy, float radius);
// A stroke of the given width along the segment (x0, y0)-(x1, y1), with round ends.
float SegmentDistance(float x, float y, float x0, float y0, float x1, float y1, float width);
// A stroke of the given width along a circle arc with round ends; angles in radians, clockwise on
// screen from the top (0 at twelve o'clock), from 'start' to 'end' with start <= end.
float ArcDistance(float x, float y, float cx, float cy, float radius, float start, float end, float width);

} // namespace SkinArt
} // namespace Tools
