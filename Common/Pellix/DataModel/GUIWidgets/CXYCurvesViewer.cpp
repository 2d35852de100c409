#include "Pellix/DataModel/GUIWidgets/CXYCurvesViewer.h"

#include "Pellix/DataModel/GUIWidgets/PlotFunctions.h"
#include "Pellix/Graphics/IDrawSurface.h"
#include "Pellix/Math/IFunction.h"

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

// Where positions land in a graph of one size, with what that needs worked out once per draw.
class CFrame
{
public:
	explicit CFrame(const C2DPoint& size)
	    : m_Bottom(size.y - 1), m_Height(static_cast<float>(size.y)), m_XSpan(static_cast<float>(size.x - 1)),
	      m_YSpan(static_cast<float>(size.y - 1)), m_XLimit(CoordinateLimit(size.x)),
	      m_YLimit(CoordinateLimit(size.y)), m_XFloatLimit(static_cast<float>(m_XLimit)),
	      m_YFloatLimit(static_cast<float>(m_YLimit))
	{
	}

	// The point of the positions (vx, vy); the vertical position counts from the bottom row.
	void MakePoint(float vx, float vy, C2DFloatPoint& point) const
	{
		point = C2DFloatPoint(ClampCoordinateWithin(vx * m_XSpan, m_XFloatLimit),
		                      ClampCoordinateWithin(m_Height - vy * m_YSpan - 1.0f, m_YFloatLimit));
	}
	void MakePoint(float vx, float vy, C2DPoint& point) const
	{
		point =
		    C2DPoint(ToPixelWithin(vx * m_XSpan, m_XLimit), m_Bottom - ToPixelWithin(vy * m_YSpan, m_YLimit));
	}

private:
	int32_t m_Bottom;
	float m_Height;
	float m_XSpan;
	float m_YSpan;
	double m_XLimit;
	double m_YLimit;
	float m_XFloatLimit;
	float m_YFloatLimit;
};

// Positions are sampled in blocks of this many.
constexpr int32_t kBlock = 64;

// Both viewers' GetYPosition (clamping off) at each position t of a block, X viewer first, through
// the viewer interface.
class CInterfaceSampler
{
public:
	CInterfaceSampler(const Controls::ICurveViewer& xViewer, const Controls::ICurveViewer& yViewer)
	    : m_XViewer(xViewer), m_YViewer(yViewer)
	{
	}

	void Sample(const float* t, int32_t count, float* vx, float* vy) const
	{
		for (int32_t i = 0; i < count; ++i)
		{
			vx[i] = m_XViewer.GetYPosition(t[i], false);
			vy[i] = m_YViewer.GetYPosition(t[i], false);
		}
	}

private:
	const Controls::ICurveViewer& m_XViewer;
	const Controls::ICurveViewer& m_YViewer;
};

// The same through the viewers' own class, whose GetYPosition (final) is its X axis mapping, its
// curve and its Y axis mapping. The mappings are arithmetic on the axes' terms and are taken a block
// at a time; the curves are evaluated as GetYPosition would, X then Y at each t in turn.
class CViewerSampler
{
public:
	CViewerSampler(const Controls::CCurveViewer& xViewer, const Controls::CCurveViewer& yViewer)
	    : m_XViewer(xViewer), m_YViewer(yViewer)
	{
	}

	void Sample(const float* t, int32_t count, float* vx, float* vy) const
	{
		m_XViewer.GetXAxisConfig().PositionsToValues(t, vx, count);
		m_YViewer.GetXAxisConfig().PositionsToValues(t, vy, count);
		const Math::IFunction& xCurve = m_XViewer.GetCurve().GetValue();
		const Math::IFunction& yCurve = m_YViewer.GetCurve().GetValue();
		for (int32_t i = 0; i < count; ++i)
		{
			vx[i] = xCurve.Evaluate(vx[i]);
			vy[i] = yCurve.Evaluate(vy[i]);
		}
		m_XViewer.GetYAxisConfig().ValuesToPositions(vx, vx, count, false);
		m_YViewer.GetYAxisConfig().ValuesToPositions(vy, vy, count, false);
	}

private:
	const Controls::CCurveViewer& m_XViewer;
	const Controls::CCurveViewer& m_YViewer;
};

} // namespace

CXYCurvesGraphics::CXYCurvesGraphics(Controls::ICurveViewer& xViewer, Controls::ICurveViewer& yViewer)
    : m_XViewer(&xViewer), m_YViewer(&yViewer), m_CurveStyle(kDots), m_PositionsCount(1024),
      m_ZoomCommand(this, &CXYCurvesGraphics::NotifyExtraPixelsChanged),
      m_CurvesCommand(this, &CXYCurvesGraphics::OnCurvesChanged)
{
	m_XViewer->GetZoomChangedEvent().AddListener(&m_ZoomCommand);
	m_YViewer->GetZoomChangedEvent().AddListener(&m_ZoomCommand);
	GetSizeChangedEvent().AddListener(&m_ZoomCommand);
	m_XViewer->GetChangedEvent().AddListener(&m_CurvesCommand);
	m_YViewer->GetChangedEvent().AddListener(&m_CurvesCommand);
}

