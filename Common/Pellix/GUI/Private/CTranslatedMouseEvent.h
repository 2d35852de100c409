// A mouse event seen from a light widget: the position of the wrapped event moved by an offset (minus
// the widget's position in its host), everything else passed through. Lives on the stack for one
// forwarded notification.
#pragma once

#include "Pellix/GUI/IEvent.h"

namespace Pellix
{
namespace GUI
{
namespace Private
{

class CTranslatedMouseEvent : public virtual IMouseEvent
{
public:
	// The wrapped event is not owned and must outlive this one.
	explicit CTranslatedMouseEvent(const IMouseEvent& event) : m_Event(&event) {}
	CTranslatedMouseEvent(const IMouseEvent& event, const Core::C2DPoint& offset) : m_Offset(offset), m_Event(&event) {}

	void SetOffset(const Core::C2DPoint& offset)
	{
		m_Offset = offset;
		m_HasPosition = false;
	}

	INativeEvent& GetNativeEvent() const override { return m_Event->GetNativeEvent(); }
	// Read from the wrapped event once: the router and the widget both ask for the position of one
	// forwarded notification, and the wrapped event does not move while it is forwarded.
	Core::C2DPoint GetPosition() const override
	{
		if (!m_HasPosition)
		{
			m_Position = m_Event->GetPosition();
			m_Position += m_Offset;
			m_HasPosition = true;
		}
		return m_Position;
	}
	bool IsModifierDown(int modifier) const override { return m_Event->IsModifierDown(modifier); }
	bool IsButtonDown(int button) const override { return m_Event->IsButtonDown(button); }
	bool IsAnyButtonDown() const override { return m_Event->IsAnyButtonDown(); }

private:
	Core::C2DPoint m_Offset;
	const IMouseEvent* m_Event;
	mutable Core::C2DPoint m_Position = Core::C2DPoint(0, 0);
	mutable bool m_HasPosition = false;
};

} // namespace Private
} // namespace GUI
} // namespace Pellix
