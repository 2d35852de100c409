/*
 * Tests of the skin parser's everyday behaviour, built on the tracing fixture: each test registers
 * tracing handlers, writes a skin into the temporary folder, parses it, and compares the joined
 * trace and log with expected strings. The fixture's trace and log are emptied with Clear between
 * cases. Handler registrations, the root name and the file cache persist across parses of one
 * fixture, while variables defined before a parse do not.
 */
#include "SkinParserFixture.h"

#include "Pellix/Serialization/CMemDataObject.h"

#include "Support/ScopedLocale.h"

#include <clocale>
#include <cstring>

using namespace Pellix;
using namespace Pellix::SkinEngine;
using namespace PellixTest;

namespace
{
// Empty: it only names the suite.
class SkinParser : public SkinParserFixture
{
};
} // namespace

TEST_F(SkinParser, DispatchesBeginsAndEndsInFileOrderAndSkipsUnknownTagsWithTheirChildren)
{
	Trace({"SKIN", "ROW", "KNOB"});
	m_Parser.SetRootElementName("SKIN");
	// Only WHAT itself is skipped, with one info message; the KNOB inside it is still dispatched,
	// and the text "text" produces no trace.
	EXPECT_TRUE(ParseText("<SKIN a='1'><ROW><KNOB id='k' x='2'/></ROW><WHAT><KNOB/></WHAT>text</SKIN>"));
	EXPECT_EQ("B SKIN {a=1}, B ROW {}, B KNOB {id=k x=2}, E KNOB, E ROW, B KNOB {}, E KNOB, E SKIN",
	          TraceText());
	EXPECT_EQ("I Skipping 'WHAT': unknown tag", LogText());
}

TEST_F(SkinParser, AFailedHandlerFailsTheParseWhichGoesOn)
{
	Trace({"SKIN", "FAIL", "KNOB"});
	// FAIL's begin returns false, yet its end runs and KNOB is still dispatched; the failure shows
	// only in Parse's result.
	EXPECT_FALSE(ParseText("<SKIN><FAIL/><KNOB/></SKIN>"));
	EXPECT_EQ("B SKIN {}, B FAIL {}, E FAIL, B KNOB {}, E KNOB, E SKIN", TraceText());
}

TEST_F(SkinParser, RootCheckRefusesAWrongFirstElementAndRootNamedElementsLaterWithoutRunningTheirEnds)
{
	Trace({"SKIN", "MODEL", "KNOB"});
	m_Parser.SetRootElementName("SKIN");
	Write("inc.xml", "<SKIN><KNOB id='i'/></SKIN>");
	// A wrong first element has neither its begin nor its end run, but its KNOB child is
	// dispatched.
	EXPECT_FALSE(ParseText("<MODEL><KNOB/></MODEL>"));
	EXPECT_EQ("B KNOB {}, E KNOB", TraceText());
	EXPECT_EQ("E Invalid file: root element must be 'SKIN'", LogText());

	Clear();
	// The included file's SKIN counts as a second root and is refused the same way, while its
	// child still runs.
	EXPECT_FALSE(ParseText("<SKIN><INCLUDE file='inc.xml'/></SKIN>"));
	EXPECT_EQ("B SKIN {}, B KNOB {id=i}, E KNOB, E SKIN", TraceText());
	EXPECT_EQ("E Invalid file: 'SKIN' is reserved for root element", LogText());

	Clear();
	m_Parser.SetRootElementName(nullptr);
	// A null root name turns the check off, so a nested SKIN is an ordinary element.
	EXPECT_TRUE(ParseText("<MODEL><SKIN/></MODEL>"));
	EXPECT_EQ("B MODEL {}, B SKIN {}, E SKIN, E MODEL", TraceText());
}

TEST_F(SkinParser, SubstitutesVariablesBetweenDollarSignsLeftToRight)
{
	Trace({"R", "E"});
	// "$a$x$b$" gives "AxB": the $ that closes a does not open a name "x". Undefined names ("$u$")
	// and an unclosed "$a" stay as written.
	const struct
	{
		const char* m_Value;
		const char* m_Expected;
	} cases[] = {{"$a$x$b$", "AxB"}, {"$u$", "$u$"}, {"plain", "plain"},
	             {"$$a$", "$A"},     {"$a", "$a"},   {"x$a$$b$", "xAB"}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.m_Value);
		Clear();
		// Redefined before each parse, because a parse drops the variables defined before it.
		m_Parser.DefineVariable("a", "A");
		m_Parser.DefineVariable("b", "B");
		EXPECT_TRUE(ParseText(std::string("<R><E v='") + c.m_Value + "'/></R>"));
		EXPECT_EQ(std::string("B R {}, B E {v=") + c.m_Expected + "}, E E, E R", TraceText());
	}
	// Variables defined before a parse are gone after it.
	Clear();
	EXPECT_TRUE(ParseText("<R><E v='$a$'/></R>"));
	EXPECT_EQ("B R {}, B E {v=$a$}, E E, E R", TraceText());
}

