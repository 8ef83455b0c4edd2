// The game's stored units as the player loads them: one batch of classes and
// action-part blocks, checked and compiled together; part functions that
// decide and coroutines that wait; and the units that are not compiled.

#include "StoredScriptText.h"

#include "orlin/library/LibraryUnits.h"

#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/CompiledPartFunctions.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/ScriptClassConstruction.h"
#include "orlin/codegen/SourceCompilation.h"
#include "orlin/codegen/ScriptFunctions.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/codegen/ScriptWaits.h"
#include "platform/tests/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

int64_t testClock = 0;
int64_t TestClock() { return testClock; }

enum class OrlinUnitRule { CompileUnit, BlockEof };

std::string Stored(const std::string& text, OrlinUnitRule rule = OrlinUnitRule::CompileUnit) {
    std::string stored = StoredScriptText(text, rule == OrlinUnitRule::BlockEof);
    EXPECT_FALSE(stored.empty()) << text;
    return stored;
}

int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TStoredScript Container(int32_t id, std::string code, int32_t partId = -1, int32_t command = 0) {
    TStoredScript script;
    script.containerId = id;
    script.code = std::move(code);
    script.partId = partId;
    script.partCommand = command;
    return script;
}

ScriptFunction* PartFunction(int32_t id) {
    const auto found = ActionPartFunctions().find(id);
    return found == ActionPartFunctions().end() ? nullptr : found->second;
}

// Compiles the unit (container unitId) with an IfOrlin part (the next
// container) that returns the check, and expects the part to answer true.
void ExpectCheckHolds(int32_t unitId, const std::string& unit, int32_t part, const std::string& check,
                      LogCapture& log) {
    CompileGameScripts({Container(unitId, unit),
                        Container(unitId + 1, Stored("return " + check + ";", OrlinUnitRule::BlockEof), part,
                                  kIfOrlinCommand)},
                       "");
    ASSERT_NE(PartFunction(part), nullptr) << log.Text();
    int64_t result = 0;
    EXPECT_TRUE(PartFunction(part)->Call(result)) << log.Text();
    EXPECT_EQ(result, 1);
}

// Runs the body once as machine code and once under the interpreter, each
// with a log capture of its own; machine code is the mode again after each.
void ForBothModes(const std::function<void(int32_t interpreted, LogCapture& log)>& body) {
    for (int32_t interpreted : {0, 1}) {
        SCOPED_TRACE(interpreted ? "interpreted" : "compiled");
        SetScriptInterpretation(interpreted);
        LogCapture log;
        body(interpreted, log);
        SetScriptInterpretation(0);
    }
}

class GameScriptsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(LoadScriptLibrary());
        SetLogLevel(2);
        SetScriptClock(&TestClock);
    }
    void TearDown() override {
        ReleaseActionPartFunctions();
        SetScriptClock(nullptr);
        SetScriptInterpretation(0);
    }
};

