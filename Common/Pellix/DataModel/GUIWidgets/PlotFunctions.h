// The pixel arithmetic the plots share (curve graphs, XY graphs, colour maps): how a sample position
// becomes a pixel, how far a zoomed axis reaches beyond the widget, and how many samples a skin may
// ask one draw for.
#pragma once

#include "Pellix/Core/C2DRectangle.h"
#include "Pellix/Graphics/IDrawSurface.h"

#include <algorithm>
#include <cstdint>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

// Points sampled on one curve per draw: a higher sample rate is reduced and a larger step count is
// spread over this many positions.
const int32_t kMaxCurvePoints = 65536;
// Positions sampled on the two curves of an XY graph per draw.
const int32_t kMaxXYPositions = 65536;
// Samples per axis of a colour map.
const int32_t kMaxColorMapSamples = 2048;

// How far a coordinate may lie from the widget: 4 extents (at least 4 pixels).
inline double CoordinateLimit(int32_t extent)
{
	return 4.0 * static_cast<double>(std::max(extent, int32_t{1}));
}

// ToPixel and ClampCoordinate with the extent's limit worked out beforehand, for loops that convert
// every sample.
inline int32_t ToPixelWithin(float value, double limit)
{
	const double pixel = static_cast<double>(value) + 0.5;
	// Callers skip NaN samples; should one slip through it still converts.
	if (pixel != pixel)
		return 0;
	return static_cast<int32_t>(std::min(std::max(pixel, -limit), limit));
}
inline float ClampCoordinateWithin(float value, float limit)
{
	if (value > limit)
		return limit;
	if (value < -limit)
		return -limit;
	return value;
}

// value + 0.5 in double, truncated toward zero, held to ±4 extents so that a curve running far
// outside the widget still converts to an int (the surface clips it). NaN gives 0; callers that
// must not draw it test for it first.
inline int32_t ToPixel(float value, int32_t extent)
{
	return ToPixelWithin(value, CoordinateLimit(extent));
}

// A float coordinate held to ±4 extents, as ToPixel holds whole pixels; NaN stays NaN.
inline float ClampCoordinate(float value, int32_t extent)
{
	return ClampCoordinateWithin(value, static_cast<float>(CoordinateLimit(extent)));
}

// The pixels a zoomed axis adds beyond the extent: (zoom − 1) × extent.
float ExtraPixels(float zoom, int32_t extent);

// The drawing calls of whole-pixel and float points under one name each, so that a plot writes its
// sampling loop once for both.
inline void PlotLine(Graphics::IDrawSurface& surface, const Core::C2DPoint& from, const Core::C2DPoint& to)
{
	surface.DrawLine(from, to);
}
inline void PlotLine(Graphics::IDrawSurface& surface, const Core::C2DFloatPoint& from,
                     const Core::C2DFloatPoint& to)
{
	surface.DrawLineF(from, to);
}
inline void PlotPoint(Graphics::IDrawSurface& surface, const Core::C2DPoint& point)
{
	surface.DrawPoint(point);
}
inline void PlotPoint(Graphics::IDrawSurface& surface, const Core::C2DFloatPoint& point)
{
	surface.DrawPointF(point);
}
inline void PlotPolyline(Graphics::IDrawSurface& surface, const Core::C2DPoint* points, int count)
{
	surface.DrawPolyline(points, count);
}
inline void PlotPolyline(Graphics::IDrawSurface& surface, const Core::C2DFloatPoint* points, int count)
{
	surface.DrawPolylineF(points, count);
}
inline void PlotPoints(Graphics::IDrawSurface& surface, const Core::C2DPoint* points, int count)
{
	surface.DrawPoints(points, count);
}
inline void PlotPoints(Graphics::IDrawSurface& surface, const Core::C2DFloatPoint* points, int count)
{
	surface.DrawPointsF(points, count);
}

// Gathers the samples of a line into the caller's array and draws it as one polyline per run of
// samples between gaps (NaN samples): a gap breaks the line instead of joining its neighbours
// through a point that does not exist. A run of a single sample draws nothing, as a polyline of one
// point does not.
template <class TPoint> class TPolylineRuns
{
public:
	// The array holds as many points as samples will be added.
	TPolylineRuns(Graphics::IDrawSurface& surface, TPoint* points) : m_Surface(surface), m_Points(points) {}

	void Add(const TPoint& point) { m_Points[m_End++] = point; }
	void Gap()
	{
		Flush();
		m_Start = m_End;
	}
	// Draws the last run.
	void Finish() { Gap(); }

private:
	void Flush()
	{
		if (m_End - m_Start >= 2)
			PlotPolyline(m_Surface, m_Points + m_Start, m_End - m_Start);
	}

	Graphics::IDrawSurface& m_Surface;
	TPoint* m_Points;
	int m_Start = 0;
	int m_End = 0;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
