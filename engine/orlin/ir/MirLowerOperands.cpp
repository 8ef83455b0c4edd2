// Operands into and out of asmjit's virtual registers: registers made at
// first use, addresses, immediates, loads and stores of every width.

#include "orlin/ir/MirLowering.h"

namespace mir_lowering {

// Virtual registers get a short name: without one asmjit formats a
// generic name for each, which took a twentieth of the generation.
x86::Gp Lowering::NewGp() {
    x86::Gp reg;
    cc._newReg(&reg, TypeId::kInt64, "t");
    return reg;
}

x86::Xmm Lowering::NewXmm(bool dbl) {
    x86::Xmm reg;
    cc._newReg(&reg, dbl ? TypeId::kFloat64x1 : TypeId::kFloat32x1, "f");
    return reg;
}

// One register for values the next instruction alone reads: a virtual
// register each made asmjit's liveness and assignment checks grow with
// every store of a wide constant.
const x86::Gp& Lowering::Scratch() {
    if (!scratch.isValid()) scratch = NewGp();
    return scratch;
}

bool Lowering::Reads(const MIR_op_t* op, MIR_reg_t reg) {
    if (!op) return false;
    if (op->mode == MIR_OP_REG) return op->u.reg == reg;
    return op->mode == MIR_OP_MEM && (op->u.mem.base == reg || op->u.mem.index == reg);
}

// "d = d op b" works in d itself, as the instruction's own two-operand
// form does: a sum kept round a loop then takes no copy in and out.
x86::Xmm Lowering::FResult(const MIR_insn* insn, bool dbl) {
    const MIR_op_t& dest = insn->ops[0];
    const bool inPlace = dest.mode == MIR_OP_REG && insn->ops.size() > 1 && insn->ops[1].mode == MIR_OP_REG &&
                         insn->ops[1].u.reg == dest.u.reg;
    return inPlace || MakesInDestination(insn) ? Xmm(dest.u.reg) : NewXmm(dbl);
}

// A register's virtual register, made at its first use: those the
// passes left unused cost asmjit nothing.
const Operand& Lowering::Reg(MIR_reg_t reg) {
    Operand& made = regs[reg];
    if (!made.isNone()) return made;
    const MIR_type_t type = func->regs[reg - 1].type;
    made = IsFloatType(type) ? Operand(NewXmm(type == MIR_T_D)) : Operand(NewGp());
    return made;
}

void Lowering::Normalize(x86::Emitter& e, const x86::Gp& v, MIR_type_t type) {
    switch (type) {
    case MIR_T_I8:
        e.movsx(v, v.r8());
        return;
    case MIR_T_U8:
        e.movzx(v, v.r8());
        return;
    case MIR_T_I16:
        e.movsx(v, v.r16());
        return;
    case MIR_T_U16:
        e.movzx(v, v.r16());
        return;
    case MIR_T_I32:
        e.movsxd(v, v.r32());
        return;
    case MIR_T_U32:
        e.mov(v.r32(), v.r32());
        return;
    default:
        return;
    }
}

void Lowering::Normalize(const x86::Gp& v, MIR_type_t type) {
    Normalize(*cc.as<x86::Emitter>(), v, type);
}

void Lowering::IntoNormalized(const x86::Gp& t, const MIR_op_t& op, MIR_type_t type) {
    if (IsExtended(op, type)) {
        Into(t, op);
        return;
    }
    if (op.mode != MIR_OP_REG) {
        Into(t, op);
        Normalize(t, type);
        return;
    }
    const x86::Gp v = Gp(op.u.reg);
    switch (type) {
    case MIR_T_I8:
        cc.movsx(t, v.r8());
        return;
    case MIR_T_U8:
        cc.movzx(t, v.r8());
        return;
    case MIR_T_I16:
        cc.movsx(t, v.r16());
        return;
    case MIR_T_U16:
        cc.movzx(t, v.r16());
        return;
    case MIR_T_I32:
        cc.movsxd(t, v.r32());
        return;
    case MIR_T_U32:
        cc.mov(t.r32(), v.r32());
        return;
    default:
        Into(t, op);
        return;
    }
}

x86::Mem Lowering::Address(const MIR_mem_t& mem, uint32_t size) {
    int64_t disp = mem.disp;
    x86::Gp base = mem.base ? Gp(mem.base) : x86::Gp();
    if (!mem.base || !Support::isInt32(disp)) {
        x86::Gp t = NewGp();
        cc.mov(t, Imm(disp));
        if (mem.base) cc.add(t, base);
        base = t;
        disp = 0;
    }
    if (mem.index) return x86::ptr(base, Gp(mem.index), ShiftOf(mem.scale), static_cast<int32_t>(disp), size);
    return x86::ptr(base, static_cast<int32_t>(disp), size);
}

bool ItemAddress(x86::Emitter& e, const x86::Gp& t, MIR_context_t ctx, const Batch& batch, MIR_item_t item) {
    if (item->item_type == MIR_forward_item) item = item->u.forward;
    switch (item->item_type) {
    case MIR_func_item:
        if (const Label* entry = BatchEntry(batch, item->u.func)) {
            e.lea(t, x86::ptr(*entry));
            return true;
        }
        e.mov(t, Imm(reinterpret_cast<int64_t>(MIR_func_address(ctx, item))));
        return true;
    case MIR_import_item:
    case MIR_bss_item:
        e.mov(t, Imm(reinterpret_cast<int64_t>(item->u.address)));
        return true;
    default:
        return false;
    }
}

void Lowering::ItemValue(const x86::Gp& t, MIR_item_t item) {
    if (!ItemAddress(*cc.as<x86::Emitter>(), t, ctx, batch, item))
        Fail("reference to a prototype used as a value");
}

uint32_t WidthOf(MIR_type_t type) {
    switch (type) {
    case MIR_T_I8:
    case MIR_T_U8:
        return 1;
    case MIR_T_I16:
    case MIR_T_U16:
        return 2;
    case MIR_T_I32:
    case MIR_T_U32:
        return 4;
    default:
        return 8;
    }
}

void LoadAs(x86::Emitter& e, const x86::Gp& t, MIR_type_t type, const x86::Mem& m) {
    switch (type) {
    case MIR_T_I8:
    case MIR_T_I16:
        e.movsx(t, m);
        return;
    case MIR_T_U8:
    case MIR_T_U16:
        e.movzx(t, m);
        return;
    case MIR_T_I32:
        e.movsxd(t, m);
        return;
    case MIR_T_U32:
        e.mov(t.r32(), m);
        return;
    default:
        e.mov(t, m);
        return;
    }
}

void StoreAs(x86::Emitter& e, const x86::Mem& m, const x86::Gp& v, MIR_type_t type) {
    switch (WidthOf(type)) {
    case 1:
        e.mov(m, v.r8());
        return;
    case 2:
        e.mov(m, v.r16());
        return;
    case 4:
        e.mov(m, v.r32());
        return;
    default:
        e.mov(m, v);
        return;
    }
}

void Lowering::Load(const x86::Gp& t, const MIR_mem_t& mem) {
    LoadAs(*cc.as<x86::Emitter>(), t, mem.type, Address(mem, WidthOf(mem.type)));
}

// An integer operand's value into t.
void Lowering::Into(const x86::Gp& t, const MIR_op_t& op) {
    switch (op.mode) {
    case MIR_OP_REG:
        if (Gp(op.u.reg).id() != t.id()) cc.mov(t, Gp(op.u.reg));
        return;
    case MIR_OP_INT:
    case MIR_OP_UINT:
        cc.mov(t, Imm(op.u.i));
        return;
    case MIR_OP_REF:
        ItemValue(t, op.u.ref);
        return;
    case MIR_OP_MEM:
        Load(t, op.u.mem);
        return;
    default:
        Fail("integer operand of a wrong mode");
    }
}

// An integer operand's value in a register (its own when it is one).
x86::Gp Lowering::In(const MIR_op_t& op) {
    if (op.mode == MIR_OP_REG) return Gp(op.u.reg);
    return Copy(op);
}

// A value in a new register, free to be changed.
x86::Gp Lowering::Copy(const MIR_op_t& op) {
    x86::Gp t = NewGp();
    Into(t, op);
    return t;
}

// A second operand: a 32-bit immediate where one fits.
Operand Lowering::Src(const MIR_op_t& op, bool narrow) {
    if (op.mode == MIR_OP_INT || op.mode == MIR_OP_UINT) {
        if (narrow) return Imm(static_cast<int32_t>(op.u.i));
        if (Support::isInt32(op.u.i)) return Imm(op.u.i);
    }
    const x86::Gp v = In(op);
    return narrow ? Operand(v.r32()) : Operand(v);
}

void Lowering::Out(const MIR_op_t& op, const x86::Gp& v) {
    if (op.mode == MIR_OP_REG) {
        if (Gp(op.u.reg).id() != v.id()) cc.mov(Gp(op.u.reg), v);
        return;
    }
    if (op.mode != MIR_OP_MEM) Fail("output operand is no register or memory");
    StoreAs(*cc.as<x86::Emitter>(), Address(op.u.mem, WidthOf(op.u.mem.type)), v, op.u.mem.type);
}

// MOV: straight into a register destination; an immediate that fits
// the stored width is stored as one.
void Lowering::Move(const MIR_op_t& dest, const MIR_op_t& source) {
    if (dest.mode == MIR_OP_REG) {
        Into(Gp(dest.u.reg), source);
        return;
    }
    if (dest.mode == MIR_OP_MEM && IsImmediate(source)) {
        const MIR_mem_t& mem = dest.u.mem;
        const int64_t v = source.u.i;
        switch (mem.type) {
        case MIR_T_I8:
        case MIR_T_U8:
            cc.mov(Address(mem, 1), Imm(static_cast<int8_t>(v)));
            return;
        case MIR_T_I16:
        case MIR_T_U16:
            cc.mov(Address(mem, 2), Imm(static_cast<int16_t>(v)));
            return;
        case MIR_T_I32:
        case MIR_T_U32:
            cc.mov(Address(mem, 4), Imm(static_cast<int32_t>(v)));
            return;
        default:
            if (Support::isInt32(v)) {
                cc.mov(Address(mem, 8), Imm(v));
                return;
            }
        }
    }
    if (source.mode == MIR_OP_REG) {
        Out(dest, Gp(source.u.reg));
        return;
    }
    // A loaded value or a wide constant (a frame record's call site) that
    // only the store reads.
    Into(Scratch(), source);
    Out(dest, Scratch());
}

x86::Xmm Lowering::FIn(const MIR_op_t& op, bool dbl) {
    if (op.mode == MIR_OP_REG) return Xmm(op.u.reg);
    x86::Xmm t = NewXmm(dbl);
    FInto(t, op, dbl);
    return t;
}

// A float operand's value into t.
void Lowering::FInto(const x86::Xmm& t, const MIR_op_t& op, bool dbl) {
    if (op.mode == MIR_OP_REG) {
        if (Xmm(op.u.reg).id() == t.id()) return;
        if (dbl)
            cc.movapd(t, Xmm(op.u.reg));
        else
            cc.movaps(t, Xmm(op.u.reg));
        return;
    }
    x86::Mem source;
    if (op.mode == MIR_OP_FLOAT)
        source = cc.newFloatConst(ConstPoolScope::kLocal, op.u.f);
    else if (op.mode == MIR_OP_DOUBLE)
        source = cc.newDoubleConst(ConstPoolScope::kLocal, op.u.d);
    else if (op.mode == MIR_OP_MEM)
        source = Address(op.u.mem, dbl ? 8 : 4);
    else
        Fail("float operand of a wrong mode");
    if (dbl)
        cc.movsd(t, source);
    else
        cc.movss(t, source);
}

// A float move into a register loads or copies straight into it.
void Lowering::FloatMove(const MIR_op_t& dest, const MIR_op_t& source, bool dbl) {
    if (dest.mode == MIR_OP_REG) {
        FInto(Xmm(dest.u.reg), source, dbl);
        return;
    }
    FOut(dest, FIn(source, dbl), dbl);
}

void Lowering::FOut(const MIR_op_t& op, const x86::Xmm& v, bool dbl) {
    if (op.mode == MIR_OP_REG) {
        if (Xmm(op.u.reg).id() == v.id()) return;
        if (dbl)
            cc.movapd(Xmm(op.u.reg), v);
        else
            cc.movaps(Xmm(op.u.reg), v);
        return;
    }
    if (op.mode != MIR_OP_MEM) Fail("output operand is no register or memory");
    if (dbl)
        cc.movsd(Address(op.u.mem, 8), v);
    else
        cc.movss(Address(op.u.mem, 4), v);
}

} // namespace mir_lowering
