/*
 * Tests how COLLECTION and FOREACH elements of a skin build one copy of their content per item,
 * placed where the element stands among its siblings, and how changing a count after the load adds
 * or removes whole items. Each test loads skin text through the inherited Load. It then reads the
 * result through the light widget tree of the SKIN entry, the trace's hosts of native views, the
 * model's parameters and collections, and the recorded alerts. Children turns a widget's light
 * children into one string a test can compare, ChildrenOfWidth picks out widgets to follow across
 * a count change, and Collection finds a collection so a test can call SetCount on it.
 */
#include <gtest/gtest.h>

#include "Pellix/DataModel/ICollection.h"
#include "Pellix/GUI/IInputTargets.h"
#include "Pellix/GUI/ILightWidget.h"
#include "Pellix/GUI/IWidget.h"
#include "Pellix/SkinEngine/CSkinModelCollectionItemFactory.h"
#include "Pellix/SkinEngine/SkinParsingReport.h"
#include "Platform/Pellix/GUI/OpenGL/CGUI3DObjectViewer.h"
#include "Platform/Pellix/GUI/RecordedAlerts.h"

#include "SkinEngine/SkinUI/SkinDocumentTrace.h"
#include "Support/FunctionCommand.h"
#include "Support/GUIEvents.h"
#include "Support/OSMesaContext.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Pellix;

