#pragma once

// One function of a batch lowered onto asmjit's x86-64 compiler: the state
// of the lowering and its parts, which live in the files named after what
// they lower (MirLowerFacts: what the walk knows of the registers and
// labels; MirLowerOperands: operands into and out of registers;
// MirLowerCounts: reference counts; MirLowerIntegers: integer arithmetic and division by constants;
// MirLowerBranches: integer compares and jumps; MirLowerFloats: floating
// point; MirLowerCalls: calls, returns and the stack; MirLowerSumLoops: the
// vector form of summing loops). MirGen.cpp walks the function and drives
// the batch; MirBaseline writes tiered functions' first code through the
// assembler alone. These files are the only ones that include asmjit.
//
// The results follow the interpreter exactly: S forms compute in 32 bits and
// sign-extend, division by 0 gives 0, float-to-integer conversion saturates,
// narrow arguments and results are extended as their types say.

#include "orlin/ir/MirContext.h"
#include "orlin/ir/MirCountedObjects.h"
#include "orlin/ir/MirOptimizationLevel.h"
#include "orlin/ir/MirOptimize.h"
#include "orlin/ir/MirPassSupport.h"

#include <asmjit/x86.h>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace mir_lowering {

using namespace asmjit;

// asmjit's signatures take at most this many arguments; calls with more go
// through libffi, functions with more keep the interpreter's closure.
constexpr size_t kGenMaxArgs = Globals::kMaxFuncArgs;

inline TypeId TypeIdOf(MIR_type_t type) {
    if (type == MIR_T_F) return TypeId::kFloat32;
    if (type == MIR_T_D) return TypeId::kFloat64;
    return TypeId::kInt64;
}

inline bool IsFloatType(MIR_type_t type) {
    return type == MIR_T_F || type == MIR_T_D;
}

inline uint32_t ShiftOf(MIR_scale_t scale) {
    switch (scale) {
    case 2:
        return 1;
    case 4:
        return 2;
    case 8:
        return 3;
    default:
        return 0;
    }
}

// Called by generated code when a function with a result runs off its end.
[[noreturn]] void FellOffEnd(MIR_func* func);

// Floating compares: unordered operands make every relation false but
// "not equal". a < b is asked as b > a, so that the unordered case (carry
// set) fails the "above" conditions.
enum Relation { kEq, kNe, kLt, kLe, kGt, kGe };

// What an instruction code names, for both writers' walks: each gives
// false for a code of another kind.
// EQ to UGES: the condition and whether it is an S form.
bool IntCompareOf(MIR_insn_code_t code, x86::CondCode& cond, bool& narrow);
// FEQ to DGE and FBEQ to DBGE: the relation and whether it is a double.
bool FloatRelationOf(MIR_insn_code_t code, Relation& relation, bool& dbl);
// ADD, SUB, MUL, AND, OR and XOR and their S forms.
bool IntBinaryOf(MIR_insn_code_t code, InstId& inst, bool& narrow);
// LSH, RSH, URSH and their S forms.
bool ShiftInstOf(MIR_insn_code_t code, InstId& inst, bool& narrow);
// DIV, UDIV, MOD, UMOD and their S forms.
bool DivisionOf(MIR_insn_code_t code, bool& isSigned, bool& remainder, bool& narrow);
// FADD to DDIV.
bool FloatBinaryOf(MIR_insn_code_t code, InstId& inst, bool& dbl);
// EXT8 to UEXT32: the type the value is extended from.
bool ExtensionOf(MIR_insn_code_t code, MIR_type_t& type);

// The bytes a memory operand of the type reads or writes.
uint32_t WidthOf(MIR_type_t type);
// t = the value at m, extended as its integer type says.
void LoadAs(x86::Emitter& e, const x86::Gp& t, MIR_type_t type, const x86::Mem& m);
// v's low bytes into m, as many as its type holds.
void StoreAs(x86::Emitter& e, const x86::Mem& m, const x86::Gp& v, MIR_type_t type);

