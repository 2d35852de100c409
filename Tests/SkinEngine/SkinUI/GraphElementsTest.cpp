// The elements that plot model curves and surfaces, draw their scales and edit two or three
// parameters at once, read from whole SKIN documents: how they draw, what they publish, the bounds
// they put on the work of one draw, and their input at the smallest sizes.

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
#include "Pellix/GUI/IEvent.h"
#include "Pellix/GUI/IInputTargets.h"
#include "Pellix/SkinEngine/AttributeReaders.h"

#include "SkinEngine/SkinModelFactoryFixture.h"
#include "SkinEngine/SkinUI/SkinDocumentTrace.h"
#include "Support/FunctionCommand.h"
#include "Support/GUIEvents.h"
#include "Support/RecordingDrawSurface.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>

namespace PellixTest
{
namespace
{

namespace GUI = Pellix::GUI;
namespace W = Pellix::DataModel::GUIWidgets;

// Button mask with only the left-button bit set. Press and drag events carry it, while the release
// carries 0 because no button is held once it is let go.
const unsigned kLeft = 1u << GUI::kButtonLeft;

// True when part occurs anywhere in text. An empty part would match any text.
bool Contains(const std::string& text, const std::string& part)
{
	return text.find(part) != std::string::npos;
}

// Documents of a few elements over the parameters "gain" (0 to 10), "level" (0 to 1) and "bipolar"
// (-1 to 1), the curves "response" and "phase" and the surface "plane".
class GraphElements : public SkinDocumentTrace
{
protected:
	// Each call loads a whole new document, declaring the three parameters, two curves and one
	// surface before the given elements. The tests load again before every look-up and rely on
	// Entry, Param and ConstParam seeing the elements of the latest call. Returns whether the load
	// succeeded, with its problems kept in m_Trace.
	bool LoadElements(const std::string& elements)
	{
		return Load("<SKIN><PARAM id='gain' min='0' max='10' default='3'/><PARAM id='level' min='0' max='1'/>"
		            "<PARAM id='bipolar' min='-1' max='1'/><CURVE id='response'/><CURVE id='phase'/>"
		            "<FORMULA_SURFACE id='plane' formula='x * y'/>" +
		            elements + "</SKIN>");
	}

	// Looks up the nth element of the kind and casts its light widget to the concrete widget
	// class. A failed cast, or no widget at all, throws, so the test stops with the kind named
	// rather than dereferencing null.
	template <class Widget> Widget& Get(const std::string& kind, int n = 0)
	{
		Widget* widget = dynamic_cast<Widget*>(Entry(kind, n).light);
		if (widget == nullptr)
			throw std::runtime_error("no widget of the element " + kind);
		return *widget;
	}
	// What the element's painter draws at its size.
	std::string Drawing(const std::string& kind, int n = 0)
	{
		// Records the calls the element's graphics make when drawn at the element's size, as text
		// that the tests search for call names.
		return DrawingOf(*Entry(kind, n).light->GetGraphics());
	}
	// What the only element of the document draws.
	std::string DrawingOfElement(const std::string& kind, const std::string& element)
	{
		// EXPECT rather than ASSERT, so a failed load reports the element and the trace's problems
		// without ending the test inside the helper.
		EXPECT_TRUE(LoadElements(element)) << element << "\n" << m_Trace.Problems();
		return Drawing(kind);
	}

