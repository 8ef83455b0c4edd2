// First code through the assembler alone. The frame: rbp chained as the
// compiler's code chains it, register n's slot at rbp - 8n (a float in its
// low four bytes), the stack blocks below the slots, rsp kept 16-aligned
// so that every call is. Values pass through rax, rcx and rdx (xmm0 and
// xmm1); r10 and r11 form addresses and float constants, so that loading
// one argument of a call never touches another.

#include "orlin/ir/MirBaseline.h"

#include <cstddef>
#include <unordered_set>

namespace mir_lowering {

namespace {

// System V order. Prolog and Call both step through it by the number of integer arguments met so
// far, not by argument position: for (int, double, int) the registers are rdi, xmm0 and rsi.
const x86::Gp kIntArgs[] = {x86::rdi, x86::rsi, x86::rdx, x86::rcx, x86::r8, x86::r9};
constexpr size_t kFloatArgs = 8;
// Stack blocks past this in one frame stay with the compiler, which
// refuses each one past 16 MB.
constexpr int64_t kMostBlockBytes = int64_t(1) << 28;

// BaselineCan turns these codes down because FInto and FOut move only 4-byte and 8-byte floats,
// and a slot has 8 bytes.
bool IsLongDoubleCode(MIR_insn_code_t code) {
    switch (code) {
    case MIR_LDMOV:
    case MIR_I2LD:
    case MIR_UI2LD:
    case MIR_LD2I:
    case MIR_F2LD:
    case MIR_D2LD:
    case MIR_LD2F:
    case MIR_LD2D:
    case MIR_LDNEG:
    case MIR_LDADD:
    case MIR_LDSUB:
    case MIR_LDMUL:
    case MIR_LDDIV:
    case MIR_LDEQ:
    case MIR_LDNE:
    case MIR_LDLT:
    case MIR_LDLE:
    case MIR_LDGT:
    case MIR_LDGE:
    case MIR_LDBEQ:
    case MIR_LDBNE:
    case MIR_LDBLT:
    case MIR_LDBLE:
    case MIR_LDBGT:
    case MIR_LDBGE:
        return true;
    default:
        return false;
    }
}

// Every argument of the prototype in a register, at most one result.
bool CallFits(const MIR_insn* insn) {
    // Call operands run: prototype, callee, results, arguments. Call reads the prototype from
    // operand 0 without checking it again, so the check has to happen here.
    if (insn->ops.size() < 2 || insn->ops[0].mode != MIR_OP_REF) return false;
    const MIR_item* item = insn->ops[0].u.ref;
    if (item->item_type != MIR_proto_item) return false;
    const MIR_proto* proto = item->u.proto;
    // The exact count also turns down a call that passes more arguments than its prototype names:
    // one result and two arguments must make 5 operands.
    if (proto->res_types.size() > 1 || insn->ops.size() != 2 + proto->res_types.size() + proto->args.size())
        return false;
    // Counted apart because the two register files fill independently; six integers and eight
    // floats together still fit.
    size_t ints = 0, floats = 0;
    for (const MIR_var_t& arg : proto->args)
        ++(IsFloatType(arg.type) ? floats : ints);
    return ints <= std::size(kIntArgs) && floats <= kFloatArgs;
}

// Adds one block to the running total of the function, which the caller starts at 0. Only a
// constant size passes, since MirFirstCodeBlocks reads it while laying out the frame.
bool BlockFits(const MIR_insn* insn, int64_t& total) {
    if (insn->ops.size() != 2) return false;
    const MIR_op_t& size = insn->ops[1];
    if (size.mode != MIR_OP_INT && size.mode != MIR_OP_UINT) return false;
    if (size.u.i > (1 << 24)) return false;
    // The extra 16 covers what rounding the block up to a multiple of 16 can add, so the total is
    // never below what the layout spends. An empty or negative size is laid out as one byte, which
    // costs at most 16.
    total += size.u.i > 0 ? size.u.i + 16 : 16;
    return total <= kMostBlockBytes;
}

// Rounds up to a multiple of 16: 44 gives 48, and 48 stays 48. The narrowing to 32 bits relies on
// BaselineCan having bounded the block bytes.
int32_t AlignUp(int64_t bytes) {
    return static_cast<int32_t>((bytes + 15) & ~int64_t(15));
}

// Registers count from 1, so register 1 sits at rbp - 8, just under the saved rbp. Number 0 means
// "no register" in a memory operand and must not get here: its slot would be the saved rbp itself.
x86::Mem Slot(MIR_reg_t reg, uint32_t size = 8) {
    return x86::ptr(x86::rbp, -8 * static_cast<int32_t>(reg), size);
}

// Writes one function straight through, instruction by instruction. Each instruction loads its
// operands from their slots into scratch registers (Into, FInto), computes, and stores the result
// back (Out, FOut), so nothing is held in a register from one instruction to the next. That rule
// lets labels be joined from anywhere and lets a loop head hand the frame to other code. An object
// serves a single Run: the block offsets, labels and loop exits it gathers belong to that
// function.
class Baseline {
public:
    // Both a and e name the same assembler, so what the shared helpers write through e lands in
    // order among the instructions written through a.
    Baseline(x86::Assembler& a, MIR_context_t ctx, MIR_func* func, const Batch& batch, const LoopExits& exits)
        : a(a), e(*a.as<x86::Emitter>()), ctx(ctx), func(func), batch(batch), exits(exits) {}

