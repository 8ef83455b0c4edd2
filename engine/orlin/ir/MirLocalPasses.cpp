// The passes within blocks and over liveness: copies propagated, sign
// extensions of extended values dropped, jumps over code that never runs
// removed with it, element addresses folded into their use, moves
// coalesced and dead code removed.

#include "orlin/ir/MirOptimize.h"
#include "orlin/ir/MirPassSupport.h"

namespace mir_pass {
namespace {

bool IsNarrowForm(MIR_insn_code_t code) {
    switch (code) {
    case MIR_NEGS: case MIR_ADDS: case MIR_SUBS: case MIR_MULS: case MIR_DIVS: case MIR_UDIVS: case MIR_MODS:
    case MIR_UMODS: case MIR_ANDS: case MIR_ORS: case MIR_XORS: case MIR_LSHS: case MIR_RSHS: case MIR_URSHS:
        return true;
    default:
        return false;
    }
}

bool IsSignExtendedType(MIR_type_t type) {
    return type == MIR_T_I8 || type == MIR_T_U8 || type == MIR_T_I16 || type == MIR_T_U16 || type == MIR_T_I32;
}

// Whether the instruction's result is sign-extended from 32 bits whatever
// its operands hold; a move from a register is decided by its source.
bool MakesSignExtended(const MIR_insn* insn) {
    const MIR_insn_code_t code = insn->code;
    if (IsNarrowForm(code) || (code >= MIR_EQ && code < MIR_JMP)) return true;
    switch (code) {
    case MIR_EXT8: case MIR_EXT16: case MIR_EXT32: case MIR_UEXT8: case MIR_UEXT16: return true;
    case MIR_CALL: case MIR_INLINE: return IsSignExtendedType(insn->ops[0].u.ref->u.proto->res_types[0]);
    case MIR_MOV: {
        const MIR_op_t& source = insn->ops[1];
        if (source.mode == MIR_OP_INT) return source.u.i == static_cast<int32_t>(source.u.i);
        if (source.mode == MIR_OP_MEM) return IsSignExtendedType(source.u.mem.type);
        return source.mode == MIR_OP_REG;
    }
    default: return false;
    }
}

} // namespace
} // namespace mir_pass

std::vector<uint8_t> MirSignExtendedRegisters(const MIR_func* func) {
    return MirSignExtendedRegisters(func, func->insns, func->regs.size());
}

std::vector<uint8_t> MirSignExtendedRegisters(const MIR_func* func, const std::vector<MIR_insn_t>& insns,
                                              size_t regCount) {
    using namespace mir_pass;
    std::vector<uint8_t> extended(regCount + 1, 1);
    extended[0] = 0;
    for (size_t r = 0; r < regCount; ++r)
        if (func->regs[r].type != MIR_T_I64) extended[r + 1] = 0;
    for (size_t a = 0; a < func->vars.size(); ++a)
        if (!IsSignExtendedType(func->vars[a].type)) extended[a + 1] = 0;
    std::vector<const MIR_insn*> copies;
    for (const MIR_insn* insn : insns) {
        const MIR_reg_t def = DefOf(insn);
        if (!def) continue;
        if (!MakesSignExtended(insn)) extended[def] = 0;
        else if (insn->code == MIR_MOV && insn->ops[1].mode == MIR_OP_REG) copies.push_back(insn);
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (const MIR_insn* copy : copies) {
            const MIR_reg_t def = copy->ops[0].u.reg;
            if (extended[def] && !extended[copy->ops[1].u.reg]) {
                extended[def] = 0;
                changed = true;
            }
        }
    }
    return extended;
}

int MirRemoveRedundantExtensions(MIR_context_t, MIR_func* func) {
    using namespace mir_pass;
    const std::vector<uint8_t> extended = MirSignExtendedRegisters(func);
    int count = 0;
    for (MIR_insn* insn : func->insns) {
        if (insn->code != MIR_EXT32 || insn->ops[1].mode != MIR_OP_REG || !extended[insn->ops[1].u.reg]) continue;
        insn->code = MIR_MOV;
        ++count;
    }
    return count;
}

