// What the image and the invisible toggle switches share: the control of the switched parameter, two
// positions, the look that shows the switch held and the input that holds it. The derived switch adds
// its painter.
#pragma once

#include "Pellix/DataModel/Controls/CParamControl.h"
#include "Pellix/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Pellix/DataModel/GUIWidgets/CToggleSwitchUserControl.h"
#include "Pellix/GUI/CLightWidget.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

class CBaseParamToggleSwitch : public GUI::CLightWidget
{
public:
	GUI::IMouseTarget* GetCustomMouseTarget() override { return &m_UserControl; }
	GUI::IKeyboardTarget* GetCustomKeyboardTarget() override { return &m_UserControl; }

	// What the connect commands bind to a model parameter, and what the skin's control settings reach.
	Controls::CParamControl& GetControl() { return m_Control; }
	const CPushableWidgetState& GetState() const { return m_State; }
	// Where a skin publishes the pushed state.
	CPushableWidgetState& GetPushableState() { return m_State; }

protected:
	// The parameter is switched until the control is connected to another one; it must outlive that.
	// With two steps, position 1 is the maximum (the minimum when reversed).
	explicit CBaseParamToggleSwitch(ICaptureParam& param);
	~CBaseParamToggleSwitch() override = default;


private:
	Controls::CParamControl m_Control;
	CPushableWidgetState m_State;
	CToggleSwitchUserControl m_UserControl;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
