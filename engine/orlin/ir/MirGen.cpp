// The machine-code generator: every function of a batch is lowered onto
// asmjit's x86-64 compiler, whose register allocator and calling-convention
// handling give SysV entries, and the batch's code goes into memory of
// asmjit's runtime in one write. The runtime maps its code twice (dual
// mapping): the executable view is never writable, so code that may be
// running on another thread is never touched, and memory once handed out is
// never handed out again (nothing is released before the context ends).
//
// The results follow the interpreter exactly: S forms compute in 32 bits and
// sign-extend, division by 0 gives 0, float-to-integer conversion saturates,
// narrow arguments and results are extended as their types say. This is the
// only file that includes asmjit.

#include "orlin/ir/MirContext.h"
#include "orlin/ir/MirDump.h"
#include "orlin/ir/MirOptimizationLevel.h"
#include "orlin/ir/MirOptimize.h"
#include "orlin/ir/MirPassSupport.h"

#include <asmjit/x86.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <unordered_map>

using namespace asmjit;

struct MIRGenState {
    JitRuntime runtime;
    // Kept from batch to batch, attached for one at a time: their zones keep
    // the memory they took, where a new compiler per batch took it from the
    // heap again and touched fresh pages.
    CodeHolder code;
    x86::Compiler compiler;
    explicit MIRGenState(const JitAllocator::CreateParams* params) : runtime(params) {}
};

namespace {

// asmjit's signatures take at most this many arguments; calls with more go
// through libffi, functions with more keep the interpreter's closure.
constexpr size_t kGenMaxArgs = Globals::kMaxFuncArgs;

// Records the first error asmjit reports; the batch is checked as a whole
// before any of it is written.
class GenErrors : public ErrorHandler {
public:
    Error first = kErrorOk;
    std::string message;
    std::string function;
    void handleError(Error error, const char* text, BaseEmitter*) override {
        if (first != kErrorOk) return;
        first = error;
        message = text ? text : DebugUtils::errorAsString(error);
    }
};

MIRGenState& State(MIR_context_t ctx) {
    if (!ctx->gen) {
        JitAllocator::CreateParams params{};
        params.options = JitAllocatorOptions::kUseDualMapping;
        ctx->gen = new MIRGenState(&params);
    }
    return *ctx->gen;
}

TypeId TypeIdOf(MIR_type_t type) {
    if (type == MIR_T_F) return TypeId::kFloat32;
    if (type == MIR_T_D) return TypeId::kFloat64;
    return TypeId::kInt64;
}

bool IsFloatType(MIR_type_t type) { return type == MIR_T_F || type == MIR_T_D; }

uint32_t ShiftOf(MIR_scale_t scale) {
    switch (scale) {
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    default: return 0;
    }
}

// Called by generated code when a function with a result runs off its end.
[[noreturn]] void FellOffEnd(MIR_func* func) {
    MIR_error("function %s ran off its end or met instruction %s", func->name.c_str(), MIR_insn_name(MIR_INSN_BOUND));
}

class Lowering {
public:
    Lowering(x86::Compiler& cc, MIR_context_t ctx, MIR_func* func, FuncNode* node,
             const std::unordered_map<const MIR_func*, FuncNode*>& batch)
        : cc(cc), ctx(ctx), func(func), node(node), batch(batch) {}

    void Run() {
        // A frame-pointer chain through generated frames keeps the stack
        // walks of debuggers and of the address checker going.
        node->frame().setPreservedFP();
        if (cc.logger()) cc.comment(func->name.c_str());
        cc.addFunc(node);
        regs.resize(func->regs.size() + 1);
        if (optimizing) {
            extended = MirSignExtendedRegisters(func);
            FindLowHalfRegisters();
        }
        // A 32-bit argument that only ever counts in its low 32 bits is left
        // as the caller passed it (narrower ones still need their low bits
        // extended).
        for (size_t i = 0; i < func->vars.size(); ++i) {
            node->setArg(i, Reg(static_cast<MIR_reg_t>(i + 1)).as<BaseReg>());
            const MIR_type_t type = func->vars[i].type;
            const bool whole32 = type == MIR_T_I32 || type == MIR_T_U32;
            if (!IsFloatType(type) && !(optimizing && whole32 && lowHalf[i + 1]))
                Normalize(Gp(static_cast<MIR_reg_t>(i + 1)), type);
        }
        CountWrites();
        MarkLabels();
        // Code after an unconditional jump or a return up to the next label
        // a jump names is never reached: it gets no nodes, and a function
        // whose end is never reached gets no fall-off call.
        const std::vector<MIR_insn*>& insns = func->insns;
        bool unreached = false;
        for (size_t i = 0; i < insns.size(); ++i) {
            const MIR_insn* insn = insns[i];
            if (sumExit && sumExit->first == i) {
                cc.bind(sumExit->second);
                sumExit.reset();
            }
            if (insn->code == MIR_LABEL) {
                if (!labels.at(insn).label.isValid()) continue;
                unreached = false;
                if (SumLoop loop; optimizing && !sumExit && FindSumLoop(i, loop)) VectorSum(loop);
            } else if (unreached) {
                continue;
            }
            // A branch over a jump to the label right after it becomes the
            // opposite branch to the jump's target: a block and a jump fewer.
            IntTest test;
            if (i + 2 < insns.size() && insns[i + 1]->code == MIR_JMP && insns[i + 2]->code == MIR_LABEL &&
                IntTestOf(insn->code, test) && insn->ops[0].u.label == insns[i + 2]) {
                test.cond = x86::negateCond(test.cond);
                IntJump(insn, test, LabelOf(insns[i + 1]->ops[0]));
                ++i;
                continue;
            }
            // A test that jumps over a failure call jumps to the call, put
            // after the function's code, when it fails: the common way
            // goes straight on.
            if (optimizing && i + 2 < insns.size() && mir_pass::IsFailureCall(insns[i + 1]) &&
                insns[i + 2]->code == MIR_LABEL && IntTestOf(insn->code, test) &&
                insn->ops[0].u.label == insns[i + 2]) {
                test.cond = x86::negateCond(test.cond);
                outOfLine.push_back({cc.newLabel(), insns[i + 1]});
                IntJump(insn, test, outOfLine.back().label);
                ++i;
                continue;
            }
            // A jump to where the code goes on anyway (past the code it
            // leaves unreached) is left out.
            if (insn->code == MIR_JMP && insn->ops[0].u.label == NextNamedLabel(i)) {
                unreached = true;
                continue;
            }
            Insn(insn);
            unreached = insn->code == MIR_JMP || insn->code == MIR_RET;
            if (optimizing && mir_pass::IsFailureCall(insn)) {
                ReturnUnreached();
                unreached = true;
            }
        }
        if (!unreached) FallOff();
        for (const OutOfLineFailure& failure : outOfLine) {
            cc.bind(failure.label);
            Insn(failure.call);
            ReturnUnreached();
        }
        cc.endFunc();
    }

private:
    x86::Compiler& cc;
    MIR_context_t ctx;
    MIR_func* func;
    FuncNode* node;
    const std::unordered_map<const MIR_func*, FuncNode*>& batch;
    std::vector<Operand> regs;
    // The function's labels. Only those a jump names get an asmjit label;
    // those a later jump goes back to (loop heads) are bound on a 32-byte
    // boundary. Unaligned, the array loop of one program ran at 10 or at
    // 13 ms depending on where its batch's code happened to fall.
    struct LabelUse {
        Label label;
        bool passed = false;
        bool loopHead = false;
    };
    std::unordered_map<const MIR_insn*, LabelUse> labels;
    // The failure calls put after the function's code, each with the label
    // its test jumps to.
    struct OutOfLineFailure {
        Label label;
        const MIR_insn* call;
    };
    std::vector<OutOfLineFailure> outOfLine;
    // The label after a summing loop's branch back, bound when the walk
    // reaches that position.
    std::optional<std::pair<size_t, Label>> sumExit;
    // Per register, how many instructions write it (an argument is written
    // at entry), counted up to 2.
    std::vector<uint8_t> writes;
    // The passes' level also decides the lowering's own shortcuts.
    const bool optimizing = MirOptimizationLevel() > 0;
    // Per register, whether it always holds a sign-extended 32-bit value:
    // extending it again for a 32-bit argument or result is left out.
    std::vector<uint8_t> extended;

