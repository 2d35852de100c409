// The input of action buttons: a left click released over the button, or Return, runs the model action
// once, when the press ends. The right button and every other key do nothing.
#pragma once

#include "Pellix/Core/TConnectablePointer.h"
#include "Pellix/DataModel/GUIWidgets/CBasePushUserControl.h"
#include "Pellix/DataModel/Objects/IAction.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

class CActionButtonUserControl : public CBasePushUserControl
{
public:
	// Nothing is owned; the widget, the action holder and the state must outlive the user control. The
	// action run is the one the holder points at when the press ends.
	CActionButtonUserControl(GUI::IMouseTarget* innerMouse, GUI::IKeyboardTarget* innerKeys,
	                         GUI::ILightWidget& widget,
	                         Core::TConnectablePointer<Objects::IConstAction>& action,
	                         CPushableWidgetState& state);

protected:
	bool IsPushKey(const GUI::IKeyEvent& event) const override;
	void BeginPress() override;
	void EndPress(bool commit) override;
	// The action runs once the button looks up again (it may open a menu or a dialog).
	void AfterRelease(bool commit) override;

private:
	Core::TConnectablePointer<Objects::IConstAction>* m_Action;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
