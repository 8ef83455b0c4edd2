#pragma once

// What the passes over one function's code share: questions about an
// instruction, builders of new ones, the labels' positions, the liveness of
// registers over the blocks, and the loops the branches back make. The
// passes work on the instruction list as the emitter made it: loops are
// the code between a label and the last branch back to it, blocks end at
// labels and branches, and liveness is solved over those blocks.

#include "orlin/ir/MirContext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mir_pass {

using Insns = std::vector<MIR_insn*>;

inline bool IsBranch(MIR_insn_code_t code) { return code >= MIR_JMP && code <= MIR_LDBGE; }

inline bool EndsBlock(MIR_insn_code_t code) { return IsBranch(code) || code == MIR_SWITCH || code == MIR_RET; }

inline bool FallsThrough(MIR_insn_code_t code) { return code != MIR_JMP && code != MIR_RET; }

inline bool IsCall(MIR_insn_code_t code) { return code == MIR_CALL || code == MIR_INLINE; }

inline bool HasResult(const MIR_insn* insn) {
    return insn->ops.size() > 2 && !insn->ops[0].u.ref->u.proto->res_types.empty();
}

// The operand an instruction writes, or -1.
inline int DefIndex(const MIR_insn* insn) {
    if (IsCall(insn->code)) return HasResult(insn) && insn->ops[2].mode == MIR_OP_REG ? 2 : -1;
    if (insn->code >= MIR_JMP && insn->code != MIR_ALLOCA) return -1;
    return !insn->ops.empty() && insn->ops[0].mode == MIR_OP_REG ? 0 : -1;
}

inline MIR_reg_t DefOf(const MIR_insn* insn) {
    const int index = DefIndex(insn);
    return index < 0 ? 0 : insn->ops[index].u.reg;
}

template <class F> void ForEachUse(const MIR_insn* insn, F&& use) {
    const int def = DefIndex(insn);
    for (size_t i = 0; i < insn->ops.size(); ++i) {
        const MIR_op_t& op = insn->ops[i];
        if (op.mode == MIR_OP_REG && static_cast<int>(i) != def) use(op.u.reg);
        if (op.mode != MIR_OP_MEM) continue;
        if (op.u.mem.base) use(op.u.mem.base);
        if (op.u.mem.index) use(op.u.mem.index);
    }
}

// Rewrites every read of from into to (writes stay).
inline void RenameUses(MIR_insn* insn, MIR_reg_t from, MIR_reg_t to) {
    const int def = DefIndex(insn);
    for (size_t i = 0; i < insn->ops.size(); ++i) {
        MIR_op_t& op = insn->ops[i];
        if (op.mode == MIR_OP_REG && static_cast<int>(i) != def && op.u.reg == from) op.u.reg = to;
        if (op.mode != MIR_OP_MEM) continue;
        if (op.u.mem.base == from) op.u.mem.base = to;
        if (op.u.mem.index == from) op.u.mem.index = to;
    }
}

template <class F> void ForEachTarget(const MIR_insn* insn, F&& target) {
    if (IsBranch(insn->code)) target(insn->ops[0].u.label);
    if (insn->code != MIR_SWITCH) return;
    for (size_t i = 1; i < insn->ops.size(); ++i) target(insn->ops[i].u.label);
}

// The import that the emitter's null tests call.
inline constexpr const char kNullCheckFail[] = "NullCheckFail";

// The failure a call raises: that of the entry it calls, or the one it
// stands for (MIR_fails_t).
inline MIR_fails_t FailureOf(const MIR_insn* insn) {
    if (insn->code != MIR_CALL) return MIR_FAILS_NONE;
    if (insn->fails != MIR_FAILS_NONE) return insn->fails;
    if (insn->ops[1].mode != MIR_OP_REF) return MIR_FAILS_NONE;
    const MIR_item_t item = insn->ops[1].u.ref;
    if (item->item_type != MIR_import_item) return MIR_FAILS_NONE;
    // Compared as views: the lengths first, as nearly every call names
    // something else.
    const std::string_view name = item->name;
    if (name == "rangecheck_fail") return MIR_FAILS_RANGE;
    if (name == kNullCheckFail) return MIR_FAILS_NULL;
    return name == "DivisionByZeroFail" ? MIR_FAILS_OTHER : MIR_FAILS_NONE;
}