    void Run(const Label& start);

private:
    x86::Assembler& a;
    x86::Emitter& e;
    MIR_context_t ctx;
    MIR_func* func;
    const Batch& batch;
    const LoopExits& exits;
    FunctionLabels labels;
    // Each stack block's offset from rbp, by position.
    std::vector<int32_t> blocks;
    // Bytes below rbp for slots and blocks together, a multiple of 16. Set by Layout before Prolog
    // reads it.
    int32_t frame = 0;
    // The position of the instruction being written.
    size_t position = 0;
    // Where a loop head's heat has run out: the way out, the head's
    // position, and where the turn goes on when no code takes it.
    struct LoopExit {
        Label out;
        size_t head;
        Label back;
    };
    std::vector<LoopExit> loopExits;

    [[noreturn]] void Fail(const char* what) const { MIR_error("function %s: %s", func->name.c_str(), what); }

    void Layout();
    void LoopHead();
    void LeaveAtLoopHeads();
    Label LabelOf(const MIR_op_t& op) const { return labels.Of(func, op); }
    void Prolog();
    void Epilog();

    x86::Mem Address(const MIR_mem_t& mem, uint32_t size);
    void ItemValue(const x86::Gp& t, MIR_item_t item);
    void Into(const x86::Gp& t, const MIR_op_t& op);
    void Out(const MIR_op_t& op, const x86::Gp& v);
    void FInto(const x86::Xmm& t, const MIR_op_t& op, bool dbl);
    void FOut(const MIR_op_t& op, const x86::Xmm& v, bool dbl);

    void Extend(const MIR_insn* insn, MIR_type_t type);
    void IntToFloat(const MIR_insn* insn, bool dbl);
    void UnsignedToFloat(const MIR_insn* insn, bool dbl);
    void FloatToInt(const MIR_insn* insn, bool dbl);
    void FloatWiden(const MIR_insn* insn, bool toDouble);
    void Negate(const MIR_insn* insn, bool narrow);
    void FloatNegate(const MIR_insn* insn, bool dbl);
    void IntBinary(const MIR_insn* insn, InstId inst, bool narrow);
    void FloatBinary(const MIR_insn* insn, InstId inst, bool dbl);
    void Divide(const MIR_insn* insn, bool isSigned, bool remainder, bool narrow);
    void Shift(const MIR_insn* insn, InstId inst, bool narrow);
    void Compare(const MIR_insn* insn, x86::CondCode cond, bool narrow);
    void FloatFlags(const MIR_insn* insn, Relation relation, bool dbl);
    void FloatCompare(const MIR_insn* insn, Relation relation, bool dbl);
    void FloatBranch(const MIR_insn* insn, Relation relation, bool dbl);
    void IntJump(const MIR_insn* insn, const Lowering::IntTest& test, const Label& target);
    void Call(const MIR_insn* insn);
    void NoteTarget(const MIR_insn* insn);
    void Return(const MIR_insn* insn);
    void Switch(const MIR_insn* insn);
    void StackBlock(const MIR_insn* insn);
    void Insn(const MIR_insn* insn);

