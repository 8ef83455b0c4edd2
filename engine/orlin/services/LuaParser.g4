// Lua 5.4 statements and expressions for the Lua language service. Each
// statement form is a labelled alternative with a tree class of its own; an
// assignment and a call that start with a variable share one alternative,
// which reads the variable first. Operator precedence is the order of the
// alternatives of exp, and all bitwise operators share one level, the
// loosest. Tokens are written by name so that every one has an accessor.
parser grammar LuaParser;

options { tokenVocab = LuaLexer; }

chunk : block EOF ;

block : stat* retstat? ;

stat
    : TSEMI # EColon
    | var_ ( ( TCOMMA var_ )* TEQ explist | nameAndArgs+ ) # EAssignOrCall
    | T7 exp T8 nameAndArgs+ # EFunccall
    | label # ELabel
    | TBREAK # EBreak
    | TGOTO NAME # EGoto
    | TDO block TEND # EDo
    | TWHILE exp TDO block TEND # EWhile
    | TREPEAT block TUNTIL exp # ERepeat
    | TIF exp TTHEN block ( TELSEIF exp TTHEN block )* ( TELSE block )? TEND # EIf
    | TFOR NAME TEQ exp TCOMMA exp ( TCOMMA exp )? TDO block TEND # EFor
    | TFOR namelist TIN explist TDO block TEND # EForIn
    | TFUNCTION funcname funcbody # EDefFunc
    | TLOCAL TFUNCTION NAME funcbody # EDefLocalFunc
    | TLOCAL attnamelist ( TEQ explist )? # EDefLocalVar
    ;

attnamelist : NAME attrib ( TCOMMA NAME attrib )* ;

attrib : ( T17 NAME T18 )? ;

retstat : TRETURN explist? TSEMI? ;

label : T2 NAME T2 ;

funcname : NAME ( T6 NAME )* ( T3 NAME )? ;

varlist : var_ ( TCOMMA var_ )* ;

namelist : NAME ( TCOMMA NAME )* ;

explist : exp ( TCOMMA exp )* ;

exp
    : TNIL
    | TFALSE
    | TTRUE
    | number
    | string
    | T4
    | functiondef
    | prefixexp
    | tableconstructor
    | <assoc = right> exp operatorPower exp
    | operatorUnary exp
    | exp operatorMulDivMod exp
    | exp operatorAddSub exp
    | <assoc = right> exp operatorStrcat exp
    | exp operatorComparison exp
    | exp operatorAnd exp
    | exp operatorOr exp
    | exp operatorBitwise exp
    ;

prefixexp : varOrExp nameAndArgs* ;

functioncall : varOrExp nameAndArgs+ ;

varOrExp : var_ | T7 exp T8 ;

var_ : ( NAME | T7 exp T8 varSuffix ) varSuffix* ;

varSuffix : nameAndArgs* ( T9 exp T10 | T6 NAME ) ;

nameAndArgs : ( T3 NAME )? args ;

args : T7 explist? T8 | tableconstructor | string ;

functiondef : TFUNCTION funcbody ;

funcbody : T7 parlist? T8 block TEND ;

parlist : namelist ( TCOMMA T4 )? | T4 ;

tableconstructor : T11 fieldlist? T12 ;

fieldlist : field ( fieldsep field )* fieldsep? ;

field : T9 exp T10 TEQ exp | NAME TEQ exp | exp ;

fieldsep : TCOMMA | TSEMI ;

operatorOr : TOR ;

operatorAnd : TAND ;

operatorComparison : T17 | T18 | T13 | T14 | T15 | T16 ;

operatorStrcat : T5 ;

operatorAddSub : T19 | T20 ;

operatorMulDivMod : T21 | T22 | T23 | T24 ;

operatorBitwise : T25 | T26 | T31 | T28 | T29 ;

operatorUnary : TNOT | T30 | T20 | T31 ;

operatorPower : T32 ;

number : INT | HEX | FLOAT | HEX_FLOAT ;

string : NORMALSTRING | CHARSTRING | LONGSTRING ;
