// Leaf functions copied into their callers, before machine code is made or,
// for the interpreter, into the forms it made at the link: the copy gives
// what the call gave (narrow values cut to their types, every return,
// floats, memory through an argument, arguments read in place only where
// the call would have passed them as they are), and functions that call, or
// are too long, keep their calls.

#include "MirTestSupport.h"

#include "orlin/ir/MirInline.h"

#include <cstdlib>
#include <functional>
#include <string>

using mirtest::MirTest;
using mirtest::Natives;

namespace {

// Fixture of these tests: a test builds a module through the inherited helpers, then LinkAndRun
// links it, copies leaves into their callers and runs the caller. The using lines make those
// helpers public because the table's build lambdas are no members and reach them only through a
// reference to the fixture.
class MirInlineTest : public MirTest {
public:
    // The cases of the table build with these.
    using MirTest::ctx;
    using MirTest::D;
    using MirTest::Emit;
    using MirTest::End;
    using MirTest::F;
    using MirTest::Func;
    using MirTest::I;
    using MirTest::L;
    using MirTest::Mem;
    using MirTest::Place;
    using MirTest::Proto;
    using MirTest::R;
    using MirTest::Reg;
    using MirTest::Ret;

protected:
    // Interpreted runs get no link interface, generated ones the generator's. LinkAndRun asks the
    // same question, so the link and the copying pass agree on the mode.
    MirInlineTest() { linkInterface = mirtest::Interpreting() ? nullptr : MIR_set_gen_interface; }

