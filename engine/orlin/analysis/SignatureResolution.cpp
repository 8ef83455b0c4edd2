// Function types from declarations: the resolved parameter types, the
// receiver first for methods, and the return type last. Constructors,
// destructors and static functions get the receiver and return types their
// kind implies.

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/analysis/SymbolTable.h"

namespace {

bpType ReceiverType(const ClassDef& owner) {
    bpType type(kTypeClass);
    type.name = owner.name;
    return type;
}

bool NamedThis(const std::vector<bpParam*>& params) {
    return !params.empty() && params.front() != nullptr && params.front()->name == kSymThis;
}

bpParam* ThisParam(const ClassDef& owner) {
    auto* self = new bpParam();
    self->name = kSymThis;
    self->type = ReceiverType(owner);
    return self;
}

// Appends without clearing, so the caller must start with empty args. Each type is resolved before
// it is copied; the copy in args would otherwise keep the unresolved form.
void AppendResolvedParams(FunctionDef& function, CompileContext& context) {
    for (bpParam* param : function.params) {
        if (param == nullptr) continue;
        param->type.Resolve(context, &function);
        function.type.args.push_back(param->type);
    }
}

// A class constructor taking an int ends up with args [owner, int, owner]; a struct's becomes
// [owner by reference, int, void].
void ResolveConstructor(FunctionDef& function, ClassDef& owner, CompileContext& context) {
    function.type.kind = kTypeMemFuncPtr;
    if (!NamedThis(function.params)) function.params.insert(function.params.begin(), ThisParam(owner));
    // Must come before AppendResolvedParams, which copies this type into args. NamedThis or the
    // insertion above guarantees that the front entry exists.
    if (owner.isStruct != 0) function.params.front()->type.isRef = 1;
    AppendResolvedParams(function, context);
    if (owner.isStruct != 0) {
        function.returnType = VoidType;
        function.type.args.push_back(VoidType);
    } else {
        function.type.args.push_back(ReceiverType(owner));
        function.returnType = ReceiverType(owner);
        function.returnType.Resolve(context, &function);
    }
    function.type.Resolve(context, &function);
}

void ResolveDestructor(FunctionDef& function, ClassDef& owner, CompileContext& context) {
    if (!NamedThis(function.params)) function.params.push_back(ThisParam(owner));
    function.type.kind = kTypeMemFuncPtr;
    // Written straight into args, so the type has two entries whatever params holds.
    function.type.args.push_back(ReceiverType(owner));
    function.type.args.push_back(ReceiverType(owner));
    function.type.Resolve(context, &function);
    function.returnType = VoidType;
}

} // namespace

void FunctionDef::ResolveSignature(CompileContext& context) {
    if (!typeParams.empty()) {
        // A generic function is resolved per instance, when a call makes one.
        type.kind = isStatic != 0 ? kTypeFuncPtr : kTypeMemFuncPtr;
        // Parameter and return types are copied unresolved; clearing first keeps a repeated call
        // from doubling the list.
        type.args.clear();
        for (const bpParam* param : params)
            if (param != nullptr) type.args.push_back(param->type);
        type.args.push_back(returnType);
        return;
    }
    // The range test relies on the order of the function kinds: whatever lies from the constructor
    // to the static finalizer counts as special.
    const bool special = functionKind >= kFunctionConstructor && functionKind <= kFunctionStaticFinalizer;
    if (special && owner != nullptr) {
        // Filled args also mark a signature that is already resolved, so a second call adds no
        // second receiver or return type.
        if (!type.args.empty()) {
            // A native constructor comes with its signature; the classes it
            // names are looked up for the choice among overloads (a table's
            // object passed for an "object").
            if (functionKind == kFunctionConstructor && nativeEntry != nullptr) type.Resolve(context, this);
            return;
        }
        switch (functionKind) {
        case kFunctionConstructor:
            ResolveConstructor(*this, *owner, context);
            return;
        case kFunctionDestructor:
            ResolveDestructor(*this, *owner, context);
            return;
        default:
            type.kind = kTypeFuncPtr;
            type.args.push_back(VoidType);
            type.Resolve(context, this);
            returnType = VoidType;
            return;
        }
    }
    // Native functions bring their args with them; here only the kind is set and the named types
    // are looked up.
    if (nativeEntry != nullptr) {
        type.kind = functionKind == kFunctionNativeMethod ? kTypeMemFuncPtr : kTypeFuncPtr;
        for (bpParam* param : params)
            if (param != nullptr) param->type.Resolve(context, this);
        type.Resolve(context, this);
        return;
    }
    // A special function without an owner or a native entry leaves with its type untouched.
    if (special) return;
    type.kind = isStatic != 0 ? kTypeFuncPtr : kTypeMemFuncPtr;
    // No receiver is inserted on this path: a method's args start with one only when params
    // already does.
    type.args.clear();
    AppendResolvedParams(*this, context);
    returnType.Resolve(context, this);
    type.args.push_back(returnType);
}

void IFunctionDef::ResolveType(CompileContext& context) {
    type.kind = kTypeMemFuncPtr;
    // Filled args stop a repeated call from appending everything again.
    if (!type.args.empty()) return;
    for (bpParam* param : params) {
        if (param == nullptr) continue;
        param->type.Resolve(context, this);
        // Tested on the resolved type. A lone void parameter and an int result leave args as
        // [int].
        if (param->type.kind != kTypeVoid) type.args.push_back(param->type);
    }
    returnType.Resolve(context, this);
    type.args.push_back(returnType);
}
