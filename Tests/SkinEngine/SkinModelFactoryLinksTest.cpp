/*
 * Tests how the skin model factory turns link, multi-link, connection, animator and history
 * elements into working model objects. Most tests are table-driven: each case parses one small
 * model through the fixture, then checks destination values, published options or the problem log.
 * After each case m_Model.Clear() runs, so ids from one case cannot clash with the next. A failed
 * parse leaves the element's own error followed by the fatal line in Problems().
 */
#include "DataModel/Objects/ScopedListener.h"
#include "SkinEngine/ModelElementsFixture.h"
#include "Support/EventRecorder.h"

#include "Pellix/Math/CConstantFunction.h"

#include <cmath>
#include <limits>
#include <string>

using namespace Pellix;
using PellixTest::ParamElement;

namespace
{
// The last line Problems() holds after a parse fails; expectations append it after a newline to
// the element's own error.
const char kFatal[] = "E Fatal error: model parsing failed";
// Written to a link's mode option below to show that NaN reads back as 0.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
} // namespace

class SkinModelFactoryLinks : public PellixTest::ModelElementsFixture
{
};

// An empty attribute counts as missing, as the CURVE_LINK case with to="" shows. When a link has
// neither end, the error names "to". When a connection has neither end, it names "id2".
TEST_F(SkinModelFactoryLinks, ALinkOrConnectionWithoutAnEndIsRefusedNamingTheMissingEnd)
{
	const struct
	{
		const char* element;
		const char* problem;
	} cases[] = {
	    {"<PARAM_LINK from=\"a\"/>", "E PARAM_LINK: invalid link, missing to attribute."},
	    {"<PARAM_LINK/>", "E PARAM_LINK: invalid link, missing to attribute."},
	    {"<PARAM_LINK to=\"b\"/>", "E PARAM_LINK: invalid link, missing from attribute."},
	    {"<CURVE_LINK from=\"a\" to=\"\"/>", "E CURVE_LINK: invalid link, missing to attribute."},
	    {"<STRING_MULTI_LINK to=\"b\"/>", "E STRING_MULTI_LINK: invalid link, missing from attribute."},
	    {"<PARAM_CONNECTION id1=\"a\"/>", "E PARAM_CONNECTION: invalid connection, missing id2 attribute."},
	    {"<PARAM_CONNECTION id2=\"a\"/>", "E PARAM_CONNECTION: invalid connection, missing id1 attribute."},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.element);
		EXPECT_FALSE(Parse(c.element));
		// The element's error comes first and the fatal line is last, with nothing else in
		// between.
		EXPECT_EQ(Problems(), std::string(c.problem) + "\n" + kFatal);
		m_Model.Clear();
	}
}

TEST_F(SkinModelFactoryLinks, AFormulaWinsOverTheResponseCurveAndAnInvalidOneLeavesTheIdentity)
{
	const struct
	{
		const char* attributes;
		bool parsed;
		float transferred;
		const char* problems;
	} cases[] = {
	    {"formula=\"x*x\" response_curve=\"square_root\"", true, 9.0f, ""},
	    {"formula=\"t*2\" variable=\"t\"", true, 6.0f, ""},
	    {"formula=\"x*\" response_curve=\"square\"", false, 3.0f,
	     "E Cannot create curve for link, invalid formula."},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.attributes);
		const std::string model = ParamElement("a", 0, 100, 0) + ParamElement("b", 0, 100, 0) +
		                          "<PARAM_LINK id=\"l\" from=\"a\" to=\"b\" " + c.attributes + "/>";
		EXPECT_EQ(Parse(model), c.parsed);
		EXPECT_EQ(Problems(), c.parsed ? std::string() : std::string(c.problems) + "\n" + kFatal);
		// This write runs even after a failed parse: the link from that parse still moves a's
		// value to b.
		Param("a").SetValue(3.0f);
		EXPECT_EQ(Value("b"), c.transferred);
		// A link whose formula failed publishes no option, although everything is referenced.
		EXPECT_EQ(Find<DataModel::ICaptureParam>("l.mode") != nullptr, c.parsed);
		m_Model.Clear();
	}
}