int MirPropagateCopies(MIR_context_t, MIR_func* func) {
    using namespace mir_pass;
    int count = 0;
    // The copies in force: (copy, source); a block holds few at a time.
    std::vector<std::pair<MIR_reg_t, MIR_reg_t>> copies;
    std::vector<MIR_reg_t> used;
    const Insns& insns = func->insns;
    const std::vector<uint32_t> named = BranchesTo(insns);
    // A test that jumps only over a failure, to a label no other branch
    // names: the code there goes on with the copies in force at the test,
    // as it does after every range and null test of a loop's body.
    std::vector<std::pair<MIR_reg_t, MIR_reg_t>> atTest;
    const MIR_insn* resume = nullptr;
    for (size_t i = 0; i < insns.size(); ++i) {
        MIR_insn* insn = insns[i];
        if (insn->code == MIR_LABEL) {
            if (insn == resume) copies.swap(atTest);
            else copies.clear();
            resume = nullptr;
        }
        used.clear();
        if (!copies.empty()) ForEachUse(insn, [&](MIR_reg_t reg) { used.push_back(reg); });
        for (const MIR_reg_t reg : used) {
            for (const auto& [copy, source] : copies) {
                if (copy != reg) continue;
                RenameUses(insn, reg, source);
                ++count;
                break;
            }
        }
        if (const MIR_reg_t def = DefOf(insn)) {
            std::erase_if(copies, [def](const auto& entry) { return entry.first == def || entry.second == def; });
            if (IsMove(insn->code) && insn->ops[1].mode == MIR_OP_REG && insn->ops[1].u.reg != def)
                copies.push_back({def, insn->ops[1].u.reg});
        }
        if (const size_t call = FailureAfterBranch(insns, i); call != 0 && named[call + 1] == 1) {
            atTest = copies;
            resume = insns[call + 1];
        }
        if (EndsBlock(insn->code) || IsCall(insn->code)) copies.clear();
    }
    return count;
}

namespace mir_pass {
namespace {

// The one operand of insn that is memory based on t alone, or null when
// the instruction reads t otherwise or has another memory operand.
MIR_op_t* SoleAddressOf(MIR_insn* insn, MIR_reg_t t) {
    MIR_op_t* found = nullptr;
    const int def = DefIndex(insn);
    for (size_t i = 0; i < insn->ops.size(); ++i) {
        MIR_op_t& op = insn->ops[i];
        if (op.mode == MIR_OP_MEM) {
            if (found || op.u.mem.base != t || op.u.mem.index != 0) return nullptr;
            found = &op;
        } else if (IsRegOp(op, t) && static_cast<int>(i) != def) {
            return nullptr;
        }
    }
    return found;
}

// "MUL t index scale; [ADD t t disp;] ADD t t base" ending at last: the
// position of the multiply, or npos.
size_t AddressChainEndingAt(const Insns& insns, size_t last) {
    constexpr size_t npos = static_cast<size_t>(-1);
    const MIR_insn* add = insns[last];
    if (add->code != MIR_ADD || add->ops[0].mode != MIR_OP_REG) return npos;
    const MIR_reg_t t = add->ops[0].u.reg;
    if (!IsRegOp(add->ops[1], t) || add->ops[2].mode != MIR_OP_REG || add->ops[2].u.reg == t || last == 0) return npos;
    size_t mul = last - 1;
    const MIR_insn* disp = insns[mul];
    if (disp->code == MIR_ADD && IsRegOp(disp->ops[0], t) && IsRegOp(disp->ops[1], t) && IsIntConstant(disp->ops[2])) {
        if (mul == 0) return npos;
        --mul;
    }
    const MIR_insn* scale = insns[mul];
    if (scale->code != MIR_MUL || !IsRegOp(scale->ops[0], t) || scale->ops[1].mode != MIR_OP_REG ||
        scale->ops[1].u.reg == t || !IsIntConstant(scale->ops[2]))
        return npos;
    const int64_t by = scale->ops[2].u.i;
    return by == 1 || by == 2 || by == 4 || by == 8 ? mul : npos;
}

bool ReadsRegister(const MIR_insn* insn, MIR_reg_t reg) {
    bool reads = false;
    ForEachUse(insn, [&](MIR_reg_t r) { reads |= r == reg; });
    return reads;
}

// The address chain whose last add makes the register the use reads as its
// address: the instruction straight before it, or one further up its block
// with nothing in between that reads or writes that register or writes the
// chain's index or base. The chain's last add, or npos.
size_t ChainEndFor(const Insns& insns, const std::vector<uint8_t>& dropped, size_t use) {
    constexpr size_t npos = static_cast<size_t>(-1);
    const MIR_insn* at = insns[use];
    MIR_reg_t t = 0;
    for (const MIR_op_t& op : at->ops)
        if (op.mode == MIR_OP_MEM && op.u.mem.base && !op.u.mem.index) t = op.u.mem.base;
    if (!t) return npos;
    size_t end = use;
    while (end-- > 0) {
        const MIR_insn* insn = insns[end];
        if (insn->code == MIR_LABEL || EndsBlock(insn->code)) return npos;
        if (dropped[end]) continue;
        if (DefOf(insn) == t) break;
        if (ReadsRegister(insn, t)) return npos;
    }
    if (end == npos || AddressChainEndingAt(insns, end) == npos) return npos;
    const MIR_reg_t base = insns[end]->ops[2].u.reg, index = insns[AddressChainEndingAt(insns, end)]->ops[1].u.reg;
    for (size_t k = end + 1; k < use; ++k) {
        if (dropped[k]) continue;
        const MIR_reg_t def = DefOf(insns[k]);
        if (def && (def == base || def == index)) return npos;
    }
    return end;
}

// The rewrites made on the backward walk, each at one instruction with the
// registers live after it; false when the instruction goes.
template <class Live> bool FoldAddressAt(Insns& insns, std::vector<uint8_t>& dropped, size_t use, const Live& live) {
    if (use == 0 || insns[use]->code == MIR_LABEL || dropped[use]) return true;
    const size_t end = ChainEndFor(insns, dropped, use);
    if (end == static_cast<size_t>(-1)) return true;
    const size_t mul = AddressChainEndingAt(insns, end);
    for (size_t i = mul; i <= end; ++i)
        if (dropped[i]) return true;
    const MIR_reg_t t = insns[mul]->ops[0].u.reg;
    MIR_op_t* address = SoleAddressOf(insns[use], t);
    if (!address || (DefOf(insns[use]) != t && live(t))) return true;
    int64_t disp = address->u.mem.disp;
    if (end > mul + 1) disp += insns[mul + 1]->ops[2].u.i;
    if (disp != static_cast<int32_t>(disp)) return true;
    address->u.mem.disp = disp;
    address->u.mem.base = insns[end]->ops[2].u.reg;
    address->u.mem.index = insns[mul]->ops[1].u.reg;
    address->u.mem.scale = static_cast<MIR_scale_t>(insns[mul]->ops[2].u.i);
    for (size_t i = mul; i <= end; ++i) dropped[i] = 1;
    return true;
}

template <class Live> bool CoalesceAt(const MIR_func* func, Insns& insns, std::vector<uint8_t>& dropped, size_t move,
                const Live& live) {
    const MIR_insn* copy = insns[move];
    if (move == 0 || dropped[move] || !IsMove(copy->code) || copy->ops[0].mode != MIR_OP_REG ||
        copy->ops[1].mode != MIR_OP_REG)
        return true;
    MIR_insn* maker = insns[move - 1];
    const MIR_reg_t t = copy->ops[1].u.reg, x = copy->ops[0].u.reg;
    if (x == t || live(t) || dropped[move - 1] || maker->code >= MIR_JMP || DefIndex(maker) != 0 ||
        maker->ops[0].u.reg != t || func->regs[x - 1].type != func->regs[t - 1].type)
        return true;
    maker->ops[0].u.reg = x;
    dropped[move] = 1;
    return false;
}

template <class Live> bool DeadAt(Insns& insns, std::vector<uint8_t>& dropped, size_t i, const Live& live) {
    const MIR_insn* insn = insns[i];
    if (dropped[i]) return false;
    // A load into a register has no effect but its value: failures are
    // tested for explicitly, never left to a fault. Stores stay.
    if (insn->code >= MIR_JMP || DefIndex(insn) != 0 || (HasMemOperand(insn) && !IsMove(insn->code)))
        return true;
    const MIR_reg_t def = insn->ops[0].u.reg;
    const bool selfMove = IsMove(insn->code) && IsRegOp(insn->ops[1], def);
    if (!selfMove && live(def)) return true;
    dropped[i] = 1;
    return false;
}

} // namespace

// One backward walk over the function with the rewrites asked for. What a
// dropped instruction read is no longer live above it within its block, so
// chains of dead code go at once there; the liveness across blocks stays
// the one from before the walk, which only ever keeps more.
int RewriteBackward(MIR_func* func, bool fold, bool coalesce, bool dead) {
    Insns& insns = func->insns;
    std::vector<uint8_t> dropped(insns.size());
    const Liveness liveness(func);
    liveness.Backward([&](size_t i, const auto& live) {
        if (fold) FoldAddressAt(insns, dropped, i, live);
        if (coalesce && !CoalesceAt(func, insns, dropped, i, live)) return false;
        if (dead) return DeadAt(insns, dropped, i, live);
        return !dropped[i];
    });
    return Drop(insns, dropped);
}

} // namespace mir_pass

