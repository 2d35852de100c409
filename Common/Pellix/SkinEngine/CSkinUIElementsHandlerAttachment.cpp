// Where a widget element's widget goes (a light child of its light parent, or a native host of its
// own), and the attributes every widget element accepts.
#include "Pellix/SkinEngine/CSkinUIElementsHandler.h"

#include "Pellix/Containers/NamedAttributesFunctions.h"
#include "Pellix/Core/CCharString.h"
#include "Pellix/Core/StringFunctions.h"
#include "Pellix/GUI/CCursor.h"
#include "Pellix/GUI/CLightWidgetLayoutCell.h"
#include "Pellix/GUI/CWidgetLayoutCell.h"
#include "Pellix/GUI/ILightWidget.h"
#include "Pellix/GUI/LightWidgetHosts.h"
#include "Pellix/SkinEngine/CSkinParser.h"
#include "Pellix/SkinEngine/ISkinUI.h"

#include <cmath>
#include <cstring>

namespace Pellix
{
namespace SkinEngine
{

namespace
{

// "visible" and "auto_focus": only "false" turns them off; absent leaves them.
bool ReadSwitch(const Containers::IConstNamedAttributes& attributes, const char* name, bool& value)
{
	const char* text = attributes.GetValue(name);
	if (text == nullptr)
		return false;
	// Only an exact, case-sensitive "false" gives false, so an empty value, "no" or "False" all
	// set the switch on.
	value = std::strcmp(text, "false") != 0;
	return true;
}

// Present and any text but "true".
bool IsPresentAndNotTrue(const Containers::IConstNamedAttributes& attributes, const char* name)
{
	// Empty text also counts, so an empty "buffered" turns buffering off.
	const char* text = attributes.GetValue(name);
	return text != nullptr && std::strcmp(text, "true") != 0;
}

// Only SetCursor, SetVisible and SetAutoFocus are called on the widget, so one body serves both
// IWidget and ILightWidget.
template <class Widget>
void ReadCommonAttributes(CSkinUIElementsHandler& handler, Widget& widget,
                          const Containers::IConstNamedAttributes& attributes)
{
	// The widget keeps a copy of the cursor; the loaded one goes with this scope.
	if (std::unique_ptr<GUI::CCursor> cursor = handler.LoadCursorAttribute(attributes))
		widget.SetCursor(cursor.get());
	// One variable serves both reads, but each setter runs only when ReadSwitch finds its
	// attribute, so a missing "auto_focus" never takes the value read for "visible".
	bool value = true;
	if (ReadSwitch(attributes, "visible", value))
		widget.SetVisible(value);
	if (ReadSwitch(attributes, "auto_focus", value))
		widget.SetAutoFocus(value);
}

} // namespace

// Returns false for an absent or empty attribute, so the caller keeps its own default; otherwise
// opacity is always written, clamped to [0, 1].
bool CSkinUIElementsHandler::ReadOpacityAttribute(const IAttributes& attributes, const char* name,
                                                  float& opacity)
{
	const char* text = attributes.GetValue(name);
	if (text == nullptr || text[0] == '\0')
		return false;
	// A '%' anywhere in the text scales by 0.01: an attribute reading 50 with a percent sign gives
	// 0.5, and 150% gives 1.5 before the clamp below.
	float value = Core::FindCharInString(text, '%', 0) >= 0
	                  ? Containers::GetFloatAttribute(attributes, name, 100.0f) * 0.01f
	                  : Containers::GetFloatAttribute(attributes, name, 1.0f);
	// "nan" reads as a number: it is no opacity.
	if (std::isnan(value))
		value = 1.0f;
	// For example "-0.2" becomes 0 and "3" becomes 1.
	opacity = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
	return true;
}

bool CSkinUIElementsHandler::ReadWidgetAttributes(GUI::IWidget& widget, const IAttributes& attributes)
{
	ReadCommonAttributes(*this, widget, attributes);
	static const SAttributeKeyword kBufferings[] = {{"card", 1}, {"none", 0}};
	// "card" maps to 1 and "none" to 0, and 2 is the table's entry count; the two checks below can
	// only clear buffering to 0, never set it.
	widget.SetBufferingMode(ReadKeywordAttribute(attributes, "offscreen_type", kBufferings, 2));
	// Whatever their order in the element, these two come after "offscreen_type".
	if (IsPresentAndNotTrue(attributes, "anti_flicker"))
		widget.SetBufferingMode(0);
	if (IsPresentAndNotTrue(attributes, "buffered"))
		widget.SetBufferingMode(0);
	// IsThreadedRefresh is compared as a number: only values above 1 switch asynchronous refresh
	// on.
	if (m_SkinUI.IsThreadedRefresh() > 1)
		widget.SetAsyncRefresh(true);
	// Its publication may be refused without failing the element.
	m_ModelFactory.ReadEnabledOption(widget, attributes, nullptr);
	float opacity = 1.0f;
	if (ReadOpacityAttribute(attributes, "opacity", opacity))
		widget.SetOpacity(opacity);
	// The element fails only when the state publication fails; opacity and keyword reads never
	// fail it.
	return PublishWidgetState(widget, attributes);
}

// For buffering, an exact "true" turns it on and any other text off; with neither attribute
// present the widget keeps its own setting, and unlike the native path there is no
// "offscreen_type" and no asynchronous refresh.
bool CSkinUIElementsHandler::ReadLightWidgetAttributes(GUI::ILightWidget& widget,
                                                       const IAttributes& attributes)
{
	ReadCommonAttributes(*this, widget, attributes);
	m_ModelFactory.ReadEnabledOption(widget, attributes, nullptr);
	float opacity = 1.0f;
	if (ReadOpacityAttribute(attributes, "opacity", opacity))
		widget.SetOpacity(opacity);
	// "buffered" decides alone when it is there.
	if (const char* buffered = attributes.GetValue("buffered"))
		widget.SetBuffered(std::strcmp(buffered, "true") == 0);
	else if (const char* antiFlicker = attributes.GetValue("anti_flicker"))
		widget.SetBuffered(std::strcmp(antiFlicker, "true") == 0);
	return PublishWidgetState(widget, attributes);
}

bool CSkinUIElementsHandler::AttachWidget(GUI::ILightWidget* widget, const IAttributes& attributes,
                                          bool mouseSensitive, const Core::C2DPoint& size, bool fitWidth,
                                          bool fitHeight, bool useFixedSize)
{
	GUI::ILightWidget* lightParent = GetParentLightWidget();
	bool ok = false;
	// A native host is used when there is no light parent, outside light mode, or when
	// "system_widget" is exactly "true"; whichever path runs pushes exactly one parent entry.
	if (lightParent == nullptr || !IsLightMode() ||
	    Containers::IsAttributeEqual(attributes, "system_widget", "true"))
	{
		// When no host can be made, the widget is still registered and pushed as a light widget,
		// but the element reports failure.
		if (GUI::ILightWidgetHost* adapter = GUI::CreateLightWidgetHost(widget, true))
		{
			m_SkinUI.AddWidget(adapter);
			ok = ReadWidgetAttributes(*adapter, attributes);
			// AttachAdapter stands first in the expression so it runs even when reading the
			// attributes failed.
			ok = AttachAdapter(adapter, attributes, size, fitWidth, fitHeight, useFixedSize) && ok;
		}
		else
			ok = AttachUnhosted(widget, attributes, size, fitWidth, fitHeight, useFixedSize);
	}
	else
	{
		ok = ReadLightWidgetAttributes(*widget, attributes);
		// The cell is built before the widget joins its parent, and a failed build does not stop
		// it from being added.
		const bool built =
		    BuildLightWidgetCell(widget, attributes, size, fitWidth, fitHeight, useFixedSize) != nullptr;
		// Later children are drawn above earlier ones: document order is drawing order.
		lightParent->AddChild(widget, true);
		m_SkinUI.AddLightWidget(widget);
		PushParent(nullptr, widget);
		ok = ok && built;
	}
	// With mouseSensitive set, only "false" turns sensitivity off; without it, only "true" turns
	// it on.
	widget->SetMouseSensitive(mouseSensitive
	                              ? !Containers::IsAttributeEqual(attributes, "mouse_sensitive", "false")
	                              : Containers::IsAttributeEqual(attributes, "mouse_sensitive", "true"));
	return ok;
}

// Always returns false; attributes, cell and registration are still handled so the element's
// children have a light parent to attach to.
bool CSkinUIElementsHandler::AttachUnhosted(GUI::ILightWidget* widget, const IAttributes& attributes,
                                            const Core::C2DPoint& size, bool fitWidth, bool fitHeight,
                                            bool useFixedSize)
{
	Core::CCharString message(m_Parser.GetCurrentElementName());
	message.Append(": no native widget can host the widget");
	AddMessage(0, message.GetString());
	ReadLightWidgetAttributes(*widget, attributes);
	BuildLightWidgetCell(widget, attributes, size, fitWidth, fitHeight, useFixedSize);
	m_SkinUI.AddLightWidget(widget);
	PushParent(nullptr, widget);
	return false;
}

// Pushes the adapter as the native parent and its root light widget as the light parent, so nested
// light elements go into the adapter's own tree.
bool CSkinUIElementsHandler::AttachAdapter(GUI::ILightWidgetHost* adapter, const IAttributes& attributes,
                                           const Core::C2DPoint& size, bool fitWidth, bool fitHeight,
                                           bool useFixedSize)
{
	GUI::CWidgetLayoutCell* cell =
	    BuildNativeWidgetCell(adapter, attributes, size, fitWidth, fitHeight, useFixedSize);
	// A native view inside a light tree lands where its light parent is.
	if (cell != nullptr)
		cell->SetOwnerLightWidget(GetParentLightWidget());
	// The open command is added even when no cell could be built.
	AddOpenWidgetCommand(adapter);
	PushParent(adapter, adapter->GetRootLightWidget());
	return cell != nullptr;
}

// Unlike the adapter path, the widget is registered with the UI only after its cell is built, and
// no light parent is pushed, so nested light elements take the native host path.
bool CSkinUIElementsHandler::AttachNativeWidget(GUI::ICreatableWidget* widget, const IAttributes& attributes,
                                                const Core::C2DPoint& size, bool fitWidth, bool fitHeight,
                                                bool useFixedSize)
{
	GUI::CWidgetLayoutCell* cell =
	    BuildNativeWidgetCell(widget, attributes, size, fitWidth, fitHeight, useFixedSize);
	if (cell != nullptr)
		cell->SetOwnerLightWidget(GetParentLightWidget());
	AddOpenWidgetCommand(widget);
	m_SkinUI.AddWidget(widget);
	PushParent(widget, nullptr);
	return cell != nullptr;
}

} // namespace SkinEngine
} // namespace Pellix
