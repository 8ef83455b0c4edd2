// Calls in function bodies: script functions and methods, engine functions,
// natives, property accessors, closures, function pointers and interfaces.

#include "orlin/codegen/BodyEmitterClass.h"

#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/DevirtualisedCalls.h"
#include "orlin/codegen/DispatchTables.h"
#include "orlin/codegen/EnumNames.h"
#include "orlin/codegen/ScriptWorld.h"
#include "orlin/ir/MirOptimizationLevel.h"
#include "orlin/runtime/RuntimeNatives.h"

#include <cstdio>

namespace orlin_body {

namespace {

// A receiver that is a value, not an object: what an extension of a
// primitive type is called on.
bool IsValueReceiver(uint8_t kind) { return kind == kTypeString || IsScalarKind(kind); }

} // namespace

bool BodyEmitter::Call(FunctionCallNode* call, MIR_op_t* out) {
    INode* callee = call->callee;
    if (callee && callee->tag == kTagVarNode && static_cast<VarNode*>(callee)->rewrite)
        callee = static_cast<VarNode*>(callee)->rewrite;
    if (!callee) return Refuse(call, "this call");
    if (callee->tag == kTagIndexNode) {
        auto* access = static_cast<IndexNode*>(callee);
        if (access->isMember && access->member && access->member->tag == kTagIFunctionDef)
            return InterfaceCall(call, access, static_cast<IFunctionDef*>(access->member), out);
        FunctionDef* target = Chosen(access->member);
        // A function value kept in a member (this.f(x), a coroutine's
        // hoisted local): a call through the value the member holds.
        if (access->isMember && !target && KindOf(callee) == kTypeFunc) return ClosureCall(call, callee, out);
        if (access->isMember && !target && KindOf(callee) == kTypeFuncPtr) return PointerCall(call, callee, out);
        if (!access->isMember || !target) return Refuse(call, "this call");
        if (target->nativeEntry == reinterpret_cast<void*>(&ScriptEnumIndex))
            return EnumIndexCall(call, access, target, out);
        // A wide string's natives take it first, whether the records
        // make them methods or statics of a reference.
        if (KindOf(access->object) == kTypeWideText && access->GetReceiver())
            return StringMethod(call, access, SymbolName(target->name), out);
        // A range's natives take its bytes' address first.
        if (target->functionKind == kFunctionNativeMethod && KindOf(access->object) == kTypeStruct &&
            IsNativeAddress(target->nativeEntry))
            return StructNativeCall(call, access, target, out);
        // A value's native named through its type (string.FromBase64(x)):
        // the call's arguments are all of the native's.
        if (target->functionKind == kFunctionNativeMethod && !access->GetReceiver() &&
            IsNativeAddress(target->nativeEntry) && target->type.args.size() == call->args.size() + 1)
            return NativeCall(call, QualifiedFunctionName(target), target->nativeEntry, target->type.args, out);
        if (target->functionKind == kFunctionNativeMethod && !IsObjectNative(access, target))
            return Operator(call, access, target, out);
        if (IsNativeFunction(target) && access->GetReceiver() && KindOf(access->object) == kTypeStruct)
            return StructNativeCall(call, access, target, out);
        if (IsNativeFunction(target))
            return NativeCall(call, QualifiedFunctionName(target), target->nativeEntry, target->type.args, out);
        if (target->isStatic) return ScriptCall(call, target, nullptr, out);
        if (IsValueReceiver(KindOf(access->object)) && !target->nativeEntry)
            return ValueReceiverCall(call, access, target, out);
        MIR_op_t receiver;
        // A wrapper's native == and != answer for a null one too (x ==
        // null); a script's own Eq runs on its object and is checked.
        const bool native = reinterpret_cast<uintptr_t>(target->nativeEntry) >= 2000 && VirtualSlotOffset(target) < 0;
        const bool nullable = native && IsIdentityTest(access, SymbolName(target->name));
        if (!CallReceiver(access, call, receiver, !nullable)) return false;
        // A native method that is not virtual: its address, the receiver
        // first.
        if (native)
            return NativeCall(call, QualifiedFunctionName(target), target->nativeEntry, target->type.args, out,
                              &receiver);
        return ScriptCall(call, target, &receiver, out);
    }
    if (callee->tag == kTagVarNode && static_cast<VarNode*>(callee)->globalAddress) {
        auto* name = static_cast<VarNode*>(callee);
        // A waiting call (Delay, NextFrame) hands the engine the running
        // state machine, which the machine's own method passes as "this".
        if (name->suspendsCaller && name->GetType())
            return NativeCall(call, SymbolName(name->name), name->globalAddress, name->GetType()->args, out);
        return EngineCall(call, name, out);
    }
    if (KindOf(callee) == kTypeFunc) return ClosureCall(call, callee, out);
    if (callee->tag == kTagFunctionNode) return LiteralCall(call, static_cast<FunctionNode*>(callee), out);
    if (callee->tag == kTagVarNode) {
        FunctionDef* target = Chosen(static_cast<VarNode*>(callee)->decl);
        if (target && target->isStatic) return ScriptCall(call, target, nullptr, out);
    }
    if (KindOf(callee) == kTypeFuncPtr) return PointerCall(call, callee, out);
    return Refuse(call, "this call");
}

// A function of the engine's script interface, by its name's import.
bool BodyEmitter::EngineCall(FunctionCallNode* call, VarNode* name, MIR_op_t* out) {
    const bpType* type = name->GetType();
    if (!type || type->kind != kTypeFuncPtr || type->args.size() != call->args.size() + 1 || name->suspendsCaller)
        return Refuse(call, "calls of this engine function");
    const auto argument = [&](size_t i, MIR_op_t& value, MIR_type_t& passed) {
        const bpType& parameter = type->args[i];
        if (parameter.isRef || (!IsScalarKind(parameter.kind) && parameter.kind != kTypeString))
            return Refuse(call->args[i], "arguments of this type");
        if (!Value(call->args[i], value)) return false;
        if (IsScalarKind(parameter.kind)) value = Convert(value, KindOf(call->args[i]), parameter.kind);
        passed = ValueTypeOf(parameter);
        return true;
    };
    return CallByAddress(call, SymbolName(name->name), name->globalAddress, type->args.back(), argument, out);
}

bool BodyEmitter::Arguments(FunctionDef* target, const std::vector<INode*>& args, size_t first, std::vector<MIR_op_t>& ops,
               std::vector<MIR_type_t>& types) {
    return ArgumentsOf(target->type.args, args, first, ops, types);
}

// The values of the arguments after the signature's first entries:
// objects are lent for the call (an owned temporary is released at the
// statement's end), a class value passed as an interface points at the
// interface's table, a by-reference argument passes its place's address.
bool BodyEmitter::ArgumentsOf(const std::vector<bpType>& signature, const std::vector<INode*>& args, size_t first,
                 std::vector<MIR_op_t>& ops, std::vector<MIR_type_t>& types) {
    if (signature.size() != args.size() + first + 1) return Refuse(m_where, "this call");
    for (size_t i = 0; i < args.size(); ++i) {
        const bpType& type = signature[first + i];
        if (!IsPassedKind(type.kind)) return Refuse(args[i], "arguments of this type");
        MIR_op_t value;
        if (type.isRef) {
            if (!ReferenceArgument(args[i], value)) return false;
        } else if (CodeKind(&type) == kTypeStruct) {
            if (!StructArgument(args[i], value)) return false;
        } else {
            if (!Value(args[i], value)) return false;
            value = IsScalarKind(type.kind) ? Convert(value, KindOf(args[i]), type.kind)
                                            : EmitInterfaceAdjust(value, args[i], &type, false);
        }
        ops.push_back(value);
        types.push_back(ValueTypeOf(type));
    }
    return true;
}

// The address of the argument's place. A variable in a register is
// spilled to a frame slot for the call and reloaded after it.
bool BodyEmitter::ReferenceArgument(INode* arg, MIR_op_t& address) {
    Place place;
    if (!PlaceOf(arg, place)) return false;
    if (place.kind == kTypeStruct) {
        MIR_reg_t base;
        int32_t offset;
        StructBase(place, base, offset);
        address = m_c.Reg(StructAddress(base, offset));
        return true;
    }
    address = m_c.Reg(m_c.NewRegister(MIR_T_I64, "r", false));
    if (place.base) {
        Append(MIR_ADD, {address, m_c.Reg(place.base), Int(place.offset)});
        return true;
    }
    const int32_t offset = m_c.AllocFrameSlot(8, true, MIR_op_t{});
    m_c.EmitStore(MemoryKind(place.kind), m_c.framePointer, offset, m_c.Reg(place.reg));
    Append(MIR_ADD, {address, m_c.Reg(m_c.framePointer), Int(offset)});
    m_c.writeBacks.push_back({address.u.reg, offset, place.reg, MemoryKind(place.kind)});
    m_spills.push_back(offset);
    return true;
}

// A reference of a class, stored where an interface it implements is
// expected, points at that interface's table in the object; null stays
// null. An owned temporary is moved in place.
MIR_op_t BodyEmitter::EmitInterfaceAdjust(MIR_op_t value, INode* node, const bpType* target, bool owned) {
    const bpType* source = node ? node->GetType() : nullptr;
    if (!source || !target || source->kind != kTypeClass || target->kind != kTypeClass || !source->classDef ||
        !target->classDef || source->classDef == target->classDef || !target->classDef->isInterface ||
        value.mode != MIR_OP_REG)
        return value;
    const int32_t offset = InterfaceObjectOffset(source->classDef, target->classDef);
    if (offset <= 0) return value;
    MIR_op_t adjusted = value;
    if (!owned) {
        adjusted = m_c.Reg(m_c.NewRegister(MIR_T_I64, "o", false));
        Append(MIR_MOV, {adjusted, value});
    }
    const MIR_label_t none = MIR_new_label(m_c.ctx);
    Append(MIR_BEQ, {Label(none), adjusted, Int(0)});
    Append(MIR_ADD, {adjusted, adjusted, Int(offset)});
    m_c.Append(none);
    return adjusted;
}

// An earlier unit's function is called through its entry; one without
// an entry (interpreted) cannot be reached from this unit.
bool BodyEmitter::ReachableFromThisUnit(FunctionCallNode* call, FunctionDef* target) {
    const auto* runtime = static_cast<const TFunctionRuntime*>(target->compiledCode);
    if (runtime && runtime->mainItem && runtime->mainItem->module != CurrentMirModule() && !runtime->mainEntry)
        return Refuse(call, "calls of functions of an earlier unit");
    return true;
}

// A script method of a value (an extension of string or int): the value
// is its first argument, passed as any argument of its kind is.
bool BodyEmitter::ValueReceiverCall(FunctionCallNode* call, IndexNode* access, FunctionDef* target, MIR_op_t* out) {
    if (!TakesFunctionBody(target)) return Refuse(call, "calls of these methods");
    if (!ReachableFromThisUnit(call, target)) return false;
    std::vector<INode*> args{access->object};
    args.insert(args.end(), call->args.begin(), call->args.end());
    const auto callee = [&] { return m_c.CalleeOperand(target, QualifiedFunctionName(target)); };
    return EmitScriptCall(call, args, target->type.args, 0, nullptr, callee, out);
}

// A call of a script function; with a receiver, of a method on it:
// through its class's table when the method is virtual.
bool BodyEmitter::ScriptCall(FunctionCallNode* call, FunctionDef* target, const MIR_op_t* receiver, MIR_op_t* out) {
    const int32_t slot = receiver ? VirtualSlotOffset(target) : -1;
    const bool hook = slot >= 0 && IsHookOfScriptObject(call, target);
    if ((target->nativeEntry && !hook) || (slot < 0 && !TakesFunctionBody(target)))
        return Refuse(call, receiver ? "calls of these methods" : "calls of these functions");
    if (slot < 0 && !ReachableFromThisUnit(call, target)) return false;
    const auto callee = [&] {
        return slot >= 0 ? EmitSlotCallee(m_c, *receiver, slot)
                         : m_c.CalleeOperand(target, QualifiedFunctionName(target));
    };
    TDirectCall direct;
    const bool isDirect = slot >= 0 && DirectCallOf(target, direct);
    return EmitScriptCall(call, call->args, target->type.args, receiver ? 1 : 0, receiver, callee, out, nullptr,
                          isDirect ? &direct : nullptr);
}

// An engine class's hook (a behaviour's Update) called on an object of a
// script class derived from it: the script class's table holds the hook's
// slot, either the script's override or the engine's empty default.
bool BodyEmitter::IsHookOfScriptObject(FunctionCallNode* call, const FunctionDef* target) {
    // An entry below the native addresses is an inline operation, which no
    // table holds.
    if (target->virtualKind != 1 || !IsNativeAddress(target->nativeEntry) || target->owner == nullptr ||
        target->owner->isNative == 0)
        return false;
    if (call->callee == nullptr || call->callee->tag != kTagIndexNode) return false;
    INode* object = static_cast<IndexNode*>(call->callee)->object;
    const bpType* type = object != nullptr ? object->GetType() : nullptr;
    const ClassDef* receiver = type != nullptr && type->kind == kTypeClass ? type->classDef : nullptr;
    if (receiver == nullptr || receiver->isNative != 0 || receiver->isStruct != 0) return false;
    // A chain of bases is short; the bound only stops a malformed one.
    for (int depth = 0; receiver != nullptr && depth < 64; ++depth, receiver = receiver->baseClass)
        if (receiver == target->owner) return true;
    return false;
}

// A method with a body of its own that no class overrides yet, reachable
// from this unit. A by-reference argument's variable is reloaded after a
// single call, so a method taking one keeps its table call.
bool BodyEmitter::DirectCallOf(FunctionDef* target, TDirectCall& direct) {
    if (MirOptimizationLevel() < 2 || target->virtualKind == 3 || target->nativeEntry || !TakesFunctionBody(target))
        return false;
    if (IsOverridden(target) || !m_c.writeBacks.empty()) return false;
    for (const bpType& parameter : target->type.args)
        if (parameter.isRef) return false;
    const auto* runtime = static_cast<const TFunctionRuntime*>(target->compiledCode);
    if (runtime && runtime->mainItem && runtime->mainItem->module != CurrentMirModule() && !runtime->mainEntry)
        return false;
    int64_t* word = OverrideWord(target);
    char name[40];
    std::snprintf(name, sizeof name, "override_word@%llx", static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(word)));
    direct.word = m_c.ImportOperand(name, word);
    direct.target = m_c.CalleeOperand(target, QualifiedFunctionName(target));
    return true;
}

