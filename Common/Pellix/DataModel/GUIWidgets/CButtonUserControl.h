// The input of parameter buttons: every click, Return, arrow or page key steps the parameter to its next
// position, from the last back to the first unless looping is off, in one gesture from press to
// release. Option-click, a right click and "d" reset it to its default.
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

class CButtonUserControl : public CBasePushUserControl
{
public:
	// Nothing is owned; the widget, the control and the state must outlive the user control.
	CButtonUserControl(GUI::IMouseTarget* innerMouse, GUI::IKeyboardTarget* innerKeys,
	                   GUI::ILightWidget& widget, Controls::IParamControl& control,
	                   CPushableWidgetState& state);
	// A button taken down while held, or during a right-click reset, ends that gesture without a step
	// (its members do).
	~CButtonUserControl() override = default;

	void SetLoop(bool loop) { m_Loop = loop; }
	bool IsLoop() const { return m_Loop; }

	// Shift makes the step a fine one; Option resets instead of pressing.
	void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
	void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
	// A reset gesture from the press to the release.
	void OnRightButtonDown(const GUI::IMouseEvent& event) override;
	void OnRightButtonUp(const GUI::IMouseEvent& event) override;

	// Also "d", lowercase only, which resets without a gesture.
	bool AcceptsKey(const GUI::IKeyEvent& event) override;
	void OnKeyDown(const GUI::IKeyEvent& event) override;

protected:
	bool IsPushKey(const GUI::IKeyEvent& event) const override;
	void BeginPress() override;
	void EndPress(bool commit) override;

private:
	static bool IsResetKey(const GUI::IKeyEvent& event);
	// To the next position of the control's zoomed steps; continuous and one-position controls stay.
	void Step();

	Controls::IParamControl* m_Control;
	bool m_Loop;
	// From the press to the release, and from the right press to its release.
	CEditGesture m_PressGesture;
	CEditGesture m_ResetGesture;
};

// The loop option of a skin's "loop" attribute (null when absent): off only for "false" exactly, so
// "False" or "no" keep looping.
bool ReadLoopAttribute(const char* value);

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
