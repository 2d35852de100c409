/*
 * Checks how the skin model factory builds formula objects, actions and collections. Some tests
 * call the Begin handlers directly with hand-made attributes, and others parse short MODEL
 * documents through the fixture and read the values back. A scoped recorder replaces the system's
 * opener, so executed actions only store their text. The collection tests change count parameters
 * to add and remove items. They also follow the static live-item counter of
 * CSkinModelCollectionItemFactory and the element budget that one parse or count change may spend
 * on reading items.
 */
#include "SkinEngine/ModelElementsFixture.h"

#include "Pellix/Containers/CNamedAttributes.h"
#include "Pellix/SkinEngine/CSkinCollection.h"
#include "Pellix/SkinEngine/CSkinModelCollectionItemFactory.h"
#include "Pellix/System/OpenWithSystem.h"

#include <string>
#include <utility>
#include <vector>

using namespace Pellix;
using PellixTest::ParamElement;

namespace
{
// The last line of Problems() whenever a parse fails.
const char kFatal[] = "E Fatal error: model parsing failed";

// Builds named attributes from pairs, set in the order given, for calling a factory handler
// without a document.
Containers::CNamedAttributes Attributes(std::vector<std::pair<const char*, const char*>> values)
{
	Containers::CNamedAttributes attributes;
	for (const auto& value : values)
		attributes.SetValue(value.first, value.second);
	return attributes;
}

// Every text handed to the system's opener while a test runs; nothing is launched.
std::vector<std::string> g_Opened;
// Stores the text and returns true, so an action counts as having opened it.
bool RecordOpen(const char* text)
{
	g_Opened.push_back(text);
	return true;
}

// Installs RecordOpen for its lifetime and puts the previous handler back on destruction, even
// when a test returns early. g_Opened is emptied on construction, so each test sees only its own
// opens.
class CRecordedOpener
{
public:
	CRecordedOpener() : m_Previous(System::SetOpenWithSystemHandler(&RecordOpen)) { g_Opened.clear(); }
	~CRecordedOpener() { System::SetOpenWithSystemHandler(m_Previous); }

private:
	System::TOpenWithSystemHandler m_Previous;
};
} // namespace

// Adds nothing to the shared fixture; it only names these tests.
class SkinModelFactoryFormulas : public PellixTest::ModelElementsFixture
{
};

// No Parse is run here, so none of the ids is referenced: each handler still checks the id and
// compiles the formula, but builds nothing.
TEST_F(SkinModelFactoryFormulas, FormulaAndActionElementsCheckTheirIdFirstAndCompileEvenWhenNotReferenced)
{
	// Pointer to a Begin handler, so that one loop can drive the param, curve, surface and action
	// handlers.
	typedef bool (SkinEngine::CSkinModelFactory::*THandler)(const Containers::IConstNamedAttributes&);
	const struct
	{
		THandler handler;
		std::vector<std::pair<const char*, const char*>> attributes;
		bool result;
		const char* problems;
	} cases[] = {
	    {&SkinEngine::CSkinModelFactory::BeginFormulaParam,
	     {{"formula", "1"}},
	     false,
	     "E Cannot create param, id field is empty."},
	    {&SkinEngine::CSkinModelFactory::BeginFormulaParam,
	     {{"id", "f"}, {"formula", "1+"}},
	     false,
	     "E Cannot create param, invalid formula."},
	    {&SkinEngine::CSkinModelFactory::BeginFormulaParam,
	     {{"id", "f"}},
	     false,
	     "E Cannot create param, invalid formula."},
	    {&SkinEngine::CSkinModelFactory::BeginFormulaParam, {{"id", "f"}, {"formula", "a*2"}}, true, ""},
	    {&SkinEngine::CSkinModelFactory::BeginFormulaCurve,
	     {{"id", ""}, {"formula", "x"}},
	     false,
	     "E Cannot create curve, id field is empty."},
	    {&SkinEngine::CSkinModelFactory::BeginFormulaCurve, {{"id", "c"}, {"formula", "t"}}, true, ""},
	    {&SkinEngine::CSkinModelFactory::BeginFormulaCurve,
	     {{"id", "c"}, {"formula", "(x"}},
	     false,
	     "E Cannot create curve, invalid formula."},
	    {&SkinEngine::CSkinModelFactory::BeginFormulaSurface,
	     {{"formula", "x"}},
	     false,
	     "E Cannot create surface, id field is empty."},
	    {&SkinEngine::CSkinModelFactory::BeginFormulaSurface,
	     {{"id", "s"}, {"formula", "x*"}},
	     false,
	     "E Cannot create surface, invalid formula."},
	    {&SkinEngine::CSkinModelFactory::BeginFunctionInvokeAction,
	     {{"function", "OpenUrl"}},
	     false,
	     "E Cannot create action, id field is empty."},
	    // An action nothing refers to is not examined further.
	    {&SkinEngine::CSkinModelFactory::BeginFunctionInvokeAction,
	     {{"id", "go"}, {"function", "Launch"}},
	     true,
	     ""},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.problems);
		// Calls the selected handler on the fixture's factory.
		EXPECT_EQ((m_Factory.*c.handler)(Attributes(c.attributes)), c.result);
		// Problems() empties the log, so each case is compared with its own messages only.
		EXPECT_EQ(Problems(), c.problems);
	}
	// Nothing was referenced, so nothing was built or queued.
	std::unique_ptr<Containers::IConstValueIterator<const char*>> ids(
	    m_Model.GetObjects().CreateIdIterator());
	ids->First();
	// The id iterator is at its end right after First: the model holds no object at all.
	EXPECT_TRUE(ids->IsEnd());
	// Nothing was queued for linking, so ending the model succeeds and logs no problem.
	EXPECT_TRUE(m_Factory.EndModel());
	EXPECT_EQ(Problems(), "");
}

