/*
 * Keeps the button's enabled state equal to the held action's: one listener follows the action's
 * enabled event, and the holder's before- and after-change events move that listener to the new
 * action and resync the state.
 */
#include "Pellix/DataModel/GUIWidgets/CBaseActionButton.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

// m_State and m_UserControl take m_Action and the widget by reference, so the header's member
// order has m_Action built first.
CBaseActionButton::CBaseActionButton(Objects::IConstAction& action)
    : m_Action(action), m_State(*this),
      m_UserControl(CLightWidget::GetCustomMouseTarget(), CLightWidget::GetCustomKeyboardTarget(), *this,
                    m_Action, m_State),
      m_ConnectedCommand(this, &CBaseActionButton::OnActionConnected),
      m_DisconnectingCommand(this, &CBaseActionButton::OnActionDisconnecting),
      m_EnabledCommand(this, &CBaseActionButton::OnActionEnabledChanged)
{
	m_Action->GetEnabledChangedEvent().AddListener(&m_EnabledCommand);
	Enable(m_Action->IsEnabled());
	// The keys go to the focus, which the button takes when the pointer enters it.
	SetAutoFocus(true);
	m_Action.GetAfterChangeEvent().AddListener(&m_ConnectedCommand);
	m_Action.GetBeforeChangeEvent().AddListener(&m_DisconnectingCommand);
}

CBaseActionButton::~CBaseActionButton()
{
	m_Action.GetAfterChangeEvent().RemoveListener(&m_ConnectedCommand);
	m_Action.GetBeforeChangeEvent().RemoveListener(&m_DisconnectingCommand);
	m_Action->GetEnabledChangedEvent().RemoveListener(&m_EnabledCommand);
}

void CBaseActionButton::OnActionDisconnecting()
{
	// Runs before the holder changes, while m_Action still yields the old action, so the listener
	// leaves the right one.
	m_Action->GetEnabledChangedEvent().RemoveListener(&m_EnabledCommand);
}

void CBaseActionButton::OnActionConnected()
{
	m_Action->GetEnabledChangedEvent().AddListener(&m_EnabledCommand);
	Enable(m_Action->IsEnabled());
}

void CBaseActionButton::OnActionEnabledChanged()
{
	Enable(m_Action->IsEnabled());
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
