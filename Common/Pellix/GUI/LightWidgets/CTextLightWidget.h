// The plain light widget of a text: it shows its own editable text through one text drawer, in the
// platform's text colours. The text is changed through GetText; the drawer redraws and re-measures.
#pragma once

#include "Pellix/DataModel/CCaptureText.h"
#include "Pellix/GUI/CLightWidget.h"
#include "Pellix/Graphics/CTextDrawer.h"

namespace Pellix
{
namespace GUI
{
namespace LightWidgets
{

class CTextLightWidget : public CLightWidget
{
public:
	explicit CTextLightWidget(bool transparentBackground);
	~CTextLightWidget() override;

	Graphics::I2DGraphics* GetGraphics() override;
	const Graphics::I2DGraphics* GetGraphics() const override;

	// Every SetValue redraws and re-measures, changed or not.
	DataModel::CCaptureText& GetText() { return m_Text; }
	Graphics::CTextDrawer& GetTextDrawer() { return m_Drawer; }

private:
	// The text first: the drawer listens to it and must go before it.
	DataModel::CCaptureText m_Text;
	Graphics::CTextDrawer m_Drawer;
};

} // namespace LightWidgets
} // namespace GUI
} // namespace Pellix