TEST_F(SkinParser, ReportsXMLErrorsWithLineAndFileRelativeToTheRootFolder)
{
	Trace({"R", "A", "B"});
	Write("sub/inc.xml", "<A>\n<B></A>");
	EXPECT_FALSE(ParseText("<R>\n\n<INCLUDE file='sub/inc.xml'/></R>"));
	EXPECT_EQ("E Fatal error line 2: expected end of tag 'B' (sub/inc.xml)", LogText());

	Clear();
	EXPECT_FALSE(ParseText("<R>\n<A>"));
	const std::string log = LogText();
	// Only the start and the " (main.xml)" ending of the message are checked; the wording between
	// them is left open.
	EXPECT_EQ(0u, log.find("E Fatal error line 2: ")) << log;
	EXPECT_EQ(log.size() - std::strlen(" (main.xml)"), log.rfind(" (main.xml)")) << log;
}

TEST_F(SkinParser, AMissingFileFailsWithItsPath)
{
	const std::string path = m_Folder.PathOf("absent.xml");
	m_Parser.DefineVariable("a", "1");
	EXPECT_FALSE(m_Parser.Parse(path.c_str()));
	EXPECT_EQ("E " + path + ": file does not exist", LogText());
}

TEST_F(SkinParser, FileExistenceIsCachedUntilTheCacheIsCleared)
{
	const std::string path = m_Folder.PathOf("late.png");
	EXPECT_FALSE(m_Parser.FileExists(path.c_str()));
	Write("late.png", "x");
	// Still false after the file appears: the first answer for this path is cached.
	EXPECT_FALSE(m_Parser.FileExists(path.c_str()));
	m_Parser.ClearFileCache();
	EXPECT_TRUE(m_Parser.FileExists(path.c_str()));
	std::filesystem::remove(path);
	// Still true after removal: the cached answer is kept until the cache is cleared again.
	EXPECT_TRUE(m_Parser.FileExists(path.c_str()));
	EXPECT_FALSE(m_Parser.FileExists(""));
	EXPECT_FALSE(m_Parser.FileExists(nullptr));
}

TEST_F(SkinParser, PublicStateRoundTripsTheRootFolderAndTheCurrentFile)
{
	Serialization::CMemDataObject stored;
	std::string written;
	// A begin command that serializes the parser's public state while the included file is read,
	// so the stored current file is the included one.
	class CSaveState : public virtual CSkinParser::TBeginCommand
	{
	public:
		CSaveState(CSkinParser* parser, Serialization::CMemDataObject* stored)
		    : m_Parser(parser), m_Stored(stored)
		{
		}
		bool Execute(const Containers::IConstNamedAttributes&) override
		{
			return m_Parser->GetPublicState().Serialize(*m_Stored);
		}
		CSkinParser* m_Parser;
		Serialization::CMemDataObject* m_Stored;
	};
	m_Parser.RegisterElementBeginHandler("SAVE", new CSaveState(&m_Parser, &stored));
	Write("sub/inc.xml", "<SAVE/>");
	EXPECT_TRUE(ParseText("<R><INCLUDE file='sub/inc.xml'/></R>"));

	CSkinParser fresh(nullptr);
	EXPECT_TRUE(fresh.GetPublicState().DeSerialize(stored));
	// The root folder is the folder of main.xml with a trailing slash.
	EXPECT_EQ(m_Folder.GetPath() + "/", fresh.GetRootFolderPath());
	EXPECT_EQ(m_Folder.PathOf("sub/inc.xml"), fresh.GetCurrentFilePath());

	Serialization::CMemDataObject empty;
	// Deserializing an empty object fails and leaves both paths empty.
	EXPECT_FALSE(fresh.GetPublicState().DeSerialize(empty));
	EXPECT_STREQ("", fresh.GetRootFolderPath());
	EXPECT_STREQ("", fresh.GetCurrentFilePath());
}