    template <typename Writer> friend void mir_lowering::LowerByCode(Writer& writer, const MIR_insn* insn);
};

// Fills both the block offsets and, by reference, the frame size.
void Baseline::Layout() {
    blocks = MirFirstCodeBlocks(func->insns, func->regs.size(), frame);
}

// The arguments into their slots, narrow ones extended as their types say.
void Baseline::Prolog() {
    a.push(x86::rbp);
    a.mov(x86::rbp, x86::rsp);
    // The return address and the saved rbp take 16 bytes, so rsp is aligned again after the push;
    // subtracting a multiple of 16 keeps it so for the calls in the body.
    if (frame > 0) a.sub(x86::rsp, frame);
    size_t ints = 0, floats = 0;
    // The first stack argument lies above the saved rbp at rbp + 0 and the return address at rbp +
    // 8.
    int32_t stacked = 16;
    for (size_t i = 0; i < func->vars.size(); ++i) {
        // Parameters own the first registers: parameter 0 is register 1, with its slot at rbp - 8.
        const MIR_reg_t reg = static_cast<MIR_reg_t>(i + 1);
        const MIR_type_t type = func->vars[i].type;
        if (IsFloatType(type) && floats < kFloatArgs) {
            const x86::Xmm v = x86::xmm(static_cast<uint32_t>(floats++));
            if (type == MIR_T_D)
                a.movsd(Slot(reg), v);
            else
                a.movss(Slot(reg, 4), v);
            continue;
        }
        // Stays rax for an argument that came on the stack, integer or float. A float is copied as
        // its raw 8 bytes, which leaves a 4-byte one in the low half of the slot, where FInto
        // looks for it.
        x86::Gp v = x86::rax;
        if (!IsFloatType(type) && ints < std::size(kIntArgs)) {
            v = kIntArgs[ints++];
        } else {
            a.mov(x86::rax, x86::qword_ptr(x86::rbp, stacked));
            stacked += 8;
        }
        // A caller need not have set the bits above a narrow type, while later instructions read
        // the whole slot.
        if (!IsFloatType(type)) Lowering::Normalize(e, v, type);
        a.mov(Slot(reg), v);
    }
}

void Baseline::Epilog() {
    // Drops slots and blocks in one step, whatever the frame size. Each return gets its own copy
    // of these three instructions.
    a.mov(x86::rsp, x86::rbp);
    a.pop(x86::rbp);
    a.ret();
}

// An address through r10 (the base, or a displacement past 32 bits) and
// r11 (the index).
x86::Mem Baseline::Address(const MIR_mem_t& mem, uint32_t size) {
    // The operand returned refers to r10 and perhaps r11, so it has to be used before the next
    // Address or float constant overwrites them. No argument register is touched, which Call
    // depends on.
    int64_t disp = mem.disp;
    if (mem.base) a.mov(x86::r10, Slot(mem.base));
    // x86 addressing holds a signed 32-bit displacement. A larger one is added into r10, and with
    // no base r10 becomes the displacement itself; either way 0 is left for the operand.
    if (!mem.base || !Support::isInt32(disp)) {
        if (mem.base) {
            a.mov(x86::r11, Imm(disp));
            a.add(x86::r10, x86::r11);
        } else {
            a.mov(x86::r10, Imm(disp));
        }
        disp = 0;
    }
    if (!mem.index) return x86::ptr(x86::r10, static_cast<int32_t>(disp), size);
    // r11 may have carried the displacement above, but that is already added into r10, so the
    // index can take it over.
    a.mov(x86::r11, Slot(mem.index));
    return x86::ptr(x86::r10, x86::r11, ShiftOf(mem.scale), static_cast<int32_t>(disp), size);
}

void Baseline::ItemValue(const x86::Gp& t, MIR_item_t item) {
    // A prototype has no address to load, so the reference ends in an error.
    if (!ItemAddress(e, t, ctx, batch, item)) Fail("reference to a prototype used as a value");
}

// Loads an integer operand of whatever mode into t. Apart from t, the slot and memory forms use
// just r10 and r11, so a second operand can be loaded without losing the first.
void Baseline::Into(const x86::Gp& t, const MIR_op_t& op) {
    switch (op.mode) {
    case MIR_OP_REG:
        a.mov(t, Slot(op.u.reg));
        return;
    case MIR_OP_INT:
    case MIR_OP_UINT:
        a.mov(t, Imm(op.u.i));
        return;
    case MIR_OP_REF:
        ItemValue(t, op.u.ref);
        return;
    case MIR_OP_MEM:
        LoadAs(e, t, op.u.mem.type, Address(op.u.mem, WidthOf(op.u.mem.type)));
        return;
    default:
        Fail("integer operand of a wrong mode");
    }
}

// Stores a result. A register gets all 64 bits, so v must already be extended; memory gets the
// width of its own type.
void Baseline::Out(const MIR_op_t& op, const x86::Gp& v) {
    if (op.mode == MIR_OP_REG) {
        a.mov(Slot(op.u.reg), v);
        return;
    }
    if (op.mode != MIR_OP_MEM) Fail("output operand is no register or memory");
    StoreAs(e, Address(op.u.mem, WidthOf(op.u.mem.type)), v, op.u.mem.type);
}

// The float counterpart of Into. For slots and memory, dbl picks the width, so it must agree with
// how the value was stored; a constant's width follows its own mode.
void Baseline::FInto(const x86::Xmm& t, const MIR_op_t& op, bool dbl) {
    x86::Mem source;
    switch (op.mode) {
    case MIR_OP_REG:
        source = Slot(op.u.reg, dbl ? 8 : 4);
        break;
    case MIR_OP_MEM:
        source = Address(op.u.mem, dbl ? 8 : 4);
        break;
    case MIR_OP_FLOAT:
        // There is no move of a constant straight into an xmm register, so its bits go through
        // r11.
        a.mov(x86::r11d, Imm(Support::bitCast<uint32_t>(op.u.f)));
        a.movd(t, x86::r11d);
        return;
    case MIR_OP_DOUBLE:
        a.mov(x86::r11, Imm(Support::bitCast<uint64_t>(op.u.d)));
        a.movq(t, x86::r11);
        return;
    default:
        Fail("float operand of a wrong mode");
    }
    if (dbl)
        a.movsd(t, source);
    else
        a.movss(t, source);
}

void Baseline::FOut(const MIR_op_t& op, const x86::Xmm& v, bool dbl) {
    x86::Mem dest;
    if (op.mode == MIR_OP_REG)
        dest = Slot(op.u.reg, dbl ? 8 : 4);
    else if (op.mode == MIR_OP_MEM)
        dest = Address(op.u.mem, dbl ? 8 : 4);
    else
        Fail("output operand is no register or memory");
    if (dbl)
        a.movsd(dest, v);
    else
        a.movss(dest, v);
}

void Baseline::Extend(const MIR_insn* insn, MIR_type_t type) {
    Into(x86::rax, insn->ops[1]);
    Lowering::Normalize(e, x86::rax, type);
    Out(insn->ops[0], x86::rax);
}

void Baseline::IntToFloat(const MIR_insn* insn, bool dbl) {
    Into(x86::rax, insn->ops[1]);
    if (dbl) {
        // The conversion writes only the low part of xmm0. Clearing it first frees the instruction
        // from waiting on whatever last wrote the register.
        a.xorpd(x86::xmm0, x86::xmm0);
        a.cvtsi2sd(x86::xmm0, x86::rax);
    } else {
        a.xorps(x86::xmm0, x86::xmm0);
        a.cvtsi2ss(x86::xmm0, x86::rax);
    }
    FOut(insn->ops[0], x86::xmm0, dbl);
}

// Values with the top bit set are halved (keeping the lowest bit for
// rounding), converted and doubled.
void Baseline::UnsignedToFloat(const MIR_insn* insn, bool dbl) {
    Into(x86::rax, insn->ops[1]);
    const Label big = a.newLabel(), done = a.newLabel();
    if (dbl)
        a.xorpd(x86::xmm0, x86::xmm0);
    else
        a.xorps(x86::xmm0, x86::xmm0);
    // The conversion takes a signed operand, so a value from 2^63 up would come out negative; the
    // sign flag sends those to big.
    a.test(x86::rax, x86::rax);
    a.js(big);
    if (dbl)
        a.cvtsi2sd(x86::xmm0, x86::rax);
    else
        a.cvtsi2ss(x86::xmm0, x86::rax);
    a.jmp(done);
    a.bind(big);
    // Take 2^63 + 1025 as a double, where neighbours are 2048 apart. Halved it is 2^62 + 512, an
    // exact tie that would round down to 2^62. With the lost bit put back it is 2^62 + 513, rounds
    // up to 2^62 + 1024, and doubles to the right 2^63 + 2048.
    a.mov(x86::rcx, x86::rax);
    a.shr(x86::rcx, 1);
    a.and_(x86::eax, 1);
    a.or_(x86::rcx, x86::rax);
    if (dbl) {
        a.cvtsi2sd(x86::xmm0, x86::rcx);
        a.addsd(x86::xmm0, x86::xmm0);
    } else {
        a.cvtsi2ss(x86::xmm0, x86::rcx);
        a.addss(x86::xmm0, x86::xmm0);
    }
    a.bind(done);
    FOut(insn->ops[0], x86::xmm0, dbl);
}

// Saturating: the hardware's "indefinite" answer is mended to 0 for NaN
// and to the bound on the value's side.
void Baseline::FloatToInt(const MIR_insn* insn, bool dbl) {
    FInto(x86::xmm0, insn->ops[1], dbl);
    const Label done = a.newLabel(), nan = a.newLabel();
    if (dbl)
        a.cvttsd2si(x86::rax, x86::xmm0);
    else
        a.cvttss2si(x86::rax, x86::xmm0);
    // The conversion answers INT64_MIN for NaN and for what is out of range. Ordinary results
    // leave after this one test.
    a.cmp(x86::rax, 1);
    a.jno(done); // only INT64_MIN overflows when 1 is subtracted
    if (dbl) {
        // A value compared with itself is unordered only for NaN, which the parity flag reports.
        // This must come before the compare with 0, where NaN would also satisfy jbe.
        a.ucomisd(x86::xmm0, x86::xmm0);
        a.jp(nan);
        a.xorpd(x86::xmm1, x86::xmm1);
        a.ucomisd(x86::xmm0, x86::xmm1);
    } else {
        a.ucomiss(x86::xmm0, x86::xmm0);
        a.jp(nan);
        a.xorps(x86::xmm1, x86::xmm1);
        a.ucomiss(x86::xmm0, x86::xmm1);
    }
    // Negative values keep INT64_MIN, right both for -1e19 and for an exact -2^63. What is left is
    // positive and too large: 1e19 becomes INT64_MAX.
    a.jbe(done);
    a.mov(x86::rax, Imm(INT64_MAX));
    a.jmp(done);
    a.bind(nan);
    a.xor_(x86::eax, x86::eax);
    a.bind(done);
    Out(insn->ops[0], x86::rax);
}

void Baseline::FloatWiden(const MIR_insn* insn, bool toDouble) {
    // The source has the other width than the result, hence the inverted flag.
    FInto(x86::xmm0, insn->ops[1], !toDouble);
    if (toDouble)
        a.cvtss2sd(x86::xmm0, x86::xmm0);
    else
        a.cvtsd2ss(x86::xmm0, x86::xmm0);
    FOut(insn->ops[0], x86::xmm0, toDouble);
}

void Baseline::Negate(const MIR_insn* insn, bool narrow) {
    Into(x86::rax, insn->ops[1]);
    if (narrow) {
        a.neg(x86::eax);
        // Writing eax clears the upper half of rax, so without this -5 would be stored as
        // 4294967291.
        a.movsxd(x86::rax, x86::eax);
    } else {
        a.neg(x86::rax);
    }
    Out(insn->ops[0], x86::rax);
}

// The sign bit flipped, which keeps the negation of zeros and NaNs exact.
void Baseline::FloatNegate(const MIR_insn* insn, bool dbl) {
    FInto(x86::xmm0, insn->ops[1], dbl);
    if (dbl) {
        // The mask holds just the sign bit. Subtracting from 0 instead would turn 0.0 into 0.0
        // rather than -0.0.
        a.mov(x86::r11, Imm(INT64_MIN));
        a.movq(x86::xmm1, x86::r11);
        a.xorpd(x86::xmm0, x86::xmm1);
    } else {
        a.mov(x86::r11d, Imm(0x80000000u));
        a.movd(x86::xmm1, x86::r11d);
        a.xorps(x86::xmm0, x86::xmm1);
    }
    FOut(insn->ops[0], x86::xmm0, dbl);
}

// S forms compute in 32 bits and sign-extend.
void Baseline::IntBinary(const MIR_insn* insn, InstId inst, bool narrow) {
    Into(x86::rax, insn->ops[1]);
    Into(x86::rcx, insn->ops[2]);
    if (narrow) {
        a.emit(inst, x86::eax, x86::ecx);
        a.movsxd(x86::rax, x86::eax);
    } else {
        a.emit(inst, x86::rax, x86::rcx);
    }
    Out(insn->ops[0], x86::rax);
}

void Baseline::FloatBinary(const MIR_insn* insn, InstId inst, bool dbl) {
    FInto(x86::xmm0, insn->ops[1], dbl);
    FInto(x86::xmm1, insn->ops[2], dbl);
    a.emit(inst, x86::xmm0, x86::xmm1);
    FOut(insn->ops[0], x86::xmm0, dbl);
}

// As the interpreter defines it: by 0 gives 0; the signed forms by -1
// give the wrapped negation and 0.
void Baseline::Divide(const MIR_insn* insn, bool isSigned, bool remainder, bool narrow) {
    // rax and rdx are fixed by the divide instructions: dividend in rdx:rax, quotient back in rax,
    // remainder in rdx. That leaves rcx for the divisor.
    Into(x86::rax, insn->ops[1]);
    Into(x86::rcx, insn->ops[2]);
    const x86::Gp ax = narrow ? x86::Gp(x86::eax) : x86::Gp(x86::rax),
                  cx = narrow ? x86::Gp(x86::ecx) : x86::Gp(x86::rcx),
                  dx = narrow ? x86::Gp(x86::edx) : x86::Gp(x86::rdx);
    const Label zero = a.newLabel(), divide = a.newLabel(), done = a.newLabel();
    // Tested at the operation's width: a narrow divide must look at ecx alone, since that is what
    // it divides by.
    a.test(cx, cx);
    a.jz(zero);
    if (isSigned) {
        // The smallest value divided by -1 has a quotient that does not fit, and idiv raises a
        // fault for it. Negating wraps instead: INT64_MIN / -1 gives INT64_MIN.
        a.cmp(cx, -1);
        a.jne(divide);
        if (remainder)
            a.xor_(x86::eax, x86::eax);
        else
            a.neg(ax);
        // Goes past the copy from rdx below, which this path has not set.
        a.jmp(done);
        a.bind(divide);
        // The upper half of the dividend must repeat the sign of the lower; the unsigned form
        // clears it instead.
        if (narrow)
            a.cdq(dx, ax);
        else
            a.cqo(dx, ax);
        a.idiv(dx, ax, cx);
    } else {
        a.xor_(x86::edx, x86::edx);
        a.div(dx, ax, cx);
    }
    if (remainder) a.mov(x86::rax, x86::rdx);
    a.jmp(done);
    a.bind(zero);
    a.xor_(x86::eax, x86::eax);
    a.bind(done);
    // Both the zero path and the divided one meet here, so each narrow result is extended,
    // unsigned ones too: 0xFFFFFFFE / 1 is stored as -2.
    if (narrow) a.movsxd(x86::rax, x86::eax);
    Out(insn->ops[0], x86::rax);
}

void Baseline::Shift(const MIR_insn* insn, InstId inst, bool narrow) {
    Into(x86::rax, insn->ops[1]);
    // The narrow form shifts eax itself, so a right shift takes in bits at bit 31 and not from the
    // upper half of rax.
    const x86::Gp target = narrow ? x86::Gp(x86::eax) : x86::Gp(x86::rax);
    const MIR_op_t& count = insn->ops[2];
    if (count.mode == MIR_OP_INT || count.mode == MIR_OP_UINT) {
        // Masked the way the processor masks cl, so constant and computed counts agree: a narrow
        // shift by 33 shifts by 1.
        a.emit(inst, target, Imm(count.u.i & (narrow ? 31 : 63)));
    } else {
        Into(x86::rcx, count);
        a.emit(inst, target, x86::cl);
    }
    if (narrow) a.movsxd(x86::rax, x86::eax);
    Out(insn->ops[0], x86::rax);
}

void Baseline::Compare(const MIR_insn* insn, x86::CondCode cond, bool narrow) {
    Into(x86::rax, insn->ops[1]);
    Into(x86::rcx, insn->ops[2]);
    // Has to come before the compare, because xor sets the flags. setcc writes only dl, so the
    // rest of rdx must already be 0 for the stored result to be 0 or 1.
    a.xor_(x86::edx, x86::edx);
    if (narrow)
        a.cmp(x86::eax, x86::ecx);
    else
        a.cmp(x86::rax, x86::rcx);
    a.emit(x86::Inst::setccFromCond(cond), x86::dl);
    Out(insn->ops[0], x86::rdx);
}

void Baseline::FloatFlags(const MIR_insn* insn, Relation relation, bool dbl) {
    FInto(x86::xmm0, insn->ops[1], dbl);
    FInto(x86::xmm1, insn->ops[2], dbl);
    // a < b is asked as b > a. An unordered compare sets the carry flag, so "below" would hold for
    // NaN while "above" does not.
    const bool swap = relation == kLt || relation == kLe;
    const x86::Xmm first = swap ? x86::xmm1 : x86::xmm0, second = swap ? x86::xmm0 : x86::xmm1;
    if (dbl)
        a.ucomisd(first, second);
    else
        a.ucomiss(first, second);
}

void Baseline::FloatCompare(const MIR_insn* insn, Relation relation, bool dbl) {
    // Cleared before the compare: clearing sets the flags.
    a.xor_(x86::edx, x86::edx);
    a.xor_(x86::ecx, x86::ecx);
    FloatFlags(insn, relation, dbl);
    SetOnRelation(e, relation, x86::rdx, x86::rcx);
    Out(insn->ops[0], x86::rdx);
}

void Baseline::FloatBranch(const MIR_insn* insn, Relation relation, bool dbl) {
    FloatFlags(insn, relation, dbl);
    JumpOnRelation(e, relation, LabelOf(insn->ops[0]));
}

// Operand 0 of the branch is left to the caller, which passes the target as a label. The test is
// either operand 1 against operand 2 or operand 1 against 0.
void Baseline::IntJump(const MIR_insn* insn, const Lowering::IntTest& test, const Label& target) {
    Into(x86::rax, insn->ops[1]);
    const x86::Gp ax = test.narrow ? x86::Gp(x86::eax) : x86::Gp(x86::rax);
    if (test.compares) {
        Into(x86::rcx, insn->ops[2]);
        a.cmp(ax, test.narrow ? x86::Gp(x86::ecx) : x86::Gp(x86::rcx));
    } else {
        a.test(ax, ax);
    }
    a.emit(x86::Inst::jccFromCond(test.cond), target);
}

// Arguments straight into their registers, extended as their types say;
// a function of the batch by its label, one already hot at its hot code.
void Baseline::Call(const MIR_insn* insn) {
    const MIR_proto* proto = insn->ops[0].u.ref->u.proto;
    const size_t nres = proto->res_types.size();
    size_t ints = 0, floats = 0;
    // Each argument comes from the frame, so filling rdi cannot destroy a value that rsi still
    // needs, and no order among the arguments has to be worked out.
    for (size_t i = 0; i < proto->args.size(); ++i) {
        const MIR_type_t type = proto->args[i].type;
        const MIR_op_t& op = insn->ops[2 + nres + i];
        if (IsFloatType(type)) {
            FInto(x86::xmm(static_cast<uint32_t>(floats++)), op, type == MIR_T_D);
            continue;
        }
        const x86::Gp& v = kIntArgs[ints++];
        Into(v, op);
        Lowering::Normalize(e, v, type);
    }
    const MIR_op_t& callee = insn->ops[1];
    if (callee.mode != MIR_OP_REF) {
        // Loaded after the arguments and into rax, which carries none of them. NoteTarget needs it
        // there and leaves it there for the call.
        Into(x86::rax, callee);
        NoteTarget(insn);
        a.call(x86::rax);
    } else if (MIR_item_t item =
                   callee.u.ref->item_type == MIR_forward_item ? callee.u.ref->u.forward : callee.u.ref;
               item->item_type != MIR_func_item) {
        a.call(Imm(reinterpret_cast<int64_t>(item->u.address)));
    } else if (const Label* entry = BatchEntry(batch, item->u.func)) {
        a.call(*entry);
    } else if (void* hot = item->u.func->hot_code) {
        a.call(Imm(reinterpret_cast<int64_t>(hot)));
    } else {
        a.call(Imm(reinterpret_cast<int64_t>(MIR_func_address(ctx, item))));
    }
    if (nres == 0) return;
    const MIR_type_t type = proto->res_types[0];
    if (IsFloatType(type)) {
        FOut(insn->ops[2], x86::xmm0, type == MIR_T_D);
        return;
    }
    // The callee's narrow result may have anything above its type's width, while the slot is read
    // in full.
    Lowering::Normalize(e, x86::rax, type);
    Out(insn->ops[2], x86::rax);
}

// The target in rax into the call's record, for the hot code's guards: a
// compare or two once its targets are known.
void Baseline::NoteTarget(const MIR_insn* insn) {
    // The argument registers are already loaded, so this may use only rax, r11 and the flags, and
    // rax must come out unchanged. An entry of 0 counts as free. With targets A, B, A, C: A takes
    // the first entry, B the second, the next A leaves at the first compare, and C finds both
    // taken and sets more.
    constexpr int32_t kFirst = offsetof(MIR_call_targets, seen), kSecond = kFirst + 8,
                      kMore = offsetof(MIR_call_targets, more);
    MIR_call_targets* record = MirCallTargetsOf(ctx, func, insn);
    const Label done = a.newLabel(), second = a.newLabel(), more = a.newLabel();
    a.mov(x86::r11, Imm(reinterpret_cast<int64_t>(record)));
    a.cmp(x86::rax, x86::qword_ptr(x86::r11, kFirst));
    a.je(done);
    a.cmp(x86::rax, x86::qword_ptr(x86::r11, kSecond));
    a.je(done);
    a.cmp(x86::qword_ptr(x86::r11, kFirst), 0);
    a.jne(second);
    a.mov(x86::qword_ptr(x86::r11, kFirst), x86::rax);
    a.jmp(done);
    a.bind(second);
    a.cmp(x86::qword_ptr(x86::r11, kSecond), 0);
    a.jne(more);
    a.mov(x86::qword_ptr(x86::r11, kSecond), x86::rax);
    a.jmp(done);
    a.bind(more);
    a.mov(x86::qword_ptr(x86::r11, kMore), 1);
    a.bind(done);
}

void Baseline::Return(const MIR_insn* insn) {
    if (!func->res_types.empty()) {
        const MIR_type_t type = func->res_types[0];
        if (IsFloatType(type)) {
            FInto(x86::xmm0, insn->ops[0], type == MIR_T_D);
        } else {
            Into(x86::rax, insn->ops[0]);
            // Extended here as well as at the caller's side, so callers that read the full
            // register see a proper value.
            Lowering::Normalize(e, x86::rax, type);
        }
    }
    Epilog();
}

void Baseline::Switch(const MIR_insn* insn) {
    // Operand i is the label for value i - 1, tried in turn. A value that matches none goes on to
    // the following instruction, so Run does not treat a switch as ending the path.
    Into(x86::rax, insn->ops[0]);
    for (size_t i = 1; i < insn->ops.size(); ++i) {
        a.cmp(x86::rax, Imm(static_cast<int64_t>(i - 1)));
        a.je(LabelOf(insn->ops[i]));
    }
}

void Baseline::StackBlock(const MIR_insn* insn) {
    // The address is fixed per instruction: a block reached again in a loop is the same memory,
    // not a new one.
    a.lea(x86::rax, x86::ptr(x86::rbp, blocks[position]));
    Out(insn->ops[0], x86::rax);
}

void Baseline::Run(const Label& start) {
    // The order matters: Prolog needs the frame size, and the marking has to know which labels are
    // named and which are loop heads before the first one is written.
    Layout();
    labels.Mark(a, func);
    a.bind(start);
    Prolog();
    // Code after an unconditional jump or a return up to the next label a
    // jump names is never reached, and a jump to where the code goes on
    // anyway is left out.
    const std::vector<MIR_insn*>& insns = func->insns;
    bool unreached = false;
    for (size_t i = 0; i < insns.size(); ++i) {
        const MIR_insn* insn = insns[i];
        // Kept in step for StackBlock and LoopHead, which look up or record by position in the
        // instruction list.
        position = i;
        if (insn->code == MIR_LABEL) {
            // A label no jump names does not end an unreached stretch, since nothing can arrive
            // there.
            if (!labels.at(insn).label.isValid()) continue;
            unreached = false;
        } else if (unreached) {
            continue;
        }
        if (insn->code == MIR_JMP && insn->ops[0].u.label == labels.NextNamed(func, i)) {
            // The jump writes nothing, but whatever stands between it and that label is still
            // skipped.
            unreached = true;
            continue;
        }
        Insn(insn);
        unreached = insn->code == MIR_JMP || insn->code == MIR_RET;
    }
    if (!unreached) {
        // Control can run past the last instruction. With a result due there is no value to
        // return, so FellOffEnd is called with the function; without one, it is a plain return.
        if (!func->res_types.empty()) {
            a.mov(x86::rdi, Imm(reinterpret_cast<int64_t>(func)));
            a.call(Imm(reinterpret_cast<int64_t>(&FellOffEnd)));
        }
        Epilog();
    }
    // Last, as the body has by now collected the exits. They stand after it, so a turn that stays
    // in the loop passes over a single untaken jump.
    LeaveAtLoopHeads();
}

// The heat at a loop head: one less each turn; the entry tests it too.
// Run out, the turn leaves for the code made with every pass, if it is
// there.
void Baseline::LoopHead() {
    // The counter's address is built into the code, so func must stay in place for as long as this
    // code can run.
    a.mov(x86::rax, Imm(reinterpret_cast<int64_t>(&func->tier.heat)));
    a.sub(x86::dword_ptr(x86::rax), 1);
    loopExits.push_back({a.newLabel(), position, a.newLabel()});
    // With a heat of 3 the third pass brings it to 0 and leaves. Below 0 the jump is still taken,
    // so later passes ask again unless the heat has been raised.
    a.jle(loopExits.back().out);
    a.bind(loopExits.back().back);
}

// Every value lives in the frame between instructions, so at a loop head
// nothing but the frame is live: the code that takes the call on reads its
// registers from their slots and goes on using its stack blocks. It is
// entered as if called, with the address of a return from this frame as
// its return address: its result then leaves as this function's, and no
// return address into this code is left on the stack for traces to name
// the function twice.
void Baseline::LeaveAtLoopHeads() {
    if (loopExits.empty()) return;
    func->leaves_at_loop_heads = true;
    for (const LoopExit& exit : loopExits) {
        a.bind(exit.out);
        // Asks exits.reached(ctx, func, head) for code to go on in. A null answer resumes the loop
        // just behind the heat test, without counting the turn twice.
        a.mov(x86::rdi, Imm(reinterpret_cast<int64_t>(ctx)));
        a.mov(x86::rsi, Imm(reinterpret_cast<int64_t>(func)));
        a.mov(x86::rdx, Imm(static_cast<int64_t>(exit.head)));
        a.mov(x86::rax, Imm(reinterpret_cast<int64_t>(exits.reached)));
        a.call(x86::rax);
        a.test(x86::rax, x86::rax);
        a.jz(exit.back);
        // The code taking over finds the slots through rbp, handed to it as its first argument.
        a.mov(x86::rdi, x86::rbp);
        a.mov(x86::rcx, Imm(reinterpret_cast<int64_t>(exits.resume)));
        // Stands in for the push a call would make: rsp goes from 16-aligned to 8 past, as a
        // function expects on entry.
        a.push(x86::rcx);
        a.jmp(x86::rax);
    }
}

void Baseline::Insn(const MIR_insn* insn) {
    switch (insn->code) {
    case MIR_LABEL: {
        const LabelUse& use = labels.at(insn);
        // Aligned before the label is bound, so that jumps back land on the boundary and not on
        // the padding.
        if (use.loopHead) a.align(AlignMode::kCode, 32);
        a.bind(use.label);
        if (use.loopHead) LoopHead();
        return;
    }
    case MIR_MOV:
        Extend(insn, MIR_T_I64);
        return;
    case MIR_FMOV:
    case MIR_DMOV:
        FInto(x86::xmm0, insn->ops[1], insn->code == MIR_DMOV);
        FOut(insn->ops[0], x86::xmm0, insn->code == MIR_DMOV);
        return;
    case MIR_I2F:
    case MIR_I2D:
        IntToFloat(insn, insn->code == MIR_I2D);
        return;
    case MIR_UI2F:
    case MIR_UI2D:
        UnsignedToFloat(insn, insn->code == MIR_UI2D);
        return;
    case MIR_F2I:
    case MIR_D2I:
        FloatToInt(insn, insn->code == MIR_D2I);
        return;
    case MIR_F2D:
    case MIR_D2F:
        FloatWiden(insn, insn->code == MIR_F2D);
        return;
    case MIR_NEG:
    case MIR_NEGS:
        Negate(insn, insn->code == MIR_NEGS);
        return;
    case MIR_FNEG:
    case MIR_DNEG:
        FloatNegate(insn, insn->code == MIR_DNEG);
        return;
    case MIR_JMP:
        a.jmp(LabelOf(insn->ops[0]));
        return;
    case MIR_CALL:
    case MIR_INLINE:
        Call(insn);
        return;
    case MIR_SWITCH:
        Switch(insn);
        return;
    case MIR_RET:
        Return(insn);
        return;
    case MIR_ALLOCA:
        StackBlock(insn);
        return;
    default:
        // The arithmetic, compare and branch codes are sorted out by LowerByCode, which calls back
        // into this class's private methods; hence the friend declaration.
        LowerByCode(*this, insn);
    }
}

} // namespace

// Must have answered true before EmitBaseline is called: the writing code relies on these checks,
// for instance on constant block sizes and on calls whose arguments fit in registers.
bool BaselineCan(const MIR_func* func) {
    if (func->res_types.size() > 1) return false;
    // Gathered in a pass of its own, since a jump may name a label further on.
    std::unordered_set<const MIR_insn*> own;
    for (const MIR_insn* insn : func->insns)
        if (insn->code == MIR_LABEL) own.insert(insn);
    int64_t blockBytes = 0;
    for (const MIR_insn* insn : func->insns) {
        if (IsLongDoubleCode(insn->code) || insn->code >= MIR_INSN_BOUND) return false;
        if ((insn->code == MIR_CALL || insn->code == MIR_INLINE) && !CallFits(insn)) return false;
        if (insn->code == MIR_ALLOCA && !BlockFits(insn, blockBytes)) return false;
        for (const MIR_op_t& op : insn->ops)
            if (op.mode == MIR_OP_LABEL && !own.count(op.u.label)) return false;
    }
    return true;
}

// Binds start at the function's first instruction, so calls already written against that label
// find it.
void EmitBaseline(x86::Assembler& a, MIR_context_t ctx, MIR_func* func, const Batch& batch,
                  const Label& start, const LoopExits& exits) {
    Baseline(a, ctx, func, batch, exits).Run(start);
}

} // namespace mir_lowering

