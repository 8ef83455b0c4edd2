#include "orlin/ir/MirInline.h"

#include "orlin/ir/MirContext.h"
#include "orlin/ir/MirFacts.h"
#include "orlin/ir/MirOptimize.h"
#include "orlin/ir/MirPassSupport.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

// Types a call passes alike (a pointer as a 64-bit integer).
bool PassedAlike(MIR_type_t a, MIR_type_t b) { return mir_pass::PassingMoveOf(a) == mir_pass::PassingMoveOf(b); }

bool SameTypes(const std::vector<MIR_type_t>& a, const std::vector<MIR_type_t>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!PassedAlike(a[i], b[i])) return false;
    return true;
}

bool SameArgs(const std::vector<MIR_var_t>& a, const std::vector<MIR_var_t>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!PassedAlike(a[i].type, b[i].type)) return false;
    return true;
}

// The function a direct call reaches; null for a call through a register
// or of anything but generated script code.
MIR_func* DirectTarget(MIR_context_t ctx, const MIR_op_t& callee) {
    if (callee.mode != MIR_OP_REF || callee.u.ref == nullptr) return nullptr;
    MIR_item_t item = callee.u.ref;
    if (item->item_type == MIR_forward_item) item = item->u.forward;
    if (item != nullptr && item->item_type == MIR_func_item) return item->u.func;
    if (item == nullptr || item->item_type != MIR_import_item || item->u.address == nullptr) return nullptr;
    // An earlier batch's function imported by its machine code's address:
    // the import's name, less an overload's "@address", names it.
    std::string name = item->name;
    const size_t at = name.rfind('@');
    if (at != std::string::npos) name.resize(at);
    const auto found = ctx->loadedFuncs.find(name);
    if (found == ctx->loadedFuncs.end()) return nullptr;
    MIR_func* func = found->second->u.func;
    return func->generated && func->machine_code == item->u.address && func->code_size > 0 ? func : nullptr;
}

// Copies callee's body in place of the call, into out. Each call of the
// body becomes the call itself, after the caller's stores into its frame
// record that the call had (sunk): the way to it changed nothing, so the
// function does the rest of the work there, or fails in its turn.
class TInliner {
public:
    TInliner(MIR_context_t ctx, MIR_func* caller) : m_ctx(ctx), m_caller(caller) {}

