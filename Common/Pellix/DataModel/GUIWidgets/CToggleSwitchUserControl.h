// The input of momentary switches: the parameter sits at position 1 while the left button or a switch
// key holds the switch, and back at position 0 once it is let go, in one gesture from press to release.
#pragma once

#include "Pellix/DataModel/GUIWidgets/CBasePushUserControl.h"
#include "Pellix/DataModel/GUIWidgets/CEditGesture.h"

namespace Pellix
{
namespace DataModel
{
namespace Controls
{
class IParamControl;
}

namespace GUIWidgets
{

class CToggleSwitchUserControl : public CBasePushUserControl
{
public:
	// Nothing is owned; the widget, the control and the state must outlive the user control.
	CToggleSwitchUserControl(GUI::IMouseTarget* innerMouse, GUI::IKeyboardTarget* innerKeys,
	                         GUI::ILightWidget& widget, Controls::IParamControl& control,
	                         CPushableWidgetState& state);
	// A switch taken down while held lets its parameter go back and ends the gesture.
	~CToggleSwitchUserControl() override;

protected:
	// Return, the arrows and the page keys; not Space, not Escape.
	bool IsPushKey(const GUI::IKeyEvent& event) const override;
	void BeginPress() override;
	void EndPress(bool commit) override;

private:
	Controls::IParamControl* m_Control;
	CEditGesture m_PressGesture;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
