// How elements reach the skin model: widgets bound to the model objects their id attributes name,
// and the properties of what an element builds published as model parameters under its "id".
#include "Pellix/SkinEngine/CSkinUIElementsHandler.h"

#include "Pellix/Core/CCharString.h"
#include "Pellix/DataModel/GUIWidgets/CPushableWidgetState.h"
#include "Pellix/GUI/CLightWidgetLayoutCell.h"
#include "Pellix/GUI/CWidgetLayoutCell.h"
#include "Pellix/GUI/IWidgetBase.h"
#include "Pellix/Layout/CGroupLayoutCell.h"
#include "Pellix/Layout/IGroupLayoutCell.h"
#include "Pellix/Layout/ILayoutOptions.h"
#include "Pellix/SkinEngine/CSkinParser.h"
#include "Pellix/SkinEngine/ConnectByIdFunctions.h"
#include "Pellix/SkinEngine/ISkinUI.h"
#include "Pellix/SkinEngine/LayoutPropertyPublishers.h"
#include "Pellix/SkinEngine/WidgetPropertyPublishers.h"

#include <string>

namespace Pellix
{
namespace SkinEngine
{

// Bindings -------------------------------------------------------------------------------------------

const char* CSkinUIElementsHandler::FindBindingId(const IAttributes& attributes, const char* prefix,
                                                  const char* name)
{
	// PrefixedName joins the optional prefix to the name. The grid, pad and joystick elements pass
	// "x_", "y_" or "z_" here, and the single-binding elements pass nullptr.
	const std::string attribute = PrefixedName(prefix, name);
	const char* id = attributes.GetValue(attribute.c_str());
	// Any value that is present is returned as it is, including an empty one. The caller's
	// Connect*ById function then decides whether the id is known.
	if (id != nullptr)
		return id;
	// No connection and no way back: the widget simply stays on its placeholder. An empty value, by
	// contrast, is looked up and fails like any unknown id.
	Core::CCharString message(m_Parser.GetCurrentElementName());
	message.Append(", \"");
	message.Append(attribute.c_str());
	message.Append("\" attribute missing: not connected");
	AddMessage(1, message.GetString());
	// A null result is how every Connect* method below knows to skip the connection, so nothing is
	// registered for a missing id.
	return nullptr;
}

// This hands ownership of the disconnect command to the skin UI. After the release the skin UI
// holds the only pointer to it.
void CSkinUIElementsHandler::AddBindingDisconnect(std::unique_ptr<Core::ICommand> disconnect)
{
	// A connection that produced no command leaves nothing to register. The unique_ptr then
	// deletes nothing.
	if (disconnect != nullptr)
		m_SkinUI.AddDisconnectCommand(disconnect.release());
}

// Two attribute names are accepted. "action" is tried first, then "action_id". Only when both are
// absent is FindBindingId called, and its warning names "action".
void CSkinUIElementsHandler::ConnectActionId(Core::TIConnect<DataModel::Objects::IConstAction>& target,
                                             const IAttributes& attributes)
{
	const char* id = attributes.GetValue("action");
	if (id == nullptr)
		id = attributes.GetValue("action_id");
	if (id == nullptr)
		id = FindBindingId(attributes, nullptr, "action");
	if (id != nullptr)
		AddBindingDisconnect(ConnectActionById(m_ModelFactory, target, id));
}

// Surface, param and const string bindings pass no prefix, so only the plain attribute name is
// consulted.
void CSkinUIElementsHandler::ConnectSurfaceId(Core::TIConnect<DataModel::IConstCaptureSurface>& target,
                                              const IAttributes& attributes)
{
	if (const char* id = FindBindingId(attributes, nullptr, "surface_id"))
		AddBindingDisconnect(ConnectSurfaceById(m_ModelFactory, target, id));
}

void CSkinUIElementsHandler::ConnectParamId(Core::TIConnect<DataModel::IConstCaptureParam>& target,
                                            const IAttributes& attributes)
{
	if (const char* id = FindBindingId(attributes, nullptr, "param_id"))
		AddBindingDisconnect(ConnectParamById(m_ModelFactory, target, id));
}

// This reaches the writable parameter interface, unlike ConnectParamId. The pads rely on it so
// that dragging can set values.
void CSkinUIElementsHandler::ConnectWritableParamId(Core::TIConnect<DataModel::ICaptureParam>& target,
                                                    const IAttributes& attributes, const char* prefix)
{
	if (const char* id = FindBindingId(attributes, prefix, "param_id"))
		AddBindingDisconnect(ConnectWritableParamById(m_ModelFactory, target, id));
}

// This binds into a viewer config rather than a TIConnect. The grid, ruler and colour scale use it
// for their axes.
void CSkinUIElementsHandler::ConnectParamInfoId(DataModel::Controls::CParamViewerConfig& target,
                                                const IAttributes& attributes, const char* prefix)
{
	if (const char* id = FindBindingId(attributes, prefix, "param_info_id"))
		AddBindingDisconnect(ConnectParamInfoById(m_ModelFactory, target, id));
}

// ConnectStringId and ConnectConstStringId read the same "string_id" attribute. The target type
// decides whether the writable or the read-only lookup is used.
void CSkinUIElementsHandler::ConnectStringId(Core::TIConnect<DataModel::ICaptureString>& target,
                                             const IAttributes& attributes, const char* prefix)
{
	if (const char* id = FindBindingId(attributes, prefix, "string_id"))
		AddBindingDisconnect(ConnectWritableStringById(m_ModelFactory, target, id));
}

void CSkinUIElementsHandler::ConnectConstStringId(Core::TIConnect<DataModel::IConstCaptureString>& target,
                                                  const IAttributes& attributes, const char* prefix)
{
	if (const char* id = FindBindingId(attributes, prefix, "string_id"))
		AddBindingDisconnect(ConnectStringById(m_ModelFactory, target, id));
}

void CSkinUIElementsHandler::ConnectCurveId(Core::TIConnect<DataModel::IConstCaptureCurve>& target,
                                            const IAttributes& attributes, const char* prefix)
{
	if (const char* id = FindBindingId(attributes, prefix, "curve_id"))
		AddBindingDisconnect(ConnectCurveById(m_ModelFactory, target, id));
}

// Published parameters ---------------------------------------------------------------------------------

SPublication CSkinUIElementsHandler::GetPublication(const IAttributes& attributes, const char* prefix) const
{
	// The wrappers go to this skin's model, which owns them; the references are counted where ids are
	// looked up (the enclosing skin's model for a collection item).
	return SPublication{m_ModelFactory.GetModel(), m_ModelFactory.GetReferencedIds(),
	                    attributes.GetValue("id"), prefix};
}

// The && chain short-circuits. If the mouse-over publication fails, focus and opacity are never
// published for this element.
bool CSkinUIElementsHandler::PublishWidgetState(GUI::IWidgetBase& widget, const IAttributes& attributes)
{
	// One SPublication serves every publisher of the element, so all of them use the same model
	// and the same "id".
	const SPublication where = GetPublication(attributes);
	return PublishMouseOver(where, widget) && PublishFocus(where, widget) && PublishOpacity(where, widget);
}

bool CSkinUIElementsHandler::PublishPushedState(DataModel::GUIWidgets::CPushableWidgetState& state,
                                                const IAttributes& attributes)
{
	// Only the pushed state is published here. The other widget states go through
	// PublishWidgetState.
	return PublishPushed(GetPublication(attributes), state);
}

bool CSkinUIElementsHandler::PublishLayoutOptions(Layout::ILayoutOptions& options,
                                                  const IAttributes& attributes)
{
	const SPublication where = GetPublication(attributes);
	// This short-circuits like PublishWidgetState: a failed horizontal alignment skips vertical
	// alignment and flex.
	return PublishHAlign(where, options) && PublishVAlign(where, options) && PublishFlex(where, options);
}

bool CSkinUIElementsHandler::PublishGroupCellOptions(Layout::IGroupLayoutCell& cell,
                                                     const IAttributes& attributes)
{
	const SPublication where = GetPublication(attributes);
	// The margin publishers also receive the attributes, unlike the alignment and display
	// publishers. The chain stops at the first failure.
	return PublishHMargin(where, cell, attributes) && PublishVMargin(where, cell, attributes) &&
	       PublishInternalHAlign(where, cell) && PublishInternalVAlign(where, cell) &&
	       PublishDisplay(where, cell);
}

bool CSkinUIElementsHandler::PublishGroupCellLayout(Layout::CGroupLayoutCell& cell,
                                                    const IAttributes& attributes)
{
	const SPublication where = GetPublication(attributes);
	// Spacing is attempted only if the layout type was published.
	return PublishLayoutType(where, cell) && PublishSpacing(where, cell, attributes);
}

// The free function must be named with SkinEngine:: here. Inside the class, the unqualified name
// finds these member overloads first, and they take different arguments.
bool CSkinUIElementsHandler::PublishWidgetVisible(GUI::CLightWidgetLayoutCell& cell,
                                                  const IAttributes& attributes)
{
	return SkinEngine::PublishWidgetVisible(GetPublication(attributes), cell);
}

// This is the same forwarding as above, for the heavier widget cell type.
bool CSkinUIElementsHandler::PublishWidgetVisible(GUI::CWidgetLayoutCell& cell, const IAttributes& attributes)
{
	return SkinEngine::PublishWidgetVisible(GetPublication(attributes), cell);
}

} // namespace SkinEngine
} // namespace Pellix
