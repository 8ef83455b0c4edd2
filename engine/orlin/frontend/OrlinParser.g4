// The grammar of the script language. The order of the rules gives their
// indexes and the order of the alternatives the precedence and the choice
// between two readings that both fit, so neither may change. No actions:
// whatever the front end adds to a parse lives outside the grammar (in the
// base classes of the parser and of its contexts, and in its listeners).
parser grammar OrlinParser;

options { tokenVocab = OrlinLexer; superClass = OrlinBaseParser; contextSuperClass = OrlinBaseContext; }

@header {
#include "orlin/frontend/OrlinBaseContext.h"
#include "orlin/frontend/OrlinBaseParser.h"
}

// ---- start rules, declarations and types

compileUnit : ( enumDef | interfaceDef | classDef | extensionDef | structDef )* EOF ;

typeList : '.'? NAME ( '<' typelist '>' )? '(' ( type ( ',' type )* )? ')' EOF ;

types : typelist EOF ;

typeEof : type EOF ;

blockEof : block EOF ;

enumDef : 'enum' name=NAME '{' values=enumlist '}' ;

enumlist : enumValue ( ',' enumValue )* ;

enumValue : name=NAME ( '=' t_int )? ;

structDef : 'struct' name=NAME ( '<' tparams=namelist '>' )? '{' ( variable ';' )* '}' ;

classDef
    : isSealed='sealed'? 'class' name=NAME ( '<' tparams=namelist '>' )? ( ':' bases=tplnamelist )?
      '{' ( variable ';' | classfield | function | constructor | tplfunction )* '}'
    ;

interfaceDef : 'interface' name=NAME ( '<' tparams=namelist '>' )? '{' ( ifunction | iclassfield )* '}' ;

extensionDef : 'extension' name=NAME ( '<' tparams=namelist '>' )? '{' ( tplfunction | function )* '}' ;

ifunction : rettype=type name=NAME '(' paramlist ')' ';' ;

variable
    : isStatic='static'? isOutlet='outlet'? ( isUnowned='unowned' | isWeak='weak' )?
      ( type variableinner_type ( ',' variableinner_type )* | 'var' variableinner_var ( ',' variableinner_var )* )
    ;

variableinner_var : NAME '=' exp ;

variableinner_type : NAME ( '=' exp | '(' explist ')' )? ;

iclassfield : type NAME '{' 'get' ';' ( setter='set' ';' )? '}' ;

classfield
    : ( isVirtual='virtual' | isOverride='override' | isStatic='static' )? type NAME
      ( '=>' arrowExp=exp ';'
      | '{' 'get' ( '=>' getExp=exp ';' | '{' getBlock=block '}' | ';' )
            ( setter='set' ( '{' setBlock=block '}' | ';' ) )? '}' ( '=' initExp=exp ';' )?
      )
    ;

setvariable : NAME '=' exp ;

function
    : ( isVirtual='virtual' | isOverride='override' | isStatic='static' )? isRef='ref'? rettype=type name=NAME
      '(' paramlist ')' '{' block '}'
    ;

tplfunction : isStatic='static'? rettype=type name=NAME '<' tparams=namelist '>' '(' paramlist ')' '{' block '}' ;

constructor
    : ( name=NAME '(' paramlist ')' ( ':' subconstructor ( ',' subconstructor )* )?
      | '~' dtorName=NAME
      | isStatic='static'
      ) '{' block '}'
    ;

subconstructor : name=NAME '(' args=explist ')' ;

paramlist : ( param ( ',' param )* )? ;

tplname : NAME ( '<' type ( ',' type )* '>' )? ;

tplnamelist : tplname ( ',' tplname )* ;

namelist : NAME ( ',' NAME )* ;

typelist : type ( ',' type )* ;

param : isRef='ref'? type NAME ;

arrs : '[]' ;

type : isRef='ref'? NAME ( '<' type ( ',' type )* '>' )? arrs* ;

// ---- statements

block : stat* ;

stat
    : isYield='yield'? 'return' exp? ';'                                               # Return
    | variable ';'                                                                     # Vardef
    | functioncallOrIndex ( postfix=operatorUnaryPostStat | assigntoken value=exp )? ';' # Outerfunctioncall
    | isYield='yield'? 'break' ';'                                                     # Break
    | 'continue' ';'                                                                   # Continue
    | 'do' '{' block '}' 'while' exp ';'                                               # Dowhile
    | 'while' exp '{' block '}'                                                        # While
    | 'if' cond=exp '{' thenBlock=block '}' elseif* ( 'else' '{' elseBlock=block '}' )?  # If
    | 'for' NAME 'in' exp '{' block '}'                                                # Foreach
    | 'for' '(' variable? ';' cond=exp? ';' ( assign | postOp | functioncallOrIndex )? ')' '{' block '}' # For
    | 'switch' subject=exp '{' caseItem=t_case* default_case? '}'                      # Switch
    ;

assign : functioncallOrIndex assigntoken exp ;

postOp : target=functioncallOrIndex operatorUnaryPostStat ;

elseif : 'else' 'if' cond=exp '{' body=block '}' ;

t_case : 'case' t_case_values ':' stat+ ;

default_case : 'default' ':' stat+ ;

t_case_values : t_case_value ( ',' t_case_value )* ;

