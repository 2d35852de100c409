// Forwarding base of the skin's keyboard controls: every notification goes to an optional inner target;
// without one no key is accepted.
#pragma once

#include "Pellix/GUI/IInputTargets.h"

namespace Pellix
{
namespace GUI
{

class CKeyboardTarget : public virtual IKeyboardTarget
{
public:
	// The inner target is not owned and may be null.
	explicit CKeyboardTarget(IKeyboardTarget* inner = nullptr) : m_Inner(inner) {}

	void OnKeyDown(const IKeyEvent& event) override;
	void OnKeyUp(const IKeyEvent& event) override;
	void OnKeyChar(const IKeyEvent& event) override;
	// False without an inner target.
	bool AcceptsKey(const IKeyEvent& event) override;
	void OnFocusGained(const IEvent& event) override;
	void OnFocusLost(const IEvent& event) override;

private:
	IKeyboardTarget* m_Inner;
};

} // namespace GUI
} // namespace Pellix
