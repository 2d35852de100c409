/*
 * Tests the skin parser's reserved elements: VARIABLE, LOCAL_VARIABLE, REPEAT, SCRIPT, INCLUDE and
 * INCLUDE_ONCE. The fixture traces the begin and end of R, E and P and substitutes $name$
 * variables in their attributes. Tests compare TraceText and the E/W-prefixed LogText, and
 * reserved elements never appear in the trace themselves. The include tests write files under the
 * fixture's folder and check paths, cycles, depth and non-regular files.
 */
#include "SkinParserFixture.h"

using namespace Pellix;
using namespace Pellix::SkinEngine;
using namespace PellixTest;

namespace
{
class ReservedElements : public SkinParserFixture
{
protected:
	// Only R, E and P are traced, so an element's effect shows only through the traced elements
	// around it.
	ReservedElements() { Trace({"R", "E", "P"}); }
	// The value the variable v has after the elements, as seen by an element E.
	std::string VariableAfter(const std::string& elements)
	{
		// Clear empties the trace and log, so each call sees only this parse.
		Clear();
		ParseText("<R>" + elements + "<E v='$v$'/></R>");
		// The last two entries are "E E" and "E R", so the third from the end is the appended E's
		// begin record, such as "B E {v=6}".
		return m_Trace.size() >= 2 ? m_Trace[m_Trace.size() - 3] : "";
	}
};
} // namespace

// The digits show single-precision rounding. 0.1 prints as 0.10000000149 with 11 significant
// digits. 1e20 prints as 1.00000002e+20 because %g-style output drops trailing zeros. Exact
// integers print with no decimals. A formula wins over a value, a value alone is taken as text,
// and neither gives an empty variable.
TEST_F(ReservedElements, VariableTextIsAnIntegerWhenExactElseElevenSignificantDigits)
{
	const struct
	{
		const char* m_Attributes;
		const char* m_Value;
	} cases[] = {{"formula='2*3'", "6"},
	             {"formula='4/2'", "2"},
	             {"formula='1/4'", "0.25"},
	             {"formula='0.1'", "0.10000000149"},
	             {"formula='1/3'", "0.33333334327"},
	             {"formula='-7.5'", "-7.5"},
	             {"formula='100000*100000*100000*100000'", "1.00000002e+20"},
	             {"formula='2*3' value='9'", "6"},
	             {"value='text'", "text"},
	             {"", ""}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.m_Attributes);
		EXPECT_EQ(std::string("B E {v=") + c.m_Value + "}",
		          VariableAfter(std::string("<VARIABLE id='v' ") + c.m_Attributes + "/>"));
		EXPECT_EQ("", LogText());
	}
}

TEST_F(ReservedElements, AFormulaThatDoesNotParseIsLoggedOnceAndNeverPrinted)
{
	// Capturing stderr shows that bad formulas reach only the log. Each one is an E line with the
	// variable id, and the parse returns false.
	testing::internal::CaptureStderr();
	EXPECT_FALSE(
	    ParseText("<R><VARIABLE id=\"x\" formula=\"(1+\"/><VARIABLE id=\"y\" formula=\"2 @ 3\"/></R>"));
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	EXPECT_EQ("E x:'(1+' is an invalid formula.\nE y:'2 @ 3' is an invalid formula.", LogText());
}

// A redefinition warns and then overwrites. An invalid formula leaves the earlier value 1 in
// place. override='true' silences the warning. A missing or empty id logs one error per element
// and sets nothing, so $v$ stays literal.
TEST_F(ReservedElements, VariableErrorsAndRedefinitionWarnings)
{
	EXPECT_EQ("B E {v=1}", VariableAfter("<VARIABLE id='v' value='1'/><VARIABLE id='v' formula='1+'/>"));
	EXPECT_EQ("W v variable already in use. New definition will overwrite previous one.\n"
	          "E v:'1+' is an invalid formula.",
	          LogText());
	// The failure belongs to the file itself: parsing main.xml directly through m_Parser fails
	// again.
	EXPECT_FALSE(m_Parser.Parse(m_Folder.PathOf("main.xml").c_str()));

	EXPECT_EQ("B E {v=2}", VariableAfter("<VARIABLE id='v' value='1'/><VARIABLE id='v' value='2'/>"));
	EXPECT_EQ("W v variable already in use. New definition will overwrite previous one.", LogText());

	EXPECT_EQ("B E {v=2}",
	          VariableAfter("<VARIABLE id='v' value='1'/><VARIABLE id='v' value='2' override='true'/>"));
	EXPECT_EQ("", LogText());

	EXPECT_EQ("B E {v=$v$}", VariableAfter("<VARIABLE value='1'/><LOCAL_VARIABLE id=''/>"));
	EXPECT_EQ("E mandatory id for VARIABLE attribute empty or missing\n"
	          "E mandatory id for VARIABLE attribute empty or missing",
	          LogText());
}

