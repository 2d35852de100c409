#include "Pellix/DataModel/GUIWidgets/CSkinLinearParamSlider.h"

#include "Pellix/Layout/LayoutArithmetic.h"

#include <algorithm>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

CSkinLinearParamSlider::CSkinLinearParamSlider(ICaptureParam& param)
    : m_Control(param), m_State(*this), m_Painter(m_Control, GetWidgetState()),
      m_MouseTarget(CLightWidget::GetCustomMouseTarget(), *this, m_State, m_Control, m_Painter),
      m_KeyboardTarget(CLightWidget::GetCustomKeyboardTarget(), *this, m_Control),
      m_PixelRangeCommand(this, &CSkinLinearParamSlider::UpdatePixelRange)
{
	m_Painter.OnStateChanged();
	m_Painter.OnPositionChanged();
	// The wheel and the keys go to the focus, which the slider takes when the pointer enters it.
	SetAutoFocus(true);
	ConnectGraphics();
	m_Painter.GetCourse().GetSizeChangedEvent().AddListener(&m_PixelRangeCommand);
}

CSkinLinearParamSlider::~CSkinLinearParamSlider()
{
	DisconnectGraphics();
	m_Painter.GetCourse().GetSizeChangedEvent().RemoveListener(&m_PixelRangeCommand);
}

void CSkinLinearParamSlider::SetPixelRange(int pixels)
{
	m_MouseTarget.SetPixelRange(pixels);
	m_KeyboardTarget.SetPixelRange(pixels);
}

void CSkinLinearParamSlider::SetHorizontal(bool horizontal)
{
	m_Painter.GetCourse().SetHorizontal(horizontal);
	m_MouseTarget.SetHorizontal(horizontal);
}

void CSkinLinearParamSlider::UpdatePixelRange()
{
	// A course shorter than its margins would give a negative range, and every drag would run
	// backwards: such a course gets an inert drag instead.
	SetPixelRange(Layout::SaturateToInt(std::max<int64_t>(m_Painter.GetCourse().GetCourseLength(), 0)));
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
