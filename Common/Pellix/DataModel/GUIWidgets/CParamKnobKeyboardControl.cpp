/*
 * Turns key presses into steps, resets and dialog openings on a parameter control. Every key-down
 * sets fine mode from Shift and may step through Step, which opens the key gesture before moving
 * the position by repeat count times the control's step. The next accepted key-up or a lost focus
 * ends that gesture. Each handler passes the event on to the base target last.
 */
#include "Pellix/DataModel/GUIWidgets/CParamKnobKeyboardControl.h"

#include "Pellix/DataModel/Controls/IParamViewer.h"
#include "Pellix/DataModel/GUIWidgets/ParamStepFunctions.h"
#include "Pellix/GUI/CLightWidget.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

CParamKnobKeyboardControl::CParamKnobKeyboardControl(GUI::IKeyboardTarget* inner, GUI::CLightWidget& widget,
                                                     Controls::IParamControl& control)
    : GUI::CKeyboardTarget(inner), m_Control(&control), m_PixelRange(60.0f), m_Widget(&widget)
{
}

bool CParamKnobKeyboardControl::AcceptsKey(const GUI::IKeyEvent& event)
{
	// Shift too: its presses and releases arrive as keys of their own.
	if (IsParamEditKey(event) || event.GetKeyCode() == GUI::kKeyShift)
		return true;
	return GUI::CKeyboardTarget::AcceptsKey(event);
}

void CParamKnobKeyboardControl::Step(float steps)
{
	// Begin comes before the move so that every change made by a key lies inside a gesture of the
	// control.
	m_KeyGesture.Begin(*m_Control);
	// Steps count positions, e.g. PageUp with 2 repeats and a factor of 10 moves by 20 position
	// steps.
	const float move = steps * GetPositionStep(*m_Control, m_PixelRange);
	// A control without a step keeps its value: setting its own position again could still move a
	// value that lies between positions.
	if (move != 0.0f)
		m_Control->SetPosition(m_Control->GetPosition() + move);
}

void CParamKnobKeyboardControl::OnKeyDown(const GUI::IKeyEvent& event)
{
	// Fine mode follows Shift on each key-down, before any step of this press is taken.
	m_Control->SetFineMode(event.IsModifierDown(GUI::kModifierShift));
	const float repeats = static_cast<float>(event.GetRepeatCount());
	switch (event.GetKeyCode())
	{
	case GUI::kKeyCharacter:
		switch (event.GetCharacter())
		{
		case '+':
			// "+" means a higher value, which on a reversed control is a lower position, hence the
			// negated count.
			Step(m_Control->IsReverse() ? -repeats : repeats);
			break;
		case '-':
			Step(m_Control->IsReverse() ? repeats : -repeats);
			break;
		case 'd':
		case 'D':
			m_Control->ResetToDefault();
			break;
		case 'e':
		case 'E':
			// A key carries no pointer point, so the dialog opens at the widget's own screen
			// position.
			m_Dialog.Open(*m_Widget, *m_Control, m_Widget->GetScreenPosition());
			break;
		default:
			break;
		}
		break;
	// The arrows follow the position, reversed or not.
	case GUI::kKeyUp:
	case GUI::kKeyRight:
		Step(repeats);
		break;
	case GUI::kKeyDown:
	case GUI::kKeyLeft:
		Step(-repeats);
		break;
	case GUI::kKeyPageUp:
		Step(repeats * m_Control->GetFactor());
		break;
	case GUI::kKeyPageDown:
		Step(-repeats * m_Control->GetFactor());
		break;
	default:
		break;
	}
	GUI::CKeyboardTarget::OnKeyDown(event);
}

void CParamKnobKeyboardControl::OnKeyUp(const GUI::IKeyEvent& event)
{
	m_Control->SetFineMode(event.IsModifierDown(GUI::kModifierShift));
	// Only accepted keys end the gesture, so releasing an unrelated key while a step key is held
	// keeps it open.
	if (AcceptsKey(event))
		m_KeyGesture.End();
	GUI::CKeyboardTarget::OnKeyUp(event);
}

void CParamKnobKeyboardControl::OnFocusLost(const GUI::IEvent& event)
{
	m_KeyGesture.End();
	m_Control->SetFineMode(false);
	GUI::CKeyboardTarget::OnFocusLost(event);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
