// What the image and the invisible parameter buttons share: the control of the stepped parameter, the
// look that shows a press and the input that steps it. The derived button adds its painter.
#pragma once

#include "Pellix/DataModel/Controls/CParamControl.h"
#include "Pellix/DataModel/GUIWidgets/CButtonUserControl.h"
#include "Pellix/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Pellix/GUI/CLightWidget.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

class CBaseParamButton : public GUI::CLightWidget
{
public:
	GUI::IMouseTarget* GetCustomMouseTarget() override { return &m_UserControl; }
	GUI::IKeyboardTarget* GetCustomKeyboardTarget() override { return &m_UserControl; }

	// What the connect commands bind to a model parameter, and what the skin's control settings reach.
	Controls::CParamControl& GetControl() { return m_Control; }
	const CPushableWidgetState& GetState() const { return m_State; }
	// Where a skin publishes the pushed state.
	CPushableWidgetState& GetPushableState() { return m_State; }
	CButtonUserControl& GetUserControl() { return m_UserControl; }

	// From the last position back to the first; on by default.
	void SetLoop(bool loop) { m_UserControl.SetLoop(loop); }

protected:
	// The parameter is stepped until the control is connected to another one; it must outlive that.
	explicit CBaseParamButton(ICaptureParam& param);
	~CBaseParamButton() override = default;


private:
	Controls::CParamControl m_Control;
	CPushableWidgetState m_State;
	CButtonUserControl m_UserControl;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