namespace
{

// The helpers read the skin that the last Load built, so each one needs a successful load first.
class CollectionElements : public PellixTest::SkinDocumentTrace
{
protected:
	// The light children of the widget, each "WxH@x,y", from left to right.
	static std::string Children(GUI::ILightWidget& widget)
	{
		// Each entry keeps the child's x as a sort key beside its text, so the order does not
		// depend on the order in which the iterator walks the children.
		std::vector<std::pair<int, std::string>> children;
		std::unique_ptr<Containers::I2WaysIterator<GUI::ILightWidget>> iterator(widget.CreateChildIterator());
		for (iterator->First(); !iterator->IsEnd(); iterator->Next())
		{
			const GUI::ILightWidget& child = iterator->GetCurrent();
			children.emplace_back(child.GetPosition().x,
			                      std::to_string(child.GetSize().x) + "x" + std::to_string(child.GetSize().y) +
			                          "@" + std::to_string(child.GetPosition().x) + "," +
			                          std::to_string(child.GetPosition().y));
		}
		// The sort is stable, so children that share an x keep the iterator's order between them.
		std::stable_sort(children.begin(), children.end(),
		                 [](const auto& a, const auto& b) { return a.first < b.first; });
		std::string text;
		for (const auto& child : children)
			text += (text.empty() ? "" : " ") + child.second;
		return text;
	}
	// Dereferences the light widget of the SKIN entry, so a skin must be loaded.
	GUI::ILightWidget& Root() { return *Entry("SKIN").light; }
	// The light children of the widget of that width, from left to right.
	static std::vector<GUI::ILightWidget*> ChildrenOfWidth(GUI::ILightWidget& widget, int width)
	{
		std::vector<GUI::ILightWidget*> children;
		std::unique_ptr<Containers::I2WaysIterator<GUI::ILightWidget>> iterator(widget.CreateChildIterator());
		for (iterator->First(); !iterator->IsEnd(); iterator->Next())
			if (iterator->GetCurrent().GetSize().x == width)
				children.push_back(&iterator->GetCurrent());
		// Unlike Children this sort is not stable, so widgets of that width that share an x may
		// come back in either order.
		std::sort(children.begin(), children.end(),
		          [](GUI::ILightWidget* a, GUI::ILightWidget* b) { return a->GetPosition().x < b->GetPosition().x; });
		return children;
	}
	DataModel::ICollection* Collection(const char* id)
	{
		// Searches the objects of the trace's model by id; SetCount on the returned collection
		// rebuilds items in the loaded skin.
		return SkinEngine::FindDynamicObject<DataModel::ICollection>(m_Trace.Model().GetObjects(), id, false);
	}
};

TEST_F(CollectionElements, ItemsGoInOrderWhereTheElementStandsBetweenItsSiblings)
{
	ASSERT_TRUE(Load("<SKIN><ROW>"
	                 "<IMAGE image='10x10.png'/>"
	                 "<COLLECTION id='c' count='3'><IMAGE image='20x10.png'/></COLLECTION>"
	                 "<IMAGE image='30x20.png'/>"
	                 "</ROW></SKIN>"))
	    << m_Trace.Problems();
	// The row is 20 high because of its tallest child, so the 10-high images sit at y 5. The x
	// values add up the widths in document order: 0, then 0+10=10, 30, 50, and the last image at
	// 50+20=70.
	EXPECT_EQ(Children(Root()), "10x10@0,5 20x10@10,5 20x10@30,5 20x10@50,5 30x20@70,0");
	EXPECT_EQ(m_Trace.Problems(), "");
}

// Adjacent collections in one cell or table row keep their document order, also when the first one
// grows after the load.
TEST_F(CollectionElements, AdjacentCollectionsKeepDocumentOrder)
{
	const struct
	{
		const char* where;
		const char* open;
		const char* close;
		const char* loaded;
		const char* grown;
	} cases[] = {
	    {"in a row", "<ROW>", "</ROW>", "20x10@0,5 20x10@20,5 30x20@40,0 30x20@70,0",
	     "20x10@0,5 20x10@20,5 20x10@40,5 30x20@60,0 30x20@90,0"},
	    {"in a table row", "<TABLE><TABLE_ROW>", "</TABLE_ROW></TABLE>", "20x10@0,5 20x10@20,5 30x20@40,0 30x20@70,0",
	     "20x10@0,5 20x10@20,5 20x10@40,5 30x20@60,0 30x20@90,0"},
	    {"after a sibling", "<ROW><IMAGE image='10x10.png'/>", "</ROW>",
	     "10x10@0,5 20x10@10,5 20x10@30,5 30x20@50,0 30x20@80,0",
	     "10x10@0,5 20x10@10,5 20x10@30,5 20x10@50,5 30x20@70,0 30x20@100,0"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.where);
		ASSERT_TRUE(Load(std::string("<SKIN>") + c.open +
		                 "<COLLECTION id='a' count='2'><IMAGE image='20x10.png'/></COLLECTION>"
		                 "<COLLECTION id='b' count='2'><IMAGE image='30x20.png'/></COLLECTION>" +
		                 c.close + "</SKIN>"))
		    << m_Trace.Problems();
		EXPECT_EQ(Children(Root()), c.loaded);
		// Growing a from 2 to 3 puts the new 20-wide item after a's others but before b's items.
		// In a row, the b images move from 40 and 70 to 60 and 90.
		Collection("a")->SetCount(3);
		EXPECT_EQ(Children(Root()), c.grown);
		EXPECT_EQ(m_Trace.Problems(), "");
		// Unloading lets the next case's Load start from an empty trace.
		m_Trace.Unload();
	}
}

TEST_F(CollectionElements, NativeViewsOfItemsOpenInDocumentOrder)
{
	ASSERT_TRUE(Load("<SKIN><ROW>"
	                 "<IMAGE image='10x10.png' system_widget='true'/>"
	                 "<COLLECTION id='c' count='2'><IMAGE image='20x10.png' system_widget='true'/></COLLECTION>"
	                 "<IMAGE image='30x20.png' system_widget='true'/>"
	                 "</ROW></SKIN>"))
	    << m_Trace.Problems();
	// Each view is stacked right above the one it was placed above, in the order they were made (and
	// opened): the stacking is the document order.
	std::vector<PellixTest::CFakeLightWidgetHost*> stacking;
	// A host is placed above one made earlier, so the insertion builds the stacking from the
	// bottom up as the hosts are visited.
	for (PellixTest::CFakeLightWidgetHost* host : m_Trace.Hosts())
	{
		// The host that carries the root light widget is not one of the image views, so it is left
		// out of the stacking.
		if (host->GetRootLightWidget() == &Root())
			continue;
		EXPECT_TRUE(host->IsOpened());
		auto below = std::find(stacking.begin(), stacking.end(), host->GetPlacedAbove());
		// A host goes right after the host it is placed above. When that host is not in the list
		// yet, for example when it is placed above nothing, it goes to the front.
		stacking.insert(below != stacking.end() ? below + 1 : stacking.begin(), host);
	}
	std::vector<int> widths;
	for (PellixTest::CFakeLightWidgetHost* host : stacking)
		widths.push_back(host->GetSize().x);
	EXPECT_EQ(widths, (std::vector<int>{10, 20, 20, 30}));
}

TEST_F(CollectionElements, EmptyCollectionsAndMissingIdsBuildNothing)
{
	const struct
	{
		const char* content;
		bool ok;
		const char* problems;
	} cases[] = {
	    {"<COLLECTION id='c' count='0'><IMAGE image='20x10.png'/></COLLECTION>", true, ""},
	    {"<COLLECTION id='c' count='2'></COLLECTION>", true, ""},
	    // The factory made for the content is deleted at once and must never be reached again.
	    {"<COLLECTION count='2'><IMAGE image='20x10.png'/></COLLECTION>", false,
	     "E Cannot create collection, id field is empty.\nE Fatal error: skin parsing failed"},
	    {"<FOREACH id='f'><IMAGE image='20x10.png'/></FOREACH>", false,
	     "E Cannot create \"foreach\" collection, collection_id field is empty.\n"
	     "E Fatal error: skin parsing failed"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.content);
		// A COLLECTION without an id or a FOREACH without a collection_id makes the whole Load
		// fail. Count 0 and empty content load fine and build nothing, so only the 10x10 image
		// remains, at 0,0 in a row 10 high.
		EXPECT_EQ(Load(std::string("<SKIN><ROW><IMAGE image='10x10.png'/>") + c.content + "</ROW></SKIN>"),
		          c.ok);
		EXPECT_EQ(m_Trace.Problems(), c.problems);
		if (c.ok)
		{
			EXPECT_EQ(Children(Root()), "10x10@0,0");
		}
	}
}

TEST_F(CollectionElements, ForeachBuildsTheSmallestCountAndNestedItemsBelongToTheOuterSkin)
{
	ASSERT_TRUE(Load("<SKIN><ROW>"
	                 "<COLLECTION id='a' count='3'/><COLLECTION id='b' count='5'/>"
	                 "<FOREACH id='f' collection_id='a;b'><IMAGE image='10x10.png'/></FOREACH>"
	                 "<IMAGE image='40x30.png'/>"
	                 "<COLLECTION id='outer' count='2'>"
	                 "<IMAGE image='20x10.png'/>"
	                 "<COLLECTION id='inner' count='2'><IMAGE image='30x20.png'/></COLLECTION>"
	                 "</COLLECTION>"
	                 "</ROW></SKIN>"))
	    << m_Trace.Problems();
	// FOREACH builds min(3, 5) = 3 items at x 0, 10 and 20. Each outer item adds a 20x10 image and
	// then its own inner items, so the sequence 20, 30, 30 repeats from x 70 and again from x 150.
	// With a row 30 high, 10-high images sit at y 10 and 20-high ones at y 5.
	EXPECT_EQ(Children(Root()), "10x10@0,10 10x10@10,10 10x10@20,10 40x30@30,0 "
	                            "20x10@70,10 30x20@90,5 30x20@120,5 20x10@150,10 30x20@170,5 30x20@200,5");
}

TEST_F(CollectionElements, ACountChangedAfterTheLoadAddsItemsAfterTheOthersAndRemovesThemWhole)
{
	ASSERT_TRUE(Load("<SKIN><ROW>"
	                 "<IMAGE image='10x10.png'/>"
	                 "<COLLECTION id='c' count='2'><IMAGE image='20x10.png' system_widget='true'/>"
	                 "<PARAM id='$item_id$.p'/>"
	                 "<INVISIBLE_PARAM_BUTTON param_id='$item_id$.p' width='1' height='1'/></COLLECTION>"
	                 "<IMAGE image='30x20.png'/>"
	                 "</ROW></SKIN>"))
	    << m_Trace.Problems();
	DataModel::ICollection* collection = Collection("c");
	ASSERT_NE(collection, nullptr);
	// Hosts of new native views are appended after the existing ones, so the two views the change
	// builds are at indices hostsBefore and hostsBefore + 1.
	const size_t hostsBefore = m_Trace.Hosts().size();
	collection->SetCount(4);
	EXPECT_EQ(m_Trace.Problems(), "");
	// The two new views were opened by their own items, the layout ran again once they were built.
	ASSERT_EQ(m_Trace.Hosts().size(), hostsBefore + 2);
	EXPECT_TRUE(m_Trace.Hosts()[hostsBefore]->IsOpened());
	EXPECT_TRUE(m_Trace.Hosts()[hostsBefore + 1]->IsOpened());
	// Each item is 21 wide: its native 20x10 view plus its 1x1 button. The fourth item's view
	// therefore starts at 10 + 3 * 21 = 73.
	EXPECT_EQ(m_Trace.Hosts()[hostsBefore + 1]->GetPosition().x, 73);
	// Native views are not light children, so each item shows here only as its 1x1 button. The
	// buttons sit at 30, 51, 72 and 93, and at y 9 because (20 - 1) / 2 rounds down. The last
	// image follows at 94.
	EXPECT_EQ(Children(Root()), "10x10@0,5 1x1@30,9 1x1@51,9 1x1@72,9 1x1@93,9 30x20@94,0");
	EXPECT_NE(Param("c[3].p"), nullptr);

	collection->SetCount(1);
	// Only item 0 remains, so its button stays at 30 and the last image moves back to 31.
	EXPECT_EQ(Children(Root()), "10x10@0,5 1x1@30,9 30x20@31,0");
	EXPECT_NE(Param("c[0].p"), nullptr);
	EXPECT_EQ(Param("c[1].p"), nullptr);
	EXPECT_EQ(Param("c[3].p"), nullptr);
	m_Trace.Unload();
}

// Rows an item adds to a table of the enclosing skin go with the item.
TEST_F(CollectionElements, TableRowsOfItemsGoInTheEnclosingTableAndLeaveWithTheirItems)
{
	ASSERT_TRUE(Load("<SKIN><TABLE>"
	                 "<TABLE_ROW><IMAGE image='10x10.png'/></TABLE_ROW>"
	                 "<COLLECTION id='c' count='3'><TABLE_ROW><IMAGE image='20x10.png'/></TABLE_ROW></COLLECTION>"
	                 "<TABLE_ROW><IMAGE image='30x20.png'/></TABLE_ROW>"
	                 "</TABLE></SKIN>"))
	    << m_Trace.Problems();
	// The one 30-wide image is tracked by pointer, because its widget stays the same across the
	// count changes while its y follows the rows above it.
	GUI::ILightWidget* last = ChildrenOfWidth(Root(), 30).at(0);
	// The first row is 10 high and each of the 3 item rows adds 10, so the last row starts at 10 +
	// 3 * 10 = 40.
	EXPECT_EQ(last->GetPosition().y, 40);
	EXPECT_EQ(ChildrenOfWidth(Root(), 20).size(), 3u);
	Collection("c")->SetCount(1);
	// With one item the last row starts at 10 + 10 = 20; after growing to two items it starts at
	// 30.
	EXPECT_EQ(last->GetPosition().y, 20);
	EXPECT_EQ(ChildrenOfWidth(Root(), 20).size(), 1u);
	Collection("c")->SetCount(2);
	EXPECT_EQ(last->GetPosition().y, 30);
	EXPECT_EQ(m_Trace.Problems(), "");
}

// The marker that keeps a collection's items in place takes no column of a table: a row holding a
// collection is as wide as the same content written out, and what follows the table stays put.
TEST_F(CollectionElements, ACollectionInATableRowTakesNoColumnOfItsOwn)
{
	const struct
	{
		const char* name;
		const char* row;
	} cases[] = {
	    {"written out", "<IMAGE image='10x10.png'/><IMAGE image='20x10.png'/><IMAGE image='20x10.png'/>"},
	    {"a collection", "<IMAGE image='10x10.png'/><COLLECTION id='c' count='2'><IMAGE image='20x10.png'/>"
	                     "</COLLECTION>"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		ASSERT_TRUE(Load(std::string("<SKIN><ROW><TABLE h_spacing='10'><TABLE_ROW>") + c.row +
		                 "</TABLE_ROW><TABLE_ROW><IMAGE image='10x10.png'/></TABLE_ROW></TABLE>"
		                 "<IMAGE image='30x20.png'/></ROW></SKIN>"))
		    << m_Trace.Problems();
		// Three columns of 10, 20 and 20 with two gaps of 10 give 70. An extra column for the
		// collection would add another gap and move the 30-wide image.
		EXPECT_EQ(ChildrenOfWidth(Root(), 30).at(0)->GetPosition().x, 10 + 20 + 20 + 2 * 10);
		EXPECT_EQ(m_Trace.Problems(), "");
	}
}

// An item that goes while one of its controls is in a gesture ends that gesture in the skin: the next
// edit is one gesture of its own again, an undo point of the whole skin.
TEST_F(CollectionElements, AnItemRemovedDuringAGestureLeavesTheSkinReadyForTheNext)
{
	ASSERT_TRUE(Load("<SKIN><PARAM id='gain' max='10'/><ROW><COLLECTION id='c' count='3'>"
	                 "<INVISIBLE_PARAM_BUTTON param_id='gain' width='5' height='5'/>"
	                 "</COLLECTION></ROW></SKIN>"))
	    << m_Trace.Problems();
	SkinEngine::ISkinUI& skinUI = m_Trace.Window().GetSkinUI();
	int started = 0;
	int ended = 0;
	PellixTest::CFunctionCommand onStarted([&]() { ++started; });
	PellixTest::CFunctionCommand onEnded([&]() { ++ended; });
	skinUI.GetCaptureStartedEvent().AddListener(&onStarted);
	skinUI.GetCaptureEndedEvent().AddListener(&onEnded);
	// A bit mask of pressed buttons; the release below passes 0, meaning no button is down.
	const unsigned left = 1u << GUI::kButtonLeft;

	std::vector<GUI::ILightWidget*> buttons = ChildrenOfWidth(Root(), 5);
	ASSERT_EQ(buttons.size(), 3u);
	// Pressing the third item's button starts a gesture. SetCount(1) then removes that item while
	// the gesture is still going.
	buttons[2]->GetMouseTarget()->OnLeftButtonDown(PellixTest::CTestMouseEvent(1, 1, left));
	EXPECT_TRUE(skinUI.IsCapturing());
	Collection("c")->SetCount(1);
	EXPECT_FALSE(skinUI.IsCapturing());
	EXPECT_EQ(started, 1);
	EXPECT_EQ(ended, 1);

	// buttons[0] belongs to item 0, which SetCount(1) keeps, so its pointer still refers to a live
	// widget.
	buttons[0]->GetMouseTarget()->OnLeftButtonDown(PellixTest::CTestMouseEvent(1, 1, left));
	EXPECT_TRUE(skinUI.IsCapturing());
	buttons[0]->GetMouseTarget()->OnLeftButtonUp(PellixTest::CTestMouseEvent(1, 1, 0));
	EXPECT_FALSE(skinUI.IsCapturing());
	EXPECT_EQ(started, 2);
	EXPECT_EQ(ended, 2);
	skinUI.GetCaptureStartedEvent().RemoveListener(&onStarted);
	skinUI.GetCaptureEndedEvent().RemoveListener(&onEnded);
}

// A file cannot raise one modal box per item: the errors of the items one change of a count builds,
// those of nested collections included, show in one report, each led by its item's name.
TEST_F(CollectionElements, ItemErrorsOfOneChangeShowInOneReportAndTheRestOfTheContentIsBuilt)
{
	const std::string failing = "<IMAGE image='20x10.png'/><TABLE_ROW/><IMAGE image='10x10.png'/>";
	const std::string error = ": Cannot TABLE_ROW element outside a TABLE element.";
	// Cleared first, so the count below sees only the alerts of this load.
	GUI::ClearRecordedAlerts();
	ASSERT_TRUE(Load("<SKIN><ROW><COLLECTION id='c' count='2'>" + failing +
	                 "<COLLECTION id='$item_id$.n' count='1'><TABLE_ROW/></COLLECTION>"
	                 "</COLLECTION></ROW></SKIN>"))
	    << m_Trace.Problems();
	EXPECT_EQ(m_Trace.Problems(), "");
	// In each item the stray TABLE_ROW fails, but the images around it are still built, and the
	// nested collection adds nothing. That gives 20 and 10 per item, at 0, 20, 30 and 50.
	EXPECT_EQ(Children(Root()), "20x10@0,0 10x10@20,0 20x10@30,0 10x10@50,0");
	std::vector<GUI::CRecordedAlert> alerts = GUI::GetRecordedAlerts();
	ASSERT_EQ(alerts.size(), 1u);
	EXPECT_EQ(alerts[0].m_Kind, GUI::kAlertError);
	// Within one item, the errors of its nested collection are listed before the item's own error.
	EXPECT_EQ(std::string(alerts[0].m_Text.GetString()),
	          "There were errors while parsing the skin:\n- error: c[0].n[0]" + error + "\n- error: c[0]" +
	              error + "\n- error: c[1].n[0]" + error + "\n- error: c[1]" + error);

	// Beyond the listed lines the rest are counted.
	GUI::ClearRecordedAlerts();
	// This adds kMaxReportedItemErrors new items with two errors each. kMaxReportedItemErrors of
	// them are listed and the same number are counted in the last line.
	Collection("c")->SetCount(2 + SkinEngine::kMaxReportedItemErrors);
	alerts = GUI::GetRecordedAlerts();
	ASSERT_EQ(alerts.size(), 1u);
	const std::string text = alerts[0].m_Text.GetString();
	// One newline before each listed line and one before the count line; the heading has none.
	EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), SkinEngine::kMaxReportedItemErrors + 1);
	// The listed errors start with the first new item, c[2], with the nested error first.
	EXPECT_NE(text.find("- error: c[2].n[0]" + error + "\n- error: c[2]" + error), std::string::npos);
	const std::string unlisted = "\n- error: " + std::to_string(SkinEngine::kMaxReportedItemErrors) +
	                             " more errors of collection items are not listed";
	EXPECT_EQ(text.substr(text.size() - unlisted.size()), unlisted);
	GUI::ClearRecordedAlerts();
}

