// The keyboard side of a knob-like parameter widget: "+" and "-" step along the parameter (against it
// when reversed), the arrows step up and down, the page keys step by the control's page factor, "d"
// resets to the default, "e" opens the fine-edit dialog and Shift alone switches fine mode. A step key
// holds one gesture of the control from its key-down to the next accepted key-up; a gesture that the
// mouse opened (a drag) is the mouse's, and no key-up ends it.
#pragma once

#include "Pellix/DataModel/GUIWidgets/CEditGesture.h"
#include "Pellix/DataModel/GUIWidgets/CParamFineEditDialogOpener.h"
#include "Pellix/GUI/CKeyboardTarget.h"

namespace Pellix
{
namespace GUI
{
class CLightWidget;
}

namespace DataModel
{
namespace Controls
{
class IParamControl;
}

namespace GUIWidgets
{

class CParamKnobKeyboardControl : public GUI::CKeyboardTarget
{
public:
	// Nothing is owned. The widget and the control must outlive the keyboard control; the inner target
	// receives every event afterwards.
	CParamKnobKeyboardControl(GUI::IKeyboardTarget* inner, GUI::CLightWidget& widget,
	                          Controls::IParamControl& control);
	// Ends a key gesture still open, as a lost focus does (its member does).
	~CParamKnobKeyboardControl() override = default;

	// Pixels of drag for the whole range, which a continuous control steps by one of; 0 leaves it
	// without a step.
	void SetPixelRange(int pixels) { m_PixelRange = static_cast<float>(pixels); }
	float GetPixelRange() const { return m_PixelRange; }

	void OnKeyDown(const GUI::IKeyEvent& event) override;
	// Ends the keys' gesture only for a key this control takes.
	void OnKeyUp(const GUI::IKeyEvent& event) override;
	// The step keys, "d", "e" and Shift (whose presses and releases arrive as keys of their own);
	// anything else is the inner target's.
	bool AcceptsKey(const GUI::IKeyEvent& event) override;
	// A key still held when the focus leaves gets no key-up here: its gesture ends now, and fine mode
	// with it.
	void OnFocusLost(const GUI::IEvent& event) override;

private:
	// Starts the key's gesture and moves the position by the given number of steps.
	void Step(float steps);

	Controls::IParamControl* m_Control;
	float m_PixelRange;
	CParamFineEditDialogOpener m_Dialog;
	GUI::CLightWidget* m_Widget;
	CEditGesture m_KeyGesture;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
