#pragma once

// Facts over one function's code that several passes ask: which registers
// are known to hold no null where, and which words of the function's frame
// block only its own stores write.

#include "orlin/ir/MirPassSupport.h"

namespace mir_pass {

inline bool IsNullTest(const MIR_insn* insn) {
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
    explicit NonNull(const MIR_func* func)
        : insns(func->insns), slot(func->regs.size() + 1, -1), graph(insns, true) {
        Track();
        Solve();
    }

    // Whether the register is known not to hold null when the code falls
    // from the instruction before at into it.
    bool KnownBefore(size_t at, MIR_reg_t reg) const {
        if (at == 0 || !Bit(reg)) return false;
        const std::vector<size_t>& starts = graph.starts;
        const size_t b = static_cast<size_t>(std::upper_bound(starts.begin(), starts.end(), at - 1) - starts.begin()) - 1;
        uint64_t known = in[b];
        for (size_t i = graph.starts[b]; i < at; ++i) known = Step(known, insns[i]);
        return (known & Bit(reg)) != 0;
    }

    // Visits every null test whose register is known at it.
    template <class F> void ForEachRedundantTest(F&& visit) const {
        for (size_t b = 0; b + 1 < graph.starts.size(); ++b) {
            uint64_t known = in[b];
            for (size_t i = graph.starts[b]; i < graph.starts[b + 1]; ++i) {
                if (IsNullTest(insns[i]) && (known & Bit(insns[i]->ops[1].u.reg))) visit(i);
                known = Step(known, insns[i]);
            }
        }
    }

private:
    const Insns& insns;
    std::vector<int8_t> slot; // per register: its bit, or -1
    BlockGraph graph;
    std::vector<uint64_t> in;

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

    void Solve() {
        const size_t count = graph.Count();
        // Everything is known where no way in has been seen yet.
        in.assign(count, ~uint64_t{0});
        in[0] = 0;
        for (bool changed = true; changed;) {
            changed = false;
            for (size_t b = 0; b < count; ++b) {
                uint64_t known = in[b];
                for (size_t i = graph.starts[b]; i < graph.starts[b + 1]; ++i) known = Step(known, insns[i]);
                // The way to a null test's label adds its register; the
                // way it falls through adds nothing.
                const uint32_t first = graph.firstSuccessor[b], end = graph.firstSuccessor[b + 1];
                const MIR_insn* last = first < end ? insns[graph.starts[b + 1] - 1] : nullptr;
                const uint64_t tested = last && IsNullTest(last) ? Bit(last->ops[1].u.reg) : 0;
                const bool falls = last && FallsThrough(last->code) && b + 1 < count;
                for (uint32_t e = first; e < end; ++e) {
                    const uint32_t to = graph.successors[e];
                    const uint64_t meet = in[to] & (known | (falls && e == first ? 0 : tested));
                    if (meet != in[to]) changed = true;
                    in[to] = meet;
                }
            }
        }
    }
};

// The import whose result is the thread's chain of frame records, and
// where a record keeps it (the code layer's frame records lay it out).
inline constexpr const char kFrameChain[] = "ScriptFrameChain";
inline constexpr int64_t kFrameRecordChainOffset = 16;

// The function's one frame block (its only ALLOCA) and the words of it
// that nothing but the function's own stores write: its frame record and
// the copies of held registers after it. The emitter lays the record after
// every part of the block whose address the code takes (a struct local a
// callee may write), so an address taken above the record, or made any
// other way than "ADD x fp k", leaves nothing tracked. Copies of the
// block's register address it as well. Code that takes a call on at a loop
// head has no ALLOCA: it names the register that holds the first code's
// block and where its record lies (MIR_func::frame_block).
struct FrameWords {
    std::vector<uint8_t> base; // per register
    MIR_reg_t frame = 0;       // the register that holds the block
    int64_t from = 0;          // the record's offset: the words tracked start there
    bool found = false;

    explicit FrameWords(const MIR_func* func) : base(func->regs.size() + 1) {
        if (!func->frame_block) {
            Find(func->insns, func->vars.size());
            return;
        }
        frame = func->frame_block;
        from = func->frame_record;
        found = Copies(func->insns, func->vars.size()) && Taken(func->insns);
    }

    // Over a form of a function's code: its instructions and registers.
    FrameWords(const Insns& insns, size_t regCount, size_t varCount) : base(regCount + 1) { Find(insns, varCount); }

    // Whether the instruction stores into a tracked word: the emitter makes
    // those for the call that follows them alone (or at the entry and the
    // returns, linking the record).
    bool Stores(const MIR_insn* insn) const {
        if (!found || insn->code != MIR_MOV || insn->ops[0].mode != MIR_OP_MEM) return false;
        const MIR_mem_t& mem = insn->ops[0].u.mem;
        return mem.base && !mem.index && mem.base < base.size() && base[mem.base] && mem.disp >= from;
    }

private:
    void Find(const Insns& insns, size_t varCount) {
        for (const MIR_insn* insn : insns) {
            if (insn->code != MIR_ALLOCA) continue;
            if (frame) return;
            frame = insn->ops[0].u.reg;
        }
        if (!frame || !Copies(insns, varCount) || !Record(insns)) return;
        found = Taken(insns);
    }

    // The frame register and those every write of which copies one; false
    // when the frame register is written again.
    bool Copies(const Insns& insns, size_t varCount) {
        std::vector<uint8_t> copy(base.size()), other(base.size());
        // The moves between registers, gathered once: the walks to a fixed
        // point below go over them alone instead of over all the code.
        std::vector<const MIR_insn*> moves;
        int frameWrites = 0;
        for (const MIR_insn* insn : insns) {
            const MIR_reg_t def = DefOf(insn);
            if (!def) continue;
            frameWrites += def == frame;
            if (insn->code == MIR_MOV && insn->ops[1].mode == MIR_OP_REG) {
                copy[def] = 1;
                if (insn->ops[0].mode == MIR_OP_REG) moves.push_back(insn);
            } else {
                other[def] = 1;
            }
        }
        if (frameWrites != 1 || frame <= varCount) return false;
        for (MIR_reg_t r = 1; r < base.size(); ++r) copy[r] = copy[r] && !other[r] && r > varCount;
        for (bool changed = true; changed;) {
            changed = false;
            for (const MIR_insn* insn : moves) {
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

} // namespace mir_pass
