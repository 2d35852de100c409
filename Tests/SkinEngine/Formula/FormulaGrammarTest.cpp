/*
 * Checks the formula parser against a table of texts. Each text is parsed with CFormulaParse, and
 * the test either expects at least one syntax error or requires the resulting tree, flattened by
 * Describe, to match exactly. Describe walks the tree using only the GetFormulaNode* accessors and
 * names each node type from kTypeNames. Further tests check that operator nodes keep the operator
 * as typed, that texts the lexer cannot complete are still parsed rather than refused, and that
 * null, overlong or too deeply nested texts are refused before any parse.
 */
#include "Pellix/SkinEngine/Formula/CFormulaParse.h"
#include "Pellix/SkinEngine/Formula/FormulaTokenTypes.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The expected trees are written with these names, so each one must sit at the numeric value of
// its token: 27 entries, with PARAM at 4, INTEGER at 22 and IDENT at 26.
const char* const kTypeNames[] = {
    "<invalid>", "<EOR>",     "<DOWN>", "<UP>", "PARAM",   "NEGATE", "STRING",   "OR",      "AND",
    "EQUALS",    "NOTEQUALS", "LTH",    "LTEQ", "GT",      "GTEQ",   "PLUS",     "MINUS",   "MULT",
    "DIV",       "MOD",       "POW",    "NOT",  "INTEGER", "FLOAT",  "DATETIME", "BOOLEAN", "IDENT"};

// Literals and names as TYPE:text, other nodes as TYPE(children).
std::string Describe(const CFormulaNode* node)
{
	const int type = GetFormulaNodeType(node);
	// A type outside the table, negative ones included, is shown as ? followed by its number
	// instead of indexing past the array.
	std::string text = type >= 0 && type < static_cast<int>(sizeof(kTypeNames) / sizeof(kTypeNames[0]))
	                       ? kTypeNames[type]
	                       : "?" + std::to_string(type);
	// Only names, strings and the contiguous token range Integer through Boolean (INTEGER, FLOAT,
	// DATETIME, BOOLEAN) show their text. Operator nodes keep the operator as typed, so adding
	// their text would make "a or b" and "a || b" give different trees.
	const bool isLeafOrName = type == static_cast<int>(EFormulaToken::Ident) ||
	                          (type >= static_cast<int>(EFormulaToken::Integer) &&
	                           type <= static_cast<int>(EFormulaToken::Boolean)) ||
	                          type == static_cast<int>(EFormulaToken::String);
	if (isLeafOrName)
		text += std::string(":") + GetFormulaNodeText(node);
	const int count = GetFormulaNodeChildCount(node);
	// A node without children prints as its bare label, which is why a call without arguments,
	// f(), appears as IDENT:f.
	if (count == 0)
		return text;
	text += "(";
	for (int i = 0; i < count; ++i)
	{
		if (i > 0)
			text += ", ";
		// Children are joined with ", " in their order, so 2+3*4 gives PLUS(INTEGER:2,
		// MULT(INTEGER:3, INTEGER:4)).
		text += Describe(GetFormulaNodeChild(node, i));
	}
	return text + ")";
}

// One row of the grammar table: the input text and the Describe output it must produce.
struct SGrammarCase
{
	const char* text;
	// Empty: a syntax error is expected.
	const char* tree;
};

