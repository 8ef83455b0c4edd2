// Function literals: a plain function of the class being checked where a
// function pointer is wanted, otherwise a generated closure class whose
// fields hold the captured values and whose "Call" hands them, after the
// call's own arguments, to a plain inner literal that took over the body.

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"

#include <cstdio>

namespace literal_forms {

VarNode* Name(int16_t name, const SourceSpan& span) {
    auto* node = new VarNode(span);
    node->name = name;
    return node;
}

// this.member
IndexNode* MemberOfThis(int16_t member, const SourceSpan& span) {
    auto* access = new IndexNode(span);
    access->isMember = 1;
    access->object = Name(kSymThis, span);
    auto* text = new StringVarNode(span);
    text->name = member;
    access->index = text;
    return access;
}

bpParam* Param(int16_t name, const bpType& type, const SourceSpan& span) {
    auto* param = new bpParam(span);
    param->name = name;
    param->type = type;
    return param;
}

bpType ClassType(const ClassDef& owner) {
    bpType type(kTypeClass);
    type.name = owner.name;
    return type;
}

// Kind void on a parameter means its type is still open. A type that fails to resolve is reset to
// this state, so one test covers both cases.
bool IsUntyped(const bpType& type) {
    return type.kind == kTypeVoid;
}

// The field a capture is stored in: a captured "this" cannot be a field
// named "this".
int16_t FieldName(const bpCapture& capture) {
    // Field, constructor parameter and store use this name, while the inner literal's parameter
    // keeps the capture's own name so that the body needs no change.
    static const int16_t kThisField = InternSymbol("_this");
    return capture.name == kSymThis ? kThisField : capture.name;
}

// -1 when the symbol table is full.
int16_t ClosureClassName(CompileContext& context, const std::string& methodValueName) {
    // A receiver type List and a method Add give FunctionNodeList_Add; other literals get a number
    // in hexadecimal, so 26 gives FunctionNode1a.
    if (!methodValueName.empty()) return InternSymbol("FunctionNode" + methodValueName);
    char text[40];
    std::snprintf(text, sizeof text, "FunctionNode%x", ++context.generatedClassNumber);
    return InternSymbol(text);
}

// Passes the captures in the order in which BuildClosure declares the constructor's parameters.
// The names are those of the enclosing scopes, so the node has to be checked where the captured
// variables are visible.
NewNode* Construction(ClassDef& closure, const std::vector<bpCapture*>& captures, const SourceSpan& span) {
    auto* made = new NewNode(span);
    made->type = ClassType(closure);
    for (const bpCapture* capture : captures)
        if (capture != nullptr) made->args.push_back(Name(capture->name, span));
    return made;
}

// The function type of a closure: every parameter's type, then the return
// type.
bpType ClosureType(const std::vector<bpParam*>& params, const bpType& returnType) {
    // Two parameters int and string with a bool result give the args {int, string, bool}; without
    // parameters the result stands alone.
    bpType type(kTypeFunc);
    for (const bpParam* param : params)
        if (param != nullptr) type.args.push_back(param->type);
    type.args.push_back(returnType);
    return type;
}

// The method a method value's call reached, and the text its closure class
// is named by: the receiver's type name, "_", the method's name.
FunctionDef* CalledMethod(INode* body, std::string& nameText) {
    // Works on a body that has been checked, as access->member is read as the method found. When
    // the answer is null, nameText is left as it was and the closure class gets a numbered name.
    if (body != nullptr && body->tag == kTagReturnNode) body = static_cast<ReturnNode*>(body)->value;
    if (body == nullptr || body->tag != kTagFunctionCallNode) return nullptr;
    INode* callee = static_cast<FunctionCallNode*>(body)->callee;
    if (callee == nullptr || callee->tag != kTagIndexNode) return nullptr;
    auto* access = static_cast<IndexNode*>(callee);
    if (access->member == nullptr || access->member->tag != kTagFunctionDef) return nullptr;
    auto* method = static_cast<FunctionDef*>(access->member);
    const bpType* objectType = access->object != nullptr ? access->object->GetType() : nullptr;
    nameText = std::string(objectType != nullptr ? SymbolName(objectType->name) : "") + "_" + SymbolName(method->name);
    return method;
}

// Whether an error was reported after the first `before` messages. A
// literal whose body failed has no type a call could be checked against:
// its check fails too, so that a wrong name is told once, not once more as
// a result type that does not fit.
bool ErrorsSince(const CompileContext& context, size_t before) {
    for (size_t i = before; i < context.errors.size(); ++i)
        if (context.errors[i].level > 0) return true;
    return false;
}

bool IsCall(const INode* body) {
    if (body != nullptr && body->tag == kTagReturnNode) body = static_cast<const ReturnNode*>(body)->value;
    return body != nullptr && body->tag == kTagFunctionCallNode;
}

} // namespace literal_forms