TEST_F(SkinModelFactoryLinks, TriggerOnModifyLeavesTheDestinationUntilTheSourceChanges)
{
	for (const char* trigger : {"", "trigger_condition=\"modify\""})
	{
		SCOPED_TRACE(trigger);
		ASSERT_TRUE(Parse(ParamElement("a", 0, 10, 4) + ParamElement("b", 0, 10, 0) +
		                  "<PARAM_LINK from=\"a\" to=\"b\" " + trigger + "/>"));
		// An empty trigger string means the default trigger. Only the second case asks for
		// "modify".
		const bool onModify = trigger[0] != '\0';
		// A default link copies a's 4 into b during the parse. A modify link leaves b at 0 until a
		// is written.
		EXPECT_EQ(Value("b"), onModify ? 0.0f : 4.0f);
		Param("a").SetValue(6.0f);
		EXPECT_EQ(Value("b"), 6.0f);
		m_Model.Clear();
	}
}

TEST_F(SkinModelFactoryLinks, AParamMultiLinkAveragesUnlessAnExactMuxNameSaysOtherwise)
{
	// With sources 2 and 4, the default mode averages them to 3. "MAX" in capitals is not
	// recognised and also averages. Lowercase "max" gives 4 and "-min" gives -2. "&lt;" is the XML
	// escape for "<", and that case expects 1.
	const struct
	{
		const char* mux;
		float expected;
	} cases[] = {{"", 3.0f},
	             {"mux_function=\"MAX\"", 3.0f},
	             {"mux_function=\"max\"", 4.0f},
	             {"mux_function=\"-min\"", -2.0f},
	             {"mux_function=\"&lt;\"", 1.0f}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.mux);
		ASSERT_TRUE(Parse(ParamElement("a", -10, 10, 2) + ParamElement("c", -10, 10, 4) +
		                  ParamElement("b", -10, 10, 0) + "<PARAM_MULTI_LINK from=\"a;c\" to=\"b\" " + c.mux +
		                  "/>"));
		EXPECT_EQ(Value("b"), c.expected);
		m_Model.Clear();
	}

	// Pieces are taken as written: an empty one is an unknown id at the model end.
	EXPECT_FALSE(Parse(ParamElement("a", -10, 10, 2) + ParamElement("b", -10, 10, 0) +
	                   "<PARAM_MULTI_LINK from=\"a;;a\" to=\"b\"/>"));
	// The empty piece between the two semicolons is reported with an empty id before the colon.
	EXPECT_EQ(Problems(), std::string("E : Unknown identifier (object does not exist).\n") + kFatal);
}

TEST_F(SkinModelFactoryLinks, ACurveMultiLinkCombinesItsSourcesWithTheNamedOperation)
{
	const struct
	{
		const char* mux;
		float expected;
	} cases[] = {{"-", 3.0f}, {"/", 2.5f}, {"*", 10.0f}, {"+", 7.0f}, {"?", 7.0f}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.mux);
		ASSERT_TRUE(Parse(std::string("<CURVE id=\"c1\" y_max=\"10\" y_default=\"5\"/>"
		                              "<CURVE id=\"c2\" y_max=\"10\" y_default=\"2\"/><CURVE id=\"sum\"/>"
		                              "<CURVE_MULTI_LINK from=\"c1;c2\" to=\"sum\" mux_function=\"") +
		                  c.mux + "\"/>"));
		auto* sum = Find<DataModel::IConstCaptureCurve>("sum");
		ASSERT_NE(sum, nullptr);
		EXPECT_EQ(sum->GetValue().Evaluate(0.25f), c.expected);
		m_Model.Clear();
	}
}

// first ranges 0..10 and second ranges 0..5. Writing 8 to first clamps second to 5. A constrained
// connection also brings first back to 5. Only lowercase "false" leaves first at 8; "False" still
// counts as constrained.
TEST_F(SkinModelFactoryLinks, AConnectionIsConstrainedUnlessConstraintIsExactlyFalse)
{
	const struct
	{
		const char* constraint;
		float first;
	} cases[] = {{"", 5.0f}, {"constraint=\"False\"", 5.0f}, {"constraint=\"false\"", 8.0f}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.constraint);
		ASSERT_TRUE(Parse(ParamElement("first", 0, 10, 0) + ParamElement("second", 0, 5, 0) +
		                  "<PARAM_CONNECTION id1=\"first\" id2=\"second\" " + c.constraint + "/>"));
		Param("first").SetValue(8.0f);
		EXPECT_EQ(Value("second"), 5.0f);
		EXPECT_EQ(Value("first"), c.first);
		m_Model.Clear();
	}
}