    void Expand(const MIR_insn* call, const MIR_func* callee, const std::vector<MIR_insn_t>& sunk,
                std::vector<MIR_insn_t>& out) {
        m_out = &out;
        m_line = call->line;
        m_regs.assign(callee->regs.size() + 1, 0);
        const size_t results = callee->res_types.size();
        for (size_t i = 0; i < callee->vars.size(); ++i)
            m_regs[i + 1] = ArgumentRegister(call, callee, i);
        for (size_t i = 0; i < callee->regs.size(); ++i)
            if (m_regs[i + 1] == 0) m_regs[i + 1] = NewRegister(callee->regs[i].type);
        m_labels.clear();
        for (size_t i = 0; i < callee->vars.size(); ++i) {
            const MIR_op_t& argument = call->ops[2 + results + i];
            if (argument.mode == MIR_OP_REG && argument.u.reg == m_regs[i + 1]) continue;
            Emit(mir_pass::PassingMoveOf(callee->vars[i].type), {Reg(m_regs[i + 1]), argument});
        }
        const MIR_insn_t end = MIR_new_label(m_ctx);
        const size_t first = out.size();
        for (const MIR_insn* insn : callee->insns) {
            if (insn->code == MIR_RET) {
                for (size_t i = 0; i < results; ++i)
                    Emit(mir_pass::PassingMoveOf(callee->res_types[i]), {call->ops[2 + i], Mapped(insn->ops[i])});
                Emit(MIR_JMP, {MIR_new_label_op(m_ctx, end)});
                continue;
            }
            if (insn->code == MIR_LABEL) {
                Place(LabelFor(insn));
                continue;
            }
            if (insn->code == MIR_CALL) {
                // The way has changed nothing: the call itself does all of
                // it, or fails.
                for (const MIR_insn* store : sunk) Emit(store->code, {store->ops.begin(), store->ops.end()});
                Emit(call->code, {call->ops.begin(), call->ops.end()});
                out.back()->fails = mir_pass::FailureOf(insn);
                if (out.back()->fails == MIR_FAILS_NONE) Emit(MIR_JMP, {MIR_new_label_op(m_ctx, end)});
                continue;
            }
            std::vector<MIR_op_t> ops(insn->ops.begin(), insn->ops.end());
            for (MIR_op_t& op : ops) op = Mapped(op);
            Emit(insn->code, ops);
        }
        Place(end);
        Tidy(out, first);
    }

private:
    // The caller's register that the callee's parameter i can read in
    // place of a copy, or 0: the callee never writes the parameter, the
    // argument is a register of the same type that the call's results do
    // not overwrite (the copy reads only the fresh registers made for it
    // and writes the results last), and it holds the value as the call
    // would pass it (a narrow integer already normalised to the type).
    MIR_reg_t ArgumentRegister(const MIR_insn* call, const MIR_func* callee, size_t i) {
        const size_t results = callee->res_types.size();
        const MIR_op_t& argument = call->ops[2 + results + i];
        if (argument.mode != MIR_OP_REG) return 0;
        const MIR_reg_t reg = argument.u.reg, param = static_cast<MIR_reg_t>(i + 1);
        if (m_caller->regs[reg - 1].type != callee->regs[param - 1].type) return 0;
        for (size_t k = 0; k < results; ++k)
            if (call->ops[2 + k].mode == MIR_OP_REG && call->ops[2 + k].u.reg == reg) return 0;
        for (const MIR_insn* insn : callee->insns)
            if (mir_pass::DefOf(insn) == param) return 0;
        const MIR_insn_code_t move = mir_pass::PassingMoveOf(callee->vars[i].type);
        if (mir_pass::IsMove(move)) return reg;
        if (move != MIR_EXT32) return 0;
        if (m_extended.empty()) m_extended = MirSignExtendedRegisters(m_caller);
        return reg < m_extended.size() && m_extended[reg] ? reg : 0;
    }

    // A jump to the label right after it (a return's jump to the common
    // exit, the last return's to the end) goes, and so does a label no
    // branch names any more: the interpreter, which runs the copy as it
    // stands, would take a step for each jump, and the passes see the
    // code on both sides of such a label as one straight line.
    static void Tidy(std::vector<MIR_insn_t>& out, size_t first) {
        for (bool changed = true; changed;) {
            changed = false;
            std::unordered_map<const MIR_insn*, size_t> named;
            for (size_t i = first; i < out.size(); ++i)
                mir_pass::ForEachTarget(out[i], [&](const MIR_insn* label) { ++named[label]; });
            size_t kept = first;
            for (size_t i = first; i < out.size(); ++i) {
                MIR_insn_t insn = out[i];
                const bool jumpToNext =
                    insn->code == MIR_JMP && i + 1 < out.size() && out[i + 1] == insn->ops[0].u.label;
                const bool unnamed = insn->code == MIR_LABEL && named.find(insn) == named.end();
                if (jumpToNext || unnamed) {
                    changed = true;
                    continue;
                }
                out[kept++] = insn;
            }
            out.resize(kept);
        }
    }

    MIR_reg_t NewRegister(MIR_type_t type) {
        m_caller->regs.push_back({type, "inl." + std::to_string(m_caller->regs.size() + 1)});
        return static_cast<MIR_reg_t>(m_caller->regs.size());
    }
    MIR_op_t Reg(MIR_reg_t reg) { return MIR_new_reg_op(m_ctx, reg); }
    MIR_insn_t LabelFor(const MIR_insn* label) {
        MIR_insn_t& mapped = m_labels[label];
        if (mapped == nullptr) mapped = MIR_new_label(m_ctx);
        return mapped;
    }
    MIR_op_t Mapped(MIR_op_t op) {
        switch (op.mode) {
        case MIR_OP_REG: op.u.reg = m_regs[op.u.reg]; break;
        case MIR_OP_MEM:
            if (op.u.mem.base != 0) op.u.mem.base = m_regs[op.u.mem.base];
            if (op.u.mem.index != 0) op.u.mem.index = m_regs[op.u.mem.index];
            break;
        case MIR_OP_LABEL: op.u.label = LabelFor(op.u.label); break;
        default: break;
        }
        return op;
    }
    void Emit(MIR_insn_code_t code, const std::vector<MIR_op_t>& ops) {
        Place(MIR_new_insn_arr(m_ctx, code, ops.size(), ops.data()));
    }
    void Place(MIR_insn_t insn) {
        insn->line = m_line;
        m_out->push_back(insn);
    }