// After a float compare's flags: t = whether the relation holds, t and u
// cleared before the compare (clearing sets the flags).
void SetOnRelation(x86::Emitter& e, Relation relation, const x86::Gp& t, const x86::Gp& u);
// After a float compare's flags: a jump to target when the relation holds.
void JumpOnRelation(x86::Emitter& e, Relation relation, const Label& target);

// A function's labels. Only those a jump names get an assembler label;
// those a later jump goes back to (loop heads) are bound on a 32-byte
// boundary. Unaligned, the array loop of one program ran at 10 or at 13 ms
// depending on where its batch's code happened to fall.
struct LabelUse {
    Label label;
    bool passed = false;
    bool loopHead = false;
};

struct FunctionLabels : std::unordered_map<const MIR_insn*, LabelUse> {
    void Mark(BaseEmitter& e, const MIR_func* func);
    // The first label after instruction i that a jump names, or none.
    const MIR_insn* NextNamed(const MIR_func* func, size_t i) const;
    // The label a jump names; one of another function fails.
    Label Of(const MIR_func* func, const MIR_op_t& op) const;
};

// A function of the batch: its node (none for first code the assembler
// writes alone), and the label its callers in the batch call (a tiered
// function's entry, else the node's own).
struct BatchFunc {
    FuncNode* node;
    Label entry;
};
using Batch = std::unordered_map<const MIR_func*, BatchFunc>;

// The label the batch's callers call the function at; null for a function
// outside the batch.
inline const Label* BatchEntry(const Batch& batch, const MIR_func* func) {
    const auto found = batch.find(func);
    return found == batch.end() ? nullptr : &found->second.entry;
}

// The address a reference stands for, into t: a function of the batch by
// its label, any other item by its address. False for a prototype, which
// has none.
bool ItemAddress(x86::Emitter& e, const x86::Gp& t, MIR_context_t ctx, const Batch& batch, MIR_item_t item);

// How a function is lowered: with the shortcuts that follow the passes,
// and whether its loops count its heat down (the first code of a tiered
// function).
struct LoweringMode {
    bool optimizing;
    bool countsHeat;
};

class Lowering {
public:
    Lowering(x86::Compiler& cc, MIR_context_t ctx, MIR_func* func, const Batch& batch, LoweringMode mode)
        : cc(cc), ctx(ctx), func(func), node(batch.at(func).node), batch(batch), optimizing(mode.optimizing),
          countsHeat(mode.countsHeat) {}

    void Run();

    // What an integer branch jumps on: a compare of two operands, or (BT,
    // BF) a test of one against 0.
    struct IntTest {
        x86::CondCode cond;
        bool narrow;
        bool compares;
    };

    static bool IntTestOf(MIR_insn_code_t code, IntTest& test);

    // Sign- or zero-extends a value in place as a narrow type says.
    static void Normalize(x86::Emitter& e, const x86::Gp& v, MIR_type_t type);

private:
    x86::Compiler& cc;
    MIR_context_t ctx;
    MIR_func* func;
    FuncNode* node;
    const Batch& batch;
    std::vector<Operand> regs;
    FunctionLabels labels;
    // The failures put after the function's code, each with the label its
    // test jumps to: the positions of their straight-line code, the
    // failure call last.
    struct OutOfLineFailure {
        Label label;
        size_t first, last;
    };
    std::vector<OutOfLineFailure> outOfLine;
    // The label after a summing loop's branch back, bound when the walk
    // reaches that position.
    std::optional<std::pair<size_t, Label>> sumExit;
    // Per register, how many instructions write it (an argument is written
    // at entry), counted up to 2.
    std::vector<uint8_t> writes;
    // The passes' level also decides the lowering's own shortcuts.
    const bool optimizing;
    const bool countsHeat;
    // Per register, whether it always holds a sign-extended 32-bit value:
    // extending it again for a 32-bit argument or result is left out.
    std::vector<uint8_t> extended;

    // Per register, whether every instruction that reads it reads only its
    // low 32 bits (directly, or through moves into such registers): a
    // 32-bit result written there needs no sign extension. Such a register
    // no longer counts as extended.
    std::vector<uint8_t> lowHalf;

    // Made at its first use by Scratch().
    x86::Gp scratch;

    static bool IsNarrowType(MIR_type_t type);

