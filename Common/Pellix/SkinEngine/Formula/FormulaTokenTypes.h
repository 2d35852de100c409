// The token types of the formula language, which are also the types of its tree nodes. They match the
// numbers pinned in the grammar's token file (checked where the generated parser is compiled).
#pragma once

enum class EFormulaToken : int
{
	Param = 4,
	Negate = 5,
	String = 6,
	Or = 7,
	And = 8,
	Equals = 9,
	NotEquals = 10,
	Lth = 11,
	LtEq = 12,
	Gt = 13,
	GtEq = 14,
	Plus = 15,
	Minus = 16,
	Mult = 17,
	Div = 18,
	Mod = 19,
	Pow = 20,
	Not = 21,
	Integer = 22,
	Float = 23,
	DateTime = 24,
	Boolean = 25,
	Ident = 26,
	EscapeSequence = 27,
	UnicodeEscape = 28,
	HexDigit = 29,
	Ws = 30,
	LeftParenthesis = 31,
	RightParenthesis = 32,
	Comma = 33
};
