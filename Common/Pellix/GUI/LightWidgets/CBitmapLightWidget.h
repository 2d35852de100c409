// A light widget that shows an image through an image painter of its own (the skin's IMAGE element).
// Its creator configures the painter (image, alpha image, fill mode, size) right after construction.
#pragma once

#include "Pellix/GUI/CLightWidget.h"
#include "Pellix/Graphics/CImageGraphics.h"

namespace Pellix
{
namespace GUI
{
namespace LightWidgets
{

class CBitmapLightWidget : public CLightWidget
{
public:
	CBitmapLightWidget();
	~CBitmapLightWidget() override;

	// The image painter.
	Graphics::I2DGraphics* GetGraphics() override;
	const Graphics::I2DGraphics* GetGraphics() const override;
	Graphics::CImageGraphics& GetImageGraphics() { return m_ImageGraphics; }

private:
	Graphics::CImageGraphics m_ImageGraphics;
};

} // namespace LightWidgets
} // namespace GUI
} // namespace Pellix
