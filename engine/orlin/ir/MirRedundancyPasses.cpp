// The redundancy passes: null tests that every way to them has made
// already, range tests that straight-line code has made already, and
// stores into the frame record of the value its word holds.

#include "orlin/ir/MirCountedObjects.h"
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

// Forward over the blocks of the graph: a block's facts (a sorted vector)
// are those of all its ways in seen so far, met by their intersection;
// blocks never reached keep none and change nothing. walk(b, facts)
// applies block b to the facts it starts with. A block is walked again
// whenever its facts in change, so its last walk is made with the facts of
// the solution.
template <class Facts, class Walk>
void SolveForward(const BlockGraph& graph, std::vector<Facts>& in, std::vector<uint8_t>& reached, Walk walk) {
    const size_t count = graph.Count();
    in.assign(count, {});
    reached.assign(count, 0);
    // Only a block whose facts in changed is walked again.
    std::vector<uint8_t> dirty(count);
    reached[0] = dirty[0] = 1;
    Facts facts, met;
    for (bool changed = true; changed;) {
        changed = false;
        for (size_t b = 0; b < count; ++b) {
            if (!dirty[b]) continue;
            dirty[b] = 0;
            facts = in[b];
            walk(b, facts);
            for (uint32_t e = graph.firstSuccessor[b]; e < graph.firstSuccessor[b + 1]; ++e) {
                const uint32_t to = graph.successors[e];
                if (!reached[to]) {
                    in[to] = facts;
                    reached[to] = dirty[to] = 1;
                    changed = true;
                    continue;
                }
                met.clear();
                std::set_intersection(in[to].begin(), in[to].end(), facts.begin(), facts.end(),
                                      std::back_inserter(met));
                if (met.size() == in[to].size()) continue;
                in[to].swap(met);
                dirty[to] = 1;
                changed = true;
            }
        }
    }
}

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

    // The stores the last walk of each block marks are the answer,
    // without a walk of their own.
    void Solve(std::vector<uint8_t>& redundant) {
        SolveForward(graph, in, reached, [&](size_t b, WordFacts& facts) {
            for (size_t i = graph.starts[b]; i < graph.starts[b + 1]; ++i) redundant[i] = Step(facts, insns[i]);
        });
    }
};

// Whether the instruction may change an array's length word: a call that
// comes back, or a store of a 64-bit word that may lie at an array's
// offset 16 (at that displacement, or through an index). The emitter
// writes the word only so, as it makes the array; every other store writes
// a field or an element of its own type, which never overlaps it.
bool MayWriteLengthWord(const MIR_insn* insn) {
    if (IsCall(insn->code)) return !IsFailureCall(insn) && !IsSquareRootCall(insn);
    if (insn->code == MIR_ALLOCA || insn->code >= MIR_JMP || insn->ops.empty() || insn->ops[0].mode != MIR_OP_MEM)
        return false;
    const MIR_mem_t& mem = insn->ops[0].u.mem;
    return IsWordType(mem.type) && (mem.index || mem.disp == 16);
}

// The range tests passed on every way to a point: the index below a length
// register, or below the length word of an array base (an array's length
// at 16 read into a register, the word unchanged since), and the registers
// holding such a word. Kept sorted, one fact an entry.
struct RangeFact {
    enum Kind : uint8_t { Below, BelowWord, Word } kind;
    MIR_reg_t a; // the index (Below, BelowWord) or the register holding the word (Word)
    MIR_reg_t b; // the length register (Below) or the base (BelowWord, Word)
    auto operator<=>(const RangeFact&) const = default;
};
using RangeFacts = std::vector<RangeFact>;

bool IsLengthLoad(const MIR_insn* insn) {
    if (insn->code != MIR_MOV || insn->ops[0].mode != MIR_OP_REG || insn->ops[1].mode != MIR_OP_MEM) return false;
    const MIR_mem_t& mem = insn->ops[1].u.mem;
    return mem.type == MIR_T_I64 && mem.disp == 16 && mem.base && !mem.index && mem.base != insn->ops[0].u.reg;
}

