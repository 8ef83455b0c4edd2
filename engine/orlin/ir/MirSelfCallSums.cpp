// A function whose return adds its own call's result to a value made
// before it ("return f(a) + f(b)") loops instead of making the last call:
// the value goes into a running total, the arguments take the call's, and
// every return gives the total plus what it returned. The calls left are
// made in the same order with the same arguments, and wrapping additions
// give the same result in any grouping. Only functions that call nothing
// but themselves and cannot fail qualify: no trace can show the frames
// that are no longer made. The same functions, when they begin by
// returning a parameter or a constant on a test of their parameters, make
// that test before each call left: the calls that would return at once
// are not made.

#include "orlin/ir/MirOptimize.h"
#include "orlin/ir/MirPassSupport.h"

#include <iterator>

namespace mir_pass {
namespace {

bool IsSelfCall(const MIR_func* func, const MIR_insn* insn) {
    if (insn->code != MIR_CALL || insn->ops[1].mode != MIR_OP_REF) return false;
    MIR_item_t item = insn->ops[1].u.ref;
    if (item != nullptr && item->item_type == MIR_forward_item) item = item->u.forward;
    return item != nullptr && item->item_type == MIR_func_item && item->u.func == func;
}

// The add of a tail "CALL self r args; ADD t a r; RET t" (r read nowhere
// else), or 0 when the function has none or may not loop.
struct TailSum {
    size_t call = 0;
    MIR_reg_t other = 0;
};

size_t ReadsOf(const Insns& insns, MIR_reg_t reg) {
    size_t reads = 0;
    for (const MIR_insn* insn : insns) ForEachUse(insn, [&](MIR_reg_t used) { reads += used == reg; });
    return reads;
}

bool Qualifies(const MIR_func* func, MIR_insn_code_t& add) {
    if (func->res_types.size() != 1) return false;
    const MIR_type_t type = func->res_types[0];
    if (type == MIR_T_I32) add = MIR_ADDS;
    else if (type == MIR_T_I64) add = MIR_ADD;
    else return false;
    if (func->vars.empty()) return false;
    for (const MIR_insn* insn : func->insns) {
        if (insn->code == MIR_ALLOCA || insn->code == MIR_INLINE) return false;
        if (insn->code == MIR_CALL && !IsSelfCall(func, insn)) return false;
    }
    return true;
}

std::vector<TailSum> TailSums(const MIR_func* func, MIR_insn_code_t add) {
    const Insns& insns = func->insns;
    std::vector<TailSum> sums;
    for (size_t i = 0; i + 2 < insns.size(); ++i) {
        const MIR_insn* call = insns[i];
        if (!IsSelfCall(func, call) || call->ops.size() != 3 + func->vars.size() || call->ops[2].mode != MIR_OP_REG)
            continue;
        const MIR_reg_t result = call->ops[2].u.reg;
        const MIR_insn* sum = insns[i + 1];
        const MIR_insn* ret = insns[i + 2];
        if (sum->code != add || sum->ops[0].mode != MIR_OP_REG || ret->code != MIR_RET || ret->ops.size() != 1 ||
            !IsRegOp(ret->ops[0], sum->ops[0].u.reg))
            continue;
        const bool first = IsRegOp(sum->ops[1], result), second = IsRegOp(sum->ops[2], result);
        if (first == second) continue;
        const MIR_op_t& other = first ? sum->ops[2] : sum->ops[1];
        if (other.mode != MIR_OP_REG || ReadsOf(insns, result) != 1) continue;
        sums.push_back({i, other.u.reg});
    }
    return sums;
}

// The function's first instruction, when it is an integer test of its
// parameters and constants that jumps to a return of a parameter (of the
// result's type) or a constant: the call's own arguments decide it.
struct EntryReturn {
    const MIR_insn* test = nullptr;
    MIR_op_t value{};
};

bool IsParameter(const MIR_func* func, const MIR_op_t& op) {
    return op.mode == MIR_OP_REG && op.u.reg >= 1 && op.u.reg <= func->vars.size();
}

bool IsParameterOrConstant(const MIR_func* func, const MIR_op_t& op) {
    return IsIntConstant(op) || IsParameter(func, op);
}

bool FindEntryReturn(const MIR_func* func, EntryReturn& entry) {
    const Insns& insns = func->insns;
    if (insns.empty() || OppositeTest(insns[0]->code) == MIR_INSN_BOUND) return false;
    const MIR_insn* test = insns[0];
    for (size_t o = 1; o < test->ops.size(); ++o)
        if (!IsParameterOrConstant(func, test->ops[o])) return false;
    const auto at = std::find(insns.begin(), insns.end(), test->ops[0].u.label);
    auto next = at;
    while (next != insns.end() && (*next)->code == MIR_LABEL) ++next;
    if (at == insns.end() || next == insns.end() || (*next)->code != MIR_RET || (*next)->ops.size() != 1) return false;
    const MIR_op_t& value = (*next)->ops[0];
    if (IsParameter(func, value) && func->vars[value.u.reg - 1].type != func->res_types[0]) return false;
    if (!IsParameterOrConstant(func, value)) return false;
    entry = {test, value};
    return true;
}

// The parameters as the call passes them: an argument that already holds
// its value as the callee sees it stands for itself, another is extended
// into a register of its own.
struct PassedArguments {
    const std::vector<uint8_t>& extended;
    std::vector<MIR_op_t> values;
};

MIR_op_t Passed(MIR_context_t ctx, MIR_func* func, const MIR_insn* call, const MIR_op_t& op, PassedArguments& passed,
                Insns& out) {
    if (!IsParameter(func, op)) return op;
    const size_t a = op.u.reg - 1;
    if (passed.values[a].mode != MIR_OP_UNDEF) return passed.values[a];
    const MIR_type_t type = func->vars[a].type;
    const MIR_op_t& given = call->ops[3 + a];
    const MIR_insn_code_t move = PassingMoveOf(type);
    if (IsIntConstant(given)) {
        passed.values[a] = MIR_new_int_op(ctx, MirNormalize(type, given.u.i));
    } else if (given.mode == MIR_OP_REG &&
               (move == MIR_MOV || (move == MIR_EXT32 && passed.extended[given.u.reg]))) {
        passed.values[a] = given;
    } else {
        const MIR_reg_t reg = NewReg(func, MirRegTypeOf(type));
        out.push_back(NewInsn(ctx, move, {RegOp(reg), given}, call->line));
        passed.values[a] = RegOp(reg);
    }
    return passed.values[a];
}

// "CALL self r args" becomes "opposite test(args) Lcall; MOV r, value(args);
// JMP Ldone; Lcall: CALL; Ldone:". Nothing between the test and the move
// writes what they read. The way without the call comes first: the
// generator's allocator, which takes the first way's registers at the join,
// then keeps the values in registers there instead of the stack slots the
// call needs.
void InlineEntryReturn(MIR_context_t ctx, MIR_func* func, const EntryReturn& entry, MIR_insn* call,
                       const std::vector<uint8_t>& extended, Insns& out) {
    PassedArguments passed{extended, std::vector<MIR_op_t>(func->vars.size())};
    MIR_insn* made = MIR_new_label(ctx);
    MIR_insn* done = MIR_new_label(ctx);
    std::vector<MIR_op_t> ops{LabelOp(made)};
    for (size_t o = 1; o < entry.test->ops.size(); ++o) ops.push_back(Passed(ctx, func, call, entry.test->ops[o], passed, out));
    MIR_op_t value = Passed(ctx, func, call, entry.value, passed, out);
    const MIR_type_t type = func->res_types[0];
    if (IsIntConstant(value)) value = MIR_new_int_op(ctx, MirNormalize(type, value.u.i));
    out.push_back(NewInsn(ctx, OppositeTest(entry.test->code), std::move(ops), call->line));
    out.push_back(NewInsn(ctx, MIR_MOV, {call->ops[2], value}, call->line));
    out.push_back(NewInsn(ctx, MIR_JMP, {LabelOp(done)}, call->line));
    out.push_back(made);
    out.push_back(call);
    out.push_back(done);
}

} // namespace
} // namespace mir_pass

