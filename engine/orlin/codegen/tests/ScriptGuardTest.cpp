// Guarded calls and the run-time failures that come back to them.

#include "CodegenTestSupport.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/codegen/BehaviourAdapters.h"
#include "orlin/codegen/NameTable.h"
#include "orlin/codegen/ScriptFailure.h"
#include "orlin/codegen/ScriptGuard.h"

#include <atomic>
#include <thread>

using codegentest::Interpreting;
using codegentest::LogCapture;
using codegentest::WorldTest;

namespace {

// Compiled functions call natives that fail in different ways, and the tests check what the guard
// makes of it: a result of 0, a log line with a trace, and a guard depth of -1 once no call is
// active. Enter puts a native into the import table, Calling or Define builds the function around
// it, and the unit is linked before the call. A native may call scripts again, which nests guards.
// The same tests run interpreted or as machine code, and Interpreting picks the trace to expect.
// The last fixture checks how arguments reach a function's entries.
void FailWithMessage() { ScriptFail("the door is locked"); }
void FailRangeCheck() { RangeCheckFail(); }
void FailNullCheck() { NullCheckFail(); }

FunctionDef* innerFunction = nullptr;
// The 100 shows that this native went on after the inner call failed; a failure that also ended
// the outer call would lose it.
int64_t CallInner() { return CallCompiledFunction(innerFunction) + 100; }

FunctionDef* nestingFunction = nullptr;
int nestingCalls = 0;
// Calls the function that called it, one guard deeper each time. The outermost call holds guard 1,
// so this runs ten times before the eleventh guard is refused. The count is a stop for the
// recursion in case the limit does not hold.
int64_t NestAgain() {
    if (++nestingCalls > 11) return 0;
    return CallCompiledFunction(nestingFunction);
}

int destroyed = 0;
struct Counted {
    ~Counted() { ++destroyed; }
};
// ScriptFailLater notes the failure and returns, so the function leaves by its normal return and
// destroys its string and counter. The failure takes effect only afterwards, in the ScriptNative
// entry around it. Leaving at once, as ScriptFail does, would skip the destructors.
int64_t FailAfterBuildingStrings(int64_t value) {
    std::string text(200, 'a');
    auto counted = std::make_unique<Counted>();
    if (value > 0) ScriptFailLater(text.substr(0, 5));
    return value;
}

FunctionDef* threadFailing = nullptr;
int64_t FailOnAnotherThread() {
    // Guards belong to a thread, so the call made here gets one on the new thread. Its result of 0
    // is dropped, and the caller's thread sees no failure.
    std::thread other([] { CallCompiledFunction(threadFailing); });
    other.join();
    return 1;
}

// Where the code that called the native goes on, and the trace there.
uintptr_t traceReturn = 0;
std::string traceSeen;
// Has to stay a real call: inlined, it would give the return address of the function around it
// instead of the place in the script code.
__attribute__((noinline)) void TraceWithReturnAddress() {
    traceReturn = reinterpret_cast<uintptr_t>(__builtin_return_address(0));
    traceSeen = ScriptStackTrace();
}

} // namespace

class GuardTest : public WorldTest {
protected:
    LogCapture log;

    // The trace line of a function made by Calling: its source and line
    // under the interpreter; its name and the offset of the return address
    // (which the code decides, so only its start is compared) in machine code.
    static std::string TraceLine(const std::string& function) {
        // The 7 is the line that Calling sets for the call instruction.
        return Interpreting() ? "Scripts " + function + "():7\n" : "::" + function + "+0x";
    }

    void Enter(const char* name, void* address) { ImportTable().FindOrInsert(name) = reinterpret_cast<uintptr_t>(address); }

    // A function that calls the native "name" (no arguments, result in v
    // when it has one) at line 7, then returns v + 1 (or 1).
    FunctionDef* Calling(CompileUnit& unit, const char* functionName, const char* native, bool nativeResult) {
        return Define(unit, functionName, [&](MIR_context_t ctx, MIR_item_t f) {
            const MIR_reg_t v = MIR_new_func_reg(ctx, f->u.func, MIR_T_I64, "v");
            // Gives v a value for natives without a result, so that the function then returns 0 +
            // 1 = 1.
            Emit(f, MIR_MOV, {R(v), I(0)});
            // Set before the call is appended and moved on to 8 after it, so that a trace showing
            // 7 names the call itself and not the addition.
            f->u.func->line = 7;
            MIR_item_t proto = nativeResult ? Proto("test_l", {MIR_T_I64}, {}) : Proto("test_", {}, {});
            if (nativeResult) Emit(f, MIR_CALL, {Ref(proto), Ref(Import(native)), R(v)});
            else Emit(f, MIR_CALL, {Ref(proto), Ref(Import(native))});
            f->u.func->line = 8;
            Emit(f, MIR_ADD, {R(v), R(v), I(1)});
            Ret(f, {R(v)});
        });
    }
};

