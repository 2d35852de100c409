/*
 * Turns key events into edits of three parameter controls. Each key-down sets fine mode on all
 * three from Shift, then steps one axis inside that axis's key gesture, resets all three, or opens
 * z's dialog at the widget's centre. Every event is then passed to the base target. Key-up and
 * focus loss end the open key gestures first and only then set fine mode again.
 */
#include "Pellix/DataModel/GUIWidgets/CScratchPadKeyboardControl.h"

#include "Pellix/DataModel/Controls/IParamViewer.h"
#include "Pellix/DataModel/GUIWidgets/ParamStepFunctions.h"
#include "Pellix/GUI/CLightWidget.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

namespace
{
// Axis indexes shared by GetControl, the pixel-range array in Step and m_KeyGestures; they must
// stay 0, 1 and 2 to index those three-element arrays.
const int kX = 0;
const int kY = 1;
const int kZ = 2;
} // namespace

CScratchPadKeyboardControl::CScratchPadKeyboardControl(GUI::IKeyboardTarget* inner, GUI::CLightWidget& widget,
                                                       Controls::IParamControl& xControl,
                                                       Controls::IParamControl& yControl,
                                                       Controls::IParamControl& zControl)
    : GUI::CKeyboardTarget(inner), m_Widget(&widget), m_XControl(&xControl), m_YControl(&yControl),
      m_ZControl(&zControl), m_XPixelRange(40.0f), m_YPixelRange(40.0f), m_ZPixelRange(40.0f),
      m_ZEnabled(true)
{
}

Controls::IParamControl& CScratchPadKeyboardControl::GetControl(int axis) const
{
	// Any axis other than 0 or 1 falls through to z.
	return axis == kX ? *m_XControl : axis == kY ? *m_YControl : *m_ZControl;
}

void CScratchPadKeyboardControl::EndKeyGestures()
{
	for (CEditGesture& gesture : m_KeyGestures)
		gesture.End();
}

bool CScratchPadKeyboardControl::AcceptsKey(const GUI::IKeyEvent& event)
{
	// Not Shift alone, unlike the knob: its release ends no gesture here.
	return IsParamEditKey(event) || GUI::CKeyboardTarget::AcceptsKey(event);
}

void CScratchPadKeyboardControl::Step(int axis, float steps, bool page)
{
	// Built in axis order, so pixelRanges[axis] belongs to GetControl(axis).
	const float pixelRanges[] = {m_XPixelRange, m_YPixelRange, m_ZPixelRange};
	Controls::IParamControl& control = GetControl(axis);
	// Begun on every key-down, including repeats; the gesture stays open until a key-up or a focus
	// loss ends it.
	m_KeyGestures[axis].Begin(control);
	// If GetPositionStep gives 0.025 for this axis, a repeat count of 3 moves the position by
	// 0.075, and a page key multiplies that by the control's factor.
	float move = steps * GetPositionStep(control, pixelRanges[axis]);
	if (page)
		move *= control.GetFactor();
	// A control without a step keeps its value: setting its own position again could still move a
	// value that lies between positions.
	if (move != 0.0f)
		control.SetPosition(control.GetPosition() + move);
}

void CScratchPadKeyboardControl::OnKeyDown(const GUI::IKeyEvent& event)
{
	const bool shift = event.IsModifierDown(GUI::kModifierShift);
	// Set before any step, so GetPositionStep sees the step counts of the current fine mode.
	m_XControl->SetFineMode(shift);
	m_YControl->SetFineMode(shift);
	m_ZControl->SetFineMode(shift);
	const float repeats = static_cast<float>(event.GetRepeatCount());
	switch (event.GetKeyCode())
	{
	case GUI::kKeyCharacter:
		switch (event.GetCharacter())
		{
		case '+':
			Step(kZ, m_ZControl->IsReverse() ? -repeats : repeats, false);
			break;
		case '-':
			Step(kZ, m_ZControl->IsReverse() ? repeats : -repeats, false);
			break;
		case 'd':
		case 'D':
			// All three are reset, even when z has no parameter of its own; m_ZEnabled is checked
			// only for "e".
			m_XControl->ResetToDefault();
			m_YControl->ResetToDefault();
			m_ZControl->ResetToDefault();
			break;
		case 'e':
		case 'E':
			if (m_ZEnabled)
			{
				// The centre of the widget on the screen.
				Core::C2DPoint at = m_Widget->GetScreenPosition();
				const Core::C2DPoint size = m_Widget->GetSize();
				// Integer halving: a screen position of (100, 50) and a size of (41, 20) give
				// (120, 60).
				at.x += size.x / 2;
				at.y += size.y / 2;
				m_Dialog.Open(*m_Widget, *m_ZControl, at);
			}
			break;
		default:
			break;
		}
		break;
	// The arrows and page keys follow the position, reversed or not.
	case GUI::kKeyUp:
		Step(kY, repeats, false);
		break;
	case GUI::kKeyDown:
		Step(kY, -repeats, false);
		break;
	case GUI::kKeyRight:
		Step(kX, repeats, false);
		break;
	case GUI::kKeyLeft:
		Step(kX, -repeats, false);
		break;
	case GUI::kKeyPageUp:
		Step(kY, repeats, true);
		break;
	case GUI::kKeyPageDown:
		Step(kY, -repeats, true);
		break;
	default:
		break;
	}
	// Reached for every key, whether it was taken here or not.
	GUI::CKeyboardTarget::OnKeyDown(event);
}

void CScratchPadKeyboardControl::OnKeyUp(const GUI::IKeyEvent& event)
{
	// The same test that takes a key, so releasing an unrelated key leaves the gestures open.
	if (AcceptsKey(event))
		EndKeyGestures();
	// After the stop: leaving fine mode changes the step counts of the controls.
	const bool shift = event.IsModifierDown(GUI::kModifierShift);
	m_XControl->SetFineMode(shift);
	m_YControl->SetFineMode(shift);
	m_ZControl->SetFineMode(shift);
	GUI::CKeyboardTarget::OnKeyUp(event);
}

void CScratchPadKeyboardControl::OnFocusLost(const GUI::IEvent& event)
{
	EndKeyGestures();
	// Off regardless of Shift, since no key-up will come to read the modifier.
	m_XControl->SetFineMode(false);
	m_YControl->SetFineMode(false);
	m_ZControl->SetFineMode(false);
	GUI::CKeyboardTarget::OnFocusLost(event);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
