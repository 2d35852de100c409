/*
 * Implements a text widget whose mouse target opens a fine-edit dialog on the edited string. A
 * single click opens it while m_OpenOnSingleClick is set, and a double click opens it otherwise. A
 * right-button press resets the string to its default. The mouse target owns the last dialog, and
 * the destructor drops it while the control still exists.
 */
#include "Platform/Pellix/DataModel/GUIWidgets/CGUIStringEditableViewer.h"

#include "Pellix/GUI/IInputTargets.h"
#include "Pellix/GUI/PlatformServices.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

// m_MouseEvents wraps CLightWidget's own mouse target, so clicks still reach the base handling
// after the dialog logic.
CGUIStringEditableViewer::CGUIStringEditableViewer(ICaptureString& string, bool transparentBackground)
    : m_Control(string), m_Drawer(m_Control), m_MouseEvents(CLightWidget::GetCustomMouseTarget(), *this)
{
	m_Drawer.SetBackgroundColor(GUI::GetSystemColorRGB(2));
	m_Drawer.SetTextColor(GUI::GetSystemColorRGB(0));
	m_Drawer.SetTransparentBackground(transparentBackground);
	SetMouseSensitive(true);
	ConnectGraphics();
}

CGUIStringEditableViewer::~CGUIStringEditableViewer()
{
	DisconnectGraphics();
	// While the control it edits still lives.
	m_MouseEvents.DeleteDialog();
}

CGUIStringEditableViewer::CMouseEvents::CMouseEvents(GUI::IMouseTarget* inner, CGUIStringEditableViewer& owner)
    : GUI::CMouseTarget(inner), m_Owner(&owner)
{
}

void CGUIStringEditableViewer::CMouseEvents::OnLeftClick(const GUI::IMouseEvent& event)
{
	if (m_Owner->m_OpenOnSingleClick)
		OpenDialog(event);
	GUI::CMouseTarget::OnLeftClick(event);
}

void CGUIStringEditableViewer::CMouseEvents::OnLeftDoubleClick(const GUI::IMouseEvent& event)
{
	if (!m_Owner->m_OpenOnSingleClick)
		OpenDialog(event);
	GUI::CMouseTarget::OnLeftDoubleClick(event);
}

void CGUIStringEditableViewer::CMouseEvents::OnRightButtonDown(const GUI::IMouseEvent&)
{
	Controls::CStringControl& control = m_Owner->m_Control;
	control.StartCapture();
	control.SetValue(control.GetInfo().GetDefaultValue());
	control.StopCapture();
}

void CGUIStringEditableViewer::CMouseEvents::OpenDialog(const GUI::IMouseEvent& event)
{
	// The previous dialog goes first, ending its gesture before the new one starts its own.
	m_Dialog.reset();
	void* window = m_Owner->GetNativeWindow();
	// The new dialog takes the old one's place in m_Dialog and stays there, shown or closed, until
	// the next open or the destructor.
	m_Dialog.reset(new CGUISysStringFineEditDialog(m_Owner->m_Control));
	Core::C2DPoint at = event.GetPosition();
	// The click point becomes screen coordinates so the panel opens at the pointer.
	m_Owner->ConvertToScreen(at);
	m_Dialog->Open(window, at);
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