TEST_F(GuardTest, EachFailureReturnsZeroLogsItsLineAndTraceAndTheNextCallWorks) {
    const struct {
        const char* native;
        void* address;
        const char* line;
    } cases[] = {{"test_fail", reinterpret_cast<void*>(&FailWithMessage), "fail: the door is locked"},
                 {"test_rangecheck", reinterpret_cast<void*>(&FailRangeCheck), "rangecheck fail"},
                 {"test_nullcheck", reinterpret_cast<void*>(&FailNullCheck), "nullcheck fail"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.native);
        Enter(c.native, c.address);
        CompileUnit unit;
        FunctionDef* failing = Calling(unit, "failing", c.native, false);
        FunctionDef* fine = Returning(unit, "fine", 9);
        unit.FinishAndLink();
        // The capture lasts for the whole test and every case names its function "failing", so the
        // trace line of earlier cases is already in the log. Only the increase is compared.
        const int before = log.Count(c.line), tracesBefore = log.Count(TraceLine("failing"));
        // Had the native come back normally, the result would be 1, so the 0 can only come from
        // the guard.
        EXPECT_EQ(CallCompiledFunction(failing), 0);
        EXPECT_EQ(ThreadScriptGuards().depth, -1);
        // Leaving by a failure skips the interpreter's normal way out of its frames. A frame left
        // in the chain would show up in later traces.
        EXPECT_EQ(MIR_interp_top(), nullptr) << "the abandoned call left the chain";
        EXPECT_EQ(log.Count(c.line), before + 1);
        EXPECT_EQ(log.Count(TraceLine("failing")), tracesBefore + 1);
        EXPECT_EQ(CallCompiledFunction(fine), 9);
    }
}

TEST_F(GuardTest, AnInnerFailureReturnsZeroToTheEngineAndTheOuterScriptGoesOn) {
    Enter("test_fail", reinterpret_cast<void*>(&FailWithMessage));
    Enter("test_call_inner", reinterpret_cast<void*>(&CallInner));
    CompileUnit unit;
    innerFunction = Calling(unit, "inner", "test_fail", false);
    FunctionDef* outer = Calling(unit, "outer", "test_call_inner", true);
    unit.FinishAndLink();
    // The inner call gives 0, the native adds 100 and the outer function adds 1.
    EXPECT_EQ(CallCompiledFunction(outer), 101);
    EXPECT_EQ(ThreadScriptGuards().depth, -1);
    const std::string text = log.Text();
    if (Interpreting()) {
        // Interpreter frames are chained across guards, so the trace goes on from the inner
        // function to the outer one.
        EXPECT_NE(text.find("Scripts inner():7\nScripts outer():7\n"), std::string::npos) << text;
    } else {
        // The scan of machine-code frames ends at the inner guard.
        EXPECT_NE(text.find(TraceLine("inner")), std::string::npos) << text;
        EXPECT_EQ(text.find(TraceLine("outer")), std::string::npos) << text;
    }
}

TEST_F(GuardTest, AFailureOnAnotherThreadTracesOnlyThatThreadsFrames) {
    Enter("test_fail", reinterpret_cast<void*>(&FailWithMessage));
    Enter("test_other_thread", reinterpret_cast<void*>(&FailOnAnotherThread));
    CompileUnit unit;
    threadFailing = Calling(unit, "thread_failing", "test_fail", false);
    FunctionDef* outer = Calling(unit, "main_outer", "test_other_thread", true);
    unit.FinishAndLink();
    // The native returns 1 although the script on the other thread failed, and the function adds
    // 1.
    EXPECT_EQ(CallCompiledFunction(outer), 2);
    const std::string text = log.Text();
    EXPECT_NE(text.find(TraceLine("thread_failing")), std::string::npos) << text;
    EXPECT_EQ(text.find(TraceLine("main_outer")), std::string::npos) << text;
}

