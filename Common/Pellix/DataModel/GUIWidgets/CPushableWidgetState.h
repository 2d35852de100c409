// The look of a widget that can be pressed, as an observable value: disabled, normal, focused, mouse
// over or pushed, from the light widget's own state and a pushed flag that the widget's controls hold
// while a press lasts. Painters pick the image of the look from it.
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

namespace PushableWidget
{
// Also the slots of the state images.
enum EStateValue : int32_t
{
	Disabled = 0,
	Normal = 1,
	Focused = 2,
	MouseOver = 3,
	Pushed = 4
};
} // namespace PushableWidget

class CPushableWidgetState : public Core::TValue<PushableWidget::EStateValue>, public virtual Core::IUpdate
{
public:
	// The widget is not owned and must outlive the state (the state is one of its members).
	explicit CPushableWidgetState(GUI::ILightWidget& widget);
	~CPushableWidgetState() override;

	// Disabled wins, then pushed, mouse over and focus; fires only when the look changes.
	void Update() override;
	void SetPushed(bool pushed);
	bool IsPushed() const { return m_Pushed; }

private:
	Core::TCommand<CPushableWidgetState> m_UpdateCommand;
	GUI::ILightWidget* m_Widget;
	bool m_Pushed;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
