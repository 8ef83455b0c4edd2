// Code generated in tiers: a function first runs as code made without the
// optimising passes, and once it has turned hot its calls go to code made
// with all of them. Either way it gives the same results, failures and
// trace, and calls through a base class still reach every override.

#include "OrlinCheck.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/CompileUnitClassEmitter.h"
#include "orlin/codegen/DispatchTables.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/ScriptFailure.h"
#include "orlin/codegen/ScriptGuard.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/codegen/ScriptWorld.h"
#include "orlin/ir/Mir.h"
#include "orlin/ir/MirOptimizationLevel.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <string>
#include <thread>

namespace {

const char* const kScript = R"(
class Box { int v; Box(int v) { this.v = v; } }
class Base { virtual int Kind() { return 1; } }
class Derived : Base { override int Kind() { return 2; } }
class Tier {
    static int Twice(int a) { return a + a; }
    static int Sum() {
        int total = 0;
        for (int i = 0; i < 100; i++) { total = total + Twice(i); }
        return total;
    }
    static int Text() {
        string s = "";
        for (int i = 0; i < 10; i++) { s = "${s}${i}"; }
        return s.Len();
    }
    static int Borrow() {
        Box[] boxes = new Box[](3);
        for (int i = 0; i < 3; i++) { boxes[i] = new Box(i + 5); }
        Box b = boxes[1];
        boxes[1] = null;
        return b.v + boxes.Len;
    }
    static int Through(Base b) { return b.Kind(); }
    static int Bases() { return Through(new Base()); }
    static int Deriveds() { return Through(new Derived()); }
    static int Fails() {
        Box b = null;
        return b.v;
    }
    static int CallsFails() { return Fails() + 1; }
}
)";

class TieredCode : public ::testing::Test {
protected:
    OrlinCheckedUnit checked;

    void SetUp() override {
        InitMirContext();
        if (ScriptInterpretation() || !MirTiered()) GTEST_SKIP() << "the run has no tiers";
        checked = CheckOrlinUnit(kScript);
        ASSERT_TRUE(checked.messages.empty()) << checked.messages.front().text;
        CompileUnit unit;
        CompileUnitClassEmitter emitter(unit, nullptr);
        for (ClassDef* owner : checked.unit.classes)
            owner->EmitFunctions(emitter);
        ASSERT_TRUE(emitter.Refused().empty()) << emitter.Refused().front();
        unit.FinishAndLink();
        for (ClassDef* owner : checked.unit.classes)
            BuildDispatchTables(*owner);
    }

    FunctionDef* Method(const char* name) {
        for (FunctionDef* method : checked.Class("Tier")->methods)
            if (method->name == InternSymbol(name)) return method;
        return nullptr;
    }

    static const MIR_func* Code(FunctionDef* function) {
        const auto* runtime = static_cast<const TFunctionRuntime*>(function->compiledCode);
        return runtime && runtime->mainItem ? runtime->mainItem->u.func : nullptr;
    }

    // Calls the function until it has turned hot and once more; true when
    // every call gave the result.
    bool SameUntilHot(FunctionDef* function, int64_t expected) {
        bool same = true;
        for (int32_t call = 0; call <= MirHotHeat() + 1; ++call)
            same = same && CallCompiledFunction(function) == expected;
        return same;
    }
};

struct TierCase {
    const char* function;
    int64_t expected;
};

const TierCase kTierCases[] = {
    {"Sum", 9900}, // a loop calling a function that turns hot first
    {"Text", 10},  // strings built and let go in a loop
    {"Borrow", 9}, // an element kept after its slot was cleared
    {"Bases", 1},  // a virtual call through the base
};

TEST_F(TieredCode, AFunctionGivesTheSameResultsBeforeAndAfterItTurnsHot) {
    for (const TierCase& entry : kTierCases) {
        FunctionDef* function = Method(entry.function);
        ASSERT_NE(function, nullptr) << entry.function;
        ASSERT_NE(Code(function), nullptr) << entry.function;
        EXPECT_EQ(Code(function)->hot_code, nullptr) << entry.function;
        EXPECT_TRUE(SameUntilHot(function, entry.expected)) << entry.function;
        EXPECT_NE(Code(function)->hot_code, nullptr) << entry.function;
        EXPECT_EQ(Code(function)->tier.target, Code(function)->hot_code) << entry.function;
    }
}

