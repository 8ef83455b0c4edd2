// The tree creator's shared steps, the start rules, types and parameters,
// and the contexts that their parents read directly and that give only a
// placeholder when visited on their own.

#include "orlin/frontend/OrlinTreeCreator.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileResult.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/EnumDef.h"
#include "orlin/analysis/ExtensionDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/PrimeHashTable.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/frontend/TreeResults.h"
#include "orlin/frontend/TypeAtTokenTable.h"
#include "orlin/frontend/TypeText.h"

using namespace orlin_tree;

// Lets callers pass a child the parser left out: the empty result stands for it, and no visit sees
// a null context.
antlrcpp::Any OrlinTreeCreator::VisitOrEmpty(antlr4::tree::ParseTree* context) {
    return context != nullptr ? visit(context) : antlrcpp::Any();
}

// An array's element is visited through its entry, which a tree built while
// parsing may have built ahead.
antlrcpp::Any OrlinTreeCreator::visitEntry(OrlinParser::EntryContext* context) {
    return VisitOrEmpty(context->exp());
}

// Ownership of the node passes to the caller; a left-out child gives a null pointer, so callers
// that need a node must test for it.
NodePtr OrlinTreeCreator::AsNodePointer(antlr4::tree::ParseTree* context) {
    return TakeNode(VisitOrEmpty(context));
}

// A missing type gets the same kTypeEnum that visitType gives a type without a name, so later
// steps meet one form of "not written". A caller that wants another default must test for null
// itself, as visitParam does.
bpType OrlinTreeCreator::TypeOf(OrlinParser::TypeContext* context) {
    if (context == nullptr) return bpType(kTypeEnum);
    return TakeStrict<bpType>(visitType(context));
}

// A missing list and an empty one look alike to the caller: both are a NodeList without elements.
NodeList OrlinTreeCreator::ExplistOf(OrlinParser::ExplistContext* context) {
    if (context == nullptr) return NodeList();
    return TakeStrict<NodeList>(visitExplist(context));
}

// ---- start rules

antlrcpp::Any OrlinTreeCreator::visitCompileUnit(OrlinParser::CompileUnitContext* context) {
    // Declarations are gathered by kind, and in source order only within a kind. A script with
    // struct S, class C and interface I, in that order, gives classes I, C, S. The enum and
    // extension loops fill lists of their own, so their place between the others does not change
    // that order.
    CompileResult result;
    for (auto* declaration : context->interfaceDef())
        Append(result.classes, TakeDecl<ClassDef>(visit(declaration)));
    for (auto* declaration : context->classDef()) Append(result.classes, TakeDecl<ClassDef>(visit(declaration)));
    for (auto* declaration : context->enumDef()) Append(result.enums, TakeDecl<EnumDef>(visit(declaration)));
    for (auto* declaration : context->extensionDef())
        Append(result.extensions, TakeDecl<ExtensionDef>(visit(declaration)));
    for (auto* declaration : context->structDef()) Append(result.classes, TakeDecl<ClassDef>(visit(declaration)));
    return antlrcpp::Any(std::move(result));
}

antlrcpp::Any OrlinTreeCreator::visitBlockEof(OrlinParser::BlockEofContext* context) {
    // Only block is filled for a statement list; the lists of classes, enums and extensions stay
    // empty.
    CompileResult result;
    // The result holds a plain pointer, so the owner must let go of the node here; otherwise the
    // block would be freed at the end of this statement.
    result.block = TakeNode(visitBlock(context->block())).release();
    return antlrcpp::Any(std::move(result));
}

antlrcpp::Any OrlinTreeCreator::visitTypeEof(OrlinParser::TypeEofContext* context) {
    return antlrcpp::Any(TypeOf(context->type()));
}

// Without a typelist the result is an empty vector, not an empty Any, so a caller can take the
// same type out of it either way.
antlrcpp::Any OrlinTreeCreator::visitTypes(OrlinParser::TypesContext* context) {
    std::vector<bpType> types;
    if (context->typelist() != nullptr)
        for (auto* type : context->typelist()->type()) types.push_back(TypeOf(type));
    return antlrcpp::Any(std::move(types));
}

