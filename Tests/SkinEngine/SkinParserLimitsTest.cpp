// Skins come from strangers: what a hostile skin can make the parser do is bounded.
#include "SkinParserFixture.h"

using namespace Pellix;
using namespace Pellix::SkinEngine;
using namespace PellixTest;

namespace
{
// Records the text content the XML library hands over, which the parser itself ignores.
class CTextRecordingParser : public CSkinParser
{
public:
	explicit CTextRecordingParser(Core::IMessageLog* log) : CSkinParser(log) {}
	// Each UTF-16 unit below 128 is kept and any other becomes '?', so any expanded entity text
	// would show up in m_Text.
	void characters(const XMLCh* const chars, const XMLSize_t length) override
	{
		for (XMLSize_t i = 0; i < length; ++i)
			m_Text += static_cast<char>(chars[i] < 128 ? chars[i] : '?');
	}
	std::string m_Text;
};

class SkinParserLimits : public SkinParserFixture
{
protected:
	// Every test in this suite traces R and E with handlers that succeed.
	SkinParserLimits() { Trace({"R", "E"}); }
	size_t CountTrace(const std::string& line) const
	{
		// Exact lines are counted: "B E {}" matches only E elements without attributes.
		return static_cast<size_t>(std::count(m_Trace.begin(), m_Trace.end(), line));
	}
};
} // namespace

TEST_F(SkinParserLimits, ExternalEntitiesAndDTDsAreNeverRead)
{
	// If the external entity were resolved, its E would appear in the trace as "B E {v=secret}".
	const std::string secret = Write("secret.xml", "<E v='secret'/>");
	Write("secret.dtd", "<!ENTITY inner '<E v=\"dtd\"/>'>");
	// A separate parser is used so that character data can be recorded; it needs its own R and E
	// handlers.
	CTextRecordingParser parser(&m_Log);
	TraceOn(parser, "R");
	TraceOn(parser, "E");
	const std::string main = Write("main.xml", "<!DOCTYPE R SYSTEM 'secret.dtd' [\n"
	                                           "<!ENTITY passwd SYSTEM 'file:///etc/passwd'>\n"
	                                           "<!ENTITY secret SYSTEM 'file://" +
	                                               secret + "'>\n]>\n<R>&passwd;&secret;</R>");
	parser.Parse(main.c_str());
	// Empty text shows that neither external entity was expanded into R's content.
	EXPECT_EQ("", parser.m_Text);
	EXPECT_EQ(0u, CountTrace("B E {v=secret}"));
	EXPECT_EQ(0u, CountTrace("B E {v=dtd}"));
	EXPECT_EQ(std::string::npos, LogText().find("root:")) << LogText();
}

TEST_F(SkinParserLimits, ABillionLaughsFailsFast)
{
	// l0 is "ha" and each of l1 to l9 is ten references to the one before, so &l9; would expand to
	// 10^9 copies of "ha", 2*10^9 characters.
	std::string skin = "<!DOCTYPE R [\n<!ENTITY l0 'ha'>\n";
	for (int i = 1; i < 10; ++i)
		skin += "<!ENTITY l" + std::to_string(i) + " '" +
		        [&]
		{
			std::string ten;
			for (int k = 0; k < 10; ++k)
				ten += "&l" + std::to_string(i - 1) + ";";
			return ten;
		}() + "'>\n";
	// &l9; is used both in an attribute value and in element content.
	skin += "]>\n<R><E v='&l9;'/>&l9;</R>";
	// The XML library stops with a fatal error, and no E element gets as far as its end.
	EXPECT_FALSE(ParseText(skin));
	EXPECT_NE(std::string::npos, LogText().find("Fatal error")) << LogText();
	EXPECT_EQ(0u, CountTrace("E E"));
}

