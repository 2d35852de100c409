/*
 * Keeps the state record of a native widget and mirrors it onto the native view once one exists.
 * While the view handle is null, setters only store into the record and getters answer from it.
 * With a view, setters push changed values to it, and size and position getters refresh the
 * mutable record from it. Enable, visibility and opacity setters notify their event only when the
 * value actually changes.
 */
#include "Pellix/GUI/CWidgetRoot.h"

#include "Pellix/GUI/CWidgetIterator.h"
#include "Pellix/GUI/ICursor.h"
#include "Pellix/GUI/OSXGUIUtils.h"

#include <cmath>

namespace Pellix
{
namespace GUI
{

using Core::C2DPoint;
using Core::C2DRectangle;

// Example: 1.5 gives 1, -0.2 gives 0, 0.4 is kept.
float ClampOpacity(float opacity)
{
	// NaN would pass both limits and be stored, and no later value would ever compare equal to it.
	if (std::isnan(opacity))
		return 1.0f;
	if (opacity > 1.0f)
		opacity = 1.0f;
	if (opacity < 0.0f)
		opacity = 0.0f;
	return opacity;
}

IWidget* GetWidgetFromNativeView(NativeViewHandle view)
{
	return OSXGUIUtils::GetWidgetObject(view);
}

CWidgetRoot::~CWidgetRoot()
{
	// Listeners run while the whole object still exists.
	m_DeletingEvent.Notify();
	m_View = nullptr;
	// The cursor is this widget's own clone, so it is deleted here.
	delete m_Cursor;
	m_Cursor = nullptr;
}

void CWidgetRoot::Enable(bool enable)
{
	// Leaving early keeps a repeated value from notifying the event.
	if (enable == m_Enabled)
		return;
	m_Enabled = enable;
	OSXGUIUtils::EnableView(m_View, enable);
	m_EnabledChangedEvent.Notify();
}

C2DPoint CWidgetRoot::GetSize() const
{
	// The record is mutable, so this const getter can keep it in step with the view.
	if (m_View != nullptr)
		m_Size = OSXGUIUtils::GetViewSize(m_View);
	return m_Size;
}

void CWidgetRoot::SetSize(const C2DPoint& size)
{
	m_Size = size;
	// The view is resized only when its size differs from the one asked for.
	if (m_View != nullptr && !(OSXGUIUtils::GetViewSize(m_View) == size))
		OSXGUIUtils::SetViewSize(m_View, size);
}

NativeWindowHandle CWidgetRoot::GetNativeWindow() const
{
	return OSXGUIUtils::GetViewWindow(m_View);
}

void CWidgetRoot::SetVisible(bool visible)
{
	if (visible == m_Visible)
		return;
	m_Visible = visible;
	OSXGUIUtils::ShowView(m_View, visible);
	m_VisibilityChangedEvent.Notify();
}

void CWidgetRoot::UpdateVisibleFromView(bool visible)
{
	if (visible == m_Visible)
		return;
	m_Visible = visible;
	m_VisibilityChangedEvent.Notify();
}

void CWidgetRoot::UpdateEnabledFromView(bool enabled)
{
	if (enabled == m_Enabled)
		return;
	m_Enabled = enabled;
	m_EnabledChangedEvent.Notify();
}

bool CWidgetRoot::IsShown() const
{
	return OSXGUIUtils::IsViewVisible(m_View);
}

void CWidgetRoot::SetPosition(const C2DPoint& position)
{
	// GetPosition overwrites the record from the view, so the record is stored again after the
	// comparison.
	m_Position = position;
	// Reads the view back, so a view moved behind the record's back is moved again.
	const C2DPoint current = GetPosition();
	if (!(current == position) && m_View != nullptr)
		OSXGUIUtils::SetViewPosition(m_View, position);
	m_Position = position;
}

void CWidgetRoot::MoveBy(const C2DPoint& offset)
{
	// With a view only the view moves; the record catches up the next time GetPosition reads the
	// view.
	if (m_View != nullptr)
		OSXGUIUtils::OffsetView(m_View, offset);
	else
		m_Position += offset;
}

C2DPoint CWidgetRoot::GetPosition() const
{
	if (m_View != nullptr)
		m_Position = OSXGUIUtils::GetViewPosition(m_View);
	return m_Position;
}

void CWidgetRoot::BringToFront()
{
	OSXGUIUtils::BringViewToFront(m_View);
}

bool CWidgetRoot::IsTransparent() const
{
	return !OSXGUIUtils::IsViewOpaque(m_View);
}

void CWidgetRoot::SetFocus(bool focus)
{
	// Focus is released only when this view holds it, so another view's focus is left alone.
	if (focus)
		OSXGUIUtils::SetKeyboardFocus(m_View);
	else if (OSXGUIUtils::HasKeyboardFocus(m_View))
		OSXGUIUtils::ReleaseKeyboardFocus(m_View);
}

bool CWidgetRoot::HasFocus() const
{
	return OSXGUIUtils::HasKeyboardFocus(m_View);
}

void CWidgetRoot::SetOpacity(float opacity)
{
	// Example: 1.5 clamps to 1, which equals the default 1, so nothing is repainted or notified.
	opacity = ClampOpacity(opacity);
	if (opacity == m_Opacity)
		return;
	m_Opacity = opacity;
	Invalidate();
	m_OpacityChangedEvent.Notify();
}

bool CWidgetRoot::HitTest(const C2DPoint& point) const
{
	return OSXGUIUtils::HitTestView(m_View, point);
}

void CWidgetRoot::Invalidate()
{
	// Nothing is repainted without a view or while the widget is not shown.
	if (m_View != nullptr && IsShown())
		InvalidateRect(GetClientRect());
}

void CWidgetRoot::SetCursor(const ICursor* cursor)
{
	// Cloned before the held copy goes: the argument may be that copy (what GetCursor hands out).
	ICursor* copy = cursor != nullptr ? cursor->Clone() : nullptr;
	delete m_Cursor;
	m_Cursor = copy;
}

void CWidgetRoot::Destroy()
{
	OSXGUIUtils::RemoveView(m_View);
	m_View = nullptr;
}

C2DPoint CWidgetRoot::GetClientSize() const
{
	if (m_View != nullptr)
		return OSXGUIUtils::GetViewClientSize(m_View);
	return m_Size;
}

C2DRectangle CWidgetRoot::GetClientRect() const
{
	if (m_View != nullptr)
		return OSXGUIUtils::GetViewBounds(m_View);
	// Without a view the client area is the recorded size at the origin.
	return C2DRectangle(0, 0, m_Size.x, m_Size.y);
}

IWidget* CWidgetRoot::GetParentWidget() const
{
	// A parent view that has no widget yet is adopted.
	return OSXGUIUtils::AdaptNativeView(OSXGUIUtils::GetParentView(m_View));
}

void CWidgetRoot::AddChildWidget(IWidget* child)
{
	if (m_View != nullptr && child != nullptr)
		OSXGUIUtils::SetViewParent(child->GetNativeHandle(), m_View);
}

Containers::IIterator<IWidget>* CWidgetRoot::CreateChildIterator()
{
	return new CWidgetIterator(*this);
}

void CWidgetRoot::PlaceAbove(IWidget* sibling)
{
	// A null sibling is passed on as a null handle.
	OSXGUIUtils::PlaceViewAbove(m_View, sibling != nullptr ? sibling->GetNativeHandle() : nullptr);
}

C2DPoint CWidgetRoot::GetPositionInParent() const
{
	if (m_View != nullptr)
		return OSXGUIUtils::GetViewParentPosition(m_View);
	// Without a view this is the recorded position.
	return GetScreenPosition();
}

C2DPoint CWidgetRoot::GetScreenPosition() const
{
	if (m_View != nullptr)
		return OSXGUIUtils::GetViewScreenPosition(m_View);
	return m_Position;
}

} // namespace GUI
} // namespace Pellix