    // Per register, whether every instruction that reads it reads only its
    // low 32 bits (directly, or through moves into such registers): a
    // 32-bit result written there needs no sign extension. Such a register
    // no longer counts as extended.
    std::vector<uint8_t> lowHalf;

    static bool IsNarrowType(MIR_type_t type) {
        return type == MIR_T_I8 || type == MIR_T_U8 || type == MIR_T_I16 || type == MIR_T_U16 || type == MIR_T_I32 ||
               type == MIR_T_U32;
    }

    // Whether operand o of the instruction, a register, is read only in its
    // low 32 bits by the code the lowering makes for it.
    bool ReadsLowHalf(const MIR_insn* insn, size_t o) const {
        switch (insn->code) {
        case MIR_ADDS: case MIR_SUBS: case MIR_MULS: case MIR_ANDS: case MIR_ORS: case MIR_XORS: case MIR_NEGS:
        case MIR_LSHS: case MIR_RSHS: case MIR_URSHS:
        case MIR_EQS: case MIR_NES: case MIR_LTS: case MIR_ULTS: case MIR_LES: case MIR_ULES: case MIR_GTS:
        case MIR_UGTS: case MIR_GES: case MIR_UGES:
        case MIR_EXT8: case MIR_EXT16: case MIR_EXT32: case MIR_UEXT8: case MIR_UEXT16: case MIR_UEXT32:
            return o >= 1;
        case MIR_BTS: case MIR_BFS: case MIR_BEQS: case MIR_BNES: case MIR_BLTS: case MIR_UBLTS: case MIR_BLES:
        case MIR_UBLES: case MIR_BGTS: case MIR_UBGTS: case MIR_BGES: case MIR_UBGES:
            return o >= 1;
        case MIR_MOV:
            return o == 1 && insn->ops[0].mode == MIR_OP_MEM && IsNarrowType(insn->ops[0].u.mem.type);
        case MIR_RET: return func->res_types.size() == 1 && IsNarrowType(func->res_types[0]);
        case MIR_CALL: {
            const MIR_proto* proto = insn->ops[0].u.ref->u.proto;
            const size_t first = 2 + proto->res_types.size();
            return o >= first && o - first < proto->args.size() && proto->args.size() <= kGenMaxArgs &&
                   IsNarrowType(proto->args[o - first].type);
        }
        default: return false;
        }
    }

    void FindLowHalfRegisters() {
        lowHalf.assign(func->regs.size() + 1, 1);
        for (size_t r = 0; r < func->regs.size(); ++r)
            if (IsFloatType(func->regs[r].type)) lowHalf[r + 1] = 0;
        const auto full = [&](MIR_reg_t reg) {
            if (reg != 0 && reg < lowHalf.size()) lowHalf[reg] = 0;
        };
        // Every other read is settled in one walk; the moves between
        // registers, gathered there, are then followed to a fixed point on
        // their own instead of walking all the code again.
        std::vector<std::pair<MIR_reg_t, MIR_reg_t>> moves; // destination, source
        for (const MIR_insn* insn : func->insns) {
            const MIR_reg_t written = Written(insn);
            const size_t writtenAt = insn->code == MIR_CALL || insn->code == MIR_INLINE ? 2 : 0;
            for (size_t o = 0; o < insn->ops.size(); ++o) {
                const MIR_op_t& op = insn->ops[o];
                if (op.mode == MIR_OP_MEM) {
                    full(op.u.mem.base);
                    full(op.u.mem.index);
                    continue;
                }
                if (op.mode != MIR_OP_REG || (written == op.u.reg && o == writtenAt)) continue;
                // A move into a register read in full reads its source in full.
                if (insn->code == MIR_MOV && o == 1 && insn->ops[0].mode == MIR_OP_REG) {
                    moves.push_back({insn->ops[0].u.reg, op.u.reg});
                    continue;
                }
                if (!ReadsLowHalf(insn, o)) full(op.u.reg);
            }
        }
        for (bool changed = true; changed;) {
            changed = false;
            for (const auto& [to, source] : moves) {
                if (lowHalf[to] || source == 0 || source >= lowHalf.size() || !lowHalf[source]) continue;
                lowHalf[source] = 0;
                changed = true;
            }
        }
        for (size_t r = 0; r < lowHalf.size() && r < extended.size(); ++r)
            if (lowHalf[r]) extended[r] = 0;
    }

    bool IsLowHalf(const MIR_op_t& op) const {
        return op.mode == MIR_OP_REG && op.u.reg < lowHalf.size() && lowHalf[op.u.reg];
    }

    // The register an instruction writes, 0 for none.
    static MIR_reg_t Written(const MIR_insn* insn) {
        const MIR_ops& o = insn->ops;
        if (insn->code == MIR_CALL || insn->code == MIR_INLINE) {
            if (o.size() < 3 || o[0].u.ref->u.proto->res_types.empty()) return 0;
            return o[2].mode == MIR_OP_REG ? o[2].u.reg : 0;
        }
        if (insn->code >= MIR_JMP && insn->code != MIR_ALLOCA) return 0;
        return !o.empty() && o[0].mode == MIR_OP_REG ? o[0].u.reg : 0;
    }

    void CountWrites() {
        writes.assign(func->regs.size() + 1, 0);
        for (size_t i = 1; i <= func->vars.size(); ++i) writes[i] = 1;
        for (const MIR_insn* insn : func->insns) {
            const MIR_reg_t reg = Written(insn);
            if (reg != 0 && reg < writes.size() && writes[reg] < 2) ++writes[reg];
        }
    }

    void MarkLabels() {
        labels.reserve(func->insns.size() / 4 + 1);
        for (const MIR_insn* insn : func->insns) {
            if (insn->code == MIR_LABEL) labels[insn].passed = true;
            for (const MIR_op_t& op : insn->ops) {
                if (op.mode != MIR_OP_LABEL) continue;
                LabelUse& use = labels[op.u.label];
                if (!use.label.isValid()) use.label = cc.newLabel();
                if (use.passed) use.loopHead = true;
            }
        }
    }

    // The first label after instruction i that a jump names, or none.
    const MIR_insn* NextNamedLabel(size_t i) const {
        const std::vector<MIR_insn*>& insns = func->insns;
        for (size_t j = i + 1; j < insns.size(); ++j) {
            if (insns[j]->code != MIR_LABEL) continue;
            if (labels.at(insns[j]).label.isValid()) return insns[j];
        }
        return nullptr;
    }

    // Virtual registers get a short name: without one asmjit formats a
    // generic name for each, which took a twentieth of the generation.
    x86::Gp NewGp() {
        x86::Gp reg;
        cc._newReg(&reg, TypeId::kInt64, "t");
        return reg;
    }

    x86::Xmm NewXmm(bool dbl) {
        x86::Xmm reg;
        cc._newReg(&reg, dbl ? TypeId::kFloat64x1 : TypeId::kFloat32x1, "f");
        return reg;
    }

    static bool IsImmediate(const MIR_op_t& op) { return op.mode == MIR_OP_INT || op.mode == MIR_OP_UINT; }

    static bool Reads(const MIR_op_t* op, MIR_reg_t reg) {
        if (!op) return false;
        if (op->mode == MIR_OP_REG) return op->u.reg == reg;
        return op->mode == MIR_OP_MEM && (op->u.mem.base == reg || op->u.mem.index == reg);
    }

    [[noreturn]] void Fail(const char* what) const { MIR_error("function %s: %s", func->name.c_str(), what); }