// Searches the slots first (parameters and captures are declared as such), then the locals, each
// from the innermost scope outwards. A slot is accepted as found, while a local without a known
// type is passed over in favour of one further out. sourceIndex is set for slots and stays -1 for
// locals.
bool bpCapture::Resolve(CompileContext& context, const INode* node, int32_t index) {
    captureIndex = index;
    for (auto scope = context.slotScopes.rbegin(); scope != context.slotScopes.rend(); ++scope) {
        const SlotEntry* slot = (*scope)->Find(name);
        if (slot == nullptr) continue;
        if (slot->type != nullptr) type = *slot->type;
        source = slot->owner;
        sourceIndex = slot->index;
        return true;
    }
    for (auto scope = context.localScopes.rbegin(); scope != context.localScopes.rend(); ++scope) {
        INode* const* declaration = (*scope)->Find(name);
        if (declaration == nullptr || *declaration == nullptr) continue;
        source = *declaration;
        const bpType* declared = (*declaration)->GetType();
        if (declared == nullptr || literal_forms::IsUntyped(*declared)) continue;
        type = *declared;
        return true;
    }
    context.AddError(node, FormatMessage("Could not resolve %s for capturing", name >= 0 ? SymbolName(name) : ""));
    return false;
}

// A literal that passes ends in one of three ways: as a plain function through CheckPlain, as a
// construction of the closure class an earlier value of the same method made, or with a closure
// class of its own from BuildClosure. The type expected by the context picks between plain and
// closure, so it has to be pushed before the check.
bool FunctionNode::Check(CompileContext& context) {
    const size_t reported = context.errors.size();
    for (size_t i = 0; i < captures.size(); ++i) {
        if (captures[i] == nullptr) return false;
        // Captures are numbered after the parameters: with two parameters the first capture gets
        // index 2. That matches the order in which the inner literal receives them.
        if (!captures[i]->Resolve(context, this, static_cast<int32_t>(i + params.size()))) return false;
    }
    const bpType* expected = context.expectedType;
    if (isInnerLiteral != 0 || (expected != nullptr && expected->kind == kTypeFuncPtr))
        return CheckPlain(context) && !literal_forms::ErrorsSince(context, reported);
    // The closure is built and the body has moved into the inner literal, so a repeated check has
    // nothing left to do.
    if (innerLiteral != nullptr) return true;
    // "() => expr" where a function without a result is expected runs the
    // expression as a statement; its value goes.
    if (isMethodValue == 0 && expected != nullptr && expected->kind == kTypeFunc && !expected->args.empty() &&
        expected->args.back().kind == kTypeVoid && body != nullptr && body->tag == kTagReturnNode &&
        static_cast<ReturnNode*>(body)->value != nullptr) {
        auto* arrow = static_cast<ReturnNode*>(body);
        auto* statement = new BlockNode(arrow->span);
        statement->statements.push_back(arrow->value);
        arrow->value = nullptr;
        delete arrow;
        body = statement;
    }
    // A single parameter can take its type from the context: where a function with the args {int,
    // bool} is expected, an untyped x becomes int.
    if (params.size() == 1 && params.front() != nullptr) {
        bpParam& only = *params.front();
        if (literal_forms::IsUntyped(only.type) && expected != nullptr && expected->kind == kTypeFunc && !expected->args.empty())
            only.type = expected->args.front();
        if (!literal_forms::IsUntyped(only.type) && !only.type.Resolve(context, &only)) only.type = bpType();
        if (literal_forms::IsUntyped(only.type)) context.AddError(this, "Can't resolve type of param from context");
    } else {
        // With several parameters nothing is inferred here. One left untyped is reported when the
        // inner literal goes through CheckPlain.
        for (bpParam* param : params)
            if (param != nullptr && !literal_forms::IsUntyped(param->type)) param->type.Resolve(context, param);
    }
    std::string methodValueName;
    FunctionDef* method = nullptr;
    // A method value's body is checked in a temporary scope first, because the method its call
    // reaches decides both the name of the closure class and whether one exists already.
    if (isMethodValue != 0 && literal_forms::IsCall(body)) {
        context.PushScope(true);
        for (size_t i = 0; i < params.size(); ++i)
            if (params[i] != nullptr) params[i]->Declare(context, static_cast<int32_t>(i));
        for (bpCapture* capture : captures) capture->Declare(context);
        // The literal is the function its body's return belongs to.
        context.controlStack.push_back(this);
        // The expected type describes the literal, not the result of its body, so it is hidden
        // while the body is checked.
        context.PushExpectedType(nullptr);
        const bool ok = body->Check(context);
        context.PopExpectedType();
        context.controlStack.pop_back();
        context.PopScope();
        if (!ok) return false;
        method = literal_forms::CalledMethod(body, methodValueName);
        if (method != nullptr && method->methodValueClass != nullptr) return ReuseMethodValueClass(*method, context);
    }
    const int16_t closureName = literal_forms::ClosureClassName(context, methodValueName);
    if (closureName < 0) {
        context.AddNamesExhausted(this);
        return false;
    }
    BuildClosure(context, closureName);
    // The next value of this method finds the class here and goes through ReuseMethodValueClass.
    if (method != nullptr) method->methodValueClass = closureClass;
    return !literal_forms::ErrorsSince(context, reported);
}

