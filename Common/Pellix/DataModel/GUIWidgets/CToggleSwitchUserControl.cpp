#include "Pellix/DataModel/GUIWidgets/CToggleSwitchUserControl.h"

#include "Pellix/DataModel/Controls/IParamViewer.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

CToggleSwitchUserControl::CToggleSwitchUserControl(GUI::IMouseTarget* innerMouse,
                                                   GUI::IKeyboardTarget* innerKeys, GUI::ILightWidget& widget,
                                                   Controls::IParamControl& control,
                                                   CPushableWidgetState& state)
    : CBasePushUserControl(innerMouse, innerKeys, widget, state), m_Control(&control)
{
}

CToggleSwitchUserControl::~CToggleSwitchUserControl()
{
	if (IsPressed())
		EndPress(false);
}

bool CToggleSwitchUserControl::IsPushKey(const GUI::IKeyEvent& event) const
{
	return IsSwitchKey(event.GetKeyCode());
}

void CToggleSwitchUserControl::BeginPress()
{
	m_PressGesture.Begin(*m_Control);
	m_Control->SetPosition(1.0f);
}

void CToggleSwitchUserControl::EndPress(bool)
{
	// Every release lets the switch go back, committed or not; in a gesture even when the one this press
	// joined has ended.
	m_PressGesture.Begin(*m_Control);
	m_Control->SetPosition(0.0f);
	m_PressGesture.End();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
