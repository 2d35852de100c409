/*
 * Tests the table of GUI elements that CSkinUIElementsHandler publishes, and the handler's
 * pre-parse pass. The ElementTable fixture clears the parser's handlers and registers only the
 * pre-parse ones before each parse. It then asks the skin model's exposure whether an id was
 * marked as referenced. The tests check the exact order of the table, check that COLLECTION and
 * FOREACH still build the model's collections when read through the skin UI, and check attribute
 * by attribute which ids each element marks without building any object.
 */
#include <gtest/gtest.h>

#include "Pellix/GUI/CResourcesManager.h"
#include "Pellix/SkinEngine/CGUISkinData.h"
#include "Pellix/SkinEngine/CSkinUIElementsHandler.h"

#include "Graphics/TestFonts.h"
#include "SkinEngine/SkinParserFixture.h"

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace Pellix;
using SkinEngine::CGUISkinData;
using SkinEngine::CSkinParser;
using SkinEngine::CSkinUIElementsHandler;

namespace
{
// A skin's reader as the skin UI factory drives it: the pre-parse pass on a reset parser.
class ElementTable : public PellixTest::SkinParserFixture
{
protected:
	// The handler's default style is made of the system font: the fonts of the text tests go first.
	ElementTable()
	    : m_SkinUI(nullptr, nullptr, &m_Log),
	      m_Handler(m_Log, m_Parser, m_SkinUI,
	                (PellixTest::InstallTestFonts(), GUI::CResourcesManager::GetInstance()), nullptr)
	{
	}

	// Resetting first drops the handlers that the fixture or an earlier call registered, so only
	// the pre-parse handlers see the document.
	bool PreParse(const std::string& document)
	{
		m_Parser.ResetElementHandlers();
		m_Handler.RegisterPreParseHandlers();
		return ParseText(document);
	}
	// Any non-zero flag counts as referenced; an id that was never marked gives 0.
	bool IsReferenced(const std::string& id)
	{
		return m_SkinUI.GetSkinModel()->GetExposure()->GetFlags(id.c_str()) != 0;
	}

	CGUISkinData m_SkinUI;
	CSkinUIElementsHandler m_Handler;
};
} // namespace

TEST(ElementTableOrder, TheFortyEightGUIElementsInRegistrationOrder)
{
	std::vector<std::string> names;
	for (const auto& element : CSkinUIElementsHandler::GetElementHandlers())
		names.push_back(element.name);
	// The whole sequence is compared, so adding, removing or reordering an entry in the handler's
	// table means updating this list, and also a case of the pre-parse test, whose coverage check
	// needs every name.
	EXPECT_EQ(names, (std::vector<std::string>{
	                     "LOAD_FONT",
	                     "COLUMN",
	                     "ROW",
	                     "CELL",
	                     "LAYER_STACK",
	                     "TABLE",
	                     "TABLE_ROW",
	                     "IMAGE_GROUP_BOX",
	                     "TEXT",
	                     "TEXT_FIELD",
	                     "TEXT_EDIT_BOX",
	                     "IMAGE",
	                     "IMAGE_PARAM_BUTTON",
	                     "IMAGE_PARAM_TOGGLE_SWITCH",
	                     "INVISIBLE_PARAM_TOGGLE_SWITCH",
	                     "IMAGE_PARAM_SLIDER",
	                     "IMAGE_PARAM_METER",
	                     "IMAGE_PARAM_LINEAR_METER",
	                     "IMAGE_PARAM_KNOB",
	                     "IMAGE_PARAM_MENU_BUTTON",
	                     "INVISIBLE_PARAM_MENU_BUTTON",
	                     "XYZ_PARAM_SCRATCH_PAD",
	                     "XYZ_IMAGE_PARAM_JOYSTICK",
	                     "XY_PARAM_PAD",
	                     "XY_ZOOM_SELECT_PAD",
	                     "PARAM_TEXT",
	                     "PARAM_TEXT_EDIT_BOX",
	                     "INVISIBLE_PARAM_BUTTON",
	                     "PARAM_TEXT_CONTROL",
	                     "PARAM_TOOLTIP",
	                     "TOOLTIP",
	                     "RULER",
	                     "COLOR_SCALE",
	                     "GRID",
	                     "CURVE_GRAPH",
	                     "XY_CURVES_GRAPH",
	                     "CURVE_GRID",
	                     "CURVE_XSCALE",
	                     "CURVE_YSCALE",
	                     "SURFACE_COLORMAP_2DPLOT",
	                     "IMAGE_ACTION_BUTTON",
	                     "INVISIBLE_ACTION_BUTTON",
	                     "VIEW_3D",
	                     "XY_CURVES_3D",
	                     "COLOR_SURFACE_3D",
	                     "GRID_3D",
	                     "COLLECTION",
	                     "FOREACH",
	                 }));
	// Its closing tag needs no handler.
	EXPECT_EQ(CSkinUIElementsHandler::GetElementHandlers().front().end, nullptr);
}

