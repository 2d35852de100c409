// The GUI elements of the SKIN language, their registration for the two passes, and the pre-parse
// markers that declare the ids an element will bind to, so that only the objects a skin uses are made.
#include "Pellix/SkinEngine/CSkinUIElementsHandler.h"

#include "Pellix/Containers/NamedAttributesFunctions.h"
#include "Pellix/SkinEngine/CSkinParser.h"
#include "Pellix/SkinEngine/ElementHandlerRegistration.h"
#include "Pellix/SkinEngine/ISkinModelExposure.h"

#include <string>

namespace Pellix
{
namespace SkinEngine
{

namespace
{
typedef CSkinUIElementsHandler H;
} // namespace

// Each row holds an element name, its pre-parse handler, its begin handler and its end handler; a
// null pre-parse or end handler means none. The static table is built once and read by both
// registration passes.
const std::vector<CSkinUIElementsHandler::SElementHandlers>& CSkinUIElementsHandler::GetElementHandlers()
{
	// An element's begin handler stays null until the element is built; "COLLECTION" and "FOREACH" are
	// pre-parsed by the model factory.
	static const std::vector<SElementHandlers> table = {
	    {"LOAD_FONT", nullptr, &H::BeginLoadFont, nullptr},
	    {"COLUMN", nullptr, &H::BeginColumn, &H::EndColumn},
	    {"ROW", nullptr, &H::BeginRow, &H::EndRow},
	    {"CELL", nullptr, &H::BeginCell, &H::EndCell},
	    {"LAYER_STACK", nullptr, &H::BeginLayerStack, &H::EndLayerStack},
	    {"TABLE", nullptr, &H::BeginTable, &H::EndTable},
	    {"TABLE_ROW", nullptr, &H::BeginTableRow, &H::EndTableRow},
	    {"IMAGE_GROUP_BOX", nullptr, &H::BeginImageGroupBox, &H::EndWidget},
	    {"TEXT", &H::PreParseStringId, &H::BeginText, &H::EndWidget},
	    {"TEXT_FIELD", &H::PreParseStringId, &H::BeginTextField, &H::EndWidget},
	    {"TEXT_EDIT_BOX", &H::PreParseStringId, &H::BeginTextEditBox, &H::EndWidget},
	    {"IMAGE", nullptr, &H::BeginImage, &H::EndWidget},
	    {"IMAGE_PARAM_BUTTON", &H::PreParseParamId, &H::BeginImageParamButton, &H::EndWidget},
	    {"IMAGE_PARAM_TOGGLE_SWITCH", &H::PreParseParamId, &H::BeginImageParamToggleSwitch, &H::EndWidget},
	    {"INVISIBLE_PARAM_TOGGLE_SWITCH", &H::PreParseParamId, &H::BeginInvisibleParamToggleSwitch, &H::EndWidget},
	    {"IMAGE_PARAM_SLIDER", &H::PreParseParamId, &H::BeginImageParamSlider, &H::EndWidget},
	    {"IMAGE_PARAM_METER", &H::PreParseParamId, &H::BeginImageParamMeter, &H::EndWidget},
	    {"IMAGE_PARAM_LINEAR_METER", &H::PreParseParamId, &H::BeginImageParamLinearMeter, &H::EndWidget},
	    {"IMAGE_PARAM_KNOB", &H::PreParseParamId, &H::BeginImageParamKnob, &H::EndWidget},
	    {"IMAGE_PARAM_MENU_BUTTON", &H::PreParseParamId, &H::BeginImageParamMenuButton, &H::EndWidget},
	    {"INVISIBLE_PARAM_MENU_BUTTON", &H::PreParseParamId, &H::BeginInvisibleParamMenuButton, &H::EndWidget},
	    {"XYZ_PARAM_SCRATCH_PAD", &H::PreParseXyzParamIds, &H::BeginXyzParamScratchPad, &H::EndWidget},
	    {"XYZ_IMAGE_PARAM_JOYSTICK", &H::PreParseXyzParamIds, &H::BeginXyzImageParamJoystick, &H::EndWidget},
	    {"XY_PARAM_PAD", &H::PreParseXyzParamIds, &H::BeginXyParamPad, &H::EndWidget},
	    {"XY_ZOOM_SELECT_PAD", &H::PreParseZoomSelectPad, &H::BeginXyZoomSelectPad, &H::EndWidget},
	    {"PARAM_TEXT", &H::PreParseParamId, &H::BeginParamText, &H::EndWidget},
	    {"PARAM_TEXT_EDIT_BOX", &H::PreParseParamId, &H::BeginParamTextEditBox, &H::EndWidget},
	    {"INVISIBLE_PARAM_BUTTON", &H::PreParseParamId, &H::BeginInvisibleParamButton, &H::EndWidget},
	    {"PARAM_TEXT_CONTROL", &H::PreParseParamId, &H::BeginParamTextControl, &H::EndWidget},
	    {"PARAM_TOOLTIP", &H::PreParseParamId, &H::BeginParamTooltip, &H::EndParamTooltip},
	    {"TOOLTIP", &H::PreParseStringId, &H::BeginTooltip, &H::EndTooltip},
	    {"RULER", &H::PreParseParamInfoId, &H::BeginRuler, &H::EndWidget},
	    {"COLOR_SCALE", &H::PreParseParamInfoId, &H::BeginColorScale, &H::EndWidget},
	    {"GRID", &H::PreParseXyzParamInfoIds, &H::BeginGrid, &H::EndWidget},
	    {"CURVE_GRAPH", &H::PreParseCurveId, &H::BeginCurveGraph, &H::EndWidget},
	    {"XY_CURVES_GRAPH", &H::PreParseXyCurveIds, &H::BeginXyCurvesGraph, &H::EndWidget},
	    {"CURVE_GRID", &H::PreParseCurveId, &H::BeginCurveGrid, &H::EndWidget},
	    {"CURVE_XSCALE", &H::PreParseCurveId, &H::BeginCurveXscale, &H::EndWidget},
	    {"CURVE_YSCALE", &H::PreParseCurveId, &H::BeginCurveYscale, &H::EndWidget},
	    {"SURFACE_COLORMAP_2DPLOT", &H::PreParseSurfaceId, &H::BeginSurfaceColormap2dplot, &H::EndWidget},
	    {"IMAGE_ACTION_BUTTON", &H::PreParseActionId, &H::BeginImageActionButton, &H::EndWidget},
	    {"INVISIBLE_ACTION_BUTTON", &H::PreParseActionId, &H::BeginInvisibleActionButton, &H::EndWidget},
	    {"VIEW_3D", &H::PreParseView3d, &H::BeginView3d, &H::EndView3d},
	    {"XY_CURVES_3D", &H::PreParseXyCurveIds, &H::BeginXyCurves3d, &H::EndElementGeneric},
	    {"COLOR_SURFACE_3D", &H::PreParseSurfaceId, &H::BeginColorSurface3d, &H::EndElementGeneric},
	    {"GRID_3D", &H::PreParseXyzParamInfoIds, &H::BeginGrid3d, &H::EndElementGeneric},
	    {"COLLECTION", nullptr, &H::BeginCollection, &H::EndCollection},
	    {"FOREACH", nullptr, &H::BeginForeach, &H::EndForeach},
	};
	return table;
}

void CSkinUIElementsHandler::RegisterElementHandlers()
{
	// The model factory registers its handlers first, and the rows below are registered after it
	// under the same names.
	m_ModelFactory.RegisterParseHandlers();
	for (const SElementHandlers& element : GetElementHandlers())
	{
		// A null begin unregisters both handlers for the name, whatever the model factory
		// registered for it.
		if (element.begin == nullptr)
		{
			// Skipped, and not the model's element of the same name: an end handler would unwind
			// what the element never pushed.
			m_Parser.UnregisterElementBeginHandler(element.name);
			m_Parser.UnregisterElementEndHandler(element.name);
			continue;
		}
		RegisterElementBeginHandler(m_Parser, element.name, this, element.begin);
		// Without an end handler of its own, the name's end handler is removed, so one left by the
		// model factory is not called for this element.
		if (element.end != nullptr)
			RegisterElementEndHandler(m_Parser, element.name, this, element.end);
		else
			m_Parser.UnregisterElementEndHandler(element.name);
	}
}

void CSkinUIElementsHandler::RegisterPreParseHandlers()
{
	// The model's pre-parse handlers go first; a row without a pre-parse handler leaves whatever
	// is registered for that name untouched.
	m_ModelFactory.RegisterPreParseHandlers();
	for (const SElementHandlers& element : GetElementHandlers())
		if (element.preParse != nullptr)
			RegisterElementBeginHandler(m_Parser, element.name, this, element.preParse);
}

// Pre-parse ---------------------------------------------------------------------------------------------

void CSkinUIElementsHandler::MarkPrefixedIds(const IAttributes& attributes, const char* name)
{
	// Marks the name with each of x_, y_ and z_ in front, three marks per element, whether or not
	// the element uses all three axes.
	for (const char* prefix : {"x_", "y_", "z_"})
		m_ModelFactory.MarkReferencedId(attributes, PrefixedName(prefix, name).c_str());
}

bool CSkinUIElementsHandler::PreParseStringId(const IAttributes& attributes)
{
	// Pre-parse handlers only mark ids, and each one returns true whatever it finds; nothing is
	// built in this pass.
	m_ModelFactory.MarkReferencedId(attributes, "string_id");
	return true;
}

bool CSkinUIElementsHandler::PreParseParamId(const IAttributes& attributes)
{
	m_ModelFactory.MarkReferencedId(attributes, "param_id");
	return true;
}

bool CSkinUIElementsHandler::PreParseParamInfoId(const IAttributes& attributes)
{
	m_ModelFactory.MarkReferencedId(attributes, "param_info_id");
	return true;
}

bool CSkinUIElementsHandler::PreParseCurveId(const IAttributes& attributes)
{
	m_ModelFactory.MarkReferencedId(attributes, "curve_id");
	return true;
}

bool CSkinUIElementsHandler::PreParseSurfaceId(const IAttributes& attributes)
{
	m_ModelFactory.MarkReferencedId(attributes, "surface_id");
	return true;
}

bool CSkinUIElementsHandler::PreParseActionId(const IAttributes& attributes)
{
	m_ModelFactory.MarkReferencedId(attributes, "action_id");
	// Both attribute names are marked, so an action is declared whichever of the two the element
	// uses.
	m_ModelFactory.MarkReferencedId(attributes, "action");
	return true;
}

bool CSkinUIElementsHandler::PreParseXyzParamIds(const IAttributes& attributes)
{
	MarkPrefixedIds(attributes, "param_id");
	return true;
}

bool CSkinUIElementsHandler::PreParseXyzParamInfoIds(const IAttributes& attributes)
{
	MarkPrefixedIds(attributes, "param_info_id");
	return true;
}

bool CSkinUIElementsHandler::PreParseXyCurveIds(const IAttributes& attributes)
{
	// Only the x and y curves; these elements have no z curve.
	m_ModelFactory.MarkReferencedId(attributes, "x_curve_id");
	m_ModelFactory.MarkReferencedId(attributes, "y_curve_id");
	return true;
}

bool CSkinUIElementsHandler::PreParseZoomSelectPad(const IAttributes& attributes)
{
	// The pad's own x and y parameters, plus the zoom and offset parameters for each axis: six
	// marks.
	for (const char* name : {"x_param_id", "y_param_id", "x_zoom_param_id", "y_zoom_param_id",
	                         "x_offset_param_id", "y_offset_param_id"})
		m_ModelFactory.MarkReferencedId(attributes, name);
	return true;
}

bool CSkinUIElementsHandler::PreParseView3d(const IAttributes& attributes)
{
	const char* id = attributes.GetValue("id");
	// Only a non-empty id together with persistent_viewpoint exactly "true" declares anything;
	// otherwise nothing is marked.
	if (id == nullptr || id[0] == '\0' ||
	    !Containers::IsAttributeEqual(attributes, "persistent_viewpoint", "true"))
		return true;
	// These ids are built from the element's own id rather than read from attributes, so they go
	// straight into the referenced id set; "view" gives "view.transform.tx" through
	// "view.transform.rz".
	for (const char* suffix : {".transform.tx", ".transform.ty", ".transform.tz", ".transform.rx",
	                           ".transform.ry", ".transform.rz"})
		m_ModelFactory.GetReferencedIds()->AddId((std::string(id) + suffix).c_str());
	return true;
}

} // namespace SkinEngine
} // namespace Pellix
