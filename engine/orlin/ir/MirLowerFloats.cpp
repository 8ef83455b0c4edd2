// Floating point: arithmetic, negation, compares and branches (unordered
// operands make every relation false but "not equal"), and the conversions
// to and from integers.

#include "orlin/ir/MirLowering.h"

namespace mir_lowering {

void Lowering::FloatFlags(const MIR_insn* insn, Relation relation, bool dbl) {
    x86::Xmm a = FIn(insn->ops[1], dbl), b = FIn(insn->ops[2], dbl);
    const bool swap = relation == kLt || relation == kLe;
    if (dbl)
        cc.ucomisd(swap ? b : a, swap ? a : b);
    else
        cc.ucomiss(swap ? b : a, swap ? a : b);
}

void SetOnRelation(x86::Emitter& e, Relation relation, const x86::Gp& t, const x86::Gp& u) {
    switch (relation) {
    case kEq:
        e.sete(t.r8());
        e.setnp(u.r8());
        e.and_(t.r32(), u.r32());
        return;
    case kNe:
        e.setne(t.r8());
        e.setp(u.r8());
        e.or_(t.r32(), u.r32());
        return;
    case kLt:
    case kGt:
        e.seta(t.r8());
        return;
    case kLe:
    case kGe:
        e.setae(t.r8());
        return;
    }
}

void JumpOnRelation(x86::Emitter& e, Relation relation, const Label& target) {
    switch (relation) {
    case kEq: {
        const Label skip = e.newLabel();
        e.jp(skip);
        e.je(target);
        e.bind(skip);
        return;
    }
    case kNe:
        e.jp(target);
        e.jne(target);
        return;
    case kLt:
    case kGt:
        e.ja(target);
        return;
    case kLe:
    case kGe:
        e.jae(target);
        return;
    }
}

void Lowering::FloatCompare(const MIR_insn* insn, Relation relation, bool dbl) {
    x86::Gp t = Result(insn), u = NewGp();
    cc.xor_(t.r32(), t.r32());
    cc.xor_(u.r32(), u.r32());
    FloatFlags(insn, relation, dbl);
    SetOnRelation(*cc.as<x86::Emitter>(), relation, t, u);
    Out(insn->ops[0], t);
}

void Lowering::FloatBranch(const MIR_insn* insn, Relation relation, bool dbl) {
    FloatFlags(insn, relation, dbl);
    JumpOnRelation(*cc.as<x86::Emitter>(), relation, LabelOf(insn->ops[0]));
}

void Lowering::FloatBinary(const MIR_insn* insn, InstId inst, bool dbl) {
    x86::Xmm t = FResult(insn, dbl);
    FInto(t, insn->ops[1], dbl);
    x86::Xmm b = FIn(insn->ops[2], dbl);
    cc.emit(inst, t, b);
    FOut(insn->ops[0], t, dbl);
}

// The sign bit flipped by a mask of it alone (-0.0), which keeps the
// negation of zeros and NaNs exact.
void Lowering::Negate(const MIR_insn* insn, bool dbl) {
    x86::Xmm t = FResult(insn, dbl);
    FInto(t, insn->ops[1], dbl);
    x86::Xmm mask = NewXmm(dbl);
    if (dbl) {
        cc.movsd(mask, cc.newDoubleConst(ConstPoolScope::kLocal, -0.0));
        cc.xorpd(t, mask);
    } else {
        cc.movss(mask, cc.newFloatConst(ConstPoolScope::kLocal, -0.0f));
        cc.xorps(t, mask);
    }
    FOut(insn->ops[0], t, dbl);
}

// Unsigned 64 bits to float: values with the top bit set are halved
// (keeping the lowest bit for rounding), converted and doubled.
void Lowering::UnsignedToFloat(const MIR_insn* insn, bool dbl) {
    x86::Gp v = In(insn->ops[1]);
    x86::Xmm t = FResult(insn, dbl);
    Label big = cc.newLabel(), done = cc.newLabel();
    if (dbl)
        cc.xorpd(t, t);
    else
        cc.xorps(t, t);
    cc.test(v, v);
    cc.js(big);
    if (dbl)
        cc.cvtsi2sd(t, v);
    else
        cc.cvtsi2ss(t, v);
    cc.jmp(done);
    cc.bind(big);
    x86::Gp half = NewGp(), low = NewGp();
    cc.mov(half, v);
    cc.shr(half, 1);
    cc.mov(low, v);
    cc.and_(low, 1);
    cc.or_(half, low);
    if (dbl) {
        cc.cvtsi2sd(t, half);
        cc.addsd(t, t);
    } else {
        cc.cvtsi2ss(t, half);
        cc.addss(t, t);
    }
    cc.bind(done);
    FOut(insn->ops[0], t, dbl);
}

// Float to integer, saturating: the hardware's "indefinite" answer is
// mended to 0 for NaN and to the bound on the value's side.
void Lowering::FloatToInt(const MIR_insn* insn, bool dbl) {
    x86::Xmm v = FIn(insn->ops[1], dbl);
    x86::Gp t = Result(insn);
    Label done = cc.newLabel(), nan = cc.newLabel();
    if (dbl)
        cc.cvttsd2si(t, v);
    else
        cc.cvttss2si(t, v);
    cc.cmp(t, 1);
    cc.jno(done); // only INT64_MIN overflows when 1 is subtracted
    x86::Xmm zero = NewXmm(dbl);
    if (dbl) {
        cc.ucomisd(v, v);
        cc.jp(nan);
        cc.xorpd(zero, zero);
        cc.ucomisd(v, zero);
    } else {
        cc.ucomiss(v, v);
        cc.jp(nan);
        cc.xorps(zero, zero);
        cc.ucomiss(v, zero);
    }
    cc.jbe(done);
    cc.mov(t, Imm(INT64_MAX));
    cc.jmp(done);
    cc.bind(nan);
    cc.xor_(t.r32(), t.r32());
    cc.bind(done);
    Out(insn->ops[0], t);
}

} // namespace mir_lowering
