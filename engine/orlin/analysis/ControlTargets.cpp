// Where return, break and continue lead: the control stack read from the
// innermost entry outwards. A function literal is a wall for break and
// continue; a return belongs to the nearest function of either kind.

#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/SymbolTable.h"

namespace {

bool IsLoop(const INode* node) {
    return node->tag == kTagWhileNode || node->tag == kTagForeachNode || node->tag == kTagForNode;
}

} // namespace

// Passes over loops and switches until it meets a function of either kind, which then judges the
// returned type itself.
void CompileContext::CheckReturn(const INode* node, const bpType& type) {
    for (auto entry = controlStack.rbegin(); entry != controlStack.rend(); ++entry) {
        if ((*entry)->tag == kTagFunctionNode) {
            static_cast<FunctionNode*>(*entry)->ExpectReturn(type, *this, node);
            return;
        }
        if ((*entry)->tag == kTagFunctionDef) {
            static_cast<FunctionDef*>(*entry)->ExpectReturn(type, *this, node);
            return;
        }
    }
    AddError(node, "Can't return anything");
}

INode* CompileContext::BreakTarget(const INode* node) {
    for (auto entry = controlStack.rbegin(); entry != controlStack.rend(); ++entry) {
        // Stops at the literal even when a loop encloses it, so such a break ends in the error
        // below.
        if ((*entry)->tag == kTagFunctionNode) break;
        if ((*entry)->tag == kTagSwitchNode || IsLoop(*entry)) return *entry;
    }
    AddError(node, "Can't break anything");
    return nullptr;
}

INode* CompileContext::ContinueTarget(const INode* node) {
    for (auto entry = controlStack.rbegin(); entry != controlStack.rend(); ++entry) {
        if ((*entry)->tag == kTagFunctionNode) break;
        // Switches are passed over: a continue in a switch inside a while gives the while.
        if (IsLoop(*entry)) return *entry;
    }
    AddError(node, "Can't continue anything");
    return nullptr;
}

// The first return fixes the type of the literal, and later ones must convert to it. If the first
// returns an int, the next is checked against int.
void FunctionNode::ExpectReturn(const bpType& value, CompileContext& context, const INode* node) {
    if (returnTypeKnown == 0) {
        returnType = value;
        returnTypeKnown = 1;
        return;
    }
    context.ExpectType(&returnType, &value, node, false);
}

void FunctionDef::ExpectReturn(const bpType& value, CompileContext& context, const INode* node) {
    // An inferred return type is settled by the first return, after which the kind is no longer
    // the inferred one.
    if (returnType.kind == kTypeInfer) {
        returnType = value;
        return;
    }
    const bpType* expected = &returnType;
    // Until BuildStateMachine stores originalBody, the body is still the written one, so a
    // coroutine with one type argument returns that argument's type. Afterwards the body returns
    // the state-machine object, and the whole declared type is expected.
    if (originalBody == nullptr && returnType.kind != kTypeVoid) {
        const bool yields = returnType.name == kSymCoroutine || returnType.name == kSymEnumerable;
        if (yields && returnType.args.size() == 1) expected = &returnType.args[0];
        else if (returnType.name == kSymCoroutineVoid) expected = &VoidType;
    }
    context.ExpectType(expected, &value, node, false);
}
