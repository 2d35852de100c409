// The press and release of a widget that acts while it is held or when it is let go (parameter and
// action buttons, toggle switches): the left button, the widget's own keys, and the pointer leaving and
// coming back during a press. The look of the pushable state shows the press; every press ends in one
// release, which commits only a press the look still showed at its end.
#pragma once

#include "Pellix/GUI/CKeyboardTarget.h"
#include "Pellix/GUI/CMouseTarget.h"

namespace Pellix
{
namespace GUI
{
class ILightWidget;
}

namespace DataModel
{
namespace GUIWidgets
{

class CPushableWidgetState;

class CBasePushUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget
{
public:
	// Nothing is owned. The widget and its state must outlive the control (they are members of the widget
	// declared before it); the inner targets receive every event after the control's own work.
	CBasePushUserControl(GUI::IMouseTarget* innerMouse, GUI::IKeyboardTarget* innerKeys,
	                     GUI::ILightWidget& widget, CPushableWidgetState& state);

	// A press starts only on an enabled widget that is not pressed already. A release ends a press
	// whatever the widget's state, so no press outlives it; it commits only when asked and when the look
	// shows the press at that moment (which a disabled widget never does).
	void SetPressed(bool press, bool commit);
	bool IsPressed() const;

	void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
	// Commits only over the widget.
	void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
	// The second press of a double click comes only as this notification: a whole click of its own.
	void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
	// Resumes a press that the pointer took away, never ends one.
	void OnMouseEnter(const GUI::IMouseEvent& event) override;
	// Releases without committing, and remembers the press for the pointer's return.
	void OnMouseLeave(const GUI::IEvent& event) override;

	void OnKeyDown(const GUI::IKeyEvent& event) override;
	// A push key commits wherever the pointer is.
	void OnKeyUp(const GUI::IKeyEvent& event) override;
	bool AcceptsKey(const GUI::IKeyEvent& event) override;
	// A key still held gets its key-up elsewhere: releases without committing.
	void OnFocusLost(const GUI::IEvent& event) override;

protected:
	// The keys that press while held.
	virtual bool IsPushKey(const GUI::IKeyEvent& event) const = 0;
	// The press begins, before the look turns pushed.
	virtual void BeginPress() = 0;
	// The press ends, committed or not, before the look comes back up.
	virtual void EndPress(bool commit) = 0;
	// After the look came back up; nothing by default.
	virtual void AfterRelease(bool commit);

	GUI::ILightWidget& GetWidget() const { return *m_Widget; }

private:
	void Release(bool commit);

	GUI::ILightWidget* m_Widget;
	CPushableWidgetState* m_State;
	bool m_PushedWhenLeft;
};

// Return, the arrows and the page keys: the codes 1 to 12 of the mask 0x1F82.
bool IsSwitchKey(int keyCode);

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