// A range test as the emitter writes it: "UBLT ok, index, length", both
// operands registers, then the failure's code (the frame record's stores
// and the range failure's call, without labels or branches) and "ok:".
bool IsRangeTest(const Insns& insns, size_t i) {
    const MIR_insn* test = insns[i];
    if (test->code != MIR_UBLT || test->ops[1].mode != MIR_OP_REG || test->ops[2].mode != MIR_OP_REG) return false;
    for (size_t k = i + 1; k + 1 < insns.size(); ++k) {
        const MIR_insn* insn = insns[k];
        if (insn->code == MIR_LABEL || EndsBlock(insn->code)) return false;
        if (!IsFailureCall(insn)) continue;
        return FailureOf(insn) == MIR_FAILS_RANGE && insns[k + 1] == test->ops[0].u.label;
    }
    return false;
}

class RangeTests {
public:
    explicit RangeTests(const Insns& insns) : insns(insns), graph(insns, true), tests(insns.size()) {
        for (size_t i = 0; i < insns.size(); ++i) tests[i] = IsRangeTest(insns, i);
    }

    // The tests that every way to them has passed already.
    std::vector<size_t> Redundant() {
        Solve();
        std::vector<size_t> found;
        RangeFacts facts;
        for (size_t b = 0; b < graph.Count(); ++b) {
            if (!reached[b]) continue;
            facts = in[b];
            for (size_t i = graph.starts[b]; i < graph.starts[b + 1]; ++i)
                if (Step(facts, i)) found.push_back(i);
        }
        return found;
    }

private:
    const Insns& insns;
    BlockGraph graph;
    std::vector<uint8_t> tests;
    std::vector<RangeFacts> in;
    std::vector<uint8_t> reached;

    static bool Holds(const RangeFacts& facts, RangeFact fact) {
        return std::binary_search(facts.begin(), facts.end(), fact);
    }

    static void Add(RangeFacts& facts, RangeFact fact) {
        const auto at = std::lower_bound(facts.begin(), facts.end(), fact);
        if (at == facts.end() || *at != fact) facts.insert(at, fact);
    }

    // The base whose length word the register holds, or 0.
    static MIR_reg_t WordBase(const RangeFacts& facts, MIR_reg_t reg) {
        for (const RangeFact& f : facts)
            if (f.kind == RangeFact::Word && f.a == reg) return f.b;
        return 0;
    }

    // Applies the instruction at i; true when it is a test known to pass.
    bool Step(RangeFacts& facts, size_t i) {
        const MIR_insn* insn = insns[i];
        if (tests[i]) {
            const MIR_reg_t index = insn->ops[1].u.reg, length = insn->ops[2].u.reg;
            const MIR_reg_t base = WordBase(facts, length);
            if (Holds(facts, {RangeFact::Below, index, length}) ||
                (base && Holds(facts, {RangeFact::BelowWord, index, base})))
                return true;
            // Past the test only its label goes on: its failure's code
            // ends in the failure.
            Add(facts, {RangeFact::Below, index, length});
            if (base) Add(facts, {RangeFact::BelowWord, index, base});
            return false;
        }
        if (MayWriteLengthWord(insn))
            std::erase_if(facts, [](const RangeFact& f) { return f.kind != RangeFact::Below; });
        if (const MIR_reg_t def = DefOf(insn)) {
            std::erase_if(facts, [def](const RangeFact& f) { return f.a == def || f.b == def; });
            if (IsLengthLoad(insn)) Add(facts, {RangeFact::Word, def, insn->ops[1].u.mem.base});
        }
        return false;
    }

    void Solve() {
        SolveForward(graph, in, reached, [&](size_t b, RangeFacts& facts) {
            for (size_t i = graph.starts[b]; i < graph.starts[b + 1]; ++i) Step(facts, i);
        });
    }
};

