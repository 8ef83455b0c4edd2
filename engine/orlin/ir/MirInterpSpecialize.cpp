// The interpreter's own codes for decoded instructions, and the runs joined
// into one: chosen once per function when it is prepared.

#include "orlin/ir/MirInterpForm.h"

#include <array>

namespace {

bool IsRegOp(const XOp& op) {
    return op.mode == MIR_OP_REG;
}
bool IsConstOp(const XOp& op) {
    return op.mode == MIR_OP_INT || op.mode == MIR_OP_UINT;
}
// Memory through a base register and a displacement, no index.
bool IsBasedOp(const XOp& op) {
    return op.mode == MIR_OP_MEM && op.reg != 0 && op.index == 0;
}
// Memory through a base register, an index register and a displacement.
bool IsIndexedOp(const XOp& op) {
    return op.mode == MIR_OP_MEM && op.reg != 0 && op.index != 0;
}

// The memory types as the generic load reads them: anything wider than 32
// bits is 64.
uint16_t LoadCode(MIR_type_t type, bool indexed) {
    const int x = indexed ? 1 : 0;
    switch (type) {
    case MIR_T_I8:
        return kXLdI8 + x;
    case MIR_T_U8:
        return kXLdU8 + x;
    case MIR_T_I16:
        return kXLdI16 + x;
    case MIR_T_U16:
        return kXLdU16 + x;
    case MIR_T_I32:
        return kXLdI32 + x;
    case MIR_T_U32:
        return kXLdU32 + x;
    default:
        return kXLdI64 + x;
    }
}

uint16_t StoreCode(MIR_type_t type, bool indexed) {
    const int x = indexed ? 1 : 0;
    switch (type) {
    case MIR_T_I8:
    case MIR_T_U8:
        return kXSt8 + x;
    case MIR_T_I16:
    case MIR_T_U16:
        return kXSt16 + x;
    case MIR_T_I32:
    case MIR_T_U32:
        return kXSt32 + x;
    default:
        return kXSt64 + x;
    }
}

uint16_t MoveCode(const XOp* o) {
    if (IsRegOp(o[0]) && IsRegOp(o[1])) return kXMovRR;
    if (IsRegOp(o[0]) && IsConstOp(o[1])) return kXMovRI;
    if (IsRegOp(o[0]) && (IsBasedOp(o[1]) || IsIndexedOp(o[1]))) return LoadCode(o[1].type, IsIndexedOp(o[1]));
    if ((IsBasedOp(o[0]) || IsIndexedOp(o[0])) && IsRegOp(o[1])) return StoreCode(o[0].type, IsIndexedOp(o[0]));
    return MIR_MOV;
}

// Doubles only: a float's memory holds four bytes.
uint16_t DoubleMoveCode(const XOp* o) {
    if (IsRegOp(o[0]) && IsRegOp(o[1])) return kXDMovRR;
    const bool load = IsRegOp(o[0]) && o[1].type == MIR_T_D;
    if (load && IsBasedOp(o[1])) return kXDLd;
    if (load && IsIndexedOp(o[1])) return kXDLdX;
    const bool store = IsRegOp(o[1]) && o[0].type == MIR_T_D;
    if (store && IsBasedOp(o[0])) return kXDSt;
    if (store && IsIndexedOp(o[0])) return kXDStX;
    return MIR_DMOV;
}

// The instruction's own code for its operand forms; its instruction code
// when it has none.
uint16_t OwnCode(const XInsn& in) {
    const XOp* o = in.ops;
    switch (in.code) {
    case MIR_MOV:
        return in.nops == 2 ? MoveCode(o) : in.code;
    case MIR_DMOV:
        return in.nops == 2 ? DoubleMoveCode(o) : in.code;
#define MIR_X_OWN_DOUBLE_BIN(name)                                                                           \
    case MIR_##name:                                                                                         \
        return in.nops == 3 && IsRegOp(o[0]) && IsRegOp(o[1]) && IsRegOp(o[2]) ? kX##name##RRR : in.code;
        MIR_X_DOUBLE_BINOPS(MIR_X_OWN_DOUBLE_BIN)
#undef MIR_X_OWN_DOUBLE_BIN
    case MIR_EXT32:
        return in.nops == 2 && IsRegOp(o[0]) && IsRegOp(o[1]) ? kXExt32RR : in.code;
    case MIR_BT:
        return in.nops == 2 && IsRegOp(o[1]) ? kXBtR : in.code;
    case MIR_BF:
        return in.nops == 2 && IsRegOp(o[1]) ? kXBfR : in.code;
#define MIR_X_OWN_BIN(name)                                                                                  \
    case MIR_##name:                                                                                         \
        if (in.nops != 3 || !IsRegOp(o[0]) || !IsRegOp(o[1])) return in.code;                                \
        if (IsRegOp(o[2])) return kX##name##RRR;                                                             \
        return IsConstOp(o[2]) ? kX##name##RRI : in.code;
        MIR_X_BINOPS(MIR_X_OWN_BIN)
#undef MIR_X_OWN_BIN
#define MIR_X_OWN_BRANCH(name)                                                                               \
    case MIR_##name:                                                                                         \
        if (in.nops != 3 || o[0].mode != MIR_OP_LABEL || !IsRegOp(o[1])) return in.code;                     \
        if (IsRegOp(o[2])) return kX##name##RR;                                                              \
        return IsConstOp(o[2]) ? kX##name##RI : in.code;
        MIR_X_BRANCHES(MIR_X_OWN_BRANCH)
#undef MIR_X_OWN_BRANCH
    default:
        return in.code;
    }
}

struct XRun {
    uint16_t joined;
    uint8_t length;
    std::array<uint16_t, 4> parts;
};

// Longest first, so an element's address followed by its load is one run.
std::vector<XRun> MakeRuns() {
    std::vector<XRun> runs;
#define MIR_X_RUN_ELEM_LOAD(name, type)                                                                      \
    runs.push_back({kXElemLd##name, 4, {kXMULRRI, kXADDRRI, kXADDRRR, kXLd##name}});
    MIR_X_LOADS(MIR_X_RUN_ELEM_LOAD)
#undef MIR_X_RUN_ELEM_LOAD
    runs.push_back({kXElem, 3, {kXMULRRI, kXADDRRI, kXADDRRR, 0}});
#define MIR_X_RUN_BIN(name)                                                                                  \
    runs.push_back({kX##name##RRRMov, 2, {kX##name##RRR, kXMovRR, 0, 0}});                                   \
    runs.push_back({kX##name##RRIMov, 2, {kX##name##RRI, kXMovRR, 0, 0}});
    MIR_X_BINOPS(MIR_X_RUN_BIN)
#undef MIR_X_RUN_BIN
#define MIR_X_RUN_BRANCH(name)                                                                               \
    runs.push_back({kXADDRRI##name##RR, 2, {kXADDRRI, kX##name##RR, 0, 0}});                                 \
    runs.push_back({kXADDSRRI##name##RR, 2, {kXADDSRRI, kX##name##RR, 0, 0}});                               \
    runs.push_back({kX##name##RRJmp, 2, {kX##name##RR, MIR_JMP, 0, 0}});                                     \
    runs.push_back({kX##name##RIJmp, 2, {kX##name##RI, MIR_JMP, 0, 0}});
    MIR_X_BRANCHES(MIR_X_RUN_BRANCH)
#undef MIR_X_RUN_BRANCH
    runs.push_back({kXIndexTest, 3, {kXExt32RR, kXLdI64, kXUBLTRR, 0}});
    runs.push_back({kXLd2I64, 2, {kXLdI64, kXLdI64, 0, 0}});
    runs.push_back({kXADDRRIJmp, 2, {kXADDRRI, MIR_JMP, 0, 0}});
    runs.push_back({kXADDSRRIJmp, 2, {kXADDSRRI, MIR_JMP, 0, 0}});
    return runs;
}

// Whether the run starts at index k: its codes in order and its operands
// one after the other.
bool RunStartsAt(const XRun& run, const std::vector<XInsn>& insns, size_t k) {
    if (k + run.length > insns.size()) return false;
    for (size_t i = 0; i < run.length; ++i) {
        const XInsn& in = insns[k + i];
        if (in.code != run.parts[i]) return false;
        if (i == 0) continue;
        const XInsn& before = insns[k + i - 1];
        if (in.ops != before.ops + before.nops) return false;
    }
    return true;
}

} // namespace

// A null test whose way on is a 64-bit load (the load keeps its own code
// for the other ways there).
bool TestsBeforeLoad(const XInsn& in, const std::vector<XInsn>& insns) {
    if (in.code != kXBNERI || in.ops[2].i != 0) return false;
    const auto target = static_cast<size_t>(in.ops[0].i);
    return target < insns.size() && insns[target].code == kXLdI64;
}

// A jump to a return on its own line returns there: the way out of an
// 'if' at a function's end, taken every call. With a line check before the
// return (the debugger's), the jump's target is that check, and it stays.
void ReturnWhereJumpsReturn(std::vector<XInsn>& insns) {
    for (XInsn& in : insns) {
        if (in.code != MIR_JMP) continue;
        const auto target = static_cast<size_t>(in.ops[0].i);
        if (target < insns.size() && insns[target].code == MIR_RET && insns[target].line == in.line)
            in = insns[target];
    }
}

void MirSpecializeInterp(MIRInterpCode& code) {
    static const std::vector<XRun> runs = MakeRuns();
    ReturnWhereJumpsReturn(code.insns);
    for (XInsn& in : code.insns) {
        if (in.code < MIR_INSN_BOUND) in.code = OwnCode(in);
        if (in.code == MIR_RET && code.oneIntResult && in.nops == 1 && IsRegOp(in.ops[0])) in.code = kXRetR;
    }
    for (XInsn& in : code.insns)
        if (TestsBeforeLoad(in, code.insns)) in.code = kXNonNullLdI64;
    for (size_t k = 0; k < code.insns.size();) {
        size_t length = 1;
        for (const XRun& run : runs) {
            if (!RunStartsAt(run, code.insns, k)) continue;
            code.insns[k].code = run.joined;
            length = run.length;
            break;
        }
        k += length;
    }
}