TEST_F(SkinParserLimits, ExpansionsStopAtTheElementBudget)
{
	// The first skin asks for 100000 * 100000 = 10^10 E elements. In the second, T0 holds 10 E,
	// each Tk holds ten of the one before, so T6 is 10^7 and the ten T6 are 10^8.
	const char* skins[] = {
	    "<R><REPEAT count='100000'><REPEAT count='100000'><E/></REPEAT></REPEAT><E v='after'/></R>",
	    "<R><TEMPLATE id='T0'><E/><E/><E/><E/><E/><E/><E/><E/><E/><E/></TEMPLATE>"
	    "<TEMPLATE id='T1'><T0/><T0/><T0/><T0/><T0/><T0/><T0/><T0/><T0/><T0/></TEMPLATE>"
	    "<TEMPLATE id='T2'><T1/><T1/><T1/><T1/><T1/><T1/><T1/><T1/><T1/><T1/></TEMPLATE>"
	    "<TEMPLATE id='T3'><T2/><T2/><T2/><T2/><T2/><T2/><T2/><T2/><T2/><T2/></TEMPLATE>"
	    "<TEMPLATE id='T4'><T3/><T3/><T3/><T3/><T3/><T3/><T3/><T3/><T3/><T3/></TEMPLATE>"
	    "<TEMPLATE id='T5'><T4/><T4/><T4/><T4/><T4/><T4/><T4/><T4/><T4/><T4/></TEMPLATE>"
	    "<TEMPLATE id='T6'><T5/><T5/><T5/><T5/><T5/><T5/><T5/><T5/><T5/><T5/></TEMPLATE>"
	    "<T6/><T6/><T6/><T6/><T6/><T6/><T6/><T6/><T6/><T6/><E v='after'/></R>",
	};
	for (const char* skin : skins)
	{
		SCOPED_TRACE(skin);
		Clear();
		EXPECT_FALSE(ParseText(skin));
		// Only one message is logged, an error, however much expansion is refused.
		EXPECT_EQ("E E: the skin expands to too many elements; the rest is ignored", LogText());
		// Over 100000 plain E begins run before the budget stops them, so the budget lies above
		// that count.
		EXPECT_GT(CountTrace("B E {}"), 100000u);
		EXPECT_EQ(0u, CountTrace("B E {v=after}"));
		// Elements after the budget are dropped, but the root's end still runs, and it runs last.
		EXPECT_EQ("E R", m_Trace.back());
	}
}

// The XML library's work for each element grows with its depth: a document is not read past 256
// levels, whatever reads its elements (handlers, a REPEAT body, an included file).
TEST_F(SkinParserLimits, DocumentsStopAtTheFirstLevelPast256WithOneError)
{
	// 200 opening E tags and no closing ones.
	const std::string levels200 = []
	{
		std::string text;
		for (int i = 0; i < 200; ++i)
			text += "<E>";
		return text;
	}();
	// The included file holds 400 unclosed levels.
	Write("deeper.xml", levels200 + levels200);
	// REPEAT: R is level 1 and REPEAT level 2, so the body passes 256 inside it and is never
	// replayed, giving 0 begins. INCLUDE: R is level 1, the 200 E are levels 2 to 201, INCLUDE is
	// 202, so the included E fill levels 203 to 256: 54 more, 254 in all.
	const struct
	{
		std::string skin;
		size_t begins;
	} cases[] = {
	    // A million unclosed levels: the root and 255 levels below it reach their handler.
	    {"<R>" +
	         []
	         {
		         std::string text;
		         for (int i = 0; i < 1000000; ++i)
			         text += "<E>";
		         return text;
	         }(),
	     255},
	    {"<R><REPEAT count='1'>" + levels200 + levels200 + "</REPEAT><E v='after'/></R>", 0},
	    // The INCLUDE element is a level of its own.
	    {"<R>" + levels200 + "<INCLUDE file='deeper.xml'/><E v='after'/></R>", 200 + 54},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.begins);
		Clear();
		// In each case no E end runs and the E after the deep part never begins.
		EXPECT_FALSE(ParseText(c.skin));
		EXPECT_EQ(LogText(),
		          "E E: elements are nested more than 256 levels deep; the file is not read further");
		EXPECT_EQ(CountTrace("B E {}"), c.begins);
		EXPECT_EQ(CountTrace("E E"), 0u);
		EXPECT_EQ(CountTrace("B E {v=after}"), 0u);
	}
	// The parser starts the next file at the top again, and 256 levels are read whole.
	Clear();
	std::string closing;
	for (int i = 0; i < 255; ++i)
		closing += "</E>";
	// 200 + 55 E (each "<E>" is 3 characters, hence 55 * 3) make 255 levels under R, 256 with R:
	// exactly the limit, so the file parses and every E ends.
	EXPECT_TRUE(ParseText("<R>" + levels200 + levels200.substr(0, 55 * 3) + closing + "</R>"));
	EXPECT_EQ(CountTrace("B E {}"), 255u);
	EXPECT_EQ(CountTrace("E E"), 255u);
}

