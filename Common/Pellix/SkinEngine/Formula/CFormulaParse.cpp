#include "Pellix/SkinEngine/Formula/CFormulaParse.h"

#include "Pellix/SkinEngine/Formula/FormulaTokenTypes.h"

#include <cstring>
#include <new>

#include "FormulaLexer.h"
#include "FormulaParser.h"

static_assert(
    PARAM == static_cast<int>(EFormulaToken::Param) && NEGATE == static_cast<int>(EFormulaToken::Negate) &&
        STRING == static_cast<int>(EFormulaToken::String) && OR == static_cast<int>(EFormulaToken::Or) &&
        NOTEQUALS == static_cast<int>(EFormulaToken::NotEquals) &&
        POW == static_cast<int>(EFormulaToken::Pow) && NOT == static_cast<int>(EFormulaToken::Not) &&
        INTEGER == static_cast<int>(EFormulaToken::Integer) &&
        FLOAT == static_cast<int>(EFormulaToken::Float) &&
        BOOLEAN == static_cast<int>(EFormulaToken::Boolean) &&
        IDENT == static_cast<int>(EFormulaToken::Ident) && WS == static_cast<int>(EFormulaToken::Ws) &&
        T__31 == static_cast<int>(EFormulaToken::LeftParenthesis) &&
        T__33 == static_cast<int>(EFormulaToken::Comma),
    "the generated parser's token numbers differ from the pinned ones");

struct CFormulaParse::SRecognizers
{
	pANTLR3_INPUT_STREAM input = nullptr;
	pFormulaLexer lexer = nullptr;
	pANTLR3_COMMON_TOKEN_STREAM tokens = nullptr;
	pFormulaParser parser = nullptr;

	// The tree goes with the parser.
	~SRecognizers()
	{
		if (parser != nullptr)
			parser->free(parser);
		if (tokens != nullptr)
			tokens->free(tokens);
		if (lexer != nullptr)
			lexer->free(lexer);
		if (input != nullptr)
			input->close(input);
	}
};

namespace
{
// Counted over the raw bytes: a parenthesis inside a quoted text or a date counts too, which only
// refuses texts that could not compile anyway.
bool IsNestingWithinBounds(const char* text, size_t length)
{
	int depth = 0;
	for (size_t i = 0; i < length; ++i)
	{
		if (text[i] == '(')
		{
			if (++depth > CFormulaParse::kMaxNesting)
				return false;
		}
		else if (text[i] == ')' && depth > 0)
			--depth;
	}
	return true;
}

// Formula texts come from skins and models read inside a host: the runtime's default display would
// print each error on the host's standard error. The callers report a formula that does not compile
// in their own message log, so the recognizers' displays say nothing.
void IgnoreRecognitionError(pANTLR3_BASE_RECOGNIZER, pANTLR3_UINT8*) {}
} // namespace

CFormulaParse::CFormulaParse(const char* text)
    : m_Recognizers(nullptr), m_Tree(nullptr), m_SyntaxErrors(0), m_Refused(true)
{
	if (text == nullptr)
		return;
	const size_t length = std::strlen(text);
	if (length > kMaxLength || !IsNestingWithinBounds(text, length))
		return;
	m_Refused = false;

	m_Recognizers = new SRecognizers;
	SRecognizers& r = *m_Recognizers;
	// The text is read in place and also names the source in error reports.
	r.input = antlr3StringStreamNew(reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>(text)), ANTLR3_ENC_8BIT,
	                                static_cast<ANTLR3_UINT32>(length),
	                                reinterpret_cast<pANTLR3_UINT8>(const_cast<char*>(text)));
	if (r.input != nullptr)
		r.lexer = FormulaLexerNew(r.input);
	if (r.lexer != nullptr)
	{
		r.lexer->pLexer->rec->displayRecognitionError = IgnoreRecognitionError;
		r.tokens = antlr3CommonTokenStreamSourceNew(1025, TOKENSOURCE(r.lexer));
	}
	if (r.tokens != nullptr)
		r.parser = FormulaParserNew(r.tokens);
	if (r.parser != nullptr)
		r.parser->pParser->rec->displayRecognitionError = IgnoreRecognitionError;
	if (r.parser == nullptr)
	{
		// The runtime could not allocate: treated like a text that does not parse.
		m_SyntaxErrors = 1;
		return;
	}
	const FormulaParser_expression_return result = r.parser->expression(r.parser);
	m_SyntaxErrors = static_cast<int>(r.parser->pParser->rec->state->errorCount);
	m_Tree = result.tree;
}

CFormulaParse::~CFormulaParse()
{
	delete m_Recognizers;
}

int GetFormulaNodeType(const CFormulaNode* node)
{
	pANTLR3_BASE_TREE tree = const_cast<pANTLR3_BASE_TREE>(node);
	return static_cast<int>(tree->getType(tree));
}

int GetFormulaNodeChildCount(const CFormulaNode* node)
{
	pANTLR3_BASE_TREE tree = const_cast<pANTLR3_BASE_TREE>(node);
	return static_cast<int>(tree->getChildCount(tree));
}

const CFormulaNode* GetFormulaNodeChild(const CFormulaNode* node, int index)
{
	pANTLR3_BASE_TREE tree = const_cast<pANTLR3_BASE_TREE>(node);
	if (index < 0)
		return nullptr;
	return static_cast<const CFormulaNode*>(tree->getChild(tree, static_cast<ANTLR3_UINT32>(index)));
}

const char* GetFormulaNodeText(const CFormulaNode* node)
{
	pANTLR3_BASE_TREE tree = const_cast<pANTLR3_BASE_TREE>(node);
	pANTLR3_STRING text = tree->getText(tree);
	return text != nullptr ? reinterpret_cast<const char*>(text->chars) : nullptr;
}
