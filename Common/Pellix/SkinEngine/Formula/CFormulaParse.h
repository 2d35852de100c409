// One run of the formula lexer and parser over a text: holds the tree until it is destroyed, then
// releases the parser, the token stream, the lexer and the input stream, in that order.
#pragma once

#include <cstddef>

struct ANTLR3_BASE_TREE_struct;
typedef ANTLR3_BASE_TREE_struct CFormulaNode;

class CFormulaParse
{
public:
	// Formula texts come from skin and model files. Longer texts and deeper nesting of parentheses
	// are refused before parsing, so a hostile text cannot exhaust memory or the parser's stack.
	static constexpr size_t kMaxLength = 16384;
	static constexpr int kMaxNesting = 64;

	// A null text is refused. Lexical and syntax errors are never printed.
	explicit CFormulaParse(const char* text);
	CFormulaParse(const CFormulaParse&) = delete;
	CFormulaParse& operator=(const CFormulaParse&) = delete;
	~CFormulaParse();

	bool IsRefused() const { return m_Refused; }
	// Syntax errors counted by the parser; lexical errors are not counted.
	int GetSyntaxErrorCount() const { return m_SyntaxErrors; }
	// The root of the tree, or null; only to be walked when the text parsed without syntax error.
	const CFormulaNode* GetTree() const { return m_Tree; }
	// Parsed, with no syntax error and a tree.
	bool Succeeded() const { return !m_Refused && m_SyntaxErrors == 0 && m_Tree != nullptr; }

private:
	struct SRecognizers;

	SRecognizers* m_Recognizers;
	const CFormulaNode* m_Tree;
	int m_SyntaxErrors;
	bool m_Refused;
};

// The four things of a tree node that the builders read. The text is null for a node without one.
int GetFormulaNodeType(const CFormulaNode* node);
int GetFormulaNodeChildCount(const CFormulaNode* node);
const CFormulaNode* GetFormulaNodeChild(const CFormulaNode* node, int index);
const char* GetFormulaNodeText(const CFormulaNode* node);
