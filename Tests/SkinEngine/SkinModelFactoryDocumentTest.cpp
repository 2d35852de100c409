/*
 * Reads one MODEL document that uses every connecting, formula, action and collection element,
 * with the pre-parse run first, and checks the whole result. The fixture writes the text to a file
 * wrapped in a MODEL element, so the factory's progress log is compared line by line before
 * anything else. Values are then read back after links and formulas have run. Actions are executed
 * against a recording opener put in place of the system's. Collection counts are changed to show
 * that FOREACH items follow their source, and the test ends by requiring a log with no error or
 * warning.
 */
#include "SkinEngine/ModelElementsFixture.h"

#include "Pellix/System/OpenWithSystem.h"

#include <string>
#include <vector>

using namespace Pellix;

namespace
{
// Every text given to the opener while the recording handler is installed, in call order.
std::vector<std::string> g_Opened;
// Returns true so the action sees a successful open, while nothing is launched.
bool RecordOpen(const char* text)
{
	g_Opened.push_back(text);
	return true;
}

// A model document with every connecting, formula, action and collection element, read the way a
// model file is read: a pre-parse collects the references, then only what is referred to is built.
const char kDocument[] = R"(
<PARAM id="a" max="10" default="4" unit="dB"/>
<PARAM id="b" max="100"/>
<PARAM id="c" min="-10" max="10" default="-2"/>
<PARAM id="mean" min="-10" max="10"/>
<PARAM id="first" max="10"/>
<PARAM id="second" max="5"/>
<PARAM id="glide" max="10"/>
<PARAM id="target" max="10" default="3"/>
<STRING id="text"/>
<STRING id="copy"/>
<STRING id="name" default="eq"/>
<STRING id="joined"/>
<STRING id="site" default="https://example.org/help"/>
<CURVE id="shape" y_max="10" y_default="2"/>
<CURVE id="shape2" y_max="10" y_default="5"/>
<CURVE id="shapeCopy"/>
<CURVE id="ratio"/>
<PARAM_LINK id="double" from="a" to="b" formula="x*2" response_curve="log"/>
<PARAM_TO_STRING_LINK from="a" to="text" value_format=".2"/>
<STRING_LINK from="name" to="copy"/>
<STRING_MULTI_LINK from="name;copy" to="joined" separator="|"/>
<PARAM_MULTI_LINK id="mux" from="a;c" to="mean"/>
<PARAM_CONNECTION id="pair" id1="first" id2="second" mode="diff"/>
<CURVE_LINK from="shape" to="shapeCopy"/>
<CURVE_MULTI_LINK from="shape2;shape" to="ratio" mux_function="/"/>
<PARAM_ANIMATED_LINK id="slow" from="a" to="glide" duration_ms="400" refresh_time_ms="20"/>
<PARAM_ANIMATOR id="mover" param_id="target" duration_ms="300"/>
<CURVE_FROM_PARAM_OVER_TIME id="history" param_id="a" paused="true"/>
<SURFACE_FROM_CURVE_OVER_TIME id="waterfall" curve_id="shape" duration_ms="1000"/>
<FORMULA_PARAM id="sum" formula="a + b + c"/>
<FORMULA_CURVE id="scaled" formula="shape(x) * a"/>
<FORMULA_SURFACE id="plane" formula="x * y + c"/>
<FUNCTION_INVOKE_ACTION id="help" function="OpenUrl" arg_url="site"/>
<FUNCTION_INVOKE_ACTION id="manual" function="OpenUrl" arg_url="'manual.pdf'"/>
<FUNCTION_INVOKE_ACTION id="unused" function="Launch"/>
<COLLECTION id="bands" count="3" max_count="2">
  <PARAM id="$item_id$.gain" max="10" default="1"/>
</COLLECTION>
<FOREACH id="meters" collection_id="bands">
  <PARAM_LINK from="$bands_item_id$.gain" to="$item_id$.copy"/>
  <PARAM id="$item_id$.copy" max="10"/>
</FOREACH>
<EXPOSED_OBJECTS object_ids="sum;scaled;plane;help;manual;mover;history;waterfall;meters;double.mode;pair.mode;mux.enabled;history.paused;slow.refresh_time_ms;bands.count"/>
)";
} // namespace

// Adds nothing to the shared fixture; it only gives these tests their own name.
class SkinModelFactoryDocument : public PellixTest::ModelElementsFixture
{
};

