/*
 * Builds the zoom selector's six parameter controls, its band painter and the mouse control that
 * drives them, with the painter connected as the widget's graphics from construction to
 * destruction.
 */
#include "Pellix/DataModel/GUIWidgets/CGUIXYZoomSelector.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

// The mouse control takes the base widget's own mouse target and borrows the painter and the x and
// y controls, which are declared before it and so already exist.
CGUIXYZoomSelector::CGUIXYZoomSelector(ICaptureParam& xParam, ICaptureParam& yParam,
                                       ICaptureParam& xZoomParam, ICaptureParam& yZoomParam,
                                       ICaptureParam& xOffsetParam, ICaptureParam& yOffsetParam)
    : m_XControl(xParam), m_YControl(yParam), m_XZoomControl(xZoomParam), m_YZoomControl(yZoomParam),
      m_XOffsetControl(xOffsetParam), m_YOffsetControl(yOffsetParam),
      m_MouseControl(CLightWidget::GetCustomMouseTarget(), m_Painter, m_XControl, m_YControl, *this)
{
	ConnectGraphics();
}

CGUIXYZoomSelector::~CGUIXYZoomSelector()
{
	DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
