// The grids drawn behind plots: for each of two axes a line at its origin (the position of the axis
// parameter's default value), lines at every step on both sides of it and, optionally, lines between
// the steps, each kind in a colour and pen style of its own. CGUIGrid draws the grid of two parameter
// scales, CGUICurveGridViewer that of a curve's two axes.
#pragma once

#include "Pellix/Core/CEventProvider.h"
#include "Pellix/Core/ICommand.h"
#include "Pellix/DataModel/Controls/CCurveViewer.h"
#include "Pellix/DataModel/Controls/CParamViewerConfig.h"
#include "Pellix/GUI/CLightWidget.h"
#include "Pellix/Graphics/C2DGraphicsBase.h"
#include "Pellix/Graphics/CColor.h"

#include <cstdint>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

// Vertical lines for the X axis (columns from the left), horizontal lines for the Y axis (rows from
// the bottom). The steps are anchored at each axis's origin and spaced evenly in position, so on a
// log scale or a response curve the values under the lines follow the axis's mapping. Transparent;
// hit everywhere when the widget is made mouse sensitive.
class CGridGraphics : public Graphics::C2DGraphicsBase
{
public:
	// The colour and pen style of one kind of line.
	struct SPen
	{
		Graphics::CColor color;
		int style = 0;
	};

	// The axes are not owned and must outlive the painter.
	CGridGraphics(const Controls::IParamViewerConfig& xAxis, const Controls::IParamViewerConfig& yAxis);
	~CGridGraphics() override;

	// Each setter repaints the whole grid on a change only. Pen styles: 0 solid, 1 dash, 2 dot,
	// 3 dash-dot, 4 dash-dot-dot.
	// The lines at the steps.
	void SetColor(const Graphics::CColor& color);
	void SetPenStyle(int style);
	// The line at each axis's origin.
	void SetOriginColor(const Graphics::CColor& color);
	void SetOriginPenStyle(int style);
	// The lines between two steps.
	void SetSubdivColor(const Graphics::CColor& color);
	void SetSubdivPenStyle(int style);
	// Lines between two steps of an axis; 0 or less draws none.
	void SetXSubdivCount(int count);
	void SetYSubdivCount(int count);
	// Off: none of the axis's lines, its origin line included.
	void SetXLinesVisible(bool visible);
	void SetYLinesVisible(bool visible);

	// (zoom − 1) × the extent of each axis: width for X, height for Y; they change with the zoom of
	// either axis and with the size.
	float GetXExtraPixels() const;
	float GetYExtraPixels() const;
	Core::IEventProvider& GetExtraPixelsChangedEvent() const { return m_ExtraPixelsEvent; }
	void NotifyExtraPixelsChanged();
	// An axis changed: everything is drawn again.
	void OnConfigChanged();

	void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
	bool HitTest(const Core::C2DPoint& point) const override;
	bool IsTransparent() const override { return true; }

private:
	void SetPen(SPen& pen, const Graphics::CColor& color, int style);
	void SetCount(int& stored, int count);
	void SetFlag(bool& stored, bool value);

	const Controls::IParamViewerConfig* m_XAxis;
	const Controls::IParamViewerConfig* m_YAxis;
	bool m_XLinesVisible = true;
	bool m_YLinesVisible = true;
	SPen m_MainPen;
	SPen m_OriginPen;
	SPen m_SubdivPen;
	mutable Core::CEventProvider m_ExtraPixelsEvent;
	int m_XSubdivCount = 0;
	int m_YSubdivCount = 0;
	Core::TCommand<CGridGraphics> m_ZoomCommand;
	Core::TCommand<CGridGraphics> m_ConfigCommand;
};

// The grid of two parameter scales, each with a configuration of its own.
class CGUIGrid : public GUI::CLightWidget
{
public:
	// The infos must outlive the configurations or be replaced first.
	CGUIGrid(const Objects::IConstParamInfo& xInfo, const Objects::IConstParamInfo& yInfo);
	~CGUIGrid() override;

	CGridGraphics* GetGraphics() override { return &m_Painter; }
	const CGridGraphics* GetGraphics() const override { return &m_Painter; }
	// What the connect commands bind to a parameter's info, and what the skin configures.
	Controls::CParamViewerConfig& GetXAxisConfig() { return m_XConfig; }
	Controls::CParamViewerConfig& GetYAxisConfig() { return m_YConfig; }

private:
	// The configurations first: the painter borrows them.
	Controls::CParamViewerConfig m_XConfig;
	Controls::CParamViewerConfig m_YConfig;
	CGridGraphics m_Painter;
};

// The grid of a curve's axes, drawn with the axis configurations of its own curve viewer.
class CGUICurveGridViewer : public GUI::CLightWidget
{
public:
	// The curve is shown until the viewer is connected to another one; it must outlive that.
	explicit CGUICurveGridViewer(const IConstCaptureCurve& curve);
	~CGUICurveGridViewer() override;

	CGridGraphics* GetGraphics() override { return &m_Painter; }
	const CGridGraphics* GetGraphics() const override { return &m_Painter; }
	// What the connect commands bind to a model curve; also the axes the skin configures.
	Controls::CCurveViewer& GetViewer() { return m_Viewer; }

private:
	// The viewer first: the painter borrows its axes.
	Controls::CCurveViewer m_Viewer;
	CGridGraphics m_Painter;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