// The demo's scripts: a class whose static constructor counts a visit, an
// IfOrlin part asking it and an ExecOrlin part that waits half a second;
// compiled to machine code and under the interpreter.
TEST_F(GameScriptsTest, PartsDecideAndWaitAfterTheStaticConstructorRanOnce) {
    ForBothModes([](int32_t interpreted, LogCapture& log) {
        const std::string garden = "Garden" + std::to_string(9301 + interpreted);
        const std::string unit = Stored("class " + garden + " { static int visits = 0; static { visits += 1; } " +
                                        "static int Visits() { return visits; } }");
        const std::string decide = Stored("return " + garden + ".Visits() == 1;", OrlinUnitRule::BlockEof);
        const std::string wait = Stored("Debug.Print(\"first line\"); Delay(500); Debug.Print(\"second line\");",
                                        OrlinUnitRule::BlockEof);
        CompileGameScripts({Container(1, unit), Container(2, decide, 9301, kIfOrlinCommand),
                            Container(3, wait, 9302, 172)},
                           "");
        ASSERT_NE(PartFunction(9301), nullptr) << log.Text();
        ASSERT_NE(PartFunction(9302), nullptr) << log.Text();
        EXPECT_FALSE(PartFunction(9301)->IsCoroutine());
        int64_t result = 0;
        EXPECT_TRUE(PartFunction(9301)->Call(result));
        EXPECT_EQ(result, 1) << "the static constructor ran once";

        ASSERT_TRUE(PartFunction(9302)->IsCoroutine());
        CoroutineObject* coroutine = PartFunction(9302)->StartCoroutine();
        ASSERT_NE(coroutine, nullptr);
        testClock = 1000;
        EXPECT_TRUE(coroutine->Step()) << log.Text();
        EXPECT_EQ(Count(log.Text(), "first line"), 1);
        EXPECT_EQ(Count(log.Text(), "second line"), 0);
        testClock = 1499;
        EXPECT_TRUE(coroutine->Step()) << "still waiting";
        EXPECT_EQ(Count(log.Text(), "second line"), 0);
        testClock = 1500;
        EXPECT_FALSE(coroutine->Step()) << "ended after the wait";
        EXPECT_EQ(Count(log.Text(), "second line"), 1);
        coroutine->Release();
    });
}

// A coroutine released while it waits takes its waiting machine with it.
// GetTime counts seconds from its own first call, whatever the clock read
// then; no other case here calls it, so the first call is this one's.
TEST_F(GameScriptsTest, GetTimeCountsSecondsFromItsFirstCall) {
    LogCapture log;
    const struct {
        int32_t interpreted;
        int64_t clock;
        const char* check;
    } kTimeCases[] = {
        {0, 5000, "return GetTime() == 0.0;"},
        {0, 6000, "float t = GetTime(); return t > 0.999 && t < 1.001;"},
        {1, 7500, "return GetTime() == 2.5;"},
    };
    int32_t id = 9320;
    for (const auto& c : kTimeCases) {
        SCOPED_TRACE(c.check);
        SetScriptInterpretation(c.interpreted);
        ++id;
        CompileGameScripts({Container(id, Stored(c.check, OrlinUnitRule::BlockEof), id, kIfOrlinCommand)}, "");
        ASSERT_NE(PartFunction(id), nullptr) << log.Text();
        testClock = c.clock;
        int64_t result = 0;
        EXPECT_TRUE(PartFunction(id)->Call(result));
        EXPECT_EQ(result, 1);
    }
}

// Scripts ease between two values; the time is held to 0..1.
TEST_F(GameScriptsTest, ScriptsEaseWithTheTimeHeldToItsRange) {
    LogCapture log;
    const char* const kEaseChecks[] = {
        "return Tween.Eval(2.0, 10.0, 0.5, Ease.LinearIn) == 6.0;",
        "return Tween.Eval(2.0, 10.0, 1.5, Ease.QuadIn) == 10.0;",
        "return Tween.Eval(2.0, 10.0, -1.0, Ease.QuadIn) == 2.0;",
    };
    int32_t id = 9330;
    for (int32_t interpreted : {0, 1}) {
        SetScriptInterpretation(interpreted);
        for (const char* check : kEaseChecks) {
            SCOPED_TRACE(check);
            ++id;
            CompileGameScripts({Container(id, Stored(check, OrlinUnitRule::BlockEof), id, kIfOrlinCommand)}, "");
            ASSERT_NE(PartFunction(id), nullptr) << log.Text();
            int64_t result = 0;
            EXPECT_TRUE(PartFunction(id)->Call(result));
            EXPECT_EQ(result, 1) << (interpreted ? "interpreted" : "compiled");
        }
    }
}