t_case_value : t_int | t_double | interpolated_regular_string | ONECHAR_STRING | scope=NAME '.' member=NAME ;

assigntoken : '=' | '+=' | '-=' | '/=' | '*=' | '%=' | '<<=' | '>>=' | '&=' | '|=' | '^=' ;

explist : exp ( ',' exp )* ;

// ---- expressions: the earlier an alternative, the tighter it binds

exp
    : 'null'                                                        # ENull
    | 'false'                                                       # EFalse
    | 'true'                                                        # ETrue
    | t_int                                                         # EInt
    | t_double                                                      # EDouble
    | functiondef                                                   # EFuncDef
    | 'new' newType=type? ( '(' explist? ')' )?
      ( '{' ( setvariable ( ',' setvariable )* | ( variable ';' | function )+ ) '}' )? # ENew
    | functioncallOrIndex                                           # EFuncCall
    | 'ref' functioncallOrIndex                                     # ERefFuncCall
    | operatorUnary operand=exp                                     # EUnary
    | operand=exp operatorUnaryPost                                 # EUnaryPost
    | operand=exp 'is' checkType=type binding=NAME?                 # EIs
    | operand=exp 'as' castType=type binding=NAME?                  # EAs
    | left=exp op=operatorMulDivMod right=exp                       # EMulDiv
    | left=exp op=operatorAddSub right=exp                          # EAddSub
    | left=exp op=operatorShift right=exp                           # EBitShift
    | left=exp operatorComparison right=exp                         # EComp
    | left=exp '&' right=exp                                        # EBitAnd
    | left=exp '^' right=exp                                        # EBitXor
    | left=exp '|' right=exp                                        # EBitOr
    | left=exp '&&' right=exp                                       # EAnd
    | left=exp '||' right=exp                                       # EOr
    | left=exp '??' right=exp                                       # EOptional
    | cond=exp '?' ifTrue=exp ':' ifFalse=exp                       # ETernary
    | left=exp op=operatorRange right=exp                           # ERange
    ;

functioncallOrIndex
    : functioncallOrIndex '?.' name=NAME                            # EOptChain
    | functioncallOrIndex '(' explist? ')'                          # Fcall
    | functioncallOrIndex '.' name=NAME ( '<' typelist '>' )?       # IndexNameOrVar
    | functioncallOrIndex '[' exp ']'                               # IndexExp
    | name=NAME                                                     # Fvar
    | 'default'                                                     # Fdefault
    | '(' exp ')'                                                   # Fexp
    | tableconstructor                                              # ETable
    | arrayconstructor                                              # EArray
    | REGEX                                                         # ERegex
    | interpolated_regular_string                                   # EInterpolatedString
    | interpolated_verbatim_string                                  # EInterpolatedVString
    | ONECHAR_STRING                                                # EOneChar
    ;

functiondef
    : ( '[' capturelist ']' )? NAME '=>' '{' block '}'
    | ( '[' capturelist ']' )? NAME '=>' exp
    | ( '[' capturelist ']' )? '(' paramlist ')' '=>' exp
    | ( '[' capturelist ']' )? ( '(' paramlist ')' )? '{' block '}'
    ;

capturelist : capture ( ',' capture )* ;

capture : ( isUnowned='unowned' | isWeak='weak' )? NAME '!'? ;

tableconstructor : '[' fieldlist ']' | '[' ':' ']' ;

arrayconstructor : '[' entrylist ']' | '[]' ;

entrylist : entry ( ',' entry )* ','? ;

entry : exp ;

fieldlist : field ( ',' field )* ','? ;

field : key=exp ':' value=exp ;

operatorComparison : '<' | '>' | '<=' | '>=' | '!=' | '==' | '=' ;

operatorAddSub : '+' | '-' ;

operatorMulDivMod : '*' | '/' | '%' ;

operatorShift : '<<' | '>' '>' ;

operatorUnary : '!' | '#' | '-' | '~' | '...' | '..<' | '..>' ;

operatorUnaryPostStat : '++' | '--' ;

operatorUnaryPost : '...' | '..<' | '..>' ;

operatorRange : '...' | '..<' | '..>' ;

// ---- strings and number literals

interpolated_regular_string
    : ( INTERPOLATED_REGULAR_WSTRING_START | INTERPOLATED_REGULAR_STRING_START ) interpolated_regular_string_part* DOUBLE_QUOTE_INSIDE
    ;

interpolated_verbatim_string
    : ( INTERPOLATED_VERBATIM_WSTRING_START | INTERPOLATED_VERBATIM_STRING_START ) interpolated_verbatim_string_part* DOUBLE_QUOTE_INSIDE
    ;

interpolated_regular_string_part
    : interpolated_string_expression | SIMPLE_NAME | '$$' | REGULAR_CHAR_INSIDE | REGULAR_STRING_INSIDE
    ;

interpolated_verbatim_string_part
    : interpolated_string_expression | SIMPLE_NAME | '$$' | VERBATIM_DOUBLE_QUOTE_INSIDE | VERBATIM_INSIDE_STRING
    ;

interpolated_string_expression : exp ( ',' exp )* ( '|' FORMAT_STRING+ )? ;

t_int : INT | HEX ;

t_double : FLOAT | HEX_FLOAT ;
