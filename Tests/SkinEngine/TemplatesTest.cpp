/*
 * Tests of skin templates: a TEMPLATE records its body, and each instance replays that body
 * through the parser's registered handlers. Instance attributes are filled in over the template's
 * defaults and the document's variables. The instance's children are placed where
 * TEMPLATE_INNER_CONTENT stood. The tests also cover definition errors, the self-nesting limit,
 * content recording as a collection element uses it, replay by a fresh parser restored from saved
 * public state, and serialized template trees, including a damaged one.
 */
#include "SkinParserFixture.h"

#include "Pellix/Serialization/CMemDataObject.h"
#include "Pellix/SkinEngine/CTemplateParser.h"

using namespace Pellix;
using namespace Pellix::SkinEngine;
using namespace PellixTest;

namespace
{
class Templates : public SkinParserFixture
{
protected:
	// Traces begin and end of these four tags, so TraceText lists "B name {attributes}" and "E
	// name" in parse order; other tags are not traced.
	Templates() { Trace({"R", "ROW", "E", "C"}); }
};

// Starts recording in its begin and takes the recording in its end, as the collection elements do.
class CRecorder
{
public:
	explicit CRecorder(CSkinParser* parser) : m_Parser(parser) {}
	bool Begin(const Containers::IConstNamedAttributes&)
	{
		// The recorder's own attribute object is handed in here, so End can check that the same
		// address comes back through EndContentRecording's out parameter.
		m_Parser->BeginContentRecording(&m_Attributes);
		return true;
	}
	bool End()
	{
		Containers::CNamedAttributes* attributes = nullptr;
		// EndContentRecording returns the recorded content, which the unique_ptr then owns.
		m_Recorded.reset(m_Parser->EndContentRecording(&attributes));
		m_HandedBack = attributes == &m_Attributes;
		return true;
	}
	CSkinParser* m_Parser;
	Containers::CNamedAttributes m_Attributes;
	std::unique_ptr<IParsedTemplate> m_Recorded;
	bool m_HandedBack = false;
};
} // namespace

TEST_F(Templates, InstancesReplayTheBodyWithTheirAttributesOverDefaultsAndVariables)
{
	EXPECT_TRUE(
	    ParseText("<R><VARIABLE id='c' value='var'/><TEMPLATE id='T' a='1'><E a='$a$' b='$b$' c='$c$' "
	              "id='$id$'/></TEMPLATE><T a='2' b='x'/><T/></R>"));
	// a=2 beats the default a=1 and b=x is taken from the first instance. The second instance has
	// no b and b has no default, so $b$ stays as written. c comes from the VARIABLE in both, and
	// the template's own id is not offered as a value.
	EXPECT_EQ("B R {}, B E {a=2 b=x c=var id=$id$}, E E, B E {a=1 b=$b$ c=var id=$id$}, E E, E R",
	          TraceText());
}

TEST_F(Templates, TheInstanceChildrenGoWhereTheInnerContentStands)
{
	EXPECT_TRUE(
	    ParseText("<R><TEMPLATE id='T'><ROW><TEMPLATE_INNER_CONTENT><E v='never'/></TEMPLATE_INNER_CONTENT>"
	              "</ROW><E v='after'/></TEMPLATE><TEMPLATE id='U'><E v='body'/></TEMPLATE>"
	              "<T><C/></T><U><C/></U></R>"));
	// The inner content's own child (v='never') is dropped, and T's C takes its place inside ROW.
	// U has no inner content, so its C follows the replayed body.
	EXPECT_EQ("B R {}, B ROW {}, B C {}, E C, E ROW, B E {v=after}, E E, B E {v=body}, E E, B C {}, E C, E R",
	          TraceText());
}

TEST_F(Templates, TemplateErrorsAndASecondInnerContent)
{
	EXPECT_FALSE(ParseText("<R><TEMPLATE><E/></TEMPLATE><TEMPLATE id='T'><E/><TEMPLATE_INNER_CONTENT/>"
	                       "<TEMPLATE_INNER_CONTENT/></TEMPLATE><TEMPLATE id='T'/><T><C/></T></R>"));
	// The template without id is refused, and the second inner content only warns, then is skipped
	// as an unknown tag on replay. The duplicate 'T' is refused, so the first T stays.
	EXPECT_EQ("E id attribute missing in template definition.\n"
	          "W TEMPLATE_INNER_CONTENT: cannot be used multiple times within a TEMPLATE\n"
	          "E 'T': template already defined.\n"
	          "I Skipping 'TEMPLATE_INNER_CONTENT': unknown tag",
	          LogText());
	// T's E is followed by its C at the first inner content; nothing of the id-less template is
	// replayed.
	EXPECT_EQ("B R {}, B E {}, E E, B C {}, E C, E R", TraceText());
}