// A call that raises a failure: it never comes back, so the values live
// across it do not matter to the code after it.
inline bool IsFailureCall(const MIR_insn* insn) { return FailureOf(insn) != MIR_FAILS_NONE; }

// Where the branch at i jumps over a failure (straight-line code, the
// stores that keep the frame's objects for the unwinding, then the failure
// call) to the label right after it: the position of the call, or 0.
inline size_t FailureAfterBranch(const std::vector<MIR_insn*>& insns, size_t i) {
    if (!IsBranch(insns[i]->code) || insns[i]->code == MIR_JMP) return 0;
    for (size_t k = i + 1; k + 1 < insns.size(); ++k) {
        const MIR_insn* insn = insns[k];
        if (IsFailureCall(insn))
            return insns[k + 1]->code == MIR_LABEL && insns[i]->ops[0].u.label == insns[k + 1] ? k : 0;
        if (insn->code == MIR_LABEL || EndsBlock(insn->code) || IsCall(insn->code)) return 0;
    }
    return 0;
}

// A call of the C library's square root of a float or a double (Math.Sqrt):
// the generator makes it one instruction, which touches no memory, cannot
// fail and gives the same correctly rounded result.
inline bool IsSquareRootCall(const MIR_insn* insn) {
    if (insn->code != MIR_CALL || insn->ops.size() != 4 || insn->ops[1].mode != MIR_OP_REF) return false;
    const MIR_item_t item = insn->ops[1].u.ref;
    if (item->item_type != MIR_import_item) return false;
    const MIR_proto* proto = insn->ops[0].u.ref->u.proto;
    if (proto->res_types.size() != 1 || proto->args.size() != 1) return false;
    const MIR_type_t type = proto->res_types[0];
    if (proto->args[0].type != type) return false;
    if (type == MIR_T_F) return item->u.address == reinterpret_cast<void*>(static_cast<float (*)(float)>(&::sqrtf));
    if (type == MIR_T_D) return item->u.address == reinterpret_cast<void*>(static_cast<double (*)(double)>(&::sqrt));
    return false;
}

inline MIR_insn_code_t MoveFor(MIR_type_t type) {
    if (type == MIR_T_F) return MIR_FMOV;
    if (type == MIR_T_D) return MIR_DMOV;
    return MIR_MOV;
}

// The move that gives a value of the type as a call would pass it: calls
// and returns hand narrow integers on normalised to their type.
inline MIR_insn_code_t PassingMoveOf(MIR_type_t type) {
    switch (type) {
    case MIR_T_I8: return MIR_EXT8;
    case MIR_T_U8: return MIR_UEXT8;
    case MIR_T_I16: return MIR_EXT16;
    case MIR_T_U16: return MIR_UEXT16;
    case MIR_T_I32: return MIR_EXT32;
    case MIR_T_U32: return MIR_UEXT32;
    case MIR_T_F: return MIR_FMOV;
    case MIR_T_D: return MIR_DMOV;
    default: return MIR_MOV;
    }
}

// The integer tests, each beside the one that holds when it does not.
inline constexpr MIR_insn_code_t kOppositeTests[][2] = {
    {MIR_BT, MIR_BF},     {MIR_BTS, MIR_BFS},     {MIR_BEQ, MIR_BNE},     {MIR_BEQS, MIR_BNES},
    {MIR_BLT, MIR_BGE},   {MIR_BLTS, MIR_BGES},   {MIR_UBLT, MIR_UBGE},   {MIR_UBLTS, MIR_UBGES},
    {MIR_BLE, MIR_BGT},   {MIR_BLES, MIR_BGTS},   {MIR_UBLE, MIR_UBGT},   {MIR_UBLES, MIR_UBGTS},
};