// Places the blocks below the slots and returns their offsets by instruction position, 0 where
// there is no block. The result depends only on the instructions and the register count, so equal
// input gives the same layout. With 3 registers and blocks of 20 and 16 bytes the cursor goes 24,
// 44 rounded to 48, then 64: offsets -48 and -64, frame 64.
std::vector<int32_t> MirFirstCodeBlocks(const std::vector<MIR_insn_t>& insns, size_t regs, int32_t& frame) {
    std::vector<int32_t> blocks(insns.size());
    int64_t cursor = 8 * static_cast<int64_t>(regs);
    for (size_t i = 0; i < insns.size(); ++i) {
        const MIR_insn* insn = insns[i];
        if (insn->code != MIR_ALLOCA) continue;
        // At least one byte, so that an empty block still gets an address of its own.
        const int64_t bytes = insn->ops[1].u.i > 0 ? insn->ops[1].u.i : 1;
        cursor = mir_lowering::AlignUp(cursor + bytes);
        // The cursor is the block's lowest address, from which it grows up towards the slots;
        // being a multiple of 16 below an aligned rbp, it is aligned too.
        blocks[i] = -static_cast<int32_t>(cursor);
    }
    // Still needed when there are no blocks: 3 registers take 24 bytes, and the frame must be 32.
    frame = mir_lowering::AlignUp(cursor);
    return blocks;
}