TEST_F(Templates, SelfNestingStopsAtTheRecursionLimitEitherSideOfTheInnerContent)
{
	// Self-nesting inside the inner content, after it, and with no inner content at all.
	const char* bodies[] = {"<T><TEMPLATE_INNER_CONTENT/></T>", "<TEMPLATE_INNER_CONTENT/><T/>", "<T/>"};
	for (const char* body : bodies)
	{
		SCOPED_TRACE(body);
		Clear();
		EXPECT_FALSE(
		    ParseText(std::string("<R><TEMPLATE id='T'><E/>") + body + "</TEMPLATE><T><C/></T></R>"));
		EXPECT_EQ("W Recursion detected: 'T has been recursively instantiated more than 256 times.",
		          LogText());
		// Each allowed instantiation traces its E before going deeper, so there are 256. The
		// instance's C appears only once, and the parse still ends with "E R", so the open
		// elements were unwound.
		EXPECT_EQ(256, std::count(m_Trace.begin(), m_Trace.end(), "B E {}"));
		EXPECT_EQ(1, std::count(m_Trace.begin(), m_Trace.end(), "B C {}"));
		EXPECT_EQ("E R", m_Trace.back());
	}
}

TEST_F(Templates, ContentRecordingTakesTheElementsInsideAfterDefinitionsAndVariables)
{
	CRecorder recorder(&m_Parser);
	m_Parser.RegisterElementBeginHandler(
	    "COLLECTION", new Core::TArgReturnCommand<CRecorder, bool, const Containers::IConstNamedAttributes&>(
	                      &recorder, &CRecorder::Begin));
	m_Parser.RegisterElementEndHandler("COLLECTION",
	                                   new Core::TReturnCommand<CRecorder, bool>(&recorder, &CRecorder::End));
	EXPECT_TRUE(
	    ParseText("<R><VARIABLE id='v' value='1'/><DEFINE><K base_type='E' d='def'/></DEFINE>"
	              "<COLLECTION><K v='$v$' i='$item_id$'><VARIABLE id='w' value='2'/></K></COLLECTION></R>"));
	// The collection's content is only recorded: nothing inside it reaches the handlers during the
	// main parse.
	EXPECT_EQ("B R {}, E R", TraceText());
	ASSERT_TRUE(recorder.m_Recorded);
	EXPECT_TRUE(recorder.m_HandedBack);

	CSkinParser item(&m_Log);
	TraceOn(item, "E");
	Clear();
	Containers::CNamedAttributes itemAttributes;
	itemAttributes.SetValue("item_id", "c[0]");
	// The replay runs on a separate parser and, with the trace complete, returns null here.
	EXPECT_EQ(nullptr, recorder.m_Recorded->Instantiate(itemAttributes, &item));
	// K is replayed as its DEFINE'd base type E with the definition's attributes, and v takes the
	// variable's value from recording time. i takes the item attribute, and the nested VARIABLE w
	// yields no element.
	EXPECT_EQ("B E {base_type=E d=def i=c[0] v=1}, E E", TraceText());

	Containers::CNamedAttributes* attributes = &itemAttributes;
	// With no recording open, the call returns null and also clears the caller's pointer.
	EXPECT_EQ(nullptr, m_Parser.EndContentRecording(&attributes));
	EXPECT_EQ(nullptr, attributes);
}

TEST_F(Templates, RecordedIncludesReplayedByAFreshParserResolveAgainstTheSavedRootFolder)
{
	CRecorder recorder(&m_Parser);
	m_Parser.RegisterElementBeginHandler(
	    "COLLECTION", new Core::TArgReturnCommand<CRecorder, bool, const Containers::IConstNamedAttributes&>(
	                      &recorder, &CRecorder::Begin));
	m_Parser.RegisterElementEndHandler("COLLECTION",
	                                   new Core::TReturnCommand<CRecorder, bool>(&recorder, &CRecorder::End));
	Serialization::CMemDataObject state;
	// Serializes the parser's public state when SAVE begins, which is before COLLECTION starts
	// recording.
	class CSaveState : public virtual CSkinParser::TBeginCommand
	{
	public:
		CSaveState(CSkinParser* parser, Serialization::CMemDataObject* state)
		    : m_Parser(parser), m_State(state)
		{
		}
		bool Execute(const Containers::IConstNamedAttributes&) override
		{
			return m_Parser->GetPublicState().Serialize(*m_State);
		}
		CSkinParser* m_Parser;
		Serialization::CMemDataObject* m_State;
	};
	m_Parser.RegisterElementBeginHandler("SAVE", new CSaveState(&m_Parser, &state));
	Write("parts/item.xml", "<E v='$item_id$'/>");
	EXPECT_TRUE(ParseText("<R><SAVE/><COLLECTION><INCLUDE file='parts/item.xml'/></COLLECTION></R>"));
	ASSERT_TRUE(recorder.m_Recorded);

	Clear();
	// Each item uses a new parser restored from the saved state; the empty log shows the relative
	// include was found both times.
	for (int item = 0; item < 2; ++item)
	{
		CSkinParser fresh(&m_Log);
		TraceOn(fresh, "E");
		ASSERT_TRUE(fresh.GetPublicState().DeSerialize(state));
		Containers::CNamedAttributes attributes;
		attributes.SetValue("item_id", ("c[" + std::to_string(item) + "]").c_str());
		EXPECT_EQ(nullptr, recorder.m_Recorded->Instantiate(attributes, &fresh));
	}
	// The item variable is not a variable of the included file: only replayed values see it.
	EXPECT_EQ("B E {v=$item_id$}, E E, B E {v=$item_id$}, E E", TraceText());
	EXPECT_EQ("", LogText());
}

