// The part of body checking that declares and scopes names: function
// bodies open a function scope with the parameters as slots, branches and
// loop bodies open statement scopes (a plain nested block opens none), and
// break and continue find their targets. Expressions are left to their own
// checks.

#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/StatementNodes.h"

namespace {

// Gives a branch or loop body a statement scope of its own, so a name declared in one arm does not
// reach the other or the code after it. A null body, such as a missing else, opens no scope at
// all.
void CheckInScope(INode* body, CompileContext& context) {
    if (body == nullptr) return;
    context.PushScope(false);
    body->Check(context);
    context.PopScope();
}

void CheckIfPresent(INode* node, CompileContext& context) {
    if (node != nullptr) node->Check(context);
}

} // namespace

void bpParam::Declare(CompileContext& context, int32_t index) {
    context.DeclareSlot(this, &type, index, name);
}

void bpCapture::Declare(CompileContext& context) {
    context.DeclareSlot(this, &type, captureIndex, name);
}

// A generic function, one without a body and one already being checked all answer true without a
// walk. isChecking breaks the recursion when checking the body leads back to this same function.
// While the body is checked, the function sits on the control stack, where InnermostFunction in
// the call checks finds it.
bool FunctionDef::Check(CompileContext& context) {
    if (!typeParams.empty() || body == nullptr || isChecking != 0) return true;
    isChecking = 1;
    context.controlStack.push_back(this);
    context.PushScope(true);
    // The slot number is the position in the list, so a null entry leaves a gap: with the second
    // of three missing, the third still gets slot 2.
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i] != nullptr) params[i]->Declare(context, static_cast<int32_t>(i));
    body->Check(context);
    context.PopScope();
    context.controlStack.pop_back();
    isChecking = 0;
    return true;
}

bool BlockNode::Check(CompileContext& context) {
    for (INode* statement : statements) CheckIfPresent(statement, context);
    return true;
}

bool VarDefNode::Check(CompileContext& context) {
    // The type tests that declare a binding ('is', 'as') are expressions
    // with checks of their own.
    if (tag != kTagVarDefNode) return true;
    // The type is resolved first because the initializer is checked against it as the expected
    // type. The initializer's check stands on the left of the &&, so it runs even when the type
    // did not resolve.
    bool ok = true;
    if (type != nullptr) ok = type->Resolve(context, this);
    if (init != nullptr) {
        context.PushExpectedType(type);
        ok = init->Check(context) && ok;
        context.PopExpectedType();
    }
    // Declared after the initializer is checked, so the initializer cannot see the new name. It is
    // declared even after a failure, so later uses of it still find a declaration.
    context.DeclareLocal(this, name);
    return ok;
}

bool BranchNode::Check(CompileContext& context) {
    CheckIfPresent(condition, context);
    CheckInScope(thenBody, context);
    CheckInScope(elseBody, context);
    return true;
}

bool WhileNode::Check(CompileContext& context) {
    CheckIfPresent(condition, context);
    context.controlStack.push_back(this);
    CheckInScope(body, context);
    context.controlStack.pop_back();
    return true;
}

bool ForNode::Check(CompileContext& context) {
    // This outer scope holds the names from the init statements, so the condition, the step and
    // the body can all see them. The body gets a second scope inside it.
    context.PushScope(false);
    for (INode* statement : init) CheckIfPresent(statement, context);
    CheckIfPresent(condition, context);
    CheckIfPresent(step, context);
    context.controlStack.push_back(this);
    CheckInScope(body, context);
    context.controlStack.pop_back();
    context.PopScope();
    return true;
}

bool ForeachNode::Check(CompileContext& context) {
    // Checked before the scope opens, so the collection expression cannot name the loop variable.
    // The body needs no CheckInScope, because it shares the scope that holds that variable.
    CheckIfPresent(collection, context);
    context.controlStack.push_back(this);
    context.PushScope(false);
    context.DeclareForeachSlot(&varType, this, varName);
    CheckIfPresent(body, context);
    context.PopScope();
    context.controlStack.pop_back();
    return true;
}

bool SwitchNode::Check(CompileContext& context) {
    CheckIfPresent(value, context);
    context.controlStack.push_back(this);
    for (INode* body : caseBodies) CheckInScope(body, context);
    CheckInScope(defaultBody, context);
    context.controlStack.pop_back();
    return true;
}

bool BreakNode::Check(CompileContext& context) {
    // The target is kept on the node; a null one, when nothing suitable encloses the break, makes
    // the check fail.
    target = context.BreakTarget(this);
    return target != nullptr;
}

bool ContinueNode::Check(CompileContext& context) {
    target = context.ContinueTarget(this);
    return target != nullptr;
}