TEST_F(GameScriptsTest, ACoroutineEndedWhileWaitingDropsItsWait) {
    LogCapture log;
    CompileGameScripts({Container(4, Stored("Delay(100); Debug.Print(\"never\");", OrlinUnitRule::BlockEof),
                                  9303, 138)},
                       "");
    ASSERT_NE(PartFunction(9303), nullptr) << log.Text();
    CoroutineObject* coroutine = PartFunction(9303)->StartCoroutine();
    testClock = 0;
    EXPECT_TRUE(coroutine->Step());
    EXPECT_TRUE(HasPendingScripts(coroutine));
    const void* gone = coroutine;
    coroutine->Release();
    EXPECT_FALSE(HasPendingScripts(gone));
    testClock = 1000;
    ResumeDueScripts(nullptr);
    EXPECT_EQ(Count(log.Text(), "never"), 0);
}

// Units that do not compile: a text that is no stored unit is named in the
// log; a unit with a check error logs the message and compiles nothing of
// its batch; a damaged unit logs why and the batch goes on.
TEST_F(GameScriptsTest, UnitsThatAreNotCompiledSayWhy) {
    struct Case {
        const char* name;
        std::vector<TStoredScript> containers;
        const char* logged;
        int32_t part;
        bool compiled;
    };
    const std::string good = Stored("return true;", OrlinUnitRule::BlockEof);
    const Case cases[] = {
        {"source text", {Container(11, "return true;", 9311, kIfOrlinCommand)}, "block container 11", 9311, false},
        {"check error",
         {Container(12, Stored("return NoSuchThing9312 == 1;", OrlinUnitRule::BlockEof), 9312, kIfOrlinCommand),
          Container(13, good, 9313, kIfOrlinCommand)},
         "NoSuchThing9312",
         9313,
         false},
        {"damaged unit",
         {Container(14, "#AAAA"), Container(15, good, 9315, kIfOrlinCommand)},
         "decompressing code failed",
         9315,
         true},
    };
    // Each reason is logged at the lowest level, which no setting hides.
    SetLogLevel(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        CompileGameScripts(c.containers, "");
        EXPECT_NE(log.Text().find(c.logged), std::string::npos) << log.Text();
        EXPECT_EQ(PartFunction(c.part) != nullptr, c.compiled) << log.Text();
    }
    SetLogLevel(2);
}

// Source text compiled on its own (a plug-in's) after the game's scripts:
// its static constructor runs once, its classes stay out of the game's
// class table, and the game's part functions are still there. A unit that
// does not check hands out its errors; text with a syntax error parses to
// nothing.
TEST_F(GameScriptsTest, ASourceUnitCompiledOnItsOwnLeavesTheGamesScripts) {
    LogCapture log;
    CompileGameScripts({Container(51, Stored("return true;", OrlinUnitRule::BlockEof), 9351, kIfOrlinCommand)}, "");
    ASSERT_NE(PartFunction(9351), nullptr) << log.Text();

    const std::string source = "class Plug9352 { static int n = 0; static { n = 7; Debug.Print(\"plug ready \" + "
                               "n.ToString()); } }";
    ParsedScript parsed = ParseScriptSource(source);
    ASSERT_FALSE(parsed.Empty());
    std::vector<CompileErrorRecord> errors;
    ASSERT_TRUE(CompileParsedUnit(parsed, source, &errors)) << log.Text();
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(Count(log.Text(), "plug ready 7"), 1) << log.Text();
    ASSERT_EQ(LastCompiledGameClasses().size(), 1u);
    EXPECT_STREQ(ScriptClassName(*LastCompiledGameClasses().front()), "Plug9352");
    EXPECT_EQ(GameClassTable().Find(InternSymbol("Plug9352")), nullptr);
    ASSERT_NE(PartFunction(9351), nullptr) << "the game's parts stay published";
    int64_t result = 0;
    EXPECT_TRUE(PartFunction(9351)->Call(result));
    EXPECT_EQ(result, 1);

    const std::string unresolved = "class Plug9353 {\n    int F() { return Nope9353; }\n}";
    ParsedScript failing = ParseScriptSource(unresolved);
    ASSERT_FALSE(failing.Empty());
    EXPECT_FALSE(CompileParsedUnit(failing, unresolved, &errors));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors.front().message.find("Nope9353"), std::string::npos) << errors.front().message;
    EXPECT_NE(log.Text().find("line 2: "), std::string::npos) << log.Text();
    EXPECT_TRUE(LastCompiledGameClasses().empty());

    CompileContext record;
    EXPECT_TRUE(ParseScriptSource("class Plug9354 { int F() { return 1 } }", &record).Empty());
    EXPECT_FALSE(record.errors.empty());
}