TEST_F(ElementTable, InASkinFileCollectionAndForEachAreTheSkinUIsAndStillMakeTheModelsCollections)
{
	const std::string document = "<SKIN><COLLECTION id='bands' count='2'><PARAM id='gain'/></COLLECTION>"
	                             "<FOREACH id='each' collection_id='bands'/></SKIN>";
	// Read by the model's handlers alone, the document makes both collections.
	{
		// A separate parser and model that carry only the model factory's handlers, as a baseline
		// for the skin UI's read below.
		CSkinParser parser(&m_Log);
		SkinEngine::CSkinModel model(nullptr, nullptr, &m_Log);
		SkinEngine::CSkinModelFactory factory(&m_Log, &parser, &model, nullptr);
		// Write returns the path of the file it wrote, which the parser then reads.
		ASSERT_TRUE(parser.Parse(Write("main.xml", document).c_str()));
		EXPECT_NE(model.GetObjects().Find("bands"), nullptr);
		EXPECT_NE(model.GetObjects().Find("each"), nullptr);
	}
	// Clears the baseline read's messages so the searches below see only the skin UI's parse.
	m_Log.Clear();
	ASSERT_TRUE(ParseText(document));
	EXPECT_NE(m_SkinUI.GetSkinModel()->GetObjects().Find("bands"), nullptr);
	EXPECT_NE(m_SkinUI.GetSkinModel()->GetObjects().Find("each"), nullptr);
	// Neither collection element may be reported as skipped, which would mean the skin UI read
	// them but left them unhandled.
	EXPECT_EQ(LogText().find("I Skipping 'COLLECTION'"), std::string::npos);
	EXPECT_EQ(LogText().find("I Skipping 'FOREACH'"), std::string::npos);
}