CXYCurvesGraphics::~CXYCurvesGraphics()
{
	m_XViewer->GetZoomChangedEvent().RemoveListener(&m_ZoomCommand);
	m_YViewer->GetZoomChangedEvent().RemoveListener(&m_ZoomCommand);
	GetSizeChangedEvent().RemoveListener(&m_ZoomCommand);
	m_XViewer->GetChangedEvent().RemoveListener(&m_CurvesCommand);
	m_YViewer->GetChangedEvent().RemoveListener(&m_CurvesCommand);
}

void CXYCurvesGraphics::SetCurveStyle(EGraphStyle style)
{
	if (style == m_CurveStyle)
		return;
	m_CurveStyle = style;
	InvalidateAll();
}

void CXYCurvesGraphics::SetPositionsCount(int32_t count)
{
	if (count == m_PositionsCount)
		return;
	m_PositionsCount = count;
	InvalidateAll();
}

float CXYCurvesGraphics::GetXExtraPixels() const
{
	return ExtraPixels(m_XViewer->GetYAxisConfig().GetZoom(), GetSize().x);
}

float CXYCurvesGraphics::GetYExtraPixels() const
{
	return ExtraPixels(m_YViewer->GetYAxisConfig().GetZoom(), GetSize().y);
}

void CXYCurvesGraphics::OnCurvesChanged()
{
	InvalidateAll();
}

void CXYCurvesGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) const
{
	const C2DPoint size = GetSize();
	// A graph one pixel wide or high has no span to place positions along.
	if (m_PositionsCount <= 1 || size.x < 2 || size.y < 2)
		return;
	// The model value accepts counts up to 2^31: the point array of one draw stays bounded.
	const int32_t count = m_PositionsCount < kMaxXYPositions ? m_PositionsCount : kMaxXYPositions;
	surface.SaveState();
	ApplyPen(surface);
	const auto* xViewer = dynamic_cast<const Controls::CCurveViewer*>(m_XViewer);
	const auto* yViewer = dynamic_cast<const Controls::CCurveViewer*>(m_YViewer);
	if (xViewer != nullptr && yViewer != nullptr)
	{
		const CViewerSampler sampler(*xViewer, *yViewer);
		if (IsAntiAliased())
			DrawPositions<C2DFloatPoint>(surface, count, sampler);
		else
			DrawPositions<C2DPoint>(surface, count, sampler);
	}
	else
	{
		const CInterfaceSampler sampler(*m_XViewer, *m_YViewer);
		if (IsAntiAliased())
			DrawPositions<C2DFloatPoint>(surface, count, sampler);
		else
			DrawPositions<C2DPoint>(surface, count, sampler);
	}
	surface.RestoreState();
}

template <class TPoint, class TSampler>
void CXYCurvesGraphics::DrawPositions(Graphics::IDrawSurface& surface, int32_t count,
                                      const TSampler& sampler) const
{
	const CFrame frame(GetSize());
	const bool curve = m_CurveStyle == kCurve;
	// The one allocation of a draw.
	std::unique_ptr<TPoint[]> points(new TPoint[static_cast<size_t>(count)]);
	TPolylineRuns<TPoint> runs(surface, points.get());
	int32_t dots = 0;
	const float step = 1.0f / static_cast<float>(count - 1);
	float t[kBlock];
	float vx[kBlock];
	float vy[kBlock];
	for (int32_t first = 0; first < count; first += kBlock)
	{
		const int32_t block = count - first < kBlock ? count - first : kBlock;
		for (int32_t i = 0; i < block; ++i)
			t[i] = static_cast<float>(first + i) * step;
		sampler.Sample(t, block, vx, vy);
		for (int32_t i = 0; i < block; ++i)
		{
			// A position without a value on either curve is left out: a gap in the curve, no dot.
			if (std::isnan(vx[i]) || std::isnan(vy[i]))
			{
				if (curve)
					runs.Gap();
				continue;
			}
			TPoint point;
			frame.MakePoint(vx[i], vy[i], point);
			if (curve)
				runs.Add(point);
			else
				points[dots++] = point;
		}
	}
	if (curve)
		runs.Finish();
	else if (dots > 0)
		PlotPoints(surface, points.get(), dots);
}

bool CXYCurvesGraphics::HitTest(const C2DPoint&) const
{
	return true;
}

CXYCurvesViewer::CXYCurvesViewer(const IConstCaptureCurve& xCurve, const IConstCaptureCurve& yCurve)
    : m_XViewer(xCurve), m_YViewer(yCurve), m_Painter(m_XViewer, m_YViewer)
{
	ConnectGraphics();
	SetMouseSensitive(false);
}

CXYCurvesViewer::~CXYCurvesViewer()
{
	DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
