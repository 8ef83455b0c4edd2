// The passes work on the instruction list as the emitter made it: loops are
// the code between a label and the last branch back to it, blocks end at
// labels and branches, and liveness is solved over those blocks. They are
// written for the shapes the emitter produces and leave anything else as
// it is.

#include "orlin/ir/MirOptimize.h"

#include "orlin/ir/MirContext.h"
#include "orlin/ir/MirOptimizationLevel.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

namespace {

using Insns = std::vector<MIR_insn*>;

bool IsBranch(MIR_insn_code_t code) { return code >= MIR_JMP && code <= MIR_LDBGE; }

bool EndsBlock(MIR_insn_code_t code) { return IsBranch(code) || code == MIR_SWITCH || code == MIR_RET; }

bool FallsThrough(MIR_insn_code_t code) { return code != MIR_JMP && code != MIR_RET; }

bool IsCall(MIR_insn_code_t code) { return code == MIR_CALL || code == MIR_INLINE; }

bool HasResult(const MIR_insn* insn) {
    return insn->ops.size() > 2 && !insn->ops[0].u.ref->u.proto->res_types.empty();
}

// The operand an instruction writes, or -1.
int DefIndex(const MIR_insn* insn) {
    if (IsCall(insn->code)) return HasResult(insn) && insn->ops[2].mode == MIR_OP_REG ? 2 : -1;
    if (insn->code >= MIR_JMP && insn->code != MIR_ALLOCA) return -1;
    return !insn->ops.empty() && insn->ops[0].mode == MIR_OP_REG ? 0 : -1;
}

MIR_reg_t DefOf(const MIR_insn* insn) {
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
void RenameUses(MIR_insn* insn, MIR_reg_t from, MIR_reg_t to) {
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
constexpr const char kNullCheckFail[] = "NullCheckFail";

// A call of an entry that raises a failure: it never comes back, so the
// values live across it do not matter to the code after it.
bool IsFailureCall(const MIR_insn* insn) {
    if (insn->code != MIR_CALL || insn->ops[1].mode != MIR_OP_REF) return false;
    const MIR_item_t item = insn->ops[1].u.ref;
    if (item->item_type != MIR_import_item) return false;
    return item->name == "rangecheck_fail" || item->name == kNullCheckFail || item->name == "DivisionByZeroFail";
}

MIR_insn_code_t MoveFor(MIR_type_t type) {
    if (type == MIR_T_F) return MIR_FMOV;
    if (type == MIR_T_D) return MIR_DMOV;
    return MIR_MOV;
}

bool IsMove(MIR_insn_code_t code) { return code == MIR_MOV || code == MIR_FMOV || code == MIR_DMOV; }

// New instructions live in the context's store, made as the emitter makes
// them; they take the line of the code they stand for.
MIR_insn* NewInsn(MIR_context_t ctx, MIR_insn_code_t code, std::vector<MIR_op_t> ops, int32_t line) {
    MIR_insn* insn = MIR_new_insn_arr(ctx, code, ops.size(), ops.data());
    insn->line = line;
    return insn;
}

MIR_op_t RegOp(MIR_reg_t reg) {
    MIR_op_t op;
    op.mode = MIR_OP_REG;
    op.u.reg = reg;
    return op;
}

MIR_op_t LabelOp(MIR_insn* label) {
    MIR_op_t op;
    op.mode = MIR_OP_LABEL;
    op.u.label = label;
    return op;
}

// A register of the pass's own; the names the emitter gives never hold '~'.
MIR_reg_t NewReg(MIR_func* func, MIR_type_t type) {
    func->regs.push_back({type, "~" + std::to_string(func->regs.size() + 1)});
    return static_cast<MIR_reg_t>(func->regs.size());
}

// Positions of the labels, by address: a sorted array is looked up
// faster than a hash map is built, and the passes run for every function.
class LabelPositions {
public:
    static constexpr size_t npos = static_cast<size_t>(-1);

    explicit LabelPositions(const Insns& insns) {
        for (size_t i = 0; i < insns.size(); ++i)
            if (insns[i]->code == MIR_LABEL) at.push_back({insns[i], i});
        std::sort(at.begin(), at.end());
    }
    size_t Find(const MIR_insn* label) const {
        const auto found = std::lower_bound(at.begin(), at.end(), std::make_pair(label, size_t{0}));
        return found != at.end() && found->first == label ? found->second : npos;
    }

private:
    std::vector<std::pair<const MIR_insn*, size_t>> at;
};

// Blocks and the registers live at their ends.
class Liveness {
public:
    explicit Liveness(const MIR_func* func) : insns(func->insns), words((func->regs.size() + 64) / 64) {
        Blocks();
        Solve();
    }

    // Visits every instruction, last first, with the set of registers live
    // right after it (live(reg) answers); an instruction the visitor drops
    // (returns false for) reads nothing from then on.
    template <class F> void Backward(F&& visit) const {
        std::vector<uint64_t> live(words);
        const auto isLive = [&](MIR_reg_t reg) { return ((live[reg / 64] >> (reg % 64)) & 1) != 0; };
        for (size_t b = starts.size() - 1; b-- > 0;) {
            std::copy(liveOut.begin() + b * words, liveOut.begin() + (b + 1) * words, live.begin());
            for (size_t i = starts[b + 1]; i-- > starts[b];) {
                if (!visit(i, isLive)) continue;
                if (const MIR_reg_t def = DefOf(insns[i])) live[def / 64] &= ~(uint64_t{1} << (def % 64));
                ForEachUse(insns[i], [&](MIR_reg_t reg) { live[reg / 64] |= uint64_t{1} << (reg % 64); });
            }
        }
    }

private:
    const Insns& insns;
    size_t words;
    std::vector<size_t> starts; // block b is [starts[b], starts[b + 1])
    std::vector<uint32_t> blockOf;
    std::vector<uint32_t> successors, firstSuccessor; // block b's: [firstSuccessor[b], firstSuccessor[b + 1])
    std::vector<uint64_t> liveIn, liveOut, uses, defs;

    bool Test(const std::vector<uint64_t>& sets, size_t block, MIR_reg_t reg) const {
        return (sets[block * words + reg / 64] >> (reg % 64)) & 1;
    }
    void Set(std::vector<uint64_t>& sets, size_t block, MIR_reg_t reg) {
        sets[block * words + reg / 64] |= uint64_t{1} << (reg % 64);
    }

    void Blocks() {
        blockOf.assign(insns.size(), 0);
        starts.push_back(0);
        for (size_t i = 0; i < insns.size(); ++i) {
            if (insns[i]->code == MIR_LABEL && starts.back() != i) starts.push_back(i);
            blockOf[i] = static_cast<uint32_t>(starts.size() - 1);
            if (EndsBlock(insns[i]->code) && i + 1 < insns.size()) starts.push_back(i + 1);
        }
        starts.push_back(insns.size());
        const size_t count = starts.size() - 1;
        const LabelPositions labels(insns);
        firstSuccessor.assign(count + 1, 0);
        for (size_t b = 0; b < count; ++b) {
            firstSuccessor[b] = static_cast<uint32_t>(successors.size());
            if (starts[b] == starts[b + 1]) continue;
            const MIR_insn* last = insns[starts[b + 1] - 1];
            if (FallsThrough(last->code) && b + 1 < count) successors.push_back(static_cast<uint32_t>(b + 1));
            ForEachTarget(last, [&](const MIR_insn* label) {
                const size_t at = labels.Find(label);
                if (at != LabelPositions::npos) successors.push_back(blockOf[at]);
            });
        }
        firstSuccessor[count] = static_cast<uint32_t>(successors.size());
    }

    void Solve() {
        const size_t count = starts.size() - 1;
        uses.assign(count * words, 0);
        defs.assign(count * words, 0);
        liveIn.assign(count * words, 0);
        liveOut.assign(count * words, 0);
        for (size_t b = 0; b < count; ++b) {
            for (size_t i = starts[b]; i < starts[b + 1]; ++i) {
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
                for (uint32_t k = firstSuccessor[b]; k < firstSuccessor[b + 1]; ++k)
                    for (size_t w = 0; w < words; ++w) out[w] |= liveIn[successors[k] * words + w];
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
size_t ExitEnd(const Insns& insns, const Loop& loop) {
    size_t end = loop.last + 1;
    while (end < insns.size() && insns[end]->code == MIR_LABEL) ++end;
    return end;
}

// The loop is entered only by falling into its head, and leaves only to
// the labels straight after its end (or by returning).
bool IsClosed(const Insns& insns, const Branches& branches, const Loop& loop) {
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

bool CallsOnlyFailures(const Insns& insns, const Loop& loop) {
    for (size_t i = loop.head; i <= loop.last; ++i) {
        if (insns[i]->code == MIR_ALLOCA) return false;
        if (IsCall(insns[i]->code) && !IsFailureCall(insns[i])) return false;
    }
    return true;
}

bool WritesIn(const Insns& insns, size_t from, size_t to, MIR_reg_t reg) {
    for (size_t i = from; i <= to; ++i)
        if (DefOf(insns[i]) == reg) return true;
    return false;
}

// The null test at head + 1: "BNE ok reg 0", the failure's code (stores
// and the failure call), then the label ok that only the test names. The
// position of ok, or 0 when the head holds no such test.
size_t NullCheckAfterHead(const Insns& insns, size_t head, const Branches& branches) {
    const size_t at = head + 1;
    if (at >= insns.size()) return 0;
    const MIR_insn* test = insns[at];
    if (test->code != MIR_BNE || test->ops[1].mode != MIR_OP_REG || test->ops[2].mode != MIR_OP_INT ||
        test->ops[2].u.i != 0)
        return 0;
    const MIR_insn* ok = test->ops[0].u.label;
    bool failed = false;
    for (size_t i = at + 1; i < insns.size(); ++i) {
        const MIR_insn* insn = insns[i];
        if (insn == ok) {
            const auto named = std::count_if(branches.edges.begin(), branches.edges.end(),
                                             [i](const std::pair<size_t, size_t>& edge) { return edge.second == i; });
            return failed && named == 1 ? i : 0;
        }
        if (IsFailureCall(insn) && insn->ops[1].u.ref->name == kNullCheckFail) failed = true;
        else if (insn->code != MIR_MOV || insn->ops[0].mode != MIR_OP_MEM) return 0;
    }
    return 0;
}


} // namespace

namespace {

// Keeps the instructions not marked.
int Drop(Insns& insns, const std::vector<uint8_t>& dropped) {
    int count = 0;
    size_t out = 0;
    for (size_t i = 0; i < insns.size(); ++i) {
        if (dropped[i]) ++count;
        else insns[out++] = insns[i];
    }
    insns.resize(out);
    return count;
}

bool HasMemOperand(const MIR_insn* insn) {
    return std::any_of(insn->ops.begin(), insn->ops.end(), [](const MIR_op_t& op) { return op.mode == MIR_OP_MEM; });
}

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

std::vector<uint8_t> MirSignExtendedRegisters(const MIR_func* func) {
    std::vector<uint8_t> extended(func->regs.size() + 1, 1);
    extended[0] = 0;
    for (size_t r = 0; r < func->regs.size(); ++r)
        if (func->regs[r].type != MIR_T_I64) extended[r + 1] = 0;
    for (size_t a = 0; a < func->vars.size(); ++a)
        if (!IsSignExtendedType(func->vars[a].type)) extended[a + 1] = 0;
    std::vector<const MIR_insn*> copies;
    for (const MIR_insn* insn : func->insns) {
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

namespace {

int HoistLoopNullChecks(MIR_func* func, const Branches& branches) {
    Insns& insns = func->insns;
    int count = 0;
    // From the last loop, so that each move leaves the positions of the
    // loops before it: a move stays within its own loop's head.
    for (size_t l = branches.loops.size(); l-- > 0;) {
        const Loop& loop = branches.loops[l];
        const size_t ok = NullCheckAfterHead(insns, loop.head, branches);
        if (!ok || !IsClosed(insns, branches, loop)) continue;
        bool kept = true;
        for (size_t i = loop.head + 1; i < ok; ++i)
            ForEachUse(insns[i], [&](MIR_reg_t reg) { kept &= !WritesIn(insns, loop.head, loop.last, reg); });
        if (!kept) continue;
        std::rotate(insns.begin() + loop.head, insns.begin() + loop.head + 1, insns.begin() + ok + 1);
        ++count;
    }
    return count;
}

// Loops that the split may take: closed, free of calls that return, and
// not inside another such loop (whose copies then serve both).
std::vector<Loop> SplitCandidates(const Insns& insns, const Branches& branches) {
    std::vector<Loop> taken;
    size_t coveredTo = 0;
    bool covering = false;
    for (const Loop& loop : branches.loops) {
        if (covering && loop.head <= coveredTo) continue;
        if (!CallsOnlyFailures(insns, loop) || !IsClosed(insns, branches, loop)) continue;
        taken.push_back(loop);
        coveredTo = loop.last;
        covering = true;
    }
    return taken;
}

// Where each register is first and last named in the function. Splitting
// a later loop first keeps these right for the loops before it: what it
// inserts stands after them, and it still names the registers it copies.
struct Extents {
    std::vector<size_t> first, last;

    explicit Extents(const MIR_func* func)
        : first(func->regs.size() + 1, static_cast<size_t>(-1)), last(func->regs.size() + 1, 0) {
        for (size_t i = 0; i < func->insns.size(); ++i) {
            const auto note = [&](MIR_reg_t reg) {
                first[reg] = std::min(first[reg], i);
                last[reg] = std::max(last[reg], i);
            };
            ForEachUse(func->insns[i], note);
            if (const MIR_reg_t def = DefOf(func->insns[i])) note(def);
        }
    }
};

void Split(MIR_context_t ctx, MIR_func* func, const Loop& loop, const Extents& extents, int& count) {
    Insns& insns = func->insns;
    const size_t regs = extents.first.size();
    std::vector<uint8_t> inside(regs), written(regs);
    for (size_t i = loop.head; i <= loop.last; ++i) {
        ForEachUse(insns[i], [&](MIR_reg_t reg) { inside[reg] = 1; });
        if (const MIR_reg_t def = DefOf(insns[i])) inside[def] = written[def] = 1;
    }
    Insns copiesIn, copiesOut;
    std::vector<MIR_reg_t> own(regs);
    const int32_t headLine = insns[loop.head]->line, lastLine = insns[loop.last]->line;
    for (MIR_reg_t reg = 1; reg < regs; ++reg) {
        if (!inside[reg] || (extents.first[reg] >= loop.head && extents.last[reg] <= loop.last)) continue;
        const MIR_type_t type = func->regs[reg - 1].type;
        own[reg] = NewReg(func, type);
        copiesIn.push_back(NewInsn(ctx, MoveFor(type), {RegOp(own[reg]), RegOp(reg)}, headLine));
        if (written[reg]) copiesOut.push_back(NewInsn(ctx, MoveFor(type), {RegOp(reg), RegOp(own[reg])}, lastLine));
        ++count;
    }
    if (copiesIn.empty()) return;
    const auto renamed = [&](MIR_reg_t reg) { return reg < own.size() && own[reg] ? own[reg] : reg; };
    for (size_t i = loop.head; i <= loop.last; ++i) {
        for (MIR_op_t& op : insns[i]->ops) {
            if (op.mode == MIR_OP_REG) op.u.reg = renamed(op.u.reg);
            if (op.mode != MIR_OP_MEM) continue;
            if (op.u.mem.base) op.u.mem.base = renamed(op.u.mem.base);
            if (op.u.mem.index) op.u.mem.index = renamed(op.u.mem.index);
        }
    }
    if (!copiesOut.empty()) {
        // Branches that leave the loop go through the copies; branches from
        // before the loop to the same labels pass them by, as their
        // registers were never copied.
        MIR_insn* leave = MIR_new_label(ctx);
        leave->line = lastLine;
        const size_t exitEnd = ExitEnd(insns, loop);
        for (size_t i = loop.head; i <= loop.last; ++i) {
            MIR_insn* insn = insns[i];
            const auto retarget = [&](MIR_op_t& op) {
                for (size_t e = loop.last + 1; e < exitEnd; ++e)
                    if (op.u.label == insns[e]) op = LabelOp(leave);
            };
            if (IsBranch(insn->code)) retarget(insn->ops[0]);
            if (insn->code == MIR_SWITCH)
                for (size_t o = 1; o < insn->ops.size(); ++o) retarget(insn->ops[o]);
        }
        copiesOut.insert(copiesOut.begin(), leave);
        insns.insert(insns.begin() + loop.last + 1, copiesOut.begin(), copiesOut.end());
    }
    insns.insert(insns.begin() + loop.head, copiesIn.begin(), copiesIn.end());
}

int SplitLoopRanges(MIR_context_t ctx, MIR_func* func, const Branches& branches) {
    const std::vector<Loop> loops = SplitCandidates(func->insns, branches);
    int count = 0;
    if (loops.empty()) return 0;
    const Extents extents(func);
    // From the last, so that the positions of those before stay.
    for (size_t l = loops.size(); l-- > 0;) Split(ctx, func, loops[l], extents, count);
    return count;
}

// The most instructions before a head's test that rotation copies.
constexpr size_t kRotatedTestLimit = 4;

// Instructions a loop's test may be made of besides its branch: they write
// a register only, and run again at the end just as at the head.
bool IsPlainStep(const MIR_insn* insn) {
    if (insn->code >= MIR_JMP || DefIndex(insn) != 0) return false;
    return insn->ops[0].mode == MIR_OP_REG;
}

// A loop whose head tests and leaves ("H: steps; Bc body; JMP exit; body:
// ...; JMP H", exit straight after the loop, body named by the test alone):
// the position of the test's branch, or 0.
size_t HeadTestOf(const Insns& insns, const Branches& branches, const Loop& loop) {
    if (insns[loop.last]->code != MIR_JMP) return 0;
    size_t test = loop.head + 1;
    while (test < loop.last && test - loop.head <= kRotatedTestLimit && IsPlainStep(insns[test])) ++test;
    if (test + 2 >= loop.last) return 0;
    const MIR_insn* branch = insns[test];
    if (!IsBranch(branch->code) || branch->code == MIR_JMP || branch->ops[0].u.label != insns[test + 2]) return 0;
    if (insns[test + 1]->code != MIR_JMP) return 0;
    const MIR_insn* exit = insns[test + 1]->ops[0].u.label;
    const size_t exitEnd = ExitEnd(insns, loop);
    if (std::find(insns.begin() + loop.last + 1, insns.begin() + exitEnd, exit) == insns.begin() + exitEnd) return 0;
    size_t named = 0;
    for (const auto& [from, to] : branches.edges) named += to == test + 2;
    if (named != 1 || !IsClosed(insns, branches, loop)) return 0;
    return test;
}

// "H: steps; Bc body; JMP exit; body: ...; JMP H" becomes "steps; Bc in;
// JMP exit; in: body: ...; H: steps; Bc body": one branch a turn instead
// of two, and the loop is entered by falling into its body, where the
// other loop passes look for what it keeps.
void Rotate(MIR_context_t ctx, Insns& insns, const Loop& loop, size_t test) {
    MIR_insn* head = insns[loop.head];
    MIR_insn* in = MIR_new_label(ctx);
    in->line = head->line;
    Insns entry;
    for (size_t i = loop.head + 1; i <= test; ++i) {
        const MIR_insn* step = insns[i];
        entry.push_back(NewInsn(ctx, step->code, {step->ops.begin(), step->ops.end()}, step->line));
    }
    entry.back()->ops[0] = LabelOp(in);
    entry.push_back(insns[test + 1]);
    entry.push_back(in);
    Insns rotated(insns.begin(), insns.begin() + loop.head);
    rotated.insert(rotated.end(), entry.begin(), entry.end());
    rotated.insert(rotated.end(), insns.begin() + test + 2, insns.begin() + loop.last);
    rotated.insert(rotated.end(), insns.begin() + loop.head, insns.begin() + test + 1);
    rotated.insert(rotated.end(), insns.begin() + loop.last + 1, insns.end());
    insns = std::move(rotated);
}

int RotateLoops(MIR_context_t ctx, MIR_func* func, const Branches& first) {
    int count = 0;
    std::optional<Branches> later;
    for (const Branches* branches = &first;; branches = &later.emplace(func->insns)) {
        bool rotated = false;
        for (const Loop& loop : branches->loops) {
            const size_t test = HeadTestOf(func->insns, *branches, loop);
            if (!test) continue;
            Rotate(ctx, func->insns, loop, test);
            rotated = true;
            ++count;
            break;
        }
        if (!rotated) return count;
    }
}

int PromoteLoopFields(MIR_context_t ctx, MIR_func* func, const Branches& branches);

// The loop passes share one branch table while those before move nothing.
void LoopPasses(MIR_context_t ctx, MIR_func* func) {
    std::optional<Branches> branches(std::in_place, func->insns);
    if (branches->loops.empty()) return;
    // A test at the head goes before the loop, then the loop's own test to
    // its end, then the tests that now stand first in its body.
    if (HoistLoopNullChecks(func, *branches) > 0) branches.emplace(func->insns);
    if (RotateLoops(ctx, func, *branches) > 0) branches.emplace(func->insns);
    if (HoistLoopNullChecks(func, *branches) > 0) branches.emplace(func->insns);
    if (PromoteLoopFields(ctx, func, *branches) > 0) branches.emplace(func->insns);
    SplitLoopRanges(ctx, func, *branches);
}

} // namespace

int MirRotateLoops(MIR_context_t ctx, MIR_func* func) { return RotateLoops(ctx, func, Branches(func->insns)); }

int MirPromoteLoopFields(MIR_context_t ctx, MIR_func* func) { return PromoteLoopFields(ctx, func, Branches(func->insns)); }

int MirHoistLoopNullChecks(MIR_context_t, MIR_func* func) { return HoistLoopNullChecks(func, Branches(func->insns)); }

int MirSplitLoopRanges(MIR_context_t ctx, MIR_func* func) { return SplitLoopRanges(ctx, func, Branches(func->insns)); }

int MirRemoveRedundantExtensions(MIR_context_t, MIR_func* func) {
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
    int count = 0;
    // The copies in force: (copy, source); a block holds few at a time.
    std::vector<std::pair<MIR_reg_t, MIR_reg_t>> copies;
    std::vector<MIR_reg_t> used;
    for (MIR_insn* insn : func->insns) {
        if (insn->code == MIR_LABEL) copies.clear();
        used.clear();
        ForEachUse(insn, [&](MIR_reg_t reg) { used.push_back(reg); });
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
        if (EndsBlock(insn->code) || IsCall(insn->code)) copies.clear();
    }
    return count;
}

namespace {

bool IsIntConstant(const MIR_op_t& op) { return op.mode == MIR_OP_INT || op.mode == MIR_OP_UINT; }

bool IsRegOp(const MIR_op_t& op, MIR_reg_t reg) { return op.mode == MIR_OP_REG && op.u.reg == reg; }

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

} // namespace

namespace {

// The rewrites made on the backward walk, each at one instruction with the
// registers live after it; false when the instruction goes.
template <class Live> bool FoldAddressAt(Insns& insns, std::vector<uint8_t>& dropped, size_t use, const Live& live) {
    if (use == 0 || insns[use]->code == MIR_LABEL || dropped[use]) return true;
    const size_t mul = AddressChainEndingAt(insns, use - 1);
    if (mul == static_cast<size_t>(-1)) return true;
    const MIR_reg_t t = insns[mul]->ops[0].u.reg;
    MIR_op_t* address = SoleAddressOf(insns[use], t);
    if (!address || (DefOf(insns[use]) != t && live(t))) return true;
    int64_t disp = address->u.mem.disp;
    if (use - 1 > mul + 1) disp += insns[mul + 1]->ops[2].u.i;
    if (disp != static_cast<int32_t>(disp)) return true;
    address->u.mem.disp = disp;
    address->u.mem.base = insns[use - 1]->ops[2].u.reg;
    address->u.mem.index = insns[mul]->ops[1].u.reg;
    address->u.mem.scale = static_cast<MIR_scale_t>(insns[mul]->ops[2].u.i);
    for (size_t i = mul; i < use; ++i) dropped[i] = 1;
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
    if (insn->code >= MIR_JMP || DefIndex(insn) != 0 || HasMemOperand(insn)) return true;
    const MIR_reg_t def = insn->ops[0].u.reg;
    const bool selfMove = IsMove(insn->code) && IsRegOp(insn->ops[1], def);
    if (!selfMove && live(def)) return true;
    dropped[i] = 1;
    return false;
}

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

} // namespace

int MirFoldElementAddresses(MIR_context_t, MIR_func* func) { return RewriteBackward(func, true, false, false); }

int MirCoalesceMoves(MIR_context_t, MIR_func* func) { return RewriteBackward(func, false, true, false); }

int MirRemoveDeadCode(MIR_context_t, MIR_func* func) { return RewriteBackward(func, false, false, true); }

namespace {

bool IsNullTest(const MIR_insn* insn) {
    return insn->code == MIR_BNE && insn->ops[1].mode == MIR_OP_REG && insn->ops[2].mode == MIR_OP_INT &&
           insn->ops[2].u.i == 0;
}

// Which registers are known to hold no null, block by block: a null test's
// branch makes its register known on the way to its label, a write forgets
// it (a copy passes it on), a failure call ends its path, and a label
// knows what all its ways in know. Only the registers tested, and those
// copied into them, are followed (the first 64): one word a block.
class NonNull {
public:
    explicit NonNull(const MIR_func* func) : insns(func->insns), slot(func->regs.size() + 1, -1) {
        Track();
        Blocks();
        Solve();
    }

    // Whether the register is known not to hold null when the code falls
    // from the instruction before at into it.
    bool KnownBefore(size_t at, MIR_reg_t reg) const {
        if (at == 0 || !Bit(reg)) return false;
        const size_t b = static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), at - 1) - starts.begin()) - 1;
        uint64_t known = in[b];
        for (size_t i = starts[b]; i < at; ++i) known = Step(known, insns[i]);
        return (known & Bit(reg)) != 0;
    }

    // Visits every null test whose register is known at it.
    template <class F> void ForEachRedundantTest(F&& visit) const {
        for (size_t b = 0; b + 1 < starts.size(); ++b) {
            uint64_t known = in[b];
            for (size_t i = starts[b]; i < starts[b + 1]; ++i) {
                if (IsNullTest(insns[i]) && (known & Bit(insns[i]->ops[1].u.reg))) visit(i);
                known = Step(known, insns[i]);
            }
        }
    }

private:
    const Insns& insns;
    std::vector<int8_t> slot; // per register: its bit, or -1
    std::vector<size_t> starts;
    std::vector<uint64_t> in;
    // Block b's ways out are exits[firstExit[b]] to exits[firstExit[b + 1] - 1]:
    // (block, bit the way adds); none after a failure call.
    std::vector<std::pair<uint32_t, uint64_t>> exits;
    std::vector<uint32_t> firstExit;

    uint64_t Bit(MIR_reg_t reg) const { return slot[reg] < 0 ? 0 : uint64_t{1} << slot[reg]; }

    void Track() {
        int next = 0;
        const auto follow = [&](MIR_reg_t reg) {
            if (slot[reg] < 0 && next < 64) slot[reg] = static_cast<int8_t>(next++);
        };
        for (const MIR_insn* insn : insns)
            if (IsNullTest(insn)) follow(insn->ops[1].u.reg);
        for (const MIR_insn* insn : insns)
            if (insn->code == MIR_MOV && insn->ops[0].mode == MIR_OP_REG && insn->ops[1].mode == MIR_OP_REG &&
                slot[insn->ops[0].u.reg] >= 0)
                follow(insn->ops[1].u.reg);
    }

    uint64_t Step(uint64_t known, const MIR_insn* insn) const {
        const MIR_reg_t def = DefOf(insn);
        const uint64_t bit = def ? Bit(def) : 0;
        if (!bit) return known;
        const bool copied = insn->code == MIR_MOV && insn->ops[1].mode == MIR_OP_REG && (known & Bit(insn->ops[1].u.reg));
        return copied ? known | bit : known & ~bit;
    }

    void Blocks() {
        std::vector<uint32_t> blockOf(insns.size());
        starts.push_back(0);
        for (size_t i = 0; i < insns.size(); ++i) {
            if (insns[i]->code == MIR_LABEL && starts.back() != i) starts.push_back(i);
            blockOf[i] = static_cast<uint32_t>(starts.size() - 1);
            if ((EndsBlock(insns[i]->code) || IsFailureCall(insns[i])) && i + 1 < insns.size()) starts.push_back(i + 1);
        }
        starts.push_back(insns.size());
        const size_t count = starts.size() - 1;
        const LabelPositions labels(insns);
        firstExit.assign(count + 1, 0);
        for (size_t b = 0; b < count; ++b) {
            firstExit[b] = static_cast<uint32_t>(exits.size());
            if (starts[b] == starts[b + 1]) continue;
            const MIR_insn* last = insns[starts[b + 1] - 1];
            if (IsFailureCall(last)) continue;
            if (FallsThrough(last->code) && b + 1 < count) exits.push_back({static_cast<uint32_t>(b + 1), 0});
            const uint64_t tested = IsNullTest(last) ? Bit(last->ops[1].u.reg) : 0;
            ForEachTarget(last, [&](const MIR_insn* label) {
                const size_t at = labels.Find(label);
                if (at != LabelPositions::npos) exits.push_back({blockOf[at], tested});
            });
        }
        firstExit[count] = static_cast<uint32_t>(exits.size());
    }

    void Solve() {
        const size_t count = starts.size() - 1;
        // Everything is known where no way in has been seen yet.
        in.assign(count, ~uint64_t{0});
        in[0] = 0;
        for (bool changed = true; changed;) {
            changed = false;
            for (size_t b = 0; b < count; ++b) {
                uint64_t known = in[b];
                for (size_t i = starts[b]; i < starts[b + 1]; ++i) known = Step(known, insns[i]);
                for (uint32_t e = firstExit[b]; e < firstExit[b + 1]; ++e) {
                    const uint64_t meet = in[exits[e].first] & (known | exits[e].second);
                    if (meet != in[exits[e].first]) changed = true;
                    in[exits[e].first] = meet;
                }
            }
        }
    }
};

} // namespace

int MirRemoveRedundantNullChecks(MIR_context_t ctx, MIR_func* func) {
    if (std::count_if(func->insns.begin(), func->insns.end(), IsNullTest) < 2) return 0;
    std::vector<size_t> redundant;
    NonNull(func).ForEachRedundantTest([&](size_t i) { redundant.push_back(i); });
    for (const size_t i : redundant) {
        MIR_insn* test = func->insns[i];
        func->insns[i] = NewInsn(ctx, MIR_JMP, {test->ops[0]}, test->line);
    }
    return static_cast<int>(redundant.size());
}

namespace {

// The import whose result is the thread's chain of frame records, and
// where a record keeps it (the code layer's frame records lay it out).
constexpr const char kFrameChain[] = "ScriptFrameChain";
constexpr int64_t kFrameRecordChainOffset = 16;

// The function's one frame block (its only ALLOCA) and the words of it
// that nothing but the function's own stores write: its frame record and
// the copies of held registers after it. The emitter lays the record after
// every part of the block whose address the code takes (a struct local a
// callee may write), so an address taken above the record, or made any
// other way than "ADD x fp k", leaves nothing tracked. Copies of the
// block's register address it as well.
struct FrameWords {
    std::vector<uint8_t> base; // per register
    int64_t from = 0;          // the record's offset: the words tracked start there
    bool found = false;

    explicit FrameWords(const MIR_func* func) : base(func->regs.size() + 1) {
        const Insns& insns = func->insns;
        MIR_reg_t frame = 0;
        for (const MIR_insn* insn : insns) {
            if (insn->code != MIR_ALLOCA) continue;
            if (frame) return;
            frame = insn->ops[0].u.reg;
        }
        if (!frame || !Copies(func, frame) || !Record(insns)) return;
        found = Taken(insns);
    }

private:
    // The frame register and those every write of which copies one; false
    // when the frame register is written again.
    bool Copies(const MIR_func* func, MIR_reg_t frame) {
        std::vector<uint8_t> copy(base.size()), other(base.size());
        int frameWrites = 0;
        for (const MIR_insn* insn : func->insns) {
            const MIR_reg_t def = DefOf(insn);
            if (!def) continue;
            frameWrites += def == frame;
            if (insn->code == MIR_MOV && insn->ops[1].mode == MIR_OP_REG) copy[def] = 1;
            else other[def] = 1;
        }
        if (frameWrites != 1 || frame <= func->vars.size()) return false;
        for (MIR_reg_t r = 1; r < base.size(); ++r) copy[r] = copy[r] && !other[r] && r > func->vars.size();
        for (bool changed = true; changed;) {
            changed = false;
            for (const MIR_insn* insn : func->insns) {
                if (insn->code != MIR_MOV || insn->ops[0].mode != MIR_OP_REG || insn->ops[1].mode != MIR_OP_REG) continue;
                const MIR_reg_t def = insn->ops[0].u.reg, source = insn->ops[1].u.reg;
                if (!copy[def] || source == frame || copy[source]) continue;
                copy[def] = 0;
                changed = true;
            }
        }
        base = std::move(copy);
        base[frame] = 1;
        return true;
    }

    // The record's offset, from the store of the chain's address into it.
    bool Record(const Insns& insns) {
        MIR_reg_t chain = 0;
        for (const MIR_insn* insn : insns) {
            if (insn->code == MIR_CALL && insn->ops[1].mode == MIR_OP_REF && insn->ops[1].u.ref->name == kFrameChain &&
                DefIndex(insn) == 2) {
                chain = insn->ops[2].u.reg;
                continue;
            }
            if (!chain || insn->code != MIR_MOV || insn->ops[0].mode != MIR_OP_MEM || !IsRegOp(insn->ops[1], chain))
                continue;
            const MIR_mem_t& mem = insn->ops[0].u.mem;
            if (!mem.base || !base[mem.base] || mem.index) return false;
            from = mem.disp - kFrameRecordChainOffset;
            return true;
        }
        return false;
    }

    // Every read of a frame register as a value copies it or takes the
    // address of a part at or below the record.
    bool Taken(const Insns& insns) const {
        for (const MIR_insn* insn : insns) {
            const int def = DefIndex(insn);
            for (size_t i = 0; i < insn->ops.size(); ++i) {
                const MIR_op_t& op = insn->ops[i];
                if (op.mode != MIR_OP_REG || static_cast<int>(i) == def || !base[op.u.reg]) continue;
                if (insn->code == MIR_MOV && insn->ops[0].mode == MIR_OP_REG && base[insn->ops[0].u.reg]) continue;
                const bool part = insn->code == MIR_ADD && i == 1 && insn->ops[2].mode == MIR_OP_INT;
                if (!part || insn->ops[2].u.i > from) return false;
            }
        }
        return true;
    }
};

// What is known on every way to a point, one fact an entry, kept sorted: a
// frame word at key >= 0 holds the value (a register's or a constant), or,
// under key CopiesOf(r), register r equals the value (a register).
struct HeldValue {
    int64_t key;
    bool constant;
    int64_t value;
    auto operator<=>(const HeldValue&) const = default;
};
using WordFacts = std::vector<HeldValue>;

int64_t CopiesOf(MIR_reg_t reg) { return -1 - int64_t{reg}; }

bool IsWordType(MIR_type_t type) { return type == MIR_T_I64 || type == MIR_T_U64 || type == MIR_T_P; }

class FrameStores {
public:
    FrameStores(const MIR_func* func, const FrameWords& words) : insns(func->insns), words(words) {}

    // Marks the stores of a value the word holds already.
    int Find(std::vector<uint8_t>& redundant, size_t regs) {
        Track(regs);
        Blocks();
        Solve();
        int count = 0;
        WordFacts facts;
        for (size_t b = 0; b + 1 < starts.size(); ++b) {
            if (!reached[b]) continue;
            facts = in[b];
            for (size_t i = starts[b]; i < starts[b + 1]; ++i)
                if (Step(facts, insns[i])) {
                    redundant[i] = 1;
                    ++count;
                }
        }
        return count;
    }

private:
    const Insns& insns;
    const FrameWords& words;
    std::vector<size_t> starts;
    std::vector<std::vector<uint32_t>> next;
    std::vector<WordFacts> in;
    std::vector<uint8_t> reached;
    WordFacts scratch;
    // Per register, whether a copy chain links it to a register stored
    // into a tracked word: the equalities of the others never tell what a
    // word holds, so they are not followed.
    std::vector<uint8_t> tracked;

    void Track(size_t regs) {
        std::vector<MIR_reg_t> root(regs);
        for (MIR_reg_t r = 0; r < regs; ++r) root[r] = r;
        const auto find = [&](MIR_reg_t r) {
            while (root[r] != r) r = root[r] = root[root[r]];
            return r;
        };
        for (const MIR_insn* insn : insns)
            if (insn->code == MIR_MOV && insn->ops[0].mode == MIR_OP_REG && insn->ops[1].mode == MIR_OP_REG)
                root[find(insn->ops[0].u.reg)] = find(insn->ops[1].u.reg);
        std::vector<uint8_t> stored(regs);
        for (const MIR_insn* insn : insns) {
            if (insn->code != MIR_MOV || insn->ops[0].mode != MIR_OP_MEM || insn->ops[1].mode != MIR_OP_REG) continue;
            const MIR_reg_t base = insn->ops[0].u.mem.base;
            if (base && words.base[base]) stored[find(insn->ops[1].u.reg)] = 1;
        }
        tracked.assign(regs, 0);
        for (MIR_reg_t r = 1; r < regs; ++r) tracked[r] = stored[find(r)];
    }

    // The tracked word a store writes, or -1; kill: the store may write
    // tracked words it does not name.
    int64_t StoredWord(const MIR_insn* insn, bool& kill) const {
        kill = false;
        if (insn->code >= MIR_JMP || insn->ops.empty() || insn->ops[0].mode != MIR_OP_MEM) return -1;
        const MIR_mem_t& mem = insn->ops[0].u.mem;
        if (!mem.base || !words.base[mem.base]) return -1;
        if (mem.index || !IsMove(insn->code) || !IsWordType(mem.type) || mem.disp % 8 != 0) {
            kill = true;
            return -1;
        }
        return mem.disp >= words.from ? mem.disp : -1;
    }

    static void EraseKey(WordFacts& facts, int64_t key) {
        std::erase_if(facts, [key](const HeldValue& f) { return f.key == key; });
    }

    static bool Holds(const WordFacts& facts, const HeldValue& fact) {
        return std::binary_search(facts.begin(), facts.end(), fact);
    }

    static void Sort(WordFacts& facts) {
        std::sort(facts.begin(), facts.end());
        facts.erase(std::unique(facts.begin(), facts.end()), facts.end());
    }

    // Applies the instruction; true when it stores what its word holds.
    bool Step(WordFacts& facts, const MIR_insn* insn) {
        bool kill = false;
        const int64_t word = StoredWord(insn, kill);
        if (kill) {
            facts.clear();
            return false;
        }
        if (word >= 0) {
            const MIR_op_t& source = insn->ops[1];
            const bool known = insn->code == MIR_MOV && (source.mode == MIR_OP_REG || source.mode == MIR_OP_INT);
            const bool constant = source.mode == MIR_OP_INT;
            const int64_t value = constant ? source.u.i : int64_t{source.u.reg};
            if (known && Holds(facts, {word, constant, value})) return true;
            EraseKey(facts, word);
            if (!known) return false;
            scratch.clear();
            scratch.push_back({word, constant, value});
            for (const HeldValue& f : facts) {
                if (constant || f.key >= 0 || f.constant) continue;
                if (f.key == CopiesOf(source.u.reg)) scratch.push_back({word, false, f.value});
                else if (f.value == value) scratch.push_back({word, false, -1 - f.key});
            }
            facts.insert(facts.end(), scratch.begin(), scratch.end());
            Sort(facts);
            return false;
        }
        return Define(facts, insn);
    }

    // A register written: what it was equal to is forgotten, and a copy
    // makes it equal to its source and to what that equals.
    bool Define(WordFacts& facts, const MIR_insn* insn) {
        const MIR_reg_t def = DefOf(insn);
        if (!def || !tracked[def]) return false;
        const bool copy = insn->code == MIR_MOV && insn->ops[1].mode == MIR_OP_REG && insn->ops[1].u.reg != def;
        const int64_t source = copy ? int64_t{insn->ops[1].u.reg} : 0;
        scratch.clear();
        for (const HeldValue& f : facts) {
            if (!copy || f.constant) continue;
            if (f.value == source && f.key != CopiesOf(def)) scratch.push_back({f.key, false, int64_t{def}});
            if (f.key == CopiesOf(static_cast<MIR_reg_t>(source)) && f.value != int64_t{def})
                scratch.push_back({CopiesOf(def), false, f.value});
        }
        std::erase_if(facts, [&](const HeldValue& f) { return (!f.constant && f.value == int64_t{def}) || f.key == CopiesOf(def); });
        if (copy) scratch.push_back({CopiesOf(def), false, source});
        if (scratch.empty()) return false;
        facts.insert(facts.end(), scratch.begin(), scratch.end());
        Sort(facts);
        return false;
    }

    void Blocks() {
        std::vector<uint32_t> blockOf(insns.size());
        starts.push_back(0);
        for (size_t i = 0; i < insns.size(); ++i) {
            if (insns[i]->code == MIR_LABEL && starts.back() != i) starts.push_back(i);
            blockOf[i] = static_cast<uint32_t>(starts.size() - 1);
            if ((EndsBlock(insns[i]->code) || IsFailureCall(insns[i])) && i + 1 < insns.size()) starts.push_back(i + 1);
        }
        starts.push_back(insns.size());
        const size_t count = starts.size() - 1;
        const LabelPositions labels(insns);
        next.assign(count, {});
        for (size_t b = 0; b < count; ++b) {
            if (starts[b] == starts[b + 1]) continue;
            const MIR_insn* last = insns[starts[b + 1] - 1];
            if (IsFailureCall(last)) continue;
            if (FallsThrough(last->code) && b + 1 < count) next[b].push_back(static_cast<uint32_t>(b + 1));
            ForEachTarget(last, [&](const MIR_insn* label) {
                const size_t at = labels.Find(label);
                if (at != LabelPositions::npos) next[b].push_back(blockOf[at]);
            });
        }
    }

    // Forward over the blocks: a block's facts are those of all its ways
    // in seen so far; blocks never reached keep none and change nothing.
    void Solve() {
        const size_t count = starts.size() - 1;
        in.assign(count, {});
        reached.assign(count, 0);
        reached[0] = 1;
        // Only a block whose facts in changed is walked again.
        std::vector<uint8_t> dirty(count);
        dirty[0] = 1;
        WordFacts facts, met;
        for (bool changed = true; changed;) {
            changed = false;
            for (size_t b = 0; b < count; ++b) {
                if (!dirty[b]) continue;
                dirty[b] = 0;
                facts = in[b];
                for (size_t i = starts[b]; i < starts[b + 1]; ++i) Step(facts, insns[i]);
                for (const uint32_t to : next[b]) {
                    if (!reached[to]) {
                        in[to] = facts;
                        reached[to] = dirty[to] = 1;
                        changed = true;
                        continue;
                    }
                    met.clear();
                    std::set_intersection(in[to].begin(), in[to].end(), facts.begin(), facts.end(), std::back_inserter(met));
                    if (met.size() == in[to].size()) continue;
                    in[to].swap(met);
                    dirty[to] = 1;
                    changed = true;
                }
            }
        }
    }
};

} // namespace

int MirRemoveRedundantFrameStores(MIR_context_t, MIR_func* func) {
    const FrameWords words(func);
    if (!words.found) return 0;
    std::vector<uint8_t> redundant(func->insns.size());
    const int count = FrameStores(func, words).Find(redundant, func->regs.size() + 1);
    if (count > 0) Drop(func->insns, redundant);
    return count;
}

namespace {

// The most fields one loop keeps in registers.
constexpr size_t kPromotedFieldLimit = 4;

bool IsPromotableType(MIR_type_t type) {
    return type == MIR_T_I32 || type == MIR_T_U32 || type == MIR_T_I64 || type == MIR_T_U64 || type == MIR_T_P ||
           type == MIR_T_F || type == MIR_T_D;
}

int64_t SizeOf(MIR_type_t type) { return type == MIR_T_I32 || type == MIR_T_U32 || type == MIR_T_F ? 4 : 8; }

MIR_op_t MemOp(const MIR_mem_t& mem) {
    MIR_op_t op;
    op.mode = MIR_OP_MEM;
    op.u.mem = mem;
    return op;
}

// A field kept in a register p through a loop: base + disp of its type.
// A global word is one at a displacement from an item's address that the
// instruction before each load puts in the base: the loop only reads it.
struct Field {
    MIR_mem_t mem;
    MIR_item_t global = nullptr;
    MIR_reg_t reg = 0;
    MIR_reg_t address = 0; // a global's: the item's address for its loads
    bool written = false;
};

// What an instruction of the loop does with memory the fields may be.
enum class Touch { None, Reads, Writes };

class LoopFields {
public:
    LoopFields(const MIR_func* func, const Loop& loop, const FrameWords& frame, std::optional<NonNull>& nonNull)
        : func(func), insns(func->insns), loop(loop), frame(frame), nonNull(nonNull) {}

    // The fields the loop may keep in registers.
    std::vector<Field> Find() const {
        std::vector<uint8_t> written(func->regs.size() + 1);
        for (size_t i = loop.head; i <= loop.last; ++i) {
            if (insns[i]->code == MIR_ALLOCA) return {};
            if (const MIR_reg_t def = DefOf(insns[i])) written[def] = 1;
        }
        std::vector<Field> fields;
        for (size_t i = loop.head; i <= loop.last && fields.size() < kPromotedFieldLimit; ++i) {
            if (const MIR_item_t global = GlobalLoaded(i)) {
                const MIR_mem_t& mem = insns[i]->ops[1].u.mem;
                const bool seen = std::any_of(fields.begin(), fields.end(), [&](const Field& f) { return Reads(f, i, 1); });
                if (!seen && !GlobalWritten(global)) fields.push_back({mem, global});
                continue;
            }
            for (const MIR_op_t& op : insns[i]->ops) {
                if (op.mode != MIR_OP_MEM || op.u.mem.index || !op.u.mem.base || written[op.u.mem.base]) continue;
                if (!IsPromotableType(op.u.mem.type) || Harmless(i, op.u.mem)) continue;
                const bool seen = std::any_of(fields.begin(), fields.end(), [&](const Field& f) { return Same(f.mem, op.u.mem); });
                if (!seen && Promotable(op.u.mem)) fields.push_back({op.u.mem});
            }
        }
        return fields;
    }

    // How the instruction reaches memory outside the fields (and the
    // words that cannot be one).
    Touch Foreign(size_t i, const std::vector<Field>& fields) const {
        const MIR_insn* insn = insns[i];
        if (IsCall(insn->code)) return IsFailureCall(insn) ? Touch::Reads : Touch::Writes;
        if (insn->code == MIR_RET) return Touch::Reads;
        Touch touch = Touch::None;
        for (size_t o = 0; o < insn->ops.size(); ++o) {
            const MIR_op_t& op = insn->ops[o];
            if (op.mode != MIR_OP_MEM || Harmless(i, op.u.mem)) continue;
            if (std::any_of(fields.begin(), fields.end(),
                            [&](const Field& f) { return !f.global && (Same(f.mem, op.u.mem) || Apart(f.mem, op.u.mem)); }))
                continue;
            if (o == 0 && insn->code < MIR_JMP) return Touch::Writes;
            touch = Touch::Reads;
        }
        return touch;
    }

    static bool Same(const MIR_mem_t& a, const MIR_mem_t& b) {
        return a.base == b.base && !b.index && a.disp == b.disp && a.type == b.type;
    }

    // Whether operand o of instruction i touches the field.
    bool Reads(const Field& field, size_t i, size_t o) const {
        const MIR_op_t& op = insns[i]->ops[o];
        if (op.mode != MIR_OP_MEM) return false;
        if (!field.global) return Same(field.mem, op.u.mem);
        return GlobalLoaded(i) == field.global && o == 1 && op.u.mem.disp == field.mem.disp &&
               op.u.mem.type == field.mem.type;
    }

private:
    const MIR_func* func;
    const Insns& insns;
    const Loop& loop;
    const FrameWords& frame;
    std::optional<NonNull>& nonNull;

    // Same base, bytes that do not overlap.
    static bool Apart(const MIR_mem_t& field, const MIR_mem_t& other) {
        if (other.base != field.base || other.index) return false;
        return other.disp + SizeOf(other.type) <= field.disp || field.disp + SizeOf(field.type) <= other.disp;
    }

    // The item of "MOV b item; MOV x [b + d]" whose load is at i, or null.
    MIR_item_t GlobalLoaded(size_t i) const {
        const MIR_insn* load = insns[i];
        if (i == 0 || !IsMove(load->code) || load->ops.size() != 2 || load->ops[0].mode != MIR_OP_REG) return nullptr;
        const MIR_op_t& source = load->ops[1];
        if (source.mode != MIR_OP_MEM || source.u.mem.index || !IsPromotableType(source.u.mem.type)) return nullptr;
        const MIR_insn* before = insns[i - 1];
        if (before->code != MIR_MOV || !IsRegOp(before->ops[0], source.u.mem.base) || before->ops[1].mode != MIR_OP_REF)
            return nullptr;
        return before->ops[1].u.ref;
    }

    // Whether the loop stores into the item's memory.
    bool GlobalWritten(MIR_item_t global) const {
        for (size_t i = loop.head + 1; i <= loop.last; ++i) {
            const MIR_insn* insn = insns[i];
            if (insn->code >= MIR_JMP || insn->ops.empty() || insn->ops[0].mode != MIR_OP_MEM) continue;
            const MIR_insn* before = insns[i - 1];
            if (before->code == MIR_MOV && before->ops[1].mode == MIR_OP_REF && before->ops[1].u.ref == global) return true;
        }
        return false;
    }

    // Memory that no field can be: the frame record's words, and a global
    // whose address the instruction before loads.
    bool Harmless(size_t i, const MIR_mem_t& mem) const {
        if (frame.found && frame.base[mem.base] && !mem.index && mem.disp >= frame.from) return true;
        if (i == 0) return false;
        const MIR_insn* before = insns[i - 1];
        return before->code == MIR_MOV && IsRegOp(before->ops[0], mem.base) && before->ops[1].mode == MIR_OP_REF;
    }

    // Every touch of the field's bytes in the loop is a plain load or store
    // of the whole field, and its base is tested for null before the loop.
    bool Promotable(const MIR_mem_t& field) const {
        if (!nonNull) nonNull.emplace(func);
        if (!nonNull->KnownBefore(loop.head, field.base)) return false;
        for (size_t i = loop.head; i <= loop.last; ++i) {
            const MIR_insn* insn = insns[i];
            for (size_t o = 0; o < insn->ops.size(); ++o) {
                const MIR_op_t& op = insn->ops[o];
                if (op.mode != MIR_OP_MEM || op.u.mem.base != field.base || Apart(field, op.u.mem)) continue;
                if (!Same(field, op.u.mem) || !IsMove(insn->code) || insn->ops.size() != 2) return false;
                const MIR_op_t& other = insn->ops[1 - o];
                if (o == 1 && other.mode != MIR_OP_REG) return false;
                if (o == 0 && other.mode == MIR_OP_MEM) return false;
            }
        }
        return true;
    }
};

// The instruction that puts value into the field's register, as a load of
// the field would read it back after a store of value.
MIR_insn* SetField(MIR_context_t ctx, const Field& field, const MIR_op_t& value, int32_t line) {
    const MIR_type_t type = field.mem.type;
    if (type == MIR_T_F) return NewInsn(ctx, MIR_FMOV, {RegOp(field.reg), value}, line);
    if (type == MIR_T_D) return NewInsn(ctx, MIR_DMOV, {RegOp(field.reg), value}, line);
    if (value.mode == MIR_OP_INT || value.mode == MIR_OP_UINT) {
        MIR_op_t normal = value;
        normal.mode = MIR_OP_INT;
        normal.u.i = MirNormalize(type, value.u.i);
        return NewInsn(ctx, MIR_MOV, {RegOp(field.reg), normal}, line);
    }
    if (type == MIR_T_I32) return NewInsn(ctx, MIR_EXT32, {RegOp(field.reg), value}, line);
    if (type == MIR_T_U32) return NewInsn(ctx, MIR_UEXT32, {RegOp(field.reg), value}, line);
    return NewInsn(ctx, MIR_MOV, {RegOp(field.reg), value}, line);
}

void LoadField(MIR_context_t ctx, const Field& field, int32_t line, Insns& into) {
    if (!field.global) {
        into.push_back(NewInsn(ctx, MoveFor(field.mem.type), {RegOp(field.reg), MemOp(field.mem)}, line));
        return;
    }
    MIR_op_t item;
    item.mode = MIR_OP_REF;
    item.u.ref = field.global;
    MIR_mem_t mem = field.mem;
    mem.base = field.address;
    into.push_back(NewInsn(ctx, MIR_MOV, {RegOp(field.address), item}, line));
    into.push_back(NewInsn(ctx, MoveFor(field.mem.type), {RegOp(field.reg), MemOp(mem)}, line));
}

MIR_insn* StoreField(MIR_context_t ctx, const Field& field, int32_t line) {
    return NewInsn(ctx, MoveFor(field.mem.type), {MemOp(field.mem), RegOp(field.reg)}, line);
}

void Promote(MIR_context_t ctx, MIR_func* func, const Loop& loop, const LoopFields& finder, std::vector<Field>& fields) {
    Insns& insns = func->insns;
    for (Field& field : fields) {
        field.reg = NewReg(func, MirRegTypeOf(field.mem.type));
        if (field.global) field.address = NewReg(func, MIR_T_I64);
        for (size_t i = loop.head; i <= loop.last && !field.global; ++i)
            field.written |= insns[i]->ops.size() == 2 && finder.Reads(field, i, 0);
    }
    const int32_t headLine = insns[loop.head]->line, lastLine = insns[loop.last]->line;
    Insns body;
    for (size_t i = loop.head; i <= loop.last; ++i) {
        MIR_insn* insn = insns[i];
        const Touch touch = finder.Foreign(i, fields);
        if (touch != Touch::None)
            for (const Field& field : fields)
                if (field.written) body.push_back(StoreField(ctx, field, insn->line));
        const auto promoted = [&](size_t o) {
            return std::find_if(fields.begin(), fields.end(), [&](const Field& f) { return finder.Reads(f, i, o); });
        };
        if (insn->ops.size() == 2 && IsMove(insn->code) && promoted(0) != fields.end()) {
            body.push_back(SetField(ctx, *promoted(0), insn->ops[1], insn->line));
        } else if (insn->ops.size() == 2 && IsMove(insn->code) && promoted(1) != fields.end()) {
            body.push_back(NewInsn(ctx, MoveFor(promoted(1)->mem.type), {insn->ops[0], RegOp(promoted(1)->reg)}, insn->line));
        } else {
            body.push_back(insn);
        }
        if (touch == Touch::Writes && !IsFailureCall(insn))
            for (const Field& field : fields) LoadField(ctx, field, insn->line, body);
    }
    Insns out;
    bool dirty = false;
    for (const Field& field : fields) {
        if (!field.written) continue;
        out.push_back(StoreField(ctx, field, lastLine));
        dirty = true;
    }
    if (dirty) {
        // As the split does: only the loop's own ways out pass the stores.
        MIR_insn* leave = MIR_new_label(ctx);
        leave->line = lastLine;
        const size_t exitEnd = ExitEnd(insns, loop);
        for (MIR_insn* insn : body) {
            const auto retarget = [&](MIR_op_t& op) {
                for (size_t e = loop.last + 1; e < exitEnd; ++e)
                    if (op.u.label == insns[e]) op = LabelOp(leave);
            };
            if (IsBranch(insn->code)) retarget(insn->ops[0]);
            if (insn->code == MIR_SWITCH)
                for (size_t o = 1; o < insn->ops.size(); ++o) retarget(insn->ops[o]);
        }
        out.insert(out.begin(), leave);
    }
    Insns in;
    for (const Field& field : fields) LoadField(ctx, field, headLine, in);
    Insns rewritten(insns.begin(), insns.begin() + loop.head);
    rewritten.insert(rewritten.end(), in.begin(), in.end());
    rewritten.insert(rewritten.end(), body.begin(), body.end());
    rewritten.insert(rewritten.end(), out.begin(), out.end());
    rewritten.insert(rewritten.end(), insns.begin() + loop.last + 1, insns.end());
    insns = std::move(rewritten);
}

// Loops that hold no other loop, closed.
std::vector<Loop> InnermostLoops(const Insns& insns, const Branches& branches) {
    std::vector<Loop> taken;
    for (size_t l = 0; l < branches.loops.size(); ++l) {
        const Loop& loop = branches.loops[l];
        const bool holds = l + 1 < branches.loops.size() && branches.loops[l + 1].head <= loop.last;
        if (!holds && IsClosed(insns, branches, loop)) taken.push_back(loop);
    }
    return taken;
}

// Whether the loop reads or writes memory at a base it never writes: the
// null and frame facts the promotion needs are made only then.
bool HasInvariantAccess(const Insns& insns, const Loop& loop, std::vector<uint8_t>& written) {
    std::fill(written.begin(), written.end(), 0);
    for (size_t i = loop.head; i <= loop.last; ++i)
        if (const MIR_reg_t def = DefOf(insns[i])) written[def] = 1;
    for (size_t i = loop.head; i <= loop.last; ++i)
        for (const MIR_op_t& op : insns[i]->ops)
            if (op.mode == MIR_OP_MEM && !op.u.mem.index && op.u.mem.base && !written[op.u.mem.base]) return true;
    return false;
}

int PromoteLoopFields(MIR_context_t ctx, MIR_func* func, const Branches& branches) {
    std::vector<Loop> loops = InnermostLoops(func->insns, branches);
    std::vector<uint8_t> written(func->regs.size() + 1);
    std::erase_if(loops, [&](const Loop& loop) { return !HasInvariantAccess(func->insns, loop, written); });
    if (loops.empty()) return 0;
    const FrameWords frame(func);
    // The null facts are made on the code as it stands before any loop is
    // rewritten, and only once a field's base asks for them.
    std::optional<NonNull> nonNull;
    std::vector<LoopFields> finders;
    std::vector<std::vector<Field>> found;
    finders.reserve(loops.size());
    for (const Loop& loop : loops) found.push_back(finders.emplace_back(func, loop, frame, nonNull).Find());
    int count = 0;
    // From the last: what one loop inserts leaves the positions before it.
    for (size_t l = loops.size(); l-- > 0;) {
        if (found[l].empty()) continue;
        Promote(ctx, func, loops[l], finders[l], found[l]);
        count += static_cast<int>(found[l].size());
    }
    return count;
}

} // namespace

void MirOptimize(MIR_context_t ctx, MIR_func* func) {
    const int level = MirOptimizationLevel();
    if (level <= 0) return;
    if (level >= 2) {
        // The loop passes look for the registers the loop never writes: a
        // copied leaf's arguments read their sources first.
        MirPropagateCopies(ctx, func);
        LoopPasses(ctx, func);
    }
    MirRemoveRedundantNullChecks(ctx, func);
    MirRemoveRedundantFrameStores(ctx, func);
    MirRemoveRedundantExtensions(ctx, func);
    MirPropagateCopies(ctx, func);
    RewriteBackward(func, true, true, true);
}
