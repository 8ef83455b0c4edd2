// The verifier refuses what the interpreter could not run, and every error
// of the layer ends the process with exit code 1.

#include "MirTestSupport.h"

#include <functional>
#include <string>

using mirtest::MirTest;

class MirVerifyTest : public MirTest {};

// Pins the numeric values, so inserting or reordering an enumerator shows here even where the code
// still compiles.
TEST_F(MirVerifyTest, TheCodesKeepTheirNumbers) {
    const struct {
        MIR_insn_code_t code;
        int number;
    } codes[] = {{MIR_MOV, 0},  {MIR_EXT32, 6}, {MIR_I2F, 10}, {MIR_I2D, 11}, {MIR_F2I, 16}, {MIR_D2I, 17},
                 {MIR_F2D, 19}, {MIR_D2F, 21},  {MIR_ADD, 30}, {MIR_ADDS, 31}, {MIR_FADD, 32}, {MIR_DADD, 33},
                 {MIR_EQ, 68},  {MIR_BEQ, 111}, {MIR_UBLT, 123}, {MIR_DBGE, 147}, {MIR_LDBGE, 148}};
    for (const auto& c : codes) EXPECT_EQ(static_cast<int>(c.code), c.number) << MIR_insn_name(c.code);
    // Derives each branch name from its compare: the B goes after a type prefix, which is two
    // letters for LD, one for U, F or D, and none otherwise. ULTS gives UBLTS, LDGE gives LDBGE,
    // and LT, which starts with L but not with LD, gives BLT.
    for (int code = MIR_EQ; code <= MIR_LDGE; ++code) {
        const std::string compare = MIR_insn_name(static_cast<MIR_insn_code_t>(code));
        const size_t prefix = compare.rfind("LD", 0) == 0 ? 2 : std::string("UFD").find(compare[0]) != std::string::npos;
        EXPECT_EQ(MIR_insn_name(static_cast<MIR_insn_code_t>(code + kMirBranchOffset)),
                  compare.substr(0, prefix) + "B" + compare.substr(prefix));
    }
    // Literals checked without the rule above, so a mistake shared by the rule and the name table
    // would still show.
    EXPECT_STREQ(MIR_insn_name(MIR_DBGE), "DBGE");
    EXPECT_STREQ(MIR_insn_name(static_cast<MIR_insn_code_t>(MIR_DGE + kMirBranchOffset)), "DBGE");
    EXPECT_STREQ(MIR_insn_name(static_cast<MIR_insn_code_t>(MIR_ULTS + kMirBranchOffset)), "UBLTS");
    EXPECT_EQ(static_cast<int>(MIR_T_P), 11);
    EXPECT_EQ(static_cast<int>(MIR_T_UNDEF), 18);
}

