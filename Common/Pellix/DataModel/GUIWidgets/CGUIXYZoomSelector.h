// The XY zoom selector of a skin, laid over a two-dimensional view: the pointer's place follows as on
// the XY pad, and a rubber band dragged with the left button zooms both axes of the view to the part
// it encloses, through zoom factor and offset parameters that the skin links to the view.
#pragma once

#include "Pellix/DataModel/Controls/CParamControl.h"
#include "Pellix/DataModel/GUIWidgets/CGUIXYZoomSelectorGraphics.h"
#include "Pellix/DataModel/GUIWidgets/CGUIXYZoomSelectorMouseControl.h"
#include "Pellix/GUI/CLightWidget.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

class CGUIXYZoomSelector : public GUI::CLightWidget
{
public:
	// The parameters are edited until the controls are connected to others; they must outlive that.
	// The current zoom of each axis is read from the x and y controls' configuration.
	CGUIXYZoomSelector(ICaptureParam& xParam, ICaptureParam& yParam, ICaptureParam& xZoomParam,
	                   ICaptureParam& yZoomParam, ICaptureParam& xOffsetParam, ICaptureParam& yOffsetParam);
	~CGUIXYZoomSelector() override;

	CGUIXYZoomSelectorGraphics* GetGraphics() override { return &m_Painter; }
	const CGUIXYZoomSelectorGraphics* GetGraphics() const override { return &m_Painter; }
	GUI::IMouseTarget* GetCustomMouseTarget() override { return &m_MouseControl; }

	Controls::CParamControl& GetXControl() { return m_XControl; }
	Controls::CParamControl& GetYControl() { return m_YControl; }
	Controls::CParamControl& GetXZoomControl() { return m_XZoomControl; }
	Controls::CParamControl& GetYZoomControl() { return m_YZoomControl; }
	Controls::CParamControl& GetXOffsetControl() { return m_XOffsetControl; }
	Controls::CParamControl& GetYOffsetControl() { return m_YOffsetControl; }

private:
	Controls::CParamControl m_XControl;
	Controls::CParamControl m_YControl;
	Controls::CParamControl m_XZoomControl;
	Controls::CParamControl m_YZoomControl;
	Controls::CParamControl m_XOffsetControl;
	Controls::CParamControl m_YOffsetControl;
	CGUIXYZoomSelectorGraphics m_Painter;
	CGUIXYZoomSelectorMouseControl m_MouseControl;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
