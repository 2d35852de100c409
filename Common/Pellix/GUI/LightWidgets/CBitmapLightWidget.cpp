#include "Pellix/GUI/LightWidgets/CBitmapLightWidget.h"

namespace Pellix
{
namespace GUI
{
namespace LightWidgets
{

// The painter is a member and is built before this body runs, so it can be connected here.
CBitmapLightWidget::CBitmapLightWidget()
{
	ConnectGraphics();
}

CBitmapLightWidget::~CBitmapLightWidget()
{
	// Disconnected while m_ImageGraphics still exists; members are destroyed after this body.
	DisconnectGraphics();
}

Graphics::I2DGraphics* CBitmapLightWidget::GetGraphics()
{
	return &m_ImageGraphics;
}

const Graphics::I2DGraphics* CBitmapLightWidget::GetGraphics() const
{
	return &m_ImageGraphics;
}

} // namespace LightWidgets
} // namespace GUI
} // namespace Pellix
