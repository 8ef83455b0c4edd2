// The redundancy passes: null tests that every way to them has made
// already, range tests that straight-line code has made already, and
// stores into the frame record of the value its word holds.

#include "orlin/ir/MirFacts.h"
#include "orlin/ir/MirOptimize.h"
#include "orlin/ir/MirPassSupport.h"

#include <iterator>

namespace mir_pass {
namespace {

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
    FrameStores(const MIR_func* func, const FrameWords& words)
        : insns(func->insns), words(words), graph(insns, true) {}

    // Marks the stores of a value the word holds already.
    int Find(std::vector<uint8_t>& redundant, size_t regs) {
        Track(regs);
        Solve(redundant);
        return static_cast<int>(std::count(redundant.begin(), redundant.end(), 1));
    }

private:
    const Insns& insns;
    const FrameWords& words;
    BlockGraph graph;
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

    // Forward over the blocks: a block's facts are those of all its ways
    // in seen so far; blocks never reached keep none and change nothing.
    // A block is walked again whenever its facts in change, so its last
    // walk is made with the facts of the solution: the stores it marks
    // then are the answer, without a walk of its own.
    void Solve(std::vector<uint8_t>& redundant) {
        const size_t count = graph.Count();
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
                for (size_t i = graph.starts[b]; i < graph.starts[b + 1]; ++i) redundant[i] = Step(facts, insns[i]);
                for (uint32_t e = graph.firstSuccessor[b]; e < graph.firstSuccessor[b + 1]; ++e) {
                    const uint32_t to = graph.successors[e];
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

// A range test as the emitter writes it: "UBLT ok, index, length", both
// operands registers, then the failure's code (the frame record's stores
// and "CALL rangecheck_fail", without labels or branches) and "ok:". The
// position of the label, or 0.
size_t RangeTestEnd(const Insns& insns, size_t i) {
    const MIR_insn* test = insns[i];
    if (test->code != MIR_UBLT || test->ops[1].mode != MIR_OP_REG || test->ops[2].mode != MIR_OP_REG) return 0;
    for (size_t k = i + 1; k + 1 < insns.size(); ++k) {
        const MIR_insn* insn = insns[k];
        if (insn->code == MIR_LABEL || EndsBlock(insn->code)) return 0;
        if (!IsFailureCall(insn)) continue;
        if (std::string_view(insn->ops[1].u.ref->name) != "rangecheck_fail") return 0;
        return insns[k + 1] == test->ops[0].u.label ? k + 1 : 0;
    }
    return 0;
}

// Whether the instruction may change memory: a store, or a call of
// anything but a failure (which never comes back) or the square root.
bool MayWriteMemory(const MIR_insn* insn) {
    if (IsCall(insn->code)) return !IsFailureCall(insn) && !IsSquareRootCall(insn);
    if (insn->code == MIR_ALLOCA || insn->code >= MIR_JMP) return false;
    return !insn->ops.empty() && insn->ops[0].mode == MIR_OP_MEM;
}

// The range tests passed on the way through straight-line code: the index
// below a length register, or below the length word of an array base (an
// array's length at 16 read into a register, memory unchanged since).
class RangeFacts {
public:
    // True when the test at i is known to pass; otherwise records it.
    bool Passed(const Insns& insns, size_t i) {
        const MIR_reg_t index = insns[i]->ops[1].u.reg, length = insns[i]->ops[2].u.reg;
        const MIR_reg_t base = BaseOf(length);
        for (const Fact& f : facts)
            if (f.index == index && (f.length == length || (base && f.base == base))) return true;
        facts.push_back({index, length, base});
        return false;
    }
    void Step(const MIR_insn* insn) {
        if (MayWriteMemory(insn)) {
            loads.clear();
            for (Fact& f : facts) f.base = 0;
        }
        if (const MIR_reg_t def = DefOf(insn)) {
            std::erase_if(facts, [def](const Fact& f) { return f.index == def || f.length == def; });
            std::erase_if(loads, [def](const auto& load) { return load.first == def || load.second == def; });
            for (Fact& f : facts)
                if (f.base == def) f.base = 0;
        }
        if (IsLengthLoad(insn)) loads.emplace_back(insn->ops[0].u.reg, insn->ops[1].u.mem.base);
    }
    void Clear() {
        facts.clear();
        loads.clear();
    }

private:
    struct Fact {
        MIR_reg_t index, length, base;
    };
    std::vector<Fact> facts;
    // Registers holding an array's length word, with the base read.
    std::vector<std::pair<MIR_reg_t, MIR_reg_t>> loads;

    static bool IsLengthLoad(const MIR_insn* insn) {
        if (insn->code != MIR_MOV || insn->ops[0].mode != MIR_OP_REG || insn->ops[1].mode != MIR_OP_MEM) return false;
        const MIR_mem_t& mem = insn->ops[1].u.mem;
        return mem.type == MIR_T_I64 && mem.disp == 16 && mem.base && !mem.index &&
               mem.base != insn->ops[0].u.reg;
    }
    MIR_reg_t BaseOf(MIR_reg_t length) const {
        for (const auto& [reg, base] : loads)
            if (reg == length) return base;
        return 0;
    }
};

} // namespace
} // namespace mir_pass

int MirRemoveRedundantRangeChecks(MIR_context_t ctx, MIR_func* func) {
    using namespace mir_pass;
    Insns& insns = func->insns;
    // A test's own label continues its straight line only when nothing
    // else jumps there.
    std::vector<const MIR_insn*> targets;
    for (const MIR_insn* insn : insns) ForEachTarget(insn, [&](const MIR_insn* label) { targets.push_back(label); });
    std::sort(targets.begin(), targets.end());
    const auto namedOnce = [&](const MIR_insn* label) {
        const auto [first, last] = std::equal_range(targets.begin(), targets.end(), label);
        return last - first == 1;
    };
    RangeFacts facts;
    // A jump over a failure's code (a null test found redundant leaves one)
    // carries its facts to its label, when nothing else reaches it: the
    // code in between ends in the failure call, or never runs.
    const MIR_insn* jumpedTo = nullptr;
    RangeFacts jumped;
    int count = 0;
    for (size_t i = 0; i < insns.size(); ++i) {
        MIR_insn* insn = insns[i];
        if (insn->code == MIR_LABEL) {
            const MIR_insn* before = i > 0 ? insns[i - 1] : nullptr;
            const bool onlyJumped = insn == jumpedTo && before &&
                                    (IsFailureCall(before) || !FallsThrough(before->code));
            if (onlyJumped) facts = jumped;
            else facts.Clear();
            continue;
        }
        const size_t end = RangeTestEnd(insns, i);
        if (end == 0) {
            facts.Step(insn);
            if (insn->code == MIR_JMP && namedOnce(insn->ops[0].u.label)) {
                jumpedTo = insn->ops[0].u.label;
                jumped = facts;
            }
            if (EndsBlock(insn->code) && !FallsThrough(insn->code)) facts.Clear();
            continue;
        }
        const bool passed = facts.Passed(insns, i);
        if (passed) {
            insns[i] = NewInsn(ctx, MIR_JMP, {insn->ops[0]}, insn->line);
            ++count;
        }
        // Past the failure's code, which never comes back, to the test's label.
        i = end;
        if (!namedOnce(insns[i])) facts.Clear();
    }
    return count;
}

int MirRemoveRedundantNullChecks(MIR_context_t ctx, MIR_func* func) {
    using namespace mir_pass;
    if (std::count_if(func->insns.begin(), func->insns.end(), IsNullTest) < 2) return 0;
    std::vector<size_t> redundant;
    NonNull(func).ForEachRedundantTest([&](size_t i) { redundant.push_back(i); });
    for (const size_t i : redundant) {
        MIR_insn* test = func->insns[i];
        func->insns[i] = NewInsn(ctx, MIR_JMP, {test->ops[0]}, test->line);
    }
    return static_cast<int>(redundant.size());
}

int MirRemoveRedundantFrameStores(MIR_context_t, MIR_func* func) {
    using namespace mir_pass;
    const FrameWords words(func);
    if (!words.found) return 0;
    std::vector<uint8_t> redundant(func->insns.size());
    const int count = FrameStores(func, words).Find(redundant, func->regs.size() + 1);
    if (count > 0) Drop(func->insns, redundant);
    return count;
}
