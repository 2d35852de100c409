// The elements that show text (TEXT, PARAM_TEXT), edit it (TEXT_FIELD, PARAM_TEXT_CONTROL and the
// native edit boxes TEXT_EDIT_BOX and PARAM_TEXT_EDIT_BOX), the font files a skin brings with it
// (LOAD_FONT) and the tooltips (TOOLTIP, PARAM_TOOLTIP).
#include "Pellix/SkinEngine/CSkinUIElementsHandler.h"

#include "Pellix/Containers/NamedAttributesFunctions.h"
#include "Pellix/Core/CCharString.h"
#include "Pellix/DataModel/GUIWidgets/CGUIParamTextControl.h"
#include "Pellix/DataModel/GUIWidgets/CGUIParamTextWidget.h"
#include "Pellix/DataModel/GUIWidgets/CGUIStringViewer.h"
#include "Pellix/GUI/LightWidgets/CTextLightWidget.h"
#include "Pellix/GUI/CResourcesManager.h"
#include "Pellix/Graphics/CFont.h"
#include "Pellix/Graphics/CTextDrawer.h"
#include "Pellix/Graphics/DefaultFont.h"
#include "Pellix/SkinEngine/CSkinParser.h"
#include "Pellix/SkinEngine/ISkinModel.h"
#include "Pellix/SkinEngine/ISkinUI.h"
#include "Platform/Pellix/DataModel/GUIWidgets/CGUIStringEditableViewer.h"
#include "Platform/Pellix/DataModel/GUIWidgets/CGUISysParamTextEditBox.h"
#include "Platform/Pellix/DataModel/GUIWidgets/CGUISysParamTooltip.h"
#include "Platform/Pellix/GUI/Widgets/CTooltip.h"

#include <memory>

