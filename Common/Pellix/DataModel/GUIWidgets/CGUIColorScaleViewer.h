// The colour scale: a legend strip of a parameter scale whose colour at each position is that of the
// parameter value found there, from a low colour at the minimum to a high colour at the maximum,
// so a parameter with steps shows one band per step.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/DataModel/Controls/CParamViewerConfig.h"
#include "Pellix/GUI/CLightWidget.h"
#include "Pellix/Graphics/C2DGraphicsBase.h"
#include "Pellix/Graphics/CBitmap.h"
#include "Pellix/Graphics/CColor.h"
#include "Pellix/Graphics/CHSVColorGradient.h"

#include <cstdint>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

// Strip pixels per draw, the longest side a bitmap can have: a larger step count merges
// neighbouring steps, which the stretched draw could not show apart anyway.
const int32_t kMaxColorScalePixels = 32767;

// Computes one row (or column) of colours into a strip bitmap, one pixel per position along the
// scale or per zoomed step, and stretches it over the widget. The colour follows the value through
// the configuration (log scale, response curve, zoom), interpolated in HSV. Opaque, hit everywhere.
class CColorScaleGraphics : public Graphics::C2DGraphicsBase
{
public:
	// The configuration is not owned and must outlive the painter.
	explicit CColorScaleGraphics(const Controls::IParamViewerConfig& config);
	~CColorScaleGraphics() override;

	// The colour of the minimum and of the maximum; both repaint even when the colour is the same.
	void SetLowColor(const Graphics::CColor& color);
	void SetHighColor(const Graphics::CColor& color);
	// 0: minimum on the left; 1: minimum at the bottom. Repaints on a change only.
	void SetOrientation(int orientation);
	// The configuration changed: everything is drawn again.
	void OnConfigChanged();

	void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) const override;
	bool HitTest(const Core::C2DPoint& point) const override;
	bool IsTransparent() const override { return false; }

private:
	Core::TCommand<CColorScaleGraphics> m_ConfigCommand;
	int m_Orientation = 0;
	const Controls::IParamViewerConfig* m_Config;
	Graphics::CHSVColorGradient m_Gradient;
	// Kept from one draw to the next; it only grows along the scale.
	mutable Graphics::CDIBBitmap m_Strip;
};

class CGUIColorScaleViewer : public GUI::CLightWidget
{
public:
	// The info must outlive the configuration or be replaced first.
	explicit CGUIColorScaleViewer(const Objects::IConstParamInfo& info);
	~CGUIColorScaleViewer() override;

	CColorScaleGraphics* GetGraphics() override { return &m_Painter; }
	const CColorScaleGraphics* GetGraphics() const override { return &m_Painter; }
	// What the connect commands bind to a parameter's info, and what the skin configures.
	Controls::CParamViewerConfig& GetConfig() { return m_Config; }

private:
	// The configuration first: the painter borrows it.
	Controls::CParamViewerConfig m_Config;
	CColorScaleGraphics m_Painter;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
