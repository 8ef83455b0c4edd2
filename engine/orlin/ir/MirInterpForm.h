#pragma once

// The interpreter's decoded form of a function and its own instruction
// codes. Decoding gives every instruction its operands resolved (labels as
// instruction indices, references as addresses); then the common
// instructions whose operand forms are plain registers and constants get a
// code of their own that reads them without asking their form, and short
// runs of those that loops repeat (an element's address and load, an
// operation and the move of its result, a count step and its branch, a test
// and the jump after it) become one instruction that does each step in
// order. A run's later instructions keep their places and codes (the joined
// one skips them), so every jump target stays where it was and a jump into
// a run's middle does the rest of it step by step; a jump only ends a run,
// and a branch ends one or is followed by a jump that does.

#include "orlin/ir/MirContext.h"

#include <cstdint>
#include <vector>

struct XOp {
    MIR_op_mode_t mode;
    MIR_type_t type; // memory operands
    uint8_t scale;
    uint32_t reg; // register; memory base
    uint32_t index;
    union {
        int64_t i; // integer, address of a reference, memory displacement, instruction index of a label
        float f;
        double d;
    };
};

struct XCall {
    MIR_proto* proto;
    MIR_func* direct; // an interpreted callee known at link
    void* address;    // a native callee known at link
    bool dynamic;     // the callee operand holds the address
    bool wide;        // every argument and result is 64 bits wide: nothing to narrow
    // Every argument an integer in a register or a constant, every result an
    // integer into a register: read and narrowed without asking their forms.
    bool plainInts;
    uint8_t nres;
    uint8_t nargs;
};

struct XInsn {
    uint16_t code; // an instruction code, or one of the interpreter's own below
    uint16_t nops;
    int32_t line;
    const XOp* ops; // the operands of a joined run follow each other
    const XCall* call;
};

struct MIRInterpCode {
    MIR_context_t ctx;
    bool wideArgs = true; // every argument 64 bits wide: copied as they come
    // How a value is narrowed to an argument's or a result's type: shifted
    // up and back down by that many bits (0 for the wide ones, floats and
    // doubles), with its sign or without.
    struct Narrowing {
        uint8_t shift;
        bool isSigned;
    };
    // By argument, as it is taken.
    std::vector<Narrowing> argNarrowing;
    // A function of one integer result returns a register's value through
    // a code of its own, narrowed so.
    bool oneIntResult = false;
    Narrowing resultNarrowing{0, true};
    std::vector<XInsn> insns;
    std::vector<XOp> ops;
    std::vector<XCall> calls;
    uint32_t nregs = 0;
};

// The two-operand integer operations with a form of their own (result,
// register, register or constant).
#define MIR_X_BINOPS(X)                                                                                      \
    X(ADD) X(ADDS) X(SUB) X(SUBS) X(MUL) X(MULS) X(DIV) X(DIVS) X(MOD) X(MODS) X(AND) X(ANDS) X(OR) X(XOR)
// The double operations with a form of their own (result, register,
// register).
#define MIR_X_DOUBLE_BINOPS(X) X(DADD) X(DSUB) X(DMUL) X(DDIV)
// The integer compare-and-branch codes with a form of their own (label,
// register, register or constant).
#define MIR_X_BRANCHES(X)                                                                                    \
    X(BEQ)                                                                                                   \
    X(BNE) X(BLT) X(BLE) X(BGT) X(BGE) X(BEQS) X(BNES) X(BLTS) X(BLES) X(BGTS) X(BGES) X(UBLT) X(UBLE)       \
        X(UBGT) X(UBGE)
// Loads into a register and stores of a register through a base register
// and a displacement (and an index, the X forms), by the memory type (64
// also stands for pointers).
#define MIR_X_LOADS(X)                                                                                       \
    X(I8, int8_t)                                                                                            \
    X(U8, uint8_t) X(I16, int16_t) X(U16, uint16_t) X(I32, int32_t) X(U32, uint32_t) X(I64, int64_t)
#define MIR_X_STORES(X) X(8, int8_t) X(16, int16_t) X(32, int32_t) X(64, int64_t)

enum XCode : uint16_t {
    // Ends a function that falls off its end: emitted code always returns.
    kXFallOff = MIR_INSN_BOUND,
    // The return of a register as a function's one integer result.
    kXRetR,
    // A debugger's line check before the first instruction of a line.
    kXLine,
    kXMovRR,
    kXMovRI,
    kXExt32RR,
    kXBtR,
    kXBfR,
#define MIR_X_ENUM_LOAD(name, type) kXLd##name, kXLdX##name,
    MIR_X_LOADS(MIR_X_ENUM_LOAD)
#undef MIR_X_ENUM_LOAD
#define MIR_X_ENUM_STORE(bits, type) kXSt##bits, kXStX##bits,
        MIR_X_STORES(MIR_X_ENUM_STORE)
#undef MIR_X_ENUM_STORE
    // A double between registers, and loaded and stored through a base
    // (and an index, the X forms).
    kXDMovRR,
    kXDLd,
    kXDLdX,
    kXDSt,
    kXDStX,
#define MIR_X_ENUM_DOUBLE_BIN(name) kX##name##RRR,
    MIR_X_DOUBLE_BINOPS(MIR_X_ENUM_DOUBLE_BIN)
#undef MIR_X_ENUM_DOUBLE_BIN
#define MIR_X_ENUM_BIN(name) kX##name##RRR, kX##name##RRI, kX##name##RRRMov, kX##name##RRIMov,
            MIR_X_BINOPS(MIR_X_ENUM_BIN)
#undef MIR_X_ENUM_BIN
#define MIR_X_ENUM_BRANCH(name)                                                                              \
    kX##name##RR, kX##name##RI, kXADDRRI##name##RR, kXADDSRRI##name##RR, kX##name##RRJmp, kX##name##RIJmp,
                MIR_X_BRANCHES(MIR_X_ENUM_BRANCH)
#undef MIR_X_ENUM_BRANCH
    // A loop's count step and its jump back to the head's test.
    kXADDRRIJmp,
    kXADDSRRIJmp,
    // Two 64-bit loads one after the other (a field's object, then its
    // field; a method table, then its entry).
    kXLd2I64,
    // A null test that jumps over its failure to a 64-bit load, which it
    // then does: most of an object's uses start with both.
    kXNonNullLdI64,
    // An index's range test: the index made 64 bits wide, the array's
    // length loaded, the branch over the failure when the index is below it.
    kXIndexTest,
    // An element's address: index times size, plus the elements' offset,
    // plus the array; then, in the second form, the element loaded.
    kXElem,
#define MIR_X_ENUM_ELEM_LOAD(name, type) kXElemLd##name,
    MIR_X_LOADS(MIR_X_ENUM_ELEM_LOAD)
#undef MIR_X_ENUM_ELEM_LOAD
    kXBound,
};

// Gives the decoded instructions their own codes and joins runs.
void MirSpecializeInterp(MIRInterpCode& code);
