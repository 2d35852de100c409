/*
 * Tests how the skin parser handles DEFINE, UNDEFINE and INCLUDE, through a fixture that parses
 * text and records begin events (B with attributes) and end events (E) for the traced tags, plus a
 * message log. A defined name opens as its base_type element and takes the definition's attributes
 * as defaults, which the element's own attributes override. Definitions may chain through other
 * defined names. The last test drives CDefineParser directly to store and restore definitions.
 */
#include "SkinParserFixture.h"

#include "Pellix/Serialization/CMemDataObject.h"
#include "Pellix/SkinEngine/CDefineParser.h"

using namespace Pellix;
using namespace Pellix::SkinEngine;
using namespace PellixTest;

namespace
{
class Definitions : public SkinParserFixture
{
protected:
	// Only R, KNOB, C and P show up in the trace; defined names appear under the element they
	// resolve to.
	Definitions() { Trace({"R", "KNOB", "C", "P"}); }
};
} // namespace

TEST_F(Definitions, DefinedNamesTakeTheirDefaultsAndGoToTheirBaseAlongAChain)
{
	// A resolves through B to C, taking x=1 from its own definition and y=2 from B's. An empty
	// images_count='' still overrides the default 64.
	EXPECT_TRUE(ParseText("<R><DEFINE><BIG base_type='KNOB' images_count='64'/><A base_type='B' x='1'/>"
	                      "<B base_type='C' x='2' y='2'/></DEFINE>"
	                      "<BIG param_id='p'/><BIG images_count='32'/><BIG images_count=''/><A/></R>"));
	EXPECT_EQ(
	    "B R {}, B KNOB {base_type=KNOB images_count=64 param_id=p}, E KNOB, "
	    "B KNOB {base_type=KNOB images_count=32}, E KNOB, B KNOB {base_type=KNOB images_count=}, E KNOB, "
	    "B C {base_type=B x=1 y=2}, E C, E R",
	    TraceText());
	EXPECT_EQ("", LogText());
}

TEST_F(Definitions, DefinitionErrorsAndRedefinitions)
{
	// D is defined three times, and the last definition has no base_type. The closing <D/> is then
	// skipped as unknown, so after that refused definition D stands for nothing. P2 is accepted
	// and opens as C.
	EXPECT_FALSE(
	    ParseText("<R><DEFINE><N/><S base_type='S'/><D base_type='KNOB' a='1'/>"
	              "<D base_type='KNOB' a='2'/><D a='3'/><KNOB base_type='C'><VARIABLE/></KNOB><DEFINE/>"
	              "<P2 base_type='C'/></DEFINE><D/><P2/></R>"));
	EXPECT_EQ(
	    "E N: invalid definition, the mandatory 'base_type' attribute is not defined\n"
	    "E S: base_type cannot be the same as the defined element name.\n"
	    "W D: this element has already been defined. The new definition overrides the previous one.\n"
	    "E D: invalid definition, the mandatory 'base_type' attribute is not defined\n"
	    "W D: this element has already been defined. The new definition overrides the previous one.\n"
	    "E KNOB: you cannot redefine reserved elements. Please choose another name for your definition\n"
	    "E VARIABLE: you cannot redefine reserved elements. Please choose another name for your definition\n"
	    "E DEFINE: you cannot redefine reserved elements. Please choose another name for your definition\n"
	    "I Skipping 'D': unknown tag",
	    LogText());
	// The refused KNOB inside the DEFINE body never reached its handlers, neither its begin nor its
	// end, and the refused inner DEFINE did not end the body.
	EXPECT_EQ("B R {}, B C {base_type=C}, E C, E R", TraceText());
}

