// The rulers: the value labels of a scale, written at the axis's origin (the position of the
// parameter's default value) and at every step on both sides of it, each reading exactly like the
// parameter's own display text, unit included. CGUIRuler labels a parameter scale, CGUIXCurveRuler
// and CGUIYCurveRuler the X and the Y axis of a curve.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/DataModel/Controls/CBaseParamTextViewer.h"
#include "Pellix/DataModel/Controls/CCurveViewer.h"
#include "Pellix/DataModel/Controls/CParamViewerConfig.h"
#include "Pellix/DataModel/Objects/CCaptureParam.h"
#include "Pellix/GUI/CLightWidget.h"
#include "Pellix/Graphics/C2DGraphicsBase.h"
#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/CColor.h"
#include "Pellix/Graphics/CTextDrawer.h"
#include "Pellix/Graphics/IDrawSurface.h"
#include "Pellix/Graphics/IFont.h"

#include <memory>
#include <string>
#include <vector>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

// Each label is the text of a private parameter that takes the axis parameter's info and, label by
// label, the value the axis maps to the label's position: the labels are spaced evenly in position,
// not in value. Horizontal rulers write along the top edge from left to right, vertical ones along
// the right edge from bottom to top. Transparent; hit everywhere when made mouse sensitive.
class CGUIRulerGraphics : public Graphics::C2DGraphicsBase
{
public:
	// The axis is not owned and must outlive the painter.
	explicit CGUIRulerGraphics(const Controls::IParamViewerConfig& axis);
	~CGUIRulerGraphics() override;

	// These three repaint the whole ruler on a change only.
	// 0 horizontal, anything else vertical.
	void SetVertical(int vertical);
	// Pixels left free at both ends of the scale; a negative margin counts as 0.
	void SetMargin(int margin);
	int GetMargin() const { return m_Margin; }
	// Each label centred on its position instead of starting there.
	void SetCentered(bool centered);
	// Kept as a copy; always repaints.
	void SetFont(const Graphics::IFont& font);
	// Repaints when it differs from the labels' colour.
	void SetColor(const Graphics::CColor& color);
	// The ruler takes the height of the label text as it is measured now (when not 0), keeping its
	// width, whatever the orientation.
	void UpdateSize();
	// The axis changed: everything is drawn again.
	void OnConfigChanged();

	// The label formatting, which the skin's value-format attributes adjust.
	Controls::CParamTextViewer& GetLabelText() { return m_LabelText; }

	// The region is ignored; the surface origin is left at the last label (light widgets restore the
	// surface state around their painter).
	void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
	bool HitTest(const Core::C2DPoint& point) const override;
	bool IsTransparent() const override { return true; }

private:
	// The label drawer takes the size of its current text, measured on the painter's own small
	// surface: a surface made for each label would cost more than the measuring.
	void MeasureLabel() const;
	// The same for label `index` of a draw, whose size is kept for the next draw: as long as the
	// label reads the same, it is not measured again.
	void MeasureLabel(size_t index) const;

	int m_Vertical = 0;
	const Controls::IParamViewerConfig* m_Axis;
	// A draw sets the label's value, text and size label by label.
	mutable Objects::CCaptureParam m_LabelParam;
	int m_Margin = 0;
	bool m_Centered = true;
	mutable Controls::CParamTextViewer m_LabelText;
	mutable Graphics::CTextDrawer m_LabelDrawer;
	Core::TCommand<CGUIRulerGraphics> m_ConfigCommand;
	Graphics::CDIBBitmap m_MeasureBitmap;
	std::unique_ptr<Graphics::IDrawSurface> m_MeasureSurface;
	// The text and size of each label of the last draw, in drawing order; emptied with a new font.
	struct SMeasured
	{
		std::string text;
		Core::C2DPoint size;
	};
	mutable std::vector<SMeasured> m_Measured;
};

// The labels of a parameter scale with a configuration of its own.
class CGUIRuler : public GUI::CLightWidget
{
public:
	// The info must outlive the configuration or be replaced first.
	explicit CGUIRuler(const Objects::IConstParamInfo& info);
	~CGUIRuler() override;

	CGUIRulerGraphics* GetGraphics() override { return &m_Painter; }
	const CGUIRulerGraphics* GetGraphics() const override { return &m_Painter; }
	// What the connect commands bind to a parameter's info, and what the skin configures.
	Controls::CParamViewerConfig& GetConfig() { return m_Config; }

private:
	// The configuration first: the painter borrows it.
	Controls::CParamViewerConfig m_Config;
	CGUIRulerGraphics m_Painter;
};

// The labels of one axis of a curve, through a curve viewer of its own.
class CGUICurveRuler : public GUI::CLightWidget
{
public:
	~CGUICurveRuler() override;

	CGUIRulerGraphics* GetGraphics() override { return &m_Painter; }
	const CGUIRulerGraphics* GetGraphics() const override { return &m_Painter; }
	// What the connect commands bind to a model curve; also the axes the skin configures.
	Controls::CCurveViewer& GetViewer() { return m_Viewer; }

protected:
	// The curve is shown until the viewer is connected to another one; it must outlive that. The X
	// axis is labelled horizontally, the Y axis vertically.
	CGUICurveRuler(const IConstCaptureCurve& curve, bool yAxis);

private:
	// The viewer first: the painter borrows its axis.
	Controls::CCurveViewer m_Viewer;
	CGUIRulerGraphics m_Painter;
};

// The labels of a curve's X axis, horizontal.
class CGUIXCurveRuler : public CGUICurveRuler
{
public:
	explicit CGUIXCurveRuler(const IConstCaptureCurve& curve) : CGUICurveRuler(curve, false) {}
};

// The labels of a curve's Y axis, vertical.
class CGUIYCurveRuler : public CGUICurveRuler
{
public:
	explicit CGUIYCurveRuler(const IConstCaptureCurve& curve) : CGUICurveRuler(curve, true) {}
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