// Loads the method's word; the label returned is where the table call goes.
MIR_label_t BodyEmitter::EmitOverrideTest(const TDirectCall& direct) {
    const MIR_op_t word = m_c.Reg(m_c.NewRegister(MIR_T_I64, "w", false));
    Append(MIR_MOV, {word, direct.word});
    Append(MIR_MOV, {word, MIR_new_mem_op(m_c.ctx, MIR_T_I64, 0, word.u.reg, 0, 1)});
    const MIR_label_t table = MIR_new_label(m_c.ctx);
    Append(MIR_BNE, {Label(table), word, Int(0)});
    return table;
}

// The member access of a property the node is or is rewritten to.
IndexNode* BodyEmitter::PropertyAccess(INode* node) {
    if (node && node->tag == kTagVarNode) node = static_cast<VarNode*>(node)->rewrite;
    if (!node || node->tag != kTagIndexNode) return nullptr;
    auto* access = static_cast<IndexNode*>(node);
    return access->isMember && access->member && access->member->tag == kTagFieldDef ? access : nullptr;
}

// A property read through its getter, or written through its setter
// with value; virtual accessors through their table slots.
bool BodyEmitter::PropertyCall(IndexNode* access, INode* value, MIR_op_t* out) {
    auto* property = static_cast<FieldDef*>(access->member);
    if (property->nativeGetter && !property->isStatic && !value && IsTextKind(KindOf(access->object)))
        return StringProperty(access, property, out);
    MIR_op_t receiver;
    bool hasReceiver;
    if (!PropertyReceiver(access, receiver, hasReceiver)) return false;
    std::vector<INode*> args;
    if (value) args.push_back(value);
    return AccessorCall(access, value != nullptr, hasReceiver ? &receiver : nullptr, args, nullptr, out);
}