TEST_F(SkinModelFactoryLinks, TheModeOptionSwitchesDiffModeForAnyNonZeroValueAndNotifiesEveryWrite)
{
	ASSERT_TRUE(Parse(ParamElement("a", 0, 10, 0) + ParamElement("b", 0, 10, 0) +
	                  "<PARAM_LINK id=\"l\" from=\"a\" to=\"b\" mode=\"diff\"/>"));
	DataModel::ICaptureParam& mode = Param("l.mode");
	EXPECT_EQ(mode.GetInfo().GetDefault(), 1.0f);
	EXPECT_EQ(PellixTest::ValueText(mode.GetInfo(), 0.0f), "normal");
	// Values above 1 are described as out of bounds rather than as a mode name.
	EXPECT_EQ(PellixTest::ValueText(mode.GetInfo(), 2.0f), "Out Of Bounds");
	PellixTest::CEventRecorder log;
	PellixTest::CScopedListener changed(mode.GetValueChangedEvent(),
	                                    [&] { log.Record("V", mode.GetValue()); });
	// Traced: 0 gives 0, while 0.5, -1 and 2 each give 1. NaN gives 0, and the repeated 0 writes
	// stay 0. There is one notification per write, even when the value does not change.
	for (float value : {0.0f, 0.5f, -1.0f, 2.0f, kNaN, 0.0f, 0.0f})
		mode.SetValue(value);
	EXPECT_EQ(log.TakeLog(), "V0, V1, V1, V1, V0, V0, V0");
}

TEST_F(SkinModelFactoryLinks, OptionsArePublishedOnlyForIdsThoughModeAlsoForAnEmptyOne)
{
	// Two links with an empty id both try the option ".mode": the second is refused.
	const std::string links =
	    ParamElement("a", 0, 10, 0) + ParamElement("b", 0, 10, 0) +
	    "<PARAM_LINK id=\"\" from=\"a\" to=\"b\"/><PARAM_CONNECTION id=\"\" id1=\"a\" id2=\"b\"/>"
	    "<PARAM_LINK from=\"a\" to=\"b\"/>";
	EXPECT_FALSE(Parse(links));
	EXPECT_EQ(Problems(), std::string("E '.mode' : this object identifier already exists, use another "
	                                  "identifier.\n") +
	                          kFatal);
	// Only the first empty-id element publishes ".mode". The empty id publishes neither the
	// enabled option nor the reverse option.
	EXPECT_NE(Find<DataModel::ICaptureParam>(".mode"), nullptr);
	EXPECT_EQ(Find<DataModel::ICaptureParam>(".enabled"), nullptr);
	EXPECT_EQ(Find<DataModel::ICaptureParam>(".reverse"), nullptr);
}

TEST_F(SkinModelFactoryLinks, AnOptionIsBuiltOnlyWhenTheSkinRefersToIt)
{
	// Marks "l.mode" as referenced before the parse. With true, the parse pre-parses first and
	// then builds only referenced objects.
	Reference("l.mode");
	ASSERT_TRUE(
	    Parse(ParamElement("a", 0, 10, 0) + ParamElement("b", 0, 10, 0) +
	              "<PARAM_LINK id=\"l\" from=\"a\" to=\"b\"/><PARAM_LINK id=\"m\" from=\"a\" to=\"b\"/>",
	          true));
	EXPECT_NE(Find<DataModel::ICaptureParam>("l.mode"), nullptr);
	EXPECT_EQ(Find<DataModel::ICaptureParam>("l.enabled"), nullptr);
	// Link m was never referenced, so it gets no mode option even though it was built.
	EXPECT_EQ(Find<DataModel::ICaptureParam>("m.mode"), nullptr);
}

TEST_F(SkinModelFactoryLinks, AHistoryKeepsFiveSecondsByDefaultAndItsPausedOptionFreezesIt)
{
	ASSERT_TRUE(
	    Parse(ParamElement("a", 0, 10, 3) +
	          "<CURVE_FROM_PARAM_OVER_TIME id=\"h\" param_id=\"a\" name=\"History\"/>"
	          "<CURVE_FROM_PARAM_OVER_TIME id=\"g\" param_id=\"a\" duration_ms=\"2000\" paused=\"true\"/>"
	          "<CURVE id=\"c\"/><SURFACE_FROM_CURVE_OVER_TIME id=\"s\" curve_id=\"c\"/>"));
	auto* history = Find<DataModel::IConstCaptureCurve>("h");
	ASSERT_NE(history, nullptr);
	// With no duration_ms, the x-axis reaches back to -5. Setting duration_ms="2000" on g moves it
	// to -2.
	EXPECT_EQ(history->GetInfo().GetXAxisInfo().GetMin(), -5.0f);
	EXPECT_STREQ(history->GetObjectInfo().GetName(), "History");
	EXPECT_EQ(Find<DataModel::IConstCaptureCurve>("g")->GetInfo().GetXAxisInfo().GetMin(), -2.0f);
	EXPECT_NE(Find<DataModel::IConstCaptureSurface>("s"), nullptr);

	// The paused option starts at 0 unless paused="true" is given, as for g.
	EXPECT_EQ(Value("h.paused"), 0.0f);
	EXPECT_EQ(Value("g.paused"), 1.0f);
	EXPECT_EQ(PellixTest::ValueText(Param("g.paused").GetInfo(), 1.0f), "paused");
	Param("h.paused").SetValue(1.0f);
	EXPECT_EQ(Value("h.paused"), 1.0f);
	Param("s.paused").SetValue(-3.0f);
	// Writing -3 reads back as 1, so any nonzero value counts as paused.
	EXPECT_EQ(Value("s.paused"), 1.0f);
}

