#include "Pellix/DataModel/GUIWidgets/CGUIImageParamKnob.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{
const int32_t kDefaultImagesCount = 2;
}

CGUIImageParamKnob::CGUIImageParamKnob(ICaptureParam& param)
    : m_Control(param), m_State(*this), m_Painter(m_Control, m_State),
      m_MouseControl(CLightWidget::GetCustomMouseTarget(), *this, m_State, m_Control),
      m_KeyboardControl(CLightWidget::GetCustomKeyboardTarget(), *this, m_Control)
{
	ConnectGraphics();
	// The wheel and the keys go to the focus, which the knob takes when the pointer enters it.
	SetAutoFocus(true);
	m_Painter.SetImagesCount(kDefaultImagesCount);
}

CGUIImageParamKnob::~CGUIImageParamKnob()
{
	DisconnectGraphics();
}

void CGUIImageParamKnob::SetPixelRange(int pixels)
{
	m_MouseControl.SetPixelRange(pixels);
	m_KeyboardControl.SetPixelRange(pixels);
}

void CGUIImageParamKnob::SetHorizontal(bool horizontal)
{
	m_MouseControl.SetHorizontal(horizontal);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
