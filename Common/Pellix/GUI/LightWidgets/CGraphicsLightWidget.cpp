#include "Pellix/GUI/LightWidgets/CGraphicsLightWidget.h"

namespace Pellix
{
namespace GUI
{
namespace LightWidgets
{

// Wraps the painter with its ownership flag; an owned painter is deleted by Reset or when
// m_Painter is destroyed.
CGraphicsLightWidget::CGraphicsLightWidget(Graphics::I2DGraphics* painter, bool owned)
    : m_Painter(painter, owned ? Core::TOwnership<Graphics::I2DGraphics>::kOwned
                               : Core::TOwnership<Graphics::I2DGraphics>::kBorrowed)
{
	ConnectGraphics();
}

CGraphicsLightWidget::~CGraphicsLightWidget()
{
	// Disconnect first: Reset may delete an owned painter, which must not still be connected to
	// the widget.
	DisconnectGraphics();
	m_Painter.Reset();
}

Graphics::I2DGraphics* CGraphicsLightWidget::GetGraphics()
{
	return m_Painter.Get();
}

const Graphics::I2DGraphics* CGraphicsLightWidget::GetGraphics() const
{
	return m_Painter.Get();
}

} // namespace LightWidgets
} // namespace GUI
} // namespace Pellix
