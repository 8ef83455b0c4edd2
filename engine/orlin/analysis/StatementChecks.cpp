// Statement checks and the scoping of the language: branches, loop bodies
// and case bodies open statement scopes (a plain nested block opens none),
// loops and switches stand on the control stack for break and continue, a
// foreach declares its loop variable for the body, and a block stops at its
// first failing statement.

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"

#include <optional>

namespace {

void CheckInScope(INode* body, CompileContext& context) {
    if (body == nullptr) return;
    context.PushScope(false);
    body->Check(context);
    context.PopScope();
}

void MarkCoroutine(CompileContext& context) {
    for (auto at = context.controlStack.rbegin(); at != context.controlStack.rend(); ++at) {
        if ((*at)->tag != kTagFunctionDef) continue;
        static_cast<FunctionDef*>(*at)->isCoroutine = 1;
        return;
    }
}

const bpType* LastArgument(const INode* member) {
    if (member == nullptr) return nullptr;
    const bpType* type = const_cast<INode*>(member)->GetType();
    if (type == nullptr || type->args.empty()) return nullptr;
    return &type->args.back();
}

} // namespace

bool BlockNode::Check(CompileContext& context) {
    for (INode* statement : statements) {
        if (statement == nullptr) continue;
        if (!statement->Check(context)) return false;
        if (statement->isExecutable == 0) context.AddError(statement, "statement is not executable");
    }
    return true;
}

bool BlockNode::AlwaysReturns() {
    for (INode* statement : statements)
        if (statement != nullptr && (statement->tag == kTagReturnNode || statement->AlwaysReturns())) return true;
    return false;
}

bool BranchNode::Check(CompileContext& context) {
    if (condition == nullptr) return false;
    condition->Check(context);
    bool outcome = false;
    if (condition->tag == kTagIsNode && static_cast<IsNode*>(condition)->StaticResult(outcome)) {
        // Only the branch that can run is checked.
        CheckInScope(outcome ? thenBody : elseBody, context);
        return true;
    }
    CheckInScope(thenBody, context);
    CheckInScope(elseBody, context);
    bpType condition_type(kTypeBool);
    context.ExpectType(&condition_type, condition->GetType(), condition, false);
    return true;
}

bool BranchNode::AlwaysReturns() {
    if (elseBody == nullptr || thenBody == nullptr) return false;
    return thenBody->AlwaysReturns() && elseBody->AlwaysReturns();
}

bool WhileNode::Check(CompileContext& context) {
    if (condition == nullptr) return false;
    context.controlStack.push_back(this);
    condition->Check(context);
    CheckInScope(body, context);
    context.controlStack.pop_back();
    return true;
}

bool ForNode::Check(CompileContext& context) {
    context.controlStack.push_back(this);
    context.PushScope(false);
    auto leave = [&](bool result) {
        context.PopScope();
        context.controlStack.pop_back();
        return result;
    };
    for (INode* statement : init)
        if (statement != nullptr && !statement->Check(context)) return leave(false);
    if (condition != nullptr && !condition->Check(context)) return leave(false);
    if (step != nullptr && !step->Check(context)) return leave(false);
    if (condition != nullptr) context.ExpectType(&BoolType, condition->GetType(), condition, false);
    if (body != nullptr) body->Check(context);
    return leave(true);
}

namespace {

// The enumeration protocol: GetEnumerator, then MoveNext and Current of
// what it returns. True when it applies.
// An engine class's type made once for the whole run: the builtin table
// only names an instance it makes, so the run keeps it as well.
void ResolveForRun(bpType& type, INode* node) {
    const int16_t instanceName = InternSymbol(TypeToString(type, true));
    const bool existed = BuiltinClassTable().Find(instanceName) != nullptr;
    CompileContext engine;
    engine.isLibraryUnit = true;
    type.Resolve(engine, node);
    if (!existed && type.classDef != nullptr && type.classDef->templateOrigin != nullptr)
        KeepForRun(type.classDef);
}

bool ChooseEnumerator(ForeachNode& loop, ClassDef* owner, const bpType*& declared, CompileContext& context) {
    loop.getEnumeratorMember = owner != nullptr ? owner->FindMethod(kSymGetEnumerator, &context) : nullptr;
    loop.moveNextMember = nullptr;
    loop.currentMember = nullptr;
    const bpType* enumerator = LastArgument(loop.getEnumeratorMember);
    // An engine class's enumerator type names the library's class, which
    // comes after the engine's declarations: it is resolved on first use, as
    // the engine's declarations are, its instance made for the run. Made
    // among the classes of the unit that first loops, it went with that unit
    // and the engine class kept pointing at it.
    if (enumerator != nullptr && enumerator->classDef == nullptr && enumerator->kind == kTypeClass) {
        if (owner->isNative != 0)
            ResolveForRun(*const_cast<bpType*>(enumerator), loop.collection);
        else
            const_cast<bpType*>(enumerator)->Resolve(context, loop.collection);
    }
    if (enumerator == nullptr || enumerator->classDef == nullptr) return false;
    loop.moveNextMember = enumerator->classDef->FindMethod(kSymMoveNext, &context);
    loop.currentMember = enumerator->classDef->FindMethod(kSymCurrent, &context);
    if (loop.moveNextMember == nullptr || loop.currentMember == nullptr) return false;
    if (loop.currentMember->tag == kTagFieldDef) {
        loop.varType = static_cast<FieldDef*>(loop.currentMember)->type;
        declared = &loop.varType;
    }
    return true;
}

void ChooseIndexer(ForeachNode& loop, ClassDef* owner, const bpType*& declared, CompileContext& context) {
    loop.lenMember = owner != nullptr ? owner->FindMethod(kSymLen, &context) : nullptr;
    loop.indexMember = owner != nullptr ? owner->FindMethod(kSymIndex, &context) : nullptr;
    if (loop.indexMember != nullptr && loop.indexMember->tag == kTagOverloadNode) {
        auto* set = static_cast<OverloadNode*>(loop.indexMember);
        IntNode zero;
        std::vector<INode*> list;
        if (!set->functions.empty() && set->functions.front() != nullptr && set->functions.front()->isStatic == 0)
            list.push_back(loop.collection);
        list.push_back(&zero);
        loop.indexMember = set->FindExact(list);
    }
    const bpType* element = LastArgument(loop.indexMember);
    if (loop.lenMember == nullptr || element == nullptr) {
        context.AddError(loop.collection, "can't enumerate: no Len or no IndexInt member");
        return;
    }
    loop.varType = *element;
    declared = &loop.varType;
}

} // namespace

