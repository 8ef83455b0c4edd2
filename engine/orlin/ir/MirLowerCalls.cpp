// Calls (through asmjit's signatures, or libffi for more arguments than
// they hold), returns, the fall off a function's end and stack blocks.

#include "orlin/ir/MirLowering.h"

namespace mir_lowering {

void FellOffEnd(MIR_func* func) {
    MIR_error("function %s ran off its end or met instruction %s", func->name.c_str(),
              MIR_insn_name(MIR_INSN_BOUND));
}

// What a call's callee operand calls: a function of the batch by its
// label, any other function or import by its address, else the value.
Operand Lowering::CallTarget(const MIR_op_t& callee) {
    if (callee.mode != MIR_OP_REF) return In(callee);
    MIR_item_t item = callee.u.ref;
    if (item->item_type == MIR_forward_item) item = item->u.forward;
    if (item->item_type == MIR_func_item) {
        if (const Label* entry = BatchEntry(batch, item->u.func)) return *entry;
        // A callee already hot is called there, not through its entry.
        if (void* hot = item->u.func->hot_code) return Imm(reinterpret_cast<int64_t>(hot));
        return Imm(reinterpret_cast<int64_t>(MIR_func_address(ctx, item)));
    }
    return Imm(reinterpret_cast<int64_t>(item->u.address));
}

// A call with more arguments than asmjit's signatures hold: the values
// are laid out in a block and libffi spreads them.
void Lowering::CallSpread(const MIR_insn* insn, MIR_proto* proto) {
    const size_t nres = proto->res_types.size(), nargs = proto->args.size();
    if (nargs > kMirMaxCallArgs) Fail("call with too many arguments");
    MirEnsureCif(proto);
    x86::Mem block = cc.newStack(static_cast<uint32_t>(nargs * 8), 16);
    x86::Mem result = cc.newStack(8 * 4, 16);
    for (size_t i = 0; i < nargs; ++i) {
        const MIR_type_t type = proto->args[i].type;
        x86::Mem slot = block.cloneAdjusted(static_cast<int64_t>(i * 8));
        slot.setSize(8);
        if (IsFloatType(type)) {
            x86::Gp bits = NewGp();
            cc.mov(bits, 0);
            if (type == MIR_T_D)
                cc.movq(bits, FIn(insn->ops[2 + nres + i], true));
            else
                cc.movd(bits.r32(), FIn(insn->ops[2 + nres + i], false));
            cc.mov(slot, bits);
        } else {
            x86::Gp v = Copy(insn->ops[2 + nres + i]);
            Normalize(v, type);
            cc.mov(slot, v);
        }
    }
    x86::Gp address = NewGp(), blockAddress = NewGp(), resultAddress = NewGp();
    const Operand target = CallTarget(insn->ops[1]);
    if (target.isLabel())
        cc.lea(address, x86::ptr(target.as<Label>()));
    else if (target.isImm())
        cc.mov(address, target.as<Imm>());
    else
        cc.mov(address, target.as<x86::Gp>());
    cc.lea(blockAddress, block);
    cc.lea(resultAddress, result);
    InvokeNode* call = nullptr;
    cc.invoke(&call, Imm(reinterpret_cast<int64_t>(&MirNativeCall)),
              FuncSignatureT<void, void*, void*, void*, const void*>(CallConvId::kHost));
    call->setArg(0, Imm(reinterpret_cast<int64_t>(proto)));
    call->setArg(1, address);
    call->setArg(2, resultAddress);
    call->setArg(3, blockAddress);
    if (nres == 0) return;
    x86::Mem first = result;
    const MIR_type_t type = proto->res_types[0];
    if (IsFloatType(type)) {
        const bool dbl = type == MIR_T_D;
        x86::Xmm v = NewXmm(dbl);
        first.setSize(dbl ? 8 : 4);
        if (dbl)
            cc.movsd(v, first);
        else
            cc.movss(v, first);
        FOut(insn->ops[2], v, dbl);
    } else {
        x86::Gp v = NewGp();
        first.setSize(8);
        cc.mov(v, first);
        Out(insn->ops[2], v);
    }
}

void Lowering::SquareRoot(const MIR_insn* insn) {
    const bool dbl = insn->ops[0].u.ref->u.proto->res_types[0] == MIR_T_D;
    const x86::Xmm a = FIn(insn->ops[3], dbl);
    const x86::Xmm t = NewXmm(dbl);
    if (dbl)
        cc.sqrtsd(t, a);
    else
        cc.sqrtss(t, a);
    FOut(insn->ops[2], t, dbl);
}

void Lowering::Call(const MIR_insn* insn) {
    if (optimizing && mir_pass::IsSquareRootCall(insn)) {
        SquareRoot(insn);
        return;
    }
    if (optimizing && CallsEntry(insn, MirCountedObjects().addRef)) {
        InlineAddRef(insn);
        return;
    }
    if (optimizing && CallsEntry(insn, MirCountedObjects().release) && MirCountedObjects().releaseLast) {
        InlineRelease(insn);
        return;
    }
    MIR_proto* proto = insn->ops[0].u.ref->u.proto;
    const size_t nres = proto->res_types.size(), nargs = proto->args.size();
    if (nres > 1) Fail("call with more than one result");
    if (nargs > kGenMaxArgs) {
        CallSpread(insn, proto);
        return;
    }
    FuncSignatureBuilder signature(CallConvId::kHost);
    signature.setRet(nres ? TypeIdOf(proto->res_types[0]) : TypeId::kVoid);
    const Operand target = CallTarget(insn->ops[1]);
    // A function of the batch extends its narrow arguments itself.
    const bool extendsArguments = optimizing && target.isLabel();
    // Integer constants are passed as immediates, extended as their
    // argument's type says.
    Operand values[kGenMaxArgs];
    for (size_t i = 0; i < nargs; ++i) {
        const MIR_type_t type = proto->args[i].type;
        const MIR_op_t& op = insn->ops[2 + nres + i];
        signature.addArg(TypeIdOf(type));
        if (IsFloatType(type)) {
            values[i] = FIn(op, type == MIR_T_D);
        } else if (IsImmediate(op)) {
            values[i] = Imm(MirNormalize(type, op.u.i));
        } else if (type == MIR_T_I64 || type == MIR_T_U64 || type == MIR_T_P || IsExtended(op, type) ||
                   (extendsArguments && op.mode == MIR_OP_REG)) {
            values[i] = In(op);
        } else {
            x86::Gp v = NewGp();
            IntoNormalized(v, op, type);
            values[i] = v;
        }
    }
    InvokeNode* call = nullptr;
    cc.invoke_(&call, target, signature);
    for (size_t i = 0; i < nargs; ++i) {
        if (values[i].isImm())
            call->setArg(i, values[i].as<Imm>());
        else
            call->setArg(i, values[i].as<BaseReg>());
    }
    if (nres == 0) return;
    // The result goes straight into a destination register the call
    // does not also read.
    const MIR_op_t& dest = insn->ops[2];
    bool direct = dest.mode == MIR_OP_REG;
    for (size_t i = 1; direct && i < insn->ops.size(); ++i)
        if (i != 2 && Reads(&insn->ops[i], dest.u.reg)) direct = false;
    const MIR_type_t type = proto->res_types[0];
    if (IsFloatType(type)) {
        const bool dbl = type == MIR_T_D;
        x86::Xmm v = direct ? Xmm(dest.u.reg) : NewXmm(dbl);
        call->setRet(0, v);
        FOut(dest, v, dbl);
        return;
    }
    x86::Gp v = direct ? Gp(dest.u.reg) : NewGp();
    call->setRet(0, v);
    // A function of the batch extends its narrow result itself.
    if (!optimizing || !target.isLabel()) Normalize(v, type);
    Out(dest, v);
}

void Lowering::Return(const MIR_insn* insn) {
    if (func->res_types.empty()) {
        cc.ret();
        return;
    }
    const MIR_type_t type = func->res_types[0];
    if (IsFloatType(type)) {
        cc.ret(FIn(insn->ops[0], type == MIR_T_D));
        return;
    }
    if (type == MIR_T_I64 || type == MIR_T_U64 || type == MIR_T_P || IsExtended(insn->ops[0], type)) {
        cc.ret(In(insn->ops[0]));
        return;
    }
    IntoNormalized(Scratch(), insn->ops[0], type);
    cc.ret(Scratch());
}

// A return of nothing that matters, after a call that never comes back
// (a failure, the fall off the end): it tells the register allocator
// that no value lives on past the call, so the values around a test
// need not be saved for its failure nor kept in stack slots.
void Lowering::ReturnUnreached() {
    if (func->res_types.empty()) {
        cc.ret();
    } else if (IsFloatType(func->res_types[0])) {
        x86::Xmm v = NewXmm(func->res_types[0] == MIR_T_D);
        cc.xorps(v, v);
        cc.ret(v);
    } else {
        cc.xor_(Scratch().r32(), Scratch().r32());
        cc.ret(Scratch());
    }
}

// The heat at a loop head: one less each turn. The entry tests it, so
// a function whose loops used it up turns hot at its next call, which is
// where the swap takes effect anyway.
void Lowering::CountHeat() {
    x86::Gp at = NewGp();
    cc.mov(at, Imm(reinterpret_cast<int64_t>(&func->tier.heat)));
    cc.sub(x86::dword_ptr(at), 1);
}

void Lowering::FallOff() {
    if (!func->res_types.empty()) {
        InvokeNode* call = nullptr;
        cc.invoke(&call, Imm(reinterpret_cast<int64_t>(&FellOffEnd)),
                  FuncSignatureT<void, void*>(CallConvId::kHost));
        call->setArg(0, Imm(reinterpret_cast<int64_t>(func)));
    }
    ReturnUnreached();
}

void Lowering::Alloca(const MIR_insn* insn) {
    const MIR_op_t& size = insn->ops[1];
    if (size.mode != MIR_OP_INT && size.mode != MIR_OP_UINT) Fail("ALLOCA of a size that is no constant");
    const int64_t bytes = size.u.i > 0 ? size.u.i : 1;
    if (bytes > (1 << 24)) Fail("ALLOCA of more than 16 MB");
    x86::Mem slot = cc.newStack(static_cast<uint32_t>(bytes), 16);
    cc.lea(Gp(insn->ops[0].u.reg), slot);
}

} // namespace mir_lowering
