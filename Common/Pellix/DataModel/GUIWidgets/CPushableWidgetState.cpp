#include "Pellix/DataModel/GUIWidgets/CPushableWidgetState.h"

#include "Pellix/GUI/ILightWidget.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

CPushableWidgetState::CPushableWidgetState(GUI::ILightWidget& widget)
    : Core::TValue<PushableWidget::EStateValue>(PushableWidget::Normal),
      m_UpdateCommand(this, &CPushableWidgetState::Update), m_Widget(&widget), m_Pushed(false)
{
	// Enabling, focus and mouse over all change the widget's own state.
	m_Widget->GetWidgetState().GetValueChangedEvent().AddListener(&m_UpdateCommand);
	Update();
}

CPushableWidgetState::~CPushableWidgetState()
{
	m_Widget->GetWidgetState().GetValueChangedEvent().RemoveListener(&m_UpdateCommand);
}

void CPushableWidgetState::Update()
{
	PushableWidget::EStateValue look = PushableWidget::Normal;
	// A pushed widget keeps its look while the pointer leaves it during the press.
	if (!m_Widget->IsEnabled())
		look = PushableWidget::Disabled;
	else if (m_Pushed)
		look = PushableWidget::Pushed;
	else if (m_Widget->IsMouseOver())
		look = PushableWidget::MouseOver;
	else if (m_Widget->HasFocus())
		look = PushableWidget::Focused;
	SetValue(look);
}

void CPushableWidgetState::SetPushed(bool pushed)
{
	if (pushed == m_Pushed)
		return;
	m_Pushed = pushed;
	Update();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
