// Summing loops: a loop whose turns only add the elements of an array into
// a register turns four vectors of them at a time.

#include "orlin/ir/MirLowering.h"

namespace mir_lowering {

bool Lowering::FindSumLoop(size_t head, SumLoop& loop) const {
    const std::vector<MIR_insn*>& insns = func->insns;
    if (!labels.at(insns[head]).loopHead || head + 5 >= insns.size()) return false;
    const MIR_insn* load = insns[head + 1];
    if (load->code != MIR_MOV || !IsReg(load->ops[0]) || load->ops[1].mode != MIR_OP_MEM) return false;
    const MIR_mem_t& mem = load->ops[1].u.mem;
    const bool narrow = (mem.type == MIR_T_I32 || mem.type == MIR_T_U32) && mem.scale == 4;
    const bool wide = (mem.type == MIR_T_I64 || mem.type == MIR_T_U64) && mem.scale == 8;
    if ((!narrow && !wide) || !mem.base || !mem.index || !Support::isInt32(mem.disp + 64)) return false;
    const MIR_reg_t element = load->ops[0].u.reg;
    const MIR_insn* add = insns[head + 2];
    if (add->code != (wide ? MIR_ADD : MIR_ADDS) || !IsReg(add->ops[0]) || !IsReg(add->ops[1]) ||
        !IsReg(add->ops[2]))
        return false;
    const MIR_reg_t acc = add->ops[0].u.reg;
    const MIR_reg_t other = add->ops[1].u.reg == acc ? add->ops[2].u.reg : add->ops[1].u.reg;
    if (other != element || (add->ops[1].u.reg != acc && add->ops[2].u.reg != acc)) return false;
    size_t step = head + 3;
    if (insns[step]->code == MIR_LABEL && !labels.at(insns[step]).label.isValid()) ++step;
    if (step + 2 >= insns.size()) return false;
    const MIR_insn* next = insns[step];
    const MIR_insn* back = insns[step + 1];
    const MIR_reg_t index = mem.index;
    if (next->code != MIR_ADD || !IsRegOp(next->ops[0], index) || !IsRegOp(next->ops[1], index) ||
        !IsIntOne(next->ops[2]))
        return false;
    if (back->code != MIR_BLT || back->ops[0].u.label != insns[head] || !IsRegOp(back->ops[1], index) ||
        !IsReg(back->ops[2]) || insns[step + 2]->code == MIR_JMP)
        return false;
    const MIR_reg_t end = back->ops[2].u.reg;
    const MIR_reg_t distinct[] = {acc, index, end, element, mem.base};
    for (size_t a = 0; a < 5; ++a)
        for (size_t b = a + 1; b < 5; ++b)
            if (distinct[a] == distinct[b]) return false;
    if (IsFloatType(func->regs[acc - 1].type) || ReadsElsewhere(element, add)) return false;
    loop = {acc, index, end, element, mem, wide, step + 1};
    return true;
}

// Before the summing loop: its turns sixteen ints (eight longs) at a
// time while that many are left, in four vector totals added into the
// register at the end; the loop then takes the turns left, if any.
// Wrapping additions give the same total in any order, and the loads
// are those the turns would make.
void Lowering::VectorSum(const SumLoop& loop) {
    constexpr int kVectors = 4;
    const x86::Gp index = Gp(loop.index), end = Gp(loop.end), acc = Gp(loop.acc);
    const x86::Gp base = Gp(loop.mem.base), next = NewGp();
    const int32_t turns = (loop.wide ? 2 : 4) * kVectors;
    const uint32_t shift = loop.wide ? 3 : 2;
    const auto disp = static_cast<int32_t>(loop.mem.disp);
    const Label scalar = cc.newLabel(), vector = cc.newLabel(), exit = cc.newLabel();
    cc.lea(next, x86::ptr(index, turns));
    cc.cmp(next, end);
    cc.jg(scalar);
    x86::Xmm total[kVectors], part;
    for (x86::Xmm& v : total)
        cc._newReg(&v, loop.wide ? TypeId::kInt64x2 : TypeId::kInt32x4, "v");
    cc._newReg(&part, loop.wide ? TypeId::kInt64x2 : TypeId::kInt32x4, "v");
    for (const x86::Xmm& v : total)
        cc.pxor(v, v);
    const auto add = [&](const x86::Xmm& a, const x86::Xmm& b) {
        if (loop.wide)
            cc.paddq(a, b);
        else
            cc.paddd(a, b);
    };
    cc.align(AlignMode::kCode, 32);
    cc.bind(vector);
    for (int v = 0; v < kVectors; ++v) {
        cc.movdqu(part, x86::ptr(base, index, shift, disp + v * 16, 16));
        add(total[v], part);
    }
    cc.add(index, turns);
    cc.lea(next, x86::ptr(index, turns));
    cc.cmp(next, end);
    cc.jle(vector);
    add(total[0], total[1]);
    add(total[2], total[3]);
    add(total[0], total[2]);
    cc.pshufd(part, total[0], 0x4e);
    add(total[0], part);
    if (loop.wide) {
        cc.movq(next, total[0]);
        cc.add(acc, next);
    } else {
        cc.pshufd(part, total[0], 0xb1);
        add(total[0], part);
        cc.movd(next.r32(), total[0]);
        cc.add(acc.r32(), next.r32());
        cc.movsxd(acc, acc.r32());
    }
    cc.cmp(index, end);
    cc.jge(exit);
    cc.bind(scalar);
    sumExit.emplace(loop.branch + 1, exit);
}

} // namespace mir_lowering