// The opposite of an integer test, or MIR_INSN_BOUND for any other code.
inline MIR_insn_code_t OppositeTest(MIR_insn_code_t code) {
    for (const auto& pair : kOppositeTests) {
        if (pair[0] == code) return pair[1];
        if (pair[1] == code) return pair[0];
    }
    return MIR_INSN_BOUND;
}

inline bool IsMove(MIR_insn_code_t code) { return code == MIR_MOV || code == MIR_FMOV || code == MIR_DMOV; }

// New instructions live in the context's store, made as the emitter makes
// them; they take the line of the code they stand for.
inline MIR_insn* NewInsn(MIR_context_t ctx, MIR_insn_code_t code, std::vector<MIR_op_t> ops, int32_t line) {
    MIR_insn* insn = MIR_new_insn_arr(ctx, code, ops.size(), ops.data());
    insn->line = line;
    return insn;
}

inline MIR_op_t RegOp(MIR_reg_t reg) {
    MIR_op_t op;
    op.mode = MIR_OP_REG;
    op.u.reg = reg;
    return op;
}

inline MIR_op_t LabelOp(MIR_insn* label) {
    MIR_op_t op;
    op.mode = MIR_OP_LABEL;
    op.u.label = label;
    return op;
}

// A register of the pass's own; the names the emitter gives never hold '~'.
inline MIR_reg_t NewReg(MIR_func* func, MIR_type_t type) {
    func->regs.push_back({type, "~" + std::to_string(func->regs.size() + 1)});
    return static_cast<MIR_reg_t>(func->regs.size());
}

// Positions of the labels, by address, in an open table of twice as many
// slots: built in one walk, where sorting them took a fifth of the branch
// table the loop passes rebuild after each change. A label named twice
// keeps its first position.
class LabelPositions {
public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    explicit LabelPositions(const Insns& insns) {
        size_t count = 0;
        for (const MIR_insn* insn : insns) count += insn->code == MIR_LABEL;
        size_t size = 4;
        while (size < 2 * count) size *= 2;
        mask = size - 1;
        slots.assign(size, {nullptr, npos});
        for (size_t i = 0; i < insns.size(); ++i) {
            if (insns[i]->code != MIR_LABEL) continue;
            size_t at = Slot(insns[i]);
            while (slots[at].first && slots[at].first != insns[i]) at = (at + 1) & mask;
            if (!slots[at].first) slots[at] = {insns[i], i};
        }
    }
    size_t Find(const MIR_insn* label) const {
        for (size_t at = Slot(label);; at = (at + 1) & mask) {
            if (slots[at].first == label) return slots[at].second;
            if (!slots[at].first) return npos;
        }
    }

private:
    std::vector<std::pair<const MIR_insn*, size_t>> slots;
    size_t mask = 0;

    size_t Slot(const MIR_insn* label) const {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(label) >> 4) * 0x9E3779B97F4A7C15ull >> 32) & mask;
    }
};

// Per position, how many label operands (of branches and switches) name
// the label standing there.
inline std::vector<uint32_t> BranchesTo(const Insns& insns) {
    const LabelPositions positions(insns);
    std::vector<uint32_t> named(insns.size());
    for (const MIR_insn* insn : insns)
        for (const MIR_op_t& op : insn->ops)
            if (op.mode == MIR_OP_LABEL)
                if (const size_t at = positions.Find(op.u.label); at != LabelPositions::npos) ++named[at];
    return named;
}

// The blocks of a function's code and the ways between them: a block
// falls into the next one first, then goes to its branch's targets, in
// their order. With failuresEnd, a call of a failure entry ends its block
// and leads nowhere, as the facts that follow the code's ways want;
// liveness goes on past it.
struct BlockGraph {
    std::vector<size_t> starts; // block b is [starts[b], starts[b + 1])
    std::vector<uint32_t> successors, firstSuccessor; // block b's: [firstSuccessor[b], firstSuccessor[b + 1])