// A local variable ends with its parent P, after which $l$ stays literal. A local g that overrides
// an existing global keeps its value 2 after P.
TEST_F(ReservedElements, LocalVariablesEndWithTheirParentUnlessTheyExistedBefore)
{
	Clear();
	EXPECT_TRUE(
	    ParseText("<R><P><LOCAL_VARIABLE id='l' value='1'/><E v='$l$'/></P><E v='$l$'/>"
	              "<VARIABLE id='g' value='0'/><P><LOCAL_VARIABLE id='g' value='2' override='true'/></P>"
	              "<E v='$g$'/></R>"));
	EXPECT_EQ("B R {}, B P {}, B E {v=1}, E E, E P, B E {v=$l$}, E E, B P {}, E P, B E {v=2}, E E, E R",
	          TraceText());

	// At the top of a REPEAT body a local variable lives for one iteration.
	Clear();
	EXPECT_TRUE(ParseText("<R><REPEAT count='2'><LOCAL_VARIABLE id='l' value='$index$'/><E v='$l$'/></REPEAT>"
	                      "<E v='$l$'/></R>"));
	EXPECT_EQ("B R {}, B E {v=0}, E E, B E {v=1}, E E, B E {v=$l$}, E E, E R", TraceText());
	EXPECT_EQ("", LogText());
}

// Shown rules: start offsets the index, and a zero or negative count runs nothing. 2.9 truncates
// to 2, and count may be a formula. index_list splits on ';' and keeps empty entries, so "a;;b;"
// gives a, empty, b, empty. A non-empty index_list replaces count. index_name renames the
// variable, leaving $index$ literal.
TEST_F(ReservedElements, RepeatReplaysItsBodyPerIndex)
{
	const struct
	{
		const char* m_Repeat;
		const char* m_Trace;
	} cases[] = {
	    {"count='3' start='5'", "5 6 7"},
	    {"count='0'", ""},
	    {"count='-2'", ""},
	    {"count='2.9'", "0 1"},
	    {"count='1+1'", "0 1"},
	    {"index_list='a;;b;'", "a  b "},
	    {"count='7' index_list='x;y'", "x y"},
	    {"count='2' index_list=''", "0 1"},
	    {"count='2' index_name='i'", "$index$ $index$"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.m_Repeat);
		Clear();
		EXPECT_TRUE(ParseText(std::string("<R><REPEAT ") + c.m_Repeat + "><E v='$index$'/></REPEAT></R>"));
		std::string indexes;
		for (const std::string& line : m_Trace)
		{
			// Keeps E begin records and strips "B E {v=" and "}". For example "B E {v=5}" has size
			// 9, and substr(7, 1) gives "5".
			if (line.compare(0, 6, "B E {v") == 0)
				indexes += (indexes.empty() ? "" : " ") + line.substr(7, line.size() - 8);
		}
		EXPECT_EQ(c.m_Trace, indexes);
	}
}

TEST_F(ReservedElements, NestedRepeatsRunOncePerOuterIteration)
{
	// The inner REPEAT starts at the outer $i$, so pairs run 0-0, 0-1, 1-1, 1-2.
	EXPECT_TRUE(ParseText("<R><REPEAT count='2' index_name='i'><REPEAT count='2' start='$i$'>"
	                      "<E v='$i$-$index$'/></REPEAT></REPEAT></R>"));
	EXPECT_EQ("B R {}, B E {v=0-0}, E E, B E {v=0-1}, E E, B E {v=1-1}, E E, B E {v=1-2}, E E, E R",
	          TraceText());
	EXPECT_EQ("W REPEAT: index_list attribute overrides count attribute",
	          (Clear(), ParseText("<R><REPEAT count='1' index_list='a'/></R>"), LogText()));
}

TEST_F(ReservedElements, RepeatCountsThatAreNotIntegersOrTooLargeAreRefused)
{
	const struct
	{
		const char* m_Repeat;
		const char* m_Log;
	} cases[] = {
	    {"count='1+'", "E Line 2:'1+' is an invalid formula."},
	    {"count='99999999999'", "E Line 2:'99999999999' is an invalid formula."},
	    {"count='100000*100000'", "E Line 2:'100000*100000' is an invalid formula."},
	    {"count='100001'", "E REPEAT: count 100001 exceeds the limit of 100000; the body is not repeated"},
	    {"start='-99999999999' count='1'", "E Line 2:'-99999999999' is an invalid formula."},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.m_Repeat);
		Clear();
		EXPECT_FALSE(ParseText(std::string("<R>\n<REPEAT ") + c.m_Repeat + "><E v='$index$'/></REPEAT></R>"));
		EXPECT_EQ(c.m_Log, LogText());
	}
	// A failed start counts from 0.
	EXPECT_EQ("B R {}, B E {v=0}, E E, E R", TraceText());
}