// The text form of a function-pointer type: Name<T,...>(A, B).
antlrcpp::Any OrlinTreeCreator::visitTypeList(OrlinParser::TypeListContext* context) {
    // context->type() gives only the direct children, the types in the parentheses. Those in angle
    // brackets sit under typelist and go into the name alone: Name<T>(A, B) has A and B in args,
    // and T only in name.
    bpType result(kTypeFuncPtr);
    for (auto* type : context->type()) result.args.push_back(TypeOf(type));
    std::vector<bpType> typeArgs;
    if (context->typelist() != nullptr)
        for (auto* argument : context->typelist()->type()) typeArgs.push_back(TypeOf(argument));
    // A null pointer, not an empty vector, tells SignatureName that no type arguments were
    // written.
    result.name = SignatureName(TextOf(context->NAME()), context->typelist() != nullptr ? &typeArgs : nullptr);
    return antlrcpp::Any(std::move(result));
}

namespace {

// Entries are keyed by the name's first token, with nothing to tell one text from another. The
// table is process-wide, so the caller must hold the tree lock.
void EnterTypeAt(antlr4::tree::TerminalNode* name, const bpType& type) {
    TypeAtTokenTable().InsertOrAssign(SourceSpan::FromToken(name).firstToken, type);
}

} // namespace

antlrcpp::Any OrlinTreeCreator::visitType(OrlinParser::TypeContext* context) {
    const uint8_t isRef = Present(context->isRef) ? 1 : 0;
    // Without a name there is no token to enter the type at, so the table is left alone; a written
    // ref mark is still kept.
    if (!Present(context->NAME())) return antlrcpp::Any(bpType(kTypeEnum, isRef));
    std::vector<bpType> args;
    for (auto* argument : context->type()) args.push_back(TypeOf(argument));
    // The number of arrs after the name is passed on: two of them give 2, none gives 0.
    bpType type = WrittenType(TextOf(context->NAME()), std::move(args), context->arrs().size(), false);
    // Entered before isRef is set, so the table holds the type without its ref mark. Swapping this
    // with the next line would change what readers of the table see.
    EnterTypeAt(context->NAME(), type);
    type.isRef = isRef;
    return antlrcpp::Any(std::move(type));
}

// Unlike visitType, this reads neither a ref mark nor arrs. It still returns a type when the name
// is missing, and only the table entry is skipped.
antlrcpp::Any OrlinTreeCreator::visitTplname(OrlinParser::TplnameContext* context) {
    bpType type = NamedType(SymbolOf(context->NAME()));
    for (auto* argument : context->type()) type.args.push_back(TypeOf(argument));
    if (Present(context->NAME())) EnterTypeAt(context->NAME(), type);
    return antlrcpp::Any(std::move(type));
}

antlrcpp::Any OrlinTreeCreator::visitParam(OrlinParser::ParamContext* context) {
    auto param = std::make_unique<bpParam>(Present(context->NAME()) ? SourceSpan::FromToken(context->NAME())
                                                                    : SourceSpan::FromContext(context));
    // The null test is needed although TypeOf has its own: a parameter without a type is
    // kTypeVoid, where TypeOf would give kTypeEnum.
    param->type = context->type() != nullptr ? TypeOf(context->type()) : bpType(kTypeVoid);
    // The mark may stand on the parameter or within its type. This only ever sets it, so one that
    // came with the type survives.
    if (Present(context->isRef)) param->type.isRef = 1;
    param->name = SymbolOf(context->NAME());
    return antlrcpp::Any(std::move(param));
}

// Takes a null context, so a caller can pass on a parameter list that was not written and get an
// empty vector.
antlrcpp::Any OrlinTreeCreator::visitParamlist(OrlinParser::ParamlistContext* context) {
    std::vector<std::unique_ptr<bpParam>> params;
    if (context != nullptr)
        for (auto* param : context->param()) params.push_back(TakeDecl<bpParam>(visitParam(param)));
    // The vector owns the parameters, so it is moved into the result: its elements cannot be
    // copied.
    return antlrcpp::Any(std::move(params));
}

