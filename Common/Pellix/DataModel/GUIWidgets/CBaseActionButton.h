// What the image and the invisible action buttons share: the reconnectable action, the look that shows
// a press, the input that runs the action, and the widget's enabled state following the action's. The
// derived button adds its painter.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/Core/TConnectablePointer.h"
#include "Pellix/DataModel/GUIWidgets/CActionButtonUserControl.h"
#include "Pellix/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Pellix/DataModel/Objects/IAction.h"
#include "Pellix/GUI/CLightWidget.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

class CBaseActionButton : public GUI::CLightWidget
{
public:
	GUI::IMouseTarget* GetCustomMouseTarget() override { return &m_UserControl; }
	GUI::IKeyboardTarget* GetCustomKeyboardTarget() override { return &m_UserControl; }

	// What the connect commands point at a model action; every Connect moves the enabled subscription.
	Core::TConnectablePointer<Objects::IConstAction>& GetAction() { return m_Action; }
	const CPushableWidgetState& GetState() const { return m_State; }
	// What the skin publishes as the button's pushed state.
	CPushableWidgetState& GetPushableState() { return m_State; }
	CActionButtonUserControl& GetUserControl() { return m_UserControl; }

protected:
	// The action is run until the holder is connected to another one; it must outlive that. The widget
	// is enabled exactly while the action is.
	explicit CBaseActionButton(Objects::IConstAction& action);
	~CBaseActionButton() override;

private:
	void OnActionConnected();
	void OnActionDisconnecting();
	void OnActionEnabledChanged();

	Core::TConnectablePointer<Objects::IConstAction> m_Action;
	CPushableWidgetState m_State;
	CActionButtonUserControl m_UserControl;
	Core::TCommand<CBaseActionButton> m_ConnectedCommand;
	Core::TCommand<CBaseActionButton> m_DisconnectingCommand;
	Core::TCommand<CBaseActionButton> m_EnabledCommand;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
