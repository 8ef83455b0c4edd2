// Code generated in tiers: a function first runs as code made without the
// optimising passes, and once it has turned hot its calls go to code made
// with all of them. Either way it gives the same results, failures and
// trace, and calls through a base class still reach every override.

#include "OrlinCheck.h"
#include "ToolProcess.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/CompileUnitClassEmitter.h"
#include "orlin/codegen/DispatchTables.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/ScriptFailure.h"
#include "orlin/codegen/ScriptGuard.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/codegen/ScriptPrint.h"
#include "orlin/codegen/ScriptWorld.h"
#include "orlin/ir/Mir.h"
#include "orlin/ir/MirOptimizationLevel.h"
#include "orlin/library/LibraryUnits.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <sstream>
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

const MIR_func* Code(FunctionDef* function) {
    const auto* runtime = static_cast<const TFunctionRuntime*>(function->compiledCode);
    return runtime && runtime->mainItem ? runtime->mainItem->u.func : nullptr;
}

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

// Loops that run long in the one call of their function: the heat runs
// out at a loop head, and the call goes on there in code made with every
// pass, its values (registers, held objects, the record its failures
// unwind through) taken over. Each script's Main is run here once, where
// the function named must have switched in that call, and by the tool
// with every function optimised from the start and under the interpreter:
// the printed lines and the result are the interpreter's, the trace names
// the optimised code's functions.
struct LoopCase {
    const char* name;
    const char* script;
    const char* owner;    // the class of the function that must switch
    const char* function; // its name; null: its constructor
};

const char* const kNoisy = "class Noisy {\n"
                           "    string name;\n"
                           "    bool loud;\n"
                           "    Noisy(string name, bool loud) { this.name = name; this.loud = loud; }\n"
                           "    ~Noisy { if (loud) { Print(\"drop \" + name); } }\n"
                           "}\n";

