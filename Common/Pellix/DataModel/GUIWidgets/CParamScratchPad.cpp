#include "Pellix/DataModel/GUIWidgets/CParamScratchPad.h"

#include "Pellix/Layout/LayoutArithmetic.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{

// Rounded half away from zero and held to the int range: a range of 2147483647 is stored as the float
// 2^31, which no int holds.
int RoundPixelRange(float range)
{
	const double value = range;
	return Layout::SaturateToInt(value < 0.0 ? value - 0.5 : value + 0.5);
}

} // namespace

CParamScratchPad::CParamScratchPad(ICaptureParam& xParam, ICaptureParam& yParam, ICaptureParam& zParam)
    : m_XControl(xParam), m_YControl(yParam), m_ZControl(zParam), m_Painter(true, true),
      m_MouseControl(CLightWidget::GetCustomMouseTarget(), *this, m_XControl, m_YControl, m_ZControl),
      m_KeyboardControl(CLightWidget::GetCustomKeyboardTarget(), *this, m_XControl, m_YControl, m_ZControl)
{
	// The wheel and the keys go to the focus, which the pad takes when the pointer enters it.
	SetAutoFocus(true);
}

void CParamScratchPad::SetXPixelRange(int pixels)
{
	m_MouseControl.SetXPixelRange(pixels);
	m_KeyboardControl.SetXPixelRange(pixels);
}

void CParamScratchPad::SetYPixelRange(int pixels)
{
	m_MouseControl.SetYPixelRange(pixels);
	m_KeyboardControl.SetYPixelRange(pixels);
}

void CParamScratchPad::SetZPixelRange(int pixels)
{
	m_MouseControl.SetZPixelRange(pixels);
	m_KeyboardControl.SetZPixelRange(pixels);
}

int CParamScratchPad::GetXPixelRange() const
{
	return RoundPixelRange(m_MouseControl.GetXPixelRange());
}

int CParamScratchPad::GetYPixelRange() const
{
	return RoundPixelRange(m_MouseControl.GetYPixelRange());
}

int CParamScratchPad::GetZPixelRange() const
{
	return RoundPixelRange(m_MouseControl.GetZPixelRange());
}

void CParamScratchPad::SetZEnabled(bool enabled)
{
	m_MouseControl.SetZEnabled(enabled);
	m_KeyboardControl.SetZEnabled(enabled);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
