// A light widget that only shows the painter it is given (a skin's background, a settings pane's
// contents). It handles no input itself; its listeners and the tree still see every event.
#pragma once

#include "Pellix/Core/TOwnership.h"
#include "Pellix/GUI/CLightWidget.h"

namespace Pellix
{
namespace GUI
{
namespace LightWidgets
{

class CGraphicsLightWidget : public CLightWidget
{
public:
	// An owned painter is deleted with the widget; a borrowed one must outlive it.
	CGraphicsLightWidget(Graphics::I2DGraphics* painter, bool owned);
	~CGraphicsLightWidget() override;

	Graphics::I2DGraphics* GetGraphics() override;
	const Graphics::I2DGraphics* GetGraphics() const override;

private:
	Core::TOwnership<Graphics::I2DGraphics> m_Painter;
};

} // namespace LightWidgets
} // namespace GUI
} // namespace Pellix