TEST_F(SkinModelFactoryDocument, EveryElementOfADocumentIsBuiltLinkedAndPublished)
{
	// With preParseFirst set, the pre-parse collects the ids named in EXPOSED_OBJECTS and by other
	// elements, so only what is referred to gets built.
	ASSERT_TRUE(Parse(kDocument, true));
	// The MODEL wrapper added by the fixture is skipped as an unknown tag during the pre-parse.
	// MessagesText empties the log, so the Problems() call at the end sees only later messages.
	EXPECT_EQ(PellixTest::MessagesText(m_Log), "I Pre-Parsing the model...\n"
	                                           "I Skipping 'MODEL': unknown tag\n"
	                                           "I Parsing the model...\n"
	                                           "I Pre-Linking objects (managing dynamic collections)...\n"
	                                           "I Setting up collections count...\n"
	                                           "I Linking objects...\n"
	                                           "I Storing objects information...\n"
	                                           "I Cleaning...");

	// Links and connections.
	EXPECT_EQ(Value("b"), 8.0f);
	// a defaults to 4, and value_format ".2" with unit dB turns it into "4.00 dB".
	EXPECT_EQ(Find<DataModel::IConstCaptureString>("text")->GetValue(), std::string("4.00 dB"));
	EXPECT_STREQ(Find<DataModel::IConstCaptureString>("copy")->GetValue(), "eq");
	EXPECT_STREQ(Find<DataModel::IConstCaptureString>("joined")->GetValue(), "eq|eq");
	// The multi link writes the mean of a and c: (4 + -2) / 2 = 1.
	EXPECT_EQ(Value("mean"), 1.0f);
	EXPECT_EQ(Value("double.mode"), 0.0f);
	EXPECT_EQ(Value("pair.mode"), 1.0f);
	EXPECT_EQ(Value("mux.enabled"), 1.0f);
	EXPECT_EQ(Value("slow.refresh_time_ms"), 20.0f);
	// shapeCopy repeats shape, whose y_default is 2.
	EXPECT_EQ(Find<DataModel::IConstCaptureCurve>("shapeCopy")->GetValue().Evaluate(0.5f), 2.0f);
	// The "/" mux divides the sources in their listed order, shape2 by shape: 5 / 2 = 2.5.
	EXPECT_EQ(Find<DataModel::IConstCaptureCurve>("ratio")->GetValue().Evaluate(0.5f), 2.5f);
	// Through the formula x*2, b becomes 10; mean becomes (5 + -2) / 2 = 1.5.
	Param("a").SetValue(5.0f);
	EXPECT_EQ(Value("b"), 10.0f);
	EXPECT_EQ(Value("mean"), 1.5f);

	// Animator and histories.
	EXPECT_EQ(Value("mover"), 3.0f);
	// paused="true" reads back as 1 through the exposed paused parameter.
	EXPECT_EQ(Value("history.paused"), 1.0f);
	EXPECT_EQ(Find<DataModel::IConstCaptureSurface>("waterfall")->GetInfo().GetXAxisInfo().GetMin(), -1.0f);

	// Formula objects follow their names.
	EXPECT_EQ(Value("sum"), 5.0f + 10.0f - 2.0f);
	// shape(0) * a = 2 * 5 = 10, with a already raised to 5 above.
	EXPECT_EQ(Find<DataModel::IConstCaptureCurve>("scaled")->GetValue().Evaluate(0.0f), 10.0f);
	// x * y + c at (2, 3) is 6 + -2 = 4.
	EXPECT_EQ(Find<DataModel::IConstCaptureSurface>("plane")->GetValue().Evaluate(2.0f, 3.0f), 4.0f);

	// Actions: only the referenced ones exist; running them goes to the (recorded) opener.
	const System::TOpenWithSystemHandler previous = System::SetOpenWithSystemHandler(&RecordOpen);
	// Cleared after installing the recorder so only these two executions are compared.
	g_Opened.clear();
	Find<DataModel::Objects::IConstAction>("help")->Execute();
	Find<DataModel::Objects::IConstAction>("manual")->Execute();
	// The previous handler is put back before the checks, so later code uses the system opener
	// again.
	System::SetOpenWithSystemHandler(previous);
	// "help" names the string "site" and opens its default text; the quoted "manual.pdf" is opened
	// as written.
	EXPECT_EQ(g_Opened, (std::vector<std::string>{"https://example.org/help", "manual.pdf"}));
	// "unused" is not named in EXPOSED_OBJECTS, so no action object is built for it.
	EXPECT_EQ(Find<DataModel::Objects::IConstAction>("unused"), nullptr);

	// Collections: the count is limited, and FOREACH items follow the items of their source.
	EXPECT_EQ(Find<DataModel::IConstCollection>("bands")->GetCount(), 2);
	// bands asks for count 3 but max_count 2 limits it to 2, and meters takes the same count.
	EXPECT_EQ(Find<DataModel::IConstCollection>("meters")->GetCount(), 2);
	// meters[1].copy is linked from bands[1].gain, whose default is 1.
	EXPECT_EQ(Value("meters[1].copy"), 1.0f);
	Param("bands[1].gain").SetValue(7.0f);
	EXPECT_EQ(Value("meters[1].copy"), 7.0f);
	// Lowering the source count removes item 1 from both bands and meters.
	Param("bands.count").SetValue(1.0f);
	EXPECT_EQ(Find<DataModel::IConstCollection>("meters")->GetCount(), 1);
	EXPECT_EQ(Find<DataModel::IConstCaptureParam>("meters[1].copy"), nullptr);
	EXPECT_EQ(Find<DataModel::IConstCaptureParam>("bands[1].gain"), nullptr);
	// Empty because only progress lines remained in the log, and ProblemsText drops them.
	EXPECT_EQ(Problems(), "");
}

// Each bad formula must be refused while the document is pre-parsed, with the error sent to the
// log only.
TEST_F(SkinModelFactoryDocument, AFormulaThatFailsThePreParseIsReportedThere)
{
	const struct
	{
		const char* element;
		const char* problems;
	} cases[] = {
	    {"<FORMULA_PARAM id='f' formula='(1+'/>", "E Cannot create param, invalid formula."},
	    {"<FORMULA_CURVE id='f' formula='x*'/>", "E Cannot create curve, invalid formula."},
	    {"<FORMULA_SURFACE id='f' formula='x @ y'/>", "E Cannot create surface, invalid formula."},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.element);
		// Each case starts from an empty log.
		m_Log.Clear();
		// Stderr is captured to prove that nothing of the failure is printed there.
		testing::internal::CaptureStderr();
		EXPECT_FALSE(Parse(c.element, true));
		EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
		// The element's own error comes first, then the factory's fatal line.
		EXPECT_EQ(Problems(), std::string(c.problems) + "\nE Fatal error: model parsing failed");
	}
}
