// The XY curves graph: a display widget that samples two model curves at the same positions t from
// 0 to 1 and plots the figure (x(t), y(t)) they trace, as dots or as a joined curve.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/DataModel/Controls/CCurveViewer.h"
#include "Pellix/DataModel/GUIWidgets/CPlotGraphicsBase.h"
#include "Pellix/GUI/CLightWidget.h"

#include <cstdint>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

// The X viewer's curve gives the horizontal coordinate, the Y viewer's the vertical one; each is
// read through its own viewer's Y axis. Hit everywhere, transparent everywhere off the figure.
class CXYCurvesGraphics : public CPlotGraphicsBase
{
public:
	// Held as an int: the model value may hand over any number, and every one other than kCurve is
	// a valid request for dots.
	enum EGraphStyle : int
	{
		kDots = 0,
		// Joins the points in the order of t.
		kCurve = 1
	};

	// Neither viewer is owned; both must outlive the painter.
	CXYCurvesGraphics(Controls::ICurveViewer& xViewer, Controls::ICurveViewer& yViewer);
	~CXYCurvesGraphics() override;

	// Like the pen's setters, these repaint the whole graph on a change only.
	// Any value other than kCurve draws dots.
	void SetCurveStyle(EGraphStyle style);
	EGraphStyle IsCurveStyle() const { return m_CurveStyle; }
	// Positions t sampled on both curves; kept as given (the model value reads it back), a draw takes
	// at most kMaxXYPositions of them and fewer than 2 draw nothing.
	void SetPositionsCount(int32_t count);
	int32_t GetPositionsCount() const { return m_PositionsCount; }

	// (zoom − 1) × extent of the X viewer's Y axis over the width and the Y viewer's over the height;
	// they change with the zoom of either viewer and with the size.
	float GetXExtraPixels() const;
	float GetYExtraPixels() const;
	// Either curve or one of the four axes changed: everything is drawn again.
	void OnCurvesChanged();

	void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
	bool HitTest(const Core::C2DPoint& point) const override;
	bool IsTransparent() const override { return true; }

private:
	// TSampler gives both viewers' positions for a block of positions t.
	template <class TPoint, class TSampler>
	void DrawPositions(Graphics::IDrawSurface& surface, int32_t count, const TSampler& sampler) const;

	Controls::ICurveViewer* m_XViewer;
	Controls::ICurveViewer* m_YViewer;
	EGraphStyle m_CurveStyle;
	int32_t m_PositionsCount;
	Core::TCommand<CXYCurvesGraphics> m_ZoomCommand;
	Core::TCommand<CXYCurvesGraphics> m_CurvesCommand;
};

class CXYCurvesViewer : public GUI::CLightWidget
{
public:
	// Both curves are shown until the viewers are connected to others; they must outlive that.
	CXYCurvesViewer(const IConstCaptureCurve& xCurve, const IConstCaptureCurve& yCurve);
	~CXYCurvesViewer() override;

	CXYCurvesGraphics* GetGraphics() override { return &m_Painter; }
	const CXYCurvesGraphics* GetGraphics() const override { return &m_Painter; }
	// What the connect commands bind to the model curves; also the axes the skin configures.
	Controls::CCurveViewer& GetXViewer() { return m_XViewer; }
	Controls::CCurveViewer& GetYViewer() { return m_YViewer; }

private:
	// The viewers first: the painter borrows them.
	Controls::CCurveViewer m_XViewer;
	Controls::CCurveViewer m_YViewer;
	CXYCurvesGraphics m_Painter;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
