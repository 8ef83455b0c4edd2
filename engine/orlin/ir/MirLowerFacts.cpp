// What the lowering knows of a function before and while it walks it: the
// registers read only in their low halves or always sign-extended, how often
// each is written, and the labels jumps name.

#include "orlin/ir/MirLowering.h"

namespace mir_lowering {

bool Lowering::IsNarrowType(MIR_type_t type) {
    return type == MIR_T_I8 || type == MIR_T_U8 || type == MIR_T_I16 || type == MIR_T_U16 ||
           type == MIR_T_I32 || type == MIR_T_U32;
}

// Whether operand o of the instruction, a register, is read only in its
// low 32 bits by the code the lowering makes for it.
bool Lowering::ReadsLowHalf(const MIR_insn* insn, size_t o) const {
    switch (insn->code) {
    case MIR_ADDS:
    case MIR_SUBS:
    case MIR_MULS:
    case MIR_ANDS:
    case MIR_ORS:
    case MIR_XORS:
    case MIR_NEGS:
    case MIR_LSHS:
    case MIR_RSHS:
    case MIR_URSHS:
    case MIR_EQS:
    case MIR_NES:
    case MIR_LTS:
    case MIR_ULTS:
    case MIR_LES:
    case MIR_ULES:
    case MIR_GTS:
    case MIR_UGTS:
    case MIR_GES:
    case MIR_UGES:
    case MIR_EXT8:
    case MIR_EXT16:
    case MIR_EXT32:
    case MIR_UEXT8:
    case MIR_UEXT16:
    case MIR_UEXT32:
        return o >= 1;
    case MIR_BTS:
    case MIR_BFS:
    case MIR_BEQS:
    case MIR_BNES:
    case MIR_BLTS:
    case MIR_UBLTS:
    case MIR_BLES:
    case MIR_UBLES:
    case MIR_BGTS:
    case MIR_UBGTS:
    case MIR_BGES:
    case MIR_UBGES:
        return o >= 1;
    case MIR_MOV:
        return o == 1 && insn->ops[0].mode == MIR_OP_MEM && IsNarrowType(insn->ops[0].u.mem.type);
    case MIR_RET:
        return func->res_types.size() == 1 && IsNarrowType(func->res_types[0]);
    case MIR_CALL: {
        const MIR_proto* proto = insn->ops[0].u.ref->u.proto;
        const size_t first = 2 + proto->res_types.size();
        return o >= first && o - first < proto->args.size() && proto->args.size() <= kGenMaxArgs &&
               IsNarrowType(proto->args[o - first].type);
    }
    default:
        return false;
    }
}

void Lowering::FindLowHalfRegisters() {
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

bool Lowering::IsLowHalf(const MIR_op_t& op) const {
    return op.mode == MIR_OP_REG && op.u.reg < lowHalf.size() && lowHalf[op.u.reg];
}

// The register an instruction writes, 0 for none.
MIR_reg_t Lowering::Written(const MIR_insn* insn) {
    const MIR_ops& o = insn->ops;
    if (insn->code == MIR_CALL || insn->code == MIR_INLINE) {
        if (o.size() < 3 || o[0].u.ref->u.proto->res_types.empty()) return 0;
        return o[2].mode == MIR_OP_REG ? o[2].u.reg : 0;
    }
    if (insn->code >= MIR_JMP && insn->code != MIR_ALLOCA) return 0;
    return !o.empty() && o[0].mode == MIR_OP_REG ? o[0].u.reg : 0;
}

void Lowering::CountWrites() {
    writes.assign(func->regs.size() + 1, 0);
    for (size_t i = 1; i <= func->vars.size(); ++i)
        writes[i] = 1;
    for (const MIR_insn* insn : func->insns) {
        const MIR_reg_t reg = Written(insn);
        if (reg != 0 && reg < writes.size() && writes[reg] < 2) ++writes[reg];
    }
}

void FunctionLabels::Mark(BaseEmitter& e, const MIR_func* func) {
    reserve(func->insns.size() / 4 + 1);
    for (const MIR_insn* insn : func->insns) {
        if (insn->code == MIR_LABEL) (*this)[insn].passed = true;
        for (const MIR_op_t& op : insn->ops) {
            if (op.mode != MIR_OP_LABEL) continue;
            LabelUse& use = (*this)[op.u.label];
            if (!use.label.isValid()) use.label = e.newLabel();
            if (use.passed) use.loopHead = true;
        }
    }
}

const MIR_insn* FunctionLabels::NextNamed(const MIR_func* func, size_t i) const {
    const std::vector<MIR_insn*>& insns = func->insns;
    for (size_t j = i + 1; j < insns.size(); ++j) {
        if (insns[j]->code != MIR_LABEL) continue;
        if (at(insns[j]).label.isValid()) return insns[j];
    }
    return nullptr;
}

Label FunctionLabels::Of(const MIR_func* func, const MIR_op_t& op) const {
    const auto found = find(op.u.label);
    if (found == end() || !found->second.passed)
        MIR_error("function %s: jump to a label of another function", func->name.c_str());
    return found->second.label;
}

// Results are made in the destination register where this is the only
// instruction that writes it and no operand reads it (the emitter's
// temporaries): a virtual register and a move fewer for asmjit. Any
// other destination is never changed in place (only written whole, by a
// move or an instruction that does not read it): made in place, a
// loop's total that asmjit kept on the stack became an add to its stack
// slot and a reload, at half the loop's speed.
bool Lowering::MakesInDestination(const MIR_insn* insn) const {
    const MIR_op_t& dest = insn->ops[0];
    if (dest.mode != MIR_OP_REG || writes[dest.u.reg] != 1) return false;
    for (size_t i = 1; i < insn->ops.size(); ++i)
        if (Reads(&insn->ops[i], dest.u.reg)) return false;
    return true;
}

// t = an operand's value extended as a narrow type says: one extending
// move from a register operand.
// A register operand that already holds a value of the 32-bit type as
// the type's extension leaves it.
bool Lowering::IsExtended(const MIR_op_t& op, MIR_type_t type) const {
    return type == MIR_T_I32 && op.mode == MIR_OP_REG && op.u.reg < extended.size() && extended[op.u.reg];
}

// Whether an instruction other than the one given reads the register.
bool Lowering::ReadsElsewhere(MIR_reg_t reg, const MIR_insn* reader) const {
    for (const MIR_insn* insn : func->insns) {
        if (insn == reader) continue;
        const MIR_reg_t written = Written(insn);
        for (size_t o = 0; o < insn->ops.size(); ++o) {
            const MIR_op_t& op = insn->ops[o];
            if (op.mode == MIR_OP_MEM && (op.u.mem.base == reg || op.u.mem.index == reg)) return true;
            if (op.mode == MIR_OP_REG && op.u.reg == reg &&
                !(written == reg && o == (IsCallCode(insn) ? 2 : 0)))
                return true;
        }
    }
    return false;
}

} // namespace mir_lowering