TEST_F(ElementTable, ThePreParseMarksExactlyTheIdsEachElementRefersToAndBuildsNothing)
{
	// Every id-bearing attribute that any element reads. Each element gets all of them, so an
	// attribute the element must ignore is checked as well as one it must mark.
	const std::vector<std::string> attributes = {
	    "string_id",       "param_id",        "param_info_id",     "curve_id",          "surface_id",
	    "action_id",       "action",          "x_param_id",        "y_param_id",        "z_param_id",
	    "x_param_info_id", "y_param_info_id", "z_param_info_id",   "x_curve_id",        "y_curve_id",
	    "x_zoom_param_id", "y_zoom_param_id", "x_offset_param_id", "y_offset_param_id", "id"};
	const std::vector<std::string> xyzParams = {"x_param_id", "y_param_id", "z_param_id"};
	const std::vector<std::string> xyzInfos = {"x_param_info_id", "y_param_info_id", "z_param_info_id"};
	// Groups the elements by the attributes they mark. An element that belongs to no group would
	// fail the coverage check against the handler's table.
	const struct
	{
		std::vector<std::string> elements;
		std::vector<std::string> marked;
	} cases[] = {
	    {{"LOAD_FONT", "COLUMN", "ROW", "CELL", "LAYER_STACK", "TABLE", "TABLE_ROW", "IMAGE_GROUP_BOX",
	      "IMAGE", "VIEW_3D", "COLLECTION", "FOREACH"},
	     {}},
	    {{"TEXT", "TEXT_FIELD", "TEXT_EDIT_BOX", "TOOLTIP"}, {"string_id"}},
	    {{"IMAGE_PARAM_BUTTON", "IMAGE_PARAM_TOGGLE_SWITCH", "INVISIBLE_PARAM_TOGGLE_SWITCH",
	      "IMAGE_PARAM_SLIDER", "IMAGE_PARAM_METER", "IMAGE_PARAM_LINEAR_METER", "IMAGE_PARAM_KNOB",
	      "IMAGE_PARAM_MENU_BUTTON", "INVISIBLE_PARAM_MENU_BUTTON", "PARAM_TEXT", "PARAM_TEXT_EDIT_BOX",
	      "INVISIBLE_PARAM_BUTTON", "PARAM_TEXT_CONTROL", "PARAM_TOOLTIP"},
	     {"param_id"}},
	    {{"XYZ_PARAM_SCRATCH_PAD", "XYZ_IMAGE_PARAM_JOYSTICK", "XY_PARAM_PAD"}, xyzParams},
	    {{"XY_ZOOM_SELECT_PAD"},
	     {"x_param_id", "y_param_id", "x_zoom_param_id", "y_zoom_param_id", "x_offset_param_id",
	      "y_offset_param_id"}},
	    {{"RULER", "COLOR_SCALE"}, {"param_info_id"}},
	    {{"GRID", "GRID_3D"}, xyzInfos},
	    {{"CURVE_GRAPH", "CURVE_GRID", "CURVE_XSCALE", "CURVE_YSCALE"}, {"curve_id"}},
	    {{"SURFACE_COLORMAP_2DPLOT", "COLOR_SURFACE_3D"}, {"surface_id"}},
	    {{"IMAGE_ACTION_BUTTON", "INVISIBLE_ACTION_BUTTON"}, {"action_id", "action"}},
	    // The XY graph binds the ids it reads, as its 3-D counterpart does.
	    {{"XY_CURVES_GRAPH", "XY_CURVES_3D"}, {"x_curve_id", "y_curve_id"}},
	};

	// Every element with every attribute, each naming an id of its own: "KNOB.param_id". A model
	// object in the same skin is referenced but not made.
	std::string document = "<SKIN><PARAM id='IMAGE_PARAM_KNOB.param_id' persistent='true'/>";
	std::set<std::string> covered;
	for (const auto& c : cases)
		for (const std::string& element : c.elements)
		{
			covered.insert(element);
			document += "<" + element;
			for (const std::string& attribute : attributes)
				document += " " + attribute + "='" + element + "." + attribute + "'";
			document += "/>";
		}
	document += "</SKIN>";
	// Every element in the handler's table must appear in exactly one case.
	for (const auto& element : CSkinUIElementsHandler::GetElementHandlers())
		EXPECT_EQ(covered.count(element.name), 1u) << element.name;

	ASSERT_TRUE(PreParse(document));
	for (const auto& c : cases)
		for (const std::string& element : c.elements)
			for (const std::string& attribute : attributes)
			{
				// An id must be marked exactly when its attribute is in the marked list of its
				// element's case: marking too few ids and marking too many both fail.
				const bool expected =
				    std::find(c.marked.begin(), c.marked.end(), attribute) != c.marked.end();
				EXPECT_EQ(IsReferenced(element + "." + attribute), expected) << element << " " << attribute;
			}
	std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(
	    m_SkinUI.GetSkinModel()->GetObjects().CreateIdIterator());
	// An id iterator that is already at its end right after First shows that the pre-parse left
	// the model with no objects.
	ids->First();
	EXPECT_TRUE(ids->IsEnd());
}

TEST_F(ElementTable, AViewMarksItsViewpointOnlyWithAnIdAndAnAbsentAttributeMarksNothing)
{
	const struct
	{
		const char* element;
		std::vector<std::string> marked;
		std::vector<std::string> unmarked;
	} cases[] = {
	    {"<VIEW_3D id='v' persistent_viewpoint='true'/>",
	     {"v.transform.tx", "v.transform.ty", "v.transform.tz", "v.transform.rx", "v.transform.ry",
	      "v.transform.rz"},
	     {"v", "v.transform.sx"}},
	    {"<VIEW_3D persistent_viewpoint='true'/>", {}, {".transform.tx", ""}},
	    {"<VIEW_3D id='' persistent_viewpoint='true'/>", {}, {".transform.tx"}},
	    {"<VIEW_3D id='v' persistent_viewpoint='True'/>", {}, {"v.transform.tx"}},
	    {"<XY_ZOOM_SELECT_PAD x_param_id='zoom.x'/>", {"zoom.x"}, {""}},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.element);
		// Each case gets its own parser, skin UI and handler, so marks from one case cannot carry
		// into the next.
		CSkinParser parser(&m_Log);
		CGUISkinData skinUI(nullptr, nullptr, nullptr);
		CSkinUIElementsHandler handler(m_Log, parser, skinUI, GUI::CResourcesManager::GetInstance(), nullptr);
		parser.ResetElementHandlers();
		handler.RegisterPreParseHandlers();
		ASSERT_TRUE(parser.Parse(Write("view.xml", std::string("<SKIN>") + c.element + "</SKIN>").c_str()));
		const SkinEngine::ISkinModelExposure& referenced = *skinUI.GetSkinModel()->GetExposure();
		for (const std::string& id : c.marked)
			EXPECT_EQ(referenced.GetFlags(id.c_str()), 1) << id;
		for (const std::string& id : c.unmarked)
			EXPECT_EQ(referenced.GetFlags(id.c_str()), 0) << id;
	}
}
