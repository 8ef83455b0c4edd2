// Machine code against the interpreter, its oracle: every instruction code
// the verifier accepts on edge values, with register, immediate and memory
// operands; calls into and out of generated code; the code memory, its
// ranges and the generator's errors.

#include "MirTestSupport.h"
#include "orlin/ir/MirCountedObjects.h"
#include "orlin/ir/MirOptimizationLevel.h"
#include "platform/tests/ProcessMapping.h"

#include <sys/resource.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <thread>

using mirtest::MirTest;
using mirtest::Natives;

namespace {

// Both operands and immediates come from this table. Several entries differ only above bit 31:
// 0x100000005 is 5 in its low 32 bits and 0x100000000 is 0 there, so 32-bit and 64-bit codes part
// on them. Pairs include zero divisors and the minimum divided by -1, where both sides must give
// the same answer instead of trapping.
const int64_t kInts[] = {0, 1, -1, 2, 5, -7, 31, 32, 63, 64, 0x7fffffff, -0x80000000LL, 0x100000000LL, 0x100000005LL,
                         std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min()};
// Signed zeros, NaN, infinities and magnitudes past the integer ranges: 9.3e18 is above the int64
// maximum of about 9.22e18, and 1.8e19 is still below 2^64. 1e-310 is subnormal as a double and
// becomes 0 when Val casts it to float.
const double kDoubles[] = {0.0, -0.0, 1.5, -2.25, 3.0, 0.1, std::nan(""), INFINITY, -INFINITY, 1e30, 9.3e18, -9.3e18,
                           1.8e19, 1e-310, -1e300};

// kImmediate replaces the second operand only, since the first stays in a register. Unary has no
// second operand, so it treats whatever is not kMemory as registers.
enum Form { kRegisters, kImmediate, kMemory };

// Bits are compared because == would take -0.0 and 0.0 for the same value. NaNs are let through
// first, since two NaNs may differ in sign or payload and still be the same answer.
bool SameFloat(double a, double b) {
    if (std::isnan(a) && std::isnan(b)) return true;
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameFloat(float a, float b) {
    if (std::isnan(a) && std::isnan(b)) return true;
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Letters other than 'f' and 'd' give the integer type, so a mistyped class letter quietly builds
// an integer function.
MIR_type_t ClassType(char c) { return c == 'f' ? MIR_T_F : c == 'd' ? MIR_T_D : MIR_T_I64; }

} // namespace

// The builders need an open module, and each closes its function before it returns the item. A
// test therefore makes its functions first, calls Link once, and only then hands the items to
// Agree, which runs them.
class MirGenTest : public MirTest {
protected:
    // Goes up for each name made and is not reset between modules, so one code built in several
    // forms never gives two functions the same name within a test.
    int counter = 0;

    // Linked for machine code as the script world links, unless the run
    // is the interpreter's.
    MirGenTest() { linkInterface = mirtest::Interpreting() ? nullptr : mirtest::GenInterface(); }

    // Returned by value: callers keep the string in a local while they pass its c_str() on,
    // because a pointer into the temporary would dangle after the statement.
    std::string Name(MIR_insn_code_t code, const char* tag) {
        return std::string(MIR_insn_name(code)) + "_" + tag + "_" + std::to_string(counter++);
    }

    // The value travels as a double, which holds integers exactly only up to 2^53. Integer tests
    // with wider constants therefore build their operand with I() directly. For class 'i' a
    // fraction is cut: 1.5 gives 1.
    MIR_op_t Imm(char c, double value) {
        if (c == 'f') return F(static_cast<float>(value));
        if (c == 'd') return D(value);
        return I(static_cast<int64_t>(value));
    }

    // f(a, b) = code(a, b): operands of class src ('i', 'f', 'd'), a result
    // of class dst; b an immediate in the immediate form, every operand in
    // memory in the memory form.
    MIR_item_t Binary(MIR_insn_code_t code, char src, char dst, Form form, MIR_op_t immediate = {}) {
        // The parameters are registers 1 and 2 in order, which is why the bodies name them by
        // number. Registers made with Reg are named by what it returns.
        const std::string name = Name(code, "bin");
        const MIR_type_t st = ClassType(src), dt = ClassType(dst);
        MIR_item_t f = Func(name.c_str(), {dt}, {{st, "a"}, {st, "b"}});
        const MIR_reg_t r = Reg(f, "r", dt);
        if (form == kRegisters) {
            Emit(f, code, {R(r), R(1), R(2)});
        } else if (form == kImmediate) {
            // The second parameter stays in the signature but is not read, so Agree can call this
            // form with the same two-argument type as the others.
            Emit(f, code, {R(r), R(1), immediate});
        } else {
            const MIR_reg_t p = Reg(f, "p");
            // Three slots of 8 bytes: a at 0, b at 8, the result at 16. A float fills only the
            // first 4 bytes of its slot, so one layout serves each class.
            Emit(f, MIR_ALLOCA, {R(p), I(24)});
            // Operands are stored with the move of the source class and the result is loaded with
            // that of the result class. They differ for comparisons: a double comparison stores
            // with MIR_DMOV and loads its integer answer with MIR_MOV.
            const MIR_insn_code_t mov = src == 'f' ? MIR_FMOV : src == 'd' ? MIR_DMOV : MIR_MOV;
            const MIR_insn_code_t back = dst == 'f' ? MIR_FMOV : dst == 'd' ? MIR_DMOV : MIR_MOV;
            Emit(f, mov, {Mem(st, 0, p), R(1)});
            Emit(f, mov, {Mem(st, 8, p), R(2)});
            // All three operands are memory over one base register, so the generator has to find
            // registers for the loads and the store itself.
            Emit(f, code, {Mem(dt, 16, p), Mem(st, 0, p), Mem(st, 8, p)});
            Emit(f, back, {R(r), Mem(dt, 16, p)});
        }
        Ret(f, {R(r)});
        End();
        return f;
    }

    // f(a, b) = 1 when the branch is taken, else 0.
    MIR_item_t Branch(MIR_insn_code_t code, char src, Form form, MIR_op_t immediate = {}) {
        const std::string name = Name(code, "br");
        const MIR_type_t st = ClassType(src);
        MIR_item_t f = Func(name.c_str(), {MIR_T_I64}, {{st, "a"}, {st, "b"}});
        // The label exists before it is placed because the branch names it first; Place below
        // fixes where it stands.
        MIR_label_t taken = MIR_new_label(ctx);
        if (form == kMemory) {
            const MIR_reg_t p = Reg(f, "p");
            Emit(f, MIR_ALLOCA, {R(p), I(16)});
            const MIR_insn_code_t mov = src == 'f' ? MIR_FMOV : src == 'd' ? MIR_DMOV : MIR_MOV;
            Emit(f, mov, {Mem(st, 0, p), R(1)});
            Emit(f, mov, {Mem(st, 8, p), R(2)});
            Emit(f, code, {L(taken), Mem(st, 0, p), Mem(st, 8, p)});
        } else {
            Emit(f, code, {L(taken), R(1), form == kImmediate ? immediate : R(2)});
        }
        // Falling through the branch reaches this return, so a branch that is wrongly not taken
        // shows as 0 against the interpreter's 1, and the reverse.
        Ret(f, {I(0)});
        Place(f, taken);
        Ret(f, {I(1)});
        End();
        return f;
    }

    // f(a) = code(a), from class src to class dst; the operand in memory in
    // the memory form.
    MIR_item_t Unary(MIR_insn_code_t code, char src, char dst, Form form) {
        const std::string name = Name(code, "un");
        const MIR_type_t st = ClassType(src), dt = ClassType(dst);
        MIR_item_t f = Func(name.c_str(), {dt}, {{st, "a"}});
        const MIR_reg_t r = Reg(f, "r", dt);
        if (form == kMemory) {
            const MIR_reg_t p = Reg(f, "p");
            // Operand at 0, result at 8. Keeping them apart matters when the classes differ in
            // width: MIR_F2D reads 4 bytes and writes 8.
            Emit(f, MIR_ALLOCA, {R(p), I(16)});
            Emit(f, src == 'f' ? MIR_FMOV : src == 'd' ? MIR_DMOV : MIR_MOV, {Mem(st, 0, p), R(1)});
            Emit(f, code, {Mem(dt, 8, p), Mem(st, 0, p)});
            Emit(f, dst == 'f' ? MIR_FMOV : dst == 'd' ? MIR_DMOV : MIR_MOV, {R(r), Mem(dt, 8, p)});
        } else {
            Emit(f, code, {R(r), R(1)});
        }
        Ret(f, {R(r)});
        End();
        return f;
    }

    // Integers have a parameter of their own because a double cannot carry them all: the int64
    // maximum would round to 2^63. Only the parameter that fits the class is read.
    static MirValue Val(char c, double value, int64_t integer) {
        MirValue v{};
        if (c == 'f') v.f = static_cast<float>(value);
        else if (c == 'd') v.d = value;
        else v.i = integer;
        return v;
    }

    // Runs f both ways on the arguments (class src), compares the results
    // (class dst); false with a message when they differ.
    ::testing::AssertionResult Agree(MIR_item_t f, char src, char dst, const std::vector<MirValue>& args) {
        // The interpreter's answer is taken first and is the reference. Integer arguments and
        // results go through the same union, so args must have been made by Val with the class
        // given as src.
        MirValue expected{};
        MIR_interp_arr(ctx, f, &expected, args.size(), args.data());
        // Asked for again on each argument set. The returned address is cast below to the exact C
        // type of the function, because integers and floating values travel in different registers
        // and a wrong cast would read the wrong one.
        void* entry = MIR_gen(ctx, 0, f);
        MirValue got{};
        // The argument count picks the signature. With one argument all nine pairs of the three
        // classes are covered; the conditions exclude each other, so exactly one call is made.
        if (args.size() == 1) {
            if (src == 'i' && dst == 'i') got.i = reinterpret_cast<int64_t (*)(int64_t)>(entry)(args[0].i);
            if (src == 'i' && dst == 'f') got.f = reinterpret_cast<float (*)(int64_t)>(entry)(args[0].i);
            if (src == 'i' && dst == 'd') got.d = reinterpret_cast<double (*)(int64_t)>(entry)(args[0].i);
            if (src == 'f' && dst == 'i') got.i = reinterpret_cast<int64_t (*)(float)>(entry)(args[0].f);
            if (src == 'd' && dst == 'i') got.i = reinterpret_cast<int64_t (*)(double)>(entry)(args[0].d);
            if (src == 'f' && dst == 'f') got.f = reinterpret_cast<float (*)(float)>(entry)(args[0].f);
            if (src == 'd' && dst == 'd') got.d = reinterpret_cast<double (*)(double)>(entry)(args[0].d);
            if (src == 'f' && dst == 'd') got.d = reinterpret_cast<double (*)(float)>(entry)(args[0].f);
            if (src == 'd' && dst == 'f') got.f = reinterpret_cast<float (*)(double)>(entry)(args[0].d);
        } else {
            // With two arguments an integer source is taken to have an integer result. Of the
            // floating sources only same-class and integer results have a line; a new mixed pair
            // needs one here, or got keeps its zero and no code is run.
            if (src == 'i') got.i = reinterpret_cast<int64_t (*)(int64_t, int64_t)>(entry)(args[0].i, args[1].i);
            if (src == 'f' && dst == 'i') got.i = reinterpret_cast<int64_t (*)(float, float)>(entry)(args[0].f, args[1].f);
            if (src == 'd' && dst == 'i') got.i = reinterpret_cast<int64_t (*)(double, double)>(entry)(args[0].d, args[1].d);
            if (src == 'f' && dst == 'f') got.f = reinterpret_cast<float (*)(float, float)>(entry)(args[0].f, args[1].f);
            if (src == 'd' && dst == 'd') got.d = reinterpret_cast<double (*)(double, double)>(entry)(args[0].d, args[1].d);
        }
        // Integers are compared over all 64 bits, also for the 32-bit codes, so both sides must
        // fill the upper half of the result alike.
        const bool same = dst == 'f' ? SameFloat(expected.f, got.f)
                          : dst == 'd' ? SameFloat(expected.d, got.d)
                                       : expected.i == got.i;
        if (same) return ::testing::AssertionSuccess();
        std::ostringstream text;
        text << f->u.func->name << "(";
        for (size_t i = 0; i < args.size(); ++i) {
            if (i) text << ", ";
            if (src == 'f') text << args[i].f;
            else if (src == 'd') text << args[i].d;
            else text << args[i].i;
        }
        text << "): interpreter ";
        if (dst == 'f') text << expected.f << ", machine code " << got.f;
        else if (dst == 'd') text << expected.d << ", machine code " << got.d;
        else text << expected.i << ", machine code " << got.i;
        return ::testing::AssertionFailure() << text.str();
    }

    // Both floating classes share one table; for 'f' each entry is narrowed by Val. That gives 16
    // values for integers and 15 for floats or doubles.
    std::vector<MirValue> Values(char c) {
        std::vector<MirValue> values;
        if (c == 'i') {
            for (int64_t v : kInts) values.push_back(Val(c, 0, v));
        } else {
            for (double v : kDoubles) values.push_back(Val(c, v, 0));
        }
        return values;
    }

    // f agrees both ways on every pair of the table's values of class src.
    void ExpectAgreementOnPairs(MIR_item_t f, char src, char dst) {
        // Each ordered pair is run, a value with itself included: 256 runs for integers, 225
        // otherwise. EXPECT lets the rest go on after a disagreement, so one run shows every
        // failing pair.
        const std::vector<MirValue> values = Values(src);
        for (const MirValue& a : values)
            for (const MirValue& b : values)
                EXPECT_TRUE(Agree(f, src, dst, {a, b}));
    }
};

TEST_F(MirGenTest, IntegerCodesAgreeWithTheInterpreterInEveryOperandForm) {
    const MIR_insn_code_t codes[] = {
        MIR_ADD, MIR_ADDS, MIR_SUB,  MIR_SUBS, MIR_MUL,  MIR_MULS, MIR_DIV,  MIR_DIVS, MIR_UDIV, MIR_UDIVS, MIR_MOD,
        MIR_MODS, MIR_UMOD, MIR_UMODS, MIR_AND, MIR_ANDS, MIR_OR,   MIR_ORS,  MIR_XOR,  MIR_XORS, MIR_LSH,   MIR_LSHS,
        MIR_RSH, MIR_RSHS, MIR_URSH, MIR_URSHS, MIR_EQ,  MIR_EQS,  MIR_NE,   MIR_NES,  MIR_LT,   MIR_LTS,   MIR_ULT,
        MIR_ULTS, MIR_LE,  MIR_LES,  MIR_ULE,  MIR_ULES, MIR_GT,   MIR_GTS,  MIR_UGT,  MIR_UGTS, MIR_GE,    MIR_GES,
        MIR_UGE, MIR_UGES};
    // The functions of a test share one module and one Link, since they must all be complete
    // before any can run. Here 46 codes with 18 functions each, two plain forms and 16 immediates,
    // make 828.
    Module("int_codes");
    struct Made {
        MIR_item_t f;
        // Handed to Agree as b although the function does not read it, so that a failure message
        // names the constant that was built in.
        int64_t immediate; // the b of the immediate form
        bool hasImmediate;
    };
    std::vector<Made> made;
    for (MIR_insn_code_t code : codes) {
        made.push_back({Binary(code, 'i', 'i', kRegisters), 0, false});
        made.push_back({Binary(code, 'i', 'i', kMemory), 0, false});
        // One function for each constant, because an immediate is part of the code. The generator
        // may choose another encoding for each: 5 fits 8 bits, 0x7fffffff needs 32 and 0x100000005
        // more than 32.
        for (int64_t b : kInts) made.push_back({Binary(code, 'i', 'i', kImmediate, I(b)), b, true});
    }
    Link();
    for (const Made& m : made) {
        for (int64_t a : kInts) {
            if (m.hasImmediate) {
                EXPECT_TRUE(Agree(m.f, 'i', 'i', {Val('i', 0, a), Val('i', 0, m.immediate)}));
                continue;
            }
            for (int64_t b : kInts) EXPECT_TRUE(Agree(m.f, 'i', 'i', {Val('i', 0, a), Val('i', 0, b)}));
        }
    }
}

// The generator writes a result straight into its destination register
// when no operand still to be read is that register: a destination that is
// also an operand, or the base of the memory operands, must still see the
// operands' old values, also when a move takes the result there.
TEST_F(MirGenTest, ResultsOverTheirOwnOperandsAgreeWithTheInterpreter) {
    // Codes whose operands may change places stand beside those where they may not, with shifts,
    // divisions, comparisons and one-operand codes, because each group may reach its destination
    // by another route.
    const MIR_insn_code_t codes[] = {MIR_ADD,  MIR_ADDS, MIR_MUL,  MIR_MULS, MIR_SUB,  MIR_SUBS, MIR_LSH,
                                     MIR_RSHS, MIR_URSH, MIR_DIV,  MIR_MODS, MIR_UDIV, MIR_UMODS, MIR_LT,
                                     MIR_ULES, MIR_EQS,  MIR_NEG,  MIR_NEGS, MIR_EXT8, MIR_EXT32, MIR_UEXT32};
    // The names say what the result overwrites: a, b, or the pointer both operands are loaded
    // through. The ThroughMove kinds compute into a fresh register and move it there;
    // kReadAfterMove reads that fresh register again afterwards.
    enum Over { kFirst, kSecond, kBase, kFirstAndConstant, kSecondThroughMove, kBaseThroughMove, kReadAfterMove };
    Module("overwritten");
    std::vector<std::pair<MIR_item_t, Over>> made;
    for (MIR_insn_code_t code : codes) {
        const bool unary =
            code == MIR_NEG || code == MIR_NEGS || code == MIR_EXT8 || code == MIR_EXT32 || code == MIR_UEXT32;
        for (Over over :
             {kFirst, kSecond, kBase, kFirstAndConstant, kSecondThroughMove, kBaseThroughMove, kReadAfterMove}) {
            // A one-operand code has no b to overwrite or replace by a constant.
            // kSecondThroughMove stays, because there register 2 is only the target of the move.
            if (unary && (over == kSecond || over == kFirstAndConstant)) continue;
            const std::string name = Name(code, "over");
            MIR_item_t f = Func(name.c_str(), {MIR_T_I64}, {{MIR_T_I64, "a"}, {MIR_T_I64, "b"}});
            // Subtraction shows why register 2 is hard: for a = 5 and b = 2 the answer 3 must land
            // in register 2. Copying a there first would destroy b and give 5 - 5 = 0.
            MIR_reg_t result = over == kSecond || over == kSecondThroughMove ? 2 : 1;
            const bool base = over == kBase || over == kBaseThroughMove;
            if (base) {
                // The pointer's own register becomes the result. Both loads must be done before it
                // is written, or the second would use a number as its address; after the operation
                // the block can no longer be reached through it.
                result = Reg(f, "p");
                Emit(f, MIR_ALLOCA, {R(result), I(16)});
                Emit(f, MIR_MOV, {Mem(MIR_T_I64, 0, result), R(1)});
                Emit(f, MIR_MOV, {Mem(MIR_T_I64, 8, result), R(2)});
            }
            const MIR_op_t a = base ? Mem(MIR_T_I64, 0, result) : R(1);
            const MIR_op_t b = base ? Mem(MIR_T_I64, 8, result) : over == kFirstAndConstant ? I(-3) : R(2);
            const bool moved = over == kSecondThroughMove || over == kBaseThroughMove || over == kReadAfterMove;
            // Without a move this is the result register itself. With one it is a register that
            // dies at the move, unless kReadAfterMove reads it, so the generator may compute
            // straight into the final place only in the first case.
            const MIR_reg_t written = moved ? Reg(f, "t") : result;
            if (unary) Emit(f, code, {R(written), a});
            else Emit(f, code, {R(written), a, b});
            if (moved) Emit(f, MIR_MOV, {R(result), R(written)});
            // Result and t hold the same value after the move, so the answer is 0 when both
            // survived: 2 + 5 gives 7, and 7 ^ 7 = 0. If t had been dropped because the result
            // went straight to its destination, a nonzero value would show it.
            if (over == kReadAfterMove) Emit(f, MIR_XOR, {R(result), R(result), R(written)});
            Ret(f, {R(result)});
            End();
            made.push_back({f, over});
        }
    }
    Link();
    for (const auto& [f, over] : made)
        for (int64_t a : kInts)
            for (int64_t b : kInts) EXPECT_TRUE(Agree(f, 'i', 'i', {Val('i', 0, a), Val('i', 0, b)}));
}

TEST_F(MirGenTest, BranchesAgreeWithTheInterpreter) {
    const MIR_insn_code_t ints[] = {MIR_BEQ,  MIR_BEQS,  MIR_BNE,  MIR_BNES,  MIR_BLT,  MIR_BLTS, MIR_UBLT, MIR_UBLTS,
                                    MIR_BLE,  MIR_BLES,  MIR_UBLE, MIR_UBLES, MIR_BGT,  MIR_BGTS, MIR_UBGT, MIR_UBGTS,
                                    MIR_BGE,  MIR_BGES,  MIR_UBGE, MIR_UBGES};
    // The tables pair these with NaN. Under IEEE rules "less" and "greater or equal" are then both
    // false, so neither may be generated as the plain opposite of the other.
    const MIR_insn_code_t floats[] = {MIR_FBEQ, MIR_FBNE, MIR_FBLT, MIR_FBLE, MIR_FBGT, MIR_FBGE};
    const MIR_insn_code_t doubles[] = {MIR_DBEQ, MIR_DBNE, MIR_DBLT, MIR_DBLE, MIR_DBGT, MIR_DBGE};
    Module("branches");
    std::vector<std::pair<MIR_item_t, char>> made;
    for (MIR_insn_code_t code : ints)
        for (Form form : {kRegisters, kMemory}) made.push_back({Branch(code, 'i', form), 'i'});
    for (MIR_insn_code_t code : floats)
        for (Form form : {kRegisters, kMemory}) made.push_back({Branch(code, 'f', form), 'f'});
    for (MIR_insn_code_t code : doubles)
        for (Form form : {kRegisters, kMemory}) made.push_back({Branch(code, 'd', form), 'd'});
    // These test one value, so they need functions of one parameter instead of Branch's two.
    // 0x100000000 separates the widths: it is nonzero over 64 bits and zero in its low 32.
    const MIR_insn_code_t tests[] = {MIR_BT, MIR_BTS, MIR_BF, MIR_BFS};
    std::vector<MIR_item_t> conditional;
    for (MIR_insn_code_t code : tests) {
        const std::string name = Name(code, "test");
        MIR_item_t f = Func(name.c_str(), {MIR_T_I64}, {{MIR_T_I64, "a"}});
        MIR_label_t taken = MIR_new_label(ctx);
        Emit(f, code, {L(taken), R(1)});
        Ret(f, {I(0)});
        Place(f, taken);
        Ret(f, {I(1)});
        End();
        conditional.push_back(f);
    }
    Link();
    // The second member is the operand class; a branch function's result is the integer 0 or 1
    // whatever it compares.
    for (const auto& [f, c] : made)
        ExpectAgreementOnPairs(f, c, 'i');
    for (MIR_item_t f : conditional)
        for (const MirValue& a : Values('i'))
            EXPECT_TRUE(Agree(f, 'i', 'i', {a}));
}

TEST_F(MirGenTest, FloatAndDoubleCodesAgreeWithTheInterpreter) {
    // Arithmetic keeps its class while comparisons give an integer, so each row carries both
    // letters for Binary to choose the moves and for Agree to choose the call.
    const struct {
        MIR_insn_code_t code;
        char src, dst;
    } codes[] = {{MIR_FADD, 'f', 'f'}, {MIR_FSUB, 'f', 'f'}, {MIR_FMUL, 'f', 'f'}, {MIR_FDIV, 'f', 'f'},
                 {MIR_DADD, 'd', 'd'}, {MIR_DSUB, 'd', 'd'}, {MIR_DMUL, 'd', 'd'}, {MIR_DDIV, 'd', 'd'},
                 {MIR_FEQ, 'f', 'i'},  {MIR_FNE, 'f', 'i'},  {MIR_FLT, 'f', 'i'},  {MIR_FLE, 'f', 'i'},
                 {MIR_FGT, 'f', 'i'},  {MIR_FGE, 'f', 'i'},  {MIR_DEQ, 'd', 'i'},  {MIR_DNE, 'd', 'i'},
                 {MIR_DLT, 'd', 'i'},  {MIR_DLE, 'd', 'i'},  {MIR_DGT, 'd', 'i'},  {MIR_DGE, 'd', 'i'}};
    Module("float_codes");
    struct Made {
        MIR_item_t f;
        char src, dst;
    };
    std::vector<Made> made;
    for (const auto& c : codes) {
        for (Form form : {kRegisters, kMemory}) made.push_back({Binary(c.code, c.src, c.dst, form), c.src, c.dst});
        // 1.5 is exact as float and as double, so narrowing adds no difference of its own. The
        // function ignores b, hence the pair loop repeats each a with the same constant.
        made.push_back({Binary(c.code, c.src, c.dst, kImmediate, Imm(c.src, 1.5)), c.src, c.dst});
    }
    Link();
    for (const Made& m : made)
        ExpectAgreementOnPairs(m.f, m.src, m.dst);
}

// A float result over its own first operand is made in place (a sum kept
// round a loop), and a float move into a register loads straight into it:
// each form, with the other operand the result too, in memory, or a
// register the move wrote before.
TEST_F(MirGenTest, FloatResultsOverTheirOwnOperandsAgreeWithTheInterpreter) {
    const MIR_insn_code_t codes[] = {MIR_FSUB, MIR_FDIV, MIR_FNEG, MIR_DADD,
                                     MIR_DSUB, MIR_DMUL, MIR_DDIV, MIR_DNEG};
    // kBoth makes register 1 the result and both operands; kFirstWithMemory takes b from the stack
    // block; kMovedTwice rewrites b's register before it is used. The order of operands counts:
    // with a = 1.5 and b = 3, a - b over b is -1.5, but 0 if a is copied over b first.
    enum Over { kFirst, kSecond, kBoth, kFirstWithMemory, kMovedTwice };
    Module("float_overwritten");
    struct Made {
        MIR_item_t f;
        char c;
    };
    std::vector<Made> made;
    for (MIR_insn_code_t code : codes) {
        const bool unary = code == MIR_FNEG || code == MIR_DNEG;
        const char c = code == MIR_FSUB || code == MIR_FDIV || code == MIR_FNEG ? 'f' : 'd';
        const MIR_type_t type = ClassType(c);
        const MIR_insn_code_t mov = c == 'f' ? MIR_FMOV : MIR_DMOV;
        for (Over over : {kFirst, kSecond, kBoth, kFirstWithMemory, kMovedTwice}) {
            // Negation has no second operand, so the other four kinds would repeat the first or
            // have nothing to vary. That leaves six codes of five functions and two of one: 32 in
            // all.
            if (unary && over != kFirst) continue;
            const std::string name = Name(code, "fover");
            MIR_item_t f = Func(name.c_str(), {type}, {{type, "a"}, {type, "b"}});
            const MIR_reg_t result = over == kSecond ? 2 : 1;
            // With kBoth the operation works on a alone: a - a is 0 for finite values but NaN for
            // an infinity, and a / a is NaN for zero. An in-place form must not shorten these to a
            // constant.
            MIR_op_t b = over == kBoth ? R(1) : R(2);
            if (over == kFirstWithMemory || over == kMovedTwice) {
                const MIR_reg_t p = Reg(f, "p");
                Emit(f, MIR_ALLOCA, {R(p), I(16)});
                Emit(f, mov, {Mem(type, 8, p), R(2)});
                b = Mem(type, 8, p);
                if (over == kMovedTwice) {
                    // b's register takes the stored value back, over itself.
                    Emit(f, mov, {R(2), Mem(type, 8, p)});
                    // A move of a register onto itself must leave the value as it is, also when
                    // the generator drops the instruction.
                    Emit(f, mov, {R(2), R(2)});
                    b = R(2);
                }
            }
            if (unary)
                Emit(f, code, {R(result), R(1)});
            else
                Emit(f, code, {R(result), R(1), b});
            Ret(f, {R(result)});
            End();
            made.push_back({f, c});
        }
    }
    Link();
    for (const Made& m : made)
        ExpectAgreementOnPairs(m.f, m.c, m.c);
}

TEST_F(MirGenTest, ConversionsExtensionsAndNegationsAgreeWithTheInterpreter) {
    // Conversions into integers get NaN, infinities and values such as 9.3e18 that no int64 holds.
    // The answer there is whatever the interpreter gives, so the machine instruction's own result
    // may need correcting.
    const struct {
        MIR_insn_code_t code;
        char src, dst;
    } codes[] = {{MIR_I2F, 'i', 'f'},   {MIR_I2D, 'i', 'd'},    {MIR_UI2F, 'i', 'f'},   {MIR_UI2D, 'i', 'd'},
                 {MIR_F2I, 'f', 'i'},   {MIR_D2I, 'd', 'i'},    {MIR_F2D, 'f', 'd'},    {MIR_D2F, 'd', 'f'},
                 {MIR_EXT8, 'i', 'i'},  {MIR_EXT16, 'i', 'i'},  {MIR_EXT32, 'i', 'i'},  {MIR_UEXT8, 'i', 'i'},
                 {MIR_UEXT16, 'i', 'i'}, {MIR_UEXT32, 'i', 'i'}, {MIR_NEG, 'i', 'i'},   {MIR_NEGS, 'i', 'i'},
                 {MIR_FNEG, 'f', 'f'},  {MIR_DNEG, 'd', 'd'},   {MIR_MOV, 'i', 'i'},    {MIR_FMOV, 'f', 'f'},
                 {MIR_DMOV, 'd', 'd'}};
    Module("conversions");
    struct Made {
        MIR_item_t f;
        char src, dst;
    };
    std::vector<Made> made;
    for (const auto& c : codes)
        for (Form form : {kRegisters, kMemory}) made.push_back({Unary(c.code, c.src, c.dst, form), c.src, c.dst});
    Link();
    for (const Made& m : made) {
        std::vector<MirValue> values = Values(m.src);
        // Bits just above each narrow width: 0x1ff is -1 through MIR_EXT8 and 255 through
        // MIR_UEXT8, and 0x18000 is -32768 or 32768 through the 16-bit codes. 2^53 + 1 does not
        // fit a double, so the conversions must round it alike.
        if (m.src == 'i')
            for (int64_t v : {int64_t{0x1ff}, int64_t{0x18000}, int64_t{-0x7fffffffffffLL}, int64_t{1} << 53 | 1})
                values.push_back(Val('i', 0, v));
        for (const MirValue& a : values)
            EXPECT_TRUE(Agree(m.f, m.src, m.dst, {a}));
    }
}

namespace {

// Each argument has a different weight within its class, so two exchanged arguments change the
// sum: a = 1 and b = 2 give 1 + 4 = 5, exchanged 2 + 2 = 4. The doubles are added up first and cut
// to an integer once.
int64_t Weigh(int64_t a, int64_t b, int64_t c, int64_t d, int64_t e, int64_t f, int64_t g, double x0, double x1,
              double x2, double x3, double x4, double x5, double x6, double x7, double x8) {
    return a + 2 * b + 3 * c + 4 * d + 5 * e + 6 * f + 7 * g +
           static_cast<int64_t>(x0 + 2 * x1 + 3 * x2 + 4 * x3 + 5 * x4 + 6 * x5 + 7 * x6 + 8 * x7 + 9 * x8);
}

// Gives each argument its own decimal place: 1, 2, 3 make 1002003. The parameters are full 64-bit
// integers, so upper bits the caller failed to cut would show in the result.
int64_t Narrow(int64_t a, int64_t b, int64_t c) { return a * 1000000 + b * 1000 + c; }

// Weigh's arguments: one of each class on the stack.
std::vector<MIR_var_t> SevenIntsNineDoubles() {
    static const char* const names[] = {"a", "b", "c", "d", "e", "f", "g", "x0", "x1",
                                        "x2", "x3", "x4", "x5", "x6", "x7", "x8"};
    std::vector<MIR_var_t> args;
    // Seven integers and nine doubles are one more of each than the six integer and eight floating
    // registers of the x86-64 System V convention. As registers of a function they are 1 to 7 and
    // 8 to 16.
    for (int i = 0; i < 16; ++i) args.push_back({i < 7 ? MIR_T_I64 : MIR_T_D, names[i]});
    return args;
}

} // namespace

TEST_F(MirGenTest, CallsPassStackArgumentsBothWaysAndNarrowValuesAsTheirTypesSay) {
    const std::vector<MIR_var_t> args = SevenIntsNineDoubles();
    Natives()["weigh"] = reinterpret_cast<void*>(&Weigh);
    Natives()["narrow"] = reinterpret_cast<void*>(&Narrow);
    Module("stack_args");
    MIR_item_t proto = Proto("p_weigh", {MIR_T_I64}, args);
    MIR_item_t weighed = Func("weighed", {MIR_T_I64}, args);
    {
        const MIR_reg_t t = Reg(weighed, "t"), u = Reg(weighed, "u");
        Emit(weighed, MIR_CALL, {Ref(proto), Ref(MIR_new_import(ctx, "weigh")), R(t), R(1), R(2), R(3), R(4), R(5),
                                 R(6), R(7), R(8), R(9), R(10), R(11), R(12), R(13), R(14), R(15), R(16)});
        // Read after the call, so the seventh argument must still be in the function's own
        // incoming stack slot or a kept copy. With g = 7 this adds 700000.
        Emit(weighed, MIR_MUL, {R(u), R(7), I(100000)}); // the stack-passed integer, seen by the callee itself
        Emit(weighed, MIR_ADD, {R(t), R(t), R(u)});
        Ret(weighed, {R(t)});
        End();
    }
    MIR_item_t caller = Func("caller", {MIR_T_I64}, {});
    {
        const MIR_reg_t v = Reg(caller, "v");
        std::vector<MIR_op_t> call = {Ref(proto), Ref(weighed), R(v)};
        // Passes 1 to 7 and 0.5 to 4.5 in steps of 0.5. The integers weigh 140 and the doubles
        // 142.5, cut to 142, so Weigh gives 282 and the whole chain 700282.
        for (int i = 0; i < 7; ++i) call.push_back(I(i + 1));
        for (int i = 0; i < 9; ++i) call.push_back(D(0.5 * (i + 1)));
        Emit(caller, MIR_CALL, call);
        Ret(caller, {R(v)});
        End();
    }
    // Narrow arguments and a narrow result, with garbage in the upper bits.
    MIR_item_t narrowProto = Proto("p_narrow", {MIR_T_I32}, {{MIR_T_I8, "a"}, {MIR_T_U16, "b"}, {MIR_T_I32, "c"}});
    MIR_item_t narrowed = Func("narrowed", {MIR_T_I32}, {{MIR_T_I8, "a"}, {MIR_T_U16, "b"}, {MIR_T_I32, "c"}});
    {
        const MIR_reg_t t = Reg(narrowed, "t");
        Emit(narrowed, MIR_CALL, {Ref(narrowProto), Ref(MIR_new_import(ctx, "narrow")), R(t), R(1), R(2), R(3)});
        // Adds exactly 2^32, which leaves the low 32 bits alone. The value changes only if the I32
        // result is not cut on return.
        Emit(narrowed, MIR_ADD, {R(t), R(t), I(0x100000000LL)}); // dropped by the I32 result
        Ret(narrowed, {R(t)});
        End();
    }
    Link();
    const int64_t expected = Weigh(1, 2, 3, 4, 5, 6, 7, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5) + 700000;
    EXPECT_EQ(RunInt(caller), expected);
    auto* entry = reinterpret_cast<int64_t (*)(int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, double,
                                               double, double, double, double, double, double, double, double)>(
        MIR_gen(ctx, 0, weighed));
    EXPECT_EQ(entry(1, 2, 3, 4, 5, 6, 7, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5), expected) << "called from C";
    // The entry is cast to take full 64-bit integers so that the garbage arrives in the registers;
    // narrow C parameter types would let the compiler cut it beforehand.
    auto* narrow = reinterpret_cast<int64_t (*)(int64_t, int64_t, int64_t)>(MIR_gen(ctx, 0, narrowed));
    // -1, 65535 and -2 once their types have cut them
    EXPECT_EQ(narrow(0x1ff, 0x1ffff, 0x1fffffffeLL), -1000000 + 65535 * 1000 - 2);
}

// In one batch, a function whose call passes arguments on the stack and one
// that only takes them there: as first code the first keeps asmjit's
// compiler and the second is written by the assembler alone, and each
// calls the other's kind by its label.
TEST_F(MirGenTest, FunctionsOfBothWritersInOneBatchCallEachOtherAndTakeStackArguments) {
    const std::vector<MIR_var_t> args = SevenIntsNineDoubles();
    Module("both_writers");
    MIR_item_t proto = Proto("p_weighed", {MIR_T_I64}, args);
    MIR_item_t weighed = Func("weighed_here", {MIR_T_I64}, args);
    {
        // Weigh's sum, worked out in the function itself.
        const MIR_reg_t t = Reg(weighed, "t"), u = Reg(weighed, "u");
        const MIR_reg_t x = Reg(weighed, "x", MIR_T_D), y = Reg(weighed, "y", MIR_T_D);
        Emit(weighed, MIR_MOV, {R(t), I(0)});
        // Integer argument i is register i + 1 and has weight i + 1, as in Weigh.
        for (int i = 0; i < 7; ++i) {
            Emit(weighed, MIR_MUL, {R(u), R(MIR_reg_t(i + 1)), I(i + 1)});
            Emit(weighed, MIR_ADD, {R(t), R(t), R(u)});
        }
        Emit(weighed, MIR_DMOV, {R(x), D(0)});
        for (int i = 0; i < 9; ++i) {
            // The doubles follow the seven integers, so argument i of them is register i + 8, with
            // weight i + 1.
            Emit(weighed, MIR_DMUL, {R(y), R(MIR_reg_t(i + 8)), D(i + 1)});
            Emit(weighed, MIR_DADD, {R(x), R(x), R(y)});
        }
        // One conversion of the finished sum, as in Weigh. Cutting each product instead would lose
        // the halves: 140 for the values used below, not 142.
        Emit(weighed, MIR_D2I, {R(u), R(x)});
        Emit(weighed, MIR_ADD, {R(t), R(t), R(u)});
        Ret(weighed, {R(t)});
        End();
    }
    MIR_item_t spilling = Func("spilling", {MIR_T_I64}, {{MIR_T_I64, "k"}});
    {
        const MIR_reg_t v = Reg(spilling, "v");
        // Only the first argument comes from k; the rest are constants, the last integer and the
        // last double going on the stack.
        std::vector<MIR_op_t> call = {Ref(proto), Ref(weighed), R(v), R(1)};
        for (int i = 1; i < 7; ++i)
            call.push_back(I(i + 1));
        for (int i = 0; i < 9; ++i)
            call.push_back(D(0.5 * (i + 1)));
        Emit(spilling, MIR_CALL, call);
        Ret(spilling, {R(v)});
        End();
    }
    MIR_item_t outer = Func("outer", {MIR_T_I64}, {{MIR_T_I64, "k"}});
    {
        const MIR_reg_t v = Reg(outer, "v");
        MIR_item_t one = Proto("p_one", {MIR_T_I64}, {{MIR_T_I64, "k"}});
        // outer calls spilling, which calls weighed_here, so one run crosses from register-only
        // calls to stack arguments and back. The 1 added below shows that outer went on after its
        // call.
        Emit(outer, MIR_CALL, {Ref(one), Ref(spilling), R(v), R(1)});
        Emit(outer, MIR_ADD, {R(v), R(v), I(1)});
        Ret(outer, {R(v)});
        End();
    }
    Link();
    // k = 1 gives 282 + 1 = 283, and k = -40 gives 242. 2^40 would lose its value if the first
    // argument were handled in 32 bits.
    for (const int64_t k : {int64_t{1}, int64_t{-40}, int64_t{1} << 40}) {
        const int64_t expected = Weigh(k, 2, 3, 4, 5, 6, 7, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5) + 1;
        EXPECT_EQ(RunInt(outer, {k}), expected) << k;
    }
    // What follows asks for machine code of its own, which a run set to the interpreter leaves
    // out.
    if (mirtest::Interpreting()) return;
    auto* entry =
        reinterpret_cast<int64_t (*)(int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, double,
                                     double, double, double, double, double, double, double, double)>(
            MIR_gen(ctx, 0, weighed));
    EXPECT_EQ(entry(1, 2, 3, 4, 5, 6, 7, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5),
              Weigh(1, 2, 3, 4, 5, 6, 7, 0.5, 1, 1.5, 2, 2.5, 3, 3.5, 4, 4.5))
        << "called from C";
}

// Constants stored in each width, passed as narrow arguments and divided by;
// a call's result in a register the call also passes; a branch over a jump,
// a jump to the next label, code no jump reaches and a function that ends in
// a jump.
TEST_F(MirGenTest, ConstantsJumpsAndCallResultsAgreeWithTheInterpreter) {
    Natives()["narrow"] = reinterpret_cast<void*>(&Narrow);
    Module("constants_and_jumps");
    std::vector<MIR_item_t> made;
    // Values too wide for their type must be cut: 0x1ff stores the byte 0xff, and 0x1ffffffff
    // stores four bytes of 0xff. Of the I64 constants -0x80000000 fits a sign-extended 32-bit
    // immediate and 0x123456789 does not, so they need different stores.
    const struct {
        MIR_type_t type;
        int64_t value;
    } stores[] = {{MIR_T_I8, 0x1ff},         {MIR_T_U8, -1},        {MIR_T_I16, 0x18000},
                  {MIR_T_U16, -2},           {MIR_T_I32, 0x1ffffffffLL}, {MIR_T_U32, -5},
                  {MIR_T_I64, -0x80000000LL}, {MIR_T_I64, 0x123456789LL}, {MIR_T_U64, 0x7fffffff}};
    for (const auto& store : stores) {
        const std::string name = "store_" + std::to_string(counter++);
        MIR_item_t f = Func(name.c_str(), {MIR_T_I64}, {{MIR_T_I64, "a"}});
        const MIR_reg_t p = Reg(f, "p"), r = Reg(f, "r");
        Emit(f, MIR_ALLOCA, {R(p), I(16)});
        Emit(f, MIR_MOV, {Mem(MIR_T_I64, 0, p), R(1)}); // the bytes a narrow store leaves
        Emit(f, MIR_MOV, {Mem(store.type, 0, p), I(store.value)});
        // Reads all 8 bytes back, so a store that is too wide shows as well as a wrong value. For
        // a = 0 and the I8 constant 0x1ff the answer is 255: the low byte changed and the other
        // seven kept a's zeros.
        Emit(f, MIR_MOV, {R(r), Mem(MIR_T_I64, 0, p)});
        Ret(f, {R(r)});
        End();
        made.push_back(f);
    }
    MIR_item_t narrowProto = Proto("p_narrow_c", {MIR_T_I64}, {{MIR_T_I8, "a"}, {MIR_T_U16, "b"}, {MIR_T_I32, "c"}});
    MIR_item_t passes = Func("passes_constants", {MIR_T_I64}, {{MIR_T_I64, "a"}});
    // Register 1 is both an argument and the result, so it must be read before the call's answer
    // replaces it. The constants are cut to -1 and 65535; a = 4 gives -1000000 + 65535000 + 4 =
    // 64535004.
    Emit(passes, MIR_CALL, {Ref(narrowProto), Ref(MIR_new_import(ctx, "narrow")), R(1), I(0x1ff), I(-1), R(1)});
    Ret(passes, {R(1)});
    End();
    made.push_back(passes);
    // Immediates in argument registers and on the stack, one wider than 32 bits.
    Natives()["weigh"] = reinterpret_cast<void*>(&Weigh);
    std::vector<MIR_var_t> weighArgs;
    static const char* const weighNames[] = {"a", "b", "c", "d", "e", "f", "g", "x0", "x1",
                                             "x2", "x3", "x4", "x5", "x6", "x7", "x8"};
    for (int i = 0; i < 16; ++i) weighArgs.push_back({i < 7 ? MIR_T_I64 : MIR_T_D, weighNames[i]});
    MIR_item_t weighProto = Proto("p_weigh_c", {MIR_T_I64}, weighArgs);
    MIR_item_t stacked = Func("passes_stacked_constants", {MIR_T_I64}, {{MIR_T_I64, "a"}});
    {
        // The seventh integer goes on the stack and is wider than 32 bits, so it cannot be stored
        // there as one sign-extended 32-bit immediate. The function's own argument is not used:
        // each a gives the same sum.
        std::vector<MIR_op_t> call = {Ref(weighProto), Ref(MIR_new_import(ctx, "weigh")), R(1), I(1), I(-2),
                                      I(0x7fffffff), I(4), I(5), I(-0x80000000LL), I(0x123456789abLL)};
        for (int i = 0; i < 9; ++i) call.push_back(D(0.25 * i));
        Emit(stacked, MIR_CALL, call);
        Ret(stacked, {R(1)});
    }
    End();
    made.push_back(stacked);
    // The last two divisors separate the widths: 0x100000005 is 5 to a 32-bit code, and
    // 0x100000000 is 0 to it, a constant division by zero, while the 64-bit codes divide by 2^32.
    for (const int64_t by : {int64_t{3}, int64_t{-7}, int64_t{0x100000005LL}, int64_t{0x100000000LL}}) {
        for (MIR_insn_code_t code : {MIR_DIVS, MIR_UMODS, MIR_MOD, MIR_UDIV}) {
            const std::string name = Name(code, "const");
            MIR_item_t f = Func(name.c_str(), {MIR_T_I64}, {{MIR_T_I64, "a"}});
            Emit(f, code, {R(1), R(1), I(by)});
            Ret(f, {R(1)});
            End();
            made.push_back(f);
        }
    }
    // a < 5 ? 1 : 2 through a branch over a jump, with code after each jump
    // that no jump reaches.
    MIR_item_t over = Func("branch_over_jump", {MIR_T_I64}, {{MIR_T_I64, "a"}});
    {
        MIR_label_t small = MIR_new_label(ctx), large = MIR_new_label(ctx), unnamed = MIR_new_label(ctx);
        // For a = 4 this branch is taken and the answer is 1. For a = 5 control goes to large,
        // where the test of the constant 0 is not taken, then on to unnamed, and the answer is 3.
        // The return of 4 after that jump cannot be reached.
        Emit(over, MIR_BLTS, {L(small), R(1), I(5)});
        Emit(over, MIR_JMP, {L(large)});
        Place(over, small);
        Ret(over, {I(1)});
        Place(over, unnamed);
        Ret(over, {I(3)});
        Place(over, large);
        Emit(over, MIR_BT, {L(small), I(0)});
        Emit(over, MIR_JMP, {L(unnamed)});
        Ret(over, {I(4)});
    }
    End();
    made.push_back(over);
    // a + 1 through a jump to the next label a jump names, over code no
    // jump reaches.
    MIR_item_t next = Func("jump_to_next", {MIR_T_I64}, {{MIR_T_I64, "a"}});
    {
        MIR_label_t unnamed = MIR_new_label(ctx), named = MIR_new_label(ctx);
        Emit(next, MIR_ADD, {R(1), R(1), I(1)});
        Emit(next, MIR_JMP, {L(named)});
        // Stands between the jump and its target and must not run: a = 4 has to give 5, and 99
        // would mean it did. The label unnamed splits the place between them without being named
        // by a jump.
        Emit(next, MIR_MOV, {R(1), I(99)});
        Place(next, unnamed);
        Place(next, named);
        Ret(next, {R(1)});
    }
    End();
    made.push_back(next);
    // a + 1 + 2 + ... + 10; its last instruction is a jump.
    MIR_item_t loop = Func("ends_in_a_jump", {MIR_T_I64}, {{MIR_T_I64, "a"}});
    {
        MIR_label_t head = MIR_new_label(ctx), out = MIR_new_label(ctx);
        const MIR_reg_t k = Reg(loop, "k");
        Emit(loop, MIR_MOV, {R(k), I(0)});
        Emit(loop, MIR_JMP, {L(head)});
        // The return stands before the loop, so the function's text ends with the jump back to
        // head. The generator must not expect a return at the end, nor let control run past that
        // last jump.
        Place(loop, out);
        Ret(loop, {R(1)});
        Place(loop, head);
        // k is raised before it is added, so the turns add 1 to 10, and the test leaves the loop
        // once k is 10. a = 4 gives 4 + 55 = 59.
        Emit(loop, MIR_BGE, {L(out), R(k), I(10)});
        Emit(loop, MIR_ADD, {R(k), R(k), I(1)});
        Emit(loop, MIR_ADD, {R(1), R(1), R(k)});
        Emit(loop, MIR_JMP, {L(head)});
    }
    End();
    made.push_back(loop);
    Link();
    // 4 and 5 lie on either side of the limit in branch_over_jump; the minimum has zero low 32
    // bits, so the 32-bit comparison there sees 0.
    for (MIR_item_t f : made)
        for (int64_t a : {int64_t{0}, int64_t{4}, int64_t{5}, int64_t{-7}, int64_t{0x7fffffff},
                          std::numeric_limits<int64_t>::min()})
            EXPECT_TRUE(Agree(f, 'i', 'i', {Val('i', 0, a)}));
}

TEST_F(MirGenTest, AFunctionOfMoreArgumentsThanSignaturesHoldKeepsTheInterpreterAndIsStillCalled) {
    std::vector<MIR_var_t> args;
    std::vector<std::string> names;
    // All names are made before any c_str() is taken: a growing vector moves its strings, and
    // pointers into short ones would no longer be valid. names must also live as long as args is
    // used.
    for (int i = 0; i < 17; ++i) names.push_back("a" + std::to_string(i));
    for (int i = 0; i < 17; ++i) args.push_back({MIR_T_I64, names[i].c_str()});
    Module("wide");
    MIR_item_t proto = Proto("p_wide", {MIR_T_I64}, args);
    MIR_item_t sum = Func("sum17", {MIR_T_I64}, args);
    const MIR_reg_t t = Reg(sum, "t");
    Emit(sum, MIR_MOV, {R(t), I(0)});
    for (MIR_reg_t i = 1; i <= 17; ++i) Emit(sum, MIR_ADD, {R(t), R(t), R(i)});
    Ret(sum, {R(t)});
    End();
    MIR_item_t caller = Func("caller", {MIR_T_I64}, {});
    const MIR_reg_t v = Reg(caller, "v");
    std::vector<MIR_op_t> call = {Ref(proto), Ref(sum), R(v)};
    for (int i = 1; i <= 17; ++i) call.push_back(I(i));
    Emit(caller, MIR_CALL, call);
    Ret(caller, {R(v)});
    End();
    Link();
    EXPECT_EQ(RunInt(caller), 17 * 18 / 2);
    // A code size of 0 says no machine code was made for sum17, so the generated caller got its
    // 153 by a call that ends in the interpreter. An interpreted run proves nothing here and is
    // left out.
    if (!mirtest::Interpreting()) EXPECT_EQ(sum->u.func->code_size, 0);
}

TEST_F(MirGenTest, BatchesGetRangesOfTheirOwnInMemoryThatIsNeverWritable) {
    struct Range {
        uintptr_t start;
        uintptr_t end;
        std::string name;
    };
    std::vector<Range> ranges;
    // Fifty separately linked modules of ten functions give 500 ranges, enough for later batches
    // to be placed near earlier ones.
    for (int m = 0; m < 50; ++m) {
        Module(("batch" + std::to_string(m)).c_str());
        std::vector<MIR_item_t> made;
        for (int i = 0; i < 10; ++i) {
            const std::string name = "f" + std::to_string(m) + "_" + std::to_string(i);
            MIR_item_t f = Func(name.c_str(), {MIR_T_I64}, {{MIR_T_I64, "x"}});
            Emit(f, MIR_ADD, {R(1), R(1), I(m * 100 + i)});
            Ret(f, {R(1)});
            End();
            made.push_back(f);
        }
        Link();
        for (int i = 0; i < 10; ++i) {
            // Makes sure the code exists before its address and size are read from the function.
            MIR_gen(ctx, 0, made[i]);
            const MIR_func* func = made[i]->u.func;
            // An empty range would pass the overlap check without meaning anything, so the test
            // stops here.
            ASSERT_GT(func->code_size, 0);
            const uintptr_t start = reinterpret_cast<uintptr_t>(func->machine_code);
            ranges.push_back({start, start + static_cast<uintptr_t>(func->code_size), func->name});
            // The constant m * 100 + i is different for each function, since i stays below 10. An
            // entry that led into another function's code would give another sum.
            EXPECT_EQ(RunInt(made[i], {1}), 1 + m * 100 + i);
        }
    }
    // Once the ranges are ordered by start, comparing neighbours is enough: if each ends no later
    // than the next begins, no two overlap. Touching ranges are allowed, since end is one past the
    // last byte.
    std::sort(ranges.begin(), ranges.end(), [](const Range& a, const Range& b) { return a.start < b.start; });
    for (size_t i = 1; i < ranges.size(); ++i)
        EXPECT_LE(ranges[i - 1].end, ranges[i].start) << ranges[i - 1].name << " overlaps " << ranges[i].name;
    // Only the mapping that holds the lowest range is looked at. The first three characters are
    // its read, write and execute rights; what follows them is not compared.
    const std::string permissions = MappingHolding(ranges.front().start).permissions;
    ASSERT_FALSE(permissions.empty());
    EXPECT_EQ(permissions.substr(0, 3), "r-x") << "machine code is never writable";
}

namespace {

// The tag stands at 0 and interfacePart at 8, so a call through the sub-object arrives with a
// pointer 8 bytes past the start the function expects.
struct Outer {
    int64_t tag;
    int64_t interfacePart; // the sub-object an interface table's call passes
};

} // namespace

TEST_F(MirGenTest, AnInterfaceEntryHandsTheFunctionTheObjectsStart) {
    Module("adjust");
    MIR_item_t f = Func("tag_of", {MIR_T_I64}, {{MIR_T_P, "thisArg"}, {MIR_T_I64, "add"}});
    const MIR_reg_t t = Reg(f, "t");
    // Reads offset 0 of what it is given, which is the tag only if the receiver has been moved
    // back to the object's start.
    Emit(f, MIR_MOV, {R(t), Mem(MIR_T_I64, 0, 1)});
    Emit(f, MIR_ADD, {R(t), R(t), R(2)});
    Ret(f, {R(t)});
    End();
    // A struct result: the hidden pointer first, the receiver second.
    MIR_item_t g = Func("tag_into", {}, {{MIR_T_P, "stackret"}, {MIR_T_P, "thisArg"}});
    const MIR_reg_t u = Reg(g, "u");
    Emit(g, MIR_MOV, {R(u), Mem(MIR_T_I64, 0, 2)});
    Emit(g, MIR_MOV, {Mem(MIR_T_I64, 0, 1), R(u)});
    Ret(g, {});
    End();
    Link();
    Outer object{40, 0};
    const auto offset = static_cast<int32_t>(offsetof(Outer, interfacePart));
    // The last argument is the receiver's position, 0 here. The entry takes 8 off the pointer and
    // goes on into tag_of with the second argument untouched: 40 + 2 = 42. Without the adjustment
    // the zero in interfacePart would be read and give 2.
    auto* entry = reinterpret_cast<int64_t (*)(int64_t*, int64_t)>(
        MIR_gen_interface_entry(ctx, MIR_gen(ctx, 0, f), offset, 0));
    EXPECT_EQ(entry(&object.interfacePart, 2), 42);
    // Position 1: only the second pointer is moved. If the hidden result pointer were moved
    // instead, the tag would be written 8 bytes below result.
    auto* into = reinterpret_cast<void (*)(int64_t*, int64_t*)>(MIR_gen_interface_entry(ctx, MIR_gen(ctx, 0, g), offset, 1));
    int64_t result = 0;
    into(&result, &object.interfacePart);
    EXPECT_EQ(result, 40);
}

namespace {

// The runtime's counted objects as the interpreter's calls reach them:
// word 0 a table whose word before it is a record with the sub-object's
// offset at 4, counted below 100; the count at 8 of the object's start.
char* CountedStart(void* p) {
    // The table pointer leads to the word after the record's, so the record is found at index -1.
    // For a part at 16 whose record says 16, p - 16 is the object's start. Without a table or a
    // record, or with an offset of 100 or more, p itself is taken as the start.
    auto* const* table = *static_cast<void* const* const*>(p);
    if (!table) return static_cast<char*>(p);
    const auto* record = static_cast<const uint32_t*>(table[-1]);
    if (!record || record[1] >= 100) return static_cast<char*>(p);
    return static_cast<char*>(p) - record[1];
}

// Static because TestReleaseLast is a plain function with nowhere else to leave its answer. It
// outlives a test, so each case clears it first.
std::vector<void*>& LastReleased() {
    static std::vector<void*> released;
    return released;
}

void TestAddRef(void* p) {
    // The count belongs to the whole object, so it is changed at the start and not at the
    // sub-object p may point to.
    if (p) ++*reinterpret_cast<int64_t*>(CountedStart(p) + 8);
}

void TestReleaseLast(void* start) {
    LastReleased().push_back(start);
}

void TestRelease(void* p) {
    if (!p) return;
    char* start = CountedStart(p);
    // The value before the drop decides: 2 becomes 1 and nothing follows, 1 becomes 0 and the
    // object is handed on. Only the low 32 bits are looked at, so whatever the upper half holds
    // does not delay the last release.
    const int64_t old = (*reinterpret_cast<int64_t*>(start + 8))--;
    if ((old & 0xffffffff) == 1) TestReleaseLast(start);
}

} // namespace

// Machine code adds and drops references inline and the interpreter calls
// the entries: both find the same start for an object without a table, a
// table without a record, an offset beyond the limit and a sub-object, and
// only the drop of the last strong reference reaches the runtime.
TEST_F(MirGenTest, InlineReferenceCountsFindTheObjectsStartAsTheEntriesDo) {
    // The entries are a setting outside the fixture, so the former ones are kept here and put back
    // at the end for the tests that follow. The test's own are set before any function is made or
    // linked.
    const TMirCountedObjects before = MirCountedObjects();
    TMirCountedObjects objects;
    objects.addRef = reinterpret_cast<void*>(&TestAddRef);
    objects.release = reinterpret_cast<void*>(&TestRelease);
    objects.releaseLast = reinterpret_cast<void*>(&TestReleaseLast);
    MirSetCountedObjects(objects);
    // The same addresses are registered as natives and in the counted-object entries, so the calls
    // below name the very functions whose work machine code may do inline.
    Natives()["test_addref"] = objects.addRef;
    Natives()["test_release"] = objects.release;
    Module("counts");
    MIR_item_t proto = Proto("p_count", {}, {{MIR_T_P, "p"}});
    MIR_item_t addRef = MIR_new_import(ctx, "test_addref"), release = MIR_new_import(ctx, "test_release");
    // Two references added and one dropped; then one dropped.
    MIR_item_t hold = Func("hold_twice", {MIR_T_I64}, {{MIR_T_P, "p"}});
    Emit(hold, MIR_CALL, {Ref(proto), Ref(addRef), R(1)});
    Emit(hold, MIR_CALL, {Ref(proto), Ref(addRef), R(1)});
    Emit(hold, MIR_CALL, {Ref(proto), Ref(release), R(1)});
    Ret(hold, {I(7)});
    End();
    MIR_item_t drop = Func("drop_once", {MIR_T_I64}, {{MIR_T_P, "p"}});
    Emit(drop, MIR_CALL, {Ref(proto), Ref(release), R(1)});
    Ret(drop, {I(9)});
    End();
    Link();
    struct Counted {
        void* table;
        int64_t count;
    };
    // A record's words: unused, then the offset.
    const uint32_t insideRecord[2] = {0, 16}, beyondRecord[2] = {0, 100};
    // Each table has the record at index 0, and the objects below point at index 1, so that
    // looking one word back finds it.
    void* const noRecordTable[2] = {nullptr, nullptr};
    void* const insideTable[2] = {const_cast<uint32_t*>(insideRecord), nullptr};
    void* const beyondTable[2] = {const_cast<uint32_t*>(beyondRecord), nullptr};
    struct Holder {
        Counted start;
        Counted part; // at 16
    };
    const struct {
        const char* what;
        void* const* table; // the word after the record's
        bool sub;           // the reference points at the part at 16
    } cases[] = {{"no table", nullptr, false},
                 {"no record", &noRecordTable[1], false},
                 {"offset beyond the limit", &beyondTable[1], false},
                 {"a sub-object", &insideTable[1], true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both counts begin at 1. The part's count lies at 24 and must stay 1: it would change if
        // a reference to the part were counted there and not at the start.
        Holder object{{nullptr, 1}, {nullptr, 1}};
        Counted& referenced = c.sub ? object.part : object.start;
        referenced.table = const_cast<void*>(static_cast<const void*>(c.table));
        LastReleased().clear();
        // Two added and one dropped take the start's count from 1 to 2. The first drop below
        // leaves 1 and must report nothing; the second leaves 0 and reports the object once, by
        // its start even when the reference was to the part.
        EXPECT_EQ(RunInt(hold, {reinterpret_cast<int64_t>(&referenced)}), 7);
        EXPECT_EQ(object.start.count, 2);
        EXPECT_EQ(object.part.count, 1);
        EXPECT_EQ(RunInt(drop, {reinterpret_cast<int64_t>(&referenced)}), 9);
        EXPECT_TRUE(LastReleased().empty());
        EXPECT_EQ(RunInt(drop, {reinterpret_cast<int64_t>(&referenced)}), 9);
        EXPECT_EQ(object.start.count, 0);
        ASSERT_EQ(LastReleased().size(), 1u);
        EXPECT_EQ(LastReleased()[0], static_cast<void*>(&object.start));
    }
    // A null reference counts nothing.
    LastReleased().clear();
    EXPECT_EQ(RunInt(hold, {0}), 7);
    EXPECT_EQ(RunInt(drop, {0}), 9);
    EXPECT_TRUE(LastReleased().empty());
    MirSetCountedObjects(before);
}

TEST_F(MirGenTest, GeneratedCodeCallsTheFunctionsOfItsBatchAndOfEarlierOnes) {
    Module("early");
    MIR_item_t proto = Proto("p_fib", {MIR_T_I64}, {{MIR_T_I64, "n"}});
    MIR_item_t fib = Func("fib", {MIR_T_I64}, {{MIR_T_I64, "n"}});
    {
        const MIR_reg_t a = Reg(fib, "a"), b = Reg(fib, "b");
        MIR_label_t recurse = MIR_new_label(ctx);
        Emit(fib, MIR_BGE, {L(recurse), R(1), I(2)});
        Ret(fib, {R(1)});
        Place(fib, recurse);
        Emit(fib, MIR_SUB, {R(a), R(1), I(1)});
        // The argument register takes the result. n itself stays in register 1, which the second
        // call still needs for n - 2, so it must survive the first call.
        Emit(fib, MIR_CALL, {Ref(proto), Ref(fib), R(a), R(a)});
        Emit(fib, MIR_SUB, {R(b), R(1), I(2)});
        Emit(fib, MIR_CALL, {Ref(proto), Ref(fib), R(b), R(b)});
        Emit(fib, MIR_ADD, {R(a), R(a), R(b)});
        Ret(fib, {R(a)});
        End();
    }
    Link();
    EXPECT_EQ(RunInt(fib, {20}), 6765);
    // A second module, linked after fib has already run, so its calls must reach code made in an
    // earlier batch.
    Module("late");
    MIR_item_t lateProto = Proto("p_fib2", {MIR_T_I64}, {{MIR_T_I64, "n"}});
    MIR_item_t f = Func("main", {MIR_T_I64}, {});
    const MIR_reg_t v = Reg(f, "v"), w = Reg(f, "w");
    Emit(f, MIR_CALL, {Ref(lateProto), Ref(fib), R(v), I(10)});  // by reference
    Emit(f, MIR_MOV, {R(w), Ref(fib)});
    // w is the call's target and its result as well, so the address must be read before the answer
    // is written. fib(10) and fib(11) add up to 55 + 89 = 144.
    Emit(f, MIR_CALL, {Ref(lateProto), R(w), R(w), I(11)});      // through a register
    Emit(f, MIR_ADD, {R(v), R(v), R(w)});
    Ret(f, {R(v)});
    End();
    Link();
    EXPECT_EQ(RunInt(f), 55 + 89);
}

// Heat that runs out on a thread other than the builder's sends that thread
// back into the first code; the builder's own calls make the hot code. With
// a heat of 1 (the hot-at-once mode) the other thread went from the count to
// the heat's reset and back for ever.
TEST_F(MirGenTest, HeatRunOutOnAnotherThreadGoesOnInTheFirstCode) {
    if (mirtest::Interpreting()) GTEST_SKIP() << "machine code only";
    Module("heat");
    MIR_item_t f = Func("twice_on_threads", {MIR_T_I64}, {{MIR_T_I64, "n"}});
    const MIR_reg_t t = Reg(f, "t");
    Emit(f, MIR_ADD, {R(t), R(1), R(1)});
    Ret(f, {R(t)});
    End();
    // Replaces the fixture's choice and has to stand before Link, which uses it.
    linkInterface = MIR_set_tiered_gen_interface;
    Link();
    auto* twice = reinterpret_cast<int64_t (*)(int64_t)>(MIR_gen(ctx, 0, f));
    int64_t sum = 0;
    // sum is written only by this thread and read only after join, so it needs no lock. The
    // doubled values from 0 to 2999 add up to 2999 * 3000.
    std::thread other([&] {
        for (int64_t i = 0; i < 3000; ++i)
            sum += twice(i);
    });
    other.join();
    EXPECT_EQ(sum, 2999 * 3000);
    // However often the other thread called, it must not have made the hot code.
    EXPECT_EQ(f->u.func->hot_code, nullptr);
    if (MirHotHeat() > 2000) return; // the first-code mode's heat never runs out
    // The same entry is called from the building thread until hot code appears, within at most
    // 3000 calls. Each answer is checked, so the call in which the switch happens is covered too.
    for (int64_t i = 0; i < 3000 && !f->u.func->hot_code; ++i)
        ASSERT_EQ(twice(i), 2 * i);
    EXPECT_NE(f->u.func->hot_code, nullptr);
    EXPECT_EQ(twice(21), 42);
}

// A loop whose heat runs out in the one call of its function goes on in
// code made with every pass: its registers of each type, a stack block
// written before the loop and one the loop makes each turn keep their
// values. A second call meets the function's hot code.
TEST_F(MirGenTest, ALoopWhoseHeatRunsOutGoesOnInHotCodeWithItsFrame) {
    if (mirtest::Interpreting()) GTEST_SKIP() << "machine code only";
    Module("loop_entry");
    MIR_item_t f = Func("loop_entry_sum", {MIR_T_I64}, {{MIR_T_I64, "n"}});
    const MIR_reg_t block = Reg(f, "block"), turn = Reg(f, "turn"), i = Reg(f, "i"), s = Reg(f, "s"),
                    t = Reg(f, "t");
    const MIR_reg_t d = Reg(f, "d", MIR_T_D), x = Reg(f, "x", MIR_T_F);
    MIR_label_t head = MIR_new_label(ctx), done = MIR_new_label(ctx);
    Emit(f, MIR_ALLOCA, {R(block), I(16)});
    // Written once, before the loop. The hot code entered in mid-loop must find the same block
    // through its register, or the 7 added each turn is lost.
    Emit(f, MIR_MOV, {Mem(MIR_T_I64, 8, block), I(7)});
    Emit(f, MIR_MOV, {R(i), I(0)});
    Emit(f, MIR_MOV, {R(s), I(0)});
    Emit(f, MIR_DMOV, {R(d), D(0.5)});
    Emit(f, MIR_FMOV, {R(x), F(0.25f)});
    Place(f, head);
    Emit(f, MIR_BGE, {L(done), R(i), R(1)});
    // Takes a new block each turn, so the stack pointer differs from turn to turn when the hot
    // code takes over. i is stored there and read back at once, which shows a block overlapping
    // something live.
    Emit(f, MIR_ALLOCA, {R(turn), I(8)});
    Emit(f, MIR_MOV, {Mem(MIR_T_I32, 0, turn), R(i)});
    Emit(f, MIR_ADD, {R(s), R(s), Mem(MIR_T_I32, 0, turn)});
    Emit(f, MIR_ADD, {R(s), R(s), Mem(MIR_T_I64, 8, block)});
    Emit(f, MIR_DADD, {R(d), R(d), D(1.0)});
    Emit(f, MIR_FADD, {R(x), R(x), F(1.0f)});
    Emit(f, MIR_ADD, {R(i), R(i), I(1)});
    Emit(f, MIR_JMP, {L(head)});
    Place(f, done);
    Emit(f, MIR_D2I, {R(t), R(d)});
    Emit(f, MIR_ADD, {R(s), R(s), R(t)});
    Emit(f, MIR_F2I, {R(t), R(x)});
    Emit(f, MIR_ADD, {R(s), R(s), R(t)});
    Ret(f, {R(s)});
    End();
    linkInterface = MIR_set_tiered_gen_interface;
    Link();
    auto* sum = reinterpret_cast<int64_t (*)(int64_t)>(MIR_gen(ctx, 0, f));
    // The turns add 0 to n - 1 and n times 7. d ends at n + 0.5 and x at n + 0.25, each cut to n.
    // For n = 10 that is 45 + 70 + 10 + 10 = 135.
    const auto expected = [](int64_t n) { return n * (n - 1) / 2 + 7 * n + n + n; };
    const int64_t turns = 3000;
    EXPECT_EQ(sum(turns), expected(turns));
    // The first-code mode's heat never runs out; with a heat of 1 the
    // first call's entry makes the hot code at once.
    if (MirHotHeat() >= turns || MirHotHeat() < 2) return;
    // After one long call there is code to enter the loop, but the function as a whole has no hot
    // code yet; that comes with the second call.
    EXPECT_FALSE(f->u.func->loop_entries.empty());
    EXPECT_EQ(f->u.func->hot_code, nullptr);
    EXPECT_EQ(sum(turns), expected(turns));
    EXPECT_NE(f->u.func->hot_code, nullptr);
    EXPECT_EQ(sum(10), expected(10));
}

// A call through a register notes in its first code the functions it
// reaches; the hot code calls those directly behind a test of the target
// (and copies the leaves in), and still makes the call for any other:
// here one it never met, a function of another module and one it met
// only after a third target had come.
TEST_F(MirGenTest, ACallThroughARegisterReachesEveryTargetBeforeAndAfterItTurnsHot) {
    if (mirtest::Interpreting()) GTEST_SKIP() << "machine code only";
    Module("elsewhere");
    // In a module of its own, linked first, so its code belongs to another batch than the
    // caller's.
    MIR_item_t far = Func("target_far", {MIR_T_I64}, {{MIR_T_I64, "x"}});
    Emit(far, MIR_ADD, {R(1), R(1), I(100)});
    Ret(far, {R(1)});
    End();
    linkInterface = MIR_set_tiered_gen_interface;
    Link();
    // Gives a function's entry as an integer, which the caller takes as an ordinary argument and
    // later calls through a register.
    const auto entryOf = [&](MIR_item_t item) { return reinterpret_cast<int64_t>(MIR_gen(ctx, 0, item)); };
    const int64_t farEntry = entryOf(far);
    Module("targets");
    MIR_item_t proto = Proto("p_step", {MIR_T_I64}, {{MIR_T_I64, "x"}});
    std::vector<MIR_item_t> steps;
    for (int64_t by = 1; by <= 3; ++by) {
        const std::string name = "target_add" + std::to_string(by);
        MIR_item_t step = Func(name.c_str(), {MIR_T_I64}, {{MIR_T_I64, "x"}});
        Emit(step, MIR_ADD, {R(1), R(1), I(by)});
        Ret(step, {R(1)});
        End();
        steps.push_back(step);
    }
    // Odd turns call g, even ones f, n turns from s = 0.
    MIR_item_t caller =
        Func("target_caller", {MIR_T_I64}, {{MIR_T_I64, "f"}, {MIR_T_I64, "g"}, {MIR_T_I64, "n"}});
    const MIR_reg_t i = Reg(caller, "i"), s = Reg(caller, "s"), t = Reg(caller, "t"),
                    odd = Reg(caller, "odd");
    MIR_label_t head = MIR_new_label(ctx), even = MIR_new_label(ctx), done = MIR_new_label(ctx);
    Emit(caller, MIR_MOV, {R(i), I(0)});
    Emit(caller, MIR_MOV, {R(s), I(0)});
    Place(caller, head);
    Emit(caller, MIR_BGE, {L(done), R(i), R(3)});
    Emit(caller, MIR_MOV, {R(t), R(1)});
    Emit(caller, MIR_AND, {R(odd), R(i), I(1)});
    Emit(caller, MIR_BEQ, {L(even), R(odd), I(0)});
    Emit(caller, MIR_MOV, {R(t), R(2)});
    Place(caller, even);
    // s is both argument and result, so each step builds on the one before; a call that went
    // missing or reached the wrong target changes the final sum.
    Emit(caller, MIR_CALL, {Ref(proto), R(t), R(s), R(s)});
    Emit(caller, MIR_ADD, {R(i), R(i), I(1)});
    Emit(caller, MIR_JMP, {L(head)});
    Place(caller, done);
    Ret(caller, {R(s)});
    End();
    Link();
    const int64_t add1 = entryOf(steps[0]), add2 = entryOf(steps[1]), add3 = entryOf(steps[2]);
    auto* run = reinterpret_cast<int64_t (*)(int64_t, int64_t, int64_t)>(MIR_gen(ctx, 0, caller));
    const int64_t turns = 3000;
    // Half of the 3000 turns add 1 and half add 2: 1500 * 3 = 4500.
    EXPECT_EQ(run(add1, add2, turns), turns / 2 * 3);
    const MIR_func* code = caller->u.func;
    // Only where the call ran in the first code more than once.
    if (MirHotHeat() >= 4) {
        ASSERT_EQ(code->call_targets.empty(), false);
        const MIR_call_targets& seen = *code->call_targets.begin()->second;
        // Targets are noted in the order they are met: turn 0 is even and calls f, turn 1 calls g.
        // With two targets so far, more is still 0.
        EXPECT_EQ(seen.seen[0], reinterpret_cast<void*>(add1));
        EXPECT_EQ(seen.seen[1], reinterpret_cast<void*>(add2));
        EXPECT_EQ(seen.more, 0);
    }
    // Up to three short calls give the function the chance to turn hot. Each has five even and
    // five odd turns: 5 + 10 = 15.
    for (int32_t call = 0; call <= MirHotHeat() && call < 3; ++call)
        EXPECT_EQ(run(add1, add2, 10), 15);
    // add3 was not among the targets noted, so hot code has to fall back to the real call. The run
    // with farEntry does the same for another module, and the run of 11 turns exchanges the known
    // targets: six turns add 2 and five add 1.
    EXPECT_EQ(run(add3, add2, turns), turns / 2 * 5);
    EXPECT_EQ(run(add1, farEntry, 10), 5 * 101);
    EXPECT_EQ(run(add2, add1, 11), 6 * 2 + 5);
    // A third target while the call still runs its first code leaves the
    // call as it is in the hot code.
    if (code->hot_code == nullptr && MirHotHeat() >= 4)
        EXPECT_EQ(code->call_targets.begin()->second->more, 1);
}

TEST_F(MirGenTest, FunctionsLinkedForMachineCodeGetTheInterpretersFormOnlyWhenInterpreted) {
    Module("native");
    MIR_item_t proto = Proto("p_twice", {MIR_T_I64}, {{MIR_T_I64, "n"}});
    MIR_item_t twice = Func("twice", {MIR_T_I64}, {{MIR_T_I64, "n"}});
    const MIR_reg_t r = Reg(twice, "r");
    Emit(twice, MIR_ADD, {R(r), R(1), R(1)});
    Ret(twice, {R(r)});
    End();
    MIR_item_t caller = Func("caller", {MIR_T_I64}, {});
    const MIR_reg_t v = Reg(caller, "v");
    Emit(caller, MIR_CALL, {Ref(proto), Ref(twice), R(v), I(21)});
    Ret(caller, {R(v)});
    End();
    // Finished, loaded and linked by hand so that the machine code interface is used whatever mode
    // the run has.
    MIR_finish_module(ctx);
    MIR_load_module(ctx, module);
    MIR_link(ctx, MIR_set_gen_interface, nullptr);
    EXPECT_EQ(caller->u.func->interp, nullptr);
    // The address asked for before any generation is the machine code.
    void* address = MIR_func_address(ctx, caller);
    // Asking for the address was enough to make the code, and MIR_gen must then return the same
    // address, not a second copy.
    EXPECT_GT(caller->u.func->code_size, 0);
    EXPECT_EQ(address, MIR_gen(ctx, 0, caller));
    EXPECT_EQ(reinterpret_cast<int64_t (*)()>(address)(), 42);
    // Interpreted, the caller calls the other function's machine code.
    MirValue result{};
    // Interpreting caller gives it an interpreter form now. twice is reached as machine code and
    // must still have none, which the last check confirms.
    MIR_interp_arr(ctx, caller, &result, 0, nullptr);
    EXPECT_EQ(result.i, 42);
    EXPECT_NE(caller->u.func->interp, nullptr);
    EXPECT_EQ(twice->u.func->interp, nullptr);
}

TEST(MirGenDeathTest, AFunctionTheGeneratorCannotMakeEndsTheProcessNamingIt) {
    // Runs in the child process of the death test, whose exit takes the context with it. The
    // function is accepted up to the link; MIR_gen has to refuse it. Should MIR_gen return, the
    // lambda would end normally and the test fail.
    const auto twoResults = [] {
        MIR_context_t ctx = MIR_init();
        MIR_new_module(ctx, "two");
        const MIR_type_t results[] = {MIR_T_I64, MIR_T_I64};
        MIR_item_t f = MIR_new_func_arr(ctx, "two_results", 2, results, 0, nullptr);
        const MIR_op_t ops[] = {MIR_new_int_op(ctx, 1), MIR_new_int_op(ctx, 2)};
        MIR_append_insn(ctx, f, MIR_new_ret_insn(ctx, 2, ops));
        MIR_finish_func(ctx);
        MIR_finish_module(ctx);
        MIR_load_module(ctx, f->module);
        MIR_link(ctx, nullptr, nullptr);
        MIR_gen(ctx, 0, f);
    };
    EXPECT_EXIT(twoResults(), ::testing::ExitedWithCode(1), "MIR error: function two_results: native code takes at most one result");
}

namespace {

// A new linked context holding one function of that name that returns 1.
std::pair<MIR_context_t, MIR_item_t> LinkedReturningOne(const char* name) {
    // The name serves the module and the function, so the error message can be matched by it. The
    // context passes to the caller; the death tests leave it to the ending process.
    MIR_context_t ctx = MIR_init();
    MIR_new_module(ctx, name);
    const MIR_type_t result = MIR_T_I64;
    MIR_item_t f = MIR_new_func_arr(ctx, name, 1, &result, 0, nullptr);
    const MIR_op_t one = MIR_new_int_op(ctx, 1);
    MIR_append_insn(ctx, f, MIR_new_ret_insn(ctx, 1, &one));
    MIR_finish_func(ctx);
    MIR_finish_module(ctx);
    MIR_load_module(ctx, f->module);
    MIR_link(ctx, nullptr, nullptr);
    return {ctx, f};
}

} // namespace

TEST(MirGenDeathTest, CodeMemoryThatCannotBeHadEndsTheProcessNamingTheFunction) {
    const auto starved = [] {
        // A generation first: the checkers' first looks at the generator's
        // objects open files of their own.
        const auto [fedContext, fed] = LinkedReturningOne("fed");
        // A wrong answer returns early, and a statement that returns without exiting makes
        // EXPECT_EXIT fail.
        if (reinterpret_cast<int64_t (*)()>(MIR_gen(fedContext, 0, fed))() != 1) return;
        // Code memory is mapped twice through a file: with no file to be
        // had, a new context gets no code memory.
        const auto [ctx, f] = LinkedReturningOne("starved");
        // Lowers both the soft and the hard limit to 0, which a process without privileges cannot
        // raise again. It must stay inside the death test's statement, so that only the child
        // loses its files.
        const rlimit none{0, 0};
        setrlimit(RLIMIT_NOFILE, &none);
        MIR_gen(ctx, 0, f);
    };
    EXPECT_EXIT(starved(), ::testing::ExitedWithCode(1), "MIR error: function starved: no machine code");
}

TEST(MirGenDeathTest, MachineCodeThatRunsOffItsEndEndsTheProcessAsTheInterpreterDoes) {
    const auto fallOff = [](bool interpret) {
        MIR_context_t ctx = MIR_init();
        MIR_new_module(ctx, "off");
        const MIR_type_t result = MIR_T_I64;
        MIR_item_t f = MIR_new_func_arr(ctx, "no_return", 1, &result, 0, nullptr);
        // The function is finished without a single instruction, so control reaches its end at
        // once. Generated code must stop there with the message and not run on into the bytes
        // behind it.
        MIR_finish_func(ctx);
        MIR_finish_module(ctx);
        MIR_load_module(ctx, f->module);
        MIR_link(ctx, nullptr, nullptr);
        // One body serves both ways of running, so the two expectations below compare the same
        // function and demand the same exit code and text.
        if (interpret) {
            MirValue value{};
            MIR_interp_arr(ctx, f, &value, 0, nullptr);
        } else {
            reinterpret_cast<int64_t (*)()>(MIR_gen(ctx, 0, f))();
        }
    };
    EXPECT_EXIT(fallOff(true), ::testing::ExitedWithCode(1), "function no_return ran off its end");
    EXPECT_EXIT(fallOff(false), ::testing::ExitedWithCode(1), "function no_return ran off its end");
}