namespace Pellix
{
namespace SkinEngine
{

// Returns the element's size. Sides that are given are used as read; a side of -1 comes from
// measuring the text, and the drawer's auto size is switched on for that side.
Core::C2DPoint CSkinUIElementsHandler::SizeText(Graphics::CTextDrawer& drawer, const IAttributes& attributes)
{
	// ReadPixelSize counts a width below -1 as 0, so -1 alone means "follow the text" and no negative
	// limit reaches the measurement (a width of 0 measures unlimited, as the drawer reads 0).
	const int width = ReadPixelSize(attributes, "width");
	const int height = ReadPixelSize(attributes, "height");
	if (width == -1)
	{
		// When the width follows the text, word breaking is turned off, since there is no width to
		// break against.
		Graphics::CTextFormat format = drawer.GetTextFormat();
		format.flags &= ~Graphics::CTextFormat::WordBreak;
		drawer.SetTextFormat(format);
	}
	// The height is measured against the given width, so a width of 120 with height -1 gives (120,
	// the height of the wrapped text).
	const Core::C2DPoint measured = drawer.ComputeTextSize(width == -1 ? 0 : width, nullptr);
	drawer.SetAutoSize(width == -1, height == -1);
	return Core::C2DPoint(width == -1 ? measured.x : width, height == -1 ? measured.y : height);
}

bool CSkinUIElementsHandler::BeginText(const IAttributes& attributes)
{
	// PushStyle runs before ReadTextFormat, which reads GetCurrentFont and GetCurrentTextColor.
	PushStyle(attributes);
	GUI::ILightWidget* widget = nullptr;
	Graphics::CTextDrawer* drawer = nullptr;
	// Present even when empty: the empty id is then looked up, and reported, like any unknown one.
	if (attributes.GetValue("string_id") != nullptr)
	{
		auto* viewer = new DataModel::GUIWidgets::CGUIStringViewer(
		    *m_ModelFactory.GetLookupModel()->GetMissingString(), true);
		ConnectConstStringId(viewer->GetViewer(), attributes, nullptr);
		widget = viewer;
		drawer = viewer->GetGraphics();
	}
	else
	{
		// Without "string_id" the text is fixed from "value", and an absent "value" shows nothing.
		auto* text = new GUI::LightWidgets::CTextLightWidget(true);
		const char* value = attributes.GetValue("value");
		text->GetText().SetValue(value != nullptr ? value : "");
		widget = text;
		drawer = &text->GetTextDrawer();
	}
	ReadTextFormat(*drawer, attributes);
	const Core::C2DPoint size = SizeText(*drawer, attributes);
	return AttachWidget(widget, attributes, false, size, false, false, true);
}

bool CSkinUIElementsHandler::BeginTextField(const IAttributes& attributes)
{
	PushStyle(attributes);
	auto* field = new DataModel::GUIWidgets::CGUIStringEditableViewer(
	    *m_ModelFactory.GetLookupModel()->GetMissingString(), true);
	ConnectStringId(field->GetControl(), attributes, nullptr);
	Graphics::CTextDrawer& drawer = *field->GetGraphics();
	ReadTextFormat(drawer, attributes);
	const Core::C2DPoint size = SizeText(drawer, attributes);
	const bool attached = AttachWidget(field, attributes, true, size, false, false, true);
	// Registered as a capture source after attaching; only the attach result is returned.
	m_SkinUI.AddCaptureSource(&field->GetControl());
	return attached;
}

bool CSkinUIElementsHandler::BeginParamText(const IAttributes& attributes)
{
	PushStyle(attributes);
	auto* widget = new DataModel::GUIWidgets::CGUIParamTextWidget(*m_ModelFactory.GetLookupModel()->GetMissingParam());
	ConnectParamId(widget->GetViewer(), attributes);
	Graphics::CTextDrawer& drawer = *widget->GetGraphics();
	// Each step runs even when an earlier one fails; only the returned result combines them.
	const bool formatted = ReadTextFormat(drawer, attributes);
	const bool converted = m_ModelFactory.ReadValueFormat(widget->GetViewer().GetValueToText(), attributes);
	const Core::C2DPoint size = SizeText(drawer, attributes);
	// The size is fixed only when "width" is given; a height alone does not fix it.
	const bool fixed = attributes.GetValue("width") != nullptr;
	const bool attached = AttachWidget(widget, attributes, false, size, false, false, fixed);
	return formatted && converted && attached;
}

bool CSkinUIElementsHandler::BeginParamTextControl(const IAttributes& attributes)
{
	PushStyle(attributes);
	auto* widget =
	    new DataModel::GUIWidgets::CGUIParamTextControl(*m_ModelFactory.GetLookupModel()->GetMissingParam(), true);
	ConnectWritableParamId(widget->GetControl(), attributes, nullptr);
	ConnectParamId(widget->GetViewer(), attributes);
	DataModel::GUIWidgets::CTextControlGraphics& painter = *widget->GetGraphics();
	Graphics::CTextDrawer& drawer = painter.GetDrawer();
	const bool formatted = ReadTextFormat(drawer, attributes);
	const bool converted = m_ModelFactory.ReadValueFormat(widget->GetViewer().GetValueToText(), attributes);
	const Core::C2DPoint size = SizeText(drawer, attributes);

	// Each default is the colour read just before it, so that one attribute colours the looks after it.
	const Graphics::CColor normal = GetCurrentTextColor();
	painter.SetStateTextColor(1, normal);
	painter.SetStateTextColor(0, ReadColor(attributes, "text_color_disabled", normal));
	const Graphics::CColor hover = ReadColor(attributes, "text_color_hover", normal);
	painter.SetStateTextColor(3, hover);
	const Graphics::CColor focus = ReadColor(attributes, "text_color_focus", hover);
	painter.SetStateTextColor(2, focus);
	painter.SetStateTextColor(4, ReadColor(attributes, "text_color_pushed", focus));

	// Held as the knob holds it: within the pixel sizes a skin may give.
	const int pixelRange = ReadPixelSize(attributes, "pixel_range");
	// -1 means the attribute is unset, and the widget keeps its own range.
	if (pixelRange != -1)
		widget->SetPixelRange(pixelRange);
	// Vertical unless the value is exactly "horizontal".
	widget->SetHorizontal(Containers::IsAttributeEqual(attributes, "orientation", "horizontal"));
	const bool controlled = ReadParamControlAttributes(widget->GetControl(), attributes, nullptr);
	const bool fixed = attributes.GetValue("width") != nullptr;
	const bool attached = AttachWidget(widget, attributes, true, size, false, false, fixed);
	return formatted && converted && controlled && attached;
}

bool CSkinUIElementsHandler::BeginLoadFont(const IAttributes& attributes)
{
	std::unique_ptr<char[]> path(m_Parser.GetDerivedFilePathAttribute(attributes, "file", "", nullptr));
	if (path == nullptr)
	{
		AddMessage(0, "Cannot load font. \"file\" attribute missing.");
		return false;
	}
	// Uses are counted per path for the whole process: the file is not unloaded first, which would take
	// it away from another window showing the same skin.
	const bool ok = Graphics::LoadFontFile(path.get());
	// The path is recorded whether or not it loaded, together with the outcome.
	m_SkinUI.AddFontFile(path.get(), ok);
	if (!ok)
	{
		Core::CCharString message("Could not load font ");
		message.Append(path.get());
		AddMessage(0, message.GetString());
	}
	return ok;
}

bool CSkinUIElementsHandler::BeginTextEditBox(const IAttributes& attributes)
{
	PushStyle(attributes);
	auto* box = new DataModel::GUIWidgets::CGUISysStringEditBox(*m_ModelFactory.GetLookupModel()->GetMissingString());
	ConnectStringId(box->GetControl(), attributes, nullptr);
	// ReadEditBoxAttributes also attaches the box; the capture source is registered afterwards,
	// whatever the result.
	const bool ok = ReadEditBoxAttributes(*box, attributes);
	m_SkinUI.AddCaptureSource(&box->GetControl());
	return ok;
}

bool CSkinUIElementsHandler::BeginParamTextEditBox(const IAttributes& attributes)
{
	PushStyle(attributes);
	auto* box =
	    new DataModel::GUIWidgets::CGUISysParamTextEditBox(*m_ModelFactory.GetLookupModel()->GetMissingParam());
	ConnectWritableParamId(box->GetControl(), attributes, nullptr);
	const bool converted = m_ModelFactory.ReadValueFormat(box->GetControl().GetValueToText(), attributes);
	const bool read = ReadEditBoxAttributes(*box, attributes);
	m_SkinUI.AddCaptureSource(&box->GetControl());
	return converted && read;
}

bool CSkinUIElementsHandler::ReadEditBoxAttributes(GUI::Widgets::CTextEditBoxBase& box, const IAttributes& attributes)
{
	box.SetTextColor(GetCurrentTextColor());
	// "background_color" is the editing colour too, unless "background_edit_color" says otherwise.
	box.SetBackgroundColor(ReadColor(attributes, "background_color", box.GetBackgroundColor()));
	box.SetEditBackgroundColor(ReadColor(attributes, "background_color", box.GetEditBackgroundColor()));
	box.SetEditBackgroundColor(ReadColor(attributes, "background_edit_color", box.GetEditBackgroundColor()));
	// Edges are shown unless the value is exactly "false".
	box.ShowBorder(!Containers::IsAttributeEqual(attributes, "show_edges", "false"));
	box.SetFont(GetCurrentFont());
	box.SetChangeOnType(Containers::IsAttributeEqual(attributes, "change_on_type", "true"));
	const bool read = ReadWidgetAttributes(box, attributes);
	const int width = ReadPixelSize(attributes, "width");
	const int height = ReadPixelSize(attributes, "height");
	// Nothing is measured for native boxes: an unset width defaults to 100, and an unset height to
	// 20.
	const Core::C2DPoint size(width == -1 ? 100 : width, height == -1 ? 20 : height);
	const bool attached = AttachNativeWidget(&box, attributes, size, false, false, true);
	return read && attached;
}

bool CSkinUIElementsHandler::BeginTooltip(const IAttributes& attributes)
{
	const bool balloon = Containers::IsAttributeEqual(attributes, "tip_style", "balloon");
	GUI::Widgets::CTooltipBase* tooltip = nullptr;
	// "string_id" selects a tooltip bound to a model string; otherwise the fixed text of "text" is
	// shown, empty when it is absent.
	if (attributes.GetValue("string_id") != nullptr)
	{
		// A model string's tooltip takes the standard style, whatever "tip_style" says.
		auto* stringTooltip = new DataModel::GUIWidgets::CGUISysStringTooltip(
		    *m_ModelFactory.GetLookupModel()->GetMissingString(), false);
		ConnectConstStringId(stringTooltip->GetViewer(), attributes, nullptr);
		tooltip = stringTooltip;
	}
	else
	{
		auto* textTooltip = new GUI::Widgets::CTooltip(balloon);
		const char* text = attributes.GetValue("text");
		textTooltip->SetText(text != nullptr ? text : "");
		tooltip = textTooltip;
	}
	// Added to the skin UI before its style is read and before its open-window command is added.
	m_SkinUI.AddWidget(tooltip);
	ReadTooltipStyle(*tooltip, attributes);
	AddOpenWindowCommand(tooltip);
	return true;
}

// Nothing to undo: BeginTooltip pushes no style.
bool CSkinUIElementsHandler::EndTooltip()
{
	return true;
}

bool CSkinUIElementsHandler::BeginParamTooltip(const IAttributes& attributes)
{
	const bool balloon = Containers::IsAttributeEqual(attributes, "tip_style", "balloon");
	auto* tooltip =
	    new DataModel::GUIWidgets::CGUISysParamTooltip(*m_ModelFactory.GetLookupModel()->GetMissingParam(), balloon);
	ConnectParamId(tooltip->GetViewer(), attributes);
	m_SkinUI.AddWidget(tooltip);
	ReadTooltipStyle(*tooltip, attributes);
	const bool ok = m_ModelFactory.ReadValueFormat(tooltip->GetViewer().GetValueToText(), attributes);
	AddOpenWindowCommand(tooltip);
	return ok;
}

bool CSkinUIElementsHandler::EndParamTooltip()
{
	return true;
}

void CSkinUIElementsHandler::ReadTooltipStyle(GUI::Widgets::CTooltipBase& tooltip, const IAttributes& attributes)
{
	tooltip.SetBackgroundColor(ReadColor(attributes, "background_color", tooltip.GetBackgroundColor()));
	tooltip.SetTextColor(ReadColor(attributes, "text_color", tooltip.GetTextColor()));
	// An absent delay or show time is passed as -1.
	tooltip.SetDelay(Containers::GetIntAttribute(attributes, "delay_ms", -1));
	tooltip.SetShowTime(Containers::GetIntAttribute(attributes, "show_time_ms", -1));
	tooltip.SetShowOnClick(Containers::IsAttributeEqual(attributes, "show_on_click", "true"));
	// The default description is made once per handler and reused. Each tooltip starts from it,
	// not from the current style font, and then applies its own font attributes.
	if (m_TooltipFont == nullptr)
		m_TooltipFont.reset(new Graphics::CFont(Graphics::GetDefaultFontDescription()));
	Graphics::CSharedFont font(m_Resources.GetFontManager(), *m_TooltipFont);
	ReadFontAttributes(font, attributes);
	tooltip.SetFont(font);
}

} // namespace SkinEngine
} // namespace Pellix