TEST_F(SkinModelFactoryFormulas, AReferencedActionNeedsTheOpenUrlFunctionAndAnUrl)
{
	Reference("go");
	const struct
	{
		std::vector<std::pair<const char*, const char*>> attributes;
		const char* problems;
	} cases[] = {
	    {{{"id", "go"}}, "E Cannot create action, 'function' field is empty."},
	    {{{"id", "go"}, {"function", ""}}, "E Cannot create action, 'function' field is empty."},
	    {{{"id", "go"}, {"function", "Launch"}, {"arg_url", "'x'"}}, "E Launch: unkown function"},
	    {{{"id", "go"}, {"function", "openurl"}}, "E openurl: unkown function"},
	    {{{"id", "go"}, {"function", "OpenUrl"}}, "E Cannot create action, 'file_name' field is empty."},
	};
	// Each attribute set is refused with its own message. "openurl" fails like "Launch", so the
	// function name is matched case-sensitively.
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.problems);
		EXPECT_FALSE(m_Factory.BeginFunctionInvokeAction(Attributes(c.attributes)));
		EXPECT_EQ(Problems(), c.problems);
	}
}

TEST_F(SkinModelFactoryFormulas, OpenUrlOpensAQuotedLiteralAsItIsAndAnyOtherTextAsTheIdOfAString)
{
	CRecordedOpener opener;
	ASSERT_TRUE(Parse("<STRING id=\"site\" default=\"https://example.org/a b\"/>"
	                  "<FUNCTION_INVOKE_ACTION id=\"web\" function=\"OpenUrl\" arg_url=\"site\"/>"
	                  "<FUNCTION_INVOKE_ACTION id=\"doc\" function=\"OpenUrl\" arg_url=\"'manual.pdf'\"/>"
	                  "<FUNCTION_INVOKE_ACTION id=\"none\" function=\"OpenUrl\" arg_url=\"''\"/>"));
	// "none" has an empty literal, and executing it adds nothing to g_Opened.
	for (const char* id : {"web", "doc", "none"})
	{
		auto* action = Find<DataModel::Objects::IConstAction>(id);
		ASSERT_NE(action, nullptr) << id;
		action->Execute();
	}
	// The empty text opens nothing.
	EXPECT_EQ(g_Opened, (std::vector<std::string>{"https://example.org/a b", "manual.pdf"}));

	// A single quote is no literal: it is looked up as an id at the model end.
	m_Model.Clear();
	// A lone quote is taken as an id; no object has that id, so the link pass at the model end
	// fails.
	EXPECT_FALSE(Parse("<FUNCTION_INVOKE_ACTION id=\"q\" function=\"OpenUrl\" arg_url=\"'\"/>"));
	EXPECT_EQ(Problems(), std::string("E ': Unknown identifier (object does not exist).\n") + kFatal);
}

