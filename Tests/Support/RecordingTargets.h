// Mouse and keyboard targets that record each notification by name ("LeftButtonDown(3,4)",
// "MouseLeave", "AcceptsKey(1)"), for chains of forwarding targets and for controls plugged into
// widgets. The keyboard target accepts keys when told to.
#pragma once

#include "Pellix/GUI/IInputTargets.h"

#include <string>

namespace PellixTest
{

// Each handler appends one entry to a single comma-separated log. Pointer events add their
// position, so a press at (3,4) logs "LeftButtonDown(3,4)". The wheel adds its delta instead of a
// position, and MouseLeave adds no argument at all.
class CRecordingMouseTarget : public virtual Pellix::GUI::IMouseTarget
{
public:
	void OnLeftButtonDown(const Pellix::GUI::IMouseEvent& event) override { Record("LeftButtonDown", event); }
	void OnLeftButtonUp(const Pellix::GUI::IMouseEvent& event) override { Record("LeftButtonUp", event); }
	void OnLeftClick(const Pellix::GUI::IMouseEvent& event) override { Record("LeftClick", event); }
	void OnLeftDoubleClick(const Pellix::GUI::IMouseEvent& event) override { Record("LeftDoubleClick", event); }
	void OnRightButtonDown(const Pellix::GUI::IMouseEvent& event) override { Record("RightButtonDown", event); }
	void OnRightButtonUp(const Pellix::GUI::IMouseEvent& event) override { Record("RightButtonUp", event); }
	void OnRightClick(const Pellix::GUI::IMouseEvent& event) override { Record("RightClick", event); }
	void OnRightDoubleClick(const Pellix::GUI::IMouseEvent& event) override { Record("RightDoubleClick", event); }
	void OnMouseEnter(const Pellix::GUI::IMouseEvent& event) override { Record("MouseEnter", event); }
	void OnMouseMove(const Pellix::GUI::IMouseEvent& event) override { Record("MouseMove", event); }
	void OnMouseHover(const Pellix::GUI::IMouseEvent& event) override { Record("MouseHover", event); }
	// The leave notification carries a plain event with no position, so its entry is the bare
	// name.
	void OnMouseLeave(const Pellix::GUI::IEvent&) override { Record("MouseLeave"); }
	void OnMouseDrag(const Pellix::GUI::IMouseEvent& event) override { Record("MouseDrag", event); }
	void OnMouseWheel(const Pellix::GUI::IMouseWheelEvent& event) override
	{
		Record("MouseWheel(" + std::to_string(event.GetDelta()) + ")");
	}

	// Returns everything logged since the previous take and empties the log, so each check sees
	// only the new notifications. It returns "" when nothing arrived.
	std::string TakeLog()
	{
		std::string log = m_Log;
		m_Log.clear();
		return log;
	}

private:
	void Record(const char* name, const Pellix::GUI::IMouseEvent& event)
	{
		const Pellix::Core::C2DPoint position = event.GetPosition();
		Record(std::string(name) + "(" + std::to_string(position.x) + "," + std::to_string(position.y) + ")");
	}
	// Only entries after the first get a separator. Logging "MouseEnter(1,2)" after "MouseLeave"
	// gives "MouseLeave, MouseEnter(1,2)".
	void Record(const std::string& entry) { m_Log += (m_Log.empty() ? "" : ", ") + entry; }

	std::string m_Log;
};

class CRecordingKeyboardTarget : public virtual Pellix::GUI::IKeyboardTarget
{
public:
	// By default every AcceptsKey query is answered yes.
	explicit CRecordingKeyboardTarget(bool accepts = true) : m_Accepts(accepts) {}

	void OnKeyDown(const Pellix::GUI::IKeyEvent& event) override { Record("KeyDown", event); }
	void OnKeyUp(const Pellix::GUI::IKeyEvent& event) override { Record("KeyUp", event); }
	void OnKeyChar(const Pellix::GUI::IKeyEvent& event) override { Record("KeyChar", event); }
	// The query is logged as well as answered, so a test sees both that a target was asked and
	// what it said.
	bool AcceptsKey(const Pellix::GUI::IKeyEvent& event) override
	{
		Record("AcceptsKey", event);
		return m_Accepts;
	}
	void OnFocusGained(const Pellix::GUI::IEvent&) override { Record("FocusGained"); }
	void OnFocusLost(const Pellix::GUI::IEvent&) override { Record("FocusLost"); }

	// Affects only the AcceptsKey answers that come after it.
	void SetAccepts(bool accepts) { m_Accepts = accepts; }
	std::string TakeLog()
	{
		std::string log = m_Log;
		m_Log.clear();
		return log;
	}

private:
	void Record(const char* name, const Pellix::GUI::IKeyEvent& event)
	{
		// Key entries carry the key code, as in "KeyDown(65)".
		Record(std::string(name) + "(" + std::to_string(event.GetKeyCode()) + ")");
	}
	void Record(const std::string& entry) { m_Log += (m_Log.empty() ? "" : ", ") + entry; }

	bool m_Accepts;
	std::string m_Log;
};

} // namespace PellixTest
