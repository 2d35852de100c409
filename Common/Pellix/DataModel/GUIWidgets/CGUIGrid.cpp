#include "Pellix/DataModel/GUIWidgets/CGUIGrid.h"

#include "Pellix/DataModel/GUIWidgets/PlotFunctions.h"
#include "Pellix/DataModel/GUIWidgets/ScaleFunctions.h"
#include "Pellix/Graphics/IDrawSurface.h"
#include "Pellix/Layout/LayoutArithmetic.h"

#include <cmath>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{

using Core::C2DPoint;

// One axis of a draw: where its steps lie and how a position becomes a pixel.
struct SGridAxis
{
	// X: columns from the left, each line running down the widget. Y: rows from the bottom, each
	// line running across it.
	bool horizontal;
	// Pixels along the axis, and the length of its lines.
	int32_t extent;
	int32_t lineLength;
	float origin;
	float interval;
	int64_t subdivisions;

	// Column of position p, or row counted from the bottom; off the widget for far positions.
	int64_t Coordinate(float p) const
	{
		const int64_t pixel = ScalePixel(p * static_cast<float>(extent - 1));
		return horizontal ? pixel : int64_t{extent - 1} - pixel;
	}
	// Offset j of the subdivisions, measured from the step that closes their interval.
	int64_t SubdivisionOffset(int64_t j) const
	{
		return ScalePixel(static_cast<float>(j) * interval / static_cast<float>(subdivisions + 1) *
		                  static_cast<float>(extent - 1));
	}
	void DrawLine(Graphics::IDrawSurface& surface, int64_t coordinate) const
	{
		const int32_t c = Layout::SaturateToInt(coordinate);
		if (horizontal)
			surface.DrawLine(C2DPoint(c, 0), C2DPoint(c, lineLength));
		else
			surface.DrawLine(C2DPoint(0, c), C2DPoint(lineLength, c));
	}
};

void ApplyPen(Graphics::IDrawSurface& surface, const CGridGraphics::SPen& pen)
{
	surface.SetPenColor(pen.color);
	surface.SetPenStyle(pen.style);
}

// One walk away from the origin, in which coordinates move by `forward` (+1 or −1) as the items go
// on. reach is how far a coordinate lies from the widget's edge the walk enters at: below 0 the
// line is still before the widget, beyond extent − 1 past it.
class CGridWalk
{
public:
	CGridWalk(const SGridAxis& axis, int sign, const CGridGraphics::SPen& main,
	          const CGridGraphics::SPen& subdivision)
	    : m_Axis(axis), m_Sign(sign), m_Forward(axis.horizontal ? sign : -sign), m_Last(axis.extent - 1),
	      m_Main(main), m_Subdivision(subdivision)
	{
	}

	void Draw(Graphics::IDrawSurface& surface) const
	{
		const auto place = [this](int64_t k) { return Place(Reach(k)); };
		const auto pixel = [this](int64_t k) { return Reach(k); };
		// Inside the widget: the lines between the previous step and this one, then the step's own.
		const int64_t past = WalkScale(
		    place, pixel,
		    [this, &surface](int64_t k)
		    {
			    const int64_t reach = Reach(k);
			    DrawSubdivisions(surface, reach);
			    ApplyPen(surface, m_Main);
			    m_Axis.DrawLine(surface, Coordinate(reach));
		    },
		    int64_t{m_Axis.extent} + 1);
		// Past the edge: the lines of the interval that the edge cuts.
		if (past != 0)
			DrawSubdivisions(surface, Reach(past));
	}

private:
	int64_t Reach(int64_t k) const
	{
		const float p = m_Axis.origin + static_cast<float>(m_Sign * k) * m_Axis.interval;
		const int64_t c = m_Axis.Coordinate(p);
		return m_Forward > 0 ? c : m_Last - c;
	}
	int64_t Coordinate(int64_t reach) const { return m_Forward > 0 ? reach : m_Last - reach; }
	EScalePlace Place(int64_t reach) const
	{
		if (reach < 0)
			return kBeforeScale;
		return reach > m_Last ? kPastScale : kOnScale;
	}

