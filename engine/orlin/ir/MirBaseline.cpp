// First code through the assembler alone. The frame: rbp chained as the
// compiler's code chains it, register n's slot at rbp - 8n (a float in its
// low four bytes), the stack blocks below the slots, rsp kept 16-aligned
// so that every call is. Values pass through rax, rcx and rdx (xmm0 and
// xmm1); r10 and r11 form addresses and float constants, so that loading
// one argument of a call never touches another.

#include "orlin/ir/MirBaseline.h"

#include <unordered_map>
#include <unordered_set>

namespace mir_lowering {

namespace {

const x86::Gp kIntArgs[] = {x86::rdi, x86::rsi, x86::rdx, x86::rcx, x86::r8, x86::r9};
constexpr size_t kFloatArgs = 8;
// Stack blocks past this in one frame stay with the compiler, which
// refuses each one past 16 MB.
constexpr int64_t kMostBlockBytes = int64_t(1) << 28;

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
    if (insn->ops.size() < 2 || insn->ops[0].mode != MIR_OP_REF) return false;
    const MIR_item* item = insn->ops[0].u.ref;
    if (item->item_type != MIR_proto_item) return false;
    const MIR_proto* proto = item->u.proto;
    if (proto->res_types.size() > 1 || insn->ops.size() != 2 + proto->res_types.size() + proto->args.size())
        return false;
    size_t ints = 0, floats = 0;
    for (const MIR_var_t& arg : proto->args)
        ++(IsFloatType(arg.type) ? floats : ints);
    return ints <= std::size(kIntArgs) && floats <= kFloatArgs;
}

bool BlockFits(const MIR_insn* insn, int64_t& total) {
    if (insn->ops.size() != 2) return false;
    const MIR_op_t& size = insn->ops[1];
    if (size.mode != MIR_OP_INT && size.mode != MIR_OP_UINT) return false;
    if (size.u.i > (1 << 24)) return false;
    total += size.u.i > 0 ? size.u.i + 16 : 16;
    return total <= kMostBlockBytes;
}

int32_t AlignUp(int64_t bytes) {
    return static_cast<int32_t>((bytes + 15) & ~int64_t(15));
}

x86::Mem Slot(MIR_reg_t reg, uint32_t size = 8) {
    return x86::ptr(x86::rbp, -8 * static_cast<int32_t>(reg), size);
}

// Floating relations, asked as the compiler's lowering asks them: a < b
// as b > a, so that unordered operands (carry set) fail them.
enum Relation { kEq, kNe, kLt, kLe, kGt, kGe };

class Baseline {
public:
    Baseline(x86::Assembler& a, MIR_context_t ctx, MIR_func* func, const Batch& batch)
        : a(a), e(*a.as<x86::Emitter>()), ctx(ctx), func(func), batch(batch) {}

    void Run(const Label& start);

private:
    struct LabelUse {
        Label label;
        bool passed = false;
        bool loopHead = false;
    };

    x86::Assembler& a;
    x86::Emitter& e;
    MIR_context_t ctx;
    MIR_func* func;
    const Batch& batch;
    std::unordered_map<const MIR_insn*, LabelUse> labels;
    // Each stack block's offset from rbp.
    std::unordered_map<const MIR_insn*, int32_t> blocks;
    int32_t frame = 0;

    [[noreturn]] void Fail(const char* what) const { MIR_error("function %s: %s", func->name.c_str(), what); }