const LoopCase kLoopCases[] = {
    // Integers of both widths, a float and a double: each register's slot
    // read as its type.
    {"CountingFor",
     "class Program {\n"
     "    static int Count() {\n"
     "        int total = 0; long wide = 1L; float f = 0.5; double d = 0.25d;\n"
     "        for (int i = 0; i < 5000; i++) {\n"
     "            total = (total * 31 + i) % 1000003; wide = wide * 3L % 1000000000039L;\n"
     "            f = f * 0.999 + 1.0; d = d * 0.9999d + double(i);\n"
     "        }\n"
     "        Print(\"${wide} ${int(f * 1000.0)} ${long(d * 1000.0d)}\");\n"
     "        return total; }\n"
     "    static int Main() { Print(\"${Count()}\"); return 0; } }\n",
     "Program", "Count"},
    // Negative 32-bit values, which a slot holds sign-extended, and a long
    // that starts within 32 bits and leaves them: each must come back
    // whole from its slot at the head.
    {"NarrowAndWideValuesAtTheHead",
     "class Program {\n"
     "    static long Mix() {\n"
     "        int down = -1; long wide = 2147483647L; long copied = 0L; int[] cells = new int[](8);\n"
     "        for (int i = -2500; i < 2500; i++) {\n"
     "            down = down * 3 % 1000003 - 7; wide = wide + 1L; copied = long(i);\n"
     "            cells[(i + 2500) % 8] = cells[(i + 2500) % 8] + down % 1000;\n"
     "        }\n"
     "        Print(\"${down} ${wide} ${copied} ${cells[3]}\");\n"
     "        return wide % 1000L; }\n"
     "    static int Main() { Print(\"${Mix()}\"); return 0; } }\n",
     "Program", "Mix"},
    // The objects replaced in the loop go when they are replaced, the last
    // step's at the end of its turn, those held to the end in the same
    // order as without the switch.
    {"WhileHoldingAnObject",
     "class Program {\n"
     "    static int Hold() {\n"
     "        Noisy kept = new Noisy(\"first\", true);\n"
     "        Noisy other = new Noisy(\"other\", true);\n"
     "        int n = 0;\n"
     "        while (n < 5000) {\n"
     "            Noisy step = new Noisy(\"step${n}\", n > 4997);\n"
     "            if (n % 2000 == 1999) { kept = new Noisy(\"kept${n}\", true); }\n"
     "            n++;\n"
     "        }\n"
     "        Print(\"end ${kept.name} ${other.name}\");\n"
     "        return n; }\n"
     "    static int Main() { Print(\"${Hold()}\"); return 0; } }\n",
     "Program", "Hold"},
    {"ForeachOverAList",
     "class Program {\n"
     "    static List<int> Filled(int n) { List<int> xs = new List<int>(); for (int i = 0; i < n; i++) { xs.Add(i % 7); }\n"
     "        return xs; }\n"
     "    static int Walk() { List<int> xs = Filled(5000); int sum = 0; for x in xs { sum = (sum * 7 + x) % 65521; }\n"
     "        return sum; }\n"
     "    static int Main() { Print(\"${Walk()}\"); return 0; } }\n",
     "Program", "Walk"},
    // The heat runs out in the inner loop: the outer one goes on round it.
    {"InnerLoop",
     "class Program {\n"
     "    static int Nest() { int t = 0;\n"
     "        for (int i = 0; i < 60; i++) { for (int j = 0; j < 100; j++) { t = (t + i * j + 1) % 65521; } t = t * 3 % 65521; }\n"
     "        return t; }\n"
     "    static int Main() { Print(\"${Nest()}\"); return 0; } }\n",
     "Program", "Nest"},
    {"ConstructorsLoop",
     "class Table {\n"
     "    int[] cells;\n"
     "    int sum;\n"
     "    Table(int n) { cells = new int[](n); for (int i = 0; i < n; i++) { cells[i] = i * 3; sum = (sum + cells[i]) % 65521; } }\n"
     "}\n"
     "class Program { static int Main() { Table t = new Table(5000); Print(\"${t.sum} ${t.cells[4999]}\"); return 0; } }\n",
     "Table", nullptr},
    // Calls through a base-typed array alternate between two overrides,
    // which the switched code calls behind a test of the entry it finds in
    // the table (the leaf's body copied in): a third class's object that
    // turns up after the switch is still called through the table, and a
    // failure in the override that was called directly has its trace.
    {"VirtualCallsOfTwoClassesThenAThird",
     "class Counter { int n; virtual void Bump() { n = n + 1; } }\n"
     "class Doubler : Counter {\n"
     "    override void Bump() {\n"
     "        n = n + 2;\n"
     "        if (n > 4996) { Noisy gone = null; n = n + gone.name.Len(); } } }\n"
     "class Tripler : Counter { override void Bump() { n = n + 3; } }\n"
     "class Program {\n"
     "    static int Alternate() {\n"
     "        Counter[] cells = new Counter[](2);\n"
     "        cells[0] = new Counter(); cells[1] = new Doubler();\n"
     "        for (int i = 0; i < 5000; i++) {\n"
     "            if (i == 4990) { cells[0] = new Tripler(); }\n"
     "            cells[i & 1].Bump();\n"
     "            if (i == 4995) { Print(\"${cells[0].n} ${cells[1].n}\"); }\n"
     "        }\n"
     "        return cells[0].n; }\n"
     "    static int Main() { Print(\"${Alternate()}\"); return 0; } }\n",
     "Program", "Alternate"},
    // A null read after the switch fails with the trace of the optimised
    // code; the objects the frames hold are let go as they are unwound.
    {"FailureAfterTheSwitch",
     "class Program {\n"
     "    static int Fail() {\n"
     "        Noisy held = new Noisy(\"held\", true);\n"
     "        Noisy b = new Noisy(\"b\", true);\n"
     "        int t = 0;\n"
     "        for (int i = 0; i < 5000; i++) { if (i == 4990) { b = null; } t = t + b.name.Len(); }\n"
     "        return t; }\n"
     "    static int CallsFail() { return Fail() + 1; }\n"
     "    static int Main() { Print(\"${CallsFail()}\"); return 0; } }\n",
     "Program", "Fail"},
};