TEST_F(SkinParser, ARegistrationReplacesAndDeletesTheEarlierCommand)
{
	int deleted = 0;
	EXPECT_TRUE(
	    m_Parser.RegisterElementBeginHandler("K", new CTraceBegin("first", &m_Trace, true, &deleted)));
	EXPECT_TRUE(
	    m_Parser.RegisterElementBeginHandler("K", new CTraceBegin("second", &m_Trace, true, &deleted)));
	// Registering a second command under K deletes the first.
	EXPECT_EQ(1, deleted);
	EXPECT_FALSE(
	    m_Parser.RegisterElementBeginHandler(nullptr, new CTraceBegin("x", &m_Trace, true, &deleted)));
	// A null name is refused, and the command handed over is still deleted.
	EXPECT_EQ(2, deleted);
	EXPECT_TRUE(ParseText("<K/>"));
	// K has no end command, so nothing but the begin is traced.
	EXPECT_EQ("B second {}", TraceText());
	// A reserved element can be replaced too, and ResetElementHandlers brings it back.
	m_Parser.RegisterElementBeginHandler("SCRIPT", new CTraceBegin("SCRIPT", &m_Trace, true, &deleted));
	Clear();
	EXPECT_TRUE(ParseText("<K><SCRIPT/></K>"));
	EXPECT_EQ("B second {}, B SCRIPT {}", TraceText());
	m_Parser.ResetElementHandlers();
	// Reset deletes the second K command and the SCRIPT replacement: 4 deletions in all.
	EXPECT_EQ(4, deleted);
	Clear();
	EXPECT_FALSE(ParseText("<K><SCRIPT/></K>"));
	// After the reset K is unknown and skipped, and the built-in SCRIPT handler runs again and
	// fails without src.
	EXPECT_EQ("I Skipping 'K': unknown tag\nE SCRIPT: missing mandatory src attribute.", LogText());
}

TEST_F(SkinParser, NeverChangesTheProcessLocaleAndReadsNumbersTheSameUnderAnyLocale)
{
	Trace({"R", "E"});
	// The process-wide locale is saved before a thread locale with a comma decimal separator is
	// set.
	const std::string before = std::setlocale(LC_ALL, nullptr);
	CScopedThreadLocale german("de_DE.UTF-8");
	EXPECT_TRUE(
	    ParseText("<R><VARIABLE id='q' formula='1/4'/><REPEAT count='2.9' start='1'><E q='$q$' i='$index$'/>"
	              "</REPEAT></R>"));
	// The formula 1/4 prints as 0.25 with a dot; count 2.9 gives two iterations, with index
	// starting at 1.
	EXPECT_EQ("B R {}, B E {i=1 q=0.25}, E E, B E {i=2 q=0.25}, E E, E R", TraceText());
	EXPECT_EQ(before, std::setlocale(LC_ALL, nullptr));
}

TEST_F(SkinParser, TranscodesNamesAndValuesAsUTF8)
{
	// Names and values are not ASCII; they must arrive byte for byte as UTF-8.
	Trace({"R", "\xC3\xA9l"});
	EXPECT_TRUE(ParseText("<R><\xC3\xA9l v='\xC3\xA9\xF0\x9F\x98\x80'/></R>"));
	EXPECT_EQ("B R {}, B \xC3\xA9l {v=\xC3\xA9\xF0\x9F\x98\x80}, E \xC3\xA9l, E R", TraceText());
}

TEST_F(SkinParser, BodiesAreRecordedRawAndEveryReplayedElementGoesThroughTheWholeDispatch)
{
	Trace({"R", "E"});
	// A TEMPLATE body is recorded without substitution: $v$ takes the value it has at each instance.
	// A REPEAT body records reserved elements and runs them per iteration. A defined name wins over a
	// template of the same name, and a template instance expands before a handler would see it.
	EXPECT_TRUE(
	    ParseText("<R><TEMPLATE id='T'><E v='$v$'/></TEMPLATE>"
	              "<VARIABLE id='v' value='1'/><T/><VARIABLE id='v' value='2' override='true'/><T/>"
	              "<REPEAT count='2'><VARIABLE id='w' value='$index$' override='true'/><E v='$w$'/></REPEAT>"
	              "<TEMPLATE id='P'><E v='template'/></TEMPLATE><P/>"
	              "<DEFINE><P base_type='E' v='defined'/></DEFINE><P/></R>"));
	// The instances show v as 1, then 2. The REPEAT gives index 0 and 1, since no start is given.
	// P expands as the template until the DEFINE, and after it reaches E's handler with base_type
	// passed on.
	EXPECT_EQ(
	    "B R {}, B E {v=1}, E E, B E {v=2}, E E, B E {v=0}, E E, B E {v=1}, E E, B E {v=template}, E E, "
	    "B E {base_type=E v=defined}, E E, E R",
	    TraceText());
	// No message is logged, including for v and w being redefined with override='true'.
	EXPECT_EQ("", LogText());
}
