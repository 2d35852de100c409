#include "Pellix/DataModel/GUIWidgets/CGUICurveViewer.h"

#include "Pellix/DataModel/GUIWidgets/PlotFunctions.h"
#include "Pellix/Graphics/IDrawSurface.h"

#include <cmath>
#include <memory>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{

using Core::C2DFloatPoint;
using Core::C2DPoint;

// The size of one draw and the way the X axis runs: left to right, or top to bottom when vertical.
struct SLayout
{
	int32_t width;
	int32_t height;
	bool vertical;

	// The extent of the axis the samples run along.
	int32_t Extent() const { return vertical ? height : width; }
};

// The point of a sample at coordinate c along the sampling axis whose Y position is v; Y grows
// upwards in a horizontal graph and to the right in a vertical one.
void MakePoint(const SLayout& layout, float c, float v, C2DFloatPoint& point)
{
	if (layout.vertical)
		point = C2DFloatPoint(ClampCoordinate(v * static_cast<float>(layout.width - 1), layout.width), c);
	else
		point = C2DFloatPoint(c, ClampCoordinate(static_cast<float>(layout.height) -
		                                             v * static_cast<float>(layout.height - 1) - 1.0f,
		                                         layout.height));
}

void MakePoint(const SLayout& layout, float c, float v, C2DPoint& point)
{
	if (layout.vertical)
		point = C2DPoint(ToPixel(v * static_cast<float>(layout.width - 1), layout.width),
		                 ToPixel(c, layout.height));
	else
		point =
		    C2DPoint(ToPixel(c, layout.width),
		             (layout.height - 1) - ToPixel(v * static_cast<float>(layout.height - 1), layout.height));
}

// Where a bar stands along the sampling axis: whole-pixel bars stand on the rounded pixel, and the
// curve is evaluated there.
float BarCoordinate(float c, int32_t, const C2DFloatPoint*)
{
	return c;
}

float BarCoordinate(float c, int32_t extent, const C2DPoint*)
{
	return static_cast<float>(ToPixel(c, extent));
}

bool SamePoint(const C2DFloatPoint& a, const C2DFloatPoint& b)
{
	return a.x == b.x && a.y == b.y;
}

bool SamePoint(const C2DPoint& a, const C2DPoint& b)
{
	return a.x == b.x && a.y == b.y;
}

} // namespace

CCurveGraphics::CCurveGraphics(Controls::ICurveViewer& viewer)
    : m_Viewer(&viewer), m_BarGraph(false), m_SampleRate(1.0f),
      m_ZoomCommand(this, &CCurveGraphics::NotifyExtraPixelsChanged),
      m_CurveCommand(this, &CCurveGraphics::OnCurveChanged)
{
	m_Viewer->GetZoomChangedEvent().AddListener(&m_ZoomCommand);
	GetSizeChangedEvent().AddListener(&m_ZoomCommand);
	m_Viewer->GetChangedEvent().AddListener(&m_CurveCommand);
}

CCurveGraphics::~CCurveGraphics()
{
	m_Viewer->GetZoomChangedEvent().RemoveListener(&m_ZoomCommand);
	GetSizeChangedEvent().RemoveListener(&m_ZoomCommand);
	m_Viewer->GetChangedEvent().RemoveListener(&m_CurveCommand);
}

void CCurveGraphics::SetBarGraph(bool barGraph)
{
	if (barGraph == m_BarGraph)
		return;
	m_BarGraph = barGraph;
	InvalidateAll();
}

void CCurveGraphics::SetSampleRate(float rate)
{
	// Only an ordered difference is a change, so NaN is never stored.
	if (!(rate < m_SampleRate || rate > m_SampleRate))
		return;
	m_SampleRate = rate;
	InvalidateAll();
}

float CCurveGraphics::GetXExtraPixels() const
{
	return ExtraPixels(m_Viewer->GetXAxisConfig().GetZoom(), GetSize().x);
}

float CCurveGraphics::GetYExtraPixels() const
{
	return ExtraPixels(m_Viewer->GetYAxisConfig().GetZoom(), GetSize().y);
}

void CCurveGraphics::OnCurveChanged()
{
	InvalidateAll();
}

bool CCurveGraphics::PlanSampling(SSampling& sampling) const
{
	const C2DPoint size = GetSize();
	if (size.x < 1 || size.y < 1)
		return false;
	const bool vertical = m_Viewer->IsVertical();
	const float zoomedSteps = m_Viewer->GetXAxisConfig().GetZoomedStepsCount();
	if (zoomedSteps == -1.0f)
	{
		const int32_t extent = vertical ? size.y : size.x;
		// Positions are c / (extent − 1): a graph one pixel long has nowhere to spread its samples.
		if (!(m_SampleRate > 0.0f) || extent < 2)
			return false;
		const float samples = static_cast<float>(extent) * m_SampleRate;
		if (samples >= static_cast<float>(kMaxCurvePoints))
		{
			// The rate a skin gives can be any float: above the limit it is lowered so that the samples
			// still cover the whole axis.
			sampling.count = kMaxCurvePoints;
			sampling.step = static_cast<float>(extent) / static_cast<float>(kMaxCurvePoints);
		}
		else
		{
			sampling.count = static_cast<int32_t>(static_cast<double>(samples) + 0.5);
			sampling.step = 1.0f / m_SampleRate;
		}
		return sampling.count > 1;
	}
	// One sample per step, from the first pixel to the last, whatever the rate; a larger count than the
	// limit is spread over the limit's positions. Below 2 steps (1.99 truncates to 1) there is no line.
	if (!(zoomedSteps >= 2.0f))
		return false;
	const int32_t steps = zoomedSteps >= static_cast<float>(kMaxCurvePoints)
	                          ? kMaxCurvePoints
	                          : static_cast<int32_t>(zoomedSteps);
	const float columnStep = static_cast<float>(size.x - 1) / static_cast<float>(steps - 1);
	const float rowStep = static_cast<float>(size.y - 1) / static_cast<float>(steps - 1);
	// A stepped graph one pixel wide or high draws nothing, in either orientation.
	if (!(columnStep > 0.0f) || !(rowStep > 0.0f))
		return false;
	sampling.count = steps;
	sampling.step = vertical ? rowStep : columnStep;
	return true;
}

void CCurveGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) const
{
	SSampling sampling;
	if (!PlanSampling(sampling))
		return;
	ApplyPen(surface);
	if (m_BarGraph)
	{
		if (IsAntiAliased())
			DrawBars<C2DFloatPoint>(surface, sampling);
		else
			DrawBars<C2DPoint>(surface, sampling);
	}
	else if (IsAntiAliased())
		DrawLine<C2DFloatPoint>(surface, sampling);
	else
		DrawLine<C2DPoint>(surface, sampling);
}

template <class TPoint>
void CCurveGraphics::DrawLine(Graphics::IDrawSurface& surface, const SSampling& sampling) const
{
	const C2DPoint size = GetSize();
	const SLayout layout{size.x, size.y, m_Viewer->IsVertical()};
	const float last = static_cast<float>(layout.Extent() - 1);
	// The one allocation of a draw.
	std::unique_ptr<TPoint[]> points(new TPoint[static_cast<size_t>(sampling.count)]);
	TPolylineRuns<TPoint> runs(surface, points.get());
	TPoint point;
	bool lastDrawn = false;
	// Each coordinate is computed from its index: summing a step that vanishes against the
	// coordinate would never reach the end.
	for (int32_t i = 0; i < sampling.count; ++i)
	{
		const float c = static_cast<float>(i) * sampling.step;
		const float v = m_Viewer->GetYPosition(c / last, false);
		lastDrawn = !std::isnan(v);
		if (!lastDrawn)
		{
			runs.Gap();
			continue;
		}
		MakePoint(layout, c, v, point);
		runs.Add(point);
	}
	runs.Finish();
	// Samples that stop short of the last pixel are joined to the curve's value at the end of the axis.
	const float lastSample = static_cast<float>(sampling.count - 1) * sampling.step;
	if (!lastDrawn || !(lastSample < last))
		return;
	const float v = m_Viewer->GetYPosition(1.0f, false);
	if (std::isnan(v))
		return;
	TPoint end;
	MakePoint(layout, last, v, end);
	PlotLine(surface, point, end);
}

template <class TPoint>
void CCurveGraphics::DrawBars(Graphics::IDrawSurface& surface, const SSampling& sampling) const
{
	const C2DPoint size = GetSize();
	const SLayout layout{size.x, size.y, m_Viewer->IsVertical()};
	const int32_t extent = layout.Extent();
	const float last = static_cast<float>(extent - 1);
	// Bars grow from the Y axis's default value; without one each bar is only its end point.
	const float base = m_Viewer->GetYAxisConfig().GetDefaultPosition(false);
	const bool noBase = std::isnan(base);
	// Bars cover the whole extent, whatever the count; the limit holds even when the step vanishes.
	for (int32_t i = 0; i < kMaxCurvePoints; ++i)
	{
		const float sample = static_cast<float>(i) * sampling.step;
		if (!(sample < static_cast<float>(extent)))
			break;
		const float c = BarCoordinate(sample, extent, static_cast<const TPoint*>(nullptr));
		const float v = m_Viewer->GetYPosition(c / last, false);
		if (std::isnan(v))
			continue;
		TPoint end;
		MakePoint(layout, c, v, end);
		TPoint from;
		if (!noBase)
			MakePoint(layout, c, base, from);
		if (noBase || SamePoint(from, end))
			PlotPoint(surface, end);
		else
			PlotLine(surface, from, end);
	}
}

bool CCurveGraphics::HitTest(const C2DPoint& point) const
{
	const C2DPoint size = GetSize();
	if (size.x < 1 || size.y < 1)
		return false;
	// A graph one pixel wide shows its single column at position 0.
	const float position = size.x > 1 ? static_cast<float>(point.x) / static_cast<float>(size.x - 1) : 0.0f;
	const float v = m_Viewer->GetYPosition(position, false);
	if (std::isnan(v))
		return false;
	const float rows = static_cast<float>(size.y - 1);
	const int32_t curveRow = ToPixel((1.0f - v) * rows, size.y);
	if (!m_BarGraph)
		return curveRow - 2 <= point.y && point.y < curveRow + 2;
	const float base = m_Viewer->GetYAxisConfig().GetDefaultPosition(false);
	if (std::isnan(base))
		return false;
	const int32_t baseRow = ToPixel((1.0f - base) * rows, size.y);
	if (baseRow > point.y)
		return point.y >= curveRow;
	return point.y <= curveRow;
}

CGUICurveViewer::CGUICurveViewer(const IConstCaptureCurve& curve) : m_Viewer(curve), m_Painter(m_Viewer)
{
	ConnectGraphics();
	SetMouseSensitive(false);
}

CGUICurveViewer::~CGUICurveViewer()
{
	DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
