// The elements that plot model curves and surfaces (CURVE_GRAPH, XY_CURVES_GRAPH,
// SURFACE_COLORMAP_2DPLOT), draw their scales (GRID, CURVE_GRID, RULER, CURVE_XSCALE, CURVE_YSCALE,
// COLOR_SCALE), and edit two or three parameters at once (XY_PARAM_PAD, XY_ZOOM_SELECT_PAD,
// XYZ_IMAGE_PARAM_JOYSTICK, XYZ_PARAM_SCRATCH_PAD).
#include "Pellix/SkinEngine/CSkinUIElementsHandler.h"

#include "Pellix/Containers/NamedAttributesFunctions.h"
#include "Pellix/DataModel/Controls/CParamControl.h"
#include "Pellix/DataModel/GUIWidgets/CGUIColorScaleViewer.h"
#include "Pellix/DataModel/GUIWidgets/CGUICurveViewer.h"
#include "Pellix/DataModel/GUIWidgets/CGUIGrid.h"
#include "Pellix/DataModel/GUIWidgets/CGUIImageParamJoystick.h"
#include "Pellix/DataModel/GUIWidgets/CGUIParamMouseCoordinates.h"
#include "Pellix/DataModel/GUIWidgets/CGUIRuler.h"
#include "Pellix/DataModel/GUIWidgets/CGUISurfaceColorMap.h"
#include "Pellix/DataModel/GUIWidgets/CGUIXYZoomSelector.h"
#include "Pellix/DataModel/GUIWidgets/CParamScratchPad.h"
#include "Pellix/DataModel/GUIWidgets/CXYCurvesViewer.h"
#include "Pellix/SkinEngine/CSkinParser.h"
#include "Pellix/SkinEngine/ISkinModel.h"
#include "Pellix/SkinEngine/PainterPropertyPublishers.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Pellix
{
namespace SkinEngine
{

namespace W = DataModel::GUIWidgets;

namespace
{

// This checks presence only. An attribute with an empty value still counts as given, and
// FindBindingId will then try it as an id.
bool HasAttribute(const Containers::IConstNamedAttributes& attributes, const char* prefix, const char* name)
{
	return attributes.GetValue(PrefixedName(prefix, name).c_str()) != nullptr;
}

// The size a plot or a pad hands to its painter and its cell: -1 (absent) is 0 with the fit flag.
struct SPlotSize
{
	// ReadPixelSize yields -1 for an absent width or height. The raw values are kept so that
	// callers can pass "== -1" as the fit flags to AttachWidget.
	explicit SPlotSize(const Containers::IConstNamedAttributes& attributes)
	    : width(ReadPixelSize(attributes, "width")), height(ReadPixelSize(attributes, "height"))
	{
	}
	// Size clamps both values to 0 or more. For example, width absent and height 40 give (0, 40),
	// while width stays -1 for the fit test.
	Core::C2DPoint Size() const { return Core::C2DPoint(std::max(width, 0), std::max(height, 0)); }
	int width;
	int height;
};

// The grid's lines: origin, main and subdivisions, the subdivisions in the main colour by default.
void ReadGridAttributes(W::CGridGraphics& painter, const Containers::IConstNamedAttributes& attributes,
                        const Graphics::CColor& textColor)
{
	// The origin and main colours default to the current text colour.
	painter.SetOriginColor(ReadColor(attributes, "origin_color", textColor));
	painter.SetOriginPenStyle(ReadPenStyleAttribute(attributes, "origin_pen_style"));
	// The main colour is kept in a local so that the subdivisions can fall back to it rather than
	// to the text colour.
	const Graphics::CColor color = ReadColor(attributes, "color", textColor);
	painter.SetColor(color);
	painter.SetPenStyle(ReadPenStyleAttribute(attributes, "pen_style"));
	painter.SetSubdivColor(ReadColor(attributes, "subdiv_color", color));
	painter.SetSubdivPenStyle(ReadPenStyleAttribute(attributes, "subdiv_pen_style"));
	// A line per pixel of the largest widget is already more than a grid can show.
	const SIntRange subdivisions = {0, kMaxPixelSize};
	// Subdivision counts default to 0 and are clamped to the range 0 to kMaxPixelSize.
	painter.SetXSubdivCount(ReadClampedInt(attributes, "x_subdiv_count", 0, subdivisions));
	painter.SetYSubdivCount(ReadClampedInt(attributes, "y_subdiv_count", 0, subdivisions));
}

} // namespace

// The default is 1. A non-finite or non-positive value also gives 1 rather than the lower bound.
// For example, NaN, 0 and -2 give 1, 0.01 gives 0.0625, and 100 gives 16.
float CSkinUIElementsHandler::ReadSampleRate(const IAttributes& attributes)
{
	const float rate = Containers::GetFloatAttribute(attributes, "sample_rate", 1.0f);
	if (!std::isfinite(rate) || rate <= 0.0f)
		return 1.0f;
	return std::clamp(rate, 1.0f / 16.0f, 16.0f);
}

// Curve graphs ------------------------------------------------------------------------------------------

bool CSkinUIElementsHandler::BeginCurveGraph(const IAttributes& attributes)
{
	// Each Begin handler pushes the element's style before it reads any colour or font from the
	// current style.
	PushStyle(attributes);
	// The viewer starts on the lookup model's missing curve. It keeps that placeholder when
	// curve_id is absent or unknown.
	W::CGUICurveViewer* graph = new W::CGUICurveViewer(*m_ModelFactory.GetLookupModel()->GetMissingCurve());
	ConnectCurveId(graph->GetViewer(), attributes, nullptr);
	// From here on, each step is written as "ok = step && ok", so every step runs even after an
	// earlier one has failed. Only the accumulated result records the failure.
	bool ok = ReadCurveViewerConfig(graph->GetViewer(), attributes, nullptr);
	W::CCurveGraphics& painter = *graph->GetGraphics();
	painter.SetColor(ReadColor(attributes, "color", GetCurrentTextColor()));
	painter.SetPenStyle(ReadPenStyleAttribute(attributes, "pen_style"));
	// Bar graph drawing is on only for exactly "bargraph". Anti-aliasing is off only for exactly
	// "false", so an absent attribute keeps it on.
	painter.SetBarGraph(Containers::IsAttributeEqual(attributes, "graph_style", "bargraph"));
	painter.SetAntiAlias(!Containers::IsAttributeEqual(attributes, "anti_alias", "false"));
	painter.SetSampleRate(ReadSampleRate(attributes));
	const SPlotSize size(attributes);
	const SPublication where = GetPublication(attributes);
	ok = PublishExtraPixels(where, painter) && ok;
	ok = PublishAntiAlias(where, painter) && ok;
	// The painter gets the clamped size, while AttachWidget gets the same size plus a fit flag for
	// each absent dimension.
	painter.SetSize(size.Size());
	return AttachWidget(graph, attributes, false, size.Size(), size.width == -1, size.height == -1, true) &&
	       ok;
}

bool CSkinUIElementsHandler::BeginXyCurvesGraph(const IAttributes& attributes)
{
	PushStyle(attributes);
	ISkinModel& model = *m_ModelFactory.GetLookupModel();
	W::CXYCurvesViewer* graph = new W::CXYCurvesViewer(*model.GetMissingCurve(), *model.GetMissingCurve());
	// The ids use "x_" and "y_", while the viewer settings below are read under "x_curve." and
	// "y_curve.".
	ConnectCurveId(graph->GetXViewer(), attributes, "x_");
	ConnectCurveId(graph->GetYViewer(), attributes, "y_");
	bool ok = ReadCurveViewerConfig(graph->GetXViewer(), attributes, "x_curve.");
	ok = ReadCurveViewerConfig(graph->GetYViewer(), attributes, "y_curve.") && ok;
	W::CXYCurvesGraphics& painter = *graph->GetGraphics();
	painter.SetColor(ReadColor(attributes, "color", GetCurrentTextColor()));
	painter.SetPenStyle(ReadPenStyleAttribute(attributes, "pen_style"));
	// Only exactly "curve" draws lines. Any other value, or none at all, draws dots, which is the
	// reverse of CURVE_GRAPH, where lines are the default.
	painter.SetCurveStyle(Containers::IsAttributeEqual(attributes, "graph_style", "curve")
	                          ? W::CXYCurvesGraphics::kCurve
	                          : W::CXYCurvesGraphics::kDots);
	painter.SetAntiAlias(!Containers::IsAttributeEqual(attributes, "anti_alias", "false"));
	// Every position is evaluated on both curves at each draw.
	painter.SetPositionsCount(ReadClampedInt(attributes, "positions_count", 1024, {0, kMaxXYPositionsCount}));
	const SPlotSize size(attributes);
	const SPublication where = GetPublication(attributes);
	ok = PublishExtraPixels(where, painter) && ok;
	ok = PublishAntiAlias(where, painter) && ok;
	// Graph style and positions count are published here in addition to what the single-curve
	// graph publishes.
	ok = PublishGraphStyle(where, painter) && ok;
	ok = PublishXYPositionsCount(where, painter) && ok;
	painter.SetSize(size.Size());
	return AttachWidget(graph, attributes, false, size.Size(), size.width == -1, size.height == -1, true) &&
	       ok;
}

bool CSkinUIElementsHandler::BeginSurfaceColormap2dplot(const IAttributes& attributes)
{
	PushStyle(attributes);
	W::CGUISurfaceColorMap* map =
	    new W::CGUISurfaceColorMap(*m_ModelFactory.GetLookupModel()->GetMissingSurface());
	ConnectSurfaceId(map->GetViewer(), attributes);
	bool ok = ReadSurfaceViewerConfig(map->GetViewer(), attributes, nullptr);
	W::CGUISurfaceColorMapDrawer& painter = *map->GetGraphics();
	// The colormap runs from black to white unless low_color or high_color is given.
	painter.SetLowColor(ReadColor(attributes, "low_color", Graphics::CColor(0, 0, 0)));
	painter.SetHighColor(ReadColor(attributes, "high_color", Graphics::CColor(255, 255, 255)));
	painter.SetAntiAlias(!Containers::IsAttributeEqual(attributes, "anti_alias", "false"));
	painter.SetSampleRate(ReadSampleRate(attributes));
	const SPlotSize size(attributes);
	// Only the extra pixels are published for the colormap. Anti-aliasing is set once from the
	// attribute and not published.
	ok = PublishExtraPixels(GetPublication(attributes), painter) && ok;
	painter.SetSize(size.Size());
	return AttachWidget(map, attributes, false, size.Size(), size.width == -1, size.height == -1, true) && ok;
}

// Grids and scales --------------------------------------------------------------------------------------

bool CSkinUIElementsHandler::BeginGrid(const IAttributes& attributes)
{
	PushStyle(attributes);
	const DataModel::Objects::IConstParamInfo& missing =
	    m_ModelFactory.GetLookupModel()->GetMissingParam()->GetInfo();
	// Both axes start on the missing parameter's info. An axis without an id keeps that info and
	// only has its lines hidden.
	W::CGUIGrid* grid = new W::CGUIGrid(missing, missing);
	W::CGridGraphics& painter = *grid->GetGraphics();
	// An axis without its id draws no lines; what its viewer attributes give does not count.
	const bool hasX = HasAttribute(attributes, "x_", "param_info_id");
	if (hasX)
	{
		// Because hasX was checked first, FindBindingId finds the id here and adds no per-axis
		// warning. Only the combined warning below can appear.
		ConnectParamInfoId(grid->GetXAxisConfig(), attributes, "x_");
		ReadViewerConfig(grid->GetXAxisConfig(), attributes, "x_");
	}
	else
		painter.SetXLinesVisible(false);
	const bool hasY = HasAttribute(attributes, "y_", "param_info_id");
	if (hasY)
	{
		ConnectParamInfoId(grid->GetYAxisConfig(), attributes, "y_");
		ReadViewerConfig(grid->GetYAxisConfig(), attributes, "y_");
	}
	else
		painter.SetYLinesVisible(false);
	// A single warning is added when neither axis is connected.
	if (!hasX && !hasY)
	{
		const std::string message = std::string(m_Parser.GetCurrentElementName()) +
		                            ", not connected to any parameter information (x or y)";
		AddMessage(1, message.c_str());
	}
	// The line settings are read whether or not any axis is connected.
	ReadGridAttributes(painter, attributes, GetCurrentTextColor());
	const SPlotSize size(attributes);
	// The publication result is kept aside so that AttachWidget still runs when publication fails.
	const bool published = PublishExtraPixels(GetPublication(attributes), painter);
	painter.SetSize(size.Size());
	return AttachWidget(grid, attributes, false, size.Size(), size.width == -1, size.height == -1, true) &&
	       published;
}

bool CSkinUIElementsHandler::BeginCurveGrid(const IAttributes& attributes)
{
	PushStyle(attributes);
	W::CGUICurveGridViewer* grid =
	    new W::CGUICurveGridViewer(*m_ModelFactory.GetLookupModel()->GetMissingCurve());
	ConnectCurveId(grid->GetViewer(), attributes, nullptr);
	bool ok = ReadCurveViewerConfig(grid->GetViewer(), attributes, nullptr);
	W::CGridGraphics& painter = *grid->GetGraphics();
	ReadGridAttributes(painter, attributes, GetCurrentTextColor());
	const SPlotSize size(attributes);
	ok = PublishExtraPixels(GetPublication(attributes), painter) && ok;
	painter.SetSize(size.Size());
	return AttachWidget(grid, attributes, false, size.Size(), size.width == -1, size.height == -1, true) &&
	       ok;
}

bool CSkinUIElementsHandler::BeginRuler(const IAttributes& attributes)
{
	PushStyle(attributes);
	// The ruler starts on the missing parameter's info and keeps it when param_info_id is missing
	// or unknown.
	W::CGUIRuler* ruler = new W::CGUIRuler(m_ModelFactory.GetLookupModel()->GetMissingParam()->GetInfo());
	ConnectParamInfoId(ruler->GetConfig(), attributes, nullptr);
	const bool configured = ReadViewerConfig(ruler->GetConfig(), attributes, nullptr);
	W::CGUIRulerGraphics& painter = *ruler->GetGraphics();
	// The value format goes into the label text's converter and is read by the model factory.
	m_ModelFactory.ReadValueFormat(painter.GetLabelText().GetValueToText(), attributes);
	painter.SetColor(ReadColor(attributes, "color", GetCurrentTextColor()));
	// "margin" is a shared default that the orientation's own attribute overrides. For example,
	// margin="4" on a vertical ruler with no v_margin gives 4. The h_margin attribute is then
	// never read.
	const int margin = ReadPixelDistance(attributes, "margin", 0);
	const bool vertical = Containers::IsAttributeEqual(attributes, "orientation", "vertical");
	// Only exactly "vertical" switches orientation. Any other value keeps the ruler horizontal.
	if (vertical)
		painter.SetVertical(1);
	painter.SetMargin(ReadPixelDistance(attributes, vertical ? "v_margin" : "h_margin", margin));
	// Label centring reads text_v_align on a vertical ruler and text_h_align otherwise, and only
	// "center" turns it on.
	painter.SetCentered(
	    Containers::IsAttributeEqual(attributes, vertical ? "text_v_align" : "text_h_align", "center"));
	painter.SetFont(GetCurrentFont());
	// The size is measured only after orientation, margin, centring and font have been set.
	painter.UpdateSize();
	// The measured thickness stays the fixed height unless the skin gives one.
	const SPlotSize given(attributes);
	const Core::C2DPoint measured = painter.GetSize();
	// Each given dimension replaces the measured one. For example, width="200" with no height
	// gives (200, measured height).
	const Core::C2DPoint size(given.width != -1 ? given.Size().x : measured.x,
	                          given.height != -1 ? given.Size().y : measured.y);
	painter.SetSize(size);
	// The height is never a fit dimension here. Only an absent width is passed as fit.
	return AttachWidget(ruler, attributes, false, size, given.width == -1, false, true) && configured;
}

// This is shared by CURVE_XSCALE and CURVE_YSCALE, with the ruler already built by the caller.
// Unlike RULER, it has no "margin" fallback and no measuring, so its size comes only from the
// attributes.
bool CSkinUIElementsHandler::BeginCurveScale(W::CGUICurveRuler* ruler, const IAttributes& attributes,
                                             bool vertical)
{
	PushStyle(attributes);
	ConnectCurveId(ruler->GetViewer(), attributes, nullptr);
	const bool configured = ReadCurveViewerConfig(ruler->GetViewer(), attributes, nullptr);
	W::CGUIRulerGraphics& painter = *ruler->GetGraphics();
	m_ModelFactory.ReadValueFormat(painter.GetLabelText().GetValueToText(), attributes);
	painter.SetColor(ReadColor(attributes, "color", GetCurrentTextColor()));
	painter.SetMargin(ReadPixelDistance(attributes, vertical ? "v_margin" : "h_margin", 0));
	painter.SetCentered(
	    Containers::IsAttributeEqual(attributes, vertical ? "text_v_align" : "text_h_align", "center"));
	painter.SetFont(GetCurrentFont());
	const SPlotSize size(attributes);
	painter.SetSize(size.Size());
	return AttachWidget(ruler, attributes, false, size.Size(), size.width == -1, size.height == -1, true) &&
	       configured;
}

bool CSkinUIElementsHandler::BeginCurveXscale(const IAttributes& attributes)
{
	// The X scale reads h_margin and text_h_align.
	return BeginCurveScale(new W::CGUIXCurveRuler(*m_ModelFactory.GetLookupModel()->GetMissingCurve()),
	                       attributes, false);
}

bool CSkinUIElementsHandler::BeginCurveYscale(const IAttributes& attributes)
{
	// The Y scale reads v_margin and text_v_align.
	return BeginCurveScale(new W::CGUIYCurveRuler(*m_ModelFactory.GetLookupModel()->GetMissingCurve()),
	                       attributes, true);
}

bool CSkinUIElementsHandler::BeginColorScale(const IAttributes& attributes)
{
	PushStyle(attributes);
	W::CGUIColorScaleViewer* scale =
	    new W::CGUIColorScaleViewer(m_ModelFactory.GetLookupModel()->GetMissingParam()->GetInfo());
	ConnectParamInfoId(scale->GetConfig(), attributes, nullptr);
	const bool configured = ReadViewerConfig(scale->GetConfig(), attributes, nullptr);
	W::CColorScaleGraphics& painter = *scale->GetGraphics();
	// The colour scale uses the same black-to-white defaults as the colormap. It publishes nothing
	// and has no extra pixels.
	painter.SetLowColor(ReadColor(attributes, "low_color", Graphics::CColor(0, 0, 0)));
	painter.SetHighColor(ReadColor(attributes, "high_color", Graphics::CColor(255, 255, 255)));
	// SetOrientation(1) is applied only for exactly "vertical".
	if (Containers::IsAttributeEqual(attributes, "orientation", "vertical"))
		painter.SetOrientation(1);
	const SPlotSize size(attributes);
	painter.SetSize(size.Size());
	return AttachWidget(scale, attributes, false, size.Size(), size.width == -1, size.height == -1, true) &&
	       configured;
}

// Pads and the joystick ---------------------------------------------------------------------------------

bool CSkinUIElementsHandler::BeginXyParamPad(const IAttributes& attributes)
{
	PushStyle(attributes);
	ISkinModel& model = *m_ModelFactory.GetLookupModel();
	W::CGUIParamMouseCoordinates* pad =
	    new W::CGUIParamMouseCoordinates(*model.GetMissingParam(), *model.GetMissingParam());
	// Presence is checked first so that connecting an absent axis never reaches FindBindingId's
	// missing-attribute warning. An unconnected axis keeps the missing parameter.
	const bool hasX = HasAttribute(attributes, "x_", "param_id");
	const bool hasY = HasAttribute(attributes, "y_", "param_id");
	if (hasX)
		ConnectWritableParamId(pad->GetXControl(), attributes, "x_");
	if (hasY)
		ConnectWritableParamId(pad->GetYControl(), attributes, "y_");
	if (!hasX && !hasY)
	{
		const std::string message =
		    std::string(m_Parser.GetCurrentElementName()) + ", not connected to any parameter (x or y)";
		AddMessage(1, message.c_str());
	}
	// Control attributes are read for both axes, connected or not.
	bool ok = ReadParamControlAttributes(pad->GetXControl(), attributes, "x_");
	ok = ReadParamControlAttributes(pad->GetYControl(), attributes, "y_") && ok;
	const SPlotSize size(attributes);
	pad->GetGraphics()->SetSize(size.Size());
	return AttachWidget(pad, attributes, true, size.Size(), size.width == -1, size.height == -1, true) && ok;
}

bool CSkinUIElementsHandler::BeginXyZoomSelectPad(const IAttributes& attributes)
{
	PushStyle(attributes);
	// All six controls start on the same missing parameter.
	DataModel::ICaptureParam& missing = *m_ModelFactory.GetLookupModel()->GetMissingParam();
	W::CGUIXYZoomSelector* pad =
	    new W::CGUIXYZoomSelector(missing, missing, missing, missing, missing, missing);
	// One table drives both loops, so each control's connection and attributes are read under the
	// same prefix.
	const struct
	{
		const char* prefix;
		DataModel::Controls::CParamControl& control;
	} axes[] = {{"x_", pad->GetXControl()},
	            {"y_", pad->GetYControl()},
	            {"x_zoom_", pad->GetXZoomControl()},
	            {"y_zoom_", pad->GetYZoomControl()},
	            {"x_offset_", pad->GetXOffsetControl()},
	            {"y_offset_", pad->GetYOffsetControl()}};
	// Only given ids are connected. This pad adds no warning when none of the six is given.
	for (const auto& axis : axes)
		if (HasAttribute(attributes, axis.prefix, "param_id"))
			ConnectWritableParamId(axis.control, attributes, axis.prefix);
	// The outline defaults to white rather than the current text colour.
	pad->GetGraphics()->GetOutline().SetColor(
	    ReadColor(attributes, "color", Graphics::CColor(255, 255, 255)));
	bool ok = true;
	for (const auto& axis : axes)
		ok = ReadParamControlAttributes(axis.control, attributes, axis.prefix) && ok;
	const SPlotSize size(attributes);
	pad->GetGraphics()->SetSize(size.Size());
	return AttachWidget(pad, attributes, true, size.Size(), size.width == -1, size.height == -1, true) && ok;
}

bool CSkinUIElementsHandler::BeginXyzImageParamJoystick(const IAttributes& attributes)
{
	PushStyle(attributes);
	ISkinModel& model = *m_ModelFactory.GetLookupModel();
	W::CGUIImageParamJoystick* joystick = new W::CGUIImageParamJoystick(
	    *model.GetMissingParam(), *model.GetMissingParam(), *model.GetMissingParam());
	const struct
	{
		const char* prefix;
		DataModel::Controls::CParamControl& control;
	} axes[] = {
	    {"x_", joystick->GetXControl()}, {"y_", joystick->GetYControl()}, {"z_", joystick->GetZControl()}};
	// The enabled option is read only for connected axes. Its result seeds the configured flag
	// below.
	bool enabledRead = true;
	bool anyId = false;
	for (const auto& axis : axes)
	{
		if (HasAttribute(attributes, axis.prefix, "param_id"))
		{
			anyId = true;
			ConnectWritableParamId(axis.control, attributes, axis.prefix);
			enabledRead =
			    m_ModelFactory.ReadEnabledOption(axis.control, attributes, axis.prefix) && enabledRead;
			continue;
		}
		// An axis without an id is disabled. For the z axis the joystick's own z switch is also
		// turned off.
		if (&axis.control == &joystick->GetZControl())
			joystick->SetZEnabled(false);
		axis.control.Enable(false);
	}
	if (!anyId)
	{
		const std::string message =
		    std::string(m_Parser.GetCurrentElementName()) + ", not connected to any parameter (x, y or z)";
		AddMessage(1, message.c_str());
	}
	bool configured = enabledRead;
	for (const auto& axis : axes)
		configured = ReadParamControlAttributes(axis.control, attributes, axis.prefix) && configured;
	W::CImageJoystickGraphics& painter = *joystick->GetGraphics();
	// Each entry pairs an image-name suffix with the state number passed to LoadStateImage. The
	// null suffix loads the plain "thumb_image" as state 1.
	static const struct
	{
		const char* suffix;
		int state;
	} kStates[] = {{nullptr, 1}, {"_disabled", 0}, {"_hover", 3}, {"_focus", 2}, {"_pushed", 4}};
	for (const auto& state : kStates)
		LoadStateImage(painter, attributes,
		               state.suffix == nullptr ? MakeNameParts({"thumb_image"})
		                                       : MakeNameParts({"thumb_image", state.suffix}),
		               state.state);
	// The margins default to the painter's current values, so an absent attribute leaves them
	// unchanged.
	painter.SetHMargin(ReadPixelDistance(attributes, "h_margin", painter.GetHMargin()));
	painter.SetVMargin(ReadPixelDistance(attributes, "v_margin", painter.GetVMargin()));
	const SPlotSize size(attributes);
	// Publication, configuration and attachment are kept in separate variables, so each one runs
	// before the results are combined.
	const bool published = PublishPushedState(joystick->GetPushableState(), attributes);
	painter.SetSize(size.Size());
	const bool attached =
	    AttachWidget(joystick, attributes, true, size.Size(), size.width == -1, size.height == -1, true);
	return published && configured && attached;
}

bool CSkinUIElementsHandler::BeginXyzParamScratchPad(const IAttributes& attributes)
{
	PushStyle(attributes);
	ISkinModel& model = *m_ModelFactory.GetLookupModel();
	W::CParamScratchPad* pad =
	    new W::CParamScratchPad(*model.GetMissingParam(), *model.GetMissingParam(), *model.GetMissingParam());
	const struct
	{
		const char* prefix;
		DataModel::Controls::CParamControl& control;
	} axes[] = {{"x_", pad->GetXControl()}, {"y_", pad->GetYControl()}, {"z_", pad->GetZControl()}};
	bool anyId = false;
	for (const auto& axis : axes)
		if (HasAttribute(attributes, axis.prefix, "param_id"))
		{
			anyId = true;
			ConnectWritableParamId(axis.control, attributes, axis.prefix);
		}
	// The z axis is switched off from the presence of z_param_id alone, whatever the loop above
	// did.
	if (!HasAttribute(attributes, "z_", "param_id"))
		pad->SetZEnabled(false);
	if (!anyId)
	{
		const std::string message =
		    std::string(m_Parser.GetCurrentElementName()) + ", not connected to any parameter (x, y or z)";
		AddMessage(1, message.c_str());
	}
	bool ok = true;
	for (const auto& axis : axes)
		ok = ReadParamControlAttributes(axis.control, attributes, axis.prefix) && ok;
	const SPublication where = GetPublication(attributes);
	// Index 0, 1 and 2 follow the order of the axes table: x, y, z.
	for (int index = 0; index < 3; ++index)
	{
		// -1 keeps the pad's range; any other negative range is 0, which stops dragging that axis.
		const int range = Containers::GetIntAttribute(
		    attributes, PrefixedName(axes[index].prefix, "pixel_range").c_str(), -1);
		// For example, x_pixel_range="120" sets 120, "-5" sets 0, and an absent attribute leaves
		// the pad's range.
		if (range != -1)
		{
			const int pixels = std::max(range, 0);
			if (index == 0)
				pad->SetXPixelRange(pixels);
			else if (index == 1)
				pad->SetYPixelRange(pixels);
			else
				pad->SetZPixelRange(pixels);
		}
		// The pixel range is published for every axis, whether or not the attribute set it.
		ok = PublishPixelRange(where, *pad, index) && ok;
	}
	const SPlotSize size(attributes);
	pad->GetGraphics()->SetSize(size.Size());
	// As with the other pads, the widget is attached with true as its third argument, unlike the
	// plots.
	return AttachWidget(pad, attributes, true, size.Size(), size.width == -1, size.height == -1, true) && ok;
}

} // namespace SkinEngine
} // namespace Pellix