    BlockGraph(const Insns& insns, bool failuresEnd) {
        std::vector<uint32_t> blockOf(insns.size());
        starts.push_back(0);
        for (size_t i = 0; i < insns.size(); ++i) {
            if (insns[i]->code == MIR_LABEL && starts.back() != i) starts.push_back(i);
            blockOf[i] = static_cast<uint32_t>(starts.size() - 1);
            const bool ends = EndsBlock(insns[i]->code) || (failuresEnd && IsFailureCall(insns[i]));
            if (ends && i + 1 < insns.size()) starts.push_back(i + 1);
        }
        starts.push_back(insns.size());
        const size_t count = Count();
        const LabelPositions labels(insns);
        firstSuccessor.assign(count + 1, 0);
        for (size_t b = 0; b < count; ++b) {
            firstSuccessor[b] = static_cast<uint32_t>(successors.size());
            if (starts[b] == starts[b + 1]) continue;
            const MIR_insn* last = insns[starts[b + 1] - 1];
            if (failuresEnd && IsFailureCall(last)) continue;
            if (FallsThrough(last->code) && b + 1 < count) successors.push_back(static_cast<uint32_t>(b + 1));
            ForEachTarget(last, [&](const MIR_insn* label) {
                const size_t at = labels.Find(label);
                if (at != LabelPositions::npos) successors.push_back(blockOf[at]);
            });
        }
        firstSuccessor[count] = static_cast<uint32_t>(successors.size());
    }

    size_t Count() const { return starts.size() - 1; }
};

// Blocks and the registers live at their ends.
class Liveness {
public:
    explicit Liveness(const MIR_func* func)
        : insns(func->insns), words((func->regs.size() + 64) / 64), graph(insns, false) {
        Solve();
    }

    // Visits every instruction, last first, with the set of registers live
    // right after it (live(reg) answers); an instruction the visitor drops
    // (returns false for) reads nothing from then on.
    template <class F> void Backward(F&& visit) const {
        std::vector<uint64_t> live(words);
        const auto isLive = [&](MIR_reg_t reg) { return ((live[reg / 64] >> (reg % 64)) & 1) != 0; };
        for (size_t b = graph.starts.size() - 1; b-- > 0;) {
            std::copy(liveOut.begin() + b * words, liveOut.begin() + (b + 1) * words, live.begin());
            for (size_t i = graph.starts[b + 1]; i-- > graph.starts[b];) {
                if (!visit(i, isLive)) continue;
                if (const MIR_reg_t def = DefOf(insns[i])) live[def / 64] &= ~(uint64_t{1} << (def % 64));
                ForEachUse(insns[i], [&](MIR_reg_t reg) { live[reg / 64] |= uint64_t{1} << (reg % 64); });
            }
        }
    }

private:
    const Insns& insns;
    size_t words;
    BlockGraph graph;
    std::vector<uint64_t> liveIn, liveOut, uses, defs;

    bool Test(const std::vector<uint64_t>& sets, size_t block, MIR_reg_t reg) const {
        return (sets[block * words + reg / 64] >> (reg % 64)) & 1;
    }
    void Set(std::vector<uint64_t>& sets, size_t block, MIR_reg_t reg) {
        sets[block * words + reg / 64] |= uint64_t{1} << (reg % 64);
    }

    void Solve() {
        const size_t count = graph.starts.size() - 1;
        uses.assign(count * words, 0);
        defs.assign(count * words, 0);
        liveIn.assign(count * words, 0);
        liveOut.assign(count * words, 0);
        for (size_t b = 0; b < count; ++b) {
            for (size_t i = graph.starts[b]; i < graph.starts[b + 1]; ++i) {
                ForEachUse(insns[i], [&](MIR_reg_t reg) {
                    if (!Test(defs, b, reg)) Set(uses, b, reg);
                });
                if (const MIR_reg_t def = DefOf(insns[i])) Set(defs, b, def);
            }
        }
        for (bool changed = true; changed;) {
            changed = false;
            for (size_t b = count; b-- > 0;) {
                uint64_t* out = &liveOut[b * words];
                for (uint32_t k = graph.firstSuccessor[b]; k < graph.firstSuccessor[b + 1]; ++k)
                    for (size_t w = 0; w < words; ++w) out[w] |= liveIn[graph.successors[k] * words + w];
                for (size_t w = 0; w < words; ++w) {
                    const uint64_t in = uses[b * words + w] | (out[w] & ~defs[b * words + w]);
                    if (in != liveIn[b * words + w]) changed = true;
                    liveIn[b * words + w] = in;
                }
            }
        }
    }
};

