/*
 * Builds the parameter text widget: the drawer reads the viewer's text and takes the platform
 * colours.
 */
#include "Pellix/DataModel/GUIWidgets/CGUIParamTextWidget.h"

#include "Pellix/GUI/PlatformServices.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

CGUIParamTextWidget::CGUIParamTextWidget(const IConstCaptureParam& param)
    : m_Viewer(param), m_Drawer(m_Viewer)
{
	// The colours are set before ConnectGraphics, so the drawer is already styled when it is
	// connected.
	m_Drawer.SetBackgroundColor(GUI::GetSystemColorRGB(2));
	m_Drawer.SetTextColor(GUI::GetSystemColorRGB(0));
	ConnectGraphics();
	SetMouseSensitive(false);
}

CGUIParamTextWidget::~CGUIParamTextWidget()
{
	DisconnectGraphics();
}

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
