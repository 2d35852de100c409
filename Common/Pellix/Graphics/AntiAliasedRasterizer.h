// Anti-aliased lines and points for the software surfaces: a line is clipped in floating point and
// drawn with Wu's algorithm, a point is spread over the four pixels around it; each touched pixel is
// blended toward the pen value with a coverage weight (DIBPixelIterators.h). One template per pixel
// format, so the per-pixel code inlines.
//
// Coordinates, fractions and weights are single precision, and every product is evaluated in the
// order written here: results are compared bit for bit. Pixel parts are taken with floor, so negative
// coordinates give weights within 0..255 like positive ones.
#pragma once

#include "Pellix/Graphics/DIBPixelIterators.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace Pellix
{
namespace Graphics
{

// First and last column and row of the clip rectangle, which lies inside the bitmap.
struct SFloatClip
{
	float xmin = 0.0f;
	float xmax = 0.0f;
	float ymin = 0.0f;
	float ymax = 0.0f;
};

// The pixels drawn into and the pen of one primitive.
template <class TIterator>
struct TPixelTarget
{
	using Unit = typename TIterator::Unit;

	Unit* At(int x, int y) const
	{
		return pixels + static_cast<ptrdiff_t>(y) * stride + static_cast<ptrdiff_t>(x) * TIterator::kUnitsPerPixel;
	}

	Unit* pixels = nullptr;
	// In units of the format.
	ptrdiff_t stride = 0;
	typename TIterator::Pen pen{};
	int alpha = 255;
};

namespace AntiAliasDetail
{

// A line closer than this to its major axis is drawn as a run of one or two constant weights.
constexpr float kMinorEpsilon = 0.003921569f;

inline int Outcode(float x, float y, const SFloatClip& clip)
{
	int code = y > clip.ymax ? 1 : (y < clip.ymin ? 2 : 0);
	if (x > clip.xmax)
		code |= 4;
	else if (x < clip.xmin)
		code |= 8;
	return code;
}

// Weight of a float coverage product: truncated, low 8 bits.
inline int Weight(float product)
{
	return static_cast<int>(product) & 255;
}

template <class TIterator>
class TLinePlotter
{
public:
	TLinePlotter(const TPixelTarget<TIterator>& target, bool steep, const SFloatClip& clip)
	    : m_Target(target), m_Steep(steep)
	{
		m_BMin = static_cast<int>(steep ? clip.xmin : clip.ymin);
		m_BMax = static_cast<int>(steep ? clip.xmax : clip.ymax);
	}

	int GetBMin() const { return m_BMin; }
	int GetBMax() const { return m_BMax; }

	// Pixel (a, b): column a, row b, or the other way round on a steep line. The end pixels may touch
	// the row or column just before the clip, but never a negative one.
	void Blend(int a, int b, int w) const
	{
		if (w == 0 || b < 0)
			return;
		TIterator::Blend(m_Steep ? m_Target.At(b, a) : m_Target.At(a, b), m_Target.pen, w);
	}
	void Store(int a, int b) const
	{
		TIterator::Store(m_Steep ? m_Target.At(b, a) : m_Target.At(a, b), m_Target.pen);
	}

private:
	const TPixelTarget<TIterator>& m_Target;
	bool m_Steep;
	int m_BMin;
	int m_BMax;
};

} // namespace AntiAliasDetail

// Draws nothing for coordinates that are not finite or an empty clip.
template <class TIterator>
void DrawAntiAliasedLine(const TPixelTarget<TIterator>& target, float x0, float y0, float x1, float y1,
                         const SFloatClip& clip)
{
	using namespace AntiAliasDetail;
	if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
		return;
	if (!(clip.xmin <= clip.xmax) || !(clip.ymin <= clip.ymax))
		return;

	// Cohen-Sutherland. Each end meets at most two borders; rounding can add a round, never many.
	int code0 = Outcode(x0, y0, clip);
	int code1 = Outcode(x1, y1, clip);
	for (int round = 0; (code0 | code1) != 0; ++round)
	{
		if ((code0 & code1) != 0 || round == 8)
			return;
		const int code = code0 != 0 ? code0 : code1;
		const float dx = x1 - x0, dy = y1 - y0;
		float x, y;
		if (code & 1)
		{
			x = x0 + (clip.ymax - y0) * dx / dy;
			y = clip.ymax;
		}
		else if (code & 2)
		{
			x = x0 + (clip.ymin - y0) * dx / dy;
			y = clip.ymin;
		}
		else if (code & 4)
		{
			x = clip.xmax;
			y = y0 + (clip.xmax - x0) * dy / dx;
		}
		else
		{
			x = clip.xmin;
			y = y0 + (clip.xmin - x0) * dy / dx;
		}
		if (!std::isfinite(x) || !std::isfinite(y))
			return;
		if (code == code0)
		{
			x0 = x;
			y0 = y;
			code0 = Outcode(x0, y0, clip);
		}
		else
		{
			x1 = x;
			y1 = y;
			code1 = Outcode(x1, y1, clip);
		}
	}
	// A border point computed in floats can land a rounding step outside.
	x0 = std::fmin(std::fmax(x0, clip.xmin), clip.xmax);
	x1 = std::fmin(std::fmax(x1, clip.xmin), clip.xmax);
	y0 = std::fmin(std::fmax(y0, clip.ymin), clip.ymax);
	y1 = std::fmin(std::fmax(y1, clip.ymin), clip.ymax);

	const float dx = x1 - x0, dy = y1 - y0;
	const bool steep = std::fabs(dx) < std::fabs(dy);
	float a0 = steep ? y0 : x0, b0 = steep ? x0 : y0;
	float a1 = steep ? y1 : x1, b1 = steep ? x1 : y1;
	if (a0 > a1)
	{
		std::swap(a0, a1);
		std::swap(b0, b1);
	}
	const TLinePlotter<TIterator> plot(target, steep, clip);
	const int bmin = plot.GetBMin(), bmax = plot.GetBMax();
	const float alpha = static_cast<float>(target.alpha);
	const float da = a1 - a0;
	const float g = da == 0.0f ? 0.0f : (b1 - b0) / da;
	const float m = std::fabs(b1 - b0);

	// First end.
	const float aRound0 = a0 + 0.5f;
	const int ae = static_cast<int>(std::floor(aRound0));
	const float be = b0 + g * (static_cast<float>(ae) - a0);
	const float gap = 1.0f - (aRound0 - std::floor(aRound0));
	{
		const int i = static_cast<int>(std::floor(be));
		const float f = be - static_cast<float>(i);
		plot.Blend(ae, i, Weight((1.0f - f) * gap * alpha));
		if (i + 1 <= bmax)
			plot.Blend(ae, i + 1, Weight(gap * f * alpha));
	}
	float t = be + g;

	// Second end.
	const float aRound1 = a1 + 0.5f;
	const int ae2 = static_cast<int>(std::floor(aRound1));
	{
		const float be2 = b1 + g * (static_cast<float>(ae2) - a1);
		const float gap2 = aRound1 - std::floor(aRound1);
		const int i = static_cast<int>(std::floor(be2));
		const float f = be2 - static_cast<float>(i);
		plot.Blend(ae2, i, Weight(alpha * (1.0f - f) * gap2));
		if (i + 1 <= bmax)
			plot.Blend(ae2, i + 1, Weight(f * gap2 * alpha));
	}

	// Inner pixels. The running coordinate can drift past the clip on long lines: pixels outside the
	// clip's minor range are skipped.
	if (m >= kMinorEpsilon)
	{
		for (int a = ae + 1; a < ae2; ++a)
		{
			const float fi = std::floor(t);
			const int i = static_cast<int>(fi);
			const int w = Weight((t - fi) * alpha);
			if (i + 1 >= bmin && i + 1 <= bmax)
				plot.Blend(a, i + 1, w);
			if (i >= bmin && i <= bmax)
				plot.Blend(a, i, (target.alpha - w) & 255);
			t = t + g;
		}
		return;
	}
	const float r = std::floor(b0 + 0.5f);
	if (std::fabs(b0 - r) < kMinorEpsilon)
	{
		const int row = static_cast<int>(r);
		if (row < bmin || row > bmax)
			return;
		for (int a = ae + 1; a < ae2; ++a)
			plot.Store(a, row);
		return;
	}
	const float fb = std::floor(b0);
	const int i = static_cast<int>(fb);
	const int w = Weight(alpha * (b0 - fb));
	const int rest = (target.alpha - w) & 255;
	for (int a = ae + 1; a < ae2; ++a)
	{
		if (i + 1 <= bmax)
			plot.Blend(a, i + 1, w);
		if (i >= bmin)
			plot.Blend(a, i, rest);
	}
}

// Blends the four pixels around the point, each once, whatever its weight; only pixels strictly inside
// the clip (never its first or last row or column) are touched. Nothing for coordinates that are not
// finite.
template <class TIterator>
void DrawAntiAliasedPoint(const TPixelTarget<TIterator>& target, float x, float y, const SFloatClip& clip)
{
	if (!std::isfinite(x) || !std::isfinite(y))
		return;
	// Far outside, no pixel can be inside; this also keeps the conversions below in range.
	if (x < clip.xmin - 1.0f || x > clip.xmax + 1.0f || y < clip.ymin - 1.0f || y > clip.ymax + 1.0f)
		return;
	const float alpha = static_cast<float>(target.alpha);
	const float fx0 = std::floor(x), fy0 = std::floor(y);
	const int ix = static_cast<int>(fx0), iy = static_cast<int>(fy0);
	const float fx = x - fx0, fy = y - fy0;
	const int px[4] = {ix, ix + 1, ix, ix + 1};
	const int py[4] = {iy, iy, iy + 1, iy + 1};
	const int w[4] = {
	    AntiAliasDetail::Weight((1.0f - fx) * (1.0f - fy) * alpha),
	    AntiAliasDetail::Weight(fx * (1.0f - fy) * alpha),
	    AntiAliasDetail::Weight((1.0f - fx) * fy * alpha),
	    AntiAliasDetail::Weight(fx * fy * alpha),
	};
	for (int k = 0; k < 4; ++k)
	{
		const float cx = static_cast<float>(px[k]), cy = static_cast<float>(py[k]);
		if (clip.xmin < cx && cx < clip.xmax && clip.ymin < cy && cy < clip.ymax)
			TIterator::Blend(target.At(px[k], py[k]), target.pen, w[k]);
	}
}

} // namespace Graphics
} // namespace Pellix
