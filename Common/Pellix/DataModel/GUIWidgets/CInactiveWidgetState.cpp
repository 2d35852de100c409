/*
 * Mirrors the widget's enabled flag as a value: 1 while enabled, 0 while disabled. The flag is
 * read again on every change of the widget's state.
 */
#include "Pellix/DataModel/GUIWidgets/CInactiveWidgetState.h"

#include "Pellix/GUI/ILightWidget.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

CInactiveWidgetState::CInactiveWidgetState(GUI::ILightWidget& widget)
    : Core::TValue<InactiveWidget::EStateValue>(InactiveWidget::Active),
      m_UpdateCommand(this, &CInactiveWidgetState::Update), m_Widget(&widget)
{
	m_Widget->GetWidgetState().GetValueChangedEvent().AddListener(&m_UpdateCommand);
	// Read once now, so the value is right before the first state change.
	Update();
}

CInactiveWidgetState::~CInactiveWidgetState()
{
	m_Widget->GetWidgetState().GetValueChangedEvent().RemoveListener(&m_UpdateCommand);
}

void CInactiveWidgetState::Update()
{
	SetValue(m_Widget->IsEnabled() ? InactiveWidget::Active : InactiveWidget::Inactive);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