int MirInlineSelfCallReturns(MIR_context_t ctx, MIR_func* func) {
    using namespace mir_pass;
    MIR_insn_code_t add = MIR_ADD;
    EntryReturn entry;
    if (!Qualifies(func, add) || !FindEntryReturn(func, entry)) return 0;
    std::vector<uint8_t> summed(func->insns.size(), 0);
    for (const TailSum& sum : TailSums(func, add)) summed[sum.call] = 1;
    const std::vector<uint8_t> extended = MirSignExtendedRegisters(func);
    const Insns insns = func->insns;
    Insns out;
    int changed = 0;
    for (size_t i = 0; i < insns.size(); ++i) {
        MIR_insn* insn = insns[i];
        if (!summed[i] && IsSelfCall(func, insn) && insn->ops.size() == 3 + func->vars.size() &&
            insn->ops[2].mode == MIR_OP_REG) {
            InlineEntryReturn(ctx, func, entry, insn, extended, out);
            ++changed;
            continue;
        }
        out.push_back(insn);
    }
    func->insns = std::move(out);
    return changed;
}

int MirSumSelfCalls(MIR_context_t ctx, MIR_func* func) {
    using namespace mir_pass;
    MIR_insn_code_t add = MIR_ADD;
    if (!Qualifies(func, add)) return 0;
    const std::vector<TailSum> sums = TailSums(func, add);
    if (sums.empty()) return 0;
    const MIR_reg_t total = NewReg(func, MIR_T_I64);
    const int32_t line = func->insns.front()->line;
    MIR_insn* top = MIR_new_label(ctx);
    Insns out{NewInsn(ctx, MIR_MOV, {RegOp(total), MIR_new_int_op(ctx, 0)}, line), top};
    size_t next = 0;
    const Insns& insns = func->insns;
    for (size_t i = 0; i < insns.size(); ++i) {
        MIR_insn* insn = insns[i];
        if (next < sums.size() && sums[next].call == i) {
            // The arguments are all read before any parameter changes.
            const TailSum& sum = sums[next++];
            out.push_back(NewInsn(ctx, add, {RegOp(total), RegOp(total), RegOp(sum.other)}, insn->line));
            std::vector<MIR_reg_t> values;
            for (size_t a = 0; a < func->vars.size(); ++a) {
                const MIR_type_t type = func->vars[a].type;
                values.push_back(NewReg(func, MirRegTypeOf(type)));
                out.push_back(NewInsn(ctx, PassingMoveOf(type), {RegOp(values.back()), insn->ops[3 + a]}, insn->line));
            }
            for (size_t a = 0; a < func->vars.size(); ++a)
                out.push_back(NewInsn(ctx, MoveFor(MirRegTypeOf(func->vars[a].type)),
                                      {RegOp(static_cast<MIR_reg_t>(a + 1)), RegOp(values[a])}, insn->line));
            out.push_back(NewInsn(ctx, MIR_JMP, {LabelOp(top)}, insn->line));
            i += 2;
            continue;
        }
        if (insn->code == MIR_RET) {
            const MIR_reg_t given = NewReg(func, MIR_T_I64);
            out.push_back(NewInsn(ctx, add, {RegOp(given), RegOp(total), insn->ops[0]}, insn->line));
            out.push_back(NewInsn(ctx, MIR_RET, {RegOp(given)}, insn->line));
            continue;
        }
        out.push_back(insn);
    }
    func->insns = std::move(out);
    return static_cast<int>(sums.size());
}