    bool ReadsLowHalf(const MIR_insn* insn, size_t o) const;

    void FindLowHalfRegisters();

    bool IsLowHalf(const MIR_op_t& op) const;

    static MIR_reg_t Written(const MIR_insn* insn);

    void CountWrites();

    const MIR_insn* NextNamedLabel(size_t i) const { return labels.NextNamed(func, i); }

    x86::Gp NewGp();

    x86::Xmm NewXmm(bool dbl);

    const x86::Gp& Scratch();

    static bool IsImmediate(const MIR_op_t& op) { return op.mode == MIR_OP_INT || op.mode == MIR_OP_UINT; }

    static bool Reads(const MIR_op_t* op, MIR_reg_t reg);

    [[noreturn]] void Fail(const char* what) const { MIR_error("function %s: %s", func->name.c_str(), what); }

    bool MakesInDestination(const MIR_insn* insn) const;

    x86::Gp Result(const MIR_insn* insn) {
        return MakesInDestination(insn) ? Gp(insn->ops[0].u.reg) : NewGp();
    }

    x86::Xmm FResult(const MIR_insn* insn, bool dbl);
    void FloatMove(const MIR_op_t& dest, const MIR_op_t& source, bool dbl);

    const Operand& Reg(MIR_reg_t reg);

    x86::Gp Gp(MIR_reg_t reg) { return Reg(reg).as<x86::Gp>(); }
    x86::Xmm Xmm(MIR_reg_t reg) { return Reg(reg).as<x86::Xmm>(); }

    void Normalize(const x86::Gp& v, MIR_type_t type);

    bool IsExtended(const MIR_op_t& op, MIR_type_t type) const;

    void IntoNormalized(const x86::Gp& t, const MIR_op_t& op, MIR_type_t type);

    x86::Mem Address(const MIR_mem_t& mem, uint32_t size);

    void ItemValue(const x86::Gp& t, MIR_item_t item);

    void Load(const x86::Gp& t, const MIR_mem_t& mem);

    void Into(const x86::Gp& t, const MIR_op_t& op);

    x86::Gp In(const MIR_op_t& op);

    x86::Gp Copy(const MIR_op_t& op);

    Operand Src(const MIR_op_t& op, bool narrow);

    void Out(const MIR_op_t& op, const x86::Gp& v);

    void Move(const MIR_op_t& dest, const MIR_op_t& source);

    x86::Xmm FIn(const MIR_op_t& op, bool dbl);

    void FInto(const x86::Xmm& t, const MIR_op_t& op, bool dbl);

    void FOut(const MIR_op_t& op, const x86::Xmm& v, bool dbl);

    void IntBinary(const MIR_insn* insn, InstId inst, bool narrow);

    void OutResult(const MIR_op_t& dest, const x86::Gp& t, bool narrow);

    bool InOneInstruction(InstId inst, const x86::Gp& t, const MIR_op_t& a, const MIR_op_t& b, bool narrow,
                          bool overA);

    void Shift(const MIR_insn* insn, InstId inst, bool narrow);

    void Divide(const MIR_insn* insn, bool isSigned, bool remainder, bool narrow);

    void DivideByConstant(const MIR_insn* insn, bool isSigned, bool remainder, bool narrow);

    void RemainderFromQuotient(const x86::Gp& q, const x86::Gp& a, int32_t by);

    void SignedDivideByConstant(const MIR_insn* insn, int32_t by, bool remainder);

    void UnsignedDivideByConstant(const MIR_insn* insn, uint32_t by, bool remainder);

    void RemainderFromQuotient64(const x86::Gp& q, const x86::Gp& a, int64_t by);

    void SignedDivideByConstant64(const MIR_insn* insn, int64_t by, bool remainder);

    void UnsignedDivideByConstant64(const MIR_insn* insn, uint64_t by, bool remainder);

    void Compare(const MIR_insn* insn, x86::CondCode cond, bool narrow);

    void IntJump(const MIR_insn* insn, const IntTest& test, const Label& target);

    void FloatFlags(const MIR_insn* insn, Relation relation, bool dbl);

    void FloatCompare(const MIR_insn* insn, Relation relation, bool dbl);