// Rows are read left to right by the test. For example, 2^3^2 fixes ^ as left-associative,
// (2^3)^2, and -2^2 fixes negation as tighter than ^.
const SGrammarCase kGrammarCases[] = {
    // Precedence and associativity.
    {"2^3^2", "POW(POW(INTEGER:2, INTEGER:3), INTEGER:2)"},
    {"-2^2", "POW(NEGATE(INTEGER:2), INTEGER:2)"},
    {"2^-1", "POW(INTEGER:2, NEGATE(INTEGER:1))"},
    {"8/2/2", "DIV(DIV(INTEGER:8, INTEGER:2), INTEGER:2)"},
    {"10-3-2", "MINUS(MINUS(INTEGER:10, INTEGER:3), INTEGER:2)"},
    {"2+3*4", "PLUS(INTEGER:2, MULT(INTEGER:3, INTEGER:4))"},
    {"-x/y", "DIV(NEGATE(PARAM(IDENT:x)), PARAM(IDENT:y))"},
    {"a or b and c", "OR(PARAM(IDENT:a), AND(PARAM(IDENT:b), PARAM(IDENT:c)))"},
    {"1 < 2 = 1", "EQUALS(LTH(INTEGER:1, INTEGER:2), INTEGER:1)"},
    {"!a = b", "EQUALS(NOT(PARAM(IDENT:a)), PARAM(IDENT:b))"},
    {"a=!b", "EQUALS(PARAM(IDENT:a), NOT(PARAM(IDENT:b)))"},
    {"not (a = b)", "NOT(EQUALS(PARAM(IDENT:a), PARAM(IDENT:b)))"},
    {"a == b != c <> d",
     "NOTEQUALS(NOTEQUALS(EQUALS(PARAM(IDENT:a), PARAM(IDENT:b)), PARAM(IDENT:c)), PARAM(IDENT:d))"},
    {"a <= b >= c", "GTEQ(LTEQ(PARAM(IDENT:a), PARAM(IDENT:b)), PARAM(IDENT:c))"},
    {"a && b || c", "OR(AND(PARAM(IDENT:a), PARAM(IDENT:b)), PARAM(IDENT:c))"},
    {"5 % 2", "MOD(INTEGER:5, INTEGER:2)"},
    // Unary operators take a primary only and do not repeat.
    {"-(-1)", "NEGATE(NEGATE(INTEGER:1))"},
    {"not (not a)", "NOT(NOT(PARAM(IDENT:a)))"},
    {"--1", ""},
    {"!!a", ""},
    {"-!a", ""},
    {"!-a", ""},
    {"+1", ""},
    // Calls and parameters.
    {"f(x, y)", "IDENT:f(PARAM(IDENT:x), PARAM(IDENT:y))"},
    {"f()", "IDENT:f"},
    {"f (x)", "IDENT:f(PARAM(IDENT:x))"},
    {"a (1)", "IDENT:a(INTEGER:1)"},
    {"f(x,)", ""},
    {"f(,x)", ""},
    {"a b", ""},
    {"a 1", ""},
    {"f(x) g", ""},
    {"1 2", ""},
    // Numbers.
    {"1.5", "FLOAT:1.5"},
    {".5", "FLOAT:.5"},
    {"1.5.2", ""},
    {"1e3", ""},
    {"2x", ""},
    // Names and keywords.
    {"or", ""},
    {"true", "BOOLEAN:true"},
    {"false", "BOOLEAN:false"},
    {"Or", "PARAM(IDENT:Or)"},
    {"AND", "PARAM(IDENT:AND)"},
    {"True", "PARAM(IDENT:True)"},
    {"order", "PARAM(IDENT:order)"},
    {"true1", "PARAM(IDENT:true1)"},
    {"not_x", "PARAM(IDENT:not_x)"},
    {"or.a", "PARAM(IDENT:or.a)"},
    {"a.b.c", "PARAM(IDENT:a.b.c)"},
    {"$v", "PARAM(IDENT:$v)"},
    {"_x2", "PARAM(IDENT:_x2)"},
    {"< >", ""},
    // Quoted texts and dates keep their text as written.
    {"'it\\'s'", "STRING:'it\\'s'"},
    {"'\\u00e9\\n'", "STRING:'\\u00e9\\n'"},
    {"#2009-01-31#", "DATETIME:#2009-01-31#"},
    // The whole text must be one expression.
    {"", ""},
    {" \t", ""},
    {"()", ""},
    {"(1", ""},
    // Whitespace of every kind separates tokens; a lexical error alone is no syntax error.
    {"1\t+\n2\f*\r3", "PLUS(INTEGER:1, MULT(INTEGER:2, INTEGER:3))"},
    {"x+1;", "PLUS(PARAM(IDENT:x), INTEGER:1)"},
    {"1\v+2", "PLUS(INTEGER:1, INTEGER:2)"},
    {"2 ; 3", ""},
};
} // namespace