// A loop: its head label at head, its last branch back at last.
struct Loop {
    size_t head;
    size_t last;
};

// Every branch of the function as positions, from the branch to its label
// (a label of no position: to = npos), and the loops they make.
struct Branches {
    static constexpr size_t npos = LabelPositions::npos;
    std::vector<std::pair<size_t, size_t>> edges;
    std::vector<Loop> loops; // by head

    explicit Branches(const Insns& insns) {
        const LabelPositions labels(insns);
        std::vector<size_t> lastBranch(insns.size(), npos);
        for (size_t i = 0; i < insns.size(); ++i) {
            ForEachTarget(insns[i], [&](const MIR_insn* label) {
                const size_t to = labels.Find(label);
                edges.push_back({i, to});
                if (to > i) return;
                lastBranch[to] = lastBranch[to] == npos ? i : std::max(lastBranch[to], i);
            });
        }
        for (size_t head = 0; head < insns.size(); ++head)
            if (lastBranch[head] != npos) loops.push_back({head, lastBranch[head]});
    }
};

// The labels straight after the loop's last instruction: where it leaves.
inline size_t ExitEnd(const Insns& insns, const Loop& loop) {
    size_t end = loop.last + 1;
    while (end < insns.size() && insns[end]->code == MIR_LABEL) ++end;
    return end;
}

// The loop is entered only by falling into its head, and leaves only to
// the labels straight after its end (or by returning).
inline bool IsClosed(const Insns& insns, const Branches& branches, const Loop& loop) {
    const size_t exitEnd = ExitEnd(insns, loop);
    for (const auto& [from, to] : branches.edges) {
        if (to == Branches::npos) return false;
        const bool inside = from >= loop.head && from <= loop.last;
        const bool toInside = to >= loop.head && to <= loop.last;
        if (inside && !toInside && !(to > loop.last && to < exitEnd)) return false;
        if (!inside && toInside) return false;
    }
    return true;
}

// Keeps the instructions not marked.
inline int Drop(Insns& insns, const std::vector<uint8_t>& dropped) {
    int count = 0;
    size_t out = 0;
    for (size_t i = 0; i < insns.size(); ++i) {
        if (dropped[i]) ++count;
        else insns[out++] = insns[i];
    }
    insns.resize(out);
    return count;
}

inline bool HasMemOperand(const MIR_insn* insn) {
    return std::any_of(insn->ops.begin(), insn->ops.end(), [](const MIR_op_t& op) { return op.mode == MIR_OP_MEM; });
}

inline bool IsIntConstant(const MIR_op_t& op) { return op.mode == MIR_OP_INT || op.mode == MIR_OP_UINT; }

inline bool IsRegOp(const MIR_op_t& op, MIR_reg_t reg) { return op.mode == MIR_OP_REG && op.u.reg == reg; }

inline MIR_op_t MemOp(const MIR_mem_t& mem) {
    MIR_op_t op;
    op.mode = MIR_OP_MEM;
    op.u.mem = mem;
    return op;
}

// Threads the ways round loops past the head tests they cannot change (see
// MirThreadLoopHeadTests); leaves branches made from the code as it ends.
int ThreadLoopHeadTests(MIR_context_t ctx, MIR_func* func, std::optional<Branches>& branches);

// The loop passes in their order, sharing one branch table while those
// before move nothing.
void LoopPasses(MIR_context_t ctx, MIR_func* func);

// One backward walk over the function with the rewrites asked for. What a
// dropped instruction read is no longer live above it within its block, so
// chains of dead code go at once there; the liveness across blocks stays
// the one from before the walk, which only ever keeps more.
int RewriteBackward(MIR_func* func, bool fold, bool coalesce, bool dead);

} // namespace mir_pass