TEST_F(SkinModelFactoryFormulas, FormulaObjectsFollowTheObjectsTheirNamesAreBoundTo)
{
	ASSERT_TRUE(
	    Parse(ParamElement("gain", 0, 10, 2) + ParamElement("offset", -10, 10, 1) +
	          "<FORMULA_PARAM id=\"f\" formula=\"gain*2 + offset\" max=\"1\"/>"
	          "<CURVE id=\"shape\" y_max=\"10\" y_default=\"3\"/>"
	          "<FORMULA_CURVE id=\"fc\" variable=\"t\" formula=\"shape(t)*gain + t\" y_name=\"Level\"/>"
	          "<FORMULA_SURFACE id=\"s0\" formula=\"x+y\"/>"
	          "<FORMULA_SURFACE id=\"fs\" x_variable=\"u\" formula=\"s0(u,y)*offset\"/>"));
	// gain*2 + offset = 2*2 + 1 = 5; after offset becomes -3, 4 + -3 = 1.
	EXPECT_EQ(Value("f"), 5.0f);
	Param("offset").SetValue(-3.0f);
	EXPECT_EQ(Value("f"), 1.0f);

	auto* curve = Find<DataModel::IConstCaptureCurve>("fc");
	ASSERT_NE(curve, nullptr);
	// shape(1)*gain + 1 = 3*2 + 1 = 7, since shape's y_default is 3 and gain is 2.
	EXPECT_EQ(curve->GetValue().Evaluate(1.0f), 7.0f);
	EXPECT_STREQ(curve->GetInfo().GetYAxisInfo().GetName(), "Level");
	auto* surface = Find<DataModel::IConstCaptureSurface>("fs");
	ASSERT_NE(surface, nullptr);
	// s0(1,2)*offset = (1+2) * -3 = -9, with offset still at -3.
	EXPECT_EQ(surface->GetValue().Evaluate(1.0f, 2.0f), -9.0f);

	// A name the model lacks fails the link pass; the other names are bound all the same.
	m_Model.Clear();
	EXPECT_FALSE(Parse(ParamElement("gain", 0, 10, 2) + "<FORMULA_PARAM id=\"f\" formula=\"gain + nope\"/>"));
	EXPECT_EQ(Problems(), std::string("E nope: Unknown identifier (object does not exist).\n") + kFatal);
	// The formula is still created, and it reads 2 with gain at 2.
	EXPECT_EQ(Value("f"), 2.0f);
}

TEST_F(SkinModelFactoryFormulas, CollectionItemsAreBuiltAtTheModelEndWithTheirCountLimited)
{
	const std::string content = "<PARAM id=\"$item_id$.gain\" max=\"10\" default=\"1\"/>";
	// bands asks for 7 with max_count 5 and gets 5. none asks for -3 and gets 0 even though
	// min_count is -5, so the count never goes below 0.
	ASSERT_TRUE(Parse("<COLLECTION id=\"bands\" count=\"7\" min_count=\"2\" max_count=\"5\">" + content +
	                  "</COLLECTION>"
	                  "<COLLECTION id=\"none\" count=\"-3\" min_count=\"-5\">" +
	                  content + "</COLLECTION>"));
	auto* bands = Find<DataModel::IConstCollection>("bands");
	ASSERT_NE(bands, nullptr);
	EXPECT_EQ(bands->GetCount(), 5);
	EXPECT_EQ(Value("bands[4].gain"), 1.0f);
	EXPECT_EQ(Find<DataModel::IConstCaptureParam>("bands[5].gain"), nullptr);
	EXPECT_EQ(Find<DataModel::IConstCollection>("none")->GetCount(), 0);
	EXPECT_EQ(Find<DataModel::IConstCaptureParam>("none[0].gain"), nullptr);

	// Writes through the count parameter stay within 0 and the element's maximum.
	DataModel::ICaptureParam& count = Param("bands.count");
	// Count writes are limited to the range 0..5: 3 keeps items 0..2, -4 gives 0 and 1e9 gives 5.
	count.SetValue(3.0f);
	EXPECT_EQ(bands->GetCount(), 3);
	EXPECT_EQ(Find<DataModel::IConstCaptureParam>("bands[3].gain"), nullptr);
	count.SetValue(-4.0f);
	EXPECT_EQ(bands->GetCount(), 0);
	count.SetValue(1e9f);
	EXPECT_EQ(bands->GetCount(), 5);
}

