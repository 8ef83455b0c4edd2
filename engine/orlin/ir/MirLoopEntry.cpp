// Code that takes on a call running in a function's first code at one of
// its loop heads. The first code keeps every register in its frame's slot
// between instructions and its stack blocks at fixed places in that frame,
// so a copy of the first code's form, entered with the frame, loads every
// register from its slot, goes to the head and uses the frame's blocks
// where the form makes its own: what the call holds (its objects, texts,
// the frame record its failures unwind through) stays where it is.

#include "orlin/ir/MirContext.h"
#include "orlin/ir/MirFacts.h"
#include "orlin/ir/MirOptimize.h"
#include "orlin/ir/MirPassSupport.h"

#include <memory>
#include <unordered_map>

namespace {

using namespace mir_pass;

// Copies of instructions, each label copied once; the copy of a call
// through a register shares the record of the targets its first code
// reaches.
class TCopier {
public:
    TCopier(MIR_context_t ctx, const MIR_func* from, MIR_func* to) : ctx(ctx), from(from), to(to) {}

    MIR_insn_t Label(const MIR_insn* label) {
        MIR_insn_t& copy = labels[label];
        if (copy == nullptr) {
            copy = MIR_new_label(ctx);
            copy->line = label->line;
        }
        return copy;
    }

    // The instruction with its registers moved up by shift.
    MIR_insn_t Copy(const MIR_insn* insn, MIR_reg_t shift) {
        if (insn->code == MIR_LABEL) return Label(insn);
        std::vector<MIR_op_t> ops(insn->ops.begin(), insn->ops.end());
        for (MIR_op_t& op : ops) {
            if (op.mode == MIR_OP_REG) op.u.reg += shift;
            if (op.mode == MIR_OP_LABEL) op.u.label = Label(op.u.label);
            if (op.mode != MIR_OP_MEM) continue;
            if (op.u.mem.base) op.u.mem.base += shift;
            if (op.u.mem.index) op.u.mem.index += shift;
        }
        MIR_insn_t copy = NewInsn(ctx, insn->code, std::move(ops), insn->line);
        const auto found = from->call_targets.find(insn);
        if (found != from->call_targets.end()) {
            MIR_call_targets* record = found->second;
            to->call_targets.emplace(copy, record);
        }
        return copy;
    }

private:
    MIR_context_t ctx;
    const MIR_func* from;
    MIR_func* to;
    std::unordered_map<const MIR_insn*, MIR_insn_t> labels;
};

// Drops the code no way from the entry reaches: the function's own start
// and what leads only from it to the head.
void DropUnreached(Insns& code) {
    const BlockGraph graph(code, false);
    std::vector<uint8_t> reached(graph.Count());
    std::vector<uint32_t> work{0};
    reached[0] = 1;
    while (!work.empty()) {
        const uint32_t block = work.back();
        work.pop_back();
        for (uint32_t k = graph.firstSuccessor[block]; k < graph.firstSuccessor[block + 1]; ++k) {
            const uint32_t next = graph.successors[k];
            if (reached[next]) continue;
            reached[next] = 1;
            work.push_back(next);
        }
    }
    std::vector<uint8_t> dropped(code.size());
    for (size_t b = 0; b < graph.Count(); ++b)
        for (size_t i = graph.starts[b]; i < graph.starts[b + 1]; ++i) dropped[i] = !reached[b];
    Drop(code, dropped);
}

} // namespace

void MirKeepFirstForm(MIR_context_t ctx, MIR_func* func) {
    if (!func->leaves_at_loop_heads || !func->first_insns.empty()) return;
    TCopier copier(ctx, func, func);
    func->first_insns.reserve(func->insns.size());
    for (const MIR_insn* insn : func->insns) func->first_insns.push_back(copier.Copy(insn, 0));
    func->first_regs = func->regs.size();
}

MIR_func* MirBuildLoopEntry(MIR_context_t ctx, const MIR_func* func, size_t head) {
    const std::vector<MIR_insn_t>& first = func->first_insns;
    const size_t regs = func->first_regs;
    if (head >= first.size() || first[head]->code != MIR_LABEL)
        MIR_error("function %s: no loop head at %zu", func->name.c_str(), head);
    auto owned = std::make_unique<MIR_func>();
    MIR_func* entry = owned.get();
    MirHome(ctx).funcs.push_back(std::move(owned));
    entry->name = func->name;
    entry->res_types = func->res_types;
    entry->node = func->node;
    entry->item = func->item;
    entry->native = entry->generated = entry->finished = true;
    // Register 1 is the frame; the form's register n is n + 1.
    const char* frameName = MirStoreName(ctx, "loop.frame");
    entry->vars.push_back({MIR_T_I64, frameName});
    entry->regs.push_back({MIR_T_I64, frameName});
    entry->regs.insert(entry->regs.end(), func->regs.begin(), func->regs.begin() + static_cast<std::ptrdiff_t>(regs));
    constexpr MIR_reg_t kFrame = 1;
    const int32_t line = first[head]->line;
    TCopier copier(ctx, func, entry);
    Insns& code = entry->insns;
    // A register the first code only ever gives 32-bit values sign-extended
    // holds one in its slot too: loaded as that, it keeps what the passes
    // know of it, and its uses as an index need no extension again.
    const std::vector<uint8_t> extended = MirSignExtendedRegisters(func, first, regs);
    for (MIR_reg_t reg = 1; reg <= regs; ++reg) {
        const MIR_type_t type = func->regs[reg - 1].type;
        const MIR_type_t held = extended[reg] ? MIR_T_I32 : type;
        const MIR_mem_t slot{held, 1, kFrame, 0, -8 * static_cast<MIR_disp_t>(reg)};
        code.push_back(NewInsn(ctx, MoveFor(type), {RegOp(reg + 1), MemOp(slot)}, line));
    }
    code.push_back(NewInsn(ctx, MIR_JMP, {LabelOp(copier.Label(first[head]))}, line));
    int32_t frame = 0;
    const std::vector<int32_t> blocks = MirFirstCodeBlocks(first, regs, frame);
    for (size_t i = 0; i < first.size(); ++i) {
        const MIR_insn* insn = first[i];
        if (insn->code != MIR_ALLOCA) {
            code.push_back(copier.Copy(insn, 1));
            continue;
        }
        MIR_op_t offset;
        offset.mode = MIR_OP_INT;
        offset.u.i = blocks[i];
        code.push_back(NewInsn(ctx, MIR_ADD, {RegOp(insn->ops[0].u.reg + 1), RegOp(kFrame), offset}, insn->line));
    }
    DropUnreached(code);
    // The frame record the first code links stays the call's: its words
    // are the entry's to keep as the first code's were.
    const FrameWords words(first, regs, func->vars.size());
    if (words.found) {
        entry->frame_block = words.frame + 1;
        entry->frame_record = words.from;
    }
    // With nothing left between them, the entry falls into the head: the
    // loop is then entered only there, as the loop passes want.
    const size_t jump = regs;
    if (jump + 1 < code.size() && code[jump + 1] == code[jump]->ops[0].u.label) code.erase(code.begin() + jump);
    MirVerifyFunc(entry);
    return entry;
}
