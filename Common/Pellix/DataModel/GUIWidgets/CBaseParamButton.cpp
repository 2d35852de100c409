#include "Pellix/DataModel/GUIWidgets/CBaseParamButton.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

CBaseParamButton::CBaseParamButton(ICaptureParam& param)
    : m_Control(param), m_State(*this),
      m_UserControl(CLightWidget::GetCustomMouseTarget(), CLightWidget::GetCustomKeyboardTarget(), *this,
                    m_Control, m_State)
{
	// The keys go to the focus, which the button takes when the pointer enters it.
	SetAutoFocus(true);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