TEST_F(SkinModelFactoryFormulas, ForEachItemsKnowTheirSourcesItemsBeforeAnyLinkRuns)
{
	// The FOREACH names a, with 3 items, and b, with 2, which is declared after it. Its "$a_it$"
	// alias is the source id, an underscore and the item_name.
	ASSERT_TRUE(Parse("<COLLECTION id=\"a\" count=\"3\"><PARAM id=\"$item_id$.gain\" max=\"10\" "
	                  "default=\"4\"/></COLLECTION>"
	                  "<FOREACH id=\"m\" collection_id=\"a;b\" item_name=\"it\">"
	                  "<PARAM id=\"$it$.x\" max=\"10\"/>"
	                  "<PARAM_LINK from=\"$a_it$.gain\" to=\"$it$.x\"/></FOREACH>"
	                  "<COLLECTION id=\"b\" count=\"2\"/>"));
	// m gets 2 items, the count of b, although a has 3.
	EXPECT_EQ(Find<DataModel::IConstCollection>("m")->GetCount(), 2);
	// m[1].x is linked from a[1].gain, whose default is 4, and follows it when a[1].gain changes
	// to 9.
	EXPECT_EQ(Value("m[1].x"), 4.0f);
	Param("a[1].gain").SetValue(9.0f);
	EXPECT_EQ(Value("m[1].x"), 9.0f);
	EXPECT_EQ(Find<DataModel::IConstCaptureParam>("m[2].x"), nullptr);
	EXPECT_EQ(Problems(), "");
}

TEST_F(SkinModelFactoryFormulas, NestedCollectionItemsRegisterInTheOutermostModelAndLeaveItWithTheirItem)
{
	ASSERT_TRUE(Parse("<COLLECTION id=\"outer\" count=\"2\">"
	                  "<COLLECTION id=\"$item_id$.inner\" item_name=\"sub\" count=\"2\">"
	                  "<PARAM id=\"$sub$.x\" max=\"10\" default=\"6\"/></COLLECTION></COLLECTION>"));
	// Inner item ids are nested under the outer item's id, and all are found from the outermost
	// model.
	EXPECT_EQ(Value("outer[1].inner[1].x"), 6.0f);
	EXPECT_EQ(Find<DataModel::IConstCollection>("outer[0].inner")->GetCount(), 2);

	// Dropping outer[1] removes its inner collection and that collection's items too.
	Param("outer.count").SetValue(1.0f);
	EXPECT_EQ(Find<DataModel::IConstCaptureParam>("outer[1].inner[0].x"), nullptr);
	EXPECT_EQ(Find<DataModel::IConstCollection>("outer[1].inner"), nullptr);
	EXPECT_EQ(Value("outer[0].inner[1].x"), 6.0f);
	// An inner collection's own count can be lowered separately; here it empties outer[0].inner.
	Param("outer[0].inner.count").SetValue(0.0f);
	EXPECT_EQ(Find<DataModel::IConstCaptureParam>("outer[0].inner[0].x"), nullptr);
	EXPECT_EQ(Problems(), "");
}

