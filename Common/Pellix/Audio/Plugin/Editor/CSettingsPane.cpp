/*
 * Gives the settings dialog's panes their shared frame: one light-widget adapter as the scroll
 * view's content. A derived pane calls CreateContentHost, adds labels with AddLabel, and wraps its
 * labels and native controls in cells from MakeCell. It nests those cells in groups from
 * MakeGroup, then passes the outer column to FinishLayout, which sizes the host to that column.
 * Objects the pane keeps with Keep live in one list until ReleaseOwnedObjects empties it.
 */
#include "Pellix/Audio/Plugin/Editor/CSettingsPane.h"

#include "Pellix/GUI/LightWidgets/CGraphicsLightWidget.h"
#include "Pellix/GUI/PlatformServices.h"
#include "Pellix/Graphics/C2DGraphicsBase.h"
#include "Pellix/Layout/ELayoutType.h"

namespace Pellix
{
namespace Audio
{
namespace Plugin
{

// The base's events target is fetched with a qualified call because this class overrides
// GetEventsTarget to return the pane itself.
CSettingsPane::CSettingsPane()
    : CWidgetEventsTarget(*CScrollablePane::GetEventsTarget()),
      m_ContentHost(new GUI::LightWidgets::CGraphicsLightWidget(
                        new Graphics::CColorDrawer(GUI::GetSystemColorRGB(2), false), true),
                    true)
{
}

CSettingsPane::~CSettingsPane()
{
	// Detached in the body because the m_ContentHost member is destroyed after this body and
	// before the CScrollablePane base.
	SetContent(nullptr, false);
}

bool CSettingsPane::CreateNative(GUI::IWidget* parent)
{
	// The result is the scroll view's own creation; the host is moved to the origin only if it
	// already exists.
	const bool created = CScrollablePane::CreateNative(parent);
	if (m_ContentHost.IsCreated())
		m_ContentHost.SetPosition(Core::C2DPoint(0, 0));
	return created;
}

bool CSettingsPane::CreateContentHost()
{
	const bool created = m_ContentHost.Create(this);
	// The host becomes the content whatever Create returned; the caller learns of a failure only
	// from the result.
	SetContent(&m_ContentHost, false);
	return created;
}

GUI::LightWidgets::CTextLightWidget* CSettingsPane::AddLabel(const char* text, const SLabelFont& font)
{
	GUI::LightWidgets::CTextLightWidget* label = new GUI::LightWidgets::CTextLightWidget(true);
	// The drawer's default font is cloned only when something changes. With kRowFont {14, 0,
	// false} the height becomes 14, the weight stays, and italic is set to false. Because
	// SetItalic runs whenever the branch is taken, any height or weight change also resets italic.
	if (font.m_Height != 0 || font.m_Weight != 0 || font.m_Italic)
	{
		std::unique_ptr<Graphics::IFont> changed(label->GetTextDrawer().GetFont().Clone());
		if (font.m_Height != 0)
			changed->SetHeight(font.m_Height);
		if (font.m_Weight != 0)
			changed->SetWeight(font.m_Weight);
		changed->SetItalic(font.m_Italic);
		label->GetTextDrawer().SetFont(*changed);
	}
	label->GetText().SetValue(text);
	GetRootLightWidget()->AddChild(label, true);
	return label;
}

GUI::CLightWidgetLayoutCell* CSettingsPane::MakeCell(GUI::ILightWidget* widget)
{
	return new GUI::CLightWidgetLayoutCell(widget, 0, 0, 0, Layout::kLayoutColumn);
}

GUI::CWidgetLayoutCell* CSettingsPane::MakeCell(GUI::IWidget* widget)
{
	return new GUI::CWidgetLayoutCell(widget, 0, 0, 0, Layout::kLayoutColumn);
}

Layout::CGroupLayoutCell* CSettingsPane::MakeGroup(int layoutType, int hMargin, int vMargin, int spacing)
{
	// The arguments are reordered: the layout type comes last in the group's constructor.
	return new Layout::CGroupLayoutCell(0, 0, hMargin, vMargin, spacing, layoutType);
}

Layout::CLayoutOptions CSettingsPane::Aligned(int hAlign, int vAlign)
{
	Layout::CLayoutOptions options;
	options.SetHAlign(hAlign);
	options.SetVAlign(vAlign);
	return options;
}

void CSettingsPane::ReleaseOwnedObjects()
{
	// Popping one entry at a time fixes the deletion order from front to back, which clear does
	// not promise.
	while (!m_OwnedObjects.empty())
		m_OwnedObjects.pop_front();
}

void CSettingsPane::FinishLayout(Layout::CGroupLayoutCell& column)
{
	// Layout is enabled before placing, and the size is read only afterwards, so the host gets the
	// size of the placed column.
	column.SetLayoutEnabled(true);
	column.PlaceAt(Core::C2DPoint(0, 0));
	m_ContentHost.SetSize(column.GetSize());
}

} // namespace Plugin
} // namespace Audio
} // namespace Pellix
