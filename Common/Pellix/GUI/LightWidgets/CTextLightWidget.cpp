#include "Pellix/GUI/LightWidgets/CTextLightWidget.h"

#include "Pellix/GUI/PlatformServices.h"

namespace Pellix
{
namespace GUI
{
namespace LightWidgets
{

namespace
{
// System colours come as 0xBBGGRR.
Graphics::CColor SystemColor(int kind)
{
	const uint32_t number = GetSystemColor(kind);
	return Graphics::CColor(static_cast<uint8_t>(number & 0xFF), static_cast<uint8_t>((number >> 8) & 0xFF),
	                        static_cast<uint8_t>((number >> 16) & 0xFF));
}
} // namespace

CTextLightWidget::CTextLightWidget(bool transparentBackground) : m_Text(""), m_Drawer(m_Text)
{
	m_Drawer.SetTransparentBackground(transparentBackground);
	m_Drawer.SetBackgroundColor(SystemColor(2));
	m_Drawer.SetTextColor(SystemColor(0));
	ConnectGraphics();
}

CTextLightWidget::~CTextLightWidget()
{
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
