#pragma once

// Turns an Orlin parse tree into the syntax tree of the script compiler: the
// declarations and nodes of semantic analysis. It builds the tree as written:
// it resolves nothing and reports nothing; the checker looks at the tree
// later. Operators become method calls on their first operand ("Add", "Eq",
// "Neg", compound assignments "AddAssign", '++' "Inc"), every non-static
// method and accessor gets an explicit first parameter "this", properties
// become getter and setter functions, and a unit's classes come out as its
// interfaces, then its classes, then its structs.
//
// A visit of the start rule's context gives a CompileResult (compileUnit,
// blockEof), a bpType or a vector of them (typeEof, typeList, types), or a
// node (exp), held by an owner (TreeResults.h). Trees with syntax errors are
// built too (the editor's language services want them): a part the parser
// left out gives a null node, symbol 0 (-1 for a class name), an empty list
// or the type {10}. The visitor's only state is the number of the last class
// a 'new' expression declared; it writes the process-wide symbol and
// type-at-token tables, so builds on several threads go through BuildTreeOf
// (OrlinSyntaxTree.h), which serialises them.

#include "OrlinParserVisitor.h"

#include "orlin/analysis/SourceSpan.h"

#include <cstdint>
#include <memory>
#include <vector>

class BlockNode;
class ClassDef;
class INode;
class bpType;

class OrlinTreeCreator : public OrlinParserVisitor {
public:
    // The classes declared in 'new' expressions are named from a count: the
    // compile context's count of generated classes when given, so repeated
    // builds of one script in a long-lived process (the editor's language
    // services build on every edit) name theirs alike instead of filling the
    // symbol table; else the creator's own, from 1.
    OrlinTreeCreator() = default;
    explicit OrlinTreeCreator(uint32_t& generatedClassNumber) : classNumber(&generatedClassNumber) {}
    OrlinTreeCreator(const OrlinTreeCreator&) = delete;
    OrlinTreeCreator& operator=(const OrlinTreeCreator&) = delete;

    // A context goes to its visit as its generated accept sends it, but
    // found by the context's type (OrlinVisitTable.cpp); a token is accepted.
    antlrcpp::Any visit(antlr4::tree::ParseTree* tree) override;

