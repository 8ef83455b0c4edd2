// Calls through registers (a virtual method's table slot, a function
// value) made direct where the first code saw them reach one or two
// functions. Each stays behind a compare of the target it loads, so any
// other target still takes the call as written: the guard holds whatever
// classes a later unit adds. The guarded calls are direct calls of
// functions of the same module, which the leaf copier may take in.

#include "orlin/ir/MirContext.h"
#include "orlin/ir/MirPassSupport.h"

#include <unordered_map>

namespace {

using namespace mir_pass;

// The module's generated functions by their entry, the address tables
// and function values hold.
class TEntries {
public:
    explicit TEntries(const MIR_module* module) {
        for (MIR_item_t item : module->items) {
            if (item->item_type != MIR_func_item || item->module != module) continue;
            MIR_func* func = item->u.func;
            if (func->code_size > 0 && func->machine_code != nullptr)
                byEntry.emplace(func->machine_code, func);
        }
    }

    MIR_func* At(const void* entry) const {
        const auto found = byEntry.find(entry);
        return found == byEntry.end() ? nullptr : found->second;
    }

private:
    std::unordered_map<const void*, MIR_func*> byEntry;
};

// The functions a call has reached, at most two; none when it met more.
// The first code may be writing the record on another thread: a target
// read half way is only a compare that never holds.
size_t ReachedFunctions(const MIR_call_targets& record, const TEntries& entries, const MIR_func* caller,
                        MIR_func* (&out)[2]) {
    if (__atomic_load_n(&record.more, __ATOMIC_RELAXED) != 0) return 0;
    size_t count = 0;
    for (void* const& seen : record.seen) {
        MIR_func* func = entries.At(__atomic_load_n(&seen, __ATOMIC_RELAXED));
        // The caller's own item names the code being made, not its entry.
        if (func != nullptr && func->item != caller->item) out[count++] = func;
    }
    return count;
}

// Before the call: for each function, a compare of the call's target with
// its entry and, where they are equal, the same call made to it directly.
void Guard(MIR_context_t ctx, MIR_func* caller, MIR_insn* call, MIR_func* const* funcs, size_t count,
           Insns& code) {
    const int32_t line = call->line;
    MIR_insn* end = MIR_new_label(ctx);
    end->line = line;
    for (size_t k = 0; k < count; ++k) {
        MIR_insn* next = MIR_new_label(ctx);
        next->line = line;
        const MIR_reg_t entry = NewReg(caller, MIR_T_I64);
        const MIR_op_t callee = MIR_new_ref_op(ctx, funcs[k]->item);
        code.push_back(NewInsn(ctx, MIR_MOV, {RegOp(entry), callee}, line));
        code.push_back(NewInsn(ctx, MIR_BNE, {LabelOp(next), call->ops[1], RegOp(entry)}, line));
        std::vector<MIR_op_t> ops(call->ops.begin(), call->ops.end());
        ops[1] = callee;
        code.push_back(NewInsn(ctx, MIR_CALL, std::move(ops), line));
        code.push_back(NewInsn(ctx, MIR_JMP, {LabelOp(end)}, line));
        code.push_back(next);
    }
    code.push_back(call);
    code.push_back(end);
}

} // namespace

MIR_call_targets* MirCallTargetsOf(MIR_context_t ctx, MIR_func* func, const MIR_insn* call) {
    MIR_call_targets*& record = func->call_targets[call];
    if (record == nullptr) record = &ctx->stores[func->item->module].callTargets.emplace_back();
    return record;
}

size_t MirGuardCallTargets(MIR_context_t ctx, MIR_func* func) {
    if (func->call_targets.empty() || func->item == nullptr) return 0;
    const TEntries entries(func->item->module);
    Insns code;
    code.reserve(func->insns.size());
    size_t guarded = 0;
    for (MIR_insn* insn : func->insns) {
        const auto found = insn->code == MIR_CALL ? func->call_targets.find(insn) : func->call_targets.end();
        MIR_func* reached[2];
        const size_t count =
            found == func->call_targets.end() ? 0 : ReachedFunctions(*found->second, entries, func, reached);
        if (count == 0) {
            code.push_back(insn);
            continue;
        }
        Guard(ctx, func, insn, reached, count, code);
        ++guarded;
    }
    if (guarded == 0) return 0;
    func->insns = std::move(code);
    MirVerifyFunc(func);
    return guarded;
}