// A static constructor that fails ends with the failure logged; the class
// counts as constructed and the batch's parts run.
TEST_F(GameScriptsTest, AFailingStaticConstructorIsLoggedAndTheBatchGoesOn) {
    LogCapture log;
    const std::string broken = Stored("class Broken9331 { static int value = 5; "
                                      "static { int zero = 0; value = value / zero; value = 7; } "
                                      "static int Value() { return value; } }");
    CompileGameScripts({Container(31, broken),
                        Container(32, Stored("return Broken9331.Value() == 5;", OrlinUnitRule::BlockEof), 9331,
                                  kIfOrlinCommand)},
                       "");
    EXPECT_EQ(Count(log.Text(), "division by zero"), 1) << log.Text();
    ASSERT_NE(PartFunction(9331), nullptr) << log.Text();
    int64_t result = 0;
    EXPECT_TRUE(PartFunction(9331)->Call(result));
    EXPECT_EQ(result, 1) << "the constructor stopped at the failure";
}

// A class with no static variable of its own runs the static constructor
// it writes, once.
TEST_F(GameScriptsTest, AStaticConstructorRunsInAClassWithoutStaticVariables) {
    LogCapture log;
    const std::string classes = Stored("class Counter9351 { static int runs = 0; static int Runs() { return runs; } } "
                                       "class Noter9351 { static { Counter9351.runs += 1; } }");
    CompileGameScripts({Container(51, classes),
                        Container(52, Stored("return Counter9351.Runs() == 1;", OrlinUnitRule::BlockEof), 9351,
                                  kIfOrlinCommand)},
                       "");
    ASSERT_NE(PartFunction(9351), nullptr) << log.Text();
    int64_t result = 0;
    EXPECT_TRUE(PartFunction(9351)->Call(result));
    EXPECT_EQ(result, 1) << log.Text();
}

// The library's own functions run from a game's script.
TEST_F(GameScriptsTest, ThePartsCallTheLibrarysGapSequence) {
    LogCapture log;
    CompileGameScripts({Container(41,
                                  Stored("return Array.new_gap(13) == 11 && Array.new_gap(1) == 1 && "
                                         "Array.new_gap(100) == 76 && Array.new_gap(0) == 1;",
                                         OrlinUnitRule::BlockEof),
                                  9341, kIfOrlinCommand)},
                       "");
    ASSERT_NE(PartFunction(9341), nullptr) << log.Text();
    int64_t result = 0;
    EXPECT_TRUE(PartFunction(9341)->Call(result));
    EXPECT_EQ(result, 1);
}

// Array.Clear and Array.Copy of the engine API run on script arrays: a
// cleared text is empty again, copies of texts and objects are their
// own (the sanitizers see every text and object freed once), and an
// overlapping copy within one array moves the right elements (the range
// failures of both are the run-time's own tests).
TEST_F(GameScriptsTest, ScriptsClearAndCopyArrays) {
    ForBothModes([](int32_t interpreted, LogCapture& log) {
        const std::string name = "Arrays" + std::to_string(9351 + interpreted);
        const std::string unit = Stored(
            "class Cell" + name + " { int v; Cell" + name + "(int a) { v = a; } }\n"
            "class " + name + " {\n"
            "    static int Run() {\n"
            "        string[] names = [\"a\", \"b\", \"c\", \"d\"];\n"
            "        Array.Clear(names, 1, 2);\n"
            "        string[] copies = new string[](4);\n"
            "        Array.Copy(names, 0, copies, 1, 3);\n"
            "        int[] a = [1, 2, 3, 4, 5];\n"
            "        Array.Copy(a, 0, a, 1, 4);\n"
            "        Cell" + name + "[] cells = [new Cell" + name + "(1), new Cell" + name + "(2), new Cell" + name + "(3)];\n"
            "        Array.Copy(cells, 1, cells, 0, 2);\n"
            "        return names[1].Len() * 100000 + copies[1].Len() * 10000 + copies[3].Len() * 1000 +\n"
            "               a[1] * 100 + a[4] * 10 + cells[0].v;\n"
            "    }\n"

            "}\n");
        ExpectCheckHolds(51 + 2 * interpreted, unit, 9351 + interpreted, name + ".Run() == 10142", log);
        ReleaseActionPartFunctions();
    });
}