bool ForeachNode::Check(CompileContext& context) {
    if (collection == nullptr || !collection->Check(context)) return false;
    context.controlStack.push_back(this);
    const bpType* collectionType = collection->GetType();
    varType = collectionType != nullptr ? *collectionType : bpType();
    ClassDef* owner = varType.classDef;
    // A literal's text has the shared string type, whose class is the
    // kind's.
    if (owner == nullptr && varType.kind == kTypeString)
        if (ClassDef* const* strings = KindClassTable().Find(kTypeString)) owner = *strings;
    const bpType* declared = nullptr;
    switch (varType.kind) {
    case kTypeArray:
        // The variable takes the elements: its type is theirs, for every
        // reader of the loop (completion among them), as for the others.
        if (owner != nullptr) varType = owner->elementType;
        declared = &varType;
        break;
    case kTypeRange:
        varType = IntType;
        declared = &IntType;
        break;
    case kTypeString:
    case kTypeClass:
    case kTypeClassValue:
        if (!ChooseEnumerator(*this, owner, declared, context)) ChooseIndexer(*this, owner, declared, context);
        break;
    default:
        context.AddError(collection, "can't enumerate");
        break;
    }
    // The loop variable hides a same-named slot of the enclosing scope (a
    // parameter, say) for the body; that slot is back after the loop.
    std::optional<SlotEntry> hidden;
    if (!context.slotScopes.empty())
        if (const SlotEntry* earlier = context.slotScopes.back()->Find(varName)) hidden = *earlier;
    if (hidden.has_value()) context.RemoveSlot(varName);
    context.DeclareForeachSlot(declared != nullptr ? declared : &varType, this, varName);
    CheckInScope(body, context);
    context.RemoveSlot(varName);
    if (hidden.has_value()) context.slotScopes.back()->FindOrInsert(varName) = *hidden;
    context.controlStack.pop_back();
    return true;
}

bool SwitchNode::Check(CompileContext& context) {
    context.controlStack.push_back(this);
    auto leave = [&](bool result) {
        context.controlStack.pop_back();
        return result;
    };
    if (value == nullptr) {
        context.AddError(this, "requires a value");
        return leave(false);
    }
    if (!value->Check(context)) return leave(false);
    valueType = value->GetType();
    const uint8_t kind = valueType != nullptr ? valueType->kind : kTypeVoid;
    if (kind != kTypeInt && kind != kTypeEnum && kind != kTypeString)
        context.AddError(value, FormatMessage("can't switch on type %s",
                                              valueType != nullptr ? TypeToString(*valueType) : "void"));
    for (std::vector<INode*>& labels : caseLabels) {
        for (INode* label : labels) {
            if (label == nullptr) {
                context.AddError(this, "case requires a value");
                continue;
            }
            if (!label->Check(context)) return leave(false);
            context.ExpectType(valueType, label->GetType(), label, false);
            bool constant = true;
            if (kind == kTypeInt) constant = label->tag == kTagIntNode || label->tag == kTagCharNode;
            else if (kind == kTypeString) constant = label->tag == kTagStringNode;
            else if (kind == kTypeEnum)
                constant = label->tag == kTagIndexNode && static_cast<IndexNode*>(label)->member != nullptr &&
                           static_cast<IndexNode*>(label)->member->tag == kTagIntNode;
            if (!constant) context.AddError(label, "switch value must not be calculated");
        }
    }
    for (INode* body : caseBodies) CheckInScope(body, context);
    CheckInScope(defaultBody, context);
    return leave(true);
}

bool ReturnNode::Check(CompileContext& context) {
    if (value != nullptr && !value->Check(context)) return false;
    if (isYield != 0) MarkCoroutine(context);
    context.CheckReturn(this, value != nullptr && value->GetType() != nullptr ? *value->GetType() : VoidType);
    return true;
}

bool BreakNode::Check(CompileContext& context) {
    if (isYield != 0) {
        MarkCoroutine(context);
        return true;
    }
    target = context.BreakTarget(this);
    return true;
}

bool ContinueNode::Check(CompileContext& context) {
    target = context.ContinueTarget(this);
    return true;
}