// The null-tested object of an instance property; none for a static one.
bool BodyEmitter::PropertyReceiver(IndexNode* access, MIR_op_t& receiver, bool& hasReceiver) {
    auto* property = static_cast<FieldDef*>(access->member);
    hasReceiver = !property->isStatic;
    return !hasReceiver || CallReceiver(access, access, receiver);
}

bool BodyEmitter::AccessorCall(IndexNode* access, bool set, const MIR_op_t* receiver, const std::vector<INode*>& args,
                  const std::vector<MIR_op_t>* values, MIR_op_t* out) {
    auto* property = static_cast<FieldDef*>(access->member);
    FunctionDef* accessor = set ? property->setter : property->getter;
    if (property->nativeGetter) {
        if (set && !property->nativeSetter) return Refuse(access, "properties of this kind");
        MIR_op_t assigned;
        if (set && values) assigned = values->front();
        else if (set && (args.empty() || !NativeArgument(args.front(), property->type, assigned))) return false;
        return NativeAccessor(access, property, receiver, set ? &assigned : nullptr, out);
    }
    if (!accessor || (accessor->isStatic != 0) == (receiver != nullptr))
        return Refuse(access, "properties of this kind");
    // A virtual property's getter has its table slot, the setter the next.
    const bool isVirtual = receiver && (property->isVirtual || property->isOverride) && property->slot >= 0;
    const int32_t slot = isVirtual ? (property->slot + (set ? 1 : 0)) * 8 : -1;
    if (slot < 0 && !TakesFunctionBody(accessor)) return Refuse(access, "properties of this kind");
    const auto callee = [&] {
        return slot >= 0 ? EmitSlotCallee(m_c, *receiver, slot)
                         : m_c.CalleeOperand(accessor, QualifiedFunctionName(accessor));
    };
    return EmitScriptCall(access, args, accessor->type.args, receiver ? 1 : 0, receiver, callee, out, values);
}

