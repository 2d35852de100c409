/*
 * Keeps the state record of a top-level window and mirrors it onto the native window once one
 * exists. Most setters store the value and, with a window, push it there, with change-only
 * notification for enable, visibility and opacity. Unlike the widget root, the size and client
 * size read (0, 0) while there is no window. A command subscribed to the content widget's size
 * event resizes the frame around it.
 */
#include "Pellix/GUI/CWindowRoot.h"

#include "Pellix/GUI/CWidgetRoot.h"
#include "Pellix/GUI/OSXGUIUtils.h"

namespace Pellix
{
namespace GUI
{

using Core::C2DPoint;
using Core::C2DRectangle;

IWindow* GetWindowFromNativeWindow(NativeWindowHandle window)
{
	return OSXGUIUtils::GetWindowObject(window);
}

CWindowRoot::CWindowRoot() : m_ContentSizeCommand(this, &CWindowRoot::OnContentWidgetSizeChanged)
{
}

CWindowRoot::~CWindowRoot()
{
	m_DeletingEvent.Notify();
	m_Window = nullptr;
	// The listener is removed here because the content widget is destroyed later with the members
	// and must not reach this window's command afterwards.
	if (m_ContentWidget.Get() != nullptr)
		m_ContentWidget->GetSizeChangedEvent().RemoveListener(&m_ContentSizeCommand);
	// The members go next: the default-button manager first, then the content widget.
}

void CWindowRoot::Enable(bool enable)
{
	if (enable == m_Enabled)
		return;
	m_Enabled = enable;
	OSXGUIUtils::EnableView(m_Window, enable);
	m_EnabledChangedEvent.Notify();
}

C2DPoint CWindowRoot::GetSize() const
{
	if (m_Window == nullptr)
		return C2DPoint(0, 0);
	// Only with a window is the record refreshed and returned.
	m_Size = OSXGUIUtils::GetWindowSize(m_Window);
	return m_Size;
}

void CWindowRoot::SetSize(const C2DPoint& size)
{
	m_Size = size;
	// GetSize refreshes the record from the window, so the window is resized only when its size
	// differs.
	if (m_Window != nullptr && !(GetSize() == size))
		OSXGUIUtils::SetWindowSize(m_Window, size);
}

NativeWindowHandle CWindowRoot::GetNativeWindow() const
{
	return OSXGUIUtils::GetParentWindow(m_Window);
}

void CWindowRoot::SetVisible(bool visible)
{
	if (visible == m_Visible)
		return;
	m_Visible = visible;
	OSXGUIUtils::ShowWindow(m_Window, visible);
	m_VisibilityChangedEvent.Notify();
}

bool CWindowRoot::IsShown() const
{
	return OSXGUIUtils::IsWindowVisible(m_Window);
}

void CWindowRoot::SetPosition(const C2DPoint& position)
{
	m_Position = position;
	const C2DPoint current = GetPosition();
	if (!(current == position) && m_Window != nullptr)
		OSXGUIUtils::SetWindowRect(m_Window, position);
}

void CWindowRoot::MoveBy(const C2DPoint& offset)
{
	if (m_Window != nullptr)
		OSXGUIUtils::OffsetWindow(m_Window, offset);
	else
		m_Position += offset;
}

C2DPoint CWindowRoot::GetPosition() const
{
	// The position is the client area's origin, not the frame's.
	if (m_Window != nullptr)
		m_Position = OSXGUIUtils::GetWindowClientOrigin(m_Window);
	return m_Position;
}

void CWindowRoot::BringToFront()
{
	OSXGUIUtils::BringWindowToFront(m_Window);
}

bool CWindowRoot::IsTransparent() const
{
	return !OSXGUIUtils::IsWindowOpaque(m_Window);
}

void CWindowRoot::SetFocus(bool focus)
{
	// False does nothing: the window stays key until another window takes the focus.
	if (focus)
		OSXGUIUtils::MakeKeyWindow(m_Window);
}

bool CWindowRoot::HasFocus() const
{
	return OSXGUIUtils::IsKeyWindow(m_Window);
}

void CWindowRoot::SetOpacity(float opacity)
{
	opacity = ClampOpacity(opacity);
	if (opacity == m_Opacity)
		return;
	m_Opacity = opacity;
	// Unlike a widget, the window takes the opacity directly rather than being repainted.
	OSXGUIUtils::SetWindowAlpha(m_Window, opacity);
	m_OpacityChangedEvent.Notify();
}

void CWindowRoot::Destroy()
{
	OSXGUIUtils::CloseWindow(m_Window);
}

C2DPoint CWindowRoot::GetClientSize() const
{
	if (m_Window != nullptr)
		return OSXGUIUtils::GetWindowClientSize(m_Window);
	return C2DPoint(0, 0);
}

C2DRectangle CWindowRoot::GetClientRect() const
{
	return OSXGUIUtils::GetWindowClientRect(m_Window);
}

void CWindowRoot::ShowTopmost()
{
	OSXGUIUtils::ShowWindowTopmost(m_Window);
}

void CWindowRoot::SetTitle(const char* title)
{
	// The title is recorded even without a window, for the window made later.
	m_Title = title;
	OSXGUIUtils::SetWindowTitle(m_Window, title);
}

const char* CWindowRoot::GetTitle() const
{
	// The record is refreshed from the window, so the returned pointer reflects its current title.
	if (m_Window != nullptr)
		OSXGUIUtils::GetWindowTitle(m_Window, m_Title);
	return m_Title.GetString();
}

void CWindowRoot::OnContentWidgetSizeChanged()
{
	IWidget* content = GetContentWidget();
	if (content == nullptr)
		return;
	const C2DPoint contentSize = content->GetSize();
	const C2DRectangle client = GetClientRect();
	C2DPoint size = GetSize();
	// The frame's overhead around the client area is kept. Example: a 420 by 330 frame with a 400
	// by 300 client area and a 500 by 350 content widget becomes 520 by 380.
	size.x += contentSize.x - client.width;
	size.y += contentSize.y - client.height;
	SetSize(size);
}

} // namespace GUI
} // namespace Pellix
