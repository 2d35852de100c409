// Whether a display widget is enabled, as an observable value: the meters show their inactive film
// strip while it is 0.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/IUpdate.h"
#include "Pellix/Core/TValue.h"

#include <cstdint>

namespace Pellix
{
namespace GUI
{
class ILightWidget;
}

namespace DataModel
{
namespace GUIWidgets
{

namespace InactiveWidget
{
enum EStateValue : int32_t
{
	Inactive = 0,
	Active = 1
};
} // namespace InactiveWidget

class CInactiveWidgetState : public Core::TValue<InactiveWidget::EStateValue>, public virtual Core::IUpdate
{
public:
	// The widget is not owned and must outlive the state (the state is one of its members). A widget
	// already disabled gives 0 from the start.
	explicit CInactiveWidgetState(GUI::ILightWidget& widget);
	~CInactiveWidgetState() override;

	// Runs on every change of the widget's state; only enabling and disabling change the value.
	void Update() override;

private:
	Core::TCommand<CInactiveWidgetState> m_UpdateCommand;
	GUI::ILightWidget* m_Widget;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
