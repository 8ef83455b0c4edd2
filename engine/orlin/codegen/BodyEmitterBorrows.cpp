// Object locals that borrow an array's element: `Body c = bodies[j]` in a
// function that nothing can let go of an object in. Such a local takes no
// reference and gives none back, so the add-reference and the release of
// each pass disappear.
//
// An object local otherwise holds its value until it is declared again or
// the function returns, so a borrowing local must leave every object alive
// at least as long, or destructors would run at other times with the passes
// on and off. Hence the whole body must be quiet, and the array a parameter
// (its caller holds it across the call). Letting go needs one of: a call
// that may run script code (any method or function of a script, an engine
// native, a constructor, a wait), a store of a reference or a text (the old
// value's release may run a destructor), an object, text or struct local
// (released at the return), a yield, or a closure. The walk accepts only
// what can do none of these: literals, names, field and array reads, stores
// of numbers, the inline operators of numbers, the Math natives of numbers,
// blocks, branches and loops, returns of numbers, and the borrowing locals.

#include "orlin/codegen/BodyEmitterClass.h"

#include "orlin/analysis/SymbolTable.h"
#include "orlin/ir/MirOptimizationLevel.h"

#include <unordered_set>

namespace orlin_body {

namespace {

bool AllScalar(const std::vector<bpType>& signature) {
    for (const bpType& type : signature)
        if (!IsScalarKind(CodeKind(&type)) && type.kind != kTypeVoid) return false;
    return true;
}

// An operator of a number or a Math native of numbers: neither runs script
// code nor touches an object.
bool IsPlainCall(FunctionCallNode* call) {
    if (call->suspends || !call->callee || call->callee->tag != kTagIndexNode) return false;
    auto* access = static_cast<IndexNode*>(call->callee);
    FunctionDef* target = Chosen(access->member);
    if (!access->isMember || !target || !target->nativeEntry || !AllScalar(target->type.args)) return false;
    for (INode* arg : call->args)
        if (!arg || !IsScalarKind(KindOf(arg))) return false;
    if (access->GetReceiver())
        return target->functionKind == kFunctionNativeMethod && IsScalarKind(KindOf(access->object));
    static const int16_t kMath = InternSymbol("Math");
    return target->isStatic && target->owner && target->owner->name == kMath;
}

bool IsFieldRead(const IndexNode* access) {
    if (!access->isMember || access->getter || !access->member) return false;
    return access->member->tag == kTagVariableDef || access->member->tag == kTagFieldDef;
}

bool IsElementRead(const IndexNode* access) {
    return IsArrayAccess(access) &&
           (access->isMember || !access->index || access->index->tag != kTagRangeNode);
}

// A strong class or interface local whose value is an element of an
// array parameter (a name without a declaration, by its index in the
// signature, not passed by reference), of the element's own type. The
// caller holds the array for the whole call.
bool IsCandidate(const VarDefNode* node, const std::vector<bpType>& signature) {
    if (node->modifier != 0 || !node->type || CodeKind(node->type) != kTypeClass || !node->init ||
        node->init->tag != kTagIndexNode)
        return false;
    const auto* access = static_cast<const IndexNode*>(node->init);
    if (access->isMember || !IsElementRead(access) || !access->object || access->object->tag != kTagVarNode)
        return false;
    const auto* array = static_cast<const VarNode*>(access->object);
    if (array->rewrite || array->isRef || array->throughRef || array->wantsRef || array->decl ||
        array->slotOwner || array->classValue || array->enumValue || array->globalAddress ||
        array->slotIndex < 0 || static_cast<size_t>(array->slotIndex) + 1 >= signature.size() ||
        signature[array->slotIndex].isRef)
        return false;
    const bpType* type = access->object->GetType();
    const ClassDef* arrayClass = type ? type->classDef : nullptr;
    return arrayClass && arrayClass->isArray && arrayClass->elementType.Equals(*node->type);
}

// Only the elements of an array of objects passed in can be borrowed: a
// function without one needs no walk of its body.
bool HasObjectArrayParameter(const std::vector<bpType>& signature) {
    for (size_t i = 0; i + 1 < signature.size(); ++i) {
        const ClassDef* arrayClass = signature[i].classDef;
        if (!signature[i].isRef && arrayClass && arrayClass->isArray &&
            CodeKind(&arrayClass->elementType) == kTypeClass)
            return true;
    }
    return false;
}

// Whether the node can let go of nothing. Candidates are accepted as they
// stand: all of them borrow when the whole body is quiet.
bool QuietNode(INode* node, const std::vector<bpType>& signature,
               std::unordered_set<const INode*>& plainCallees) {
    switch (node->tag) {
    case kTagIntNode:
    case kTagInt64Node:
    case kTagFloatNode:
    case kTagDoubleNode:
    case kTagBoolNode:
    case kTagCharNode:
    case kTagNullNode:
    case kTagStringVarNode:
    case kTagBreakNode:
    case kTagContinueNode:
    case kTagWhileNode:
    case kTagForNode:
    case kTagTernaryNode:
    case kTagBranchNode:
    case kTagBlockNode:
        return true;
    case kTagVarNode: {
        auto* name = static_cast<VarNode*>(node);
        return !name->suspendsCaller && !name->isRef && !name->wantsRef &&
               (!name->rewrite || IsFieldRead(name->rewrite));
    }
    case kTagIndexNode: {
        auto* access = static_cast<IndexNode*>(node);
        if (access->isOptional || access->isRef || access->wantsRef) return false;
        return IsFieldRead(access) || IsElementRead(access) || plainCallees.count(access) != 0;
    }
    case kTagFunctionCallNode: {
        auto* call = static_cast<FunctionCallNode*>(node);
        if (!IsPlainCall(call)) return false;
        plainCallees.insert(call->callee);
        return true;
    }
    case kTagAssignNode:
        return IsScalarKind(KindOf(static_cast<AssignNode*>(node)->target));
    case kTagVarDefNode: {
        auto* declaration = static_cast<VarDefNode*>(node);
        return IsScalarKind(CodeKind(declaration->type)) || IsCandidate(declaration, signature);
    }
    case kTagReturnNode: {
        auto* done = static_cast<ReturnNode*>(node);
        return !done->isYield && (!done->value || IsScalarKind(KindOf(done->value)));
    }
    default:
        return false;
    }
}

} // namespace

std::unordered_set<const VarDefNode*> BorrowingLocals(INode* body, const std::vector<bpType>& signature) {
    std::unordered_set<const VarDefNode*> borrowed;
    if (MirOptimizationLevel() < 2 || !body || !HasObjectArrayParameter(signature)) return borrowed;
    bool quiet = true;
    std::unordered_set<const INode*> plainCallees;
    std::vector<const VarDefNode*> candidates;
    body->Visit(nullptr, [&](INode*, INode* node) {
        if (!quiet) return;
        quiet = QuietNode(node, signature, plainCallees);
        if (node->tag == kTagVarDefNode && IsCandidate(static_cast<VarDefNode*>(node), signature))
            candidates.push_back(static_cast<VarDefNode*>(node));
    });
    if (quiet) borrowed.insert(candidates.begin(), candidates.end());
    return borrowed;
}

} // namespace orlin_body