TEST_F(SkinParserLimits, DeepNestingIsRefusedBeforeTheStackRunsOut)
{
	// A chain of templates each instantiating the one before.
	std::string chain = "<R><TEMPLATE id='T0'><E/></TEMPLATE>";
	// Instantiating T29999 would nest 30000 template instances, one inside the next.
	const int count = 30000;
	for (int i = 1; i < count; ++i)
		chain += "<TEMPLATE id='T" + std::to_string(i) + "'><T" + std::to_string(i - 1) + "/></TEMPLATE>";
	chain += "<T" + std::to_string(count - 1) + "/><E v='after'/></R>";
	EXPECT_FALSE(ParseText(chain));
	EXPECT_NE(std::string::npos, LogText().find(": elements, templates or repeats are nested too deeply"))
	    << LogText();
	// Refusing the chain does not end the parse: the E after it still begins once.
	EXPECT_EQ(1u, CountTrace("B E {v=after}"));
}

TEST_F(SkinParserLimits, VariablesCannotGrowAValueWithoutLimit)
{
	// v0 is 32 characters and each v doubles the one before, so v39 would be 32 * 2^39 = 2^44
	// characters.
	std::string skin = "<R><VARIABLE id='v0' value='0123456789abcdef0123456789abcdef'/>";
	for (int i = 1; i < 40; ++i)
		skin += "<VARIABLE id='v" + std::to_string(i) + "' value='$v" + std::to_string(i - 1) + "$$v" +
		        std::to_string(i - 1) + "$'/>";
	skin += "<E v='$v39$'/></R>";
	EXPECT_FALSE(ParseText(skin));
	EXPECT_NE(std::string::npos,
	          LogText().find(
	              "VARIABLE: an attribute value grows too long with its variables; it is left as written"))
	    << LogText().substr(0, 300);
	// E still begins and ends once, with the too-long value left as written.
	EXPECT_EQ(1u, CountTrace("E E"));
}

TEST_F(SkinParserLimits, AParseThatStoppedEarlyLeavesNothingForTheNext)
{
	// The file ends inside a template instance, with a local variable, a DEFINE and a REPEAT still
	// open; only R and the instance's E begin.
	EXPECT_FALSE(ParseText("<R><TEMPLATE id='T'><E v='open'><LOCAL_VARIABLE id='x' value='1'/>"
	                       "<TEMPLATE_INNER_CONTENT/></E></TEMPLATE><T><DEFINE><REPEAT count='2'><E/>"));
	EXPECT_EQ("B R {}, B E {v=open}", TraceText());
	Clear();
	// In the next parse, $x$ stays as written and the REPEAT runs once: nothing from the stopped
	// parse carries over.
	EXPECT_TRUE(ParseText("<R><E v='$x$'/><REPEAT count='1'><E v='r'/></REPEAT></R>"));
	EXPECT_EQ("B R {}, B E {v=$x$}, E E, B E {v=r}, E E, E R", TraceText());
}

TEST_F(SkinParserLimits, AnIncludedFileThatEndsEarlyLeavesNothingOpenForTheIncludingFile)
{
	// Each file ends inside a DEFINE, an UNDEFINE, a TEMPLATE, a REPEAT, or a template instance
	// holding a local variable.
	const char* broken[] = {
	    "<E v='x'><DEFINE><K base_type='E'/>",
	    "<E v='x'><UNDEFINE>",
	    "<E v='x'><TEMPLATE id='U'><E/>",
	    "<E v='x'><REPEAT count='2'><E/>",
	    "<X><TEMPLATE id='U'><E v='x'><TEMPLATE_INNER_CONTENT/></E></TEMPLATE><U><LOCAL_VARIABLE id='l' "
	    "value='1'/>",
	};
	for (const char* file : broken)
	{
		SCOPED_TRACE(file);
		Clear();
		Write("bad.xml", file);
		// The included E begins without ending. Back in the including file, $l$ stays as written
		// and the rest dispatches normally, so the trace is the same for every broken file.
		EXPECT_FALSE(ParseText("<R><TEMPLATE id='T'><E v='t'/><TEMPLATE_INNER_CONTENT/></TEMPLATE>"
		                       "<T><INCLUDE file='bad.xml'/><E v='$l$'/></T><E v='after'/></R>"));
		EXPECT_EQ("B R {}, B E {v=t}, E E, B E {v=x}, B E {v=$l$}, E E, B E {v=after}, E E, E R", TraceText())
		    << LogText();
	}
}