TEST_F(SkinModelFactoryLinks, AnAnimatorNeedsItsTargetAndAWritableOne)
{
	EXPECT_FALSE(Parse("<PARAM_ANIMATOR id=\"an\"/>", true));
	// A missing param_id is reported as an empty id field.
	EXPECT_EQ(Problems(), std::string("E Cannot create parameter animator, id field is empty.\n") + kFatal);
	m_Model.Clear();

	// A formula parameter exists but is the wrong object type to be an animator target.
	EXPECT_FALSE(Parse("<FORMULA_PARAM id=\"f\" formula=\"1\"/><PARAM_ANIMATOR id=\"an\" param_id=\"f\"/>"));
	EXPECT_EQ(Problems(), std::string("E f: Unknown parameter identifier (wrong object type).\n") + kFatal);
	m_Model.Clear();

	// Connected at the model end, the animator takes its target's range and value.
	ASSERT_TRUE(Parse(ParamElement("p", 0, 10, 2) +
	                  "<PARAM_ANIMATOR id=\"an\" param_id=\"p\" duration_ms=\"100\"/>"));
	// The animator copies its target's current value of 2 and its maximum of 10.
	EXPECT_EQ(Value("an"), 2.0f);
	EXPECT_EQ(Param("an").GetInfo().GetMax(), 10.0f);
}

TEST_F(SkinModelFactoryLinks, ConnectionsAnimatorsAndHistoriesLetGoOfTheObjectsOfAnItemThatGoes)
{
	// Each element reaches an object of a collection item by id; the items go while the elements
	// stay, time passes and their other ends are written.
	ASSERT_TRUE(Parse("<COLLECTION id=\"bands\" count=\"2\"><PARAM id=\"$item_id$.gain\" max=\"10\" "
	                  "default=\"2\"/><CURVE id=\"$item_id$.c\"/><STRING id=\"$item_id$.s\" default=\"x\"/>"
	                  "</COLLECTION>" +
	                  ParamElement("b", 0, 10, 0) + ParamElement("c", 0, 10, 0) +
	                  "<PARAM_CONNECTION id1=\"bands[0].gain\" id2=\"c\"/>"
	                  "<PARAM_ANIMATOR id=\"an\" param_id=\"bands[0].gain\" duration_ms=\"100\"/>"
	                  "<CURVE_FROM_PARAM_OVER_TIME id=\"h\" param_id=\"bands[1].gain\"/>"
	                  "<SURFACE_FROM_CURVE_OVER_TIME id=\"sf\" curve_id=\"bands[1].c\"/>"
	                  "<PARAM_ANIMATED_LINK from=\"bands[1].gain\" to=\"b\" duration_ms=\"100\"/>"
	                  "<STRING_LINK from=\"bands[1].s\" to=\"bands[0].s\"/>"));
	Param("an").SetValue(6.0f);
	// Setting the count to 0 destroys both items while the connection, animator, histories and
	// links that reach into them remain.
	Param("bands.count").SetValue(0.0f);
	m_Timers.Advance(200);
	// Both the connection's other end and the animator are written after the items have gone.
	Param("c").SetValue(3.0f);
	Param("an").SetValue(5.0f);
	m_Timers.Advance(200);

	// New items of the same ids are not bound again.
	Param("bands.count").SetValue(2.0f);
	Param("c").SetValue(4.0f);
	Param("an").SetValue(9.0f);
	Param("bands[1].gain").SetValue(8.0f);
	m_Timers.Advance(200);
	// The new item's gain keeps its default of 2. It gets neither the 4 written to c nor the 9
	// written to the animator, and c does not take the gain value either.
	EXPECT_EQ(Value("bands[0].gain"), 2.0f);
	EXPECT_EQ(Value("c"), 4.0f);
	EXPECT_EQ(Problems(), "");
}