	// The subdivisions of the interval closed by the step at `reach`, back towards the origin; only
	// those inside the widget, the pen set before the first.
	void DrawSubdivisions(Graphics::IDrawSurface& surface, int64_t reach) const
	{
		if (m_Axis.subdivisions <= 0)
			return;
		bool penSet = false;
		WalkScale(
		    [this, reach](int64_t j)
		    {
			    if (j > m_Axis.subdivisions)
				    return kPastScale;
			    // The offsets grow with j, so the lines move back from the edge the walk goes to:
			    // those beyond it come first, then those inside, then those behind the other edge.
			    const int64_t line = reach - m_Axis.SubdivisionOffset(j);
			    if (line > m_Last)
				    return kBeforeScale;
			    return line < 0 ? kPastScale : kOnScale;
		    },
		    [this](int64_t j) { return m_Axis.SubdivisionOffset(j); },
		    [&](int64_t j)
		    {
			    if (!penSet)
			    {
				    ApplyPen(surface, m_Subdivision);
				    penSet = true;
			    }
			    m_Axis.DrawLine(surface, Coordinate(reach - m_Axis.SubdivisionOffset(j)));
		    },
		    int64_t{m_Axis.extent} + 1);
	}

	const SGridAxis& m_Axis;
	int m_Sign;
	int m_Forward;
	int64_t m_Last;
	const CGridGraphics::SPen& m_Main;
	const CGridGraphics::SPen& m_Subdivision;
};

// The axis's positions: its zoomed step count, or one per pixel when it is continuous.
float PositionsCount(const Controls::IParamViewerConfig& axis, int32_t extent)
{
	const float count = axis.GetZoomedStepsCount();
	return count == -1.0f || std::isnan(count) ? static_cast<float>(extent) : count;
}

SGridAxis MakeAxis(const Controls::IParamViewerConfig& axis, bool horizontal, const C2DPoint& size,
                   float count, int subdivisions)
{
	SGridAxis made;
	made.horizontal = horizontal;
	made.extent = horizontal ? size.x : size.y;
	made.lineLength = horizontal ? size.y : size.x;
	made.origin = axis.GetDefaultPosition(false);
	made.interval = 1.0f / (count - 1.0f);
	made.subdivisions = subdivisions > 0 ? subdivisions : 0;
	return made;
}

void DrawSteps(Graphics::IDrawSurface& surface, const SGridAxis& axis, const CGridGraphics::SPen& main,
               const CGridGraphics::SPen& subdivision)
{
	// The same arithmetic from the origin in both directions anchors the steps at it.
	CGridWalk(axis, 1, main, subdivision).Draw(surface);
	CGridWalk(axis, -1, main, subdivision).Draw(surface);
}

} // namespace

CGridGraphics::CGridGraphics(const Controls::IParamViewerConfig& xAxis,
                             const Controls::IParamViewerConfig& yAxis)
    : m_XAxis(&xAxis), m_YAxis(&yAxis), m_ZoomCommand(this, &CGridGraphics::NotifyExtraPixelsChanged),
      m_ConfigCommand(this, &CGridGraphics::OnConfigChanged)
{
	m_XAxis->GetConfigChangedEvent().AddListener(&m_ConfigCommand);
	m_YAxis->GetConfigChangedEvent().AddListener(&m_ConfigCommand);
	GetSizeChangedEvent().AddListener(&m_ZoomCommand);
	m_XAxis->GetZoomChangedEvent().AddListener(&m_ZoomCommand);
	m_YAxis->GetZoomChangedEvent().AddListener(&m_ZoomCommand);
}

CGridGraphics::~CGridGraphics()
{
	m_XAxis->GetConfigChangedEvent().RemoveListener(&m_ConfigCommand);
	m_YAxis->GetConfigChangedEvent().RemoveListener(&m_ConfigCommand);
	GetSizeChangedEvent().RemoveListener(&m_ZoomCommand);
	m_XAxis->GetZoomChangedEvent().RemoveListener(&m_ZoomCommand);
	m_YAxis->GetZoomChangedEvent().RemoveListener(&m_ZoomCommand);
}

void CGridGraphics::SetPen(SPen& pen, const Graphics::CColor& color, int style)
{
	if (color == pen.color && style == pen.style)
		return;
	pen.color = color;
	pen.style = style;
	InvalidateAll();
}

