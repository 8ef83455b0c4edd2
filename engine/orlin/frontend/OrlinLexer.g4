// The tokens of the script language. The order of the rules is part of the
// contract: token types are numbered in rule order, and of two rules that
// match the same longest text the earlier wins (every keyword beats NAME).
// Double-quoted strings are lexed in a mode of their own; the lexer's own
// behaviour lives in OrlinBaseLexer and in the short actions below.
lexer grammar OrlinLexer;

options { superClass = OrlinBaseLexer; }

@header {
#include "orlin/frontend/OrlinBaseLexer.h"
#include <stack>
}

@members {
int stringNesting = 0;
std::stack<bool> verbatimFlags;
std::stack<int> braceCounts;
bool inVerbatim = false;

void OpenString(bool verbatim) {
    ++stringNesting;
    verbatimFlags.push(verbatim);
    inVerbatim = verbatim;
}
void CloseString() {
    --stringNesting;
    if (!verbatimFlags.empty()) verbatimFlags.pop();
    inVerbatim = !verbatimFlags.empty() && verbatimFlags.top();
}
// A '}' inside an embedding: the one that balances its '${' ends it.
void CloseBrace() {
    if (braceCounts.empty() || --braceCounts.top() != 0) return;
    braceCounts.pop();
    setChannel(HIDDEN);
    popMode();
}
}

REGEX : '/' RegularExpressionFirstChar RegularExpressionChar* {IsRegexAllowed()}? '/' [gimsu]? ;

T0 : '^' ;
T1 : '~' ;
T2 : '%' ;
T3 : ';' ;
T4 : '&' ;
T5 : '|' { if (stringNesting > 0 && FormatFollows()) setMode(INTERPOLATION_FORMAT); } ;
TAM : '%=' ;
TASL : '<<=' ;
TASR : '>>=' ;
TABA : '&=' ;
TABO : '|=' ;
TAP : '^=' ;
T7 : '<<' ;
T11 : '||' ;
T12 : '&&' ;
T13 : '??' ;
T14 : '?' ;
TQIndex : '?.' ;
T15 : '!=' ;
T16 : '==' ;
T17 : '=>' ;
T18 : '<=' ;
T19 : '>=' ;
T20 : '<' ;
T21 : '>' ;
T22 : '/' ;
T23 : '-' ;
T24 : '--' ;
T25 : '+' ;
T26 : '++' ;
T27 : '*' ;
T28 : '!' ;
T29 : '#' ;
T30 : '+=' ;
T31 : '-=' ;
T32 : '/=' ;
T33 : '*=' ;
T34 : '=' ;
T35 : ':' ;
T36 : ',' ;
T37 : '.' ;
T38 : '[' ;
T39 : ']' ;
T40 : 'try' ;
T41 : 'catch' ;
T42 : 'is' ;
TAS : 'as' ;
T43 : 'break' ;
TCONT : 'continue' ;
T44 : 'while' ;
T45 : 'repeat' ;
T46 : 'until' ;
T47 : 'if' ;
T48 : 'else' ;
T50 : 'for' ;
T51 : 'function' ;
T52 : 'null' ;
T53 : 'false' ;
T54 : 'true' ;
T55 : 'in' ;
T56 : 'return' ;
TENUM : 'enum' ;
TCLASS : 'class' ;
TSTRUCT : 'struct' ;
TINTERFACE : 'interface' ;
TOVERRIDE : 'override' ;
TUNOWNED : 'unowned' ;
TWEAK : 'weak' ;
TVIRTUAL : 'virtual' ;
TEXT : 'extension' ;
TOUTLET : 'outlet' ;
TDO : 'do' ;
TVAR : 'var' ;
TRANGE : '...' ;
TRANGEL : '..<' ;
TRANGER : '..>' ;
TNEW : 'new' ;
TSWITCH : 'switch' ;
TCASE : 'case' ;
TDEFAULT : 'default' ;
TGET : 'get' ;
TSET : 'set' ;
TREF : 'ref' ;
TSTATIC : 'static' ;
TARR : '[]' ;
TYIELD : 'yield' ;
TSEALED : 'sealed' ;
EXP_OPEN : '(' ;
BLOCK_OPEN : '{' { if (stringNesting > 0 && !braceCounts.empty()) ++braceCounts.top(); } ;
EXP_CLOSE : ')' ;
BLOCK_CLOSE : '}' { if (stringNesting > 0) CloseBrace(); } ;

