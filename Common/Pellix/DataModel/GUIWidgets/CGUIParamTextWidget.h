// The text of a float parameter inside a skin: the parameter's value as formatted by its text
// viewer, drawn by a text drawer in the platform's text colours. It takes no input: clicks reach the
// widget below it.
#pragma once

#include "Pellix/DataModel/Controls/CBaseParamTextViewer.h"
#include "Pellix/GUI/CLightWidget.h"
#include "Pellix/Graphics/CTextDrawer.h"

namespace Pellix
{
namespace DataModel
{
namespace GUIWidgets
{

class CGUIParamTextWidget : public GUI::CLightWidget
{
public:
	// The parameter is shown until the viewer is connected to another one; it must outlive that.
	explicit CGUIParamTextWidget(const IConstCaptureParam& param);
	~CGUIParamTextWidget() override;

	Graphics::CTextDrawer* GetGraphics() override { return &m_Drawer; }
	const Graphics::CTextDrawer* GetGraphics() const override { return &m_Drawer; }
	// What the connect commands bind to a model parameter, and whose converter the skin sets.
	Controls::CParamTextViewer& GetViewer() { return m_Viewer; }

private:
	// The viewer first: the drawer reads its text.
	Controls::CParamTextViewer m_Viewer;
	Graphics::CTextDrawer m_Drawer;
};

} // namespace GUIWidgets
} // namespace DataModel
} // namespace Pellix
