#include "Pellix/DataModel/GUIWidgets/CGUIImageParamJoystick.h"

#include "Pellix/Layout/LayoutArithmetic.h"

#include <cstdint>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

CGUIImageParamJoystick::CGUIImageParamJoystick(ICaptureParam& xParam, ICaptureParam& yParam,
                                               ICaptureParam& zParam)
    : m_XControl(xParam), m_YControl(yParam), m_ZControl(zParam), m_State(*this),
      m_Painter(m_State, m_XControl, m_YControl),
      m_MouseControl(CLightWidget::GetCustomMouseTarget(), *this, m_XControl, m_YControl, m_ZControl),
      m_KeyboardControl(CLightWidget::GetCustomKeyboardTarget(), *this, m_XControl, m_YControl, m_ZControl),
      m_RangeCommand(this, &CGUIImageParamJoystick::OnPainterSizeChanged)
{
	ConnectGraphics();
	m_Painter.GetSizeChangedEvent().AddListener(&m_RangeCommand);
	m_Painter.GetMarginsChangedEvent().AddListener(&m_RangeCommand);
	// The wheel and the keys go to the focus, which the joystick takes when the pointer enters it.
	SetAutoFocus(true);
}

CGUIImageParamJoystick::~CGUIImageParamJoystick()
{
	DisconnectGraphics();
	m_Painter.GetSizeChangedEvent().RemoveListener(&m_RangeCommand);
	m_Painter.GetMarginsChangedEvent().RemoveListener(&m_RangeCommand);
}

void CGUIImageParamJoystick::SetZEnabled(bool enabled)
{
	m_MouseControl.SetZEnabled(enabled);
	m_KeyboardControl.SetZEnabled(enabled);
}

void CGUIImageParamJoystick::OnPainterSizeChanged()
{
	const Core::C2DPoint size = m_Painter.GetSize();
	// In 64 bits, then held to the int range: margins from a skin may be anything an int holds.
	const int32_t xRange = Layout::SaturateToInt(int64_t{size.x} - 2 * int64_t{m_Painter.GetHMargin()});
	const int32_t yRange = Layout::SaturateToInt(int64_t{size.y} - 2 * int64_t{m_Painter.GetVMargin()});
	m_MouseControl.SetXPixelRange(xRange);
	m_KeyboardControl.SetXPixelRange(xRange);
	m_MouseControl.SetYPixelRange(yRange);
	m_KeyboardControl.SetYPixelRange(yRange);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