NAME : [A-Za-z_] [A-Za-z_0-9]* ;
INT : Digit+ [lL]? ;
HEX : '0' [xX] HexDigit+ [lL]? ;
FLOAT
    : Digit+ '.' Digit+ ExponentPart? 'd'?
    | Digit+ ExponentPart 'd'?
    ;
HEX_FLOAT
    : '0' [xX] HexDigit+ '.' HexDigit* HexExponentPart 'd'?
    | '0' [xX] '.' HexDigit+ HexExponentPart 'd'?
    | '0' [xX] HexDigit+ HexExponentPart 'd'?
    ;

fragment ExponentPart : [eE] [+\-]? Digit+ ;
fragment HexExponentPart : [pP] [+\-]? Digit+ ;
fragment EscapeSequence
    : '\\' ["'\\abfnrtvz]
    | '\\' '\r'? '\n'
    | DecimalEscape
    | HexEscape
    | UtfEscape
    ;
fragment DecimalEscape
    : '\\' Digit
    | '\\' Digit Digit
    | '\\' [0-2] Digit Digit
    ;
fragment HexEscape : '\\' 'x' HexDigit HexDigit ;
fragment UtfEscape : '\\' 'u{' HexDigit+ '}' ;
fragment Digit : [0-9] ;
fragment HexDigit : [0-9a-fA-F] ;
fragment RegularExpressionFirstChar
    : ~[\r\n\u2028\u2029*\\/[]
    | RegularExpressionBackslashSequence
    | '[' RegularExpressionClassChar* ']'
    ;
fragment RegularExpressionChar
    : ~[\r\n\u2028\u2029\\/[]
    | RegularExpressionBackslashSequence
    | '[' RegularExpressionClassChar* ']'
    ;
fragment RegularExpressionClassChar
    : ~[\r\n\u2028\u2029\]\\]
    | RegularExpressionBackslashSequence
    ;
fragment RegularExpressionBackslashSequence : '\\' ~[\r\n\u2028\u2029] ;

WS : [ \t\r\n\f]+ -> skip ;
SHEBANG : '#!' ~[\r\n]* -> channel(HIDDEN) ;
COMMENT : '/*' .*? '*/' -> channel(HIDDEN) ;
LINE_COMMENT : '//' ~[\r\n]* -> channel(HIDDEN) ;

INTERPOLATED_REGULAR_WSTRING_START : 'L"' { OpenString(false); } -> pushMode(INTERPOLATION_STRING) ;
INTERPOLATED_VERBATIM_WSTRING_START : '@L"' { OpenString(true); } -> pushMode(INTERPOLATION_STRING) ;
INTERPOLATED_REGULAR_STRING_START : '"' { OpenString(false); } -> pushMode(INTERPOLATION_STRING) ;
INTERPOLATED_VERBATIM_STRING_START : '@"' { OpenString(true); } -> pushMode(INTERPOLATION_STRING) ;
ONECHAR_STRING : '\'' ( EscapeSequence | ~[\\] ) '\'' ;

mode INTERPOLATION_STRING;

OPEN_BRACE_INSIDE : '${' { braceCounts.push(1); } -> channel(HIDDEN), pushMode(DEFAULT_MODE) ;
SIMPLE_NAME : '$' [A-Za-z_] [A-Za-z_0-9]* ;
DOUBLE_DOLLAR : '$$' ;
REGULAR_CHAR_INSIDE : { !inVerbatim }? EscapeSequence ;
VERBATIM_DOUBLE_QUOTE_INSIDE : { inVerbatim }? '""' ;
DOUBLE_QUOTE_INSIDE : '"' { CloseString(); } -> popMode ;
REGULAR_STRING_INSIDE : { !inVerbatim }? ~["$\\]+ ;
VERBATIM_INSIDE_STRING : { inVerbatim }? ~["$]+ ;

mode INTERPOLATION_FORMAT;

DOUBLE_CURLY_CLOSE_INSIDE : '}}' -> type(FORMAT_STRING) ;
CLOSE_BRACE_INSIDE : '}' { if (!braceCounts.empty()) braceCounts.pop(); } -> channel(HIDDEN), popMode ;
FORMAT_STRING : ~[}]+ ;