TEST_F(SkinModelFactoryFormulas, BindingsToTheObjectsOfAnItemDoNotOutliveTheItem)
{
	// Item objects are found by id in the parent model while their item lives: links, formulas and
	// actions of the parent may be bound to them.
	ASSERT_TRUE(
	    Parse("<COLLECTION id=\"bands\" count=\"2\"><PARAM id=\"$item_id$.gain\" max=\"10\" default=\"2\"/>"
	          "</COLLECTION>"
	          "<COLLECTION id=\"one\" count=\"1\"><PARAM id=\"solo\" max=\"10\" default=\"3\"/>"
	          "<STRING id=\"where\" default=\"site\"/></COLLECTION>" +
	          ParamElement("b", 0, 10, 0) + ParamElement("c", 0, 10, 0) +
	          "<PARAM_LINK from=\"bands[1].gain\" to=\"b\"/>"
	          "<PARAM_MULTI_LINK from=\"bands[0].gain;bands[1].gain\" to=\"c\"/>"
	          "<FORMULA_PARAM id=\"f\" formula=\"solo*2\"/>"
	          "<FUNCTION_INVOKE_ACTION id=\"go\" function=\"OpenUrl\" arg_url=\"where\"/>"));
	// b comes from bands[1].gain (2); f is solo*2 = 6.
	EXPECT_EQ(Value("b"), 2.0f);
	EXPECT_EQ(Value("f"), 6.0f);

	// Removes bands[1] and the only item of "one", with solo and where.
	Param("bands.count").SetValue(1.0f);
	Param("one.count").SetValue(0.0f);
	// The ends are released: new items of the same ids are not bound again, and nothing reaches
	// the objects that are gone.
	Param("bands.count").SetValue(2.0f);
	Param("one.count").SetValue(1.0f);
	Param("bands[1].gain").SetValue(7.0f);
	Param("bands[0].gain").SetValue(9.0f);
	Param("solo").SetValue(4.0f);
	// b and f keep their values after the items come back. c also keeps 2 when bands[0], which
	// never left, changes to 9, so the multi link stopped as a whole once one of its sources left.
	EXPECT_EQ(Value("b"), 2.0f);
	EXPECT_EQ(Value("c"), 2.0f);
	EXPECT_EQ(Value("f"), 6.0f);
	CRecordedOpener opener;
	Find<DataModel::Objects::IConstAction>("go")->Execute();
	// "where" left with its item, so the action opens nothing.
	EXPECT_TRUE(g_Opened.empty());
	EXPECT_EQ(Problems(), "");
}

TEST_F(SkinModelFactoryFormulas, NestedCountsCannotMultiplyBeyondTheLimitOfLiveItems)
{
	// The limit is static and shared by every model; its previous value is kept and restored at
	// the end.
	const int previous = SkinEngine::CSkinModelCollectionItemFactory::SetMaxLiveItems(3);
	ASSERT_TRUE(Parse("<COLLECTION id=\"outer\" count=\"2\">"
	                  "<COLLECTION id=\"$item_id$.inner\" item_name=\"sub\" count=\"2\">"
	                  "<PARAM id=\"$sub$.x\"/></COLLECTION></COLLECTION>"));
	// With a limit of 3, outer[0] and its two inner items use all live items, so outer[1] gets no
	// content.
	EXPECT_NE(Find<DataModel::IConstCaptureParam>("outer[0].inner[1].x"), nullptr);
	// The second outer item is counted but empty.
	EXPECT_EQ(Find<DataModel::IConstCollection>("outer")->GetCount(), 2);
	EXPECT_EQ(Find<DataModel::IConstCollection>("outer[1].inner"), nullptr);
	EXPECT_EQ(SkinEngine::CSkinModelCollectionItemFactory::GetLiveItems(), 3);
	m_Model.Clear();
	// Clearing the model releases every live item, so the static counter returns to 0.
	EXPECT_EQ(SkinEngine::CSkinModelCollectionItemFactory::GetLiveItems(), 0);
	SkinEngine::CSkinModelCollectionItemFactory::SetMaxLiveItems(previous);
}

namespace
{
// A collection item whose content holds a repeat of cheap elements.
std::string RepeatingCollection(const char* id, int count, int repeat)
{
	// Each item holds one PARAM (max 10, default 5) and a REPEAT of PERSISTENT_PARAMS elements. A
	// repeat of 1000 makes every item cost about a thousand elements.
	return "<COLLECTION id=\"" + std::string(id) + "\" count=\"" + std::to_string(count) +
	       "\"><PARAM id=\"$item_id$.x\" max=\"10\" default=\"5\"/><REPEAT count=\"" +
	       std::to_string(repeat) + "\"><PERSISTENT_PARAMS/></REPEAT></COLLECTION>";
}
} // namespace

