/*
 * Routes the host native widget's mouse and keyboard input into a tree of light widgets. The input
 * manager holds the focused and capturing widgets, the mouse router holds the root and the hovered
 * widget, and the keyboard router sends every key to the focused widget; all three share that
 * state through the router. A mouse target is found by walking the tree from the last child back,
 * and each event is passed on translated into the target's coordinates. The constructor attaches
 * the root, and DetachRoot and Forget clear the stored pointers before a widget or the router goes
 * away.
 */
#include "Pellix/GUI/CLightWidgetRouter.h"

#include "Pellix/GUI/ILightWidget.h"
#include "Pellix/GUI/IWidget.h"
#include "Pellix/GUI/Private/CEvent.h"
#include "Pellix/GUI/Private/CTranslatedMouseEvent.h"
#include "Pellix/Graphics/I2DGraphics.h"

#include <memory>

namespace Pellix
{
namespace GUI
{

using Core::C2DPoint;
using Private::CTranslatedMouseEvent;

namespace
{

// The event in the widget's own coordinates.
CTranslatedMouseEvent TranslatedFor(const IMouseEvent& event, const ILightWidget& widget)
{
	// The offset is the negated absolute position, so a widget at absolute (30, 20) sees a host
	// point (35, 25) as (5, 5).
	C2DPoint offset = widget.GetAbsolutePosition();
	offset.Negate();
	return CTranslatedMouseEvent(event, offset);
}

// Whether the held widget is the given one or lies below it. Only the held widget and its ancestors are
// asked; the given widget may be half-destroyed and is only compared.
bool IsWithin(const ILightWidget* held, const ILightWidget& widget)
{
	// A null held widget gives false; otherwise the walk climbs parent links until it meets the
	// widget or runs out.
	for (const ILightWidget* ancestor = held; ancestor != nullptr; ancestor = ancestor->GetParent())
	{
		if (ancestor == &widget)
			return true;
	}
	return false;
}

bool Contains(const ILightWidget& widget, const C2DPoint& point)
{
	// The rectangle sits in the parent's coordinates: the widget's position with its painter's
	// size, which is (0, 0) without a painter.
	const Graphics::I2DGraphics* painter = widget.GetGraphics();
	const C2DPoint size = painter != nullptr ? painter->GetSize() : C2DPoint(0, 0);
	const C2DPoint position = widget.GetPosition();
	return Core::C2DRectangle(position.x, position.y, size.x, size.y).Contains(point);
}

} // namespace

// ---- input manager

ILightWidget* CLightWidgetRouter::CInputManager::SetFocus(ILightWidget* widget)
{
	// The loss is told before the host's focus changes, and a widget set again while focused hears
	// no loss. m_Focus is stored first so that a gain arriving through the keyboard router already
	// finds the new widget.
	ILightWidget* previous = m_Focus;
	m_Focus = widget;
	if (widget != previous && previous != nullptr)
		previous->GetKeyboardTarget()->OnFocusLost(Private::CDummyEvent());
	const bool has = m_Host->HasFocus();
	const bool want = widget != nullptr;
	if (has != want)
		m_Host->SetFocus(want);
	else if (widget != nullptr)
		// The host has the focus already, so no native notification will come: the gain is told here,
		// also to a widget that had the focus.
		widget->GetKeyboardTarget()->OnFocusGained(Private::CDummyEvent());
	return previous;
}

ILightWidget* CLightWidgetRouter::CInputManager::SetCapture(ILightWidget* widget)
{
	// Only stored: capturing or releasing notifies nobody.
	ILightWidget* previous = m_Capture;
	m_Capture = widget;
	return previous;
}

void CLightWidgetRouter::CInputManager::ForgetWidget(const ILightWidget& widget)
{
	// The router clears focus, capture, hover and root for the widget and its subtree.
	m_Router->Forget(widget);
}

// ---- mouse router

ILightWidget* CLightWidgetRouter::CMouseTarget::FindAt(const IMouseEvent& event) const
{
	// The event's position is in host coordinates; without a root nothing is found.
	return m_Root != nullptr ? FindWidgetAt(*m_Root, event.GetPosition()) : nullptr;
}

ILightWidget* CLightWidgetRouter::CMouseTarget::GetPressedTarget(const IMouseEvent& event) const
{
	// While a widget holds the capture it gets the event wherever the pointer is.
	ILightWidget* capture = m_Manager->GetCapture();
	return capture != nullptr ? capture : FindAt(event);
}

void CLightWidgetRouter::CMouseTarget::Press(const IMouseEvent& event,
                                             void (IMouseTarget::*notification)(const IMouseEvent&))
{
	ILightWidget* target = GetPressedTarget(event);
	// Capture goes to the pressed target; a press over nothing clears it. A second button pressed
	// during a capture keeps the captured widget, since GetPressedTarget returns it.
	m_Manager->SetCapture(target);
	// The press marks its target as under the pointer, as a move there would: it becomes the hovered
	// widget, so that moving or dragging off it brings its leave, and the widget hovered before leaves.
	if (ILightWidget* hovered = m_Hovered; hovered != target)
	{
		m_Hovered = target;
		if (hovered != nullptr)
			hovered->GetMouseTarget()->OnMouseLeave(Private::CEvent(event.GetNativeEvent()));
	}
	// The pressed widget gets the event in its own coordinates.
	if (target != nullptr)
		(target->GetMouseTarget()->*notification)(TranslatedFor(event, *target));
}

void CLightWidgetRouter::CMouseTarget::Release(const IMouseEvent& event,
                                               void (IMouseTarget::*notification)(const IMouseEvent&),
                                               void (IMouseTarget::*click)(const IMouseEvent&))
{
	ILightWidget* capture = m_Manager->GetCapture();
	ILightWidget* target = capture != nullptr ? capture : FindAt(event);
	if (target != nullptr)
	{
		const CTranslatedMouseEvent translated = TranslatedFor(event, *target);
		IMouseTarget* mouse = target->GetMouseTarget();
		(mouse->*notification)(translated);
		// Only what was pressed is clicked: a release over a widget that was not pressed is no click.
		if (target == capture)
			(mouse->*click)(translated);
	}
	// Capture lasts while any button is still down: releasing left while right is held keeps it,
	// so the right release also reaches and clicks the same widget.
	if (!event.IsAnyButtonDown())
		m_Manager->SetCapture(nullptr);
}

void CLightWidgetRouter::CMouseTarget::OnLeftButtonDown(const IMouseEvent& event)
{
	Press(event, &IMouseTarget::OnLeftButtonDown);
}

void CLightWidgetRouter::CMouseTarget::OnLeftButtonUp(const IMouseEvent& event)
{
	Release(event, &IMouseTarget::OnLeftButtonUp, &IMouseTarget::OnLeftClick);
}

// The platform's click is dropped; clicks are made in Release from the button-up instead.
void CLightWidgetRouter::CMouseTarget::OnLeftClick(const IMouseEvent&)
{
}

void CLightWidgetRouter::CMouseTarget::OnLeftDoubleClick(const IMouseEvent& event)
{
	// Double clicks follow capture like presses but leave the capture and hover unchanged.
	ILightWidget* target = GetPressedTarget(event);
	if (target != nullptr)
		target->GetMouseTarget()->OnLeftDoubleClick(TranslatedFor(event, *target));
}

void CLightWidgetRouter::CMouseTarget::OnRightButtonDown(const IMouseEvent& event)
{
	Press(event, &IMouseTarget::OnRightButtonDown);
}

void CLightWidgetRouter::CMouseTarget::OnRightButtonUp(const IMouseEvent& event)
{
	Release(event, &IMouseTarget::OnRightButtonUp, &IMouseTarget::OnRightClick);
}

void CLightWidgetRouter::CMouseTarget::OnRightClick(const IMouseEvent&)
{
}

void CLightWidgetRouter::CMouseTarget::OnRightDoubleClick(const IMouseEvent& event)
{
	ILightWidget* target = GetPressedTarget(event);
	if (target != nullptr)
		target->GetMouseTarget()->OnRightDoubleClick(TranslatedFor(event, *target));
}

void CLightWidgetRouter::CMouseTarget::OnMouseEnter(const IMouseEvent& event)
{
	// The platform's enter starts a new hover: whatever was hovered before gets no leave.
	m_Hovered = FindAt(event);
	if (m_Hovered != nullptr)
		m_Hovered->GetMouseTarget()->OnMouseEnter(TranslatedFor(event, *m_Hovered));
}

void CLightWidgetRouter::CMouseTarget::OnMouseMove(const IMouseEvent& event)
{
	ILightWidget* capture = m_Manager->GetCapture();
	ILightWidget* target = capture != nullptr ? capture : FindAt(event);
	// Without a capture, captured is false and the hovered widget is compared with the widget
	// under the pointer.
	const bool captured = target != nullptr && target == capture;
	bool targetHit = true;
	if (captured)
	{
		const CTranslatedMouseEvent translated = TranslatedFor(event, *target);
		// A captured widget whose own hit test misses the point gets its leave here, and hover is
		// cleared so the step below does not send a second one.
		targetHit = target->HitTest(translated.GetPosition());
		if (target->IsMouseOver() && !targetHit)
		{
			target->GetMouseTarget()->OnMouseLeave(translated);
			m_Hovered = nullptr;
		}
	}

	if (ILightWidget* hovered = m_Hovered)
	{
		// Still over the hovered widget: only a move, no enter or leave.
		if (hovered == target)
		{
			hovered->GetMouseTarget()->OnMouseMove(TranslatedFor(event, *hovered));
			return;
		}
		m_Hovered = nullptr;
		hovered->GetMouseTarget()->OnMouseLeave(Private::CEvent(event.GetNativeEvent()));
	}
	if (target == nullptr)
		return;
	// A captured widget the pointer is off gets moves but no enter; once the point hits it again,
	// hover is empty and the enter below follows.
	if (captured && !targetHit)
	{
		target->GetMouseTarget()->OnMouseMove(TranslatedFor(event, *target));
		return;
	}
	// The newly hovered widget gets only an enter for this event; its moves start with the next
	// one.
	m_Hovered = target;
	target->GetMouseTarget()->OnMouseEnter(TranslatedFor(event, *target));
}

void CLightWidgetRouter::CMouseTarget::OnMouseHover(const IMouseEvent& event)
{
	// Hover goes to the widget under the point even while another holds the capture, and the
	// hovered widget is not changed.
	ILightWidget* target = FindAt(event);
	if (target != nullptr)
		target->GetMouseTarget()->OnMouseHover(TranslatedFor(event, *target));
}

void CLightWidgetRouter::CMouseTarget::OnMouseLeave(const IEvent& event)
{
	ILightWidget* hovered = m_Hovered;
	if (hovered == nullptr)
		return;
	m_Hovered = nullptr;
	// The hovered widget gets the platform's event as it is, untranslated.
	hovered->GetMouseTarget()->OnMouseLeave(event);
}

void CLightWidgetRouter::CMouseTarget::OnMouseDrag(const IMouseEvent& event)
{
	ILightWidget* capture = m_Manager->GetCapture();
	// Only a captured widget is dragged; with no capture the drag is dropped.
	if (capture == nullptr)
		return;
	const CTranslatedMouseEvent translated = TranslatedFor(event, *capture);
	IMouseTarget* mouse = capture->GetMouseTarget();
	// Coming back over its shape, the captured widget gets its enter before the drag event.
	if (m_Hovered == nullptr && capture->HitTest(translated.GetPosition()))
	{
		m_Hovered = capture;
		mouse->OnMouseEnter(translated);
	}
	mouse->OnMouseDrag(translated);
	// Moving off its shape, the leave follows the drag event, so the widget sees the drag first.
	if (m_Hovered != nullptr && capture->IsMouseOver() && !capture->HitTest(translated.GetPosition()))
	{
		m_Hovered = nullptr;
		mouse->OnMouseLeave(translated);
	}
}

void CLightWidgetRouter::CMouseTarget::OnMouseWheel(const IMouseWheelEvent& event)
{
	ILightWidget* focus = m_Manager->GetFocus();
	// The wheel goes to the focused widget, not the one under the pointer, and its position is not
	// translated.
	if (focus != nullptr)
		focus->GetMouseTarget()->OnMouseWheel(event);
}

// ---- keyboard router

void CLightWidgetRouter::CKeyboardTarget::OnKeyDown(const IKeyEvent& event)
{
	// Without a focused widget keys are dropped.
	if (ILightWidget* focus = m_Manager->GetFocus())
		focus->GetKeyboardTarget()->OnKeyDown(event);
}

void CLightWidgetRouter::CKeyboardTarget::OnKeyUp(const IKeyEvent& event)
{
	if (ILightWidget* focus = m_Manager->GetFocus())
		focus->GetKeyboardTarget()->OnKeyUp(event);
}

void CLightWidgetRouter::CKeyboardTarget::OnKeyChar(const IKeyEvent& event)
{
	if (ILightWidget* focus = m_Manager->GetFocus())
		focus->GetKeyboardTarget()->OnKeyChar(event);
}

bool CLightWidgetRouter::CKeyboardTarget::AcceptsKey(const IKeyEvent& event)
{
	ILightWidget* focus = m_Manager->GetFocus();
	// Nothing focused accepts no key.
	return focus != nullptr && focus->GetKeyboardTarget()->AcceptsKey(event);
}

void CLightWidgetRouter::CKeyboardTarget::OnFocusGained(const IEvent& event)
{
	if (ILightWidget* focus = m_Manager->GetFocus())
		focus->GetKeyboardTarget()->OnFocusGained(event);
}

void CLightWidgetRouter::CKeyboardTarget::OnFocusLost(const IEvent&)
{
	// The host losing the focus clears the widget focus through SetFocus, so the focused widget
	// hears its loss.
	m_Manager->SetFocus(nullptr);
}

// ---- router

CLightWidgetRouter::CLightWidgetRouter(IWidget& host, ILightWidget* root)
    : m_Host(&host), m_InputManager(host, *this), m_MouseRouter(root, m_InputManager),
      m_KeyboardRouter(m_InputManager)
{
	// A null root is allowed: the router then finds no widget.
	if (root != nullptr)
		root->AttachToHost(&host, &m_InputManager);
}

CLightWidgetRouter::~CLightWidgetRouter()
{
	// A root that outlives the router must not tell a manager that is gone when it leaves.
	DetachRoot();
}

void CLightWidgetRouter::DetachRoot()
{
	// The fields are cleared directly, before the root is detached, so nothing the root does while
	// detaching finds a stored widget.
	ILightWidget* root = m_MouseRouter.m_Root;
	m_InputManager.m_Focus = nullptr;
	m_InputManager.m_Capture = nullptr;
	m_MouseRouter.m_Hovered = nullptr;
	m_MouseRouter.m_Root = nullptr;
	if (root != nullptr)
		root->AttachToHost(nullptr, nullptr);
}

void CLightWidgetRouter::Forget(const ILightWidget& widget)
{
	// Each stored pointer is cleared when it names the widget or any widget below it.
	if (IsWithin(m_InputManager.m_Focus, widget))
		m_InputManager.m_Focus = nullptr;
	if (IsWithin(m_InputManager.m_Capture, widget))
		m_InputManager.m_Capture = nullptr;
	if (IsWithin(m_MouseRouter.m_Hovered, widget))
		m_MouseRouter.m_Hovered = nullptr;
	// A root that left is searched no more.
	if (m_MouseRouter.m_Root == &widget)
		m_MouseRouter.m_Root = nullptr;
}

bool CLightWidgetRouter::HitTest(const C2DPoint& point) const
{
	ILightWidget* root = m_MouseRouter.m_Root;
	// A host that is not mouse sensitive is never hit, whatever its widgets are.
	return m_Host->IsMouseSensitive() && root != nullptr && FindWidgetAt(*root, point) != nullptr;
}

ICursor* CLightWidgetRouter::GetCursor() const
{
	ILightWidget* hovered = m_MouseRouter.GetHoveredWidget();
	// Without a hovered widget no cursor is given.
	return hovered != nullptr ? hovered->GetCursor() : nullptr;
}

ILightWidget* CLightWidgetRouter::FindWidgetAt(ILightWidget& widget, const C2DPoint& point)
{
	// Only the root is asked whether it is shown; each child is asked in FindShownWidgetAt.
	return widget.IsShown() ? FindShownWidgetAt(widget, point) : nullptr;
}

ILightWidget* CLightWidgetRouter::FindShownWidgetAt(ILightWidget& widget, const C2DPoint& point)
{
	std::unique_ptr<Containers::I2WaysIterator<ILightWidget>> children(widget.CreateChildIterator());
	// From the last child back, so where children overlap the later one is found first.
	for (children->Last(); !children->IsEnd(); children->Previous())
	{
		ILightWidget& child = children->GetCurrent();
		// The rectangle first: asking whether a widget is shown goes up to its host's view, and most
		// children are nowhere near the point.
		if (!Contains(child, point) || !child.IsShown())
			continue;
		const C2DPoint position = child.GetPosition();
		// The point is moved into the child's coordinates: a child at (10, 10) gets a parent point
		// (15, 12) as (5, 2).
		if (ILightWidget* found = FindShownWidgetAt(child, C2DPoint(point.x - position.x, point.y - position.y)))
			return found;
	}
	// Children are searched before this check, so an enabled child of a disabled or insensitive
	// parent can still be found; the parent itself cannot.
	if (!widget.IsEnabled() || !widget.IsMouseSensitive())
		return nullptr;
	// The widget's own hit test decides, after no child claimed the point.
	return widget.HitTest(point) ? &widget : nullptr;
}

} // namespace GUI
} // namespace Pellix