    antlrcpp::Any visitCompileUnit(OrlinParser::CompileUnitContext* context) override;
    antlrcpp::Any visitTypeList(OrlinParser::TypeListContext* context) override;
    antlrcpp::Any visitTypes(OrlinParser::TypesContext* context) override;
    antlrcpp::Any visitTypeEof(OrlinParser::TypeEofContext* context) override;
    antlrcpp::Any visitBlockEof(OrlinParser::BlockEofContext* context) override;
    antlrcpp::Any visitEnumDef(OrlinParser::EnumDefContext* context) override;
    antlrcpp::Any visitEnumlist(OrlinParser::EnumlistContext* context) override;
    antlrcpp::Any visitEnumValue(OrlinParser::EnumValueContext* context) override;
    antlrcpp::Any visitStructDef(OrlinParser::StructDefContext* context) override;
    antlrcpp::Any visitClassDef(OrlinParser::ClassDefContext* context) override;
    antlrcpp::Any visitInterfaceDef(OrlinParser::InterfaceDefContext* context) override;
    antlrcpp::Any visitExtensionDef(OrlinParser::ExtensionDefContext* context) override;
    antlrcpp::Any visitIfunction(OrlinParser::IfunctionContext* context) override;
    antlrcpp::Any visitVariable(OrlinParser::VariableContext* context) override;
    antlrcpp::Any visitVariableinner_var(OrlinParser::Variableinner_varContext* context) override;
    antlrcpp::Any visitVariableinner_type(OrlinParser::Variableinner_typeContext* context) override;
    antlrcpp::Any visitIclassfield(OrlinParser::IclassfieldContext* context) override;
    antlrcpp::Any visitClassfield(OrlinParser::ClassfieldContext* context) override;
    antlrcpp::Any visitSetvariable(OrlinParser::SetvariableContext* context) override;
    antlrcpp::Any visitFunction(OrlinParser::FunctionContext* context) override;
    antlrcpp::Any visitTplfunction(OrlinParser::TplfunctionContext* context) override;
    antlrcpp::Any visitConstructor(OrlinParser::ConstructorContext* context) override;
    antlrcpp::Any visitSubconstructor(OrlinParser::SubconstructorContext* context) override;
    antlrcpp::Any visitParamlist(OrlinParser::ParamlistContext* context) override;
    antlrcpp::Any visitTplname(OrlinParser::TplnameContext* context) override;
    antlrcpp::Any visitTplnamelist(OrlinParser::TplnamelistContext* context) override;
    antlrcpp::Any visitNamelist(OrlinParser::NamelistContext* context) override;
    antlrcpp::Any visitTypelist(OrlinParser::TypelistContext* context) override;
    antlrcpp::Any visitParam(OrlinParser::ParamContext* context) override;
    antlrcpp::Any visitArrs(OrlinParser::ArrsContext* context) override;
    antlrcpp::Any visitType(OrlinParser::TypeContext* context) override;
    antlrcpp::Any visitBlock(OrlinParser::BlockContext* context) override;
    antlrcpp::Any visitReturn(OrlinParser::ReturnContext* context) override;
    antlrcpp::Any visitVardef(OrlinParser::VardefContext* context) override;
    antlrcpp::Any visitOuterfunctioncall(OrlinParser::OuterfunctioncallContext* context) override;
    antlrcpp::Any visitBreak(OrlinParser::BreakContext* context) override;
    antlrcpp::Any visitContinue(OrlinParser::ContinueContext* context) override;
    antlrcpp::Any visitDowhile(OrlinParser::DowhileContext* context) override;
    antlrcpp::Any visitWhile(OrlinParser::WhileContext* context) override;
    antlrcpp::Any visitIf(OrlinParser::IfContext* context) override;
    antlrcpp::Any visitForeach(OrlinParser::ForeachContext* context) override;
    antlrcpp::Any visitFor(OrlinParser::ForContext* context) override;
    antlrcpp::Any visitSwitch(OrlinParser::SwitchContext* context) override;
    antlrcpp::Any visitAssign(OrlinParser::AssignContext* context) override;
    antlrcpp::Any visitPostOp(OrlinParser::PostOpContext* context) override;
    antlrcpp::Any visitElseif(OrlinParser::ElseifContext* context) override;
    antlrcpp::Any visitT_case(OrlinParser::T_caseContext* context) override;
    antlrcpp::Any visitDefault_case(OrlinParser::Default_caseContext* context) override;
    antlrcpp::Any visitT_case_values(OrlinParser::T_case_valuesContext* context) override;
    antlrcpp::Any visitT_case_value(OrlinParser::T_case_valueContext* context) override;
    antlrcpp::Any visitAssigntoken(OrlinParser::AssigntokenContext* context) override;
    antlrcpp::Any visitExplist(OrlinParser::ExplistContext* context) override;
    antlrcpp::Any visitERefFuncCall(OrlinParser::ERefFuncCallContext* context) override;
    antlrcpp::Any visitEMulDiv(OrlinParser::EMulDivContext* context) override;
    antlrcpp::Any visitEBitAnd(OrlinParser::EBitAndContext* context) override;
    antlrcpp::Any visitETrue(OrlinParser::ETrueContext* context) override;
    antlrcpp::Any visitEOr(OrlinParser::EOrContext* context) override;
    antlrcpp::Any visitEInt(OrlinParser::EIntContext* context) override;
    antlrcpp::Any visitEIs(OrlinParser::EIsContext* context) override;
    antlrcpp::Any visitEOptional(OrlinParser::EOptionalContext* context) override;
    antlrcpp::Any visitEFuncDef(OrlinParser::EFuncDefContext* context) override;
    antlrcpp::Any visitEAs(OrlinParser::EAsContext* context) override;
    antlrcpp::Any visitERange(OrlinParser::ERangeContext* context) override;
    antlrcpp::Any visitEFalse(OrlinParser::EFalseContext* context) override;
    antlrcpp::Any visitEComp(OrlinParser::ECompContext* context) override;
    antlrcpp::Any visitEBitXor(OrlinParser::EBitXorContext* context) override;
    antlrcpp::Any visitETernary(OrlinParser::ETernaryContext* context) override;
    antlrcpp::Any visitEBitOr(OrlinParser::EBitOrContext* context) override;
    antlrcpp::Any visitEDouble(OrlinParser::EDoubleContext* context) override;
    antlrcpp::Any visitENull(OrlinParser::ENullContext* context) override;
    antlrcpp::Any visitEFuncCall(OrlinParser::EFuncCallContext* context) override;
    antlrcpp::Any visitEAddSub(OrlinParser::EAddSubContext* context) override;
    antlrcpp::Any visitEAnd(OrlinParser::EAndContext* context) override;
    antlrcpp::Any visitEUnaryPost(OrlinParser::EUnaryPostContext* context) override;
    antlrcpp::Any visitEUnary(OrlinParser::EUnaryContext* context) override;
    antlrcpp::Any visitEBitShift(OrlinParser::EBitShiftContext* context) override;
    antlrcpp::Any visitENew(OrlinParser::ENewContext* context) override;
    antlrcpp::Any visitFvar(OrlinParser::FvarContext* context) override;
    antlrcpp::Any visitEInterpolatedVString(OrlinParser::EInterpolatedVStringContext* context) override;
    antlrcpp::Any visitETable(OrlinParser::ETableContext* context) override;
    antlrcpp::Any visitEInterpolatedString(OrlinParser::EInterpolatedStringContext* context) override;
    antlrcpp::Any visitIndexExp(OrlinParser::IndexExpContext* context) override;
    antlrcpp::Any visitEOptChain(OrlinParser::EOptChainContext* context) override;
    antlrcpp::Any visitFcall(OrlinParser::FcallContext* context) override;
    antlrcpp::Any visitEArray(OrlinParser::EArrayContext* context) override;
    antlrcpp::Any visitERegex(OrlinParser::ERegexContext* context) override;
    antlrcpp::Any visitIndexNameOrVar(OrlinParser::IndexNameOrVarContext* context) override;
    antlrcpp::Any visitFexp(OrlinParser::FexpContext* context) override;
    antlrcpp::Any visitEOneChar(OrlinParser::EOneCharContext* context) override;
    antlrcpp::Any visitFdefault(OrlinParser::FdefaultContext* context) override;
    antlrcpp::Any visitFunctiondef(OrlinParser::FunctiondefContext* context) override;
    antlrcpp::Any visitCapturelist(OrlinParser::CapturelistContext* context) override;
    antlrcpp::Any visitCapture(OrlinParser::CaptureContext* context) override;
    antlrcpp::Any visitTableconstructor(OrlinParser::TableconstructorContext* context) override;
    antlrcpp::Any visitArrayconstructor(OrlinParser::ArrayconstructorContext* context) override;
    antlrcpp::Any visitEntrylist(OrlinParser::EntrylistContext* context) override;
    antlrcpp::Any visitEntry(OrlinParser::EntryContext* context) override;
    antlrcpp::Any visitFieldlist(OrlinParser::FieldlistContext* context) override;
    antlrcpp::Any visitField(OrlinParser::FieldContext* context) override;
    antlrcpp::Any visitOperatorComparison(OrlinParser::OperatorComparisonContext* context) override;
    antlrcpp::Any visitOperatorAddSub(OrlinParser::OperatorAddSubContext* context) override;
    antlrcpp::Any visitOperatorMulDivMod(OrlinParser::OperatorMulDivModContext* context) override;
    antlrcpp::Any visitOperatorShift(OrlinParser::OperatorShiftContext* context) override;
    antlrcpp::Any visitOperatorUnary(OrlinParser::OperatorUnaryContext* context) override;
    antlrcpp::Any visitOperatorUnaryPostStat(OrlinParser::OperatorUnaryPostStatContext* context) override;
    antlrcpp::Any visitOperatorUnaryPost(OrlinParser::OperatorUnaryPostContext* context) override;
    antlrcpp::Any visitOperatorRange(OrlinParser::OperatorRangeContext* context) override;
    antlrcpp::Any visitInterpolated_regular_string(OrlinParser::Interpolated_regular_stringContext* context) override;
    antlrcpp::Any visitInterpolated_verbatim_string(OrlinParser::Interpolated_verbatim_stringContext* context) override;
    antlrcpp::Any visitInterpolated_regular_string_part(OrlinParser::Interpolated_regular_string_partContext* context) override;
    antlrcpp::Any visitInterpolated_verbatim_string_part(OrlinParser::Interpolated_verbatim_string_partContext* context) override;
    antlrcpp::Any visitInterpolated_string_expression(OrlinParser::Interpolated_string_expressionContext* context) override;
    antlrcpp::Any visitT_int(OrlinParser::T_intContext* context) override;
    antlrcpp::Any visitT_double(OrlinParser::T_doubleContext* context) override;

