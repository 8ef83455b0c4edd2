// Integer compares and jumps, and the switch.

#include "orlin/ir/MirLowering.h"

namespace mir_lowering {

void Lowering::Compare(const MIR_insn* insn, x86::CondCode cond, bool narrow) {
    x86::Gp a = In(insn->ops[1]);
    const Operand b = Src(insn->ops[2], narrow);
    x86::Gp t = Result(insn);
    cc.xor_(t.r32(), t.r32());
    cc.emit(x86::Inst::kIdCmp, narrow ? a.r32() : a, b);
    cc.emit(x86::Inst::setccFromCond(cond), t.r8());
    Out(insn->ops[0], t);
}

bool Lowering::IntTestOf(MIR_insn_code_t code, IntTest& test) {
    using x86::CondCode;
    switch (code) {
    case MIR_BT:
        test = {CondCode::kNotZero, false, false};
        return true;
    case MIR_BTS:
        test = {CondCode::kNotZero, true, false};
        return true;
    case MIR_BF:
        test = {CondCode::kZero, false, false};
        return true;
    case MIR_BFS:
        test = {CondCode::kZero, true, false};
        return true;
    case MIR_BEQ:
        test = {CondCode::kEqual, false, true};
        return true;
    case MIR_BEQS:
        test = {CondCode::kEqual, true, true};
        return true;
    case MIR_BNE:
        test = {CondCode::kNotEqual, false, true};
        return true;
    case MIR_BNES:
        test = {CondCode::kNotEqual, true, true};
        return true;
    case MIR_BLT:
        test = {CondCode::kL, false, true};
        return true;
    case MIR_BLTS:
        test = {CondCode::kL, true, true};
        return true;
    case MIR_UBLT:
        test = {CondCode::kB, false, true};
        return true;
    case MIR_UBLTS:
        test = {CondCode::kB, true, true};
        return true;
    case MIR_BLE:
        test = {CondCode::kLE, false, true};
        return true;
    case MIR_BLES:
        test = {CondCode::kLE, true, true};
        return true;
    case MIR_UBLE:
        test = {CondCode::kBE, false, true};
        return true;
    case MIR_UBLES:
        test = {CondCode::kBE, true, true};
        return true;
    case MIR_BGT:
        test = {CondCode::kG, false, true};
        return true;
    case MIR_BGTS:
        test = {CondCode::kG, true, true};
        return true;
    case MIR_UBGT:
        test = {CondCode::kA, false, true};
        return true;
    case MIR_UBGTS:
        test = {CondCode::kA, true, true};
        return true;
    case MIR_BGE:
        test = {CondCode::kGE, false, true};
        return true;
    case MIR_BGES:
        test = {CondCode::kGE, true, true};
        return true;
    case MIR_UBGE:
        test = {CondCode::kAE, false, true};
        return true;
    case MIR_UBGES:
        test = {CondCode::kAE, true, true};
        return true;
    default:
        return false;
    }
}

void Lowering::IntJump(const MIR_insn* insn, const IntTest& test, const Label& target) {
    x86::Gp a = In(insn->ops[1]);
    if (test.compares) {
        const Operand b = Src(insn->ops[2], test.narrow);
        cc.emit(x86::Inst::kIdCmp, test.narrow ? a.r32() : a, b);
    } else if (test.narrow) {
        cc.test(a.r32(), a.r32());
    } else {
        cc.test(a, a);
    }
    cc.emit(x86::Inst::jccFromCond(test.cond), target);
}

void Lowering::Switch(const MIR_insn* insn) {
    x86::Gp index = In(insn->ops[0]);
    for (size_t i = 1; i < insn->ops.size(); ++i) {
        cc.cmp(index, Imm(static_cast<int64_t>(i - 1)));
        cc.je(LabelOf(insn->ops[i]));
    }
}

} // namespace mir_lowering