// A function value: its closure object's "Call", in slot 2 of the
// object's table (byte 16), with the object first.
bool BodyEmitter::ClosureCall(FunctionCallNode* call, INode* callee, MIR_op_t* out) {
    const bpType* type = callee->GetType();
    MIR_op_t closure;
    bool owned;
    if (!type || !ObjectValue(callee, closure, owned)) return false;
    if (closure.mode != MIR_OP_REG) {
        const MIR_op_t reg = m_c.Reg(m_c.NewRegister(MIR_T_I64, "o", false));
        Append(MIR_MOV, {reg, closure});
        closure = reg;
    }
    NullCheck(closure);
    const auto callee16 = [&] { return EmitSlotCallee(m_c, closure, 16); };
    return EmitScriptCall(call, call->args, type->args, 0, &closure, callee16, out);
}

// A literal without captures is a plain function of its class: its value
// is the function's address.
bool BodyEmitter::FunctionPointer(FunctionNode* literal, MIR_op_t& out) {
    if (literal->closureNew || literal->type.kind != kTypeFuncPtr) return Refuse(literal, "this function value");
    out = m_c.Reg(m_c.NewRegister(MIR_T_I64, "fp", false));
    Append(MIR_MOV, {out, MIR_new_ref_op(m_c.ctx, MIR_new_forward(m_c.ctx, LambdaCodeName(literal).c_str()))});
    return true;
}