TEST_F(TieredCode, AHotCallThroughTheBaseStillReachesTheOverride) {
    ASSERT_TRUE(SameUntilHot(Method("Bases"), 1));
    ASSERT_NE(Code(Method("Through"))->hot_code, nullptr);
    EXPECT_EQ(CallCompiledFunction(Method("Deriveds")), 2);
}

// Only the thread that links generates: elsewhere a function keeps its
// first code, which goes on giving the right results.
TEST_F(TieredCode, AFunctionCalledOnAnotherThreadKeepsItsFirstCodeThere) {
    FunctionDef* sum = Method("Sum");
    bool same = false;
    std::thread other([&] { same = SameUntilHot(sum, 9900); });
    other.join();
    EXPECT_TRUE(same);
    EXPECT_EQ(Code(sum)->hot_code, nullptr);
    EXPECT_TRUE(SameUntilHot(sum, 9900));
    EXPECT_NE(Code(sum)->hot_code, nullptr);
}

// The trace names the same functions in the same order; the offsets are
// those of the code that ran.
std::string TraceOf(FunctionDef* function) {
    FILE* file = std::tmpfile();
    SetLogFile(file);
    int64_t result = 0;
    const bool finished = TryCallCompiledFunction(function, result);
    SetLogFile(nullptr);
    std::string text;
    std::rewind(file);
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
        text += char(c);
    std::fclose(file);
    if (finished) return "finished";
    const size_t from = text.find("nullcheck fail");
    if (from == std::string::npos) return text;
    const std::string lines = std::regex_replace(text.substr(from), std::regex("[0-9:.]+: "), "");
    return std::regex_replace(lines, std::regex("\\+0x[0-9a-f]+"), "+");
}

TEST_F(TieredCode, AFailureAfterTheSwapGivesTheSameTrace) {
    FunctionDef* calls = Method("CallsFails");
    const std::string before = TraceOf(calls);
    EXPECT_NE(before.find("Tier::Fails+ line"), std::string::npos) << before;
    EXPECT_NE(before.find("Tier::CallsFails+ line"), std::string::npos) << before;
    for (int32_t call = 0; call <= MirHotHeat() + 1; ++call)
        TraceOf(calls);
    ASSERT_NE(Code(Method("Fails"))->hot_code, nullptr);
    ASSERT_NE(Code(calls)->hot_code, nullptr);
    EXPECT_EQ(TraceOf(calls), before);
}

// A game's batch whose functions turned hot takes their hot code's ranges
// out of the traces' table when it is released: code that later lands at
// the same address is named by its own functions.
TEST(TieredGameScripts, AReleasedBatchTakesItsHotCodeOutOfTheTraces) {
    InitMirContext();
    if (ScriptInterpretation() || !MirTiered()) GTEST_SKIP() << "the run has no tiers";
    ASSERT_TRUE(
        CompileGameScriptBatch({}, "class HotGame { static int Twice(int a) { return a + a; }\n"
                                   "  static int Main() { int t = 0;\n"
                                   "    for (int i = 0; i < 10; i++) { t = t + Twice(i); } return t; } }"));
    RunGameScriptConstructors();
    ASSERT_EQ(LastCompiledGameClasses().size(), 1u);
    FunctionDef* main = nullptr;
    for (FunctionDef* method : LastCompiledGameClasses().front()->methods)
        if (method->name == InternSymbol("Main")) main = method;
    ASSERT_NE(main, nullptr);
    for (int32_t call = 0; call <= MirHotHeat() + 1; ++call)
        ASSERT_EQ(CallCompiledFunction(main), 90);
    const auto* runtime = static_cast<const TFunctionRuntime*>(main->compiledCode);
    const auto hot = reinterpret_cast<uintptr_t>(runtime->mainItem->u.func->hot_code);
    ASSERT_NE(hot, 0u);
    const auto starts = [hot] {
        const std::vector<TCodeRange>& table = CodeRangeTable();
        return std::any_of(table.begin(), table.end(),
                           [hot](const TCodeRange& range) { return range.start == hot; });
    };
    EXPECT_TRUE(starts());
    ReleaseGameScripts();
    EXPECT_FALSE(starts());
}

} // namespace