// What registers hold on every way to a point: register r the value of a
// field or element word (a base, a displacement, a type), as a load of it
// read it or a store of r wrote it. Kept sorted, one fact an entry.
struct HeldLoad {
    MIR_type_t type;
    MIR_reg_t base;
    int64_t disp;
    MIR_reg_t reg;
    auto operator<=>(const HeldLoad&) const = default;
};
using LoadFacts = std::vector<HeldLoad>;

// More than that many words at a point: the walk forgets them all.
constexpr size_t kHeldLoadLimit = 64;

bool IsFloatMemType(MIR_type_t type) { return type == MIR_T_F || type == MIR_T_D; }

int64_t MemSize(MIR_type_t type) {
    switch (type) {
    case MIR_T_I8: case MIR_T_U8: return 1;
    case MIR_T_I16: case MIR_T_U16: return 2;
    case MIR_T_I32: case MIR_T_U32: case MIR_T_F: return 4;
    default: return 8;
    }
}

// The move that reads or writes the type whole, or the bound.
MIR_insn_code_t WholeMoveOf(MIR_type_t type) {
    if (type == MIR_T_D) return MIR_DMOV;
    if (type == MIR_T_F) return MIR_FMOV;
    return type <= MIR_T_U64 || type == MIR_T_P ? MIR_MOV : MIR_INSN_BOUND;
}

class HeldLoads {
public:
    explicit HeldLoads(const Insns& insns) : insns(insns), graph(insns, true) {}

    // The loads whose word a register holds on every way to them, with
    // that register.
    std::vector<std::pair<size_t, MIR_reg_t>> Redundant() {
        Solve();
        std::vector<std::pair<size_t, MIR_reg_t>> found;
        LoadFacts facts;
        for (size_t b = 0; b < graph.Count(); ++b) {
            if (!reached[b]) continue;
            facts = in[b];
            for (size_t i = graph.starts[b]; i < graph.starts[b + 1]; ++i)
                if (const MIR_reg_t held = Step(facts, insns[i])) found.push_back({i, held});
        }
        return found;
    }

private:
    const Insns& insns;
    BlockGraph graph;
    std::vector<LoadFacts> in;
    std::vector<uint8_t> reached;

    // The word a whole move reads (at 1) or writes (at 0), or null.
    static const MIR_mem_t* Word(const MIR_insn* insn, size_t at) {
        if (insn->ops.size() != 2 || insn->ops[at].mode != MIR_OP_MEM || insn->ops[1 - at].mode != MIR_OP_REG)
            return nullptr;
        const MIR_mem_t& mem = insn->ops[at].u.mem;
        if (!mem.base || mem.index || WholeMoveOf(mem.type) != insn->code) return nullptr;
        return &mem;
    }

    // Whether a store of mem may change the word: the emitter reads and
    // writes floats only as the float fields and elements they are, so a
    // float store never reaches an integer word (an integer store, a
    // struct's copy, may reach a float one); words at one base apart are
    // apart.
    static bool MayChange(const MIR_mem_t& mem, const HeldLoad& word) {
        if (IsFloatMemType(mem.type) && !IsFloatMemType(word.type)) return false;
        if (mem.base != word.base || mem.index) return true;
        return mem.disp < word.disp + MemSize(word.type) && word.disp < mem.disp + MemSize(mem.type);
    }

    static void Add(LoadFacts& facts, const HeldLoad& fact) {
        const auto at = std::lower_bound(facts.begin(), facts.end(), fact);
        if (at == facts.end() || *at != fact) facts.insert(at, fact);
        if (facts.size() > kHeldLoadLimit) facts.clear();
    }

