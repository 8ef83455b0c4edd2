// The loop passes: null tests hoisted out of loops, loops rotated to test
// at their end, fields kept in registers through a loop, and the ranges of
// call-free loops split off for the allocator. The threading of ways round
// past their head's test (MirLoopThreading.cpp) runs between the last two.

#include "orlin/ir/MirFacts.h"
#include "orlin/ir/MirOptimize.h"
#include "orlin/ir/MirPassSupport.h"

#include <algorithm>
#include <optional>
#include <span>

namespace mir_pass {
namespace {

// No call but failures (which never come back) and square roots (which the
// generator makes one instruction).
bool IsCallFree(const Insns& insns, const Loop& loop) {
    for (size_t i = loop.head; i <= loop.last; ++i) {
        if (insns[i]->code == MIR_ALLOCA) return false;
        if (IsCall(insns[i]->code) && !IsFailureCall(insns[i]) && !IsSquareRootCall(insns[i])) return false;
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
        if (FailureOf(insn) == MIR_FAILS_NULL) failed = true;
        else if (insn->code != MIR_MOV || insn->ops[0].mode != MIR_OP_MEM) return 0;
    }
    return 0;
}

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
        if (!IsCallFree(insns, loop) || !IsClosed(insns, branches, loop)) continue;
        taken.push_back(loop);
        coveredTo = loop.last;
        covering = true;
    }
    return taken;
}

// Where each register is first and last named in the function, and how
// many calls that return stand before each position. Splitting a later
// loop first keeps these right for the loops before it: what it inserts
// stands after them, and it still names the registers it copies.
struct Extents {
    std::vector<size_t> first, last;
    std::vector<uint32_t> callsBefore;
    std::vector<std::pair<MIR_reg_t, size_t>> results; // the calls' results and positions, by register
    size_t params;

    explicit Extents(const MIR_func* func)
        : first(func->regs.size() + 1, static_cast<size_t>(-1)), last(func->regs.size() + 1, 0),
          callsBefore(func->insns.size() + 1, 0), params(func->vars.size()) {
        for (size_t i = 0; i < func->insns.size(); ++i) {
            const MIR_insn* insn = func->insns[i];
            const auto note = [&](MIR_reg_t reg) {
                first[reg] = std::min(first[reg], i);
                last[reg] = std::max(last[reg], i);
            };
            ForEachUse(insn, note);
            const MIR_reg_t def = DefOf(insn);
            if (def) note(def);
            const bool returns = IsCall(insn->code) && !IsFailureCall(insn) && !IsSquareRootCall(insn);
            callsBefore[i + 1] = callsBefore[i] + returns;
            if (returns && def) results.push_back({def, i});
        }
        std::sort(results.begin(), results.end());
    }

    // Whether the register may hold a value across a call: a call stands
    // strictly inside its reach, which runs from the function's entry for a
    // parameter and takes in every loop it overlaps, as a value may go
    // round that loop's branch back. A call that makes a new value of the
    // register or reads it last does not count: its arguments and results
    // are in registers.
    bool CrossesCall(MIR_reg_t reg, const std::vector<Loop>& loops) const {
        size_t from = reg <= params ? 0 : first[reg] + 1, to = last[reg];
        for (bool widened = true; widened;) {
            widened = false;
            for (const Loop& loop : loops) {
                if (loop.head >= to || loop.last < from) continue;
                if (loop.head < from) from = loop.head, widened = true;
                if (loop.last > to) to = loop.last, widened = true;
            }
        }
        if (from >= to) return false;
        const auto begin = std::lower_bound(results.begin(), results.end(), std::pair{reg, from});
        const auto end = std::lower_bound(begin, results.end(), std::pair{reg, to});
        return callsBefore[to] - callsBefore[from] > static_cast<uint32_t>(end - begin);
    }
};

// Points the branches of code (the loop's, or what replaces it) that
// leave the loop for the labels after it at a new label, made here: what
// is put before those labels then runs on the loop's own ways out only.
MIR_insn* RetargetExits(MIR_context_t ctx, const Insns& insns, const Loop& loop, std::span<MIR_insn* const> code,
                        int32_t line) {
    MIR_insn* leave = MIR_new_label(ctx);
    leave->line = line;
    const size_t exitEnd = ExitEnd(insns, loop);
    for (MIR_insn* insn : code) {
        const auto retarget = [&](MIR_op_t& op) {
            for (size_t e = loop.last + 1; e < exitEnd; ++e)
                if (op.u.label == insns[e]) op = LabelOp(leave);
        };
        if (IsBranch(insn->code)) retarget(insn->ops[0]);
        if (insn->code == MIR_SWITCH)
            for (size_t o = 1; o < insn->ops.size(); ++o) retarget(insn->ops[o]);
    }
    return leave;
}