void CGridGraphics::SetCount(int& stored, int count)
{
	if (count == stored)
		return;
	stored = count;
	InvalidateAll();
}

void CGridGraphics::SetFlag(bool& stored, bool value)
{
	if (value == stored)
		return;
	stored = value;
	InvalidateAll();
}

void CGridGraphics::SetColor(const Graphics::CColor& color)
{
	SetPen(m_MainPen, color, m_MainPen.style);
}

void CGridGraphics::SetPenStyle(int style)
{
	SetPen(m_MainPen, m_MainPen.color, style);
}

void CGridGraphics::SetOriginColor(const Graphics::CColor& color)
{
	SetPen(m_OriginPen, color, m_OriginPen.style);
}

void CGridGraphics::SetOriginPenStyle(int style)
{
	SetPen(m_OriginPen, m_OriginPen.color, style);
}

void CGridGraphics::SetSubdivColor(const Graphics::CColor& color)
{
	SetPen(m_SubdivPen, color, m_SubdivPen.style);
}

void CGridGraphics::SetSubdivPenStyle(int style)
{
	SetPen(m_SubdivPen, m_SubdivPen.color, style);
}

void CGridGraphics::SetXSubdivCount(int count)
{
	SetCount(m_XSubdivCount, count);
}

void CGridGraphics::SetYSubdivCount(int count)
{
	SetCount(m_YSubdivCount, count);
}

void CGridGraphics::SetXLinesVisible(bool visible)
{
	SetFlag(m_XLinesVisible, visible);
}

void CGridGraphics::SetYLinesVisible(bool visible)
{
	SetFlag(m_YLinesVisible, visible);
}

float CGridGraphics::GetXExtraPixels() const
{
	return ExtraPixels(m_XAxis->GetZoom(), GetSize().x);
}

float CGridGraphics::GetYExtraPixels() const
{
	return ExtraPixels(m_YAxis->GetZoom(), GetSize().y);
}

void CGridGraphics::NotifyExtraPixelsChanged()
{
	m_ExtraPixelsEvent.Notify();
}

void CGridGraphics::OnConfigChanged()
{
	InvalidateAll();
}

void CGridGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) const
{
	const C2DPoint size = GetSize();
	if (size.x < 1 || size.y < 1)
		return;
	surface.SaveState();
	surface.SetTransparentTextBackground(true);

	const float xCount = PositionsCount(*m_XAxis, size.x);
	const SGridAxis x = MakeAxis(*m_XAxis, true, size, xCount, m_XSubdivCount);
	if (m_XLinesVisible && xCount > 1.0f)
		DrawSteps(surface, x, m_MainPen, m_SubdivPen);

	const float yCount = PositionsCount(*m_YAxis, size.y);
	if (m_YLinesVisible && yCount > 1.0f)
	{
		const SGridAxis y = MakeAxis(*m_YAxis, false, size, yCount, m_YSubdivCount);
		ApplyPen(surface, m_OriginPen);
		y.DrawLine(surface, y.Coordinate(y.origin));
		DrawSteps(surface, y, m_MainPen, m_SubdivPen);
	}

	// Last, over every other line; an X axis of a single position still has its origin.
	if (m_XLinesVisible && xCount > 0.0f)
	{
		ApplyPen(surface, m_OriginPen);
		x.DrawLine(surface, x.Coordinate(x.origin));
	}
	surface.RestoreState();
}

bool CGridGraphics::HitTest(const C2DPoint&) const
{
	return true;
}

CGUIGrid::CGUIGrid(const Objects::IConstParamInfo& xInfo, const Objects::IConstParamInfo& yInfo)
    : m_XConfig(xInfo), m_YConfig(yInfo), m_Painter(m_XConfig, m_YConfig)
{
	ConnectGraphics();
	SetMouseSensitive(false);
}

CGUIGrid::~CGUIGrid()
{
	DisconnectGraphics();
}

CGUICurveGridViewer::CGUICurveGridViewer(const IConstCaptureCurve& curve)
    : m_Viewer(curve), m_Painter(m_Viewer.GetXAxisConfig(), m_Viewer.GetYAxisConfig())
{
	ConnectGraphics();
	SetMouseSensitive(false);
}

CGUICurveGridViewer::~CGUICurveGridViewer()
{
	DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