    // Links, copies the leaves in and runs the caller.
    int64_t LinkAndRun(MIR_item_t caller, size_t& copied) {
        // The link comes first: it resolves the forwards and imports through which the callers
        // name their callees. The caller runs only after the pass, so its result comes from the
        // rewritten code.
        Link();
        // Both passes report how many calls they replaced. A test needs this count beside the
        // result, since a call left in place would give the right value too.
        copied = mirtest::Interpreting() ? MirOptimizeInterpreted(ctx, module) : MirInlineCalls(ctx, module);
        return RunInt(caller);
    }

public:
    // Appends a call to func. The operands go in the order prototype, callee, results, arguments,
    // so rest begins with the result registers, if there are any. The callee is named through a
    // forward, which the link binds to the function of that name in the module.
    void Call(MIR_item_t func, MIR_item_t proto, const char* callee, std::vector<MIR_op_t> rest) {
        std::vector<MIR_op_t> ops{Ref(proto), Ref(MIR_new_forward(ctx, callee))};
        ops.insert(ops.end(), rest.begin(), rest.end());
        Emit(func, MIR_CALL, ops);
    }
};

// One row of the table below, filled by position. Each row is built into a module of its own, so
// all of them can use the names leaf and caller.
struct InlineCase {
    const char* name;
    // Builds the module: the leaf "leaf" and the caller it returns.
    std::function<MIR_item_t(MirInlineTest&)> build;
    // What the caller must return. The inputs are chosen so that a wrong cut, a mixed-up register
    // or a missed return would give another number.
    int64_t result;
    size_t copies; // calls replaced in machine code
};

// Builds, links, copies and runs each row in turn, then checks both the value and the number of
// copies.
TEST_F(MirInlineTest, ACopiedLeafGivesWhatItsCallGave) {
    const InlineCase cases[] = {
        {"narrow arguments and result are cut to their types",
         [](MirInlineTest& t) {
             const std::vector<MIR_var_t> args{{MIR_T_I32, "a"}, {MIR_T_U16, "b"}};
             MIR_item_t proto = t.Proto("p", {MIR_T_I32}, args);
             MIR_item_t leaf = t.Func("leaf", {MIR_T_I32}, args);
             const MIR_reg_t s = t.Reg(leaf, "s");
             // Registers 1 and 2 are the parameters in declared order. After the cuts they hold -1
             // and 65535, so s is 65534.
             t.Emit(leaf, MIR_ADD, {t.R(s), t.R(1), t.R(2)});
             // Adds a bit above the low 32, so the result must be cut as well: s becomes
             // 4295032830, and only its low half, 65534, may reach the caller.
             t.Emit(leaf, MIR_ADD, {t.R(s), t.R(s), t.I(0x100000000LL)});
             t.Ret(leaf, {t.R(s)});
             t.End();
             MIR_item_t caller = t.Func("caller", {MIR_T_I64}, {});
             const MIR_reg_t v = t.Reg(caller, "v");
             // Both constants are too wide for their parameters: 0x1ffffffff becomes -1 as a
             // signed 32-bit value, and 0x1ffff becomes 65535 as an unsigned 16-bit one.
             t.Call(caller, proto, "leaf", {t.R(v), t.I(0x1ffffffffLL), t.I(0x1ffff)});
             t.Ret(caller, {t.R(v)});
             t.End();
             return caller;
         },
         65534, 1},
        {"every return of a leaf with branches, copied at two places",
         [](MirInlineTest& t) {
             const std::vector<MIR_var_t> args{{MIR_T_I64, "a"}, {MIR_T_I64, "b"}};
             MIR_item_t proto = t.Proto("p", {MIR_T_I64}, args);
             MIR_item_t leaf = t.Func("leaf", {MIR_T_I64}, args);
             MIR_label_t first = MIR_new_label(t.ctx);
             // The leaf gives the larger argument, through the second return when a is greater and
             // through the first otherwise.
             t.Emit(leaf, MIR_BGT, {t.L(first), t.R(1), t.R(2)});
             t.Ret(leaf, {t.R(2)});
             t.Place(leaf, first);
             t.Ret(leaf, {t.R(1)});
             t.End();
             MIR_item_t caller = t.Func("caller", {MIR_T_I64}, {});
             const MIR_reg_t v = t.Reg(caller, "v"), w = t.Reg(caller, "w");
             // 3 against 9 takes the return that falls through, and v is 9.
             t.Call(caller, proto, "leaf", {t.R(v), t.I(3), t.I(9)});
             // The second call reads the first one's result, 7 against 9, so w is 9 too. Each copy
             // needs labels of its own, or a branch in one could land in the other. The caller
             // then gives 9 * 10 + 9 = 99.
             t.Call(caller, proto, "leaf", {t.R(w), t.I(7), t.R(v)});
             t.Emit(caller, MIR_MUL, {t.R(v), t.R(v), t.I(10)});
             t.Emit(caller, MIR_ADD, {t.R(v), t.R(v), t.R(w)});
             t.Ret(caller, {t.R(v)});
             t.End();
             return caller;
         },
         99, 2},
        {"float and double arguments and a double result",
         [](MirInlineTest& t) {
             const std::vector<MIR_var_t> args{{MIR_T_F, "x"}, {MIR_T_D, "y"}};
             MIR_item_t proto = t.Proto("p", {MIR_T_D}, args);
             MIR_item_t leaf = t.Func("leaf", {MIR_T_D}, args);
             const MIR_reg_t s = t.Reg(leaf, "s", MIR_T_D);
             // The float has to be widened before the double addition: 1.5 + 2.25 = 3.75.
             t.Emit(leaf, MIR_F2D, {t.R(s), t.R(1)});
             t.Emit(leaf, MIR_DADD, {t.R(s), t.R(s), t.R(2)});
             t.Ret(leaf, {t.R(s)});
             t.End();
             MIR_item_t caller = t.Func("caller", {MIR_T_I64}, {});
             const MIR_reg_t d = t.Reg(caller, "d", MIR_T_D), v = t.Reg(caller, "v");
             t.Call(caller, proto, "leaf", {t.R(d), t.F(1.5f), t.D(2.25)});
             // Scaling by 100 brings the fraction into the integer result, 375. A sum that had
             // lost its fraction would give 300.
             t.Emit(caller, MIR_DMUL, {t.R(d), t.R(d), t.D(100.0)});
             t.Emit(caller, MIR_D2I, {t.R(v), t.R(d)});
             t.Ret(caller, {t.R(v)});
             t.End();
             return caller;
         },
         375, 1},
        {"memory through an argument, and a caller's value the leaf's registers do not touch",
         [](MirInlineTest& t) {
             const std::vector<MIR_var_t> args{{MIR_T_P, "p"}};
             MIR_item_t proto = t.Proto("p", {}, args);
             MIR_item_t leaf = t.Func("leaf", {}, args);
             const MIR_reg_t n = t.Reg(leaf, "n");
             // Reads the 32-bit word 4 bytes past the pointer in register 1. The leaf returns
             // nothing, so its effect shows only in the caller's memory.
             t.Emit(leaf, MIR_MOV, {t.R(n), t.Mem(MIR_T_I32, 4, 1)});
             t.Emit(leaf, MIR_ADD, {t.R(n), t.R(n), t.I(1)});
             t.Emit(leaf, MIR_MOV, {t.Mem(MIR_T_I32, 4, 1), t.R(n)});
             t.Ret(leaf, {});
             t.End();
             MIR_item_t caller = t.Func("caller", {MIR_T_I64}, {});
             // The caller has a register called n, as the leaf does. The copy must keep the two
             // apart by giving the leaf's registers new places in the caller.
             const MIR_reg_t slot = t.Reg(caller, "slot"), n2 = t.Reg(caller, "n"), keep = t.Reg(caller, "keep");
             t.Emit(caller, MIR_ALLOCA, {t.R(slot), t.I(16)});
             t.Emit(caller, MIR_MOV, {t.Mem(MIR_T_I32, 4, slot), t.I(41)});
             // Set before the call and read after it: if the copy used this register for its own
             // work, the sum 42 + 1000 would come out wrong.
             t.Emit(caller, MIR_MOV, {t.R(keep), t.I(1000)});
             t.Call(caller, proto, "leaf", {t.R(slot)});
             t.Emit(caller, MIR_MOV, {t.R(n2), t.Mem(MIR_T_I32, 4, slot)});
             t.Emit(caller, MIR_ADD, {t.R(n2), t.R(n2), t.R(keep)});
             t.Ret(caller, {t.R(n2)});
             t.End();
             return caller;
         },
         1042, 1},
        {"a parameter the leaf writes is a copy: the caller's argument keeps its value",
         [](MirInlineTest& t) {
             const std::vector<MIR_var_t> args{{MIR_T_I64, "a"}};
             MIR_item_t proto = t.Proto("p", {MIR_T_I64}, args);
             MIR_item_t leaf = t.Func("leaf", {MIR_T_I64}, args);
             // Writes the parameter itself, so the copy cannot work directly in the caller's x.
             t.Emit(leaf, MIR_ADD, {t.R(1), t.R(1), t.I(10)});
             t.Ret(leaf, {t.R(1)});
             t.End();
             MIR_item_t caller = t.Func("caller", {MIR_T_I64}, {});
             const MIR_reg_t x = t.Reg(caller, "x"), v = t.Reg(caller, "v");
             t.Emit(caller, MIR_MOV, {t.R(x), t.I(5)});
             t.Call(caller, proto, "leaf", {t.R(v), t.R(x)});
             // Reads x after the call: 15 + 5 = 20. Had the leaf's addition reached x, this would
             // be 15 + 15 = 30.
             t.Emit(caller, MIR_ADD, {t.R(v), t.R(v), t.R(x)});
             t.Ret(caller, {t.R(v)});
             t.End();
             return caller;
         },
         20, 1},
        {"a 32-bit parameter reads a sign-extended register in place and cuts any other",
         [](MirInlineTest& t) {
             const std::vector<MIR_var_t> args{{MIR_T_I32, "a"}, {MIR_T_I32, "b"}};
             MIR_item_t proto = t.Proto("p", {MIR_T_I64}, args);
             MIR_item_t leaf = t.Func("leaf", {MIR_T_I64}, args);
             const MIR_reg_t s = t.Reg(leaf, "s");
             // The factor keeps the two arguments apart in the result: -3 * 1000 + 7 = -2993.
             t.Emit(leaf, MIR_MUL, {t.R(s), t.R(1), t.I(1000)});
             t.Emit(leaf, MIR_ADD, {t.R(s), t.R(s), t.R(2)});
             t.Ret(leaf, {t.R(s)});
             t.End();
             MIR_item_t caller = t.Func("caller", {MIR_T_I64}, {});
             const MIR_reg_t narrow = t.Reg(caller, "narrow"), wide = t.Reg(caller, "wide"), v = t.Reg(caller, "v");
             // A 32-bit addition leaves -3 in narrow, which already fits the parameter, so it can
             // be read without a cut.
             t.Emit(caller, MIR_ADDS, {t.R(narrow), t.I(-3), t.I(0)});
             // A 64-bit move gives no such promise: the value must be cut to 7. Read in place, it
             // would add 4294967303 instead.
             t.Emit(caller, MIR_MOV, {t.R(wide), t.I(0x100000007LL)});
             t.Call(caller, proto, "leaf", {t.R(v), t.R(narrow), t.R(wide)});
             t.Ret(caller, {t.R(v)});
             t.End();
             return caller;
         },
         -2993, 1},
    };
    // The rows share the fixture's context, so each module gets its own name: m0, m1 and so on.
    int serial = 0;
    for (const InlineCase& c : cases) {
        SCOPED_TRACE(c.name);
        Module(("m" + std::to_string(serial++)).c_str());
        MIR_item_t caller = c.build(*this);
        size_t copied = 0;
        EXPECT_EQ(LinkAndRun(caller, copied), c.result);
        EXPECT_EQ(copied, c.copies);
    }
}

// An earlier batch's leaf, called through an import of its machine code
// under its name (an overload's with "@" and the address after it), is
// copied as well.
TEST_F(MirInlineTest, ALeafOfAnEarlierBatchIsCopiedThroughItsImport) {
    // The import below stands for the entry of generated code, which an interpreted run does not
    // have.
    if (mirtest::Interpreting()) GTEST_SKIP() << "machine code only";
    const std::vector<MIR_var_t> args{{MIR_T_I64, "a"}};
    Module("earlier");
    MIR_item_t leaf = Func("Cell::Triple(int)", {MIR_T_I64}, args);
    Emit(leaf, MIR_MUL, {R(1), R(1), I(3)});
    Ret(leaf, {R(1)});
    End();
    // The earlier module is linked by itself, before its function is generated and before the
    // later module exists.
    Link();
    void* entry = MIR_gen(ctx, 0, leaf);
    // Registered before LinkAndRun links the later module, whose import looks for exactly this
    // name. The function itself is named without the suffix, so the pass has to find the leaf
    // behind the import to copy it.
    Natives()["Cell::Triple(int)@1"] = entry;
    Module("later");
    MIR_item_t proto = Proto("p", {MIR_T_I64}, args);
    MIR_item_t caller = Func("caller", {MIR_T_I64}, {});
    const MIR_reg_t v = Reg(caller, "v");
    Emit(caller, MIR_CALL, {Ref(proto), Ref(MIR_new_import(ctx, "Cell::Triple(int)@1")), R(v), I(14)});
    Ret(caller, {R(v)});
    End();
    size_t copied = 0;
    // 14 * 3 = 42. A plain call through the import would give this as well; the count of 1 on the
    // next line shows that the body was copied.
    EXPECT_EQ(LinkAndRun(caller, copied), 42);
    EXPECT_EQ(copied, 1u);
}

// The native that leaves call under the name twice. It changes nothing, so a test that finds a
// doubled effect can blame only the leaf.
int64_t Twice(int64_t v) { return 2 * v; }

// The calls of the caller's code whose callee is named so, and how many of
// them stand for a failure.
struct CallsOf {
    size_t calls = 0, failing = 0;
    // Goes once through the instructions as they stand, so it must be built after LinkAndRun to
    // see what the copying left.
    CallsOf(const MIR_func* caller, const std::string& name) {
        for (const MIR_insn* insn : caller->insns) {
            // Operand 1 is the callee, after the prototype. Calls through anything but a reference
            // to a named item are passed over.
            if (insn->code != MIR_CALL || insn->ops[1].mode != MIR_OP_REF || insn->ops[1].u.ref->name != name) continue;
            ++calls;
            failing += insn->fails != MIR_FAILS_NONE;
        }
    }
};

// A function that calls (a failure entry, or anything else) only before it
// has changed anything is copied too: where the copy comes to such a call
// it makes the call it stands for, to the function itself, which then
// fails there (that call never comes back) or does all the work; the
// caller's stores into its frame record for the call go onto those ways
// only.
TEST_F(MirInlineTest, AFunctionThatCallsBeforeItChangesAnythingIsCopiedWithTheCallOnThoseWays) {
    Natives()["twice"] = reinterpret_cast<void*>(&Twice);
    // Static because the lambda below captures nothing, as it must to become a plain function
    // pointer, yet returns this variable's address.
    static int64_t* chainTop = nullptr;
    Natives()["ScriptFrameChain"] = reinterpret_cast<void*>(+[] { return &chainTop; });
    // No way of these programs fails.
    Natives()["NullCheckFail"] = Natives()["rangecheck_fail"] = reinterpret_cast<void*>(+[] { std::abort(); });
    const std::vector<MIR_var_t> pointer{{MIR_T_P, "p"}}, integer{{MIR_T_I64, "a"}};
    {
        Module("failing");
        MIR_item_t proto = Proto("p", {MIR_T_I64}, pointer), failProto = Proto("p_fail", {}, {});
        MIR_item_t leaf = Func("leaf", {MIR_T_I64}, pointer);
        const MIR_reg_t v = Reg(leaf, "v");
        MIR_label_t ok = MIR_new_label(ctx);
        // A pointer that is not null jumps over the failure call. Nothing has been stored by then,
        // so starting the leaf again from its beginning does no harm.
        Emit(leaf, MIR_BNE, {L(ok), R(1), I(0)});
        Emit(leaf, MIR_CALL, {Ref(failProto), Ref(MIR_new_import(ctx, "NullCheckFail"))});
        Place(leaf, ok);
        Emit(leaf, MIR_MOV, {R(v), Mem(MIR_T_I64, 0, 1)});
        Ret(leaf, {R(v)});
        End();
        EXPECT_TRUE(MirIsInlinable(leaf->u.func));
        MIR_item_t caller = Func("caller", {MIR_T_I64}, {});
        const MIR_reg_t slot = Reg(caller, "slot"), w = Reg(caller, "w");
        Emit(caller, MIR_ALLOCA, {R(slot), I(8)});
        Emit(caller, MIR_MOV, {Mem(MIR_T_I64, 0, slot), I(42)});
        Call(caller, proto, "leaf", {R(w), R(slot)});
        Ret(caller, {R(w)});
        End();
        size_t copied = 0;
        EXPECT_EQ(LinkAndRun(caller, copied), 42);
        EXPECT_EQ(copied, 1u);
        const CallsOf calls(caller->u.func, "leaf");
        // Calls to the leaf may remain, but each must be marked as failing: the way that loads the
        // value has to be the copied one.
        EXPECT_EQ(calls.calls, calls.failing) << "the leaf is called on its failing way only";
        // The copy calls the leaf in place of the failure entry, so the entry's name must not
        // appear in the caller.
        EXPECT_EQ(CallsOf(caller->u.func, "NullCheckFail").calls, 0u);
    }
    {
        Module("handing_over");
        MIR_item_t proto = Proto("p", {MIR_T_I64}, integer);
        MIR_item_t leaf = Func("leaf", {MIR_T_I64}, integer);
        const MIR_reg_t t = Reg(leaf, "t");
        MIR_label_t big = MIR_new_label(ctx);
        // Splits the leaf into a way without calls, up to 10, and one that needs the native. Both
        // calls are copied whatever their arguments are.
        Emit(leaf, MIR_BGT, {L(big), R(1), I(10)});
        Emit(leaf, MIR_MUL, {R(t), R(1), I(2)});
        Ret(leaf, {R(t)});
        Place(leaf, big);
        Emit(leaf, MIR_CALL, {Ref(proto), Ref(MIR_new_import(ctx, "twice")), R(t), R(1)});
        // Work after the native call belongs to the leaf that was called again. For 20 it gives 40
        // + 1 = 41; if the copy went on with this addition too, the result would be 42.
        Emit(leaf, MIR_ADD, {R(t), R(t), I(1)});
        Ret(leaf, {R(t)});
        End();
        MIR_item_t caller = Func("caller", {MIR_T_I64}, {});
        const MIR_reg_t v = Reg(caller, "v"), w = Reg(caller, "w");
        Call(caller, proto, "leaf", {R(v), I(5)});
        Call(caller, proto, "leaf", {R(w), I(20)});
        Emit(caller, MIR_MUL, {R(v), R(v), I(100)});
        Emit(caller, MIR_ADD, {R(v), R(v), R(w)});
        Ret(caller, {R(v)});
        End();
        size_t copied = 0;
        // The argument 5 stays on the copied way and gives 10; 20 goes through the leaf itself and
        // gives 41. Together they make 1041.
        EXPECT_EQ(LinkAndRun(caller, copied), 10 * 100 + 41);
        EXPECT_EQ(copied, 2u);
        EXPECT_EQ(CallsOf(caller->u.func, "twice").calls, 0u) << "the way with the call calls the leaf";
        // The remaining call to the leaf comes back with a result, so it must not be marked as one
        // that fails.
        EXPECT_EQ(CallsOf(caller->u.func, "leaf").failing, 0u);
    }
    {
        Module("frame_stores");
        MIR_item_t proto = Proto("p", {MIR_T_I64}, pointer), failProto = Proto("p_fail", {}, {});
        MIR_item_t chainProto = Proto("p_chain", {MIR_T_P}, {});
        MIR_item_t leaf = Func("leaf", {MIR_T_I64}, pointer);
        const MIR_reg_t v = Reg(leaf, "v");
        MIR_label_t ok = MIR_new_label(ctx);
        Emit(leaf, MIR_BNE, {L(ok), R(1), I(0)});
        Emit(leaf, MIR_CALL, {Ref(failProto), Ref(MIR_new_import(ctx, "rangecheck_fail"))});
        Place(leaf, ok);
        Emit(leaf, MIR_MOV, {R(v), Mem(MIR_T_I64, 0, 1)});
        Ret(leaf, {R(v)});
        End();
        MIR_item_t caller = Func("caller", {MIR_T_I64}, {});
        const MIR_reg_t fp = Reg(caller, "fp"), chain = Reg(caller, "chain"), w = Reg(caller, "w");
        // A local at 0 whose address the call takes, then the record (its
        // held word at 16, its chain at 24) and a held register's copy.
        Emit(caller, MIR_ALLOCA, {R(fp), I(48)});
        Emit(caller, MIR_CALL, {Ref(chainProto), Ref(MIR_new_import(ctx, "ScriptFrameChain")), R(chain)});
        Emit(caller, MIR_MOV, {Mem(MIR_T_I64, 24, fp), R(chain)});
        // The leaf reads this word through its argument, so unlike the record's stores it must
        // still happen on the way that does not fail.
        Emit(caller, MIR_MOV, {Mem(MIR_T_I64, 0, fp), I(7)});
        // Adding 0 puts the local's address into w, which is then both the argument and the result
        // of the call.
        Emit(caller, MIR_ADD, {R(w), R(fp), I(0)});
        // Saves w as it is before the call. On the failing way this must still be the address, not
        // a result.
        Emit(caller, MIR_MOV, {Mem(MIR_T_I64, 32, fp), R(w)});
        Emit(caller, MIR_MOV, {Mem(MIR_T_I64, 16, fp), I(3)});
        Call(caller, proto, "leaf", {R(w), R(w)});
        Ret(caller, {R(w)});
        End();
        size_t copied = 0;
        EXPECT_EQ(LinkAndRun(caller, copied), 7);
        EXPECT_EQ(copied, 1u);
        // Each store into the record stands right before the leaf's call on
        // its failing way.
        const std::vector<MIR_insn_t>& insns = caller->u.func->insns;
        size_t stores = 0;
        for (size_t i = 0; i < insns.size(); ++i) {
            const MIR_insn* insn = insns[i];
            // Only stores addressed from fp itself count; a load has a register as its first
            // operand and is passed over.
            if (insn->code != MIR_MOV || insn->ops[0].mode != MIR_OP_MEM || insn->ops[0].u.mem.base != fp) continue;
            const int64_t at = insn->ops[0].u.mem.disp;
            // Words 0 and 24, the local and the chain, are left out: this check is about the two
            // stores made for the call.
            if (at != 16 && at != 32) continue;
            ++stores;
            size_t next = i + 1;
            while (next < insns.size() && insns[next]->code == MIR_MOV) ++next;
            // Stops the test here if moves run to the end of the code, since the next line would
            // read past the vector.
            ASSERT_LT(next, insns.size());
            // The call to the leaf carries the kind of failure of the rangecheck_fail call it
            // stands for.
            EXPECT_EQ(insns[next]->fails, MIR_FAILS_RANGE) << "the store of word " << at << " goes with the failing way";
        }
        // One copy of each store: neither was dropped, and none was left behind on the way that
        // does not fail.
        EXPECT_EQ(stores, 2u);
    }
}

// A function that calls anything after it has changed something (a store,
// then a native here) keeps its call: the function called again at the
// call would change it twice. So does one longer than the limit.
TEST_F(MirInlineTest, FunctionsThatCallAfterAChangeOrAreLongKeepTheirCalls) {
    Natives()["twice"] = reinterpret_cast<void*>(&Twice);
    Module("kept");
    const std::vector<MIR_var_t> args{{MIR_T_I64, "a"}};
    const std::vector<MIR_var_t> slotArgs{{MIR_T_P, "p"}};
    MIR_item_t proto = Proto("p", {MIR_T_I64}, args);
    MIR_item_t slotProto = Proto("ps", {MIR_T_I64}, slotArgs);
    MIR_item_t calling = Func("calling", {MIR_T_I64}, slotArgs);
    {
        const MIR_reg_t t = Reg(calling, "t"), n = Reg(calling, "n");
        Emit(calling, MIR_MOV, {R(n), Mem(MIR_T_I64, 0, 1)});
        Emit(calling, MIR_ADD, {R(n), R(n), I(1)});
        // The change that rules out copying. Entered again at the native call, the function would
        // add a second 1: the slot would hold 21 and the native would give 42.
        Emit(calling, MIR_MOV, {Mem(MIR_T_I64, 0, 1), R(n)});
        Emit(calling, MIR_CALL, {Ref(proto), Ref(MIR_new_import(ctx, "twice")), R(t), R(n)});
        Ret(calling, {R(t)});
        End();
    }
    MIR_item_t longer = Func("longer", {MIR_T_I64}, args);
    {
        // Runs one time more than the limit, so the additions alone are already too many. The
        // function returns its argument plus kMirInlineLimit + 1.
        for (size_t i = 0; i <= kMirInlineLimit; ++i) Emit(longer, MIR_ADD, {R(1), R(1), I(1)});
        Ret(longer, {R(1)});
        End();
    }
    EXPECT_FALSE(MirIsInlinable(calling->u.func));
    EXPECT_FALSE(MirIsInlinable(longer->u.func));
    MIR_item_t caller = Func("caller", {MIR_T_I64}, {});
    {
        const MIR_reg_t slot = Reg(caller, "slot"), v = Reg(caller, "v"), w = Reg(caller, "w");
        Emit(caller, MIR_ALLOCA, {R(slot), I(8)});
        Emit(caller, MIR_MOV, {Mem(MIR_T_I64, 0, slot), I(19)});
        Call(caller, slotProto, "calling", {R(v), R(slot)});
        Call(caller, proto, "longer", {R(w), I(1)});
        Emit(caller, MIR_ADD, {R(v), R(v), R(w)});
        // Reads the slot after both calls, so the sum also shows how often calling raised it: 19
        // must have become 20.
        Emit(caller, MIR_ADD, {R(v), R(v), Mem(MIR_T_I64, 0, slot)});
        Ret(caller, {R(v)});
        End();
    }
    size_t copied = 0;
    // The parts are 2 * 20 = 40 from calling, 1 + kMirInlineLimit + 1 from longer, and 20 from the
    // slot.
    EXPECT_EQ(LinkAndRun(caller, copied), 40 + 2 + int64_t(kMirInlineLimit) + 20);
    EXPECT_EQ(copied, 0u);
}

} // namespace
