// Integer arithmetic: two-operand forms and their one-instruction
// shortcuts, shifts, extensions, and division as the interpreter defines it,
// by multiplication where the divisor is a constant.

#include "orlin/ir/MirLowering.h"

namespace mir_lowering {

// 64-bit or S form of a two-operand integer instruction.
void Lowering::IntBinary(const MIR_insn* insn, InstId inst, bool narrow) {
    const MIR_op_t& dest = insn->ops[0];
    // An LEA or a three-operand IMUL writes its register without reading
    // it: a destination register takes the result straight, an S form's
    // too where only its low half is read (the 32-bit write clears the
    // rest, as the move from a temporary would).
    if ((!narrow || IsLowHalf(dest)) && dest.mode == MIR_OP_REG &&
        InOneInstruction(inst, Gp(dest.u.reg), insn->ops[1], insn->ops[2], narrow, true))
        return;
    x86::Gp t = Result(insn);
    if (!InOneInstruction(inst, t, insn->ops[1], insn->ops[2], narrow, false)) {
        Into(t, insn->ops[1]);
        const Operand b = Src(insn->ops[2], narrow);
        cc.emit(inst, narrow ? t.r32() : t, b);
    }
    OutResult(dest, t, narrow);
}

// An integer result to its destination; an S form's sign extension
// writes a destination register straight (it reads only the result).
void Lowering::OutResult(const MIR_op_t& dest, const x86::Gp& t, bool narrow) {
    if (narrow && IsLowHalf(dest)) {
        if (Gp(dest.u.reg).id() != t.id()) cc.mov(Gp(dest.u.reg).r32(), t.r32());
        return;
    }
    if (narrow && dest.mode == MIR_OP_REG) {
        cc.movsxd(Gp(dest.u.reg), t.r32());
        return;
    }
    if (narrow) cc.movsxd(t, t.r32());
    Out(dest, t);
}

// t = a + b, a + or - a constant, or a times a constant, for a register
// a (other than t unless `overA`), in one instruction (LEA or
// three-operand IMUL) in place of a move and the operation; false where
// it does not apply.
bool Lowering::InOneInstruction(InstId inst, const x86::Gp& t, const MIR_op_t& a, const MIR_op_t& b,
                                bool narrow, bool overA) {
    if (a.mode != MIR_OP_REG || (!overA && Gp(a.u.reg).id() == t.id())) return false;
    const x86::Gp base = Gp(a.u.reg), tw = narrow ? t.r32() : t;
    if (b.mode == MIR_OP_REG) {
        if (inst != x86::Inst::kIdAdd) return false;
        cc.lea(tw, x86::ptr(base, Gp(b.u.reg)));
        return true;
    }
    if (!IsImmediate(b)) return false;
    const int64_t v = narrow ? static_cast<int32_t>(b.u.i) : b.u.i;
    if (!Support::isInt32(v)) return false;
    if (inst == x86::Inst::kIdAdd)
        cc.lea(tw, x86::ptr(base, static_cast<int32_t>(v)));
    else if (inst == x86::Inst::kIdSub && v != INT32_MIN)
        cc.lea(tw, x86::ptr(base, static_cast<int32_t>(-v)));
    else if (inst == x86::Inst::kIdImul)
        cc.imul(tw, narrow ? base.r32() : base, Imm(v));
    else
        return false;
    return true;
}

void Lowering::Shift(const MIR_insn* insn, InstId inst, bool narrow) {
    x86::Gp t = Result(insn);
    Into(t, insn->ops[1]);
    const MIR_op_t& count = insn->ops[2];
    const x86::Gp target = narrow ? t.r32() : t;
    if (count.mode == MIR_OP_INT || count.mode == MIR_OP_UINT) {
        cc.emit(inst, target, Imm(count.u.i & (narrow ? 31 : 63)));
    } else {
        x86::Gp c = Copy(count);
        cc.emit(inst, target, c.r8());
    }
    OutResult(insn->ops[0], t, narrow);
}

// Division and remainder as the interpreter defines them: by 0 gives 0;
// the signed forms by -1 give the wrapped negation and 0.
void Lowering::Divide(const MIR_insn* insn, bool isSigned, bool remainder, bool narrow) {
    const MIR_op_t& divisor = insn->ops[2];
    if (IsImmediate(divisor)) {
        const int64_t by = narrow ? static_cast<int32_t>(divisor.u.i) : divisor.u.i;
        if (by != 0 && !(isSigned && by == -1)) {
            DivideByConstant(insn, isSigned, remainder, narrow);
            return;
        }
    }
    x86::Gp a = Copy(insn->ops[1]);
    x86::Gp b = Copy(insn->ops[2]);
    x86::Gp result = Result(insn);
    x86::Gp high = NewGp();
    const x86::Gp aw = narrow ? a.r32() : a, bw = narrow ? b.r32() : b, hw = narrow ? high.r32() : high;
    Label done = cc.newLabel(), divide = cc.newLabel();
    cc.xor_(result.r32(), result.r32());
    cc.test(bw, bw);
    cc.jz(done);
    if (isSigned) {
        cc.cmp(bw, -1);
        cc.jne(divide);
        if (!remainder) {
            cc.mov(result, a);
            cc.neg(narrow ? result.r32() : result);
        }
        cc.jmp(done);
        cc.bind(divide);
        if (narrow)
            cc.cdq(hw, aw);
        else
            cc.cqo(hw, aw);
        cc.idiv(hw, aw, bw);
    } else {
        cc.bind(divide);
        cc.xor_(high.r32(), high.r32());
        cc.div(hw, aw, bw);
    }
    cc.mov(result, remainder ? high : a);
    cc.bind(done);
    OutResult(insn->ops[0], result, narrow);
}

// A divisor known to be neither 0 nor -1 needs no checks, and no
// division either.
void Lowering::DivideByConstant(const MIR_insn* insn, bool isSigned, bool remainder, bool narrow) {
    if (optimizing && narrow) {
        const int32_t by = static_cast<int32_t>(insn->ops[2].u.i);
        if (isSigned)
            SignedDivideByConstant(insn, by, remainder);
        else
            UnsignedDivideByConstant(insn, static_cast<uint32_t>(by), remainder);
        return;
    }
    if (optimizing) {
        if (isSigned)
            SignedDivideByConstant64(insn, insn->ops[2].u.i, remainder);
        else
            UnsignedDivideByConstant64(insn, insn->ops[2].u.u, remainder);
        return;
    }
    x86::Gp a = remainder ? NewGp() : Result(insn);
    Into(a, insn->ops[1]);
    x86::Gp b = Copy(insn->ops[2]);
    x86::Gp high = remainder ? Result(insn) : NewGp();
    const x86::Gp aw = narrow ? a.r32() : a, bw = narrow ? b.r32() : b, hw = narrow ? high.r32() : high;
    if (isSigned) {
        if (narrow)
            cc.cdq(hw, aw);
        else
            cc.cqo(hw, aw);
        cc.idiv(hw, aw, bw);
    } else {
        cc.xor_(high.r32(), high.r32());
        cc.div(hw, aw, bw);
    }
    OutResult(insn->ops[0], remainder ? high : a, narrow);
}

// The 32-bit remainder a - q * by from the quotient in q, into q.
void Lowering::RemainderFromQuotient(const x86::Gp& q, const x86::Gp& a, int32_t by) {
    cc.imul(q.r32(), q.r32(), Imm(by));
    cc.neg(q.r32());
    cc.add(q.r32(), a.r32());
}

// Signed 32-bit quotient by multiplication: with l = ceil(log2 |by|)
// and m = 2^(31 + l) / |by| + 1 (below 2^32), the 64-bit product of a
// and m shifted right by 32 + l - 1 is the floor of a / |by|, exact for
// every 32-bit a; adding 1 for a negative a truncates towards 0.
void Lowering::SignedDivideByConstant(const MIR_insn* insn, int32_t by, bool remainder) {
    x86::Gp a = NewGp();
    IntoNormalized(a, insn->ops[1], MIR_T_I32);
    x86::Gp q = remainder ? NewGp() : Result(insn);
    const uint32_t magnitude = by < 0 ? 0u - static_cast<uint32_t>(by) : static_cast<uint32_t>(by);
    if (magnitude == 1) {
        cc.mov(q, a);
    } else if (magnitude == 0x80000000u) {
        // Only INT32_MIN itself divides to 1.
        cc.xor_(q.r32(), q.r32());
        cc.cmp(a.r32(), Imm(INT32_MIN));
        cc.sete(q.r8());
    } else if ((magnitude & (magnitude - 1)) == 0) {
        // By 2^k: a negative a gets 2^k - 1 added, so that the shift
        // truncates towards 0; the remainder is the sum's low k bits less
        // that bias, whatever the divisor's sign.
        const uint32_t k = static_cast<uint32_t>(__builtin_ctz(magnitude));
        x86::Gp bias = NewGp();
        cc.mov(bias.r32(), a.r32());
        cc.sar(bias.r32(), Imm(31));
        cc.shr(bias.r32(), Imm(32 - k));
        cc.mov(q.r32(), a.r32());
        cc.add(q.r32(), bias.r32());
        if (remainder) {
            cc.and_(q.r32(), Imm(magnitude - 1));
            cc.sub(q.r32(), bias.r32());
            OutResult(insn->ops[0], q, true);
            return;
        }
        cc.sar(q.r32(), Imm(k));
    } else {
        uint32_t l = 0;
        while ((uint64_t{1} << l) < magnitude)
            ++l;
        const uint64_t m = (uint64_t{1} << (31 + l)) / magnitude + 1;
        x86::Gp sign = NewGp();
        cc.mov(q, Imm(static_cast<int64_t>(m)));
        cc.imul(q, a);
        cc.sar(q, Imm(31 + l));
        cc.mov(sign, a);
        cc.sar(sign, Imm(63));
        cc.sub(q, sign);
    }
    if (by < 0 && magnitude != 0x80000000u) cc.neg(q.r32());
    if (remainder) RemainderFromQuotient(q, a, by);
    OutResult(insn->ops[0], q, true);
}

// Unsigned 32-bit quotient: the high half of a times 2^64 / by + 1 (by
// at least 2); its error stays below 2^-32, less than any step of a / by.
void Lowering::UnsignedDivideByConstant(const MIR_insn* insn, uint32_t by, bool remainder) {
    x86::Gp a = NewGp();
    IntoNormalized(a, insn->ops[1], MIR_T_U32);
    x86::Gp q = remainder ? NewGp() : Result(insn);
    if (by == 1) {
        cc.mov(q, a);
    } else {
        x86::Gp low = NewGp();
        const uint64_t m = ~uint64_t{0} / by + 1;
        cc.mov(low, Imm(static_cast<int64_t>(m)));
        cc.mul(q, low, a);
    }
    if (remainder) RemainderFromQuotient(q, a, static_cast<int32_t>(by));
    OutResult(insn->ops[0], q, true);
}

// The 64-bit remainder a - q * by from the quotient in q, into q.
void Lowering::RemainderFromQuotient64(const x86::Gp& q, const x86::Gp& a, int64_t by) {
    x86::Gp product = NewGp();
    cc.mov(product, Imm(by));
    cc.imul(q, product);
    cc.neg(q);
    cc.add(q, a);
}

// Signed 64-bit quotient (Granlund and Montgomery): with l = ceil(log2
// |by|) (at least 1) and m = 2^(63 + l) / |by| + 1, which lies in
// (2^63, 2^64], the high half of a times m - 2^64, plus a, shifted
// right by l - 1, is the floor of a / |by| for every 64-bit a (it never
// leaves 64 bits: m / 2^64 is at most 1); adding 1 for a negative a
// truncates towards 0.
void Lowering::SignedDivideByConstant64(const MIR_insn* insn, int64_t by, bool remainder) {
    x86::Gp a = NewGp();
    Into(a, insn->ops[1]);
    x86::Gp q = remainder ? NewGp() : Result(insn);
    const uint64_t magnitude = by < 0 ? 0 - static_cast<uint64_t>(by) : static_cast<uint64_t>(by);
    if (magnitude == 1) {
        cc.mov(q, a);
    } else if (magnitude == uint64_t{1} << 63) {
        // Only INT64_MIN itself divides to 1.
        x86::Gp least = NewGp();
        cc.xor_(q.r32(), q.r32());
        cc.mov(least, Imm(INT64_MIN));
        cc.cmp(a, least);
        cc.sete(q.r8());
    } else {
        uint32_t l = 1;
        while ((uint64_t{1} << l) < magnitude)
            ++l;
        const unsigned __int128 m = (static_cast<unsigned __int128>(1) << (63 + l)) / magnitude + 1;
        const auto below = static_cast<int64_t>(static_cast<uint64_t>(m)); // m - 2^64 as a signed word
        x86::Gp low = NewGp(), sign = NewGp();
        cc.mov(low, Imm(below));
        cc.imul(q, low, a);
        cc.add(q, a);
        cc.sar(q, Imm(l - 1));
        cc.mov(sign, a);
        cc.sar(sign, Imm(63));
        cc.sub(q, sign);
    }
    if (by < 0 && magnitude != uint64_t{1} << 63) cc.neg(q);
    if (remainder) RemainderFromQuotient64(q, a, by);
    OutResult(insn->ops[0], q, false);
}

// Unsigned 64-bit quotient (Granlund and Montgomery): with l =
// ceil(log2 by) and m = 2^64 (2^l - by) / by + 1 (below 2^64), t = the
// high half of a times m gives the quotient as (t + (a - t) / 2) shifted
// right by l - 1, every step within 64 bits.
void Lowering::UnsignedDivideByConstant64(const MIR_insn* insn, uint64_t by, bool remainder) {
    x86::Gp a = NewGp();
    Into(a, insn->ops[1]);
    x86::Gp q = remainder ? NewGp() : Result(insn);
    if (by == 1) {
        cc.mov(q, a);
    } else {
        uint32_t l = 1;
        while (l < 64 && (uint64_t{1} << l) < by)
            ++l;
        const unsigned __int128 span = (static_cast<unsigned __int128>(1) << l) - by;
        const auto m = static_cast<uint64_t>((span << 64) / by + 1);
        x86::Gp low = NewGp(), rest = NewGp();
        cc.mov(low, Imm(static_cast<int64_t>(m)));
        cc.mul(q, low, a);
        cc.mov(rest, a);
        cc.sub(rest, q);
        cc.shr(rest, Imm(1));
        cc.add(q, rest);
        cc.shr(q, Imm(l - 1));
    }
    if (remainder) RemainderFromQuotient64(q, a, static_cast<int64_t>(by));
    OutResult(insn->ops[0], q, false);
}

// From a register, the one extending move writes a destination
// register straight.
void Lowering::Extend(const MIR_insn* insn, MIR_type_t type) {
    const MIR_op_t& dest = insn->ops[0];
    x86::Gp t = dest.mode == MIR_OP_REG && insn->ops[1].mode == MIR_OP_REG ? Gp(dest.u.reg) : Result(insn);
    IntoNormalized(t, insn->ops[1], type);
    Out(dest, t);
}

} // namespace mir_lowering