void Split(MIR_context_t ctx, MIR_func* func, const Loop& loop, const Extents& extents,
           const std::vector<Loop>& loops, int& count) {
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
        // A range no call crosses is one the allocator keeps in a register
        // as it is: a copy would only give it more to allocate.
        if (!extents.CrossesCall(reg, loops)) continue;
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
        const std::span<MIR_insn* const> code(insns.data() + loop.head, loop.last + 1 - loop.head);
        copiesOut.insert(copiesOut.begin(), RetargetExits(ctx, insns, loop, code, lastLine));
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
    for (size_t l = loops.size(); l-- > 0;) Split(ctx, func, loops[l], extents, branches.loops, count);
    return count;
}

// A loop whose head leaves it for a return inside it ("H: Bc R; JMP B; R:
// straight code; RET; B: ...; JMP H", R and B named once) gets the return
// past its end and the opposite test ("H: Bc' B; JMP R; B: ...; JMP H; R:
// ...; RET"), the shape the rotation takes: a function that loops instead
// of calling itself last tests at the loop's end then. Neither end of the
// moved code is reached by falling into it or out of it.
// The head's test stands after its labels.
size_t HeadTestPosition(const Insns& insns, const Loop& loop) {
    size_t test = loop.head + 1;
    while (test < loop.last && insns[test]->code == MIR_LABEL) ++test;
    return test;
}

size_t InnerReturnOf(const Insns& insns, const Branches& branches, const Loop& loop) {
    const size_t test = HeadTestPosition(insns, loop), exit = test + 2;
    if (insns[loop.last]->code != MIR_JMP || exit >= loop.last) return 0;
    const MIR_insn* branch = insns[test];
    if (OppositeTest(branch->code) == MIR_INSN_BOUND || branch->ops[0].u.label != insns[exit]) return 0;
    if (insns[test + 1]->code != MIR_JMP) return 0;
    size_t ret = exit + 1;
    while (ret < loop.last && insns[ret]->code != MIR_RET && insns[ret]->code != MIR_LABEL &&
           !EndsBlock(insns[ret]->code))
        ++ret;
    if (ret + 1 >= loop.last || insns[ret]->code != MIR_RET || insns[ret + 1] != insns[test + 1]->ops[0].u.label)
        return 0;
    size_t namedExit = 0, namedBody = 0;
    for (const auto& [from, to] : branches.edges) {
        namedExit += to == exit;
        namedBody += to == ret + 1;
    }
    return namedExit == 1 && namedBody == 1 ? ret : 0;
}

int MoveReturnsOutOfLoops(MIR_context_t ctx, MIR_func* func, std::optional<Branches>& branches) {
    int count = 0;
    for (bool moved = true; moved;) {
        moved = false;
        for (const Loop& loop : branches->loops) {
            const size_t ret = InnerReturnOf(func->insns, *branches, loop);
            if (!ret) continue;
            Insns& insns = func->insns;
            const size_t test = HeadTestPosition(insns, loop);
            const MIR_insn* branch = insns[test];
            std::vector<MIR_op_t> ops(branch->ops.begin(), branch->ops.end());
            ops[0] = LabelOp(insns[ret + 1]);
            Insns out(insns.begin(), insns.begin() + test);
            out.push_back(NewInsn(ctx, OppositeTest(branch->code), std::move(ops), branch->line));
            out.push_back(NewInsn(ctx, MIR_JMP, {LabelOp(insns[test + 2])}, insns[test + 1]->line));
            out.insert(out.end(), insns.begin() + ret + 1, insns.begin() + loop.last + 1);
            out.insert(out.end(), insns.begin() + test + 2, insns.begin() + ret + 1);
            out.insert(out.end(), insns.begin() + loop.last + 1, insns.end());
            insns = std::move(out);
            moved = true;
            ++count;
            break;
        }
        if (moved) branches.emplace(func->insns);
    }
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

// Leaves branches made from the code as it ends.
int RotateLoops(MIR_context_t ctx, MIR_func* func, std::optional<Branches>& branches) {
    int count = 0;
    for (bool rotated = true; rotated;) {
        rotated = false;
        for (const Loop& loop : branches->loops) {
            const size_t test = HeadTestOf(func->insns, *branches, loop);
            if (!test) continue;
            Rotate(ctx, func->insns, loop, test);
            rotated = true;
            ++count;
            break;
        }
        if (rotated) branches.emplace(func->insns);
    }
    return count;
}

// The most fields one loop keeps in registers.
constexpr size_t kPromotedFieldLimit = 4;

bool IsPromotableType(MIR_type_t type) {
    return type == MIR_T_I32 || type == MIR_T_U32 || type == MIR_T_I64 || type == MIR_T_U64 || type == MIR_T_P ||
           type == MIR_T_F || type == MIR_T_D;
}

int64_t SizeOf(MIR_type_t type) { return type == MIR_T_I32 || type == MIR_T_U32 || type == MIR_T_F ? 4 : 8; }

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
        if (IsSquareRootCall(insn)) return Touch::None;
        if (IsCall(insn->code)) return IsFailureCall(insn) ? Touch::Reads : Touch::Writes;
        if (insn->code == MIR_RET) return Touch::Reads;
        Touch touch = Touch::None;
        for (size_t o = 0; o < insn->ops.size(); ++o) {
            const MIR_op_t& op = insn->ops[o];
            if (op.mode != MIR_OP_MEM || Harmless(i, op.u.mem)) continue;
            if (IsFloatMem(op.u.mem) && std::none_of(fields.begin(), fields.end(), [](const Field& f) {
                    return IsFloatMem(f.mem);
                }))
                continue;
            if (std::any_of(fields.begin(), fields.end(),
                            [&](const Field& f) { return !f.global && (Same(f.mem, op.u.mem) || Apart(f.mem, op.u.mem)); }))
                continue;
            if (o == 0 && insn->code < MIR_JMP) return Touch::Writes;
            touch = Touch::Reads;
        }
        return touch;
    }

    // The emitter reads and writes floats only as the float fields,
    // elements and components they are: a float access never touches the
    // integer words (lengths, counts, references) kept in registers.
    static bool IsFloatMem(const MIR_mem_t& mem) { return mem.type == MIR_T_F || mem.type == MIR_T_D; }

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