// ---- placeholders: contexts their parents read directly

antlrcpp::Any OrlinTreeCreator::visitEnumlist(OrlinParser::EnumlistContext*) {
    // Returns without visiting the children, so nothing beneath is built or entered in the tables
    // by this visit.
    return antlrcpp::Any();
}
antlrcpp::Any OrlinTreeCreator::visitEnumValue(OrlinParser::EnumValueContext*) {
    return antlrcpp::Any();
}
antlrcpp::Any OrlinTreeCreator::visitTplnamelist(OrlinParser::TplnamelistContext*) {
    return antlrcpp::Any();
}
antlrcpp::Any OrlinTreeCreator::visitTypelist(OrlinParser::TypelistContext*) {
    return antlrcpp::Any();
}

antlrcpp::Any OrlinTreeCreator::visitVariableinner_var(OrlinParser::Variableinner_varContext*) {
    // An int, not an empty Any: a test for emptiness tells this placeholder from those above.
    return antlrcpp::Any(0);
}
antlrcpp::Any OrlinTreeCreator::visitVariableinner_type(OrlinParser::Variableinner_typeContext*) {
    return antlrcpp::Any(0);
}
antlrcpp::Any OrlinTreeCreator::visitSubconstructor(OrlinParser::SubconstructorContext*) {
    return antlrcpp::Any(0);
}
antlrcpp::Any OrlinTreeCreator::visitArrs(OrlinParser::ArrsContext*) {
    return antlrcpp::Any(0);
}
antlrcpp::Any OrlinTreeCreator::visitOperatorShift(OrlinParser::OperatorShiftContext*) {
    return antlrcpp::Any(0);
}

// 0L is held as a long, and an Any remembers the type it was given. Asking one of these results
// for an int, as the placeholders just above hold, would not match.
#define TES_NULL_PLACEHOLDER(Name)                                                                                     \
    antlrcpp::Any OrlinTreeCreator::visit##Name(OrlinParser::Name##Context*) {                                         \
        return antlrcpp::Any(0L);                                                                                      \
    }
// Each name must be spelt as the generated parser spells its context, for it forms both the method
// and its argument type: T_case gives visitT_case and T_caseContext. A rule whose visit gains a
// real body must leave this list, or the method is defined twice.
TES_NULL_PLACEHOLDER(Setvariable)
TES_NULL_PLACEHOLDER(Namelist)
TES_NULL_PLACEHOLDER(Elseif)
TES_NULL_PLACEHOLDER(T_case)
TES_NULL_PLACEHOLDER(Default_case)
TES_NULL_PLACEHOLDER(T_case_values)
TES_NULL_PLACEHOLDER(Assigntoken)
TES_NULL_PLACEHOLDER(Functiondef)
TES_NULL_PLACEHOLDER(Capture)
TES_NULL_PLACEHOLDER(Entrylist)
TES_NULL_PLACEHOLDER(Fieldlist)
TES_NULL_PLACEHOLDER(Field)
TES_NULL_PLACEHOLDER(OperatorComparison)
TES_NULL_PLACEHOLDER(OperatorAddSub)
TES_NULL_PLACEHOLDER(OperatorMulDivMod)
TES_NULL_PLACEHOLDER(OperatorUnary)
TES_NULL_PLACEHOLDER(OperatorUnaryPostStat)
TES_NULL_PLACEHOLDER(OperatorUnaryPost)
TES_NULL_PLACEHOLDER(OperatorRange)
TES_NULL_PLACEHOLDER(Interpolated_regular_string)
TES_NULL_PLACEHOLDER(Interpolated_verbatim_string)
TES_NULL_PLACEHOLDER(Interpolated_regular_string_part)
TES_NULL_PLACEHOLDER(Interpolated_verbatim_string_part)
TES_NULL_PLACEHOLDER(Interpolated_string_expression)
#undef TES_NULL_PLACEHOLDER
