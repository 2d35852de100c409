// The film-strip knob of a skin: shows the frame of a parameter's normalised position in the strip of
// its current look, and edits the parameter by drag, wheel, keys and default reset, each edit one
// gesture of its control that reaches the parameter.
#pragma once

#include "Pellix/DataModel/Controls/CParamControl.h"
#include "Pellix/DataModel/GUIWidgets/CParamKnobGraphics.h"
#include "Pellix/DataModel/GUIWidgets/CParamKnobKeyboardControl.h"
#include "Pellix/DataModel/GUIWidgets/CParamKnobMouseControl.h"
#include "Pellix/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Pellix/GUI/CLightWidget.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

class CGUIImageParamKnob : public GUI::CLightWidget
{
public:
	// The parameter is edited until the control is connected to another one; it must outlive that.
	// Starts with two frames per strip, so two positions.
	explicit CGUIImageParamKnob(ICaptureParam& param);
	~CGUIImageParamKnob() override;

	CParamKnobGraphics* GetGraphics() override { return &m_Painter; }
	const CParamKnobGraphics* GetGraphics() const override { return &m_Painter; }
	GUI::IMouseTarget* GetCustomMouseTarget() override { return &m_MouseControl; }
	GUI::IKeyboardTarget* GetCustomKeyboardTarget() override { return &m_KeyboardControl; }

	// What the connect commands bind to a model parameter, and what the skin's fine ratio and viewer
	// settings reach.
	Controls::CParamControl& GetControl() { return m_Control; }
	const CPushableWidgetState& GetState() const { return m_State; }
	// Where a skin publishes the pushed state.
	CPushableWidgetState& GetPushableState() { return m_State; }

	// Pixels of drag for the whole range, and one step of the keys of a continuous parameter.
	void SetPixelRange(int pixels);
	void SetHorizontal(bool horizontal);

private:
	// In this order: the state follows the widget, the painter follows the control and the state, and
	// the input controls use all three.
	Controls::CParamControl m_Control;
	CPushableWidgetState m_State;
	CParamKnobGraphics m_Painter;
	CParamKnobMouseControl m_MouseControl;
	CParamKnobKeyboardControl m_KeyboardControl;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