TEST(FormulaGrammar, TextsGiveTheirTreeOrASyntaxError)
{
	for (const SGrammarCase& c : kGrammarCases)
	{
		SCOPED_TRACE(c.text);
		CFormulaParse parse(c.text);
		// Refusal is kept for null, overlong or too deeply nested input, so no row may trigger it;
		// every other failure must show up in the syntax error count.
		ASSERT_FALSE(parse.IsRefused());
		if (*c.tree == '\0')
		{
			EXPECT_GT(parse.GetSyntaxErrorCount(), 0);
			continue;
		}
		EXPECT_EQ(parse.GetSyntaxErrorCount(), 0);
		// An ASSERT failure ends the whole test, not just this row, so Describe is never handed a
		// null tree.
		ASSERT_NE(parse.GetTree(), nullptr);
		EXPECT_EQ(Describe(parse.GetTree()), c.tree);
	}
}

TEST(FormulaGrammar, OperatorNodesKeepTheOperatorAsWritten)
{
	// Each text parses to a single operator node at the root whose text is the operator exactly as
	// typed, keeping or/||, and/&&, =/== and !/not apart.
	const char* const texts[] = {"a or b", "a || b", "a and b", "a && b", "a = b",
	                             "a == b", "a <> b", "!a",      "not a"};
	const char* const expected[] = {"or", "||", "and", "&&", "=", "==", "<>", "!", "not"};
	for (size_t i = 0; i < sizeof(texts) / sizeof(texts[0]); ++i)
	{
		SCOPED_TRACE(texts[i]);
		CFormulaParse parse(texts[i]);
		ASSERT_TRUE(parse.Succeeded());
		EXPECT_STREQ(GetFormulaNodeText(parse.GetTree()), expected[i]);
	}
	// Unary minus differs: its node text is the fixed word NEGATE, not the minus sign.
	CFormulaParse negate("-a");
	ASSERT_TRUE(negate.Succeeded());
	EXPECT_STREQ(GetFormulaNodeText(negate.GetTree()), "NEGATE");
}

TEST(FormulaGrammar, LexicalErrorsAreSkippedWithoutCrashing)
{
	// Each text holds something the lexer cannot complete; what remains decides the syntax.
	const char* const texts[] = {"5.",   "'a",     "'\\q'",     "#2009", "&",    "|",  "1 & 2",  "@",
	                             "\x80", "\xff+1", "'\\u12g4'", "\"a\"", "a[1]", "{}", "'\x01'", "~",
	                             "'",    "#",      "1.",        ".",     "\\",   "?:", "`"};
	for (const char* text : texts)
	{
		SCOPED_TRACE(text);
		CFormulaParse parse(text);
		EXPECT_FALSE(parse.IsRefused());
	}
	// The byte \xff is skipped as a lexical error, leaving "+1", which starts with a binary
	// operator and therefore fails as syntax.
	CFormulaParse skipped("\xff+1");
	EXPECT_GT(skipped.GetSyntaxErrorCount(), 0);
	// The @ is dropped and "1+2" remains, a complete expression, so no syntax error is counted.
	CFormulaParse ignored("1@+2");
	EXPECT_EQ(ignored.GetSyntaxErrorCount(), 0);
}

TEST(FormulaGrammar, OverlongAndTooDeeplyNestedTextsAreRefusedBeforeParsing)
{
	// A null text is refused outright rather than parsed.
	EXPECT_TRUE(CFormulaParse(nullptr).IsRefused());

	// A text of exactly kMaxLength characters is the longest accepted; one character more is
	// refused.
	std::string longest(CFormulaParse::kMaxLength, '1');
	EXPECT_TRUE(CFormulaParse(longest.c_str()).Succeeded());
	EXPECT_TRUE(CFormulaParse((longest + "1").c_str()).IsRefused());

	const std::string deepest =
	    std::string(CFormulaParse::kMaxNesting, '(') + "1" + std::string(CFormulaParse::kMaxNesting, ')');
	// Parentheses add no node, so even at full nesting the root is the literal 1 itself.
	CFormulaParse nested(deepest.c_str());
	EXPECT_TRUE(nested.Succeeded());
	EXPECT_STREQ(GetFormulaNodeText(nested.GetTree()), "1");
	// One pair more than kMaxNesting is refused without parsing.
	const std::string tooDeep = "(" + deepest + ")";
	EXPECT_TRUE(CFormulaParse(tooDeep.c_str()).IsRefused());
	// Closing parentheses in excess do not hide the depth of later ones.
	const std::string unbalanced = ")))" + tooDeep;
	EXPECT_TRUE(CFormulaParse(unbalanced.c_str()).IsRefused());
}
