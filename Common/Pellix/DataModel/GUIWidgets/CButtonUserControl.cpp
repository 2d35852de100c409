#include "Pellix/DataModel/GUIWidgets/CButtonUserControl.h"

#include "Pellix/DataModel/Controls/IParamViewer.h"
#include "Pellix/DataModel/GUIWidgets/IndexFunctions.h"
#include "Pellix/GUI/ILightWidget.h"

#include <cstdint>
#include <cstring>

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

bool ReadLoopAttribute(const char* value)
{
	return value == nullptr || std::strcmp(value, "false") != 0;
}

CButtonUserControl::CButtonUserControl(GUI::IMouseTarget* innerMouse, GUI::IKeyboardTarget* innerKeys,
                                       GUI::ILightWidget& widget, Controls::IParamControl& control,
                                       CPushableWidgetState& state)
    : CBasePushUserControl(innerMouse, innerKeys, widget, state), m_Control(&control), m_Loop(true)
{
}

void CButtonUserControl::Step()
{
	const float zoomed = m_Control->GetZoomedStepsCount();
	// Also NaN. The count is taken whole, as positions are; converting a float beyond the int range to an
	// int would be undefined.
	if (!(zoomed >= 2.0f))
		return;
	const int32_t count = zoomed >= 2147483520.0f ? INT32_MAX : static_cast<int32_t>(zoomed);
	const float last = static_cast<float>(count - 1);
	// A position between two steps counts as the nearer one.
	const int32_t index = PositionToIndex(m_Control->GetPosition(), count);
	if (static_cast<float>(index) < last)
		m_Control->SetPosition(static_cast<float>(index + 1) / last);
	else if (m_Loop)
		m_Control->SetPosition(0.0f);
}

bool CButtonUserControl::IsPushKey(const GUI::IKeyEvent& event) const
{
	return IsSwitchKey(event.GetKeyCode());
}

bool CButtonUserControl::IsResetKey(const GUI::IKeyEvent& event)
{
	return event.GetKeyCode() == GUI::kKeyCharacter && event.GetCharacter() == 'd';
}

void CButtonUserControl::BeginPress()
{
	m_PressGesture.Begin(*m_Control);
}

void CButtonUserControl::EndPress(bool commit)
{
	if (commit)
	{
		// In a gesture even when the one this press joined has ended.
		m_PressGesture.Begin(*m_Control);
		Step();
	}
	m_PressGesture.End();
}

void CButtonUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
	m_Control->SetFineMode(event.IsModifierDown(GUI::kModifierShift));
	if (!event.IsModifierDown(GUI::kModifierOption))
	{
		CBasePushUserControl::OnLeftButtonDown(event);
		return;
	}
	CEditGesture reset;
	reset.Begin(*m_Control);
	m_Control->ResetToDefault();
	reset.End();
	GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CButtonUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
	m_Control->SetFineMode(event.IsModifierDown(GUI::kModifierShift));
	CBasePushUserControl::OnLeftButtonUp(event);
}

void CButtonUserControl::OnRightButtonDown(const GUI::IMouseEvent& event)
{
	m_ResetGesture.Begin(*m_Control);
	m_Control->ResetToDefault();
	GUI::CMouseTarget::OnRightButtonDown(event);
}

void CButtonUserControl::OnRightButtonUp(const GUI::IMouseEvent& event)
{
	m_ResetGesture.End();
	GUI::CMouseTarget::OnRightButtonUp(event);
}

bool CButtonUserControl::AcceptsKey(const GUI::IKeyEvent& event)
{
	return IsResetKey(event) || CBasePushUserControl::AcceptsKey(event);
}

void CButtonUserControl::OnKeyDown(const GUI::IKeyEvent& event)
{
	// Keys still reach a disabled widget that keeps the focus.
	if (IsResetKey(event) && GetWidget().IsEnabled())
		m_Control->ResetToDefault();
	CBasePushUserControl::OnKeyDown(event);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