// The initial values of automatic properties, instance and static, come
// back with the stored unit: the player's batch starts them where the
// source does.
TEST_F(GameScriptsTest, StoredPropertiesStartAtTheirInitialValues) {
    ForBothModes([](int32_t interpreted, LogCapture& log) {
        const std::string name = "Counts" + std::to_string(9381 + interpreted);
        const std::string unit = Stored("class " + name + " {\n"
                                        "    int Count { get; set; } = 3;\n"
                                        "    static string Label { get; set; } = \"ab\";\n"
                                        "    int Fixed { get; } = 2 * 4;\n"
                                        "    static int Run() { " + name + " c = new " + name + "(); "
                                        "return c.Count * 100 + Label.Len() * 10 + c.Fixed; }\n"
                                        "}\n");
        ExpectCheckHolds(71 + 2 * interpreted, unit, 9381 + interpreted, name + ".Run() == 328", log);
        ReleaseStaticScriptTexts(name);
        ReleaseActionPartFunctions();
    });
}

// A game's scripts compiled again (another game, or the same one after an
// edit) use the library's List<int> and Map<string, int> the first batch
// made, with members that batch never called, and their results are right.
TEST_F(GameScriptsTest, ALaterBatchUsesTheLibraryInstancesOfAnEarlierOne) {
    ForBothModes([](int32_t interpreted, LogCapture& log) {
        const std::string first = "Lists" + std::to_string(9361 + interpreted);
        ExpectCheckHolds(61,
                         Stored("class " + first + " { static int Run() { List<int> l = new List<int>(); "
                                "l.Add(4); return l[0]; } }"),
                         9361, first + ".Run() == 4", log);
        ReleaseActionPartFunctions();
        const std::string second = "Lists" + std::to_string(9363 + interpreted);
        const std::string unit = Stored(
            "class " + second + " {\n"
            "    static int Run() {\n"
            "        List<int> l = new List<int>();\n"
            "        l.Add(4); l.Add(9); l.Insert(0, 3); l.RemoveAt(1);\n"
            "        List<int> big = l.Where((int x) => x > 5);\n"
            "        Map<string, int> m = new Map<string, int>();\n"
            "        m.Add(\"n\", l.Len);\n"
            "        return (l.Contains(3) ? 1000 : 0) + big.Len * 100 + m[\"n\"] * 10 + int(l.Sum()) - 12;\n"
            "    }\n"
            "}\n");
        ExpectCheckHolds(63, unit, 9363, second + ".Run() == 1120", log);
        ReleaseActionPartFunctions();
    });
}

