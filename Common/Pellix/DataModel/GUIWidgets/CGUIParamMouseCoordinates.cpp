/*
 * Builds the XY pad, whose mouse control feeds the pointer's place into the two controls.
 */
#include "Pellix/DataModel/GUIWidgets/CGUIParamMouseCoordinates.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

// Members are built in declared order, so both controls and the painter exist before the mouse
// control takes them.
CGUIParamMouseCoordinates::CGUIParamMouseCoordinates(ICaptureParam& xParam, ICaptureParam& yParam)
    : m_XControl(xParam), m_YControl(yParam), m_Painter(true, true),
      m_MouseControl(CLightWidget::GetCustomMouseTarget(), m_Painter, m_XControl, m_YControl)
{
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