    // Applies the instruction; for a load of a word a register holds, that
    // register.
    static MIR_reg_t Step(LoadFacts& facts, const MIR_insn* insn) {
        if (IsCall(insn->code)) {
            if (!IsFailureCall(insn) && !IsSquareRootCall(insn)) facts.clear();
        } else if (insn->code < MIR_JMP && !insn->ops.empty() && insn->ops[0].mode == MIR_OP_MEM) {
            const MIR_mem_t& mem = insn->ops[0].u.mem;
            std::erase_if(facts, [&](const HeldLoad& f) { return MayChange(mem, f); });
            // A narrow store's register may hold more than the word keeps.
            if (const MIR_mem_t* word = Word(insn, 0); word && MemSize(word->type) == 8)
                Add(facts, {word->type, word->base, word->disp, insn->ops[1].u.reg});
            return 0;
        }
        MIR_reg_t held = 0;
        const MIR_mem_t* word = Word(insn, 1);
        if (word) {
            const auto found = std::find_if(facts.begin(), facts.end(), [&](const HeldLoad& f) {
                return f.type == word->type && f.base == word->base && f.disp == word->disp;
            });
            if (found != facts.end() && found->reg != insn->ops[0].u.reg) held = found->reg;
        }
        if (const MIR_reg_t def = DefOf(insn)) {
            std::erase_if(facts, [def](const HeldLoad& f) { return f.reg == def || f.base == def; });
            if (word && word->base != def) Add(facts, {word->type, word->base, word->disp, def});
        }
        return held;
    }

    void Solve() {
        SolveForward(graph, in, reached, [&](size_t b, LoadFacts& facts) {
            for (size_t i = graph.starts[b]; i < graph.starts[b + 1]; ++i) Step(facts, insns[i]);
        });
    }
};

// A one-argument call of no result to the entry, of a register: that
// register, or 0.
MIR_reg_t EntryCalledWith(const MIR_insn* insn, const void* entry) {
    if (entry == nullptr || insn->code != MIR_CALL || insn->ops.size() != 3 || insn->ops[1].mode != MIR_OP_REF ||
        insn->ops[2].mode != MIR_OP_REG)
        return 0;
    const MIR_item_t item = insn->ops[1].u.ref;
    if (item->item_type != MIR_import_item || item->u.address != entry) return 0;
    const MIR_proto* proto = insn->ops[0].u.ref->u.proto;
    return proto->res_types.empty() && proto->args.size() == 1 ? insn->ops[2].u.reg : 0;
}

} // namespace
} // namespace mir_pass

int MirRemoveRedundantRangeChecks(MIR_context_t ctx, MIR_func* func) {
    using namespace mir_pass;
    Insns& insns = func->insns;
    if (std::count_if(insns.begin(), insns.end(), [](const MIR_insn* insn) { return insn->code == MIR_UBLT; }) < 2)
        return 0;
    const std::vector<size_t> redundant = RangeTests(insns).Redundant();
    for (const size_t i : redundant) {
        const MIR_insn* test = insns[i];
        insns[i] = NewInsn(ctx, MIR_JMP, {test->ops[0]}, test->line);
    }
    return static_cast<int>(redundant.size());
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

int MirRemoveRedundantLoads(MIR_context_t ctx, MIR_func* func) {
    using namespace mir_pass;
    const std::vector<std::pair<size_t, MIR_reg_t>> redundant = HeldLoads(func->insns).Redundant();
    for (const auto& [i, held] : redundant) {
        const MIR_insn* load = func->insns[i];
        func->insns[i] = NewInsn(ctx, load->code, {load->ops[0], RegOp(held)}, load->line);
    }
    return static_cast<int>(redundant.size());
}

int MirCancelReferencePairs(MIR_context_t, MIR_func* func) {
    using namespace mir_pass;
    const TMirCountedObjects& objects = MirCountedObjects();
    Insns& insns = func->insns;
    std::optional<FrameWords> words;
    std::vector<uint8_t> dropped;
    int count = 0;
    for (size_t i = 0; i < insns.size(); ++i) {
        const MIR_reg_t object = EntryCalledWith(insns[i], objects.addRef);
        if (!object) continue;
        if (!words) words.emplace(func);
        size_t k = i + 1;
        while (k < insns.size() && words->Stores(insns[k])) ++k;
        if (k == insns.size() || EntryCalledWith(insns[k], objects.release) != object) continue;
        dropped.resize(insns.size());
        dropped[i] = dropped[k] = 1;
        ++count;
        i = k;
    }
    if (count > 0) Drop(insns, dropped);
    return count;
}