// Each batch numbers the classes it makes up from 1, so the one generator
// and the one function literal of each batch here get the same class names
// as the other batch's: each must still run its own body, the earlier
// one's called from the later batch too where that is supported (machine
// code; the interpreter does not call into an earlier batch yet).
TEST_F(GameScriptsTest, MadeUpClassesOfTwoBatchesRunTheirOwnBodies) {
    ForBothModes([](int32_t interpreted, LogCapture& log) {
        const std::string n = std::to_string(9371 + interpreted);
        const std::string early = "EarlySteps" + n, late = "LateSteps" + n;
        ExpectCheckHolds(71,
                         Stored("class " + early + " {\n"
                                "    static Enumerable<int> Steps() { yield return 1; yield return 2; }\n"
                                "    static int Scaled(int v) { Func<int, int> f = x => x * 2; return f(v); }\n"
                                "}\n"),
                         9371, early + ".Scaled(5) == 10", log);
        ReleaseActionPartFunctions();
        const std::string unit = Stored("class " + late + " {\n"
                                        "    static Enumerable<int> Steps() { yield return 10; yield return 20; }\n"
                                        "    static int Scaled(int v) { Func<int, int> f = x => x * 3; return f(v); }\n"
                                        "    static int Sum(Enumerable<int> steps) {\n"
                                        "        int sum = 0;\n"
                                        "        for s in steps { sum = sum * 100 + s; }\n"
                                        "        return sum;\n"
                                        "    }\n"
                                        "}\n");
        const std::string crossing =
            interpreted ? "" : late + ".Sum(" + early + ".Steps()) == 102 && " + early + ".Scaled(5) == 10 && ";
        ExpectCheckHolds(73, unit, 9373,
                         crossing + late + ".Sum(" + late + ".Steps()) == 1020 && " + late + ".Scaled(5) == 15",
                         log);
        ReleaseActionPartFunctions();
    });
}

// A method no class overrides is called directly; a later batch that adds
// an override sends the earlier batch's call back through the table, so
// the object made there runs the new method. The first batch's part asks
// the object it holds for its speed again after the second batch loaded,
// once in a loop whose turns went round without the table before.
TEST_F(GameScriptsTest, AnOverrideInALaterBatchIsCalledFromAnEarlierOne) {
    ForBothModes([](int32_t interpreted, LogCapture& log) {
        const std::string n = std::to_string(9391 + interpreted);
        const std::string mover = "Mover" + n, racer = "Racer" + n;
        const std::string base = Stored("class " + mover + " {\n"
                                        "    static " + mover + " held = null;\n"
                                        "    static int want = 1;\n"
                                        "    int steps = 0;\n"
                                        "    virtual int Speed() { return 1; }\n"
                                        "    int Walk() { steps += Speed(); return steps; }\n"
                                        "    virtual void Step(ref int total) { total += 1; }\n"
                                        "    int Laps() {\n"
                                        "        int total = 0;\n"
                                        "        for (int i = 0; i < 3; i++) { total += Speed(); }\n"
                                        "        return total;\n"
                                        "    }\n"
                                        "    static bool Probe() {\n"
                                        "        if (held == null) { held = new " + mover + "(); }\n"
                                        "        int before = held.steps;\n"
                                        "        int total = 0;\n"
                                        "        held.Step(ref total);\n"
                                        "        return held.Speed() == want && held.Walk() == before + want && total == want &&\n"
                                        "               held.Laps() == 3 * want;\n"
                                        "    }\n"
                                        "}\n");
        const int32_t probe = 9391 + 3 * interpreted, container = 81 + 5 * interpreted;
        CompileGameScripts({Container(container, base),
                            Container(container + 1, Stored("return " + mover + ".Probe();", OrlinUnitRule::BlockEof),
                                      probe, kIfOrlinCommand)},
                           "");
        ScriptFunction* first = PartFunction(probe);
        ASSERT_NE(first, nullptr) << log.Text();
        first->AddRef();
        int64_t result = 0;
        EXPECT_TRUE(first->Call(result)) << log.Text();
        EXPECT_EQ(result, 1) << "the method of the only class";

        const std::string late = Stored("class " + racer + " : " + mover + " {\n"
                                        "    override int Speed() { return 7; }\n"
                                        "    override void Step(ref int total) { total += 7; }\n"
                                        "}\n");
        const std::string swap = Stored(mover + ".held = new " + racer + "(); " + mover + ".want = 7; return true;",
                                        OrlinUnitRule::BlockEof);
        const std::string drop = Stored(mover + ".held = null; return true;", OrlinUnitRule::BlockEof);
        CompileGameScripts({Container(container + 2, late),
                            Container(container + 3, swap, probe + 1, kIfOrlinCommand),
                            Container(container + 4, drop, probe + 2, kIfOrlinCommand)},
                           "");
        ASSERT_NE(PartFunction(probe + 1), nullptr) << log.Text();
        EXPECT_TRUE(PartFunction(probe + 1)->Call(result)) << log.Text();
        result = 0;
        EXPECT_TRUE(first->Call(result)) << log.Text();
        EXPECT_EQ(result, 1) << "the later batch's override, called from the earlier batch's code";
        ASSERT_NE(PartFunction(probe + 2), nullptr) << log.Text();
        EXPECT_TRUE(PartFunction(probe + 2)->Call(result)) << log.Text();
        first->Release();
        ReleaseActionPartFunctions();
    });
}