// SCRIPT only warns and the parse succeeds. Without src it is an error and the parse fails.
TEST_F(ReservedElements, ScriptsAreNeverRun)
{
	EXPECT_TRUE(ParseText("<R><SCRIPT src='x.js'/></R>"));
	EXPECT_EQ("W SCRIPT: current engine does not supports scripts.", LogText());
	Clear();
	EXPECT_FALSE(ParseText("<R><SCRIPT/></R>"));
	EXPECT_EQ("E SCRIPT: missing mandatory src attribute.", LogText());
}

// Paths resolve from the root folder, even inside a/one.xml. The earlier plain INCLUDE doesn't
// count for INCLUDE_ONCE, so b/two.xml is read once more. "b//two.xml" then counts as the same
// path and is skipped. A missing file attribute logs an error with an empty name.
TEST_F(ReservedElements, IncludedPathsAreRelativeToTheRootFolderAndIncludeOnceReadsAPathOnce)
{
	Write("a/one.xml", "<E v='one'><INCLUDE file='b/two.xml'/></E>");
	Write("b/two.xml", "<E v='two'/>");
	EXPECT_TRUE(ParseText("<R><INCLUDE file='a/one.xml'/><INCLUDE_ONCE file='b/two.xml'/>"
	                      "<INCLUDE_ONCE file='b//two.xml'/><INCLUDE_ONCE file='b/two.xml'/></R>"));
	EXPECT_EQ("B R {}, B E {v=one}, B E {v=two}, E E, E E, B E {v=two}, E E, E R", TraceText());

	Clear();
	EXPECT_FALSE(ParseText("<R><INCLUDE/></R>"));
	EXPECT_EQ("E : file does not exist", LogText());
}

// Covered cycles: a direct self-include, a cycle through other.xml, a self INCLUDE_ONCE inside
// REPEAT, and "./main.xml" repeated. Each one logs the refusal and fails the parse.
TEST_F(ReservedElements, IncludeCyclesAreRefusedInsteadOfRecursingForever)
{
	const struct
	{
		const char* m_Main;
		const char* m_Other;
	} cases[] = {
	    {"<R><INCLUDE file='main.xml'/></R>", "<E/>"},
	    {"<R><INCLUDE file='other.xml'/></R>", "<E><INCLUDE file='main.xml'/></E>"},
	    {"<R><INCLUDE file='other.xml'/></R>",
	     "<E><REPEAT count='2'><INCLUDE_ONCE file='other.xml'/></REPEAT></E>"},
	    {"<R><REPEAT count='3'><INCLUDE file='./main.xml'/></REPEAT></R>", "<E/>"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.m_Main);
		Clear();
		Write("other.xml", c.m_Other);
		EXPECT_FALSE(ParseText(c.m_Main));
		EXPECT_NE(std::string::npos, LogText().find(": the file includes itself; it is not read again"))
		    << LogText();
	}
}

TEST_F(ReservedElements, AChainOfIncludesStopsAtTheDepthLimit)
{
	// Builds a chain f0 to f40, each file holding one E that includes the next.
	for (int i = 0; i < 40; ++i)
		Write("f" + std::to_string(i) + ".xml",
		      "<E><INCLUDE file='f" + std::to_string(i + 1) + ".xml'/></E>");
	Write("f40.xml", "<E v='deepest'/>");
	EXPECT_FALSE(ParseText("<R><INCLUDE file='f0.xml'/></R>"));
	EXPECT_NE(std::string::npos,
	          LogText().find("f15.xml: includes are nested too deeply; the file is not read"))
	    << LogText();
	// f15 is refused, so only the E elements of f0 to f14 begin and end, which is 15 "E E"
	// records.
	EXPECT_EQ(15, std::count(m_Trace.begin(), m_Trace.end(), "E E"));
}

TEST_F(ReservedElements, DeviceFilesAndFoldersAreNotRead)
{
	// A FIFO is not waited on: opening it for reading would otherwise block until a writer comes.
	ASSERT_EQ(0, mkfifo(m_Folder.PathOf("pipe.xml").c_str(), 0600));
	// The path climbs to /dev/zero, "." is a folder, and pipe.xml is a FIFO. Each is logged as not
	// a regular file instead of being read.
	EXPECT_FALSE(ParseText("<R><INCLUDE file='../../../../../../../../dev/zero'/><INCLUDE file='.'/>"
	                       "<INCLUDE file='pipe.xml'/></R>"));
	EXPECT_NE(std::string::npos, LogText().find("/dev/zero: not a regular file")) << LogText();
	EXPECT_NE(std::string::npos, LogText().find("pipe.xml: not a regular file")) << LogText();
}