TEST_F(GuardTest, TheEleventhNestedGuardIsRefusedAndTheTenAroundItGoOn) {
    Enter("test_nest", reinterpret_cast<void*>(&NestAgain));
    CompileUnit unit;
    nestingFunction = Calling(unit, "nesting", "test_nest", true);
    unit.FinishAndLink();
    nestingCalls = 0;
    EXPECT_EQ(CallCompiledFunction(nestingFunction), 10) << "each of the ten adds one to the refused call's 0";
    EXPECT_EQ(log.Count("fail: script calls nested more than 10 deep"), 1);
    EXPECT_EQ(ThreadScriptGuards().depth, -1);
}

TEST_F(GuardTest, ANativeReportsItsFailureSoItsDestructorsRun) {
    Enter("test_strings", reinterpret_cast<void*>(&ScriptNative<&FailAfterBuildingStrings>::Entry));
    CompileUnit unit;
    // The value 0 lets the native pass and 3 makes it fail, so two functions are built that differ
    // in that argument.
    for (int64_t value : {0, 3}) {
        FunctionDef* f = Define(unit, value ? "fails_later" : "passes", [&](MIR_context_t ctx, MIR_item_t f) {
            const MIR_reg_t v = MIR_new_func_reg(ctx, f->u.func, MIR_T_I64, "v");
            MIR_item_t proto = Proto("test_ll", {MIR_T_I64}, {{MIR_T_I64, "v0"}});
            Emit(f, MIR_CALL, {Ref(proto), Ref(Import("test_strings")), R(v), I(value)});
            // Returns 50 whatever the native gave, so 50 means that the function ran to its end
            // and 0 that it was ended at its guard.
            Ret(f, {I(50)});
        });
        (void)f;
    }
    unit.FinishAndLink();
    destroyed = 0;
    // The two functions were added last: the passing one is second from the end and the failing
    // one is at the end.
    EXPECT_EQ(CallCompiledFunction(functions[functions.size() - 2].get()), 50);
    EXPECT_EQ(CallCompiledFunction(functions.back().get()), 0);
    // Each of the two calls builds one counter, so a failing call that skipped its destructors
    // would leave this at 1.
    EXPECT_EQ(destroyed, 2) << "the failing call ran its destructors too";
    EXPECT_FALSE(ScriptFailurePending());
    // The message is the first five characters of the text of 200.
    EXPECT_EQ(log.Count("fail: aaaaa"), 1);
}

TEST_F(GuardTest, ANativeModeLineNamesClassMethodAndOffset) {
    Enter("test_trace", reinterpret_cast<void*>(&TraceWithReturnAddress));
    CompileUnit unit;
    FunctionDef* f = Calling(unit, "tracing", "test_trace", false);
    unit.FinishAndLink();
    // The function's code stands for a method of a class.
    ClassDef owner;
    owner.name = InternSymbol("Hero");
    FunctionDef walk{SourceSpan()};
    walk.name = InternSymbol("Walk");
    // Read after linking, when the function has its code; the start address also picks its entry
    // in the range table.
    const auto start = reinterpret_cast<uintptr_t>(FunctionRuntime(f)->codeStart);
    TCodeRange own;
    for (TCodeRange& range : CodeRangeTable())
        if (range.start == start) {
            own = range;
            // Only the names change. Size and start stay, so an address inside the code still
            // finds this entry.
            range = {&owner, &walk, range.size, start};
        }
    CallCompiledFunction(f);
    // The original entry goes back because owner and walk are locals, and the table would keep
    // pointers to them after the test.
    for (TCodeRange& range : CodeRangeTable())
        if (range.start == start) range = own;
    if (Interpreting()) {
        EXPECT_NE(traceSeen.find(TraceLine("tracing")), std::string::npos) << traceSeen;
        EXPECT_EQ(traceSeen.find("Hero::Walk"), std::string::npos) << "the interpreter's frames only:\n"
                                                                   << traceSeen;
        return;
    }
    char line[64];
    // The offset is the return address less the start of the code, so it is worked out from what
    // the native saw and not fixed in the test.
    std::snprintf(line, sizeof line, "Hero::Walk+0x%lx line -1+0\n",
                  static_cast<unsigned long>(traceReturn - start));
    EXPECT_NE(traceSeen.find(line), std::string::npos) << traceSeen;
}

