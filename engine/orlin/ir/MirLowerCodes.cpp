// Which operation each instruction code names, shared by the compiler's
// lowering and the assembler's first code.

#include "orlin/ir/MirLowering.h"

namespace mir_lowering {

bool IntCompareOf(MIR_insn_code_t code, x86::CondCode& cond, bool& narrow) {
    using x86::CondCode;
    switch (code) {
    case MIR_EQ:
    case MIR_EQS:
        cond = CondCode::kEqual;
        narrow = code == MIR_EQS;
        return true;
    case MIR_NE:
    case MIR_NES:
        cond = CondCode::kNotEqual;
        narrow = code == MIR_NES;
        return true;
    case MIR_LT:
    case MIR_LTS:
        cond = CondCode::kL;
        narrow = code == MIR_LTS;
        return true;
    case MIR_ULT:
    case MIR_ULTS:
        cond = CondCode::kB;
        narrow = code == MIR_ULTS;
        return true;
    case MIR_LE:
    case MIR_LES:
        cond = CondCode::kLE;
        narrow = code == MIR_LES;
        return true;
    case MIR_ULE:
    case MIR_ULES:
        cond = CondCode::kBE;
        narrow = code == MIR_ULES;
        return true;
    case MIR_GT:
    case MIR_GTS:
        cond = CondCode::kG;
        narrow = code == MIR_GTS;
        return true;
    case MIR_UGT:
    case MIR_UGTS:
        cond = CondCode::kA;
        narrow = code == MIR_UGTS;
        return true;
    case MIR_GE:
    case MIR_GES:
        cond = CondCode::kGE;
        narrow = code == MIR_GES;
        return true;
    case MIR_UGE:
    case MIR_UGES:
        cond = CondCode::kAE;
        narrow = code == MIR_UGES;
        return true;
    default:
        return false;
    }
}

bool FloatRelationOf(MIR_insn_code_t code, Relation& relation, bool& dbl) {
    switch (code) {
    case MIR_FEQ:
    case MIR_DEQ:
    case MIR_FBEQ:
    case MIR_DBEQ:
        relation = kEq;
        dbl = code == MIR_DEQ || code == MIR_DBEQ;
        return true;
    case MIR_FNE:
    case MIR_DNE:
    case MIR_FBNE:
    case MIR_DBNE:
        relation = kNe;
        dbl = code == MIR_DNE || code == MIR_DBNE;
        return true;
    case MIR_FLT:
    case MIR_DLT:
    case MIR_FBLT:
    case MIR_DBLT:
        relation = kLt;
        dbl = code == MIR_DLT || code == MIR_DBLT;
        return true;
    case MIR_FLE:
    case MIR_DLE:
    case MIR_FBLE:
    case MIR_DBLE:
        relation = kLe;
        dbl = code == MIR_DLE || code == MIR_DBLE;
        return true;
    case MIR_FGT:
    case MIR_DGT:
    case MIR_FBGT:
    case MIR_DBGT:
        relation = kGt;
        dbl = code == MIR_DGT || code == MIR_DBGT;
        return true;
    case MIR_FGE:
    case MIR_DGE:
    case MIR_FBGE:
    case MIR_DBGE:
        relation = kGe;
        dbl = code == MIR_DGE || code == MIR_DBGE;
        return true;
    default:
        return false;
    }
}

bool IntBinaryOf(MIR_insn_code_t code, InstId& inst, bool& narrow) {
    switch (code) {
    case MIR_ADD:
    case MIR_ADDS:
        inst = x86::Inst::kIdAdd;
        narrow = code == MIR_ADDS;
        return true;
    case MIR_SUB:
    case MIR_SUBS:
        inst = x86::Inst::kIdSub;
        narrow = code == MIR_SUBS;
        return true;
    case MIR_MUL:
    case MIR_MULS:
        inst = x86::Inst::kIdImul;
        narrow = code == MIR_MULS;
        return true;
    case MIR_AND:
    case MIR_ANDS:
        inst = x86::Inst::kIdAnd;
        narrow = code == MIR_ANDS;
        return true;
    case MIR_OR:
    case MIR_ORS:
        inst = x86::Inst::kIdOr;
        narrow = code == MIR_ORS;
        return true;
    case MIR_XOR:
    case MIR_XORS:
        inst = x86::Inst::kIdXor;
        narrow = code == MIR_XORS;
        return true;
    default:
        return false;
    }
}

bool ShiftInstOf(MIR_insn_code_t code, InstId& inst, bool& narrow) {
    switch (code) {
    case MIR_LSH:
    case MIR_LSHS:
        inst = x86::Inst::kIdShl;
        narrow = code == MIR_LSHS;
        return true;
    case MIR_RSH:
    case MIR_RSHS:
        inst = x86::Inst::kIdSar;
        narrow = code == MIR_RSHS;
        return true;
    case MIR_URSH:
    case MIR_URSHS:
        inst = x86::Inst::kIdShr;
        narrow = code == MIR_URSHS;
        return true;
    default:
        return false;
    }
}

bool DivisionOf(MIR_insn_code_t code, bool& isSigned, bool& remainder, bool& narrow) {
    switch (code) {
    case MIR_DIV:
    case MIR_DIVS:
    case MIR_UDIV:
    case MIR_UDIVS:
    case MIR_MOD:
    case MIR_MODS:
    case MIR_UMOD:
    case MIR_UMODS:
        break;
    default:
        return false;
    }
    isSigned = code == MIR_DIV || code == MIR_DIVS || code == MIR_MOD || code == MIR_MODS;
    remainder = code == MIR_MOD || code == MIR_MODS || code == MIR_UMOD || code == MIR_UMODS;
    narrow = code == MIR_DIVS || code == MIR_UDIVS || code == MIR_MODS || code == MIR_UMODS;
    return true;
}

bool ExtensionOf(MIR_insn_code_t code, MIR_type_t& type) {
    switch (code) {
    case MIR_EXT8:
        type = MIR_T_I8;
        return true;
    case MIR_EXT16:
        type = MIR_T_I16;
        return true;
    case MIR_EXT32:
        type = MIR_T_I32;
        return true;
    case MIR_UEXT8:
        type = MIR_T_U8;
        return true;
    case MIR_UEXT16:
        type = MIR_T_U16;
        return true;
    case MIR_UEXT32:
        type = MIR_T_U32;
        return true;
    default:
        return false;
    }
}

bool FloatBinaryOf(MIR_insn_code_t code, InstId& inst, bool& dbl) {
    switch (code) {
    case MIR_FADD:
        inst = x86::Inst::kIdAddss;
        dbl = false;
        return true;
    case MIR_DADD:
        inst = x86::Inst::kIdAddsd;
        dbl = true;
        return true;
    case MIR_FSUB:
        inst = x86::Inst::kIdSubss;
        dbl = false;
        return true;
    case MIR_DSUB:
        inst = x86::Inst::kIdSubsd;
        dbl = true;
        return true;
    case MIR_FMUL:
        inst = x86::Inst::kIdMulss;
        dbl = false;
        return true;
    case MIR_DMUL:
        inst = x86::Inst::kIdMulsd;
        dbl = true;
        return true;
    case MIR_FDIV:
        inst = x86::Inst::kIdDivss;
        dbl = false;
        return true;
    case MIR_DDIV:
        inst = x86::Inst::kIdDivsd;
        dbl = true;
        return true;
    default:
        return false;
    }
}

} // namespace mir_lowering