// The fields whose registers save memory accesses on the loop's turns:
// each instruction (a call too, but a failure's) that touches memory a
// field may be costs a store of each written field before it, and each
// that may write such memory a load of every field after it; each access
// of a field its register takes saves one.
std::vector<Field> Worthwhile(const LoopFields& finder, const Insns& insns, const Loop& loop,
                              std::vector<Field> fields) {
    for (bool dropped = true; dropped && !fields.empty();) {
        dropped = false;
        std::vector<Touch> touches(loop.last + 1 - loop.head);
        for (size_t i = loop.head; i <= loop.last; ++i)
            touches[i - loop.head] = IsFailureCall(insns[i]) ? Touch::None : finder.Foreign(i, fields);
        for (size_t k = 0; k < fields.size() && !dropped; ++k) {
            size_t saved = 0, added = 0;
            bool written = false;
            for (size_t i = loop.head; i <= loop.last; ++i) {
                const bool moves = insns[i]->ops.size() == 2;
                const bool stored = moves && finder.Reads(fields[k], i, 0);
                written = written || stored;
                saved += stored || (moves && finder.Reads(fields[k], i, 1));
                added += touches[i - loop.head] == Touch::Writes;
            }
            const auto touching = [](Touch t) { return t != Touch::None; };
            if (written) added += static_cast<size_t>(std::count_if(touches.begin(), touches.end(), touching));
            if (added <= saved) continue;
            fields.erase(fields.begin() + static_cast<std::ptrdiff_t>(k));
            dropped = true;
        }
    }
    return fields;
}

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
        out.insert(out.begin(), RetargetExits(ctx, insns, loop, body, lastLine));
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
    for (const Loop& loop : loops) {
        const LoopFields& finder = finders.emplace_back(func, loop, frame, nonNull);
        found.push_back(Worthwhile(finder, func->insns, loop, finder.Find()));
    }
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

// The loop passes share one branch table while those before move nothing.
void LoopPasses(MIR_context_t ctx, MIR_func* func) {
    std::optional<Branches> branches(std::in_place, func->insns);
    if (branches->loops.empty()) return;
    // A test at the head goes before the loop, then the loop's own test to
    // its end, then the tests that now stand first in its body; each test
    // that goes leaves the next one first.
    const auto hoist = [&] {
        while (HoistLoopNullChecks(func, *branches) > 0) branches.emplace(func->insns);
    };
    hoist();
    MoveReturnsOutOfLoops(ctx, func, branches);
    RotateLoops(ctx, func, branches);
    hoist();
    if (PromoteLoopFields(ctx, func, *branches) > 0) branches.emplace(func->insns);
    // A promoted override word is tested at the head by registers only:
    // the threaded turns that make no call loop on their own, and the
    // split then gives them registers of their own.
    ThreadLoopHeadTests(ctx, func, branches);
    SplitLoopRanges(ctx, func, *branches);
}

} // namespace mir_pass

int MirMoveReturnsOutOfLoops(MIR_context_t ctx, MIR_func* func) {
    std::optional<mir_pass::Branches> branches(std::in_place, func->insns);
    return mir_pass::MoveReturnsOutOfLoops(ctx, func, branches);
}

int MirRotateLoops(MIR_context_t ctx, MIR_func* func) {
    std::optional<mir_pass::Branches> branches(std::in_place, func->insns);
    return mir_pass::RotateLoops(ctx, func, branches);
}

int MirPromoteLoopFields(MIR_context_t ctx, MIR_func* func) {
    return mir_pass::PromoteLoopFields(ctx, func, mir_pass::Branches(func->insns));
}

int MirHoistLoopNullChecks(MIR_context_t, MIR_func* func) {
    int count = 0;
    for (int moved = 1; moved > 0; count += moved)
        moved = mir_pass::HoistLoopNullChecks(func, mir_pass::Branches(func->insns));
    return count;
}

int MirSplitLoopRanges(MIR_context_t ctx, MIR_func* func) {
    return mir_pass::SplitLoopRanges(ctx, func, mir_pass::Branches(func->insns));
}