TEST_F(GuardTest, AFunctionLiteralIsTracedAsAnonymous) {
    Enter("test_fail", reinterpret_cast<void*>(&FailWithMessage));
    // Lives as long as the process: its code range stays in the table.
    static FunctionNode literal;
    MIR_context_t ctx = ScriptMirContext();
    // Built by hand because Define makes a FunctionDef with a name, while a literal has only its
    // FunctionNode.
    MIR_item_t item = MIR_new_func_arr(ctx, "literal_body", 0, nullptr, 0, nullptr);
    item->u.func->node = &literal;
    item->u.func->line = 7;
    Emit(item, MIR_CALL, {Ref(Proto("test_lit", {}, {})), Ref(Import("test_fail"))});
    Ret(item, {});
    // A MIR context has one function open at a time, so the literal is finished before Define
    // starts the caller.
    MIR_finish_func(ctx);
    TFunctionRuntime* runtime = FunctionRuntime(&literal);
    runtime->mainItem = item;
    runtime->sourceName = "Scripts";
    CompileUnit unit;
    unit.functionNodes.push_back(&literal);
    FunctionDef* caller = Define(unit, "literal_caller", [&](MIR_context_t, MIR_item_t f) {
        Emit(f, MIR_CALL, {Ref(Proto("test_lit2", {}, {})), Ref(item)});
        Ret(f, {I(3)});
    });
    unit.FinishAndLink();
    // The caller would return 3 if the literal came back. The 0 shows that the failure ended both,
    // as the direct call between them sets no guard.
    EXPECT_EQ(CallCompiledFunction(caller), 0);
    const std::string text = log.Text();
    const std::string line = Interpreting() ? "Scripts FunctionNode" : "::<anonymous>+0x";
    EXPECT_NE(text.find(line), std::string::npos) << text;
}

// One guard for a whole walk: a failing step ends only itself and the walk
// goes on; a step's first guarded call shares the walk's guard, a second
// one has its own, so its failure ends only that call.
static std::vector<int> walked;
TEST_F(GuardTest, AWalkGoesOnAfterAFailingStepAndLaterCallsKeepTheirGuards) {
    walked.clear();
    RunGuardedWalk(
        4,
        [](void*, size_t i) {
            // Fails before anything is noted, so 1 is missing from the result while steps 2 and 3
            // still run.
            if (i == 1) ScriptFail("step one fails");
            if (i == 2) {
                // Does nothing but use up the walk's guard. Without it the failing call below
                // would be the step's first, would share that guard and would end the whole step,
                // so neither 21 nor 2 would be noted.
                RunGuardedScriptCall([](void*) {}, nullptr);
                const bool finished = RunGuardedScriptCall([](void*) { ScriptFail("inner call fails"); }, nullptr);
                // The failing call returns false, which gives 21, and the step goes on to note its
                // own 2.
                walked.push_back(finished ? 20 : 21);
            }
            walked.push_back(int(i));
        },
        nullptr);
    EXPECT_EQ(walked, (std::vector<int>{0, 21, 2, 3}));
    EXPECT_EQ(ThreadScriptGuards().depth, -1);
    EXPECT_EQ(ThreadScriptGuards().walkDepth, -1);
    EXPECT_NE(log.Text().find("step one fails"), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find("inner call fails"), std::string::npos) << log.Text();
}

TEST(ScriptGuardDeathTest, AFailureWithNoActiveGuardEndsTheProcess) {
    // The statement runs in a child process, which must exit with code 1 and not die from a
    // signal; the text is looked for in what it writes to stderr.
    EXPECT_EXIT(NullCheckFail(), ::testing::ExitedWithCode(1), "no script call was active");
}

TEST_F(GuardTest, TwoThreadsFailingAtOnceEachGetZero) {
    Enter("test_fail", reinterpret_cast<void*>(&FailWithMessage));
    CompileUnit unit;
    FunctionDef* failing = Calling(unit, "failing_on_threads", "test_fail", false);
    FunctionDef* fine = Returning(unit, "fine_on_threads", 4);
    unit.FinishAndLink();
    // Both threads add to this, and it is checked once, after they have joined.
    std::atomic<int> wrong{0};
    auto work = [&] {
        for (int i = 0; i < 50; ++i) {
            if (CallCompiledFunction(failing) != 0) ++wrong;
            if (CallCompiledFunction(fine) != 4) ++wrong;
            // Guards and interpreter frames are kept for each thread, so both must be empty here
            // whatever the other thread is doing.
            if (ThreadScriptGuards().depth != -1 || MIR_interp_top() != nullptr) ++wrong;
        }
    };
    std::thread a(work), b(work);
    a.join();
    b.join();
    EXPECT_EQ(wrong.load(), 0);
}