    // Results are made in the destination register where this is the only
    // instruction that writes it and no operand reads it (the emitter's
    // temporaries): a virtual register and a move fewer for asmjit. Any
    // other destination is never changed in place (only written whole, by a
    // move or an instruction that does not read it): made in place, a
    // loop's total that asmjit kept on the stack became an add to its stack
    // slot and a reload, at half the loop's speed.
    bool MakesInDestination(const MIR_insn* insn) const {
        const MIR_op_t& dest = insn->ops[0];
        if (dest.mode != MIR_OP_REG || writes[dest.u.reg] != 1) return false;
        for (size_t i = 1; i < insn->ops.size(); ++i)
            if (Reads(&insn->ops[i], dest.u.reg)) return false;
        return true;
    }

    x86::Gp Result(const MIR_insn* insn) { return MakesInDestination(insn) ? Gp(insn->ops[0].u.reg) : NewGp(); }

    x86::Xmm FResult(const MIR_insn* insn, bool dbl) {
        return MakesInDestination(insn) ? Xmm(insn->ops[0].u.reg) : NewXmm(dbl);
    }

    // A register's virtual register, made at its first use: those the
    // passes left unused cost asmjit nothing.
    const Operand& Reg(MIR_reg_t reg) {
        Operand& made = regs[reg];
        if (!made.isNone()) return made;
        const MIR_type_t type = func->regs[reg - 1].type;
        made = IsFloatType(type) ? Operand(NewXmm(type == MIR_T_D)) : Operand(NewGp());
        return made;
    }

    x86::Gp Gp(MIR_reg_t reg) { return Reg(reg).as<x86::Gp>(); }
    x86::Xmm Xmm(MIR_reg_t reg) { return Reg(reg).as<x86::Xmm>(); }

    // Sign- or zero-extends a value in place as a narrow type says.
    void Normalize(const x86::Gp& v, MIR_type_t type) {
        switch (type) {
        case MIR_T_I8: cc.movsx(v, v.r8()); return;
        case MIR_T_U8: cc.movzx(v, v.r8()); return;
        case MIR_T_I16: cc.movsx(v, v.r16()); return;
        case MIR_T_U16: cc.movzx(v, v.r16()); return;
        case MIR_T_I32: cc.movsxd(v, v.r32()); return;
        case MIR_T_U32: cc.mov(v.r32(), v.r32()); return;
        default: return;
        }
    }

    // t = an operand's value extended as a narrow type says: one extending
    // move from a register operand.
    // A register operand that already holds a value of the 32-bit type as
    // the type's extension leaves it.
    bool IsExtended(const MIR_op_t& op, MIR_type_t type) const {
        return type == MIR_T_I32 && op.mode == MIR_OP_REG && op.u.reg < extended.size() && extended[op.u.reg];
    }

    void IntoNormalized(const x86::Gp& t, const MIR_op_t& op, MIR_type_t type) {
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
        case MIR_T_I8: cc.movsx(t, v.r8()); return;
        case MIR_T_U8: cc.movzx(t, v.r8()); return;
        case MIR_T_I16: cc.movsx(t, v.r16()); return;
        case MIR_T_U16: cc.movzx(t, v.r16()); return;
        case MIR_T_I32: cc.movsxd(t, v.r32()); return;
        case MIR_T_U32: cc.mov(t.r32(), v.r32()); return;
        default: Into(t, op); return;
        }
    }

