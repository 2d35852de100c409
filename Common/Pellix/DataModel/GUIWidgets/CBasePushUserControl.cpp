#include "Pellix/DataModel/GUIWidgets/CBasePushUserControl.h"

#include "Pellix/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Pellix/GUI/ILightWidget.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

bool IsSwitchKey(int keyCode)
{
	const unsigned kSwitchKeys = 0x1F82u;
	return keyCode >= 0 && keyCode < 16 && ((kSwitchKeys >> keyCode) & 1u) != 0;
}

CBasePushUserControl::CBasePushUserControl(GUI::IMouseTarget* innerMouse, GUI::IKeyboardTarget* innerKeys,
                                           GUI::ILightWidget& widget, CPushableWidgetState& state)
    : GUI::CMouseTarget(innerMouse), GUI::CKeyboardTarget(innerKeys), m_Widget(&widget), m_State(&state),
      m_PushedWhenLeft(false)
{
}

bool CBasePushUserControl::IsPressed() const
{
	return m_State->IsPushed();
}

void CBasePushUserControl::SetPressed(bool press, bool commit)
{
	if (press)
	{
		// Keys still reach a disabled widget that keeps the focus: it takes no press.
		if (m_State->IsPushed() || !m_Widget->IsEnabled())
			return;
		BeginPress();
		m_State->SetPushed(true);
	}
	else if (m_State->IsPushed())
		Release(commit);
}

void CBasePushUserControl::Release(bool commit)
{
	// A widget disabled while held shows no pushed look: its press is dropped, not committed.
	const bool committed = commit && m_State->GetValue() == PushableWidget::Pushed;
	EndPress(committed);
	m_State->SetPushed(false);
	AfterRelease(committed);
}

void CBasePushUserControl::AfterRelease(bool) {}

void CBasePushUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event)
{
	SetPressed(true, true);
	GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CBasePushUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event)
{
	SetPressed(false, m_Widget->IsMouseOver());
	m_PushedWhenLeft = false;
	GUI::CMouseTarget::OnLeftButtonUp(event);
}

void CBasePushUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
	OnLeftButtonDown(event);
	OnLeftButtonUp(event);
	GUI::CMouseTarget::OnLeftDoubleClick(event);
}

void CBasePushUserControl::OnMouseEnter(const GUI::IMouseEvent& event)
{
	// Only resumes: a key held while the pointer passes over the widget keeps its press.
	if (m_PushedWhenLeft)
		SetPressed(true, false);
	GUI::CMouseTarget::OnMouseEnter(event);
}

void CBasePushUserControl::OnMouseLeave(const GUI::IEvent& event)
{
	m_PushedWhenLeft = m_State->IsPushed();
	SetPressed(false, false);
	GUI::CMouseTarget::OnMouseLeave(event);
}

bool CBasePushUserControl::AcceptsKey(const GUI::IKeyEvent& event)
{
	return IsPushKey(event) || GUI::CKeyboardTarget::AcceptsKey(event);
}

void CBasePushUserControl::OnKeyDown(const GUI::IKeyEvent& event)
{
	// A key repeat finds the press already made.
	if (IsPushKey(event))
		SetPressed(true, true);
	GUI::CKeyboardTarget::OnKeyDown(event);
}

void CBasePushUserControl::OnKeyUp(const GUI::IKeyEvent& event)
{
	if (IsPushKey(event))
	{
		SetPressed(false, true);
		// A key press that the pointer took away must not come back with the pointer once the key is up.
		m_PushedWhenLeft = false;
	}
	GUI::CKeyboardTarget::OnKeyUp(event);
}

void CBasePushUserControl::OnFocusLost(const GUI::IEvent& event)
{
	SetPressed(false, false);
	m_PushedWhenLeft = false;
	GUI::CKeyboardTarget::OnFocusLost(event);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