// A call through a function pointer's value, tested for null first.
bool BodyEmitter::PointerCall(FunctionCallNode* call, INode* callee, MIR_op_t* out) {
    const bpType* type = callee->GetType();
    MIR_op_t address;
    if (!type || !Value(callee, address)) return false;
    if (address.mode != MIR_OP_REG) {
        const MIR_op_t reg = m_c.Reg(m_c.NewRegister(MIR_T_I64, "fp", false));
        Append(MIR_MOV, {reg, address});
        address = reg;
    }
    NullCheck(address);
    return EmitScriptCall(call, call->args, type->args, 0, nullptr, [&] { return address; }, out);
}

// The plain literal a closure's "Call" hands its arguments and captured
// values to.
bool BodyEmitter::LiteralCall(FunctionCallNode* call, FunctionNode* literal, MIR_op_t* out) {
    if (literal->closureNew || literal->type.kind != kTypeFuncPtr) return Refuse(call, "this call");
    const auto callee = [&] {
        return MIR_new_ref_op(m_c.ctx, MIR_new_forward(m_c.ctx, LambdaCodeName(literal).c_str()));
    };
    return EmitScriptCall(call, call->args, literal->type.args, 0, nullptr, callee, out);
}

// A method of an interface, through the slot of the interface's table
// the reference points at.
bool BodyEmitter::InterfaceCall(FunctionCallNode* call, IndexNode* access, IFunctionDef* method, MIR_op_t* out) {
    const int32_t slot = InterfaceSlotOffset(method);
    if (slot < 0) return Refuse(call, "calls of this interface method");
    MIR_op_t receiver;
    if (!CallReceiver(access, call, receiver)) return false;
    const auto callee = [&] { return EmitSlotCallee(m_c, receiver, slot); };
    return EmitScriptCall(call, call->args, method->type.args, 1, &receiver, callee, out);
}