void PrintTo(const LoopCase& entry, std::ostream* out) { *out << entry.name; }

// The log's lines (times left out), then what the script printed, then
// Main's result when it finished: as the tool's output reads.
struct InProcessRun {
    std::string output;
    FunctionDef* function = nullptr;
};

FunctionDef* FindFunction(const char* owner, const char* name) {
    for (ClassDef* found : LastCompiledGameClasses()) {
        if (found->name != InternSymbol(owner)) continue;
        if (name == nullptr)
            return found->constructors != nullptr && !found->constructors->functions.empty()
                       ? found->constructors->functions.front()
                       : nullptr;
        for (FunctionDef* method : found->methods)
            if (method->name == InternSymbol(name)) return method;
    }
    return nullptr;
}

std::string Normalised(const std::string& output) {
    static const std::regex time(R"((^|\n)[0-9]{1,2}:[0-9]{2}:[0-9]{2}\.[0-9]+: )");
    static const std::regex offset(R"(\+0x[0-9a-f]+ )");
    return std::regex_replace(std::regex_replace(output, time, "$1"), offset, "+ ");
}

// Scripts compiled and run here, as a game's batch, with every loop of
// their functions able to switch.
template <class Case> class InProcessLoops : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        InitMirContext();
        if (ScriptInterpretation() || !MirTiered()) GTEST_SKIP() << "the run has no tiers";
        if (MirHotHeat() > 4000) GTEST_SKIP() << "the loops end before their heat runs out";
        ASSERT_TRUE(LoadScriptLibrary());
    }
    void TearDown() override { ReleaseGameScripts(); }

    // Main's run; function: owner's function of the name (null: its
    // constructor).
    static InProcessRun Run(const std::string& script, const char* owner, const char* function) {
        InProcessRun run;
        if (!CompileGameScriptBatch({}, script)) return run;
        RunGameScriptConstructors();
        std::string printed;
        SetScriptPrintSink([&printed](const std::string& line) { printed += line + "\n"; });
        FILE* log = std::tmpfile();
        SetLogFile(log);
        int64_t result = 0;
        const bool finished = TryCallCompiledFunction(FindFunction("Program", "Main"), result);
        SetLogFile(nullptr);
        SetScriptPrintSink(nullptr);
        std::rewind(log);
        for (int c = std::fgetc(log); c != EOF; c = std::fgetc(log))
            run.output += char(c);
        std::fclose(log);
        run.output += printed;
        if (finished) run.output += std::to_string(result) + "\n";
        run.function = FindFunction(owner, function);
        return run;
    }
};

class TieredLoops : public InProcessLoops<LoopCase> {
protected:
    InProcessRun Run(const std::string& script) {
        return InProcessLoops::Run(script, GetParam().owner, GetParam().function);
    }
};

TEST_P(TieredLoops, SwitchInTheirFirstCallAndGiveWhatTheOtherModesGive) {
    const std::string script = std::string(kNoisy) + GetParam().script;
    const InProcessRun run = Run(script);
    ASSERT_NE(run.function, nullptr) << run.output;
    const MIR_func* code = Code(run.function);
    ASSERT_NE(code, nullptr);
    // With a heat of 1 the first call's entry makes the hot code at once.
    if (MirHotHeat() >= 2) {
        EXPECT_FALSE(code->loop_entries.empty()) << "the loop stayed in the first code";
        EXPECT_EQ(code->hot_code, nullptr) << "called more than once";
    }
    const ToolRun optimised = RunScript(script, false, true, "TES_ORLIN_OPT=2 ");
    const ToolRun interpreted = RunScript(script, true, true);
    EXPECT_EQ(Normalised(run.output), Normalised(optimised.output)) << "optimised from the start:\n" << optimised.output;
    int traces = 0, interpretedTraces = 0;
    EXPECT_EQ(LinesBesideTrace(run.output, traces), LinesBesideTrace(interpreted.output, interpretedTraces))
        << "here:\n" << run.output << "interpreted:\n" << interpreted.output;
    EXPECT_EQ(traces > 0, interpretedTraces > 0);
}

