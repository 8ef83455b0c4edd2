// The check of one function in its class: its scope with the receiver and
// the parameters, a constructor's list of field initialisations and
// constructor calls (and the implicit call of the base class's
// constructor), the body, and the rule that an ordinary function with a
// value to return returns on every path. A function is checked once.

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/LiteralNodes.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/StatementNodes.h"
#include "orlin/analysis/SymbolTable.h"

#include <string_view>

namespace {

// Compares the type's name symbol and leaves its kind aside. Check uses the answer to let a
// function with such a return type end without a return statement.
bool IsCoroutineTyped(const bpType& returnType) {
    return returnType.name == kSymCoroutineVoid || returnType.name == kSymCoroutine ||
           returnType.name == kSymEnumerable;
}

bool IsEnumerationName(int16_t name) {
    return name == kSymEnumerable || name == kSymEnumerator;
}

// Gives a constructor its "this", which is not among its params. The slot comes after the last
// parameter: with two parameters in slots 0 and 1, the receiver takes slot 2.
void DeclareReceiver(FunctionDef& function, CompileContext& context) {
    auto* self = new VarDefNode(function.span);
    self->name = kSymThis;
    self->type = new bpType(kTypeClass);
    self->type->name = function.owner != nullptr ? function.owner->name : 0;
    self->slot = static_cast<int32_t>(function.params.size());
    // The function owns this node, and a second pass of Check makes a new one, so the earlier one
    // is released here before the pointer is overwritten.
    delete function.thisDecl;
    function.thisDecl = self;
    self->type->Resolve(context, &function);
    if (!context.localScopes.empty()) context.localScopes.back()->FindOrInsert(kSymThis) = self;
}

IndexNode* ThisMember(int16_t name, const SourceSpan& span) {
    auto* self = new VarNode(span);
    self->name = kSymThis;
    self->noMemberLookup = 1;
    auto* member = new StringVarNode(span);
    member->name = name;
    auto* access = new IndexNode(span);
    access->isMember = 1;
    access->object = self;
    access->index = member;
    return access;
}

// An entry that names a field or property: its arguments initialise it.
void InitialiseMember(FunctionDef& function, SuperCall& entry, INode* member, CompileContext& context) {
    if (entry.args.empty() || entry.args.front() == nullptr) {
        context.AddError(&function, FormatMessage("initializer of %s needs a value", SymbolName(entry.name)));
        return;
    }
    // Several values mean a construction: an entry pos(1, 2) for a member of type T turns into
    // this.pos = new T(1, 2). The arguments move into the new node, which leaves the entry with
    // exactly one argument.
    if (entry.args.size() > 1) {
        auto* made = new NewNode(entry.args.front()->span);
        const bpType* type = member->GetType();
        made->type = bpType(kTypeClass);
        made->type.name = InternSymbol(type != nullptr ? TypeToString(*type, false) : std::string());
        made->args = std::move(entry.args);
        entry.args = {made};
    }
    INode*& first = entry.args.front();
    // The assignment replaces the argument inside the entry. When the function is checked again
    // after the coroutine rewrite, the tag shows that the work is done, and the entry is not
    // wrapped a second time.
    if (first->tag != kTagAssignNode) {
        auto* assign = new AssignNode(first->span);
        assign->target = ThisMember(entry.name, first->span);
        assign->value = first;
        first = assign;
    }
    first->Check(context);
}

// Answers whether a constructor call was found. Field initialisers and names that do not resolve
// leave the answer false, so the caller still checks the implicit base construction.
bool CheckSubconstructors(FunctionDef& function, CompileContext& context) {
    ClassDef* owner = function.owner;
    bool calledConstructor = false;
    for (SuperCall& entry : function.subconstructors) {
        // Members are looked up before constructors, so an entry whose name fits both a field and
        // the base class initialises the field.
        INode* member = owner != nullptr ? owner->FindMethod(entry.name, &context) : nullptr;
        if (member != nullptr && (member->tag == kTagVariableDef || member->tag == kTagFieldDef)) {
            InitialiseMember(function, entry, member, context);
            continue;
        }
        ClassDef* constructed = nullptr;
        // "this" hands over to another constructor of the same class; any other name has to be
        // that of the direct base, and a class further up is not accepted.
        if (entry.name == kSymThis) constructed = owner;
        else if (owner != nullptr && owner->baseClass != nullptr && entry.name == owner->baseClass->name)
            constructed = owner->baseClass;
        if (constructed == nullptr) {
            context.AddError(&function, FormatMessage("can't resolve %s", entry.name >= 0 ? SymbolName(entry.name) : ""));
            continue;
        }
        if (calledConstructor)
            context.AddError(entry.args.empty() ? static_cast<INode*>(&function) : entry.args.front(),
                             "already has a superconstructor");
        for (INode* argument : entry.args)
            if (argument != nullptr) argument->Check(context);
        std::vector<NewInitializer> none;
        constructed->CheckConstruction(context, entry.args, none, &function);
        calledConstructor = true;
    }
    return calledConstructor;
}

void CheckImplicitBaseConstruction(FunctionDef& function, CompileContext& context) {
    ClassDef* owner = function.owner;
    ClassDef* base = owner != nullptr ? owner->baseClass : nullptr;
    if (base == nullptr || base->name == kSymObject || IsEnumerationName(base->name)) return;
    if (base->templateOrigin != nullptr && IsEnumerationName(base->templateOrigin->name)) return;
    std::vector<INode*> noArguments;
    std::vector<NewInitializer> none;
    base->CheckConstruction(context, noArguments, none, &function);
}

// Has to run after the body's check, which sets isCoroutine, and before the missing-return test,
// which the new return type passes through IsCoroutineTyped. The last entry of type.args is the
// return type as well and has to follow.
void FixActionPartReturn(FunctionDef& function, CompileContext& context) {
    if (function.isCoroutine == 0) return;
    const std::string_view name = SymbolName(function.name);
    if (name.substr(0, 4) != "__ap") return;
    function.returnType = bpType(kTypeClass);
    function.returnType.name = kSymCoroutineVoid;
    function.returnType.Resolve(context, &function);
    if (!function.type.args.empty()) function.type.args.back() = function.returnType;
}

} // namespace