    void Layout();
    void MarkLabels();
    const MIR_insn* NextNamedLabel(size_t i) const;
    Label LabelOf(const MIR_op_t& op) const;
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
    void Return(const MIR_insn* insn);
    void Switch(const MIR_insn* insn);
    void StackBlock(const MIR_insn* insn);
    void Insn(const MIR_insn* insn);
};

void Baseline::Layout() {
    int64_t cursor = 8 * static_cast<int64_t>(func->regs.size());
    for (const MIR_insn* insn : func->insns) {
        if (insn->code != MIR_ALLOCA) continue;
        const int64_t bytes = insn->ops[1].u.i > 0 ? insn->ops[1].u.i : 1;
        cursor = AlignUp(cursor + bytes);
        blocks[insn] = -static_cast<int32_t>(cursor);
    }
    frame = AlignUp(cursor);
}

// Only the labels a jump names get an assembler label; those a later jump
// goes back to are loop heads, aligned and counting the heat down.
void Baseline::MarkLabels() {
    labels.reserve(func->insns.size() / 4 + 1);
    for (const MIR_insn* insn : func->insns) {
        if (insn->code == MIR_LABEL) labels[insn].passed = true;
        for (const MIR_op_t& op : insn->ops) {
            if (op.mode != MIR_OP_LABEL) continue;
            LabelUse& use = labels[op.u.label];
            if (!use.label.isValid()) use.label = a.newLabel();
            if (use.passed) use.loopHead = true;
        }
    }
}

const MIR_insn* Baseline::NextNamedLabel(size_t i) const {
    const std::vector<MIR_insn*>& insns = func->insns;
    for (size_t j = i + 1; j < insns.size(); ++j)
        if (insns[j]->code == MIR_LABEL && labels.at(insns[j]).label.isValid()) return insns[j];
    return nullptr;
}

Label Baseline::LabelOf(const MIR_op_t& op) const {
    const auto found = labels.find(op.u.label);
    if (found == labels.end() || !found->second.passed) Fail("jump to a label of another function");
    return found->second.label;
}

// The arguments into their slots, narrow ones extended as their types say.
void Baseline::Prolog() {
    a.push(x86::rbp);
    a.mov(x86::rbp, x86::rsp);
    if (frame > 0) a.sub(x86::rsp, frame);
    size_t ints = 0, floats = 0;
    int32_t stacked = 16;
    for (size_t i = 0; i < func->vars.size(); ++i) {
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
        x86::Gp v = x86::rax;
        if (!IsFloatType(type) && ints < std::size(kIntArgs)) {
            v = kIntArgs[ints++];
        } else {
            a.mov(x86::rax, x86::qword_ptr(x86::rbp, stacked));
            stacked += 8;
        }
        if (!IsFloatType(type)) Lowering::Normalize(e, v, type);
        a.mov(Slot(reg), v);
    }
}

void Baseline::Epilog() {
    a.mov(x86::rsp, x86::rbp);
    a.pop(x86::rbp);
    a.ret();
}

// An address through r10 (the base, or a displacement past 32 bits) and
// r11 (the index).
x86::Mem Baseline::Address(const MIR_mem_t& mem, uint32_t size) {
    int64_t disp = mem.disp;
    if (mem.base) a.mov(x86::r10, Slot(mem.base));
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
    a.mov(x86::r11, Slot(mem.index));
    return x86::ptr(x86::r10, x86::r11, ShiftOf(mem.scale), static_cast<int32_t>(disp), size);
}

void Baseline::ItemValue(const x86::Gp& t, MIR_item_t item) {
    if (item->item_type == MIR_forward_item) item = item->u.forward;
    switch (item->item_type) {
    case MIR_func_item:
        if (const auto found = batch.find(item->u.func); found != batch.end()) {
            a.lea(t, x86::ptr(found->second.entry));
            return;
        }
        a.mov(t, Imm(reinterpret_cast<int64_t>(MIR_func_address(ctx, item))));
        return;
    case MIR_import_item:
    case MIR_bss_item:
        a.mov(t, Imm(reinterpret_cast<int64_t>(item->u.address)));
        return;
    default:
        Fail("reference to a prototype used as a value");
    }
}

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
        break;
    default:
        Fail("integer operand of a wrong mode");
    }
    const MIR_mem_t& mem = op.u.mem;
    switch (mem.type) {
    case MIR_T_I8:
        a.movsx(t, Address(mem, 1));
        return;
    case MIR_T_U8:
        a.movzx(t, Address(mem, 1));
        return;
    case MIR_T_I16:
        a.movsx(t, Address(mem, 2));
        return;
    case MIR_T_U16:
        a.movzx(t, Address(mem, 2));
        return;
    case MIR_T_I32:
        a.movsxd(t, Address(mem, 4));
        return;
    case MIR_T_U32:
        a.mov(t.r32(), Address(mem, 4));
        return;
    default:
        a.mov(t, Address(mem, 8));
        return;
    }
}

void Baseline::Out(const MIR_op_t& op, const x86::Gp& v) {
    if (op.mode == MIR_OP_REG) {
        a.mov(Slot(op.u.reg), v);
        return;
    }
    if (op.mode != MIR_OP_MEM) Fail("output operand is no register or memory");
    const MIR_mem_t& mem = op.u.mem;
    switch (mem.type) {
    case MIR_T_I8:
    case MIR_T_U8:
        a.mov(Address(mem, 1), v.r8());
        return;
    case MIR_T_I16:
    case MIR_T_U16:
        a.mov(Address(mem, 2), v.r16());
        return;
    case MIR_T_I32:
    case MIR_T_U32:
        a.mov(Address(mem, 4), v.r32());
        return;
    default:
        a.mov(Address(mem, 8), v);
        return;
    }
}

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
    a.test(x86::rax, x86::rax);
    a.js(big);
    if (dbl)
        a.cvtsi2sd(x86::xmm0, x86::rax);
    else
        a.cvtsi2ss(x86::xmm0, x86::rax);
    a.jmp(done);
    a.bind(big);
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
    a.cmp(x86::rax, 1);
    a.jno(done); // only INT64_MIN overflows when 1 is subtracted
    if (dbl) {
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
    a.jbe(done);
    a.mov(x86::rax, Imm(INT64_MAX));
    a.jmp(done);
    a.bind(nan);
    a.xor_(x86::eax, x86::eax);
    a.bind(done);
    Out(insn->ops[0], x86::rax);
}

