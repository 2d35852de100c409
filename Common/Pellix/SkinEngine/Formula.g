// The formula language of skins and models: numbers, truth values, names, calls, arithmetic,
// comparisons and logic. The parser builds the tree that the formula builders turn into functions.
// Token numbers are pinned by FormulaTokens.tokens: the builders and stored behaviour rely on them.
grammar Formula;

options
{
	language = C;
	output = AST;
	ASTLabelType = pANTLR3_BASE_TREE;
	tokenVocab = FormulaTokens;
}

tokens
{
	PARAM;
	NEGATE;
}

expression
	: logicalExpression EOF!
	;

// Every level of two-operand operators builds its tree from the left: all of them, POW included,
// associate to the left.
logicalExpression
	: andExpression (OR^ andExpression)*
	;

andExpression
	: equalityExpression (AND^ equalityExpression)*
	;

equalityExpression
	: relationalExpression ((EQUALS | NOTEQUALS)^ relationalExpression)*
	;

relationalExpression
	: additiveExpression ((LTH | LTEQ | GT | GTEQ)^ additiveExpression)*
	;

additiveExpression
	: multiplicativeExpression ((PLUS | MINUS)^ multiplicativeExpression)*
	;

multiplicativeExpression
	: powerExpression ((MULT | DIV | MOD)^ powerExpression)*
	;

powerExpression
	: unaryExpression (POW^ unaryExpression)*
	;

// A unary operator takes a primary only: "-2^2" is (-2)^2, and "--2" or "!-a" do not parse.
unaryExpression
	: primaryExpression
	| NOT^ primaryExpression
	| MINUS primaryExpression -> ^(NEGATE primaryExpression)
	;

primaryExpression
	: '('! logicalExpression ')'!
	| value
	;

value
	: INTEGER
	| FLOAT
	| DATETIME
	| BOOLEAN
	| STRING
	| functionCall
	| parameter
	;

functionCall
	: IDENT '(' (logicalExpression (',' logicalExpression)*)? ')' -> ^(IDENT logicalExpression*)
	;

parameter
	: IDENT -> ^(PARAM IDENT)
	;

// Named explicitly so that the three literals keep the numbers 31 to 33 of the token file.
T__31 : '(' ;
T__32 : ')' ;
T__33 : ',' ;

// The text keeps its quotes and escapes as written; nothing is decoded.
STRING
	: '\'' (EscapeSequence | ~('\u0000'..'\u001f' | '\'' | '\\'))* '\''
	;

OR : '||' | 'or' ;
AND : '&&' | 'and' ;
EQUALS : '=' | '==' ;
NOTEQUALS : '!=' | '<>' ;
LTH : '<' ;
LTEQ : '<=' ;
GT : '>' ;
GTEQ : '>=' ;
PLUS : '+' ;
MINUS : '-' ;
MULT : '*' ;
DIV : '/' ;
MOD : '%' ;
POW : '^' ;
NOT : '!' | 'not' ;

// No sign and no exponent: a sign is a unary operator and "1e5" is 1 followed by the name e5.
INTEGER : '0'..'9'+ ;
FLOAT : '0'..'9'* '.' '0'..'9'+ ;
DATETIME : '#' (~'#')* '#' ;
// Keywords are listed before IDENT: an exact keyword is the keyword, a longer name an identifier.
BOOLEAN : 'true' | 'false' ;

IDENT
	: ('a'..'z' | 'A'..'Z' | '_' | '$') ('a'..'z' | 'A'..'Z' | '_' | '$' | '0'..'9' | '.')*
	;

fragment EscapeSequence
	: '\\' ('\'' | '\\' | 'n' | 'r' | 't' | UnicodeEscape)
	;

fragment UnicodeEscape
	: 'u' HexDigit HexDigit HexDigit HexDigit
	;

fragment HexDigit
	: '0'..'9' | 'A'..'F' | 'a'..'f'
	;

// Each whitespace character is a token of its own on the hidden channel; vertical tab is not one.
WS
	: (' ' | '\t' | '\n' | '\r' | '\u000C') { $channel = HIDDEN; }
	;