// The object a method is called on, tested for null before the
// arguments are evaluated.
bool BodyEmitter::CallReceiver(IndexNode* access, INode* call, MIR_op_t& receiver, bool checked) {
    bool owned;
    // A struct's method works on the struct's own bytes.
    if (KindOf(access->object) == kTypeStruct) {
        MIR_reg_t base;
        int32_t offset;
        if (!StructValue(access->object, base, offset, owned)) return false;
        receiver = m_c.Reg(StructAddress(base, offset));
        return true;
    }
    // An engine object's address is its own receiver; an array is an
    // object, the receiver of the methods made for its class.
    if (KindOf(access->object) == kTypeIntPtr) {
        if (!Value(access->object, receiver)) return false;
    } else if ((KindOf(access->object) != kTypeClass && KindOf(access->object) != kTypeArray) ||
               !ObjectValue(access->object, receiver, owned)) {
        return Refuse(call, "calls on this receiver");
    }
    if (receiver.mode != MIR_OP_REG) {
        const MIR_op_t reg = m_c.Reg(m_c.NewRegister(MIR_T_I64, "o", false));
        Append(MIR_MOV, {reg, receiver});
        receiver = reg;
    }
    if (checked) NullCheck(receiver);
    return true;
}

// A native class's method called on an object (regex.Match(text)): its
// address, the object first; not an operator of a value.
bool BodyEmitter::IsObjectNative(IndexNode* access, const FunctionDef* target) {
    const uint8_t kind = KindOf(access->object);
    return (kind == kTypeClass || kind == kTypeIntPtr) && reinterpret_cast<uintptr_t>(target->nativeEntry) >= 2000;
}