INSTANTIATE_TEST_SUITE_P(LongLoops, TieredLoops, ::testing::ValuesIn(kLoopCases),
                         [](const ::testing::TestParamInfo<LoopCase>& info) { return std::string(info.param.name); });

// Loops over a List<int> and a List of structs that switch to hot code in
// their one call: each read, write, += and ref use of an element copies the
// list's indexer in, whose call is left only on the ways where it fails (a
// null array, an index outside it), and the result is the same loop's over
// an array and the interpreter's.
struct ListLoopCase {
    const char* name;
    bool structs;      // the elements are Dots, else ints
    const char* body;  // one turn over xs at i, adding to t
};

const ListLoopCase kListLoopCases[] = {
    {"Reads", false, "t = (t * 7 + xs[i]) % 65521;"},
    {"Writes", false, "xs[i] = xs[i] * 3 + 1; t = (t + xs[i]) % 65521;"},
    {"CompoundAssignments", false, "xs[i] += 5; xs[i]++; xs[i] -= 2; t = (t + xs[i]) % 65521;"},
    {"RefUses", false, "Bump(ref xs[i]); t = (t + xs[i]) % 65521;"},
    {"StructFieldReads", true, "t = (t + xs[i].n * 3 + xs[i].m) % 65521;"},
    {"StructFieldWrites", true, "xs[i].n += xs[i].m; xs[i].x += 0.5d; xs[i].m++; t = (t + xs[i].n + int(xs[i].x)) % 65521;"},
    {"StructRefUses", true, "Bump(ref xs[i].n); t = (t + xs[i].n) % 65521;"},
    {"WholeStructs", true, "Dot d = xs[i]; d.m = d.n + 1; xs[i] = d; t = (t + xs[i].m) % 65521;"},
};

void PrintTo(const ListLoopCase& entry, std::ostream* out) { *out << entry.name; }

// The script of the case over a List or over an array of 5000 elements.
std::string ListLoopScript(const ListLoopCase& entry, bool list) {
    const std::string element = entry.structs ? "Dot" : "int";
    const std::string made = list ? "List<" + element + "> xs = new List<" + element + ">();"
                                  : element + "[] xs = new " + element + "[](5000);";
    const std::string value = entry.structs ? "Dot e; e.n = i % 7; e.m = i % 5; e.x = 0.25d; e.y = 1.0d;" : "int e = i % 7;";
    return "struct Dot { double x; double y; int n; int m; }\n"
           "class Program {\n"
           "    static void Bump(ref int v) { v += 3; }\n"
           "    static int Walk() {\n"
           "        " + made + "\n"
           "        for (int i = 0; i < 5000; i++) { " + value + (list ? " xs.Add(e); }" : " xs[i] = e; }") + "\n"
           "        int t = 0;\n"
           "        for (int i = 0; i < xs.Len; i++) { " + entry.body + " }\n"
           "        return t; }\n"
           "    static int Main() { Print(\"${Walk()}\"); return 0; } }\n";
}

// The last listing of the function that the dump printed: the code taking
// its call on at a loop head.
std::string LastListing(const std::string& output, const std::string& function) {
    const std::string start = function + ":\n";
    const size_t at = output.rfind(start);
    if (at == std::string::npos) return "";
    const size_t end = output.find("\n\n", at);
    std::string listing;
    std::istringstream lines(output.substr(at, end == std::string::npos ? std::string::npos : end - at));
    for (std::string line; std::getline(lines, line) && (line.rfind("    ", 0) == 0 || line.back() == ':');)
        listing += line + "\n";
    return listing;
}

class ListLoops : public InProcessLoops<ListLoopCase> {};

