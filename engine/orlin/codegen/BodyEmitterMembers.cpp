// Member functions called from the emitter's parts (foreach protocols):
// plain arguments, a virtual method through its slot, a native by its
// address, an object
// result as an owned temporary of the statement.

#include "orlin/analysis/AccessNodes.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/MemberDefs.h"
#include "orlin/codegen/BodyEmitterHost.h"
#include "orlin/codegen/DispatchTables.h"
#include "orlin/codegen/ObjectCode.h"
#include "orlin/codegen/ScriptFailure.h"

#include <vector>

// Turns a member node into the function to call, then emits that call with the result kept in a
// register or a temporary. Both CallMember overloads reach CallThrough: the member one resolves
// its target here first, and the two differ in which table slot they pass. An overload set without
// a selection resolves only when it holds exactly one function. With two candidates and no
// selection the answer is null, which CallMember turns into a refusal.
FunctionDef* MemberFunction(INode* member) {
    if (!member) return nullptr;
    if (member->tag == kTagFunctionDef) return static_cast<FunctionDef*>(member);
    if (member->tag == kTagFieldDef) return static_cast<FieldDef*>(member)->getter;
    if (member->tag == kTagOverloadNode) {
        auto* set = static_cast<OverloadNode*>(member);
        if (set->selected) return set->selected;
        if (set->functions.size() == 1) return set->functions[0];
    }
    return nullptr;
}

namespace {

bool CallThrough(TBodyHost& host, INode* where, FunctionDef* target, int32_t slot, const MIR_op_t* receiver,
                 const std::vector<MIR_op_t>& args, MIR_op_t& result) {
    EmitContext& c = host.Context();
    // The signature lists the receiver (when there is one), the parameters, and last the return
    // type, so it must not be empty. A script method with one int parameter has three entries:
    // first is 1, args.size() is 1, and 1 + 1 + 1 matches.
    const std::vector<bpType>& signature = target->type.args;
    // A native's entry is an address from 2000 on; below are inline codes.
    // A native method's signature leaves its receiver out.
    const bool native = reinterpret_cast<uintptr_t>(target->nativeEntry) >= 2000;
    const size_t first = target->isStatic || (native && target->functionKind == kFunctionNativeMethod) ? 0 : 1;
    const bpType& returnType = signature.back();
    // A script's text comes back through a frame slot whose address is the
    // hidden first argument; the caller owns it.
    const bool text = returnType.kind == kTypeString && !returnType.isRef && !native;
    // Inline codes have no address to call, so they are refused. The size test must come before
    // the loop below, which indexes the signature by first + i.
    if ((target->nativeEntry && !native) || signature.size() != args.size() + first + 1 ||
        (!IsScalarKindOf(returnType.kind) && !IsReferenceKind(returnType.kind) && !text))
        return host.Refuse(where, "foreach through these members");
    // Entry 0 is left for EmitCallN, and entry 1 gets the callee once it is known. The result, if
    // any, comes next, then the arguments. types describes the arguments alone.
    std::vector<MIR_op_t> ops(2);
    std::vector<MIR_type_t> types;
    int32_t textSlot = -1;
    if (text) {
        textSlot = c.AllocFrameSlot(8, true, MIR_op_t{});
        const MIR_op_t address = c.Reg(c.NewRegister(MIR_T_I64, "r", false));
        AppendInsn(c, MIR_ADD, {address, c.Reg(c.framePointer), IntOp(c, textSlot)});
        ops.push_back(address);
        types.push_back(MIR_T_P);
    } else {
        // An object result goes into a statement temporary, so its reference is released at the
        // statement's end unless a holder takes it over.
        result = IsReferenceKind(returnType.kind) ? host.ObjectTemporary() : c.Reg(host.ValueRegister(returnType.kind));
        ops.push_back(result);
    }
    if (!target->isStatic) {
        // A target that is not static needs a receiver here; a null pointer is allowed only for
        // static ones.
        ops.push_back(*receiver);
        types.push_back(MIR_T_P);
    }
    // Arguments are passed as they come, without conversion, so the caller must supply them in the
    // parameters' kinds.
    for (size_t i = 0; i < args.size(); ++i) {
        if (!IsScalarKindOf(signature[first + i].kind)) return host.Refuse(where, "foreach through these members");
        ops.push_back(args[i]);
        types.push_back(ValueTypeOf(signature[first + i]));
    }
    // Only script methods go through a slot; -1 sends the rest to a direct callee.
    if (target->isStatic || native) slot = -1;
    // A native serves every receiver (the engine's list classes are sealed).
    if (native) ops[1] = c.ImportOperand(QualifiedFunctionName(target).c_str(), target->nativeEntry);
    else if (slot >= 0) ops[1] = EmitSlotCallee(c, *receiver, slot);
    else ops[1] = c.CalleeOperand(target, QualifiedFunctionName(target));
    c.EmitCallN(static_cast<int32_t>(ops.size()), ops.data(),
                c.Prototype(text ? MIR_T_UNDEF : ValueTypeOf(returnType), static_cast<int32_t>(types.size()),
                            types.data(), text));
    if (text) {
        // The text's address is read out before the frame slot is given back, since a freed slot
        // may be used again.
        result = c.ScratchRegister();
        c.EmitLoad(kTypeClass, c.framePointer, textSlot, result);
        c.FreeFrameSlot(textSlot);
    }
    return true;
}

} // namespace

bool CallMember(TBodyHost& host, INode* where, FunctionDef* target, const MIR_op_t* receiver,
                const std::vector<MIR_op_t>& args, MIR_op_t& result) {
    if (target == nullptr) return host.Refuse(where, "foreach through these members");
    return CallThrough(host, where, target, VirtualSlotOffset(target), receiver, args, result);
}

bool CallMember(TBodyHost& host, INode* where, INode* member, const MIR_op_t* receiver,
                const std::vector<MIR_op_t>& args, MIR_op_t& result) {
    FunctionDef* target = MemberFunction(member);
    // The null test must come first, because member itself may be null when target is.
    if (target == nullptr || member->tag != kTagFieldDef) return CallMember(host, where, target, receiver, args, result);
    const auto* property = static_cast<const FieldDef*>(member);
    // A virtual getter is found by the property's own slot. Table entries are 8 bytes wide, so
    // slot 3 is at offset 24.
    const bool isVirtual = (property->isVirtual || property->isOverride) && property->slot >= 0;
    return CallThrough(host, where, target, isVirtual ? property->slot * 8 : VirtualSlotOffset(target), receiver,
                       args, result);
}