// An argument of a native: a scalar, a struct by its address, an
// object or array lent for the call, the address of a place passed by
// reference, a script string (lent for the call, as to engine
// functions) or the receiver of the running method.
bool BodyEmitter::NativeArgument(INode* arg, const bpType& type, MIR_op_t& out) {
    if (IsScalarKind(type.kind) && !type.isRef) {
        if (!Value(arg, out)) return false;
        out = Convert(out, KindOf(arg), type.kind);
        return true;
    }
    if (CodeKind(&type) == kTypeStruct && StructLayout(&type) && KindOf(arg) == kTypeStruct) {
        MIR_reg_t base;
        int32_t offset;
        bool owned;
        if (!StructValue(arg, base, offset, owned)) return false;
        out = m_c.Reg(StructAddress(base, offset));
        return true;
    }
    if (type.isRef && (IsScalarKind(type.kind) || CodeKind(&type) == kTypeStruct)) return ReferenceArgument(arg, out);
    if ((IsReferenceKind(type.kind) || type.kind == kTypeIntPtr) && !type.isRef &&
        (IsReferenceKind(KindOf(arg)) || (arg && arg->tag == kTagNullNode))) {
        bool owned;
        if (!ObjectValue(arg, out, owned)) return false;
        // A callback interface's native gets the interface pointer; the
        // statement's temporary keeps the object's own.
        out = EmitInterfaceAdjust(out, arg, &type, false);
        return true;
    }
    if ((type.kind == kTypeString && !type.isRef) || IsWideType(&type)) return Value(arg, out);
    MIR_reg_t reg;
    if (arg && arg->tag == kTagVarNode && static_cast<VarNode*>(arg)->name == kSymThis &&
        LocalRegister(static_cast<VarNode*>(arg), reg)) {
        out = m_c.Reg(reg);
        return true;
    }
    return Refuse(arg, "arguments of this type");
}

// A native's call: scalars, text literals and the running method's
// receiver as its arguments.
// A method's receiver (an object, or a struct's address) comes first;
// its signature may list it.
bool BodyEmitter::NativeCall(FunctionCallNode* call, const std::string& name, void* address, const std::vector<bpType>& signature,
                MIR_op_t* out, const MIR_op_t* receiver) {
    const size_t listed = receiver && signature.size() == call->args.size() + 2 ? 1 : 0;
    if (signature.size() != call->args.size() + listed + 1) return Refuse(call, "this call");
    const size_t extra = receiver ? 1 : 0;
    const auto argument = [&](size_t i, MIR_op_t& value, MIR_type_t& passed) {
        if (i < extra) {
            value = *receiver;
            passed = MIR_T_P;
            return true;
        }
        const bpType& type = signature[i - extra + listed];
        passed = IsScalarKind(type.kind) && !type.isRef ? ValueTypeOf(type) : MIR_T_P;
        if (type.kind == kTypeString && !type.isRef && FillsTextArgument(address))
            return OwnTextArgument(call->args[i - extra], value);
        return NativeArgument(call->args[i - extra], type, value);
    };
    return CallByAddress(call, name.c_str(), address, signature.back(), argument, out, extra);
}

// An enum's Index through its type: the enumeration's registered names
// go first.
bool BodyEmitter::EnumIndexCall(FunctionCallNode* call, IndexNode* access, FunctionDef* target,
                                MIR_op_t* out) {
    const bpType* type = access->object != nullptr ? access->object->GetType() : nullptr;
    if (type == nullptr || type->enumDef == nullptr || call->args.size() != 1)
        return Refuse(call, "Index without the enumeration's name");
    const int32_t names = RegisterEnumNames(*type->enumDef);
    const auto argument = [&](size_t i, MIR_op_t& value, MIR_type_t& passed) {
        if (i == 0) {
            value = Int(names);
            passed = MIR_T_I32;
            return true;
        }
        passed = MIR_T_P;
        return NativeArgument(call->args[0], target->type.args.front(), value);
    };
    return CallByAddress(call, "enum::Index", target->nativeEntry, target->type.args.back(), argument, out,
                         1);
}

