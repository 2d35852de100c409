/*
 * Defines each of the fourteen mouse notifications of the forwarding base with one macro. Each one
 * calls the same notification on the inner target when there is one, so a control that overrides
 * only some notifications still passes the rest down the chain.
 */
#include "Pellix/GUI/CMouseTarget.h"

namespace Pellix
{
namespace GUI
{

// Name is both the method being defined and the one called on the inner target, so each
// notification reaches its own counterpart one level down. A null inner target leaves the body
// empty in effect.
#define PELLIX_FORWARD_MOUSE(Name, EventType)                                                                   \
	void CMouseTarget::Name(const EventType& event)                                                          \
	{                                                                                                        \
		if (m_Inner != nullptr)                                                                              \
			m_Inner->Name(event);                                                                            \
	}

PELLIX_FORWARD_MOUSE(OnLeftButtonDown, IMouseEvent)
PELLIX_FORWARD_MOUSE(OnLeftButtonUp, IMouseEvent)
PELLIX_FORWARD_MOUSE(OnLeftClick, IMouseEvent)
PELLIX_FORWARD_MOUSE(OnLeftDoubleClick, IMouseEvent)
PELLIX_FORWARD_MOUSE(OnRightButtonDown, IMouseEvent)
PELLIX_FORWARD_MOUSE(OnRightButtonUp, IMouseEvent)
PELLIX_FORWARD_MOUSE(OnRightClick, IMouseEvent)
PELLIX_FORWARD_MOUSE(OnRightDoubleClick, IMouseEvent)
PELLIX_FORWARD_MOUSE(OnMouseEnter, IMouseEvent)
PELLIX_FORWARD_MOUSE(OnMouseMove, IMouseEvent)
PELLIX_FORWARD_MOUSE(OnMouseHover, IMouseEvent)
PELLIX_FORWARD_MOUSE(OnMouseLeave, IEvent)
PELLIX_FORWARD_MOUSE(OnMouseDrag, IMouseEvent)
PELLIX_FORWARD_MOUSE(OnMouseWheel, IMouseWheelEvent)

#undef PELLIX_FORWARD_MOUSE

} // namespace GUI
} // namespace Pellix
