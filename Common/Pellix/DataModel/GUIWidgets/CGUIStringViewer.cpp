#include "Pellix/DataModel/GUIWidgets/CGUIStringViewer.h"

#include "Pellix/GUI/PlatformServices.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

CGUIStringViewer::CGUIStringViewer(const IConstCaptureString& string, bool transparentBackground)
    : m_Viewer(string), m_Drawer(m_Viewer)
{
	// The same colours as a plain text until the skin applies its style.
	m_Drawer.SetBackgroundColor(GUI::GetSystemColorRGB(2));
	m_Drawer.SetTextColor(GUI::GetSystemColorRGB(0));
	m_Drawer.SetTransparentBackground(transparentBackground);
	ConnectGraphics();
	SetMouseSensitive(false);
}

CGUIStringViewer::~CGUIStringViewer()
{
	DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