	static void Press(GUI::ILightWidget& widget, int x, int y)
	{
		// Sends a left-button press at (x, y) straight to the widget's mouse target.
		widget.GetMouseTarget()->OnLeftButtonDown(CTestMouseEvent(x, y, kLeft));
	}
	static void Drag(GUI::ILightWidget& widget, int x, int y)
	{
		// A drag with the left button still held, used between a press and a release.
		widget.GetMouseTarget()->OnMouseDrag(CTestMouseEvent(x, y, kLeft));
	}
	static void Release(GUI::ILightWidget& widget, int x, int y)
	{
		// The release carries no buttons, ending any drag begun by a press.
		widget.GetMouseTarget()->OnLeftButtonUp(CTestMouseEvent(x, y, 0));
	}
};

} // namespace

// Only the exact words switch: "bargraph" for bars, "curve" for a joined XY figure (where "bargraph"
// means dots), "false" for anti-aliasing.
TEST_F(GraphElements, GraphStyleAndAntiAliasAreSwitchedByTheirExactWordsOnly)
{
	// One case per element: the widget kind to look up, a call name the drawing must contain and
	// one it must not.
	const struct
	{
		const char* element;
		const char* kind;
		const char* drawn;
		const char* notDrawn;
	} cases[] = {
	    {"CURVE_GRAPH curve_id='response' graph_style='Bargraph'", "CURVE_GRAPH", "DrawPolylineF(",
	     "DrawLine"},
	    // Bars from the flat curve to its own default are points.
	    {"CURVE_GRAPH curve_id='response' graph_style='bargraph'", "CURVE_GRAPH", "DrawPointF(",
	     "DrawPolyline"},
	    {"CURVE_GRAPH curve_id='response' anti_alias='no'", "CURVE_GRAPH", "DrawPolylineF(", "DrawPolyline("},
	    {"CURVE_GRAPH curve_id='response' anti_alias='false'", "CURVE_GRAPH", "DrawPolyline(",
	     "DrawPolylineF("},
	    {"XY_CURVES_GRAPH x_curve_id='response' y_curve_id='phase' graph_style='bargraph'", "XY_CURVES_GRAPH",
	     "DrawPointsF(", "DrawPolyline"},
	    {"XY_CURVES_GRAPH x_curve_id='response' y_curve_id='phase' graph_style='Curve'", "XY_CURVES_GRAPH",
	     "DrawPointsF(", "DrawPolyline"},
	    {"XY_CURVES_GRAPH x_curve_id='response' y_curve_id='phase' graph_style='curve' anti_alias='false'",
	     "XY_CURVES_GRAPH", "DrawPolyline(", "DrawPoints"},
	};
	// The capitalised 'Bargraph' and 'Curve' and the word 'no' are not the exact words. Those
	// cases therefore draw as if the attribute were absent: anti-aliased polylines for the curve
	// graph and dots for the XY graph.
	for (const auto& c : cases)
	{
		// Every case uses the same 20 by 10 size and 8 positions, so only the attribute under test
		// differs.
		const std::string drawing = DrawingOfElement(
		    c.kind, "<" + std::string(c.element) + " width='20' height='10' positions_count='8'/>");
		EXPECT_TRUE(Contains(drawing, c.drawn)) << c.element << "\n" << drawing;
		// The forbidden name is matched as a prefix too. "DrawPolyline" rules out both the plain
		// and the F form, while "DrawPolyline(" with its parenthesis rules out only the plain one.
		EXPECT_FALSE(Contains(drawing, c.notDrawn)) << c.element << "\n" << drawing;
	}
}

// "sample_rate" within [1/16, 16]; what is no rate at all samples once per pixel.
TEST_F(GraphElements, TheSampleRateOfACurveGraphIsHeldToSixteenthsAndSixteen)
{
	// Loads a 40-pixel-wide graph at the given rate and draws it again onto a fresh recording
	// surface. It then counts the points of the first point list, or returns 0 when nothing was
	// drawn as a list.
	const auto points = [this](const std::string& rate)
	{
		DrawingOfElement("CURVE_GRAPH",
		                 "<CURVE_GRAPH curve_id='response' width='40' height='10' sample_rate='" + rate +
		                     "'/>");
		CRecordingDrawSurface surface;
		Entry("CURVE_GRAPH").light->GetGraphics()->Draw(surface, nullptr);
		return surface.GetPointLists().empty() ? size_t{0} : surface.GetPointLists()[0].size();
	};
	// A rate of 1 is the reference: one sample per pixel of the 40.
	const size_t once = points("1");
	const size_t most = points("16");
	const size_t least = points("0.0625");
	// A rate of 16 gives more points than 1, and a sixteenth gives fewer.
	EXPECT_GT(most, once);
	EXPECT_LT(least, once);
	// Rates beyond the bounds give the same count as the bounds themselves: 1e9 counts as 16, and
	// 0.0001 as 1/16.
	EXPECT_EQ(points("1e9"), most);
	EXPECT_EQ(points("0.0001"), least);
	// Not a number, infinity, zero, a negative rate and text that is no number all give the count
	// of rate 1.
	for (const char* none : {"nan", "inf", "0", "-3", "x"})
		EXPECT_EQ(points(none), once) << none;
}

// g.x_extra_pixels is (zoom − 1) × width and follows the zoom; nothing is published without an id
// or without a reference to the name.
TEST_F(GraphElements, ExtraPixelsFollowTheZoomAndArePublishedOnlyWhenReferenced)
{
	// With width 300 and x_zoom 2, x_extra_pixels is (2 − 1) × 300 = 300. No y_zoom is given, so
	// y_extra_pixels stays 0.
	ASSERT_TRUE(LoadElements("<CURVE_GRAPH id='g' curve_id='response' width='300' height='100' x_zoom='2'/>"
	                         "<EXPOSED_OBJECTS object_ids='g.x_extra_pixels;g.y_extra_pixels'/>"))
	    << m_Trace.Problems();
	Pellix::DataModel::IConstCaptureParam* x = ConstParam("g.x_extra_pixels");
	Pellix::DataModel::IConstCaptureParam* y = ConstParam("g.y_extra_pixels");
	ASSERT_NE(x, nullptr);
	ASSERT_NE(y, nullptr);
	EXPECT_EQ(x->GetValue(), 300.0f);
	EXPECT_EQ(y->GetValue(), 0.0f);
	// The published maximum is 2^31, which a float holds exactly.
	EXPECT_EQ(x->GetInfo().GetMax(), 2147483648.0f);
	// The value reads as text with two decimals.
	EXPECT_EQ(ValueText(x->GetInfo(), x->GetValue()), "300.00");
	int changes = 0;
	// Counts every change notification raised while the zoom is set below.
	CFunctionCommand changed([&changes]() { ++changes; });
	x->GetValueChangedEvent().AddListener(&changed);
	// The zoom is set on the viewer's axis, not through the parameter. The published value still
	// follows it, to (3 − 1) × 300 = 600, and notifies listeners.
	Get<W::CGUICurveViewer>("CURVE_GRAPH").GetViewer().GetXAxisConfig().SetZoom(3.0f);
	// Removed at once, so later loads in this test are not counted.
	x->GetValueChangedEvent().RemoveListener(&changed);
	EXPECT_GT(changes, 0);
	EXPECT_EQ(x->GetValue(), 600.0f);

	// Each document names its own ids: what an earlier one published stays in the model.
	const struct
	{
		const char* element;
		const char* name;
		bool published;
	} cases[] = {
	    {"<CURVE_GRAPH curve_id='response' x_zoom='2'/><EXPOSED_OBJECTS object_ids='a.x_extra_pixels'/>",
	     "a.x_extra_pixels", false},
	    {"<CURVE_GRAPH id='b' curve_id='response' x_zoom='2'/>", "b.x_extra_pixels", false},
	    {"<SURFACE_COLORMAP_2DPLOT id='c' surface_id='plane' x_zoom='2'/>", "c.x_extra_pixels", false},
	    {"<GRID id='d' x_param_info_id='gain.info' x_zoom='2'/>", "d.x_extra_pixels", false},
	    {"<SURFACE_COLORMAP_2DPLOT id='e' surface_id='plane' width='300' x_zoom='2'/>"
	     "<EXPOSED_OBJECTS object_ids='e.x_extra_pixels'/>",
	     "e.x_extra_pixels", true},
	    {"<GRID id='f' x_param_info_id='gain.info' width='300' x_zoom='2'/>"
	     "<EXPOSED_OBJECTS object_ids='f.x_extra_pixels'/>",
	     "f.x_extra_pixels", true},
	    {"<CURVE_GRID id='h' curve_id='response' width='300' x_zoom='2'/>"
	     "<EXPOSED_OBJECTS object_ids='h.x_extra_pixels'/>",
	     "h.x_extra_pixels", true},
	};
	// Case a has a reference but no id, and b, c and d have an id but no reference, so their names
	// are not found. Cases e, f and h have both and publish (2 − 1) × 300 = 300, like the curve
	// graph.
	for (const auto& c : cases)
	{
		ASSERT_TRUE(LoadElements(c.element)) << c.element;
		Pellix::DataModel::IConstCaptureParam* extra = ConstParam(c.name);
		EXPECT_EQ(extra != nullptr, c.published) << c.element;
		if (extra != nullptr)
		{
			EXPECT_EQ(extra->GetValue(), 300.0f) << c.element;
		}
	}
}

// The drawing options a graph publishes write through to its painter.
TEST_F(GraphElements, PublishedDrawingOptionsWriteThroughToThePainter)
{
	// One document publishes the curve graph's anti_alias and the XY graph's style and position
	// count.
	ASSERT_TRUE(LoadElements(
	    "<CURVE_GRAPH id='g' curve_id='response'/>"
	    "<XY_CURVES_GRAPH id='xy' x_curve_id='response' y_curve_id='phase' positions_count='300'/>"
	    "<EXPOSED_OBJECTS object_ids='g.anti_alias;xy.graph_style;xy.positions_count'/>"))
	    << m_Trace.Problems();
	Pellix::DataModel::ICaptureParam* antiAlias = Param("g.anti_alias");
	ASSERT_NE(antiAlias, nullptr);
	// 1 means on, since anti_alias was not given.
	EXPECT_EQ(antiAlias->GetValue(), 1.0f);
	int changes = 0;
	CFunctionCommand changed([&changes]() { ++changes; });
	antiAlias->GetValueChangedEvent().AddListener(&changed);
	// Writing 0 turns anti-aliasing off with exactly one notification and reaches the painter at
	// once; its text becomes "Off".
	antiAlias->SetValue(0.0f);
	antiAlias->GetValueChangedEvent().RemoveListener(&changed);
	EXPECT_EQ(changes, 1);
	EXPECT_FALSE(Get<W::CGUICurveViewer>("CURVE_GRAPH").GetGraphics()->IsAntiAliased());
	EXPECT_EQ(ValueText(antiAlias->GetInfo(), antiAlias->GetValue()), "Off");

	W::CXYCurvesGraphics& xy = *Get<W::CXYCurvesViewer>("XY_CURVES_GRAPH").GetGraphics();
	Pellix::DataModel::ICaptureParam* style = Param("xy.graph_style");
	ASSERT_NE(style, nullptr);
	// The XY graph draws dots unless told otherwise, as in the first test.
	EXPECT_EQ(ValueText(style->GetInfo(), style->GetValue()), "Dots");
	// Writing 1 switches the painter to the curve style.
	style->SetValue(1.0f);
	EXPECT_EQ(xy.IsCurveStyle(), W::CXYCurvesGraphics::kCurve);
	Pellix::DataModel::ICaptureParam* positions = Param("xy.positions_count");
	ASSERT_NE(positions, nullptr);
	EXPECT_EQ(positions->GetValue(), 300.0f);
	// This has the same 2^31 maximum as the extra pixels, but the painter holds the count far
	// lower, as the cases show.
	EXPECT_EQ(positions->GetInfo().GetMax(), 2147483648.0f);
	// Every position is evaluated at each draw: the count is held to 65536.
	const struct
	{
		float written;
		int32_t count;
	} cases[] = {{20.0f, 20}, {1e9f, 65536}, {-5.0f, 0}, {std::numeric_limits<float>::quiet_NaN(), 0}};
	for (const auto& c : cases)
	{
		// Each value is written through the parameter and read back from the painter.
		positions->SetValue(c.written);
		EXPECT_EQ(xy.GetPositionsCount(), c.count) << c.written;
	}
}

// Without the attribute the graph has 1024 positions. A value over 65536 is held there and a
// negative one becomes 0, the same bounds the published parameter applies.
TEST_F(GraphElements, APositionsCountAttributeIsHeldToWhatADrawCanEvaluate)
{
	const struct
	{
		const char* attribute;
		int32_t count;
	} cases[] = {{"", 1024},
	             {"positions_count='7'", 7},
	             {"positions_count='2000000000'", 65536},
	             {"positions_count='-9'", 0}};
	for (const auto& c : cases)
	{
		// The attribute text may be empty, leaving only the two curve ids.
		ASSERT_TRUE(LoadElements("<XY_CURVES_GRAPH x_curve_id='response' y_curve_id='phase' " +
		                         std::string(c.attribute) + "/>"));
		EXPECT_EQ(Get<W::CXYCurvesViewer>("XY_CURVES_GRAPH").GetGraphics()->GetPositionsCount(), c.count)
		    << c.attribute;
	}
}

// The XY graph's own prefixes: "x_curve." and "y_curve." for the viewers, shared "orientation".
TEST_F(GraphElements, TheXyGraphConfiguresEachCurvesViewerUnderItsPrefix)
{
	// x_curve.y_zoom and y_curve.y_zoom reach different viewers, while orientation reaches both.
	// The published name keeps the prefix, as g.x_curve.y_zoom.
	ASSERT_TRUE(LoadElements("<XY_CURVES_GRAPH id='g' x_curve_id='response' y_curve_id='phase' "
	                         "x_curve.y_zoom='2' y_curve.y_zoom='4' orientation='vertical'/>"
	                         "<EXPOSED_OBJECTS object_ids='g.x_curve.y_zoom'/>"))
	    << m_Trace.Problems();
	W::CXYCurvesViewer& graph = Get<W::CXYCurvesViewer>("XY_CURVES_GRAPH");
	EXPECT_EQ(graph.GetXViewer().GetYAxisConfig().GetZoom(), 2.0f);
	EXPECT_EQ(graph.GetYViewer().GetYAxisConfig().GetZoom(), 4.0f);
	EXPECT_TRUE(graph.GetXViewer().IsVertical());
	EXPECT_TRUE(graph.GetYViewer().IsVertical());
	ASSERT_NE(Param("g.x_curve.y_zoom"), nullptr);
	EXPECT_EQ(Param("g.x_curve.y_zoom")->GetValue(), 2.0f);
}

TEST_F(GraphElements, AnIdOfAnotherKindFailsTheLoadWithTheKindExpected)
{
	// Each message names the id and the kind the attribute wants: a parameter given for a curve, a
	// surface for a curve, a curve for a surface or a parameter info. An id that names nothing
	// gets its own message.
	const struct
	{
		const char* element;
		const char* problems;
	} cases[] = {
	    {"<CURVE_GRAPH curve_id='gain'/>", "E gain: Unknown read only curve identifier (wrong object type)."},
	    {"<XY_CURVES_GRAPH x_curve_id='response' y_curve_id='plane'/>",
	     "E plane: Unknown read only curve identifier (wrong object type)."},
	    {"<SURFACE_COLORMAP_2DPLOT surface_id='response'/>",
	     "E response: Unknown read only surface identifier (wrong object type)."},
	    {"<GRID x_param_info_id='response'/>",
	     "E response: Unknown parameter info identifier (wrong object type)."},
	    {"<RULER param_info_id='nothing'/>", "E nothing: Unknown identifier (object does not exist)."},
	};
	for (const auto& c : cases)
	{
		EXPECT_FALSE(LoadElements(c.element)) << c.element;
		// Each failure lists its single problem, then the same fatal line.
		EXPECT_EQ(m_Trace.Problems(), std::string(c.problems) + "\nE Fatal error: skin parsing failed");
	}
}

// An axis without its id draws no lines, and the viewer attributes of a grid never fail it.
TEST_F(GraphElements, AGridDrawsTheLinesOfTheAxesItIsBoundTo)
{
	// Loads a 40 by 40 grid with one subdivision per axis and draws it. Each recorded DrawLine is
	// classed by its end points: the same x with different y counts as vertical, and the same y
	// with different x as horizontal. The two words are joined, so a y-only grid reads "
	// horizontal" with its leading space.
	const auto lines = [this](const std::string& attributes)
	{
		DrawingOfElement("GRID", "<GRID " + attributes +
		                             " width='40' height='40' x_subdiv_count='1' y_subdiv_count='1'/>");
		int a = 0, b = 0, c = 0, d = 0;
		CRecordingDrawSurface surface;
		Entry("GRID").light->GetGraphics()->Draw(surface, nullptr);
		bool vertical = false;
		bool horizontal = false;
		// sscanf returns 4 only for calls in the exact DrawLine form; every other call is skipped.
		for (const std::string& call : surface.GetCalls())
			if (std::sscanf(call.c_str(), "DrawLine(%d,%d)(%d,%d)", &a, &b, &c, &d) == 4)
			{
				vertical = vertical || (a == c && b != d);
				horizontal = horizontal || (b == d && a != c);
			}
		return std::string(vertical ? "vertical" : "") + (horizontal ? " horizontal" : "");
	};
	EXPECT_EQ(lines("x_param_info_id='gain.info' y_param_info_id='level.info'"), "vertical horizontal");
	EXPECT_EQ(lines("x_param_info_id='gain.info'"), "vertical");
	// Binding one axis raises no problem.
	EXPECT_EQ(m_Trace.Problems(), "");
	EXPECT_EQ(lines("y_param_info_id='level.info'"), " horizontal");
	EXPECT_EQ(lines(""), "");
	// Only the grid bound to neither axis is warned about, and it still loads and draws no lines.
	EXPECT_EQ(m_Trace.Problems(), "W GRID, not connected to any parameter information (x or y)");
}

// Subdivisions take the main colour unless given their own; origin lines keep the text colour.
TEST_F(GraphElements, GridSubdivisionsTakeTheMainColourAndOriginsTheTextColour)
{
	// bipolar runs from −1 to 1, so 0 lies inside both axes. The checks expect red pens for the
	// main lines and subdivisions, with two different pen styles, and a blue pen, the text colour,
	// for the origin lines.
	const std::string drawing = DrawingOfElement(
	    "GRID", "<GRID x_param_info_id='bipolar.info' y_param_info_id='bipolar.info' text_color='#0000FF' "
	            "color='#FF0000' subdiv_pen_style='dot' pen_style='wavy' x_subdiv_count='1' width='40' "
	            "height='40'/>");
	EXPECT_TRUE(Contains(drawing, "SetPenColor(255,0,0), SetPenStyle(0)")) << drawing;
	EXPECT_TRUE(Contains(drawing, "SetPenColor(255,0,0), SetPenStyle(2)")) << drawing;
	EXPECT_TRUE(Contains(drawing, "SetPenColor(0,0,255), SetPenStyle(0)")) << drawing;
}

// A horizontal ruler's margin defaults to "margin"; a curve's scale reads only its own margin.
TEST_F(GraphElements, RulerMarginsFallBackOnMarginButCurveScalesDoNot)
{
	// Loads a 100-pixel-wide ruler over gain with the given attributes and returns its drawing.
	const auto ruler = [this](const std::string& attributes) {
		return DrawingOfElement("RULER", "<RULER param_info_id='gain.info' width='100' " + attributes + "/>");
	};
	const std::string plain = ruler("");
	// A plain margin changes the drawing. It draws the same as h_margin on a horizontal ruler and
	// as v_margin on a vertical one.
	EXPECT_NE(ruler("margin='4'"), plain);
	EXPECT_EQ(ruler("margin='4'"), ruler("h_margin='4'"));
	EXPECT_EQ(ruler("margin='4' orientation='vertical' height='100'"),
	          ruler("v_margin='4' orientation='vertical' height='100'"));
	const auto scale = [this](const std::string& attributes)
	{
		return DrawingOfElement("CURVE_XSCALE", "<CURVE_XSCALE curve_id='response' width='100' height='20' " +
		                                            attributes + "/>");
	};
	// The curve's x scale ignores margin but follows h_margin.
	EXPECT_EQ(scale("margin='4'"), scale(""));
	EXPECT_NE(scale("h_margin='4'"), scale(""));
}

// The margins of rulers, scales and the joystick are held to the pixel bounds every cell margin gets.
TEST_F(GraphElements, MarginsOfRulersScalesAndTheJoystickAreHeldLikeCellMargins)
{
	// The rulers and both curve scales are read through the ruler painter. A wrong type would
	// throw std::bad_cast from the reference cast.
	const auto rulerMargin = [this](const char* kind)
	{ return dynamic_cast<W::CGUIRulerGraphics&>(*Entry(kind).light->GetGraphics()).GetMargin(); };
	const auto joystick = [this]() -> W::CImageJoystickGraphics&
	{ return *Get<W::CGUIImageParamJoystick>("XYZ_IMAGE_PARAM_JOYSTICK").GetGraphics(); };
	// Each element holds a '$' that is replaced by every written value in turn; margin reads back
	// what the element kept.
	const struct
	{
		const char* element;
		std::function<int()> margin;
	} cases[] = {
	    {"<RULER param_info_id='gain.info' margin='$'/>", [&] { return rulerMargin("RULER"); }},
	    {"<RULER param_info_id='gain.info' h_margin='$'/>", [&] { return rulerMargin("RULER"); }},
	    {"<RULER param_info_id='gain.info' orientation='vertical' v_margin='$'/>",
	     [&] { return rulerMargin("RULER"); }},
	    {"<CURVE_XSCALE curve_id='response' h_margin='$'/>", [&] { return rulerMargin("CURVE_XSCALE"); }},
	    {"<CURVE_YSCALE curve_id='response' v_margin='$'/>", [&] { return rulerMargin("CURVE_YSCALE"); }},
	    {"<XYZ_IMAGE_PARAM_JOYSTICK x_param_id='gain' h_margin='$'/>",
	     [&] { return joystick().GetHMargin(); }},
	    {"<XYZ_IMAGE_PARAM_JOYSTICK x_param_id='gain' v_margin='$'/>",
	     [&] { return joystick().GetVMargin(); }},
	};
	// Values in range, negatives included, are kept. 99999999 and the lowest int are held to plus
	// or minus kMaxPixelSize.
	const struct
	{
		const char* written;
		int held;
	} values[] = {{"7", 7},
	              {"-3", -3},
	              {"99999999", Pellix::SkinEngine::kMaxPixelSize},
	              {"-2147483648", -Pellix::SkinEngine::kMaxPixelSize}};
	for (const auto& c : cases)
		for (const auto& value : values)
		{
			std::string element = c.element;
			// Replaces the single '$' character with the written value.
			element.replace(element.find('$'), 1, value.written);
			// Names the element in every failure of this iteration.
			SCOPED_TRACE(element);
			ASSERT_TRUE(LoadElements(element)) << m_Trace.Problems();
			EXPECT_EQ(c.margin(), value.held);
		}
}

// The measured thickness of the labels is the ruler's fixed height unless the skin gives one.
TEST_F(GraphElements, ARulerIsAsThickAsItsLabels)
{
	// With no height given, the ruler takes the measured height of its labels, which must be
	// positive, and keeps its given width of 80.
	ASSERT_TRUE(LoadElements("<RULER param_info_id='gain.info' width='80'/>"));
	const int measured = Entry("RULER").light->GetGraphics()->GetSize().y;
	EXPECT_GT(measured, 0);
	EXPECT_EQ(Entry("RULER").light->GetGraphics()->GetSize().x, 80);
	// A given height wins over the measured one.
	ASSERT_TRUE(LoadElements("<RULER param_info_id='gain.info' width='80' height='33'/>"));
	EXPECT_EQ(Entry("RULER").light->GetGraphics()->GetSize().y, 33);
}

// Black to white by default, for the scale and for the map; only "vertical" turns the scale.
TEST_F(GraphElements, ColourScalesAndMapsRunFromBlackToWhiteByDefault)
{
	// Loads a 20 by 20 colour scale, draws it and reads the last bitmap drawn. It returns that
	// bitmap's size and its first and last pixels in their low 24 bits as "WxH first..last", or
	// "none" when no bitmap was drawn.
	const auto strip = [this](const std::string& attributes)
	{
		DrawingOfElement("COLOR_SCALE", "<COLOR_SCALE param_info_id='gain.info' width='20' height='20' " +
		                                    attributes + "/>");
		CRecordingDrawSurface surface;
		Entry("COLOR_SCALE").light->GetGraphics()->Draw(surface, nullptr);
		const Pellix::Graphics::IBitmap* bitmap = surface.GetLastBitmap();
		if (bitmap == nullptr)
			return std::string("none");
		const Pellix::Core::C2DPoint size = bitmap->GetSize();
		const uint32_t* words = static_cast<const uint32_t*>(bitmap->GetConstBits());
		// Index of the final pixel, for example 20 × 1 − 1 = 19 for the horizontal strip.
		const int last = size.x * size.y - 1;
		char text[64];
		std::snprintf(text, sizeof text, "%dx%d %06X..%06X", size.x, size.y, words[0] & 0xFFFFFFu,
		              words[last] & 0xFFFFFFu);
		return std::string(text);
	};
	// The strip is one pixel high across the 20-pixel width, black at the low end and white at the
	// high end.
	EXPECT_EQ(strip(""), "20x1 000000..FFFFFF");
	// Given colours replace both ends, and they read back as written.
	EXPECT_EQ(strip("low_color='#FF0000' high_color='#0000FF'"), "20x1 FF0000..0000FF");
	// 'Vertical' with a capital is not the word, so the strip stays horizontal.
	EXPECT_EQ(strip("orientation='Vertical'"), "20x1 000000..FFFFFF");
	const std::string vertical = strip("orientation='vertical'");
	// Only the size is checked here: 1 by 20.
	EXPECT_EQ(vertical.substr(0, 4), "1x20") << vertical;

	// Every sample of the map is a grey between the two.
	for (const char* attributes : {"", "anti_alias='FALSE'"})
	{
		DrawingOfElement("SURFACE_COLORMAP_2DPLOT",
		                 "<SURFACE_COLORMAP_2DPLOT surface_id='plane' width='8' height='8' " +
		                     std::string(attributes) + "/>");
		CRecordingDrawSurface surface;
		Entry("SURFACE_COLORMAP_2DPLOT").light->GetGraphics()->Draw(surface, nullptr);
		ASSERT_NE(surface.GetLastBitmap(), nullptr);
		const Pellix::Core::C2DPoint size = surface.GetLastBitmap()->GetSize();
		const uint32_t* words = static_cast<const uint32_t*>(surface.GetLastBitmap()->GetConstBits());
		// Grey means the three low bytes of each word are equal; the fourth byte is not compared.
		for (int i = 0; i < size.x * size.y; ++i)
		{
			const uint32_t word = words[i];
			EXPECT_TRUE((word & 0xFF) == ((word >> 8) & 0xFF) && (word & 0xFF) == ((word >> 16) & 0xFF))
			    << std::hex << word;
		}
	}
}

// A size of 0 draws nothing and costs nothing; a zoom over a 0-pixel graph reaches no further.
TEST_F(GraphElements, ZeroSizedPlotsDrawAndPublishWithoutDividing)
{
	// Each zero-sized element carries a setting that scales the work of a draw: zoom 4, sample
	// rate 16 or 99999 subdivisions. The extra pixels become (4 − 1) × 0 = 0.
	ASSERT_TRUE(
	    LoadElements("<CURVE_GRAPH id='g' curve_id='response' width='0' height='0' x_zoom='4' y_zoom='4'/>"
	                 "<XY_CURVES_GRAPH x_curve_id='response' y_curve_id='phase' width='0' height='0'/>"
	                 "<SURFACE_COLORMAP_2DPLOT surface_id='plane' width='0' height='0' sample_rate='16'/>"
	                 "<GRID x_param_info_id='gain.info' width='0' height='0' x_subdiv_count='99999'/>"
	                 "<EXPOSED_OBJECTS object_ids='g.x_extra_pixels'/>"))
	    << m_Trace.Problems();
	EXPECT_EQ(ConstParam("g.x_extra_pixels")->GetValue(), 0.0f);
	for (const char* kind : {"CURVE_GRAPH", "XY_CURVES_GRAPH", "SURFACE_COLORMAP_2DPLOT", "GRID"})
	{
		CRecordingDrawSurface surface;
		Entry(kind).light->GetGraphics()->Draw(surface, nullptr);
		// Each element draws over 0 pixels and records no point list.
		EXPECT_TRUE(surface.GetPointLists().empty()) << kind;
	}
}

// Pads ----------------------------------------------------------------------------------------------

// Only the axes with an id are connected; an axis without one stays on the placeholder, enabled on a
// pad and disabled on the joystick (whose z is then switched off).
TEST_F(GraphElements, PadAxesWithoutAnIdStayOnThePlaceholder)
{
	// A pad bound only on x and a joystick bound on x and y, both loaded without a problem.
	ASSERT_TRUE(LoadElements("<XY_PARAM_PAD x_param_id='gain'/>"
	                         "<XYZ_IMAGE_PARAM_JOYSTICK x_param_id='gain' y_param_id='level'/>"));
	EXPECT_EQ(m_Trace.Problems(), "");
	// The model's placeholder parameter, which unbound axes refer to.
	Pellix::DataModel::ICaptureParam* missing = m_Trace.Model().GetMissingParam();
	W::CGUIParamMouseCoordinates& pad = Get<W::CGUIParamMouseCoordinates>("XY_PARAM_PAD");
	EXPECT_EQ(&pad.GetXControl().GetParam(), Param("gain"));
	// The pad's unbound y is the placeholder, yet stays enabled.
	EXPECT_EQ(&pad.GetYControl().GetParam(), missing);
	EXPECT_TRUE(pad.GetYControl().IsEnabled());
	W::CGUIImageParamJoystick& joystick = Get<W::CGUIImageParamJoystick>("XYZ_IMAGE_PARAM_JOYSTICK");
	EXPECT_EQ(&joystick.GetYControl().GetParam(), Param("level"));
	EXPECT_TRUE(joystick.GetXControl().IsEnabled());
	// The joystick's unbound z is disabled while its bound x stays enabled.
	EXPECT_FALSE(joystick.GetZControl().IsEnabled());
	EXPECT_EQ(&joystick.GetZControl().GetParam(), missing);

	// The unbound joystick is warned about. The zoom pad with no ids adds no warning of its own,
	// since the problems hold that one line only.
	ASSERT_TRUE(LoadElements("<XYZ_IMAGE_PARAM_JOYSTICK/><XY_ZOOM_SELECT_PAD/>"));
	EXPECT_EQ(m_Trace.Problems(), "W XYZ_IMAGE_PARAM_JOYSTICK, not connected to any parameter (x, y or z)");
	W::CGUIImageParamJoystick& unbound = Get<W::CGUIImageParamJoystick>("XYZ_IMAGE_PARAM_JOYSTICK");
	// With no ids at all, every axis of the joystick is disabled.
	EXPECT_FALSE(unbound.GetXControl().IsEnabled());
	EXPECT_FALSE(unbound.GetYControl().IsEnabled());
	EXPECT_FALSE(unbound.GetZControl().IsEnabled());
}

// The zoom pad connects the present ids in its own order, all six on one placeholder otherwise.
TEST_F(GraphElements, TheZoomPadConnectsEachPresentIdToItsOwnControl)
{
	// Three of the six ids are given, each to a different control.
	ASSERT_TRUE(LoadElements(
	    "<XY_ZOOM_SELECT_PAD y_param_id='level' x_zoom_param_id='gain' y_offset_param_id='bipolar'/>"));
	W::CGUIXYZoomSelector& pad = Get<W::CGUIXYZoomSelector>("XY_ZOOM_SELECT_PAD");
	Pellix::DataModel::ICaptureParam* missing = m_Trace.Model().GetMissingParam();
	// Controls without an id get the placeholder.
	EXPECT_EQ(&pad.GetXControl().GetParam(), missing);
	EXPECT_EQ(&pad.GetYControl().GetParam(), Param("level"));
	EXPECT_EQ(&pad.GetXZoomControl().GetParam(), Param("gain"));
	EXPECT_EQ(&pad.GetYZoomControl().GetParam(), missing);
	EXPECT_EQ(&pad.GetXOffsetControl().GetParam(), missing);
	EXPECT_EQ(&pad.GetYOffsetControl().GetParam(), Param("bipolar"));
}

// The band is white unless the colour is a "#" and six digits.
TEST_F(GraphElements, TheZoomPadsBandIsWhiteUnlessGivenAColour)
{
	// Only "#FF0000" changes the band. The same digits without '#', or no attribute, give white.
	const struct
	{
		const char* color;
		const char* pen;
	} cases[] = {{"", "SetPenColor(255,255,255)"},
	             {"color='FF0000'", "SetPenColor(255,255,255)"},
	             {"color='#FF0000'", "SetPenColor(255,0,0)"}};
	for (const auto& c : cases)
	{
		ASSERT_TRUE(
		    LoadElements("<XY_ZOOM_SELECT_PAD width='40' height='40' " + std::string(c.color) + "/>"));
		W::CGUIXYZoomSelector& pad = Get<W::CGUIXYZoomSelector>("XY_ZOOM_SELECT_PAD");
		// The band exists only while the drag is held, so the drawing is checked before the
		// release.
		Press(pad, 5, 5);
		Drag(pad, 30, 30);
		EXPECT_TRUE(Contains(Drawing("XY_ZOOM_SELECT_PAD"), c.pen))
		    << c.color << Drawing("XY_ZOOM_SELECT_PAD");
		// The release ends the drag before the next document is loaded.
		Release(pad, 30, 30);
	}
}

// A click or a drag on the smallest pads moves nothing it cannot measure, and never divides by 0.
TEST_F(GraphElements, OnePixelAndEmptyPadsTakeClicksSafely)
{
	// Both a 1 by 1 and a 0 by 0 size are tried.
	for (const char* size : {"width='1' height='1'", "width='0' height='0'"})
	{
		// The zoom pad binds all six controls to three parameters, beside an XY pad on level.
		ASSERT_TRUE(
		    LoadElements("<XY_ZOOM_SELECT_PAD x_param_id='level' y_param_id='level' x_zoom_param_id='gain' "
		                 "y_zoom_param_id='gain' x_offset_param_id='bipolar' y_offset_param_id='bipolar' " +
		                 std::string(size) + "/><XY_PARAM_PAD x_param_id='level' " + size + "/>"));
		for (const char* kind : {"XY_ZOOM_SELECT_PAD", "XY_PARAM_PAD"})
		{
			GUI::ILightWidget& pad = *Entry(kind).light;
			// Each pad gets a one-pixel drag, then a click with no drag.
			Press(pad, 0, 0);
			Drag(pad, 1, 1);
			Release(pad, 1, 1);
			Press(pad, 0, 0);
			Release(pad, 0, 0);
		}
		for (const char* id : {"level", "gain", "bipolar"})
			EXPECT_TRUE(std::isfinite(Param(id)->GetValue())) << id << " " << size;
	}
}

// The joystick's enable options are read for the bound axes and published when referenced.
TEST_F(GraphElements, TheJoystickPublishesTheEnableOptionsOfItsBoundAxes)
{
	// 'false' disables x. 'False' is not the word, so y stays enabled, and z has no option and is
	// enabled.
	ASSERT_TRUE(LoadElements("<XYZ_IMAGE_PARAM_JOYSTICK id='j' x_param_id='gain' y_param_id='level' "
	                         "z_param_id='bipolar' x_enabled='false' y_enabled='False'/>"
	                         "<EXPOSED_OBJECTS object_ids='j.x_enabled;j.pushed'/>"))
	    << m_Trace.Problems();
	W::CGUIImageParamJoystick& joystick = Get<W::CGUIImageParamJoystick>("XYZ_IMAGE_PARAM_JOYSTICK");
	EXPECT_FALSE(joystick.GetXControl().IsEnabled());
	EXPECT_TRUE(joystick.GetYControl().IsEnabled());
	EXPECT_TRUE(joystick.GetZControl().IsEnabled());
	Pellix::DataModel::ICaptureParam* enabled = Param("j.x_enabled");
	ASSERT_NE(enabled, nullptr);
	// The published option reads "disabled" while off, and writing 1 turns the control back on.
	EXPECT_EQ(ValueText(enabled->GetInfo(), enabled->GetValue()), "disabled");
	enabled->SetValue(1.0f);
	EXPECT_TRUE(joystick.GetXControl().IsEnabled());
	// pushed is published as well, found as a const parameter.
	EXPECT_NE(ConstParam("j.pushed"), nullptr);
}

// pad1.x_pixel_range is the drag distance of x: writing 100 over 200 halves it. Whatever is written,
// the range stays a pixel count that the drag can use; 0 stops that axis.
TEST_F(GraphElements, TheScratchPadsPixelRangesArePublishedAndBounded)
{
	ASSERT_TRUE(LoadElements("<XYZ_PARAM_SCRATCH_PAD id='pad1' x_param_id='level' x_pixel_range='200' "
	                         "width='50' height='50'/>"
	                         "<EXPOSED_OBJECTS object_ids='pad1.x_pixel_range;pad1.z_pixel_range'/>"))
	    << m_Trace.Problems();
	Pellix::DataModel::ICaptureParam* range = Param("pad1.x_pixel_range");
	ASSERT_NE(range, nullptr);
	EXPECT_EQ(range->GetValue(), 200.0f);
	// z has no id and no range attribute, yet its range is published at 40. y_pixel_range is not
	// referenced, so nothing is published for it.
	EXPECT_EQ(Param("pad1.z_pixel_range")->GetValue(), 40.0f);
	EXPECT_EQ(Param("pad1.y_pixel_range"), nullptr);
	W::CParamScratchPad& pad = Get<W::CParamScratchPad>("XYZ_PARAM_SCRATCH_PAD");
	// Resets level to 0, drags the given number of pixels to the right from (10, 10) and returns
	// level after the release.
	const auto dragBy = [&](int pixels)
	{
		Param("level")->SetValue(0.0f);
		Press(pad, 10, 10);
		Drag(pad, 10 + pixels, 10);
		Release(pad, 10 + pixels, 10);
		return Param("level")->GetValue();
	};
	// level runs from 0 to 1, so 50 of 200 pixels moves it 50 / 200 = 0.25.
	EXPECT_NEAR(dragBy(50), 0.25f, 1e-5f);
	// Halving the range doubles the move: 50 / 100 = 0.5.
	range->SetValue(100.0f);
	EXPECT_NEAR(dragBy(50), 0.5f, 1e-5f);
	const struct
	{
		float written;
		int range;
	} cases[] = {{std::numeric_limits<float>::quiet_NaN(), 0}, {1e30f, 2147483647}, {-50.0f, 0}, {0.0f, 0}};
	for (const auto& c : cases)
	{
		range->SetValue(c.written);
		EXPECT_EQ(pad.GetXPixelRange(), c.range) << c.written;
		// Whatever the range, a 30-pixel drag leaves level finite.
		EXPECT_TRUE(std::isfinite(dragBy(30))) << c.written;
	}
	// A range of 0 stops x, so level stays at its reset 0.
	range->SetValue(0.0f);
	EXPECT_EQ(dragBy(30), 0.0f);

	// Without an id nothing is published, whatever the ranges.
	ASSERT_TRUE(
	    LoadElements("<XYZ_PARAM_SCRATCH_PAD x_param_id='level' x_pixel_range='200' y_pixel_range='-7'/>"
	                 "<EXPOSED_OBJECTS object_ids='pad1.x_pixel_range'/>"));
	// This document gives the pad no id, so pad1 names nothing here.
	EXPECT_EQ(Param("pad1.x_pixel_range"), nullptr);
	// The ranges still come from the attributes: 200 is kept, and -7 is held to 0.
	EXPECT_EQ(Get<W::CParamScratchPad>("XYZ_PARAM_SCRATCH_PAD").GetXPixelRange(), 200);
	EXPECT_EQ(Get<W::CParamScratchPad>("XYZ_PARAM_SCRATCH_PAD").GetYPixelRange(), 0);
}

} // namespace PellixTest
