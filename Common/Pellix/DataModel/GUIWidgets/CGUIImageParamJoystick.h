// The image joystick of a skin: a thumb image moved inside a rectangle by two parameters, x and y,
// and dragged, stepped and reset with the scratch pad's input, which also edits a third parameter z
// that does not move the thumb. Dragging across the free area covers the whole range of x and y.
#pragma once

#include "Pellix/Core/ICommand.h"
#include "Pellix/DataModel/Controls/CParamControl.h"
#include "Pellix/DataModel/GUIWidgets/CImageJoystickGraphics.h"
#include "Pellix/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Pellix/DataModel/GUIWidgets/CScratchPadKeyboardControl.h"
#include "Pellix/DataModel/GUIWidgets/CScratchPadMouseControl.h"
#include "Pellix/GUI/CLightWidget.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

class CGUIImageParamJoystick : public GUI::CLightWidget
{
public:
	// The parameters are edited until the controls are connected to others; they must outlive that.
	CGUIImageParamJoystick(ICaptureParam& xParam, ICaptureParam& yParam, ICaptureParam& zParam);
	~CGUIImageParamJoystick() override;

	CImageJoystickGraphics* GetGraphics() override { return &m_Painter; }
	const CImageJoystickGraphics* GetGraphics() const override { return &m_Painter; }
	GUI::IMouseTarget* GetCustomMouseTarget() override { return &m_MouseControl; }
	GUI::IKeyboardTarget* GetCustomKeyboardTarget() override { return &m_KeyboardControl; }

	Controls::CParamControl& GetXControl() { return m_XControl; }
	Controls::CParamControl& GetYControl() { return m_YControl; }
	Controls::CParamControl& GetZControl() { return m_ZControl; }
	const CPushableWidgetState& GetState() const { return m_State; }
	// What the skin publishes as the pushed state.
	CPushableWidgetState& GetPushableState() { return m_State; }
	// Off when z has no parameter of its own: its fine-edit dialog is then not offered.
	void SetZEnabled(bool enabled);

private:
	// The pixel ranges of x and y follow the free area: the painter's size less both margins.
	void OnPainterSizeChanged();

	Controls::CParamControl m_XControl;
	Controls::CParamControl m_YControl;
	Controls::CParamControl m_ZControl;
	CPushableWidgetState m_State;
	CImageJoystickGraphics m_Painter;
	CScratchPadMouseControl m_MouseControl;
	CScratchPadKeyboardControl m_KeyboardControl;
	Core::TCommand<CGUIImageParamJoystick> m_RangeCommand;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
