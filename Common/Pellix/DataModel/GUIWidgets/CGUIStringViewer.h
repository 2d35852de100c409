// The text of a model string inside a skin, drawn by a text drawer in the platform's text colours
// and re-bound to another string through its viewer. A display widget: clicks reach the widget below
// it.
#pragma once

#include "Pellix/DataModel/Controls/CBaseStringViewer.h"
#include "Pellix/GUI/CLightWidget.h"
#include "Pellix/Graphics/CTextDrawer.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

class CGUIStringViewer : public GUI::CLightWidget
{
public:
	// The string is shown until the viewer is connected to another one; it must outlive that. A
	// transparent background is not filled.
	CGUIStringViewer(const IConstCaptureString& string, bool transparentBackground);
	~CGUIStringViewer() override;

	Graphics::CTextDrawer* GetGraphics() override { return &m_Drawer; }
	const Graphics::CTextDrawer* GetGraphics() const override { return &m_Drawer; }
	// What the connect commands bind to a model string.
	Controls::CStringViewer& GetViewer() { return m_Viewer; }

private:
	// The viewer first: the drawer reads its text.
	Controls::CStringViewer m_Viewer;
	Graphics::CTextDrawer m_Drawer;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