int MirRemoveJumpsOverDeadCode(MIR_context_t, MIR_func* func) {
    using namespace mir_pass;
    Insns& insns = func->insns;
    std::vector<const MIR_insn*> targets;
    for (const MIR_insn* insn : insns) ForEachTarget(insn, [&](const MIR_insn* label) { targets.push_back(label); });
    std::sort(targets.begin(), targets.end());
    std::vector<uint8_t> dropped(insns.size());
    for (size_t i = 0; i < insns.size(); ++i) {
        if (insns[i]->code != MIR_JMP) continue;
        const MIR_insn* label = insns[i]->ops[0].u.label;
        size_t next = i + 1;
        while (next < insns.size() && insns[next]->code != MIR_LABEL) ++next;
        if (next == insns.size() || insns[next] != label) continue;
        const auto [first, last] = std::equal_range(targets.begin(), targets.end(), label);
        if (last - first != 1) continue;
        for (size_t k = i; k <= next; ++k) dropped[k] = 1;
        i = next;
    }
    return Drop(insns, dropped);
}

int MirFoldElementAddresses(MIR_context_t, MIR_func* func) {
    return mir_pass::RewriteBackward(func, true, false, false);
}

int MirCoalesceMoves(MIR_context_t, MIR_func* func) {
    return mir_pass::RewriteBackward(func, false, true, false);
}

int MirRemoveDeadCode(MIR_context_t, MIR_func* func) {
    return mir_pass::RewriteBackward(func, false, false, true);
}
