// Object locals that borrow an array's element: `Body c = bodies[j]` in a
// function that nothing can let go of an object in, or `Shape s =
// shapes[i]` of an array the function made and keeps to itself. Such a
// local takes no reference and gives none back, so the add-reference and
// the release of each pass disappear.
//
// An object local otherwise holds its value until it is declared again or
// the function returns, so a borrowing local must leave every object alive
// at least as long, or destructors would run at other times with the passes
// on and off.
//
// Of an array parameter (its caller holds it across the call), the whole
// body must be quiet. Letting go needs one of: a call that may run script
// code (any method or function of a script, an engine native, a
// constructor, a wait), a store of a reference or a text (the old value's
// release may run a destructor), an object, text or struct local (released
// at the return), a yield, or a closure. The walk accepts only what can do
// none of these: literals, names, field and array reads, stores of numbers,
// the inline operators of numbers, the Math natives of numbers, blocks,
// branches and loops, returns of numbers, and the borrowing locals.
//
// Of an array local, calls may run: the local is declared at the body's
// top level by a new array, and every use of it reads or stores an element,
// so no other code ever reaches the array, and the function lets go of it
// only at its return. Its elements are stored only in statements before
// the one that declares the borrowing local, so nothing replaces an element
// while the local names it. At a return, and in the unwinding after a
// failure, the local takes its reference back before the locals are
// released (ReleaseObjectLocals, UnwindScriptFrames), so the element's
// destructor runs where it would without the borrow. No closure or yield
// may be in such a body: either could keep a local past its frame.

#include "orlin/codegen/BodyEmitterClass.h"

#include "orlin/analysis/SymbolTable.h"
#include "orlin/ir/MirOptimizationLevel.h"

#include <unordered_map>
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

// The name whose element a strong class or interface local is declared
// with (`Body c = bodies[j]`), or null.
VarNode* ElementSourceName(const VarDefNode* node) {
    if (node->modifier != 0 || !node->type || CodeKind(node->type) != kTypeClass || !node->init ||
        node->init->tag != kTagIndexNode)
        return nullptr;
    const auto* access = static_cast<const IndexNode*>(node->init);
    if (access->isMember || !IsElementRead(access) || !access->object || access->object->tag != kTagVarNode)
        return nullptr;
    return static_cast<VarNode*>(access->object);
}

// Whether an array of the type holds elements of the local's own type.
bool HoldsElementsOf(const bpType* arrayType, const VarDefNode* node) {
    const ClassDef* arrayClass = arrayType ? arrayType->classDef : nullptr;
    return arrayClass && arrayClass->isArray && arrayClass->elementType.Equals(*node->type);
}