TEST_F(SkinModelFactoryFormulas, CollectionItemsShareTheElementBudgetOfTheChangeThatReadsThem)
{
	// A thousand items of a thousand elements each are far more than one parse may dispatch: the
	// items read before the budget runs out are whole, the one it runs out in is left empty with an
	// error, the rest are empty. A count change reads its items on a budget of its own.
	auto ItemText = [](int index, const char* name) { return "big[" + std::to_string(index) + "]" + name; };
	// Counts the whole items, requires the error to name the first item that is not whole, and
	// samples later items to confirm that they are empty.
	auto Check = [&]
	{
		auto* big = Find<DataModel::IConstCollection>("big");
		ASSERT_NE(big, nullptr);
		EXPECT_EQ(big->GetCount(), 1000);
		int whole = 0;
		// Items are whole from index 0 upward, so the first missing .x marks where the budget ran
		// out.
		while (whole < 1000 && Find<DataModel::IConstCaptureParam>(ItemText(whole, ".x").c_str()) != nullptr)
			++whole;
		EXPECT_GT(whole, 100);
		EXPECT_LT(whole, 300);
		EXPECT_EQ(
		    Problems(),
		    "E " + ItemText(whole, ": the collection item expands to too many elements; it is left empty"));
		for (int index = whole; index < 1000; index += 37)
			EXPECT_EQ(Find<DataModel::IConstCaptureParam>(ItemText(index, ".x").c_str()), nullptr) << index;
		// Only whole items count as live; the emptied one and those after it are not.
		EXPECT_EQ(SkinEngine::CSkinModelCollectionItemFactory::GetLiveItems(), whole);
	};
	ASSERT_TRUE(Parse(RepeatingCollection("big", 1000, 1000)));
	Check();
	// Count 0 releases every item.
	Param("big.count").SetValue(0.0f);
	EXPECT_EQ(SkinEngine::CSkinModelCollectionItemFactory::GetLiveItems(), 0);
	// Raising the count again spends a fresh budget, so the same split into whole and empty items
	// is expected.
	Param("big.count").SetValue(1000.0f);
	Check();
	m_Model.Clear();
	EXPECT_EQ(SkinEngine::CSkinModelCollectionItemFactory::GetLiveItems(), 0);
}

TEST_F(SkinModelFactoryFormulas, AnItemWhoseNestedItemsExhaustTheBudgetIsLeftEmptyAsAWhole)
{
	ASSERT_TRUE(Parse("<COLLECTION id=\"outer\" count=\"3\"><PARAM id=\"$item_id$.x\"/>"
	                  "<COLLECTION id=\"$item_id$.inner\" item_name=\"sub\" count=\"1000\">"
	                  "<PARAM id=\"$sub$.y\"/><REPEAT count=\"1000\"><PERSISTENT_PARAMS/></REPEAT>"
	                  "</COLLECTION></COLLECTION>"));
	// The inner budget runs out at item 249 of outer[0].inner; that failure then empties outer[0]
	// itself, and both are reported.
	EXPECT_EQ(Problems(),
	          "E outer[0].inner[249]: the collection item expands to too many elements; it is left empty\n"
	          "E outer[0]: the collection item expands to too many elements; it is left empty");
	EXPECT_EQ(Find<DataModel::IConstCollection>("outer")->GetCount(), 3);
	// outer[0] loses even its own x and its inner items, not just the items past the point where
	// the budget ran out.
	EXPECT_EQ(Find<DataModel::IConstCaptureParam>("outer[0].x"), nullptr);
	EXPECT_EQ(Find<DataModel::IConstCaptureParam>("outer[0].inner[0].y"), nullptr);
	// outer[1] and outer[2] are counted but have no content, and no item stays live.
	EXPECT_EQ(Find<DataModel::IConstCollection>("outer[2].inner"), nullptr);
	EXPECT_EQ(SkinEngine::CSkinModelCollectionItemFactory::GetLiveItems(), 0);
}

TEST_F(SkinModelFactoryFormulas, CollectionItemsWithinTheBudgetAreReadWhole)
{
	// Two collections of 100 such items each, about 200 thousand elements, stay within the budget,
	// so every item is whole and 200 are live.
	ASSERT_TRUE(Parse(RepeatingCollection("a", 100, 1000) + RepeatingCollection("b", 100, 1000)));
	EXPECT_EQ(Problems(), "");
	EXPECT_EQ(Value("a[99].x"), 5.0f);
	EXPECT_EQ(Value("b[99].x"), 5.0f);
	EXPECT_EQ(SkinEngine::CSkinModelCollectionItemFactory::GetLiveItems(), 200);
}