TEST_F(Definitions, UndefineRemovesAndEndsFollowTheDefinitionsInForceAtTheEnd)
{
	// The included UNDEFINE removes K. NEVER was never defined, and removing it adds no message.
	Write("inc.xml", "<UNDEFINE><K/><NEVER/></UNDEFINE>");
	EXPECT_TRUE(
	    ParseText("<R><DEFINE><K base_type='KNOB'/></DEFINE><K/><INCLUDE file='inc.xml'/><K/>"
	              "<DEFINE><Q base_type='KNOB'/></DEFINE><Q><DEFINE><Q base_type='C'/></DEFINE></Q></R>"));
	// The second <K/> is skipped. Q opens as KNOB, but its own body redefines Q as C, so its end
	// event is E C: an end follows the definition in force when it is reached.
	EXPECT_EQ("B R {}, B KNOB {base_type=KNOB}, E KNOB, B KNOB {base_type=KNOB}, E C, E R", TraceText());
	EXPECT_EQ("I Skipping 'K': unknown tag\n"
	          "W Q: this element has already been defined. The new definition overrides the previous one.",
	          LogText());
}

TEST_F(Definitions, CyclesOfDefinitionsAreRefusedInsteadOfRecursingForever)
{
	// A and B refer to each other. The parse reports failure but goes on: A gives no event, while
	// its child KNOB and the later P still reach their handlers.
	EXPECT_FALSE(ParseText("<R><DEFINE><A base_type='B'/><B base_type='A'/></DEFINE><A><KNOB/></A><P/></R>"));
	EXPECT_EQ("B R {}, B KNOB {}, E KNOB, B P {}, E P, E R", TraceText());
	EXPECT_NE(std::string::npos, LogText().find(": the definitions of this element form a cycle"))
	    << LogText();
}

TEST_F(Definitions, DefinitionsHoldAcrossIncludesAndNotIntoTheNextParse)
{
	Write("inc.xml", "<DEFINE><L base_type='C'/></DEFINE>");
	// Definitions made inside the included file join those of the outer file, so L opens as C; K
	// is defined but never used here.
	EXPECT_TRUE(ParseText("<R><DEFINE><K base_type='KNOB'/></DEFINE><INCLUDE file='inc.xml'/><L/></R>"));
	EXPECT_EQ("B R {}, B C {base_type=C}, E C, E R", TraceText());
	Clear();
	// After Clear, the next parse knows neither K nor L, so both are skipped and only R is traced.
	EXPECT_TRUE(ParseText("<R><K/><L/></R>"));
	EXPECT_EQ("B R {}, E R", TraceText());
}

// Stores BIG and SMALL, then restores them into a parser that already defines SMALL as KNOB. SMALL
// keeps KNOB, and BIG is added, giving two definitions.
TEST(DefineParser, StoredDefinitionsComeBackWithoutChecksAndKeepExistingOnes)
{
	CDefineParser definitions(nullptr);
	Containers::CNamedAttributes knob;
	knob.SetValue("base_type", "KNOB");
	knob.SetValue("n", "64");
	definitions.Define("BIG", knob);
	Containers::CNamedAttributes c;
	c.SetValue("base_type", "C");
	definitions.Define("SMALL", c);
	Serialization::CMemDataObject stored;
	ASSERT_TRUE(definitions.Serialize(stored));

	CDefineParser restored(nullptr);
	restored.Define("SMALL", knob);
	ASSERT_TRUE(restored.DeSerialize(stored));
	EXPECT_EQ(2, restored.GetDefinitionsCount());
	EXPECT_STREQ("KNOB", restored.GetBaseType("SMALL"));
	Containers::CNamedAttributes element;
	// ApplyDefinition returns the base type and copies the definition's attributes, here n=64,
	// into the element.
	EXPECT_STREQ("KNOB", restored.ApplyDefinition("BIG", element));
	EXPECT_STREQ("64", element.GetValue("n"));

	Serialization::CMemDataObject damaged;
	// An item count far beyond what the data holds makes DeSerialize return false.
	damaged.WriteInt("itemsCount", 2000000000);
	EXPECT_FALSE(restored.DeSerialize(damaged));
}
