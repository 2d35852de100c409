// Forwarding base of the skin's mouse controls: every notification goes to an optional inner target.
// A control overrides what it handles and calls the base for the rest, which hands it down the chain.
#pragma once

#include "Pellix/GUI/IInputTargets.h"

namespace Pellix
{
namespace GUI
{

class CMouseTarget : public virtual IMouseTarget
{
public:
	// The inner target is not owned; null makes every notification do nothing.
	explicit CMouseTarget(IMouseTarget* inner = nullptr) : m_Inner(inner) {}

	void OnLeftButtonDown(const IMouseEvent& event) override;
	void OnLeftButtonUp(const IMouseEvent& event) override;
	void OnLeftClick(const IMouseEvent& event) override;
	void OnLeftDoubleClick(const IMouseEvent& event) override;
	void OnRightButtonDown(const IMouseEvent& event) override;
	void OnRightButtonUp(const IMouseEvent& event) override;
	void OnRightClick(const IMouseEvent& event) override;
	void OnRightDoubleClick(const IMouseEvent& event) override;
	void OnMouseEnter(const IMouseEvent& event) override;
	void OnMouseMove(const IMouseEvent& event) override;
	void OnMouseHover(const IMouseEvent& event) override;
	void OnMouseLeave(const IEvent& event) override;
	void OnMouseDrag(const IMouseEvent& event) override;
	void OnMouseWheel(const IMouseWheelEvent& event) override;

private:
	IMouseTarget* m_Inner;
};

} // namespace GUI
} // namespace Pellix