namespace {

// The last value the script passed to the native, for checking the invocations whose result is not
// looked at.
int64_t recorded = 0;
void Record(int64_t value) { recorded = value; }

} // namespace

class EntryTest : public GuardTest {
protected:
    // A function of count I64 arguments (registers 1 to count) serving as
    // both entries of a definition listed twice, as a constructor is.
    FunctionDef* Entries(CompileUnit& unit, const char* name, size_t count, const std::function<void(MIR_item_t)>& body) {
        std::vector<MIR_var_t> args;
        // Two names, so count can be 2 at most.
        static const char* const names[] = {"a", "b"};
        for (size_t i = 0; i < count; ++i) args.push_back({MIR_T_I64, names[i]});
        const MIR_type_t result = MIR_T_I64;
        functions.push_back(std::make_unique<FunctionDef>(SourceSpan()));
        FunctionDef* f = functions.back().get();
        f->name = InternSymbol(name);
        MIR_item_t item = MIR_new_func_arr(ScriptMirContext(), name, 1, &result, args.size(), args.data());
        item->u.func->node = f;
        body(item);
        MIR_finish_func(ScriptMirContext());
        TFunctionRuntime* runtime = FunctionRuntime(f);
        runtime->mainItem = runtime->allocItem = item;
        // The prototype's name carries the argument count, so functions with the same count ask
        // for the same one.
        runtime->allocProto = Proto(("test_entry_" + std::to_string(count)).c_str(), {MIR_T_I64}, args);
        unit.functions.push_back(f);
        unit.functions.push_back(f);
        return f;
    }
};

TEST_F(EntryTest, EachEntryPassesItsArgumentsNativeAndInterpreted) {
    Enter("test_record", reinterpret_cast<void*>(&Record));
    CompileUnit unit;
    FunctionDef* none = Entries(unit, "entry_none", 0, [](MIR_item_t f) { Ret(f, {I(5)}); });
    FunctionDef* two = Entries(unit, "entry_two", 2, [](MIR_item_t f) {
        const MIR_reg_t t = MIR_new_func_reg(ScriptMirContext(), f->u.func, MIR_T_I64, "t");
        // Gives second * 10 + first, so swapped or lost arguments change the result.
        Emit(f, MIR_MUL, {R(t), R(2), I(10)});
        Emit(f, MIR_ADD, {R(t), R(t), R(1)});
        Emit(f, MIR_CALL, {Ref(Proto("test_record_p", {}, {{MIR_T_I64, "v"}})), Ref(Import("test_record")), R(t)});
        Ret(f, {R(t)});
    });
    unit.FinishAndLink();
    // The null entry is what makes an invocation use the interpreter when no machine code was
    // generated.
    EXPECT_EQ(FunctionRuntime(two)->allocEntry == nullptr, Interpreting());
    // Native entries exist only when the batch was generated.
    const std::vector<int32_t> modes = Interpreting() ? std::vector<int32_t>{1} : std::vector<int32_t>{0, 1};
    for (int32_t interpreting : modes) {
        SCOPED_TRACE(interpreting ? "interpreted" : "native entries");
        // Switched after linking, so a machine-code run tries both ways on the same functions.
        SetScriptInterpretation(interpreting);
        EXPECT_EQ(reinterpret_cast<intptr_t>(Invoke(none)), 5);
        EXPECT_EQ(reinterpret_cast<intptr_t>(Invoke1(two, 7)), 70) << "a null first argument, then the value";
        const MirValue args[2] = {{.i = 3}, {.i = 4}};
        // 4 * 10 + 3; with the arguments swapped it would be 34.
        EXPECT_EQ(reinterpret_cast<intptr_t>(InvokeArgs(two, 2, args)), 43);
        Invoke2(two, 2, 3);
        // 3 * 10 + 2, read from what the native recorded.
        EXPECT_EQ(recorded, 32);
        Invoke2i(two, 2, -1);
        // -1 * 10 + 2 = -8. Widened without the sign, the argument would be 4294967295 and the
        // result 42949672952.
        EXPECT_EQ(recorded, -8) << "the 32-bit argument is widened with its sign";
        EXPECT_EQ(CallCompiledFunction(none), 5);
    }
}