TEST_P(ListLoops, CopyTheIndexersInAndGiveTheArraysResults) {
    const ListLoopCase& entry = GetParam();
    const std::string script = ListLoopScript(entry, true);
    const InProcessRun run = Run(script, "Program", "Walk");
    ASSERT_NE(run.function, nullptr) << run.output;
    if (MirHotHeat() >= 2) EXPECT_FALSE(Code(run.function)->loop_entries.empty()) << "the loop stayed in the first code";
    const ToolRun array = RunScript(ListLoopScript(entry, false), false, false);
    const ToolRun interpreted = RunScript(script, true, false);
    EXPECT_EQ(Normalised(run.output), Normalised(array.output)) << "over an array:\n" << array.output;
    EXPECT_EQ(Normalised(run.output), Normalised(interpreted.output)) << "interpreted:\n" << interpreted.output;
    // The accessors' calls of the code taking the call on stand for their
    // failures only.
    const ToolRun dumped = RunScript(script, false, false, "TES_ORLIN_DUMP=Program::Walk ");
    const std::string listing = LastListing(dumped.output, "Program::Walk()");
    ASSERT_NE(listing.find("loop.frame"), std::string::npos) << "no code taking the call on:\n" << dumped.output;
    static const std::regex accessor(R"(CALL \S+, List<\w+>::(Index|Refindex|Newindex)\()");
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);)
        if (std::regex_search(line, accessor)) EXPECT_NE(line.find("; fails"), std::string::npos) << line << "\n" << listing;
}

INSTANTIATE_TEST_SUITE_P(Elements, ListLoops, ::testing::ValuesIn(kListLoopCases),
                         [](const ::testing::TestParamInfo<ListLoopCase>& info) {
                             return std::string(info.param.name);
                         });

// Three virtual calls a turn, in code that took the loop's call on: the
// frame record's word of what the calls hold is stored once a turn (the
// code taking the call on knows the first code's frame block), not before
// every call, and the loop gives what the interpreter gives.
TEST(TieredFrameStores, CodeTakingALoopOnStoresTheRecordsWordsOnceATurn) {
    InitMirContext();
    if (ScriptInterpretation() || !MirTiered()) GTEST_SKIP() << "the run has no tiers";
    if (MirHotHeat() < 2 || MirHotHeat() > 4000) GTEST_SKIP() << "the loop does not switch in its one call";
    const char* const script =
        "class Shape { int w; virtual int Area() { return w; } virtual int Edge() { return w + 1; }\n"
        "    virtual int Grow(int by) { w += by; return w; } }\n"
        "class Wide : Shape { override int Area() { return w * 2; } override int Edge() { return w + 2; }\n"
        "    override int Grow(int by) { w += 2 * by; return w; } }\n"
        "class Program {\n"
        "    static int Spin() {\n"
        "        Shape[] shapes = new Shape[](2); shapes[0] = new Shape(); shapes[1] = new Wide();\n"
        "        int total = 0;\n"
        "        for (int i = 0; i < 5000; i++) {\n"
        "            Shape s = shapes[i % 2];\n"
        "            total = (total + s.Area() + s.Edge() + s.Grow(i % 3)) % 65521;\n"
        "        }\n"
        "        return total; }\n"
        "    static int Main() { Print(\"${Spin()}\"); return 0; } }\n";
    const ToolRun native = RunScript(script, false, false), interpreted = RunScript(script, true, false);
    EXPECT_EQ(native.output, interpreted.output);
    const ToolRun dumped = RunScript(script, false, false, "TES_ORLIN_DUMP=Program::Spin ");
    const std::string listing = LastListing(dumped.output, "Program::Spin()");
    ASSERT_NE(listing.find("loop.frame"), std::string::npos) << dumped.output;
    // The stores of a constant into the record's words on the calls' line,
    // but those on the ways to a failure.
    static const std::regex recordStore(R"(^    MOV I64:[0-9]+\(fp[0-9]+\), [0-9]+    ; line 11$)");
    static const std::regex failure(R"(CALL proto_, (NullCheckFail|rangecheck_fail))");
    std::vector<std::string> lines;
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    int stores = 0;
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        stores += std::regex_match(lines[i], recordStore) && !std::regex_search(lines[i + 1], failure);
    EXPECT_EQ(stores, 1) << listing;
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