// File.Read fills its string argument's text in place.
bool BodyEmitter::FillsTextArgument(void* address) {
    static void* const read = FindRuntimeNative("File::Read");
    return address != nullptr && address == read;
}

// A variable's, field's or element's text made its holder's own, so the
// change that follows is not seen through its copies; any other value
// is a text no holder keeps.
bool BodyEmitter::OwnTextArgument(INode* arg, MIR_op_t& out) {
    if (!arg || (arg->tag != kTagVarNode && arg->tag != kTagIndexNode)) return Value(arg, out);
    Place place;
    if (!PlaceOf(arg, place) || place.kind != kTypeString) return Refuse(arg, "this string argument");
    out = place.base ? Load(place) : m_c.Reg(place.reg);
    UniqueText(place.kind, out);
    if (place.base) Store(place, out);
    return true;
}

// A native of a value class called on a value (v.Dot(w)): the value's
// address is its first argument.
bool BodyEmitter::StructNativeCall(FunctionCallNode* call, IndexNode* access, FunctionDef* target, MIR_op_t* out) {
    MIR_op_t receiver;
    if (!StructAddressOf(access->object, receiver)) return false;
    return NativeCall(call, QualifiedFunctionName(target), target->nativeEntry, target->type.args, out, &receiver);
}

bool BodyEmitter::StructAddressOf(INode* value, MIR_op_t& address) {
    MIR_reg_t base;
    int32_t offset;
    bool owned;
    if (!StructValue(value, base, offset, owned)) return false;
    address = m_c.Reg(StructAddress(base, offset));
    return true;
}

// A native property's getter or setter by its address: the receiver
// first (an object, a value's address; none for a static property), then
// the value set (a struct by its address); a struct result comes back
// through a hidden first argument into bytes of the statement, a text or
// object result is the statement's to release.
bool BodyEmitter::NativeAccessor(IndexNode* access, FieldDef* property, const MIR_op_t* receiver, const MIR_op_t* assigned,
                    MIR_op_t* out) {
    const bpType& type = property->type;
    std::vector<MIR_op_t> args;
    std::vector<MIR_type_t> types;
    MIR_type_t resultType = MIR_T_UNDEF;
    MIR_op_t result{};
    const ClassDef* layout = type.kind == kTypeStruct && !type.isRef ? StructLayout(&type) : nullptr;
    if (assigned) {
    } else if (layout) {
        result = m_c.Reg(NewStructTemporary(layout));
        args.push_back(result);
        types.push_back(MIR_T_P);
    } else if (IsScalarKind(type.kind)) {
        result = m_c.Reg(NewRegister(type.kind));
        resultType = ValueTypeOf(type);
    } else if (type.kind == kTypeString || IsReferenceKind(type.kind)) {
        result = NewTemporary(type.kind);
        resultType = MIR_T_P;
    } else {
        return Refuse(access, "properties of this kind");
    }
    if (receiver) {
        args.push_back(*receiver);
        types.push_back(MIR_T_P);
    }
    if (assigned) {
        args.push_back(*assigned);
        types.push_back(IsScalarKind(type.kind) && !type.isRef ? ValueTypeOf(type) : MIR_T_P);
    }
    // A data table's field: its accessors are shared by type and take
    // the field's id last.
    if (property->tableIndex >= 0) {
        args.push_back(Int(property->tableIndex));
        types.push_back(MIR_T_I32);
    }
    const std::string owner = property->owner ? SymbolName(property->owner->name) : std::string();
    const char* name = ScriptLiteralText(owner + "::" + SymbolName(property->name) + (assigned ? "=" : ""));
    CallEntry(name, assigned ? property->nativeSetter : property->nativeGetter, resultType, args, result, types);
    if (out) *out = assigned ? *assigned : result;
    return true;
}

} // namespace orlin_body