    MIR_context_t m_ctx;
    MIR_func* m_caller;
    std::vector<MIR_insn_t>* m_out = nullptr;
    int32_t m_line = 0;
    std::vector<MIR_reg_t> m_regs; // the callee's register n is the caller's m_regs[n]
    // The caller's registers that only ever hold sign-extended 32-bit
    // values, found at the first narrow argument: the caller as it was
    // before anything was copied in.
    std::vector<uint8_t> m_extended;
    std::unordered_map<const MIR_insn*, MIR_insn_t> m_labels;
};

bool CallMatches(const MIR_insn* call, const MIR_func* callee) {
    const MIR_op_t& prototype = call->ops[0];
    if (prototype.mode != MIR_OP_REF || prototype.u.ref == nullptr || prototype.u.ref->item_type != MIR_proto_item)
        return false;
    const MIR_proto* proto = prototype.u.ref->u.proto;
    if (!SameTypes(proto->res_types, callee->res_types) || !SameArgs(proto->args, callee->vars)) return false;
    if (call->ops.size() != 2 + callee->res_types.size() + callee->vars.size()) return false;
    for (size_t i = 0; i < callee->res_types.size(); ++i)
        if (call->ops[2 + i].mode != MIR_OP_REG) return false;
    return true;
}

bool IsScalar(MIR_type_t type) { return type <= MIR_T_D || type == MIR_T_P; }

// A reference to a function's item would name it from another module.
bool RefersToFunction(const MIR_insn* insn) {
    for (const MIR_op_t& op : insn->ops)
        if (op.mode == MIR_OP_REF && op.u.ref != nullptr &&
            (op.u.ref->item_type == MIR_func_item || op.u.ref->item_type == MIR_forward_item))
            return true;
    return false;
}

} // namespace

namespace {

bool WritesMemory(const MIR_insn* insn) {
    return insn->code < MIR_JMP && !insn->ops.empty() && insn->ops[0].mode == MIR_OP_MEM;
}

// Whether no way from the function's entry to one of its calls stores
// anything: called again there, the function takes the same way. The way
// ends at the call, which the copy hands everything to.
bool CallsBeforeItChanges(const MIR_func* func) {
    const mir_pass::Insns& insns = func->insns;
    const mir_pass::BlockGraph graph(insns, true);
    const size_t count = graph.Count();
    std::vector<uint8_t> reached(count), changedIn(count);
    reached[0] = 1;
    for (bool again = true; again;) {
        again = false;
        for (size_t b = 0; b < count; ++b) {
            if (!reached[b]) continue;
            bool changed = changedIn[b] != 0, called = false;
            for (size_t i = graph.starts[b]; i < graph.starts[b + 1] && !called; ++i) {
                called = insns[i]->code == MIR_CALL;
                if (changed && called) return false;
                changed = changed || WritesMemory(insns[i]);
            }
            if (called) continue;
            for (uint32_t e = graph.firstSuccessor[b]; e < graph.firstSuccessor[b + 1]; ++e) {
                const uint32_t to = graph.successors[e];
                if (reached[to] && (changedIn[to] || !changed)) continue;
                reached[to] = 1;
                changedIn[to] = changedIn[to] || changed;
                again = true;
            }
        }
    }
    return true;
}

} // namespace

