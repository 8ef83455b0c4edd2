// Loops whose head tests something that one way through the loop never
// changes: the way that takes the test's arm and goes round without writing
// what it tests would make the same choice at the head again, so it jumps
// straight into that arm. A direct call that reads its method's override
// word at the head of each turn then loops without reading or testing it.

#include "orlin/ir/MirOptimize.h"
#include "orlin/ir/MirPassSupport.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace mir_pass {
namespace {

// The most instructions of the way round (from the arm's end to the branch
// back) that one threading copies.
constexpr size_t kThreadedStepLimit = 6;
// The most jumps followed from an arm's end to the way back.
constexpr size_t kJumpHopLimit = 4;
// The most labels and steps before the head's test.
constexpr size_t kHeadStepLimit = 4;

// Code that neither leaves the straight line nor calls: labels, and
// instructions that compute, load or store.
bool IsStraight(const MIR_insn* insn) {
    return insn->code < MIR_JMP || insn->code == MIR_LABEL;
}

// The registers the head's steps and test read or write, when they touch
// nothing else (memory could change under a store of the way round) and the
// steps would make the same values again: moves and arithmetic into
// registers, none writing what it or a step before it reads, as the
// promoted override word leaves its copies there.
bool HeadRegisters(const Insns& insns, size_t from, size_t test, std::vector<MIR_reg_t>& regs) {
    std::vector<MIR_reg_t> read;
    for (size_t i = from; i <= test; ++i) {
        const MIR_insn* insn = insns[i];
        if (insn->code == MIR_LABEL) continue;
        if (i < test && (insn->code >= MIR_JMP || DefIndex(insn) != 0)) return false;
        for (const MIR_op_t& op : insn->ops)
            if (op.mode == MIR_OP_MEM) return false;
        ForEachUse(insn, [&](MIR_reg_t reg) { read.push_back(reg); });
        const MIR_reg_t def = DefOf(insn);
        if (def == 0) continue;
        if (std::find(read.begin(), read.end(), def) != read.end()) return false;
        regs.push_back(def);
    }
    regs.insert(regs.end(), read.begin(), read.end());
    return true;
}

bool WritesAny(const MIR_insn* insn, const std::vector<MIR_reg_t>& regs) {
    const MIR_reg_t def = DefOf(insn);
    return def != 0 && std::find(regs.begin(), regs.end(), def) != regs.end();
}

// One arm of the head's test and the way back from its end.
struct ThreadedWay {
    size_t start;    // the arm's first instruction
    size_t end;      // its closing jump, or where it falls into the way back
    bool jumps;      // it ends with a jump to the way back, replaced
    size_t back;     // the label the way back starts at
    MIR_insn* entry; // the label that starts the arm; null: one is made
};

// Where the code from the label at position at goes on: through the labels
// and jumps straight after it (the emitter's end of an if's arm jumps to the
// jump over the other arm), to the last label reached.
size_t PastJumps(const Insns& insns, const LabelPositions& labels, size_t at) {
    for (size_t hops = 0; at != LabelPositions::npos && hops < kJumpHopLimit; ++hops) {
        size_t next = at;
        while (next < insns.size() && insns[next]->code == MIR_LABEL)
            ++next;
        if (next >= insns.size() || insns[next]->code != MIR_JMP) return next - 1;
        at = labels.Find(insns[next]->ops[0].u.label);
    }
    return LabelPositions::npos;
}

// The arm from start: straight code writing no tested register, ending in a
// jump to a label after the test or falling into one; from that label to the
// loop's branch back, straight code that writes none of them either.
std::optional<ThreadedWay> WayFrom(const Insns& insns, const LabelPositions& labels, const Loop& loop,
                                   size_t test, size_t start, const std::vector<MIR_reg_t>& tested) {
    ThreadedWay way{start, start, false, 0, nullptr};
    for (;; ++way.end) {
        if (way.end >= loop.last) return std::nullopt;
        const MIR_insn* insn = insns[way.end];
        if (insn->code == MIR_LABEL) {
            way.back = way.end;
            break;
        }
        if (insn->code == MIR_JMP) {
            way.back = labels.Find(insn->ops[0].u.label);
            way.jumps = true;
            break;
        }
        if (!IsStraight(insn) || WritesAny(insn, tested)) return std::nullopt;
    }
    way.back = PastJumps(insns, labels, way.back);
    if (way.back == LabelPositions::npos || way.back <= test || way.back >= loop.last) return std::nullopt;
    if (way.jumps && way.back <= way.end) return std::nullopt;
    size_t steps = 0;
    for (size_t i = way.back; i < loop.last; ++i) {
        const MIR_insn* insn = insns[i];
        if (!IsStraight(insn) || WritesAny(insn, tested)) return std::nullopt;
        if (insn->code != MIR_LABEL && ++steps > kThreadedStepLimit) return std::nullopt;
    }
    return way;
}

// The position of the conditional branch after the head's labels and at
// most a few steps, or 0.
size_t HeadTestOf(const Insns& insns, const Loop& loop) {
    size_t test = loop.head + 1;
    while (test < loop.last && test - loop.head <= kHeadStepLimit && !IsBranch(insns[test]->code))
        ++test;
    if (test >= loop.last || !IsBranch(insns[test]->code) || insns[test]->code == MIR_JMP) return 0;
    return test;
}

// Whether the code at the label is entered by the test's branch alone: no
// other branch names it or a label straight before it, and the code before
// those labels does not fall into them.
bool EnteredByTestAlone(const Insns& insns, const Branches& branches, size_t label) {
    size_t first = label;
    while (first > 0 && insns[first - 1]->code == MIR_LABEL)
        --first;
    if (first == 0 || FallsThrough(insns[first - 1]->code)) return false;
    const auto named = std::count_if(
        branches.edges.begin(), branches.edges.end(),
        [&](const std::pair<size_t, size_t>& edge) { return edge.second >= first && edge.second <= label; });
    return named == 1;
}

// The arm of the head's test that a way round may go straight back to: the
// one it falls into first, then the one it jumps to, when the test alone
// enters it: a way in from elsewhere knows nothing of the test.
std::optional<ThreadedWay> ThreadableWay(const Insns& insns, const Branches& branches,
                                         const LabelPositions& labels, const Loop& loop, size_t test) {
    std::vector<MIR_reg_t> tested;
    if (!HeadRegisters(insns, loop.head + 1, test, tested)) return std::nullopt;
    if (auto way = WayFrom(insns, labels, loop, test, test + 1, tested)) return way;
    const size_t taken = labels.Find(insns[test]->ops[0].u.label);
    if (taken == LabelPositions::npos || taken <= test || taken >= loop.last) return std::nullopt;
    if (!EnteredByTestAlone(insns, branches, taken)) return std::nullopt;
    auto way = WayFrom(insns, labels, loop, test, taken + 1, tested);
    if (way) way->entry = insns[taken];
    return way;
}

// The arm's end goes round by a copy of the way back, whose branch back
// goes to the arm's start; where that branch does not go, a jump takes the
// loop's exit.
void Thread(MIR_context_t ctx, Insns& insns, const Loop& loop, ThreadedWay way) {
    const MIR_insn* back = insns[loop.last];
    MIR_insn* exit = nullptr;
    if (back->code != MIR_JMP) {
        if (loop.last + 1 < insns.size() && insns[loop.last + 1]->code == MIR_LABEL) {
            exit = insns[loop.last + 1];
        } else {
            exit = MIR_new_label(ctx);
            exit->line = back->line;
            insns.insert(insns.begin() + loop.last + 1, exit);
        }
    }
    MIR_insn* entry = way.entry;
    if (entry == nullptr) {
        entry = MIR_new_label(ctx);
        entry->line = insns[way.start]->line;
    }
    Insns round;
    for (size_t i = way.back; i < loop.last; ++i) {
        const MIR_insn* step = insns[i];
        if (step->code != MIR_LABEL)
            round.push_back(NewInsn(ctx, step->code, {step->ops.begin(), step->ops.end()}, step->line));
    }
    round.push_back(NewInsn(ctx, back->code, {back->ops.begin(), back->ops.end()}, back->line));
    round.back()->ops[0] = LabelOp(entry);
    if (exit) round.push_back(NewInsn(ctx, MIR_JMP, {LabelOp(exit)}, back->line));
    if (way.jumps) insns.erase(insns.begin() + way.end);
    insns.insert(insns.begin() + way.end, round.begin(), round.end());
    if (way.entry == nullptr) insns.insert(insns.begin() + way.start, entry);
}

} // namespace

// Leaves branches made from the code as it ends.
int ThreadLoopHeadTests(MIR_context_t ctx, MIR_func* func, std::optional<Branches>& branches) {
    int count = 0;
    for (bool threaded = true; threaded;) {
        threaded = false;
        // Made for the first loop whose head tests: most loops' heads do not.
        std::optional<LabelPositions> labels;
        for (const Loop& loop : branches->loops) {
            const size_t test = HeadTestOf(func->insns, loop);
            if (!test) continue;
            if (!labels) labels.emplace(func->insns);
            const std::optional<ThreadedWay> way = ThreadableWay(func->insns, *branches, *labels, loop, test);
            if (!way) continue;
            Thread(ctx, func->insns, loop, *way);
            threaded = true;
            ++count;
            break;
        }
        if (threaded) branches.emplace(func->insns);
    }
    return count;
}

} // namespace mir_pass

int MirThreadLoopHeadTests(MIR_context_t ctx, MIR_func* func) {
    std::optional<mir_pass::Branches> branches(std::in_place, func->insns);
    return mir_pass::ThreadLoopHeadTests(ctx, func, branches);
}