// A method that can fail is called directly but never copied into its
// caller: the trace of its failure still names it beside its caller.
TEST_F(GameScriptsTest, AFailureInAMethodCalledDirectlyNamesItInTheTrace) {
    ForBothModes([](int32_t interpreted, LogCapture& log) {
        const std::string hero = "Hero" + std::to_string(9401 + interpreted);
        const std::string unit = Stored("class " + hero + " {\n"
                                        "    int[] steps = new int[](2);\n"
                                        "    virtual int Walk(int at) { return steps[at]; }\n"
                                        "    static bool Run() { " + hero + " h = new " + hero + "(); return h.Walk(5) == 0; }\n"
                                        "}\n");
        const int32_t part = 9401 + interpreted;
        CompileGameScripts({Container(101 + 2 * interpreted, unit),
                            Container(102 + 2 * interpreted, Stored("return " + hero + ".Run();", OrlinUnitRule::BlockEof),
                                      part, kIfOrlinCommand)},
                           "");
        ASSERT_NE(PartFunction(part), nullptr) << log.Text();
        int64_t result = 0;
        EXPECT_FALSE(PartFunction(part)->Call(result));
        const std::string text = log.Text();
        EXPECT_NE(text.find("rangecheck fail"), std::string::npos) << text;
        // Machine code lists the outermost call first, the interpreter the
        // innermost.
        const std::string walk = hero + "::Walk" + (interpreted ? "(int):" : "+0x");
        const std::string run = hero + "::Run" + (interpreted ? "():" : "+0x");
        ASSERT_NE(text.find(walk), std::string::npos) << text;
        ASSERT_NE(text.find(run), std::string::npos) << text;
        EXPECT_EQ(text.find(run) < text.find(walk), !interpreted) << text;
        ReleaseActionPartFunctions();
    });
}

// A batch that code generation refuses leaves nothing in the code it was
// writing into: its calls of methods it never wrote, its half-written
// functions and the library class it had compiled along. The next batch,
// which uses that class too, compiles, links and runs.
TEST_F(GameScriptsTest, ABatchAfterOneThatCodeGenerationRefusedCompilesAndRuns) {
    ForBothModes([](int32_t interpreted, LogCapture& log) {
        // Each mode's classes have names of their own: '#' stands for its number.
        const std::string n = std::to_string(9411 + interpreted);
        const auto named = [&n](std::string text) {
            for (size_t at = text.find('#'); at != std::string::npos; at = text.find('#', at))
                text.replace(at, 1, n);
            return text;
        };
        const std::string refused = named(
            "class Caller# {\n"
            "    static int Run() { Random r = new Random(7); return Holder#.Make().Get() + r.Next() % 2; }\n"
            "}\n"
            "class Holder# {\n"
            "    any w;\n"
            "    static Holder# Make() { return new Holder#(); }\n"
            "    int Get() { return 1; }\n"
            "}\n");
        const std::string good =
            named("class Good# {\n"
                  "    static int Run() { Random a = new Random(7); Random b = new Random(7);\n"
                  "        return a.Next() == b.Next() ? 11 : 0; }\n"
                  "}\n");
        const int32_t part = 9411 + 2 * interpreted, container = 111 + 4 * interpreted;
        const std::string callsRefused = Stored(named("return Caller#.Run() > 0;"), OrlinUnitRule::BlockEof);
        CompileGameScripts({Container(container, Stored(refused)),
                            Container(container + 1, callsRefused, part, kIfOrlinCommand)},
                           "");
        EXPECT_NE(log.Text().find("code generation refused"), std::string::npos) << log.Text();
        EXPECT_EQ(PartFunction(part), nullptr);
        const std::string callsGood = Stored(named("return Good#.Run() == 11;"), OrlinUnitRule::BlockEof);
        CompileGameScripts({Container(container + 2, Stored(good)),
                            Container(container + 3, callsGood, part + 1, kIfOrlinCommand)},
                           "");
        ASSERT_NE(PartFunction(part + 1), nullptr) << log.Text();
        int64_t result = 0;
        EXPECT_TRUE(PartFunction(part + 1)->Call(result)) << log.Text();
        EXPECT_EQ(result, 1);
        ReleaseActionPartFunctions();
    });
}