bool MirIsInlinable(const MIR_func* func) {
    if (func == nullptr || !func->finished || func->insns.empty()) return false;
    for (const MIR_var_t& var : func->vars)
        if (!IsScalar(var.type)) return false;
    for (MIR_type_t type : func->res_types)
        if (!IsScalar(type)) return false;
    // Falling off the end of a function with a result is reported by the
    // machine code; such a function keeps its call.
    if (!func->res_types.empty() && func->insns.back()->code != MIR_RET) return false;
    size_t count = 0;
    bool calls = false;
    for (const MIR_insn* insn : func->insns) {
        switch (insn->code) {
        case MIR_CALL: calls = true; continue;
        case MIR_INLINE: case MIR_ALLOCA: case MIR_SWITCH: return false;
        case MIR_LABEL: continue;
        default:
            if (++count > kMirInlineLimit || RefersToFunction(insn)) return false;
        }
    }
    return !calls || CallsBeforeItChanges(func);
}

namespace {

// By callee item: the function it reaches that may be copied, or null;
// each looked at once.
class TCalleeFinder {
public:
    explicit TCalleeFinder(MIR_context_t ctx) : ctx(ctx) {}
    MIR_func* CopiedOf(const MIR_op_t& callee) {
        if (callee.mode != MIR_OP_REF) return nullptr;
        const auto found = copied.find(callee.u.ref);
        if (found != copied.end()) return found->second;
        MIR_func* func = DirectTarget(ctx, callee);
        return copied[callee.u.ref] = MirIsInlinable(func) ? func : nullptr;
    }

private:
    MIR_context_t ctx;
    std::unordered_map<const MIR_item*, MIR_func*> copied;
};

// Takes the stores into the caller's frame record (or a held register's
// copy after it) made for the call off the end of code.
std::vector<MIR_insn_t> SinkFrameStores(const mir_pass::FrameWords& words, const MIR_insn* call,
                                        std::vector<MIR_insn_t>& code) {
    std::vector<MIR_insn_t> sunk;
    while (!code.empty() && code.back()->line == call->line && words.Stores(code.back())) {
        sunk.push_back(code.back());
        code.pop_back();
    }
    std::reverse(sunk.begin(), sunk.end());
    return sunk;
}

size_t InlineCalls(MIR_context_t ctx, MIR_func* caller, TCalleeFinder& finder) {
    size_t replaced = 0;
    // Made at the first call replaced: most functions keep their code.
    std::vector<MIR_insn_t> code;
    bool changed = false;
    TInliner inliner(ctx, caller);
    // The frame's words as the caller stands before any copy.
    std::optional<mir_pass::FrameWords> words;
    for (size_t i = 0; i < caller->insns.size(); ++i) {
        MIR_insn_t insn = caller->insns[i];
        MIR_func* callee =
            insn->code == MIR_CALL && insn->ops.size() >= 2 ? finder.CopiedOf(insn->ops[1]) : nullptr;
        if (callee == nullptr || callee == caller || !CallMatches(insn, callee)) {
            if (changed) code.push_back(insn);
            continue;
        }
        if (!changed) {
            words.emplace(caller);
            code.reserve(caller->insns.size() + 16);
            code.assign(caller->insns.begin(), caller->insns.begin() + static_cast<std::ptrdiff_t>(i));
        }
        inliner.Expand(insn, callee, SinkFrameStores(*words, insn, code), code);
        changed = true;
        ++replaced;
    }
    if (!changed) return 0;
    caller->insns = std::move(code);
    MirVerifyFunc(caller);
    return replaced;
}

} // namespace

size_t MirInlineCalls(MIR_context_t ctx, MIR_module_t module) {
    size_t replaced = 0;
    TCalleeFinder finder(ctx);
    for (MIR_item_t item : module->items)
        if (item->item_type == MIR_func_item) replaced += InlineCalls(ctx, item->u.func, finder);
    return replaced;
}

size_t MirInlineCallsOf(MIR_context_t ctx, MIR_func* caller) {
    TCalleeFinder finder(ctx);
    return InlineCalls(ctx, caller, finder);
}

size_t MirOptimizeInterpreted(MIR_context_t ctx, MIR_module_t module) {
    size_t replaced = 0;
    TCalleeFinder finder(ctx);
    for (MIR_item_t item : module->items) {
        if (item->item_type != MIR_func_item) continue;
        MIR_func* func = item->u.func;
        replaced += InlineCalls(ctx, func, finder);
        MirOptimize(ctx, func);
        MirFreeInterp(func);
        MirPrepareInterp(ctx, func);
    }
    return replaced;
}