// A local of an element of an array parameter (a name without a
// declaration, by its index in the signature, not passed by reference).
// The caller holds the array for the whole call.
bool IsCandidate(const VarDefNode* node, const std::vector<bpType>& signature) {
    VarNode* array = ElementSourceName(node);
    if (!array || array->rewrite || array->isRef || array->throughRef || array->wantsRef || array->decl ||
        array->slotOwner || array->classValue || array->enumValue || array->globalAddress ||
        array->slotIndex < 0 || static_cast<size_t>(array->slotIndex) + 1 >= signature.size() ||
        signature[array->slotIndex].isRef)
        return false;
    return HoldsElementsOf(array->GetType(), node);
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

// An object array's local declared by a new array: nothing else holds it.
bool IsFreshArrayLocal(const INode* statement) {
    if (!statement || statement->tag != kTagVarDefNode) return false;
    const auto* node = static_cast<const VarDefNode*>(statement);
    if (node->modifier != 0 || !node->type || !node->init || node->init->tag != kTagNewNode) return false;
    const ClassDef* arrayClass = node->type->classDef;
    return node->type->kind == kTypeArray && arrayClass && arrayClass->isArray &&
           CodeKind(&arrayClass->elementType) == kTypeClass;
}

bool NameIsPlain(const VarNode* name) {
    return !name->rewrite && !name->isRef && !name->wantsRef && !name->throughRef;
}

// Where each node of the body is: its parent and the top-level statement
// it belongs to.
struct TPlace {
    INode* parent;
    size_t statement;
};
using TPlaces = std::unordered_map<const INode*, TPlace>;

// Neither a closure nor a suspension: a closure could keep a local past the
// frame, a suspended frame is left and entered again.
bool KeepsFrameLocals(const INode* node) {
    switch (node->tag) {
    case kTagFunctionNode:
    case kTagCapture:
        return false;
    case kTagFunctionCallNode:
        return !static_cast<const FunctionCallNode*>(node)->suspends;
    case kTagVarNode:
        return !static_cast<const VarNode*>(node)->suspendsCaller;
    case kTagReturnNode:
        return !static_cast<const ReturnNode*>(node)->isYield;
    default:
        return true;
    }
}

bool IsAssignTarget(const INode* node, const TPlaces& places) {
    const INode* parent = places.at(node).parent;
    return parent && parent->tag == kTagAssignNode && static_cast<const AssignNode*>(parent)->target == node;
}

// Of an array local: whether every use reads or stores an element, and the
// last top-level statement that stores one.
struct TArrayUse {
    bool confined = true;
    size_t uses = 0;
    size_t lastStore = 0;
};

void NoteArrayUse(const VarNode* name, const TPlace& place, const TPlaces& places, TArrayUse& use) {
    ++use.uses;
    const INode* parent = place.parent;
    if (!NameIsPlain(name) || !parent || parent->tag != kTagIndexNode) {
        use.confined = false;
        return;
    }
    const auto* access = static_cast<const IndexNode*>(parent);
    if (access->object != name || !IsElementRead(access)) {
        use.confined = false;
        return;
    }
    if (!access->isAssignTarget && !access->isRef && !access->wantsRef && !IsAssignTarget(access, places))
        return;
    // Written, or passed by reference to a call, which may write it before
    // it returns: either ends within its statement.
    const INode* user = places.at(access).parent;
    if (!user || (user->tag != kTagAssignNode && user->tag != kTagFunctionCallNode)) use.confined = false;
    use.lastStore = std::max(use.lastStore, place.statement);
}

// The array local whose element a local is declared with, or null.
const VarDefNode* ElementArrayLocal(const VarDefNode* node) {
    const VarNode* array = node->tag == kTagVarDefNode ? ElementSourceName(node) : nullptr;
    if (!array || !NameIsPlain(array) || !array->decl || array->decl->tag != kTagVarDefNode) return nullptr;
    const auto* declaration = static_cast<const VarDefNode*>(array->decl);
    return HoldsElementsOf(declaration->type, node) ? declaration : nullptr;
}

// A borrowing local keeps its value as declared: never assigned, never
// passed by reference.
bool OnlyRead(const VarDefNode* local, const TPlaces& places) {
    for (const VarNode* use : local->uses) {
        const auto found = places.find(use);
        if (found == places.end() || !NameIsPlain(use) || IsAssignTarget(use, places)) return false;
    }
    return true;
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

std::unordered_set<const VarDefNode*> LocalArrayBorrowingLocals(INode* body) {
    std::unordered_set<const VarDefNode*> borrowed;
    if (MirOptimizationLevel() < 2 || !body || body->tag != kTagBlockNode) return borrowed;
    std::vector<INode*>& statements = static_cast<BlockNode*>(body)->statements;
    std::unordered_map<const INode*, size_t> arrays;
    for (size_t i = 0; i < statements.size(); ++i)
        if (IsFreshArrayLocal(statements[i])) arrays.emplace(statements[i], i);
    if (arrays.empty()) return borrowed;
    TPlaces places;
    bool keeps = true;
    for (size_t i = 0; i < statements.size() && keeps; ++i) {
        if (!statements[i]) continue;
        statements[i]->Visit(body, [&](INode* parent, INode* node) {
            places.emplace(node, TPlace{parent, i});
            keeps = keeps && KeepsFrameLocals(node);
        });
    }
    if (!keeps) return borrowed;
    std::unordered_map<const INode*, TArrayUse> uses;
    // Each local with the array local it names an element of.
    std::vector<std::pair<const VarDefNode*, const VarDefNode*>> candidates;
    for (const auto& [node, place] : places) {
        if (node->tag == kTagVarNode) {
            const auto* name = static_cast<const VarNode*>(node);
            if (arrays.count(name->decl)) NoteArrayUse(name, place, places, uses[name->decl]);
        } else if (node->tag == kTagVarDefNode) {
            const auto* local = static_cast<const VarDefNode*>(node);
            const VarDefNode* array = ElementArrayLocal(local);
            if (array && arrays.count(array)) candidates.emplace_back(local, array);
        }
    }
    for (const auto& [candidate, array] : candidates) {
        const TArrayUse& use = uses[array];
        const size_t statement = places.at(candidate).statement;
        // Every name that resolved to the array was seen in the walk: none
        // hides where the walk does not look.
        if (use.confined && use.uses == array->uses.size() && statement > arrays.at(array) &&
            statement > use.lastStore && OnlyRead(candidate, places))
            borrowed.insert(candidate);
    }
    return borrowed;
}

} // namespace orlin_body