// Items inside a view put their 3-D objects in its scene, which is drawn as they come and go: the
// objects leave with their items, whether bound to objects of the items' own or on the placeholders.
TEST_F(CollectionElements, ObjectsOfItemsInsideAViewLeaveItsSceneWithTheirItems)
{
	// A few primitives per object.
	const std::string surface = "<COLOR_SURFACE_3D x_positions_count='3' y_positions_count='3'";
	const std::string grid = "<GRID_3D x_positions_count='2' y_positions_count='2' z_positions_count='2'";
	const struct
	{
		const char* name;
		std::string content;
	} cases[] = {
	    {"every id given",
	     "<PARAM id='$item_id$.p'/><FORMULA_CURVE id='$item_id$.f' formula='x'/>"
	     "<FORMULA_SURFACE id='$item_id$.s' formula='x * y'/>"
	     "<XY_CURVES_3D x_curve_id='$item_id$.f' y_curve_id='$item_id$.f' positions_count='8'/>" +
	         surface + " surface_id='$item_id$.s'/>" + grid +
	         " x_param_info_id='$item_id$.p.info' y_param_info_id='$item_id$.p.info' "
	         "z_param_info_id='$item_id$.p.info'/>"},
	    {"no id given", "<XY_CURVES_3D positions_count='8'/>" + surface + "/>" + grid + "/>"},
	    {"a collection nested in an object",
	     surface + "><COLLECTION id='$item_id$.i' count='2'>" + grid + "/></COLLECTION></COLOR_SURFACE_3D>"},
	};
	// The viewer draws with OpenGL, so a 16x16 offscreen context is made current before any case
	// and cleared after the last.
	PellixTest::COSMesaContext context(16, 16);
	ASSERT_TRUE(context.MakeCurrent());
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.name);
		ASSERT_TRUE(Load(std::string("<SKIN><VIEW_3D width='16' height='16'><COLLECTION id='c' count='1'>") +
		                 c.content + "</COLLECTION></VIEW_3D></SKIN>"))
		    << m_Trace.Problems();
		// The VIEW_3D entry's native widget is the viewer whose scene the items' objects go into.
		auto* viewer = dynamic_cast<GUI::OpenGL::CGUI3DObjectViewer*>(Entry("VIEW_3D").native);
		ASSERT_NE(viewer, nullptr);
		auto drawn = [viewer]()
		{
			// The feedback records the primitives DrawScene emits, so their count measures what
			// the scene holds; End reports whether the recording succeeded.
			PellixTest::CFeedback feedback;
			feedback.Begin(16, 16);
			viewer->DrawScene();
			EXPECT_TRUE(feedback.End());
			return feedback.GetPrimitives().size();
		};
		const size_t one = drawn();
		ASSERT_GT(one, 0u);
		std::vector<size_t> counts;
		// The counts grow the scene, shrink it, empty it and fill it again. With one copy of the
		// objects per item, the expected number of primitives is a multiple of the one-item
		// number.
		for (int count : {3, 2, 0, 1})
		{
			Collection("c")->SetCount(count);
			counts.push_back(drawn());
		}
		EXPECT_EQ(counts, (std::vector<size_t>{3 * one, 2 * one, 0, one}));
		EXPECT_EQ(m_Trace.Problems(), "");
		m_Trace.Unload();
	}
	PellixTest::COSMesaContext::ClearCurrent();
}

TEST_F(CollectionElements, ItemsBeyondTheLiveItemLimitStayEmpty)
{
	// SetMaxLiveItems returns the limit it replaces. Allowing two more live items than exist now
	// means that only 2 of the million items get content.
	const int limit = SkinEngine::CSkinModelCollectionItemFactory::SetMaxLiveItems(
	    SkinEngine::CSkinModelCollectionItemFactory::GetLiveItems() + 2);
	const bool loaded = Load("<SKIN><ROW><COLLECTION id='c' count='1000000'>"
	                         "<IMAGE image='10x10.png'/></COLLECTION></ROW></SKIN>");
	// The old limit is restored before the assertion, because a failing ASSERT returns at once and
	// would otherwise leave the low limit in place for later tests.
	SkinEngine::CSkinModelCollectionItemFactory::SetMaxLiveItems(limit);
	ASSERT_TRUE(loaded) << m_Trace.Problems();
	EXPECT_EQ(Children(Root()), "10x10@0,0 10x10@10,0");
}

} // namespace