    // One VariableDef (a field) or VarDefNode (a local) per declarator of a
    // variable declaration: the typed ones, else the 'var' ones, all with
    // the span of the whole declaration.
    template <class Declaration>
    std::vector<std::unique_ptr<Declaration>> BuildDeclarators(OrlinParser::VariableContext* context);
    // The VarDefNodes of a local variable declaration, one per declarator.
    std::vector<std::unique_ptr<INode>> BuildVarDefNodes(OrlinParser::VariableContext* context);
    // '=' gives an AssignNode; a compound operator the call target.XAssign(value).
    std::unique_ptr<INode> BuildAssignment(antlr4::ParserRuleContext* statement, OrlinParser::AssigntokenContext* op,
                                           OrlinParser::ExpContext* value,
                                           OrlinParser::FunctioncallOrIndexContext* target);
    // '++' and '--': the call target.Inc() or target.Dec().
    std::unique_ptr<INode> BuildIncDec(antlr4::ParserRuleContext* statement,
                                       OrlinParser::OperatorUnaryPostStatContext* op,
                                       OrlinParser::FunctioncallOrIndexContext* target);

private:
    antlrcpp::Any VisitOrEmpty(antlr4::tree::ParseTree* context);
    std::unique_ptr<INode> AsNodePointer(antlr4::tree::ParseTree* context);
    // A written type; a missing one is {10}.
    bpType TypeOf(OrlinParser::TypeContext* context);
    std::unique_ptr<BlockNode> BuildBlock(OrlinParser::BlockContext* context);
    // A block's statements: variable declarations spliced in, null nodes
    // dropped, and (in blocks only) the join of a parenthesised statement to
    // the name before it.
    void AppendStatements(std::vector<INode*>& statements, const std::vector<OrlinParser::StatContext*>& stats,
                          bool join);
    std::vector<std::unique_ptr<INode>> ExplistOf(OrlinParser::ExplistContext* context);
    void AddMethods(ClassDef& owner, const std::vector<OrlinParser::TplfunctionContext*>& templates,
                    const std::vector<OrlinParser::FunctionContext*>& functions, const bpType& ownType);
    std::unique_ptr<INode> BuildOperatorCall(antlr4::ParserRuleContext* context, OrlinParser::ExpContext* left,
                                             OrlinParser::ExpContext* right, const char* method);
    std::unique_ptr<INode> BuildStringNode(antlr4::ParserRuleContext* literal,
                                           const std::vector<antlr4::ParserRuleContext*>& parts, bool wide,
                                           bool verbatim);

    uint32_t ownClassNumber = 0;
    uint32_t* classNumber = &ownClassNumber;
};
