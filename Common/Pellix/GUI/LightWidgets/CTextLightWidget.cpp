#include "Pellix/GUI/LightWidgets/CTextLightWidget.h"

#include "Pellix/GUI/PlatformServices.h"

namespace Pellix
{
namespace GUI
{
namespace LightWidgets
{

// m_Text is built first and starts empty; the drawer is bound to it.
CTextLightWidget::CTextLightWidget(bool transparentBackground) : m_Text(""), m_Drawer(m_Text)
{
	m_Drawer.SetTransparentBackground(transparentBackground);
	// The background colour is set even for a transparent background, so switching transparency
	// off later shows it.
	m_Drawer.SetBackgroundColor(GetSystemColorRGB(2));
	m_Drawer.SetTextColor(GetSystemColorRGB(0));
	ConnectGraphics();
}

CTextLightWidget::~CTextLightWidget()
{
	// Disconnected before the drawer and then the text are destroyed.
	DisconnectGraphics();
}

Graphics::I2DGraphics* CTextLightWidget::GetGraphics()
{
	return &m_Drawer;
}

const Graphics::I2DGraphics* CTextLightWidget::GetGraphics() const
{
	return &m_Drawer;
}

} // namespace LightWidgets
} // namespace GUI
} // namespace Pellix