bool FunctionDef::Check(CompileContext& context) {
    if (!typeParams.empty() || nativeEntry != nullptr || isChecking != 0) return true;
    // Stays set when the check is over. A check that comes back to this function while its body is
    // being checked, as with recursion, returns at once instead of looping.
    isChecking = 1;
    context.controlStack.push_back(this);
    context.PushScope(true);
    if (functionKind == kFunctionConstructor) DeclareReceiver(*this, context);
    for (size_t i = 0; i < params.size(); ++i) {
        bpParam* param = params[i];
        if (param == nullptr) continue;
        param->type.Resolve(context, param);
        param->Declare(context, static_cast<int32_t>(i));
    }
    // The parameters are declared by now because the entries' arguments may name them.
    const bool calledConstructor = CheckSubconstructors(*this, context);
    if (functionKind == kFunctionConstructor && !calledConstructor) CheckImplicitBaseConstruction(*this, context);
    if (body != nullptr) body->Check(context);
    FixActionPartReturn(*this, context);
    if (functionKind == kFunctionPlain && body != nullptr && returnType.kind != kTypeVoid && !body->AlwaysReturns() &&
        !IsCoroutineTyped(returnType))
        context.AddError(this, "must return something");
    context.PopScope();
    context.controlStack.pop_back();
    // A function that already has a rewrite record is not rewritten again; this also ends the
    // second pass started below.
    if (isCoroutine == 0 || stateMachine != nullptr) return true;
    if (owner != nullptr && std::string_view(SymbolName(owner->name)).find("orStateMachine") != std::string_view::npos)
        return true;
    if (!BuildStateMachine(context)) return false;
    // The body now only creates the state-machine object.
    isChecking = 0;
    return Check(context);
}

void bpParam::Declare(CompileContext& context, int32_t index) {
    context.DeclareSlot(this, &type, index, name);
}

// captureIndex is -1 until Resolve has set it, so Resolve has to run first.
void bpCapture::Declare(CompileContext& context) {
    context.DeclareSlot(this, &type, captureIndex, name);
}