    void FloatBranch(const MIR_insn* insn, Relation relation, bool dbl);

    void FloatBinary(const MIR_insn* insn, InstId inst, bool dbl);

    void Negate(const MIR_insn* insn, bool dbl);

    void UnsignedToFloat(const MIR_insn* insn, bool dbl);

    void FloatToInt(const MIR_insn* insn, bool dbl);

    void Extend(const MIR_insn* insn, MIR_type_t type);

    Label LabelOf(const MIR_op_t& op) const { return labels.Of(func, op); }

    Operand CallTarget(const MIR_op_t& callee);

    void CallSpread(const MIR_insn* insn, MIR_proto* proto);

    void SquareRoot(const MIR_insn* insn);
    static bool CallsEntry(const MIR_insn* insn, const void* entry);
    x86::Gp ObjectStart(const x86::Gp& v);
    void InlineAddRef(const MIR_insn* insn);
    void InlineRelease(const MIR_insn* insn);

    void Call(const MIR_insn* insn);

    void Return(const MIR_insn* insn);

    // A loop whose turns only add the elements of an array into a register:
    //     H: MOV e, [b + i * s + d]; ADDS acc, acc, e; [L:] ADD i, i, 1; BLT H, i, n
    // (ADD and 64-bit elements for a long total; e read nowhere else).
    struct SumLoop {
        MIR_reg_t acc, index, end, element;
        MIR_mem_t mem;
        bool wide;
        size_t branch;
    };

    static bool IsReg(const MIR_op_t& op) { return op.mode == MIR_OP_REG; }

    bool FindSumLoop(size_t head, SumLoop& loop) const;

    static bool IsRegOp(const MIR_op_t& op, MIR_reg_t reg) {
        return op.mode == MIR_OP_REG && op.u.reg == reg;
    }
    static bool IsIntOne(const MIR_op_t& op) { return IsImmediate(op) && op.u.i == 1; }

    bool ReadsElsewhere(MIR_reg_t reg, const MIR_insn* reader) const;

    static bool IsCallCode(const MIR_insn* insn) {
        return insn->code == MIR_CALL || insn->code == MIR_INLINE;
    }

    void VectorSum(const SumLoop& loop);

    void ReturnUnreached();

    void CountHeat();

    void FallOff();

    void Alloca(const MIR_insn* insn);

    void Switch(const MIR_insn* insn);

    void Insn(const MIR_insn* insn);

    template <typename Writer> friend void LowerByCode(Writer& writer, const MIR_insn* insn);
};

// The codes of arithmetic, compares and branches, by the shared tables,
// onto a writer's own forms of them (the compiler's lowering, the
// assembler's first code).
template <typename Writer> void LowerByCode(Writer& writer, const MIR_insn* insn) {
    const MIR_insn_code_t code = insn->code;
    InstId inst;
    bool narrow, dbl, isSigned, remainder;
    x86::CondCode cond;
    Relation relation;
    MIR_type_t from;
    Lowering::IntTest test;
    if (ExtensionOf(code, from)) {
        writer.Extend(insn, from);
    } else if (IntBinaryOf(code, inst, narrow)) {
        writer.IntBinary(insn, inst, narrow);
    } else if (ShiftInstOf(code, inst, narrow)) {
        writer.Shift(insn, inst, narrow);
    } else if (DivisionOf(code, isSigned, remainder, narrow)) {
        writer.Divide(insn, isSigned, remainder, narrow);
    } else if (FloatBinaryOf(code, inst, dbl)) {
        writer.FloatBinary(insn, inst, dbl);
    } else if (IntCompareOf(code, cond, narrow)) {
        writer.Compare(insn, cond, narrow);
    } else if (FloatRelationOf(code, relation, dbl)) {
        if (code > MIR_JMP)
            writer.FloatBranch(insn, relation, dbl);
        else
            writer.FloatCompare(insn, relation, dbl);
    } else if (Lowering::IntTestOf(code, test)) {
        writer.IntJump(insn, test, writer.LabelOf(insn->ops[0]));
    } else {
        writer.Fail("instruction that has no machine form");
    }
}

} // namespace mir_lowering