// A function pointer type marks a literal already checked. BuildClosure relies on this: the inner
// literal is reached through Call's body and then checked again directly, and the early return
// keeps it from being entered in functionLiterals twice.
bool FunctionNode::CheckPlain(CompileContext& context) {
    if (type.kind == kTypeFuncPtr) return true;
    const bpType* expected = context.expectedType;
    const bool fromContext =
        expected != nullptr && expected->kind == kTypeFuncPtr && !expected->args.empty() && isInnerLiteral == 0;
    if (!context.classStack.empty() && context.classStack.back() != nullptr)
        context.classStack.back()->functionLiterals.push_back(this);
    context.controlStack.push_back(this);
    context.PushScope(true);
    int32_t declared = 0;
    std::vector<bpType> parameterTypes;
    for (bpParam* param : params) {
        if (param == nullptr) continue;
        // Every untyped parameter takes the first argument type: the literal
        // is written for a callback of one kind of value.
        if (literal_forms::IsUntyped(param->type) && fromContext) param->type = expected->args.front();
        if (!literal_forms::IsUntyped(param->type) && !param->type.Resolve(context, param)) param->type = bpType();
        if (literal_forms::IsUntyped(param->type)) {
            context.AddError(this, "Can't resolve type of param");
            continue;
        }
        param->Declare(context, declared++);
        parameterTypes.push_back(param->type);
    }
    context.PushExpectedType(nullptr);
    if (body != nullptr) body->Check(context);
    context.PopExpectedType();
    context.PopScope();
    type = bpType(kTypeFuncPtr);
    type.args = std::move(parameterTypes);
    type.args.push_back(returnType);
    context.controlStack.pop_back();
    return true;
}

// Keeps the shared class and makes a new construction with this literal's own captures. The body
// goes because the Call of that class already leads to the method; from then on WrittenBody finds
// the body of the literal that built the class.
bool FunctionNode::ReuseMethodValueClass(FunctionDef& method, CompileContext& context) {
    closureClass = method.methodValueClass;
    delete closureNew;
    closureNew = literal_forms::Construction(*closureClass, captures, span);
    closureNew->Check(context);
    type = literal_forms::ClosureType(params, returnType);
    type.Resolve(context, this);
    delete body;
    body = nullptr;
    return true;
}

