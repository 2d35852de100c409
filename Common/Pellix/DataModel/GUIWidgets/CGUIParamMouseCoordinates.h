// The XY pad of a skin: an undrawn rectangle, usually laid over a plot, that publishes the pointer's
// place over it as two parameters while the pointer hovers; no click is needed.
#pragma once

#include "Pellix/DataModel/Controls/CParamControl.h"
#include "Pellix/DataModel/GUIWidgets/CMouseCoordinatesMouseControl.h"
#include "Pellix/GUI/CLightWidget.h"
#include "Pellix/Graphics/C2DEmptyGraphics.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

class CGUIParamMouseCoordinates : public GUI::CLightWidget
{
public:
	// The parameters are edited until the controls are connected to others; they must outlive that.
	// Size 0 × 0 until the skin or the layout gives it one.
	CGUIParamMouseCoordinates(ICaptureParam& xParam, ICaptureParam& yParam);

	Graphics::C2DEmptyGraphics* GetGraphics() override { return &m_Painter; }
	const Graphics::C2DEmptyGraphics* GetGraphics() const override { return &m_Painter; }
	GUI::IMouseTarget* GetCustomMouseTarget() override { return &m_MouseControl; }

	Controls::CParamControl& GetXControl() { return m_XControl; }
	Controls::CParamControl& GetYControl() { return m_YControl; }

private:
	Controls::CParamControl m_XControl;
	Controls::CParamControl m_YControl;
	// Never changes by itself, so the widget does not listen to it.
	Graphics::C2DEmptyGraphics m_Painter;
	CMouseCoordinatesMouseControl m_MouseControl;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