TEST_F(MirVerifyTest, BadInstructionsEndTheProcessWithTheirMessage) {
    const struct {
        const char* name;
        std::function<void(MIR_item_t, MIR_reg_t, MIR_reg_t)> emit; // i: an I64 register, d: a D register
        const char* message;
    } cases[] = {
        {"too few operands", [&](MIR_item_t f, MIR_reg_t i, MIR_reg_t) { Emit(f, MIR_ADD, {R(i), R(i)}); },
         "wrong number of operands"},
        {"a double register in an integer add",
         [&](MIR_item_t f, MIR_reg_t i, MIR_reg_t d) { Emit(f, MIR_ADD, {R(i), R(i), R(d)}); },
         "register of the wrong type"},
        {"an immediate as result", [&](MIR_item_t f, MIR_reg_t i, MIR_reg_t) { Emit(f, MIR_MOV, {I(1), R(i)}); },
         "output operand"},
        {"an undeclared register", [&](MIR_item_t f, MIR_reg_t, MIR_reg_t) { Emit(f, MIR_MOV, {R(99), I(1)}); },
         "undeclared register"},
        {"a long double form", [&](MIR_item_t f, MIR_reg_t, MIR_reg_t d) { Emit(f, MIR_LDMOV, {R(d), R(d)}); },
         "long double"},
        {"a float memory operand in an integer move",
         [&](MIR_item_t f, MIR_reg_t i, MIR_reg_t) { Emit(f, MIR_MOV, {R(i), Mem(MIR_T_F, 0, i)}); },
         "memory operand of the wrong type"},
        {"a branch without a label", [&](MIR_item_t f, MIR_reg_t i, MIR_reg_t) { Emit(f, MIR_BEQ, {R(i), R(i), R(i)}); },
         "label operand expected"},
        {"an ALLOCA of a size known only at run time: frames are fixed",
         [&](MIR_item_t f, MIR_reg_t i, MIR_reg_t) { Emit(f, MIR_ALLOCA, {R(i), R(i)}); }, "alloca size is no constant"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole construction sits in the lambda because the error may come from any step up to
        // End. EXPECT_EXIT runs it in a child process, so the parent's context stays as it was and
        // each case can reuse the names bad and f.
        const auto build = [&] {
            Module("bad");
            MIR_item_t f = Func("f", {}, {});
            // The function takes no arguments, so these are registers 1 and 2, and the 99 of the
            // undeclared case belongs to nothing.
            const MIR_reg_t i = Reg(f, "i"), d = Reg(f, "d", MIR_T_D);
            c.emit(f, i, d);
            End();
        };
        // The message becomes part of a regular expression, so a new case has to escape special
        // characters in it.
        EXPECT_EXIT(build(), ::testing::ExitedWithCode(1), std::string("MIR error: .*") + c.message);
    }
}

TEST_F(MirVerifyTest, ACallMustMatchItsPrototype) {
    const auto build = [&] {
        Module("bad_call");
        MIR_item_t proto = Proto("p", {MIR_T_I64}, {{MIR_T_D, "x"}});
        MIR_item_t f = Func("f", {}, {});
        const MIR_reg_t i = Reg(f, "i");
        // Operands go prototype, callee, results, arguments. R(i) fits the I64 result, so only the
        // argument is wrong: the integer 3 where x is a double. The callee address 0 is never
        // called, as nothing here runs the function.
        Emit(f, MIR_CALL, {Ref(proto), I(0), R(i), I(3)});
        End();
    };
    EXPECT_EXIT(build(), ::testing::ExitedWithCode(1), "integer operand where a float or double is wanted");
}

TEST_F(MirVerifyTest, AnImportTheResolverCannotNameEndsTheProcessAtLink) {
    const auto link = [&] {
        Module("unresolved");
        MIR_new_import(ctx, "nowhere");
        // Link passes ResolveTestImport, which answers null for a name absent from Natives(); that
        // null is what MIR_link has to refuse.
        Link();
    };
    EXPECT_EXIT(link(), ::testing::ExitedWithCode(1), "import of undefined item nowhere");
}

TEST_F(MirVerifyTest, ARegisterOfNoRegisterTypeIsRefused) {
    const auto build = [&] {
        Module("bad_reg");
        // No End follows, so the refusal has to come from creating the register, not from
        // verifying a finished function.
        Reg(Func("f", {}, {}), "b", MIR_T_I8);
    };
    EXPECT_EXIT(build(), ::testing::ExitedWithCode(1), "register b of type I8");
}

TEST_F(MirVerifyTest, AnImportNamedAgainInItsModuleIsTheSameItemAndANewModuleGetsItsOwn) {
    Module("first");
    MIR_item_t weigh = MIR_new_import(ctx, "weigh");
    EXPECT_EQ(MIR_new_import(ctx, "weigh"), weigh);
    EXPECT_NE(MIR_new_import(ctx, "weight"), weigh);
    MIR_finish_module(ctx);
    Module("second");
    MIR_item_t again = MIR_new_import(ctx, "weigh");
    EXPECT_NE(again, weigh);
    // Module() stored the second module in the fixture, so this shows that the new item belongs to
    // it and not to the first.
    EXPECT_EQ(again->module, module);
    EXPECT_EQ(MIR_new_import(ctx, "weigh"), again);
    MIR_finish_module(ctx);
}

TEST_F(MirVerifyTest, ARepeatedRegisterNameIsRefusedInTheOpenFunctionAndInAFinishedOne) {
    const auto repeat = [&](bool finished) {
        Module("repeated");
        MIR_item_t f = Func("f", {}, {{MIR_T_I64, "a"}});
        Reg(f, "t");
        Ret(f, {});
        if (finished) End();
        // The finished case repeats the argument's name and the open one a register's, so between
        // them both kinds of name are covered.
        Reg(f, finished ? "a" : "t");
    };
    EXPECT_EXIT(repeat(false), ::testing::ExitedWithCode(1), "function f: repeated register t");
    EXPECT_EXIT(repeat(true), ::testing::ExitedWithCode(1), "function f: repeated register a");
    // Past hundreds of registers, and after registers a pass added to the
    // function itself (as inlining does), every name is still found.
    const auto repeatLate = [&](bool addedByAPass, const char* name) {
        Module("late");
        MIR_item_t f = Func("f", {}, {{MIR_T_I64, "a"}});
        // Numbers start at 1 with the argument a, so t0 is register 2 and t299 is register 301.
        for (int i = 0; i < 300; ++i) EXPECT_EQ(Reg(f, ("t" + std::to_string(i)).c_str()), MIR_reg_t(i + 2));
        // Pushed straight into the list without MIR_new_func_reg, so a name lookup kept beside the
        // list would miss it unless it catches up with the list.
        if (addedByAPass) f->u.func->regs.push_back({MIR_T_I64, "inl.1"});
        Reg(f, name);
    };
    EXPECT_EXIT(repeatLate(false, "t0"), ::testing::ExitedWithCode(1), "function f: repeated register t0");
    EXPECT_EXIT(repeatLate(false, "t299"), ::testing::ExitedWithCode(1), "function f: repeated register t299");
    EXPECT_EXIT(repeatLate(true, "inl.1"), ::testing::ExitedWithCode(1), "function f: repeated register inl.1");
    EXPECT_EXIT(repeatLate(true, "a"), ::testing::ExitedWithCode(1), "function f: repeated register a");
    // Names are per function: the next function may use them again.
    Module("again");
    for (const char* name : {"f", "g"}) {
        MIR_item_t f = Func(name, {}, {{MIR_T_I64, "a"}});
        // Register 1 is a in both functions, so t gets 2 again: the numbering restarts along with
        // the names.
        EXPECT_EQ(Reg(f, "t"), 2u);
        Ret(f, {});
        End();
    }
    MIR_finish_module(ctx);
}
