/*
 * Sets up what every parameter toggle switch shares: the parameter control, the pushed state, and
 * the user control that drives both.
 */
#include "Pellix/DataModel/GUIWidgets/CBaseParamToggleSwitch.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

CBaseParamToggleSwitch::CBaseParamToggleSwitch(ICaptureParam& param)
    : m_Control(param), m_State(*this),
      m_UserControl(CLightWidget::GetCustomMouseTarget(), CLightWidget::GetCustomKeyboardTarget(), *this,
                    m_Control, m_State)
{
	SetAutoFocus(true);
	// Two steps make the switch's whole range: position 0 is one end of the parameter, position 1
	// the other.
	m_Control.SetStepsCount(2);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
