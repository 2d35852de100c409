// The keyboard side of the XYZ scratch pad and of the image joystick: the arrows step x and y, the
// page keys step y by the page factor, "+" and "-" step z (against it when reversed), "d" resets all
// three and "e" asks for z's fine-edit dialog. A step key holds the gesture of the parameter it moves
// until the next accepted key-up, which ends the gestures the keys opened (not a drag's).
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

class CScratchPadKeyboardControl : public GUI::CKeyboardTarget
{
public:
	// Nothing is owned. The widget and the three controls must outlive the keyboard control; the inner
	// target receives every event afterwards.
	CScratchPadKeyboardControl(GUI::IKeyboardTarget* inner, GUI::CLightWidget& widget,
	                           Controls::IParamControl& xControl, Controls::IParamControl& yControl,
	                           Controls::IParamControl& zControl);
	// Ends the key gestures still open, as a lost focus does (its members do).
	~CScratchPadKeyboardControl() override = default;

	// Pixels of drag for the whole range, which a continuous control steps by one of; 0 leaves it
	// without a step.
	void SetXPixelRange(int pixels) { m_XPixelRange = static_cast<float>(pixels); }
	void SetYPixelRange(int pixels) { m_YPixelRange = static_cast<float>(pixels); }
	void SetZPixelRange(int pixels) { m_ZPixelRange = static_cast<float>(pixels); }
	float GetXPixelRange() const { return m_XPixelRange; }
	float GetYPixelRange() const { return m_YPixelRange; }
	float GetZPixelRange() const { return m_ZPixelRange; }
	// Whether z has a parameter of its own: only its fine-edit dialog depends on it.
	void SetZEnabled(bool enabled) { m_ZEnabled = enabled; }

	void OnKeyDown(const GUI::IKeyEvent& event) override;
	// Ends the keys' gestures only for a key this control takes.
	void OnKeyUp(const GUI::IKeyEvent& event) override;
	// The step keys, "d" and "e"; Shift alone and anything else are the inner target's.
	bool AcceptsKey(const GUI::IKeyEvent& event) override;
	// A key still held when the focus leaves gets no key-up here: its gesture ends now, and fine mode
	// with it.
	void OnFocusLost(const GUI::IEvent& event) override;

private:
	// Starts the gesture of the axis (0 x, 1 y, 2 z) and moves its position by the steps, scaled by
	// the page factor when asked.
	void Step(int axis, float steps, bool page);
	void EndKeyGestures();
	Controls::IParamControl& GetControl(int axis) const;

	GUI::CLightWidget* m_Widget;
	Controls::IParamControl* m_XControl;
	Controls::IParamControl* m_YControl;
	Controls::IParamControl* m_ZControl;
	float m_XPixelRange;
	float m_YPixelRange;
	float m_ZPixelRange;
	bool m_ZEnabled;
	CParamFineEditDialogOpener m_Dialog;
	// Per axis: a drag of the mouse may hold the others.
	CEditGesture m_KeyGestures[3];
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