    x86::Mem Address(const MIR_mem_t& mem, uint32_t size) {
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

    bool BatchLabel(const MIR_func* target, Label& label) const {
        const auto found = batch.find(target);
        if (found == batch.end()) return false;
        label = found->second->label();
        return true;
    }

    // The address a reference stands for, into t.
    void ItemValue(const x86::Gp& t, MIR_item_t item) {
        if (item->item_type == MIR_forward_item) item = item->u.forward;
        switch (item->item_type) {
        case MIR_func_item:
            if (Label label; BatchLabel(item->u.func, label)) {
                cc.lea(t, x86::ptr(label));
                return;
            }
            cc.mov(t, Imm(reinterpret_cast<int64_t>(MIR_func_address(ctx, item))));
            return;
        case MIR_import_item:
        case MIR_bss_item: cc.mov(t, Imm(reinterpret_cast<int64_t>(item->u.address))); return;
        default: Fail("reference to a prototype used as a value");
        }
    }

    void Load(const x86::Gp& t, const MIR_mem_t& mem) {
        switch (mem.type) {
        case MIR_T_I8: cc.movsx(t, Address(mem, 1)); return;
        case MIR_T_U8: cc.movzx(t, Address(mem, 1)); return;
        case MIR_T_I16: cc.movsx(t, Address(mem, 2)); return;
        case MIR_T_U16: cc.movzx(t, Address(mem, 2)); return;
        case MIR_T_I32: cc.movsxd(t, Address(mem, 4)); return;
        case MIR_T_U32: cc.mov(t.r32(), Address(mem, 4)); return;
        default: cc.mov(t, Address(mem, 8)); return;
        }
    }

    // An integer operand's value into t.
    void Into(const x86::Gp& t, const MIR_op_t& op) {
        switch (op.mode) {
        case MIR_OP_REG:
            if (Gp(op.u.reg).id() != t.id()) cc.mov(t, Gp(op.u.reg));
            return;
        case MIR_OP_INT: case MIR_OP_UINT: cc.mov(t, Imm(op.u.i)); return;
        case MIR_OP_REF: ItemValue(t, op.u.ref); return;
        case MIR_OP_MEM: Load(t, op.u.mem); return;
        default: Fail("integer operand of a wrong mode");
        }
    }

    // An integer operand's value in a register (its own when it is one).
    x86::Gp In(const MIR_op_t& op) {
        if (op.mode == MIR_OP_REG) return Gp(op.u.reg);
        return Copy(op);
    }

    // A value in a new register, free to be changed.
    x86::Gp Copy(const MIR_op_t& op) {
        x86::Gp t = NewGp();
        Into(t, op);
        return t;
    }

    // A second operand: a 32-bit immediate where one fits.
    Operand Src(const MIR_op_t& op, bool narrow) {
        if (op.mode == MIR_OP_INT || op.mode == MIR_OP_UINT) {
            if (narrow) return Imm(static_cast<int32_t>(op.u.i));
            if (Support::isInt32(op.u.i)) return Imm(op.u.i);
        }
        const x86::Gp v = In(op);
        return narrow ? Operand(v.r32()) : Operand(v);
    }

    void Out(const MIR_op_t& op, const x86::Gp& v) {
        if (op.mode == MIR_OP_REG) {
            if (Gp(op.u.reg).id() != v.id()) cc.mov(Gp(op.u.reg), v);
            return;
        }
        if (op.mode != MIR_OP_MEM) Fail("output operand is no register or memory");
        const MIR_mem_t& mem = op.u.mem;
        switch (mem.type) {
        case MIR_T_I8: case MIR_T_U8: cc.mov(Address(mem, 1), v.r8()); return;
        case MIR_T_I16: case MIR_T_U16: cc.mov(Address(mem, 2), v.r16()); return;
        case MIR_T_I32: case MIR_T_U32: cc.mov(Address(mem, 4), v.r32()); return;
        default: cc.mov(Address(mem, 8), v); return;
        }
    }

    // MOV: straight into a register destination; an immediate that fits
    // the stored width is stored as one.
    void Move(const MIR_op_t& dest, const MIR_op_t& source) {
        if (dest.mode == MIR_OP_REG) {
            Into(Gp(dest.u.reg), source);
            return;
        }
        if (dest.mode == MIR_OP_MEM && IsImmediate(source)) {
            const MIR_mem_t& mem = dest.u.mem;
            const int64_t v = source.u.i;
            switch (mem.type) {
            case MIR_T_I8: case MIR_T_U8: cc.mov(Address(mem, 1), Imm(static_cast<int8_t>(v))); return;
            case MIR_T_I16: case MIR_T_U16: cc.mov(Address(mem, 2), Imm(static_cast<int16_t>(v))); return;
            case MIR_T_I32: case MIR_T_U32: cc.mov(Address(mem, 4), Imm(static_cast<int32_t>(v))); return;
            default:
                if (Support::isInt32(v)) {
                    cc.mov(Address(mem, 8), Imm(v));
                    return;
                }
            }
        }
        Out(dest, In(source));
    }

    x86::Xmm FIn(const MIR_op_t& op, bool dbl) {
        if (op.mode == MIR_OP_REG) return Xmm(op.u.reg);
        x86::Xmm t = NewXmm(dbl);
        FInto(t, op, dbl);
        return t;
    }

    // A float operand's value into t.
    void FInto(const x86::Xmm& t, const MIR_op_t& op, bool dbl) {
        if (op.mode == MIR_OP_REG) {
            if (Xmm(op.u.reg).id() == t.id()) return;
            if (dbl) cc.movapd(t, Xmm(op.u.reg));
            else cc.movaps(t, Xmm(op.u.reg));
            return;
        }
        x86::Mem source;
        if (op.mode == MIR_OP_FLOAT) source = cc.newFloatConst(ConstPoolScope::kLocal, op.u.f);
        else if (op.mode == MIR_OP_DOUBLE) source = cc.newDoubleConst(ConstPoolScope::kLocal, op.u.d);
        else if (op.mode == MIR_OP_MEM) source = Address(op.u.mem, dbl ? 8 : 4);
        else Fail("float operand of a wrong mode");
        if (dbl) cc.movsd(t, source);
        else cc.movss(t, source);
    }

    void FOut(const MIR_op_t& op, const x86::Xmm& v, bool dbl) {
        if (op.mode == MIR_OP_REG) {
            if (Xmm(op.u.reg).id() == v.id()) return;
            if (dbl) cc.movapd(Xmm(op.u.reg), v);
            else cc.movaps(Xmm(op.u.reg), v);
            return;
        }
        if (op.mode != MIR_OP_MEM) Fail("output operand is no register or memory");
        if (dbl) cc.movsd(Address(op.u.mem, 8), v);
        else cc.movss(Address(op.u.mem, 4), v);
    }

    // 64-bit or S form of a two-operand integer instruction.
    void IntBinary(const MIR_insn* insn, InstId inst, bool narrow) {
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
    void OutResult(const MIR_op_t& dest, const x86::Gp& t, bool narrow) {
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
    bool InOneInstruction(InstId inst, const x86::Gp& t, const MIR_op_t& a, const MIR_op_t& b, bool narrow,
                          bool overA) {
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
        if (inst == x86::Inst::kIdAdd) cc.lea(tw, x86::ptr(base, static_cast<int32_t>(v)));
        else if (inst == x86::Inst::kIdSub && v != INT32_MIN) cc.lea(tw, x86::ptr(base, static_cast<int32_t>(-v)));
        else if (inst == x86::Inst::kIdImul) cc.imul(tw, narrow ? base.r32() : base, Imm(v));
        else return false;
        return true;
    }

    void Shift(const MIR_insn* insn, InstId inst, bool narrow) {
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
    void Divide(const MIR_insn* insn, bool isSigned, bool remainder, bool narrow) {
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
            if (narrow) cc.cdq(hw, aw);
            else cc.cqo(hw, aw);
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
    void DivideByConstant(const MIR_insn* insn, bool isSigned, bool remainder, bool narrow) {
        if (optimizing && narrow) {
            const int32_t by = static_cast<int32_t>(insn->ops[2].u.i);
            if (isSigned) SignedDivideByConstant(insn, by, remainder);
            else UnsignedDivideByConstant(insn, static_cast<uint32_t>(by), remainder);
            return;
        }
        if (optimizing) {
            if (isSigned) SignedDivideByConstant64(insn, insn->ops[2].u.i, remainder);
            else UnsignedDivideByConstant64(insn, insn->ops[2].u.u, remainder);
            return;
        }
        x86::Gp a = remainder ? NewGp() : Result(insn);
        Into(a, insn->ops[1]);
        x86::Gp b = Copy(insn->ops[2]);
        x86::Gp high = remainder ? Result(insn) : NewGp();
        const x86::Gp aw = narrow ? a.r32() : a, bw = narrow ? b.r32() : b, hw = narrow ? high.r32() : high;
        if (isSigned) {
            if (narrow) cc.cdq(hw, aw);
            else cc.cqo(hw, aw);
            cc.idiv(hw, aw, bw);
        } else {
            cc.xor_(high.r32(), high.r32());
            cc.div(hw, aw, bw);
        }
        OutResult(insn->ops[0], remainder ? high : a, narrow);
    }

    // The 32-bit remainder a - q * by from the quotient in q, into q.
    void RemainderFromQuotient(const x86::Gp& q, const x86::Gp& a, int32_t by) {
        cc.imul(q.r32(), q.r32(), Imm(by));
        cc.neg(q.r32());
        cc.add(q.r32(), a.r32());
    }

    // Signed 32-bit quotient by multiplication: with l = ceil(log2 |by|)
    // and m = 2^(31 + l) / |by| + 1 (below 2^32), the 64-bit product of a
    // and m shifted right by 32 + l - 1 is the floor of a / |by|, exact for
    // every 32-bit a; adding 1 for a negative a truncates towards 0.
    void SignedDivideByConstant(const MIR_insn* insn, int32_t by, bool remainder) {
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
        } else {
            uint32_t l = 0;
            while ((uint64_t{1} << l) < magnitude) ++l;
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
    void UnsignedDivideByConstant(const MIR_insn* insn, uint32_t by, bool remainder) {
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
    void RemainderFromQuotient64(const x86::Gp& q, const x86::Gp& a, int64_t by) {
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
    void SignedDivideByConstant64(const MIR_insn* insn, int64_t by, bool remainder) {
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
            while ((uint64_t{1} << l) < magnitude) ++l;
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
    void UnsignedDivideByConstant64(const MIR_insn* insn, uint64_t by, bool remainder) {
        x86::Gp a = NewGp();
        Into(a, insn->ops[1]);
        x86::Gp q = remainder ? NewGp() : Result(insn);
        if (by == 1) {
            cc.mov(q, a);
        } else {
            uint32_t l = 1;
            while (l < 64 && (uint64_t{1} << l) < by) ++l;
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

    void Compare(const MIR_insn* insn, x86::CondCode cond, bool narrow) {
        x86::Gp a = In(insn->ops[1]);
        const Operand b = Src(insn->ops[2], narrow);
        x86::Gp t = Result(insn);
        cc.xor_(t.r32(), t.r32());
        cc.emit(x86::Inst::kIdCmp, narrow ? a.r32() : a, b);
        cc.emit(x86::Inst::setccFromCond(cond), t.r8());
        Out(insn->ops[0], t);
    }

    // What an integer branch jumps on: a compare of two operands, or (BT,
    // BF) a test of one against 0.
    struct IntTest {
        x86::CondCode cond;
        bool narrow;
        bool compares;
    };

    static bool IntTestOf(MIR_insn_code_t code, IntTest& test) {
        using x86::CondCode;
        switch (code) {
        case MIR_BT: test = {CondCode::kNotZero, false, false}; return true;
        case MIR_BTS: test = {CondCode::kNotZero, true, false}; return true;
        case MIR_BF: test = {CondCode::kZero, false, false}; return true;
        case MIR_BFS: test = {CondCode::kZero, true, false}; return true;
        case MIR_BEQ: test = {CondCode::kEqual, false, true}; return true;
        case MIR_BEQS: test = {CondCode::kEqual, true, true}; return true;
        case MIR_BNE: test = {CondCode::kNotEqual, false, true}; return true;
        case MIR_BNES: test = {CondCode::kNotEqual, true, true}; return true;
        case MIR_BLT: test = {CondCode::kL, false, true}; return true;
        case MIR_BLTS: test = {CondCode::kL, true, true}; return true;
        case MIR_UBLT: test = {CondCode::kB, false, true}; return true;
        case MIR_UBLTS: test = {CondCode::kB, true, true}; return true;
        case MIR_BLE: test = {CondCode::kLE, false, true}; return true;
        case MIR_BLES: test = {CondCode::kLE, true, true}; return true;
        case MIR_UBLE: test = {CondCode::kBE, false, true}; return true;
        case MIR_UBLES: test = {CondCode::kBE, true, true}; return true;
        case MIR_BGT: test = {CondCode::kG, false, true}; return true;
        case MIR_BGTS: test = {CondCode::kG, true, true}; return true;
        case MIR_UBGT: test = {CondCode::kA, false, true}; return true;
        case MIR_UBGTS: test = {CondCode::kA, true, true}; return true;
        case MIR_BGE: test = {CondCode::kGE, false, true}; return true;
        case MIR_BGES: test = {CondCode::kGE, true, true}; return true;
        case MIR_UBGE: test = {CondCode::kAE, false, true}; return true;
        case MIR_UBGES: test = {CondCode::kAE, true, true}; return true;
        default: return false;
        }
    }

    void IntJump(const MIR_insn* insn, const IntTest& test, const Label& target) {
        x86::Gp a = In(insn->ops[1]);
        if (test.compares) {
            const Operand b = Src(insn->ops[2], test.narrow);
            cc.emit(x86::Inst::kIdCmp, test.narrow ? a.r32() : a, b);
        } else if (test.narrow) {
            cc.test(a.r32(), a.r32());
        } else {
            cc.test(a, a);
        }
        cc.emit(x86::Inst::jccFromCond(test.cond), target);
    }

    // Floating compares: unordered operands make every relation false but
    // "not equal". a < b is asked as b > a, so that the unordered case
    // (carry set) fails the "above" conditions.
    enum Relation { kEq, kNe, kLt, kLe, kGt, kGe };

    void FloatFlags(const MIR_insn* insn, Relation relation, bool dbl) {
        x86::Xmm a = FIn(insn->ops[1], dbl), b = FIn(insn->ops[2], dbl);
        const bool swap = relation == kLt || relation == kLe;
        if (dbl) cc.ucomisd(swap ? b : a, swap ? a : b);
        else cc.ucomiss(swap ? b : a, swap ? a : b);
    }

    void FloatCompare(const MIR_insn* insn, Relation relation, bool dbl) {
        x86::Gp t = Result(insn), u = NewGp();
        cc.xor_(t.r32(), t.r32());
        cc.xor_(u.r32(), u.r32());
        FloatFlags(insn, relation, dbl);
        switch (relation) {
        case kEq: cc.sete(t.r8()); cc.setnp(u.r8()); cc.and_(t.r32(), u.r32()); break;
        case kNe: cc.setne(t.r8()); cc.setp(u.r8()); cc.or_(t.r32(), u.r32()); break;
        case kLt: case kGt: cc.seta(t.r8()); break;
        case kLe: case kGe: cc.setae(t.r8()); break;
        }
        Out(insn->ops[0], t);
    }

    void FloatBranch(const MIR_insn* insn, Relation relation, bool dbl) {
        FloatFlags(insn, relation, dbl);
        const Label target = LabelOf(insn->ops[0]);
        switch (relation) {
        case kEq: {
            Label skip = cc.newLabel();
            cc.jp(skip);
            cc.je(target);
            cc.bind(skip);
            return;
        }
        case kNe: cc.jp(target); cc.jne(target); return;
        case kLt: case kGt: cc.ja(target); return;
        case kLe: case kGe: cc.jae(target); return;
        }
    }

    void FloatBinary(const MIR_insn* insn, InstId single, InstId dbl) {
        const bool isDouble = single == BaseInst::kIdNone;
        x86::Xmm t = FResult(insn, isDouble);
        FInto(t, insn->ops[1], isDouble);
        x86::Xmm b = FIn(insn->ops[2], isDouble);
        cc.emit(isDouble ? dbl : single, t, b);
        FOut(insn->ops[0], t, isDouble);
    }

    void Negate(const MIR_insn* insn, bool dbl) {
        x86::Xmm v = FIn(insn->ops[1], dbl);
        x86::Xmm t = FResult(insn, dbl);
        x86::Gp bits = NewGp();
        if (dbl) {
            cc.movq(bits, v);
            cc.btc(bits, 63);
            cc.movq(t, bits);
        } else {
            cc.movd(bits.r32(), v);
            cc.xor_(bits.r32(), 0x80000000u);
            cc.movd(t, bits.r32());
        }
        FOut(insn->ops[0], t, dbl);
    }

    // Unsigned 64 bits to float: values with the top bit set are halved
    // (keeping the lowest bit for rounding), converted and doubled.
    void UnsignedToFloat(const MIR_insn* insn, bool dbl) {
        x86::Gp v = In(insn->ops[1]);
        x86::Xmm t = FResult(insn, dbl);
        Label big = cc.newLabel(), done = cc.newLabel();
        if (dbl) cc.xorpd(t, t);
        else cc.xorps(t, t);
        cc.test(v, v);
        cc.js(big);
        if (dbl) cc.cvtsi2sd(t, v);
        else cc.cvtsi2ss(t, v);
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
    void FloatToInt(const MIR_insn* insn, bool dbl) {
        x86::Xmm v = FIn(insn->ops[1], dbl);
        x86::Gp t = Result(insn);
        Label done = cc.newLabel(), nan = cc.newLabel();
        if (dbl) cc.cvttsd2si(t, v);
        else cc.cvttss2si(t, v);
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

    // From a register, the one extending move writes a destination
    // register straight.
    void Extend(const MIR_insn* insn, MIR_type_t type) {
        const MIR_op_t& dest = insn->ops[0];
        x86::Gp t = dest.mode == MIR_OP_REG && insn->ops[1].mode == MIR_OP_REG ? Gp(dest.u.reg) : Result(insn);
        IntoNormalized(t, insn->ops[1], type);
        Out(dest, t);
    }

    Label LabelOf(const MIR_op_t& op) const {
        const auto found = labels.find(op.u.label);
        if (found == labels.end() || !found->second.passed) Fail("jump to a label of another function");
        return found->second.label;
    }

    // What a call's callee operand calls: a function of the batch by its
    // label, any other function or import by its address, else the value.
    Operand CallTarget(const MIR_op_t& callee) {
        if (callee.mode != MIR_OP_REF) return In(callee);
        MIR_item_t item = callee.u.ref;
        if (item->item_type == MIR_forward_item) item = item->u.forward;
        if (item->item_type == MIR_func_item) {
            if (Label label; BatchLabel(item->u.func, label)) return label;
            return Imm(reinterpret_cast<int64_t>(MIR_func_address(ctx, item)));
        }
        return Imm(reinterpret_cast<int64_t>(item->u.address));
    }

    // A call with more arguments than asmjit's signatures hold: the values
    // are laid out in a block and libffi spreads them.
    void CallSpread(const MIR_insn* insn, MIR_proto* proto) {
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
                if (type == MIR_T_D) cc.movq(bits, FIn(insn->ops[2 + nres + i], true));
                else cc.movd(bits.r32(), FIn(insn->ops[2 + nres + i], false));
                cc.mov(slot, bits);
            } else {
                x86::Gp v = Copy(insn->ops[2 + nres + i]);
                Normalize(v, type);
                cc.mov(slot, v);
            }
        }
        x86::Gp address = NewGp(), blockAddress = NewGp(), resultAddress = NewGp();
        const Operand target = CallTarget(insn->ops[1]);
        if (target.isLabel()) cc.lea(address, x86::ptr(target.as<Label>()));
        else if (target.isImm()) cc.mov(address, target.as<Imm>());
        else cc.mov(address, target.as<x86::Gp>());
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
            if (dbl) cc.movsd(v, first);
            else cc.movss(v, first);
            FOut(insn->ops[2], v, dbl);
        } else {
            x86::Gp v = NewGp();
            first.setSize(8);
            cc.mov(v, first);
            Out(insn->ops[2], v);
        }
    }

    void SquareRoot(const MIR_insn* insn) {
        const bool dbl = insn->ops[0].u.ref->u.proto->res_types[0] == MIR_T_D;
        const x86::Xmm a = FIn(insn->ops[3], dbl);
        const x86::Xmm t = NewXmm(dbl);
        if (dbl) cc.sqrtsd(t, a);
        else cc.sqrtss(t, a);
        FOut(insn->ops[2], t, dbl);
    }

    void Call(const MIR_insn* insn) {
        if (optimizing && mir_pass::IsSquareRootCall(insn)) {
            SquareRoot(insn);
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
            if (values[i].isImm()) call->setArg(i, values[i].as<Imm>());
            else call->setArg(i, values[i].as<BaseReg>());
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

    void Return(const MIR_insn* insn) {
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
        x86::Gp v = NewGp();
        IntoNormalized(v, insn->ops[0], type);
        cc.ret(v);
    }

    // A loop whose turns only add the elements of an array into a register:
    //     H: MOV e, [b + i * s + d]; ADDS acc, acc, e; [L:] ADD i, i, 1; BLT H, i, n
    // (ADD and 64-bit elements for a long total; e read nowhere else).
    struct SumLoop {
        MIR_reg_t acc, index, end, element;
        MIR_mem_t mem;
        bool wide;
        size_t branch;
    };

    static bool IsReg(const MIR_op_t& op) { return op.mode == MIR_OP_REG; }

    bool FindSumLoop(size_t head, SumLoop& loop) const {
        const std::vector<MIR_insn*>& insns = func->insns;
        if (!labels.at(insns[head]).loopHead || head + 5 >= insns.size()) return false;
        const MIR_insn* load = insns[head + 1];
        if (load->code != MIR_MOV || !IsReg(load->ops[0]) || load->ops[1].mode != MIR_OP_MEM) return false;
        const MIR_mem_t& mem = load->ops[1].u.mem;
        const bool narrow = (mem.type == MIR_T_I32 || mem.type == MIR_T_U32) && mem.scale == 4;
        const bool wide = (mem.type == MIR_T_I64 || mem.type == MIR_T_U64) && mem.scale == 8;
        if ((!narrow && !wide) || !mem.base || !mem.index || !Support::isInt32(mem.disp + 64)) return false;
        const MIR_reg_t element = load->ops[0].u.reg;
        const MIR_insn* add = insns[head + 2];
        if (add->code != (wide ? MIR_ADD : MIR_ADDS) || !IsReg(add->ops[0]) || !IsReg(add->ops[1]) || !IsReg(add->ops[2]))
            return false;
        const MIR_reg_t acc = add->ops[0].u.reg;
        const MIR_reg_t other = add->ops[1].u.reg == acc ? add->ops[2].u.reg : add->ops[1].u.reg;
        if (other != element || (add->ops[1].u.reg != acc && add->ops[2].u.reg != acc)) return false;
        size_t step = head + 3;
        if (insns[step]->code == MIR_LABEL && !labels.at(insns[step]).label.isValid()) ++step;
        if (step + 2 >= insns.size()) return false;
        const MIR_insn* next = insns[step];
        const MIR_insn* back = insns[step + 1];
        const MIR_reg_t index = mem.index;
        if (next->code != MIR_ADD || !IsRegOp(next->ops[0], index) || !IsRegOp(next->ops[1], index) ||
            !IsIntOne(next->ops[2]))
            return false;
        if (back->code != MIR_BLT || back->ops[0].u.label != insns[head] || !IsRegOp(back->ops[1], index) ||
            !IsReg(back->ops[2]) || insns[step + 2]->code == MIR_JMP)
            return false;
        const MIR_reg_t end = back->ops[2].u.reg;
        const MIR_reg_t distinct[] = {acc, index, end, element, mem.base};
        for (size_t a = 0; a < 5; ++a)
            for (size_t b = a + 1; b < 5; ++b)
                if (distinct[a] == distinct[b]) return false;
        if (IsFloatType(func->regs[acc - 1].type) || ReadsElsewhere(element, add)) return false;
        loop = {acc, index, end, element, mem, wide, step + 1};
        return true;
    }

    static bool IsRegOp(const MIR_op_t& op, MIR_reg_t reg) { return op.mode == MIR_OP_REG && op.u.reg == reg; }
    static bool IsIntOne(const MIR_op_t& op) { return IsImmediate(op) && op.u.i == 1; }

    // Whether an instruction other than the one given reads the register.
    bool ReadsElsewhere(MIR_reg_t reg, const MIR_insn* reader) const {
        for (const MIR_insn* insn : func->insns) {
            if (insn == reader) continue;
            const MIR_reg_t written = Written(insn);
            for (size_t o = 0; o < insn->ops.size(); ++o) {
                const MIR_op_t& op = insn->ops[o];
                if (op.mode == MIR_OP_MEM && (op.u.mem.base == reg || op.u.mem.index == reg)) return true;
                if (op.mode == MIR_OP_REG && op.u.reg == reg && !(written == reg && o == (IsCallCode(insn) ? 2 : 0)))
                    return true;
            }
        }
        return false;
    }

    static bool IsCallCode(const MIR_insn* insn) { return insn->code == MIR_CALL || insn->code == MIR_INLINE; }

    // Before the summing loop: its turns sixteen ints (eight longs) at a
    // time while that many are left, in four vector totals added into the
    // register at the end; the loop then takes the turns left, if any.
    // Wrapping additions give the same total in any order, and the loads
    // are those the turns would make.
    void VectorSum(const SumLoop& loop) {
        constexpr int kVectors = 4;
        const x86::Gp index = Gp(loop.index), end = Gp(loop.end), acc = Gp(loop.acc);
        const x86::Gp base = Gp(loop.mem.base), next = NewGp();
        const int32_t turns = (loop.wide ? 2 : 4) * kVectors;
        const uint32_t shift = loop.wide ? 3 : 2;
        const auto disp = static_cast<int32_t>(loop.mem.disp);
        const Label scalar = cc.newLabel(), vector = cc.newLabel(), exit = cc.newLabel();
        cc.lea(next, x86::ptr(index, turns));
        cc.cmp(next, end);
        cc.jg(scalar);
        x86::Xmm total[kVectors], part;
        for (x86::Xmm& v : total) cc._newReg(&v, loop.wide ? TypeId::kInt64x2 : TypeId::kInt32x4, "v");
        cc._newReg(&part, loop.wide ? TypeId::kInt64x2 : TypeId::kInt32x4, "v");
        for (const x86::Xmm& v : total) cc.pxor(v, v);
        const auto add = [&](const x86::Xmm& a, const x86::Xmm& b) {
            if (loop.wide) cc.paddq(a, b);
            else cc.paddd(a, b);
        };
        cc.align(AlignMode::kCode, 32);
        cc.bind(vector);
        for (int v = 0; v < kVectors; ++v) {
            cc.movdqu(part, x86::ptr(base, index, shift, disp + v * 16, 16));
            add(total[v], part);
        }
        cc.add(index, turns);
        cc.lea(next, x86::ptr(index, turns));
        cc.cmp(next, end);
        cc.jle(vector);
        add(total[0], total[1]);
        add(total[2], total[3]);
        add(total[0], total[2]);
        cc.pshufd(part, total[0], 0x4e);
        add(total[0], part);
        if (loop.wide) {
            cc.movq(next, total[0]);
            cc.add(acc, next);
        } else {
            cc.pshufd(part, total[0], 0xb1);
            add(total[0], part);
            cc.movd(next.r32(), total[0]);
            cc.add(acc.r32(), next.r32());
            cc.movsxd(acc, acc.r32());
        }
        cc.cmp(index, end);
        cc.jge(exit);
        cc.bind(scalar);
        sumExit.emplace(loop.branch + 1, exit);
    }

    // A return of nothing that matters, after a call that never comes back
    // (a failure, the fall off the end): it tells the register allocator
    // that no value lives on past the call, so the values around a test
    // need not be saved for its failure nor kept in stack slots.
    void ReturnUnreached() {
        if (func->res_types.empty()) {
            cc.ret();
        } else if (IsFloatType(func->res_types[0])) {
            x86::Xmm v = NewXmm(func->res_types[0] == MIR_T_D);
            cc.xorps(v, v);
            cc.ret(v);
        } else {
            x86::Gp v = NewGp();
            cc.xor_(v.r32(), v.r32());
            cc.ret(v);
        }
    }

    void FallOff() {
        if (!func->res_types.empty()) {
            InvokeNode* call = nullptr;
            cc.invoke(&call, Imm(reinterpret_cast<int64_t>(&FellOffEnd)), FuncSignatureT<void, void*>(CallConvId::kHost));
            call->setArg(0, Imm(reinterpret_cast<int64_t>(func)));
        }
        ReturnUnreached();
    }

    void Alloca(const MIR_insn* insn) {
        const MIR_op_t& size = insn->ops[1];
        if (size.mode != MIR_OP_INT && size.mode != MIR_OP_UINT) Fail("ALLOCA of a size that is no constant");
        const int64_t bytes = size.u.i > 0 ? size.u.i : 1;
        if (bytes > (1 << 24)) Fail("ALLOCA of more than 16 MB");
        x86::Mem slot = cc.newStack(static_cast<uint32_t>(bytes), 16);
        cc.lea(Gp(insn->ops[0].u.reg), slot);
    }

    void Switch(const MIR_insn* insn) {
        x86::Gp index = In(insn->ops[0]);
        for (size_t i = 1; i < insn->ops.size(); ++i) {
            cc.cmp(index, Imm(static_cast<int64_t>(i - 1)));
            cc.je(LabelOf(insn->ops[i]));
        }
    }

    void Insn(const MIR_insn* insn) {
        using x86::CondCode;
        const auto& o = insn->ops;
        switch (insn->code) {
        case MIR_LABEL:
            if (labels.at(insn).loopHead) cc.align(AlignMode::kCode, 32);
            cc.bind(labels.at(insn).label);
            return;
        case MIR_MOV: Move(o[0], o[1]); return;
        case MIR_FMOV: FOut(o[0], FIn(o[1], false), false); return;
        case MIR_DMOV: FOut(o[0], FIn(o[1], true), true); return;
        case MIR_EXT8: Extend(insn, MIR_T_I8); return;
        case MIR_EXT16: Extend(insn, MIR_T_I16); return;
        case MIR_EXT32: Extend(insn, MIR_T_I32); return;
        case MIR_UEXT8: Extend(insn, MIR_T_U8); return;
        case MIR_UEXT16: Extend(insn, MIR_T_U16); return;
        case MIR_UEXT32: Extend(insn, MIR_T_U32); return;
        case MIR_I2F: case MIR_I2D: {
            const bool dbl = insn->code == MIR_I2D;
            x86::Xmm t = FResult(insn, dbl);
            x86::Gp v = In(o[1]);
            if (dbl) { cc.xorpd(t, t); cc.cvtsi2sd(t, v); }
            else { cc.xorps(t, t); cc.cvtsi2ss(t, v); }
            FOut(o[0], t, dbl);
            return;
        }
        case MIR_UI2F: UnsignedToFloat(insn, false); return;
        case MIR_UI2D: UnsignedToFloat(insn, true); return;
        case MIR_F2I: FloatToInt(insn, false); return;
        case MIR_D2I: FloatToInt(insn, true); return;
        case MIR_F2D: {
            x86::Xmm t = FResult(insn, true);
            cc.cvtss2sd(t, FIn(o[1], false));
            FOut(o[0], t, true);
            return;
        }
        case MIR_D2F: {
            x86::Xmm t = FResult(insn, false);
            cc.cvtsd2ss(t, FIn(o[1], true));
            FOut(o[0], t, false);
            return;
        }
        case MIR_NEG: case MIR_NEGS: {
            const bool narrow = insn->code == MIR_NEGS;
            x86::Gp t = Result(insn);
            Into(t, o[1]);
            cc.neg(narrow ? t.r32() : t);
            OutResult(o[0], t, narrow);
            return;
        }
        case MIR_FNEG: Negate(insn, false); return;
        case MIR_DNEG: Negate(insn, true); return;
        case MIR_ADD: IntBinary(insn, x86::Inst::kIdAdd, false); return;
        case MIR_ADDS: IntBinary(insn, x86::Inst::kIdAdd, true); return;
        case MIR_SUB: IntBinary(insn, x86::Inst::kIdSub, false); return;
        case MIR_SUBS: IntBinary(insn, x86::Inst::kIdSub, true); return;
        case MIR_MUL: IntBinary(insn, x86::Inst::kIdImul, false); return;
        case MIR_MULS: IntBinary(insn, x86::Inst::kIdImul, true); return;
        case MIR_AND: IntBinary(insn, x86::Inst::kIdAnd, false); return;
        case MIR_ANDS: IntBinary(insn, x86::Inst::kIdAnd, true); return;
        case MIR_OR: IntBinary(insn, x86::Inst::kIdOr, false); return;
        case MIR_ORS: IntBinary(insn, x86::Inst::kIdOr, true); return;
        case MIR_XOR: IntBinary(insn, x86::Inst::kIdXor, false); return;
        case MIR_XORS: IntBinary(insn, x86::Inst::kIdXor, true); return;
        case MIR_FADD: FloatBinary(insn, x86::Inst::kIdAddss, BaseInst::kIdNone); return;
        case MIR_DADD: FloatBinary(insn, BaseInst::kIdNone, x86::Inst::kIdAddsd); return;
        case MIR_FSUB: FloatBinary(insn, x86::Inst::kIdSubss, BaseInst::kIdNone); return;
        case MIR_DSUB: FloatBinary(insn, BaseInst::kIdNone, x86::Inst::kIdSubsd); return;
        case MIR_FMUL: FloatBinary(insn, x86::Inst::kIdMulss, BaseInst::kIdNone); return;
        case MIR_DMUL: FloatBinary(insn, BaseInst::kIdNone, x86::Inst::kIdMulsd); return;
        case MIR_FDIV: FloatBinary(insn, x86::Inst::kIdDivss, BaseInst::kIdNone); return;
        case MIR_DDIV: FloatBinary(insn, BaseInst::kIdNone, x86::Inst::kIdDivsd); return;
        case MIR_DIV: Divide(insn, true, false, false); return;
        case MIR_DIVS: Divide(insn, true, false, true); return;
        case MIR_UDIV: Divide(insn, false, false, false); return;
        case MIR_UDIVS: Divide(insn, false, false, true); return;
        case MIR_MOD: Divide(insn, true, true, false); return;
        case MIR_MODS: Divide(insn, true, true, true); return;
        case MIR_UMOD: Divide(insn, false, true, false); return;
        case MIR_UMODS: Divide(insn, false, true, true); return;
        case MIR_LSH: Shift(insn, x86::Inst::kIdShl, false); return;
        case MIR_LSHS: Shift(insn, x86::Inst::kIdShl, true); return;
        case MIR_RSH: Shift(insn, x86::Inst::kIdSar, false); return;
        case MIR_RSHS: Shift(insn, x86::Inst::kIdSar, true); return;
        case MIR_URSH: Shift(insn, x86::Inst::kIdShr, false); return;
        case MIR_URSHS: Shift(insn, x86::Inst::kIdShr, true); return;
        case MIR_EQ: Compare(insn, CondCode::kEqual, false); return;
        case MIR_EQS: Compare(insn, CondCode::kEqual, true); return;
        case MIR_NE: Compare(insn, CondCode::kNotEqual, false); return;
        case MIR_NES: Compare(insn, CondCode::kNotEqual, true); return;
        case MIR_LT: Compare(insn, CondCode::kL, false); return;
        case MIR_LTS: Compare(insn, CondCode::kL, true); return;
        case MIR_ULT: Compare(insn, CondCode::kB, false); return;
        case MIR_ULTS: Compare(insn, CondCode::kB, true); return;
        case MIR_LE: Compare(insn, CondCode::kLE, false); return;
        case MIR_LES: Compare(insn, CondCode::kLE, true); return;
        case MIR_ULE: Compare(insn, CondCode::kBE, false); return;
        case MIR_ULES: Compare(insn, CondCode::kBE, true); return;
        case MIR_GT: Compare(insn, CondCode::kG, false); return;
        case MIR_GTS: Compare(insn, CondCode::kG, true); return;
        case MIR_UGT: Compare(insn, CondCode::kA, false); return;
        case MIR_UGTS: Compare(insn, CondCode::kA, true); return;
        case MIR_GE: Compare(insn, CondCode::kGE, false); return;
        case MIR_GES: Compare(insn, CondCode::kGE, true); return;
        case MIR_UGE: Compare(insn, CondCode::kAE, false); return;
        case MIR_UGES: Compare(insn, CondCode::kAE, true); return;
        case MIR_FEQ: FloatCompare(insn, kEq, false); return;
        case MIR_DEQ: FloatCompare(insn, kEq, true); return;
        case MIR_FNE: FloatCompare(insn, kNe, false); return;
        case MIR_DNE: FloatCompare(insn, kNe, true); return;
        case MIR_FLT: FloatCompare(insn, kLt, false); return;
        case MIR_DLT: FloatCompare(insn, kLt, true); return;
        case MIR_FLE: FloatCompare(insn, kLe, false); return;
        case MIR_DLE: FloatCompare(insn, kLe, true); return;
        case MIR_FGT: FloatCompare(insn, kGt, false); return;
        case MIR_DGT: FloatCompare(insn, kGt, true); return;
        case MIR_FGE: FloatCompare(insn, kGe, false); return;
        case MIR_DGE: FloatCompare(insn, kGe, true); return;
        case MIR_JMP: cc.jmp(LabelOf(o[0])); return;
        case MIR_FBEQ: FloatBranch(insn, kEq, false); return;
        case MIR_DBEQ: FloatBranch(insn, kEq, true); return;
        case MIR_FBNE: FloatBranch(insn, kNe, false); return;
        case MIR_DBNE: FloatBranch(insn, kNe, true); return;
        case MIR_FBLT: FloatBranch(insn, kLt, false); return;
        case MIR_DBLT: FloatBranch(insn, kLt, true); return;
        case MIR_FBLE: FloatBranch(insn, kLe, false); return;
        case MIR_DBLE: FloatBranch(insn, kLe, true); return;
        case MIR_FBGT: FloatBranch(insn, kGt, false); return;
        case MIR_DBGT: FloatBranch(insn, kGt, true); return;
        case MIR_FBGE: FloatBranch(insn, kGe, false); return;
        case MIR_DBGE: FloatBranch(insn, kGe, true); return;
        case MIR_CALL: case MIR_INLINE: Call(insn); return;
        case MIR_SWITCH: Switch(insn); return;
        case MIR_RET: Return(insn); return;
        case MIR_ALLOCA: Alloca(insn); return;
        default:
            if (IntTest test; IntTestOf(insn->code, test)) {
                IntJump(insn, test, LabelOf(o[0]));
                return;
            }
            Fail("instruction that has no machine form");
        }
    }
};

FuncSignatureBuilder SignatureOf(const MIR_func* func) {
    FuncSignatureBuilder signature(CallConvId::kHost);
    signature.setRet(func->res_types.empty() ? TypeId::kVoid : TypeIdOf(func->res_types[0]));
    for (const MIR_var_t& var : func->vars) signature.addArg(TypeIdOf(var.type));
    return signature;
}

[[noreturn]] void BatchFailure(const GenErrors& errors, const std::vector<MIR_func*>& funcs) {
    const std::string& name = errors.function.empty() ? funcs.front()->name : errors.function;
    MIR_error("function %s: no machine code: %s", name.c_str(), errors.message.c_str());
}

} // namespace

bool MirCanGenerate(const MIR_func* func) { return func->vars.size() <= kGenMaxArgs; }

void MirGenerateBatch(MIR_context_t ctx, const std::vector<MIR_func*>& funcs) {
    if (funcs.empty()) return;
    MIRGenState& state = State(ctx);
    GenErrors errors;
    CodeHolder& code = state.code;
    code.init(state.runtime.environment());
    code.setErrorHandler(&errors);
    // The machine code of a batch that holds a function asked for is
    // written out whole: the compiler logs the batch as one text.
    StringLogger log;
    const bool dumping = std::any_of(funcs.begin(), funcs.end(), MirDumpWanted);
    if (dumping) code.setLogger(&log);
    x86::Compiler& cc = state.compiler;
    code.attach(&cc);
    // Resetting the holder detaches the compiler and forgets the handler
    // and the logger, which live only as long as this call.
    struct Detach {
        CodeHolder& code;
        ~Detach() { code.reset(); }
    } detach{code};
    std::unordered_map<const MIR_func*, FuncNode*> batch;
    std::vector<Label> ends;
    for (MIR_func* func : funcs) {
        if (func->res_types.size() > 1) MIR_error("function %s: native code takes at most one result", func->name.c_str());
        batch[func] = cc.newFunc(SignatureOf(func));
    }
    for (MIR_func* func : funcs) {
        errors.function = func->name;
        Lowering(cc, ctx, func, batch[func], batch).Run();
        ends.push_back(cc.newLabel());
        cc.bind(ends.back());
        if (errors.first != kErrorOk) BatchFailure(errors, funcs);
    }
    errors.function.clear();
    cc.finalize();
    if (errors.first != kErrorOk) BatchFailure(errors, funcs);
    if (dumping) std::fputs(log.data(), stderr);
    void* base = nullptr;
    const Error added = state.runtime.add(&base, &code);
    if (added != kErrorOk) {
        errors.message = DebugUtils::errorAsString(added);
        BatchFailure(errors, funcs);
    }
    for (size_t i = 0; i < funcs.size(); ++i) {
        const uint64_t start = code.labelOffsetFromBase(batch[funcs[i]]->label());
        const uint64_t end = code.labelOffsetFromBase(ends[i]);
        funcs[i]->machine_code = static_cast<uint8_t*>(base) + start;
        funcs[i]->code_size = static_cast<int32_t>(end - start);
    }
}

void* MirGenerateAdjustor(MIR_context_t ctx, void* target, int32_t offset, int32_t receiver) {
    static const x86::Gp registers[] = {x86::rdi, x86::rsi, x86::rdx, x86::rcx, x86::r8, x86::r9};
    MIRGenState& state = State(ctx);
    GenErrors errors;
    CodeHolder code;
    code.init(state.runtime.environment());
    code.setErrorHandler(&errors);
    x86::Assembler a(&code);
    a.sub(registers[receiver], offset);
    a.jmp(Imm(reinterpret_cast<int64_t>(target)));
    void* entry = nullptr;
    const Error added = errors.first != kErrorOk ? errors.first : state.runtime.add(&entry, &code);
    if (added != kErrorOk) MIR_error("interface entry: no machine code: %s", DebugUtils::errorAsString(added));
    return entry;
}

void MirFreeGen(MIR_context_t ctx) {
    delete ctx->gen;
    ctx->gen = nullptr;
}