TEST(TemplateParser, StoredTreesReplayTheSameExceptTheInnerContentWhichComesBackAsAnElement)
{
	CoreUtilities::CMemMessageLog log;
	CSkinParser parser(&log);
	std::vector<std::string> trace;
	for (const char* name : {"ROW", "E", "TEMPLATE_INNER_CONTENT"})
	{
		parser.RegisterElementBeginHandler(name, new CTraceBegin(name, &trace, true, nullptr));
		parser.RegisterElementEndHandler(name, new CTraceEnd(name, &trace));
	}
	// The template and inner-content tag names are given here, so this recorder can be driven
	// without a document.
	CTemplateParser recorder("TEMPLATE", "TEMPLATE_INNER_CONTENT", &log);
	Containers::CNamedAttributes attributes;
	attributes.SetValue("id", "T");
	attributes.SetValue("a", "1");
	// The template id is T, with default a=1; the calls below build ROW(v=$a$) > E,
	// TEMPLATE_INNER_CONTENT by hand.
	ASSERT_TRUE(recorder.BeginTemplate(attributes));
	Containers::CNamedAttributes none;
	Containers::CNamedAttributes value;
	value.SetValue("v", "$a$");
	recorder.AddElement("ROW", value);
	recorder.AddElement("E", none);
	recorder.EndElement("E");
	recorder.AddElement("TEMPLATE_INNER_CONTENT", none);
	recorder.EndElement("TEMPLATE_INNER_CONTENT");
	recorder.EndElement("ROW");
	recorder.EndTemplate();

	Serialization::CMemDataObject stored;
	ASSERT_TRUE(recorder.GetRecordedData().Serialize(stored));
	CTemplateParser restored("TEMPLATE", "TEMPLATE_INNER_CONTENT", &log);
	// The same tree is read back into a second recorder, to compare replays.
	ASSERT_TRUE(restored.GetRecordedData().DeSerialize(stored));

	Containers::CNamedAttributes instance;
	instance.SetValue("a", "2");
	std::unique_ptr<IParsedTemplateInstance> paused(
	    recorder.FindTemplate("T")->Instantiate(instance, &parser));
	// The original's instance comes back as an object that still needs Resume, and Resume then
	// completes it.
	ASSERT_TRUE(paused);
	EXPECT_TRUE(paused->Resume());
	const std::vector<std::string> original = trace;
	trace.clear();
	EXPECT_EQ(nullptr, restored.FindTemplate("T")->Instantiate(instance, &parser));
	// Replayed by the original, the inner content gets no instance children and leaves no trace.
	EXPECT_EQ((std::vector<std::string>{"B ROW {v=2}", "B E {}", "E E", "E ROW"}), original);
	EXPECT_EQ((std::vector<std::string>{"B ROW {v=2}", "B E {}", "E E", "B TEMPLATE_INNER_CONTENT {}",
	                                    "E TEMPLATE_INNER_CONTENT", "E ROW"}),
	          trace);
}

TEST(TemplateParser, ADamagedStoredTreeFailsWithoutReadingBillionsOfChildren)
{
	Serialization::CMemDataObject node;
	node.WriteString("name", "E");
	Serialization::CMemDataObject noAttributes;
	node.WriteObject("attributes", noAttributes);
	// The count claims two billion children but none are written: DeSerialize must fail and keep
	// no children rather than read that many.
	node.WriteInt("childrenCount", 2000000000);
	CTemplateNode read(nullptr, nullptr);
	EXPECT_FALSE(read.DeSerialize(node));
	EXPECT_EQ(0u, read.GetChildrenCount());
}
