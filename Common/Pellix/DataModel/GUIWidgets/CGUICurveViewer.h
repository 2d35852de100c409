// The curve graph: a display widget that draws a model curve (a frequency response, a transfer
// curve) through its curve viewer's axes as a line or as bars, horizontally or vertically, and
// publishes how many pixels its zoomed axes reach beyond it.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/DataModel/Controls/CCurveViewer.h"
#include "Pellix/DataModel/GUIWidgets/CPlotGraphicsBase.h"
#include "Pellix/GUI/CLightWidget.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

// Samples the curve along the X axis, evenly over the widget's width (its height when the viewer is
// vertical) or once per step of a stepped X axis; transparent everywhere off the curve.
class CCurveGraphics : public CPlotGraphicsBase
{
public:
	// The viewer is not owned and must outlive the painter.
	explicit CCurveGraphics(Controls::ICurveViewer& viewer);
	~CCurveGraphics() override;

	// Like the pen's setters, these repaint the whole graph on a change only.
	// Bars from the Y axis's default value instead of a line.
	void SetBarGraph(bool barGraph);
	// Samples per pixel along a continuous X axis; 0 or less draws nothing. NaN is ignored.
	void SetSampleRate(float rate);

	// (zoom − 1) × the extent of each axis: width for X, height for Y; they change with the zoom of
	// either axis and with the size.
	float GetXExtraPixels() const;
	float GetYExtraPixels() const;
	// The curve or an axis changed: everything is drawn again.
	void OnCurveChanged();

	void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
	// Near the line, or inside a bar, in the horizontal layout whatever the orientation.
	bool HitTest(const Core::C2DPoint& point) const override;
	bool IsTransparent() const override { return true; }

private:
	// Where the samples of one draw fall along the sampling axis.
	struct SSampling
	{
		int32_t count;
		float step;
	};

	// False when the draw has nothing to show.
	bool PlanSampling(SSampling& sampling) const;
	template <class TPoint> void DrawLine(Graphics::IDrawSurface& surface, const SSampling& sampling) const;
	template <class TPoint> void DrawBars(Graphics::IDrawSurface& surface, const SSampling& sampling) const;

	Controls::ICurveViewer* m_Viewer;
	bool m_BarGraph;
	float m_SampleRate;
	Core::TCommand<CCurveGraphics> m_ZoomCommand;
	Core::TCommand<CCurveGraphics> m_CurveCommand;
};

class CGUICurveViewer : public GUI::CLightWidget
{
public:
	// The curve is shown until the viewer is connected to another one; it must outlive that.
	explicit CGUICurveViewer(const IConstCaptureCurve& curve);
	~CGUICurveViewer() override;

	CCurveGraphics* GetGraphics() override { return &m_Painter; }
	const CCurveGraphics* GetGraphics() const override { return &m_Painter; }
	// What the connect commands bind to a model curve; also the axes the skin configures.
	Controls::CCurveViewer& GetViewer() { return m_Viewer; }

private:
	// The viewer first: the painter borrows it.
	Controls::CCurveViewer m_Viewer;
	CCurveGraphics m_Painter;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