void Baseline::FloatWiden(const MIR_insn* insn, bool toDouble) {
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
    Into(x86::rax, insn->ops[1]);
    Into(x86::rcx, insn->ops[2]);
    const x86::Gp ax = narrow ? x86::Gp(x86::eax) : x86::Gp(x86::rax),
                  cx = narrow ? x86::Gp(x86::ecx) : x86::Gp(x86::rcx),
                  dx = narrow ? x86::Gp(x86::edx) : x86::Gp(x86::rdx);
    const Label zero = a.newLabel(), divide = a.newLabel(), done = a.newLabel();
    a.test(cx, cx);
    a.jz(zero);
    if (isSigned) {
        a.cmp(cx, -1);
        a.jne(divide);
        if (remainder)
            a.xor_(x86::eax, x86::eax);
        else
            a.neg(ax);
        a.jmp(done);
        a.bind(divide);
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
    if (narrow) a.movsxd(x86::rax, x86::eax);
    Out(insn->ops[0], x86::rax);
}

void Baseline::Shift(const MIR_insn* insn, InstId inst, bool narrow) {
    Into(x86::rax, insn->ops[1]);
    const x86::Gp target = narrow ? x86::Gp(x86::eax) : x86::Gp(x86::rax);
    const MIR_op_t& count = insn->ops[2];
    if (count.mode == MIR_OP_INT || count.mode == MIR_OP_UINT) {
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
    switch (relation) {
    case kEq:
        a.sete(x86::dl);
        a.setnp(x86::cl);
        a.and_(x86::edx, x86::ecx);
        break;
    case kNe:
        a.setne(x86::dl);
        a.setp(x86::cl);
        a.or_(x86::edx, x86::ecx);
        break;
    case kLt:
    case kGt:
        a.seta(x86::dl);
        break;
    case kLe:
    case kGe:
        a.setae(x86::dl);
        break;
    }
    Out(insn->ops[0], x86::rdx);
}

void Baseline::FloatBranch(const MIR_insn* insn, Relation relation, bool dbl) {
    FloatFlags(insn, relation, dbl);
    const Label target = LabelOf(insn->ops[0]);
    switch (relation) {
    case kEq: {
        const Label skip = a.newLabel();
        a.jp(skip);
        a.je(target);
        a.bind(skip);
        return;
    }
    case kNe:
        a.jp(target);
        a.jne(target);
        return;
    case kLt:
    case kGt:
        a.ja(target);
        return;
    case kLe:
    case kGe:
        a.jae(target);
        return;
    }
}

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
        Into(x86::rax, callee);
        a.call(x86::rax);
    } else if (MIR_item_t item =
                   callee.u.ref->item_type == MIR_forward_item ? callee.u.ref->u.forward : callee.u.ref;
               item->item_type != MIR_func_item) {
        a.call(Imm(reinterpret_cast<int64_t>(item->u.address)));
    } else if (const auto found = batch.find(item->u.func); found != batch.end()) {
        a.call(found->second.entry);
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
    Lowering::Normalize(e, x86::rax, type);
    Out(insn->ops[2], x86::rax);
}

void Baseline::Return(const MIR_insn* insn) {
    if (!func->res_types.empty()) {
        const MIR_type_t type = func->res_types[0];
        if (IsFloatType(type)) {
            FInto(x86::xmm0, insn->ops[0], type == MIR_T_D);
        } else {
            Into(x86::rax, insn->ops[0]);
            Lowering::Normalize(e, x86::rax, type);
        }
    }
    Epilog();
}

void Baseline::Switch(const MIR_insn* insn) {
    Into(x86::rax, insn->ops[0]);
    for (size_t i = 1; i < insn->ops.size(); ++i) {
        a.cmp(x86::rax, Imm(static_cast<int64_t>(i - 1)));
        a.je(LabelOf(insn->ops[i]));
    }
}

void Baseline::StackBlock(const MIR_insn* insn) {
    a.lea(x86::rax, x86::ptr(x86::rbp, blocks.at(insn)));
    Out(insn->ops[0], x86::rax);
}

void Baseline::Run(const Label& start) {
    Layout();
    MarkLabels();
    a.bind(start);
    Prolog();
    // Code after an unconditional jump or a return up to the next label a
    // jump names is never reached, and a jump to where the code goes on
    // anyway is left out.
    const std::vector<MIR_insn*>& insns = func->insns;
    bool unreached = false;
    for (size_t i = 0; i < insns.size(); ++i) {
        const MIR_insn* insn = insns[i];
        if (insn->code == MIR_LABEL) {
            if (!labels.at(insn).label.isValid()) continue;
            unreached = false;
        } else if (unreached) {
            continue;
        }
        if (insn->code == MIR_JMP && insn->ops[0].u.label == NextNamedLabel(i)) {
            unreached = true;
            continue;
        }
        Insn(insn);
        unreached = insn->code == MIR_JMP || insn->code == MIR_RET;
    }
    if (unreached) return;
    if (!func->res_types.empty()) {
        a.mov(x86::rdi, Imm(reinterpret_cast<int64_t>(func)));
        a.call(Imm(reinterpret_cast<int64_t>(&FellOffEnd)));
    }
    Epilog();
}

void Baseline::Insn(const MIR_insn* insn) {
    using x86::CondCode;
    switch (insn->code) {
    case MIR_LABEL: {
        const LabelUse& use = labels.at(insn);
        if (use.loopHead) a.align(AlignMode::kCode, 32);
        a.bind(use.label);
        if (!use.loopHead) return;
        // The heat at a loop head: one less each turn; the entry tests it.
        a.mov(x86::rax, Imm(reinterpret_cast<int64_t>(&func->tier.heat)));
        a.sub(x86::dword_ptr(x86::rax), 1);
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
    case MIR_EXT8:
        Extend(insn, MIR_T_I8);
        return;
    case MIR_EXT16:
        Extend(insn, MIR_T_I16);
        return;
    case MIR_EXT32:
        Extend(insn, MIR_T_I32);
        return;
    case MIR_UEXT8:
        Extend(insn, MIR_T_U8);
        return;
    case MIR_UEXT16:
        Extend(insn, MIR_T_U16);
        return;
    case MIR_UEXT32:
        Extend(insn, MIR_T_U32);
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
    case MIR_ADD:
    case MIR_ADDS:
        IntBinary(insn, x86::Inst::kIdAdd, insn->code == MIR_ADDS);
        return;
    case MIR_SUB:
    case MIR_SUBS:
        IntBinary(insn, x86::Inst::kIdSub, insn->code == MIR_SUBS);
        return;
    case MIR_MUL:
    case MIR_MULS:
        IntBinary(insn, x86::Inst::kIdImul, insn->code == MIR_MULS);
        return;
    case MIR_AND:
    case MIR_ANDS:
        IntBinary(insn, x86::Inst::kIdAnd, insn->code == MIR_ANDS);
        return;
    case MIR_OR:
    case MIR_ORS:
        IntBinary(insn, x86::Inst::kIdOr, insn->code == MIR_ORS);
        return;
    case MIR_XOR:
    case MIR_XORS:
        IntBinary(insn, x86::Inst::kIdXor, insn->code == MIR_XORS);
        return;
    case MIR_FADD:
    case MIR_DADD:
        FloatBinary(insn, insn->code == MIR_DADD ? x86::Inst::kIdAddsd : x86::Inst::kIdAddss,
                    insn->code == MIR_DADD);
        return;
    case MIR_FSUB:
    case MIR_DSUB:
        FloatBinary(insn, insn->code == MIR_DSUB ? x86::Inst::kIdSubsd : x86::Inst::kIdSubss,
                    insn->code == MIR_DSUB);
        return;
    case MIR_FMUL:
    case MIR_DMUL:
        FloatBinary(insn, insn->code == MIR_DMUL ? x86::Inst::kIdMulsd : x86::Inst::kIdMulss,
                    insn->code == MIR_DMUL);
        return;
    case MIR_FDIV:
    case MIR_DDIV:
        FloatBinary(insn, insn->code == MIR_DDIV ? x86::Inst::kIdDivsd : x86::Inst::kIdDivss,
                    insn->code == MIR_DDIV);
        return;
    case MIR_DIV:
    case MIR_DIVS:
        Divide(insn, true, false, insn->code == MIR_DIVS);
        return;
    case MIR_UDIV:
    case MIR_UDIVS:
        Divide(insn, false, false, insn->code == MIR_UDIVS);
        return;
    case MIR_MOD:
    case MIR_MODS:
        Divide(insn, true, true, insn->code == MIR_MODS);
        return;
    case MIR_UMOD:
    case MIR_UMODS:
        Divide(insn, false, true, insn->code == MIR_UMODS);
        return;
    case MIR_LSH:
    case MIR_LSHS:
        Shift(insn, x86::Inst::kIdShl, insn->code == MIR_LSHS);
        return;
    case MIR_RSH:
    case MIR_RSHS:
        Shift(insn, x86::Inst::kIdSar, insn->code == MIR_RSHS);
        return;
    case MIR_URSH:
    case MIR_URSHS:
        Shift(insn, x86::Inst::kIdShr, insn->code == MIR_URSHS);
        return;
    case MIR_EQ:
    case MIR_EQS:
        Compare(insn, CondCode::kEqual, insn->code == MIR_EQS);
        return;
    case MIR_NE:
    case MIR_NES:
        Compare(insn, CondCode::kNotEqual, insn->code == MIR_NES);
        return;
    case MIR_LT:
    case MIR_LTS:
        Compare(insn, CondCode::kL, insn->code == MIR_LTS);
        return;
    case MIR_ULT:
    case MIR_ULTS:
        Compare(insn, CondCode::kB, insn->code == MIR_ULTS);
        return;
    case MIR_LE:
    case MIR_LES:
        Compare(insn, CondCode::kLE, insn->code == MIR_LES);
        return;
    case MIR_ULE:
    case MIR_ULES:
        Compare(insn, CondCode::kBE, insn->code == MIR_ULES);
        return;
    case MIR_GT:
    case MIR_GTS:
        Compare(insn, CondCode::kG, insn->code == MIR_GTS);
        return;
    case MIR_UGT:
    case MIR_UGTS:
        Compare(insn, CondCode::kA, insn->code == MIR_UGTS);
        return;
    case MIR_GE:
    case MIR_GES:
        Compare(insn, CondCode::kGE, insn->code == MIR_GES);
        return;
    case MIR_UGE:
    case MIR_UGES:
        Compare(insn, CondCode::kAE, insn->code == MIR_UGES);
        return;
    case MIR_FEQ:
    case MIR_DEQ:
        FloatCompare(insn, kEq, insn->code == MIR_DEQ);
        return;
    case MIR_FNE:
    case MIR_DNE:
        FloatCompare(insn, kNe, insn->code == MIR_DNE);
        return;
    case MIR_FLT:
    case MIR_DLT:
        FloatCompare(insn, kLt, insn->code == MIR_DLT);
        return;
    case MIR_FLE:
    case MIR_DLE:
        FloatCompare(insn, kLe, insn->code == MIR_DLE);
        return;
    case MIR_FGT:
    case MIR_DGT:
        FloatCompare(insn, kGt, insn->code == MIR_DGT);
        return;
    case MIR_FGE:
    case MIR_DGE:
        FloatCompare(insn, kGe, insn->code == MIR_DGE);
        return;
    case MIR_FBEQ:
    case MIR_DBEQ:
        FloatBranch(insn, kEq, insn->code == MIR_DBEQ);
        return;
    case MIR_FBNE:
    case MIR_DBNE:
        FloatBranch(insn, kNe, insn->code == MIR_DBNE);
        return;
    case MIR_FBLT:
    case MIR_DBLT:
        FloatBranch(insn, kLt, insn->code == MIR_DBLT);
        return;
    case MIR_FBLE:
    case MIR_DBLE:
        FloatBranch(insn, kLe, insn->code == MIR_DBLE);
        return;
    case MIR_FBGT:
    case MIR_DBGT:
        FloatBranch(insn, kGt, insn->code == MIR_DBGT);
        return;
    case MIR_FBGE:
    case MIR_DBGE:
        FloatBranch(insn, kGe, insn->code == MIR_DBGE);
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
        if (Lowering::IntTest test; Lowering::IntTestOf(insn->code, test)) {
            IntJump(insn, test, LabelOf(insn->ops[0]));
            return;
        }
        Fail("instruction that has no machine form");
    }
}

} // namespace

bool BaselineCan(const MIR_func* func) {
    if (func->res_types.size() > 1) return false;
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

void EmitBaseline(x86::Assembler& a, MIR_context_t ctx, MIR_func* func, const Batch& batch,
                  const Label& start) {
    Baseline(a, ctx, func, batch).Run(start);
}

} // namespace mir_lowering