// For a literal with parameter x and captured n, the class gets a field n, a constructor that runs
// this.n = n, and Call(this, x) returning inner(x, this.n). inner is a plain literal with
// parameters x and n that holds the written body.
void FunctionNode::BuildClosure(CompileContext& context, int16_t name) {
    auto* inner = new FunctionNode(span);
    inner->isInnerLiteral = 1;
    inner->body = body;
    body = nullptr;
    for (const bpParam* param : params)
        if (param != nullptr) inner->params.push_back(literal_forms::Param(param->name, param->type, param->span));
    innerLiteral = inner;

    auto* closure = new ClassDef();
    closure->isNative = 0;
    closure->name = name;
    closureClass = closure;
    auto* constructor = new FunctionDef(closure, kFunctionConstructor);
    constructor->body = new BlockNode(span);
    closure->constructors = new OverloadNode(constructor);
    closure->constructors->name = closure->name;
    closure->destructor = new FunctionDef(closure, kFunctionDestructor);

    auto* call = new FunctionDef(span);
    call->name = InternSymbol("Call");
    call->owner = closure;
    call->virtualKind = 1;
    call->type = type;
    call->type.kind = kTypeMemFuncPtr;
    call->returnType = returnType;
    // A return type given by the context outranks the literal's own; a void one is inferred
    // further down.
    const bpType* expected = context.expectedType;
    if (expected != nullptr && !expected->args.empty()) call->returnType = expected->args.back();
    call->params.push_back(literal_forms::Param(kSymThis, literal_forms::ClassType(*closure), span));
    closure->methods.push_back(call);

    auto* invocation = new FunctionCallNode(inner->body != nullptr ? inner->body->span : span);
    invocation->callee = inner;
    for (const bpParam* param : params) {
        if (param == nullptr) continue;
        call->params.push_back(literal_forms::Param(param->name, param->type, param->span));
        invocation->args.push_back(literal_forms::Name(param->name, span));
    }
    auto* constructorBody = static_cast<BlockNode*>(constructor->body);
    // Each capture adds one field, one constructor parameter, one store, one parameter of inner
    // and one argument of the call. These lists are matched by position, also with Construction,
    // so their order has to stay the same.
    for (const bpCapture* capture : captures) {
        const int16_t field = literal_forms::FieldName(*capture);
        auto* variable = new VariableDef(capture->span);
        variable->name = field;
        variable->type = new bpType(capture->type);
        variable->modifier = capture->modifier;
        variable->owner = closure;
        closure->variables.push_back(variable);
        constructor->params.push_back(literal_forms::Param(field, capture->type, capture->span));
        auto* store = new AssignNode(span);
        store->target = literal_forms::MemberOfThis(field, span);
        store->value = literal_forms::Name(field, span);
        constructorBody->statements.push_back(store);
        inner->params.push_back(literal_forms::Param(capture->name, capture->type, capture->span));
        invocation->args.push_back(literal_forms::MemberOfThis(field, span));
    }
    auto* result = new ReturnNode(span);
    result->value = invocation;
    auto* callBody = new BlockNode(span);
    callBody->statements.push_back(result);
    call->body = callBody;

    // Types such as Call's receiver refer to the class by name, so it is registered before the
    // checks that resolve them.
    context.classes.FindOrInsert(closure->name) = closure;
    closure->CheckDeclaration(context);
    // A void result may mean that none was written. It is set to kTypeInfer for the check, where
    // the body's returned value can settle it; if nothing did, it goes back to void.
    const bool infers = call->returnType.kind == kTypeVoid;
    if (infers) call->returnType = bpType(kTypeInfer);
    context.PushExpectedType(nullptr);
    closure->Check(context);
    context.PopExpectedType();
    if (call->returnType.kind == kTypeInfer) call->returnType = VoidType;
    returnType = call->returnType;
    if (!call->type.args.empty()) call->type.args.back() = returnType;

    delete closureNew;
    closureNew = literal_forms::Construction(*closure, captures, span);
    closureNew->Check(context);
    context.PushExpectedType(nullptr);
    inner->Check(context);
    context.PopExpectedType();
    // Callers see the literal's own parameters; the captures are not part of the type.
    type = literal_forms::ClosureType(params, returnType);
    type.Resolve(context, this);
}

// Follows the path BuildClosure laid out: the last method's first statement returns a call whose
// callee is the inner literal. Where a step does not fit, for instance before the closure is
// built, the answer is the literal's own body, which may be null.
INode* FunctionNode::WrittenBody() const {
    if (closureClass == nullptr || closureClass->methods.empty()) return body;
    FunctionDef* method = closureClass->methods.back();
    auto* block = method != nullptr ? dynamic_cast<BlockNode*>(method->body) : nullptr;
    if (block == nullptr || block->statements.empty()) return body;
    auto* ret = dynamic_cast<ReturnNode*>(block->statements.front());
    auto* call = ret != nullptr ? dynamic_cast<FunctionCallNode*>(ret->value) : nullptr;
    auto* inner = call != nullptr ? dynamic_cast<FunctionNode*>(call->callee) : nullptr;
    return inner != nullptr ? inner->body : body;
}