// Methods declared outside their class join it, and one whose name the
// class has already is dropped (the class's own stays); a class of
// behaviours gets the broadcast Raise + name, any other class none.
TEST_F(GameScriptsTest, MethodsDeclaredOutsideTheirClassJoinItUnlessItHasTheName) {
    ForBothModes([](int32_t interpreted, LogCapture& log) {
        const std::string n = std::to_string(9361 + interpreted);
        const std::string door = "Door" + n, lamp = "Lamp" + n;
        const std::string unit = StoredWithOutsideMethods(
            "class " + door + " { int opened; int Opened() { return opened; } }\n"
            "class Loose { void Open(int by) { opened += by; } int Opened() { return 99; } }",
            "Loose", door);
        const std::string lamps =
            StoredWithOutsideMethods("class " + lamp + " : ObjectBehaviour { int level; }\n"
                                     "class Loose { void Glow(int by) { level += by; } }",
                                     "Loose", lamp);
        ASSERT_FALSE(unit.empty());
        ASSERT_FALSE(lamps.empty());
        const int32_t part = 9361 + 2 * interpreted;
        const std::string decide = Stored(door + " d = new " + door + "(); d.Open(3); d.Open(4); " +
                                              "if (d.Opened() == 0) { " + lamp + ".RaiseGlow(2); } return d.Opened() == 7;",
                                          OrlinUnitRule::BlockEof);
        CompileGameScripts({Container(61 + 3 * interpreted, unit), Container(62 + 3 * interpreted, lamps),
                            Container(63 + 3 * interpreted, decide, part, kIfOrlinCommand)},
                           "");
        ASSERT_NE(PartFunction(part), nullptr) << log.Text();
        int64_t result = 0;
        EXPECT_TRUE(PartFunction(part)->Call(result)) << log.Text();
        EXPECT_EQ(result, 1);
        ReleaseActionPartFunctions();

        LogCapture refused;
        CompileGameScripts({Container(91 + interpreted,
                                      Stored(door + ".RaiseOpen(1); return true;", OrlinUnitRule::BlockEof),
                                      part + 1, kIfOrlinCommand)},
                           "");
        EXPECT_EQ(PartFunction(part + 1), nullptr) << "no broadcast for a class of no behaviours";
        EXPECT_NE(refused.Text().find("RaiseOpen"), std::string::npos) << refused.Text();
    });
}

// Only IfOrlin parts decide: every other command gets a void function.
TEST_F(GameScriptsTest, OnlyIfOrlinPartsGetABoolFunction) {
    LogCapture log;
    CompileGameScripts({Container(21, Stored("return true;", OrlinUnitRule::BlockEof), 9321, 138)}, "");
    EXPECT_NE(log.Text().find("unexpected type bool, expected void"), std::string::npos) << log.Text();
    EXPECT_EQ(PartFunction(9321), nullptr);
}

} // namespace
