// Interpreted Orlin code stopped and stepped from a test program playing the
// editor: a breakpoint in a game script's function sends the interpreted
// calls with their variables by name, step over, into and out follow the
// interpreted depth, a pause stops a loop, and "LSRC" of a block container
// answers its source.

#include "debug/OrlinDebugging.h"
#include "debug/TDebugClient.h"
#include "debug/tests/DebugTestSupport.h"
#include "debug/tests/HandshakeSupport.h"
#include "debug/tests/StackMessageReader.h"
#include "debug/tests/TestServer.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/StoredUnit.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/NativeClassTable.h"
#include "orlin/codegen/ScriptGuard.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/frontend/OrlinSyntaxTree.h"
#include "orlin/ir/Mir.h"
#include "orlin/library/LibraryUnits.h"
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <utility>
#include <vector>

namespace {

using debugtest::Find;
using debugtest::ReadStack;
using Frames = std::vector<std::pair<std::string, std::string>>;

// The stored unit of a script with its token table, as the editor stores a
// block container's code: its lines are the source's.
std::string StoredWithLines(const std::string& text, bool block) {
    RegisterScriptApi();
    CompileContext context;
    TokenStreamNode tokens;
    // The parser fills the token list while it builds the tree, and SerializeUnit takes both.
    // Without the tokens the stored unit would lack the table that this helper is meant to keep.
    std::optional<CompileResult> unit =
        BuildSyntaxTree(text, block ? OrlinUnitRule::BlockEof : OrlinUnitRule::CompileUnit, context,
                        OnSyntaxErrors::NoTree, &tokens.tokens);
    std::string stored, error;
    // A source that does not parse or serialize gives an empty string rather than a test failure
    // here, so a mistake in a test's script shows up later, when its class or its stop is not
    // found.
    if (!unit || !SerializeUnit(*unit, &tokens, stored, error)) return std::string();
    // The returned text starts with exactly one added or existing '#': the mark is put in front
    // when the serializer did not write it.
    return stored.front() == '#' ? stored : "#" + stored;
}

TStoredScript Container(int32_t id, std::string code) {
    TStoredScript script;
    script.containerId = id;
    script.code = std::move(code);
    return script;
}

// Line 3 declares beds, 4 path, 5 calls Count, whose line 9 returns.
const char kGarden[] = "class DebugGarden {\n"
                       "    static string Line() {\n"
                       "        int beds = 3;\n"
                       "        vec2 path = vec2(3.0, 4.0);\n"
                       "        int total = Count(beds);\n"
                       "        return \"${total|d}\";\n"
                       "    }\n"
                       "    static int Count(int n) {\n"
                       "        return n * 2;\n"
                       "    }\n"
                       "    static int Spin() {\n"
                       "        int i = 0;\n"
                       "        while (i < 200000) { i = i + 1; }\n"
                       "        return i;\n"
                       "    }\n"
                       "}\n";
// The id is also the second number of kGardenKey, which breakpoints and stack levels use to name
// the script. Change both together, or the breakpoints no longer match the garden.
constexpr int32_t kGardenId = 7;
const char kGardenKey[] = "(40,7)";

class OrlinDebugTest : public testing::Test {
protected:
    // The recording system is in place before the client connects, and the listening editor socket
    // lets Connect finish before Accept is called, so one thread can do both. Interpretation is
    // switched on before the tests compile their scripts.
    void SetUp() override {
        debugtest::ResetDebugger();
        SetLogLevel(1);
        DebugClient().SetSystem(debugtest::RecordingSystem());
        ASSERT_TRUE(editor.IsListening());
        ASSERT_TRUE(DebugClient().Connect("127.0.0.1", editor.Port()));
        ASSERT_TRUE(editor.Accept(2000));
        ASSERT_TRUE(LoadScriptLibrary());
        SetScriptInterpretation(1);
        InstallOrlinLineChecks();
    }
    // The line hook, the interpretation setting, the client's system and the log level outlive the
    // fixture, so they are put back here. Otherwise a later test in the same program would run
    // with this one's settings.
    void TearDown() override {
        MIR_interp_set_line_hook(nullptr);
        SetScriptInterpretation(0);
        DebugClient().Disconnect();
        DebugClient().SetSystem(TDebugClient::DefaultSystem());
        debugtest::ResetDebugger();
        SetLogLevel(3);
    }

    void Handshake(const std::string& breakpoints) {
        debugtest::UseTestToken();
        // The client's handshake waits for the editor's answer, and this thread plays the editor.
        // Run in line, it would wait for a reply that nobody is there to send.
        auto started = std::async(std::launch::async, [] { return DebugClient().Handshake(); });
        ASSERT_TRUE(debugtest::AnswerHello(editor, breakpoints));
        ASSERT_TRUE(started.get());
    }

    // The garden's class and another script's (container 8) that logs Line().
    void Compile() {
        // Two containers are compiled so that a stop in the garden has a caller from another
        // script: DebugPath.Walk in (40,8) calls DebugGarden.Line in (40,7).
        CompileGameScripts(
            {Container(kGardenId, StoredWithLines(kGarden, false)),
             Container(
                 8, StoredWithLines("class DebugPath {\n"
                                    "    static int Walk() { Debug.Print(DebugGarden.Line()); return 1; }\n"
                                    "}\n",
                                    false))},
            "");
    }
    // Runs a static function of a class compiled last.
    static bool Run(const char* className, const char* function) {
        // Names are compared as interned symbols, and the first method with the name is run, so a
        // test class should not overload a function it runs this way. The function's own result is
        // dropped; the return value tells whether the class and method were found and the call
        // went through.
        ClassDef** owner = GameClassTable().Find(InternSymbol(className));
        if (!owner) return false;
        for (FunctionDef* method : (*owner)->methods) {
            if (!method || method->name != InternSymbol(function)) continue;
            int64_t result = 0;
            return TryCallCompiledFunction(method, result);
        }
        return false;
    }

    // Collects frames in the order they arrive until none comes within quietMs. The last read
    // waits out that time, so a call costs at least quietMs even when nothing was sent. Log frames
    // are skipped, which keeps the script's Debug.Print out of the counts.
    Frames Sent(int quietMs = 300) {
        Frames frames;
        std::string tag, payload;
        while (editor.ReadFrameSkippingLog(tag, payload, quietMs))
            frames.emplace_back(tag, payload);
        return frames;
    }
    // Keeps the stack messages and drops the other tags, so one entry stands for one stop and the
    // order of the stops is kept.
    static std::vector<debugtest::StackMessage> Stops(const Frames& frames) {
        std::vector<debugtest::StackMessage> stops;
        for (const auto& [tag, payload] : frames)
            if (tag == "LSTA") stops.push_back(ReadStack(payload));
        return stops;
    }

    TestServer editor;
};

TEST_F(OrlinDebugTest, ABreakpointStopsBeforeItsLineWithTheCallsAndTheirVariablesByName) {
    // A breakpoint is written as the script's key, a semicolon and the line, here "(40,7);4".
    Handshake(std::string(kGardenKey) + ";4");
    // The continue command is sent before the script runs and waits in the link. The stop happens
    // on this same thread inside Run, so nothing could send the command once the script has
    // stopped.
    editor.SendFrame("LCON");
    Compile();
    ASSERT_TRUE(Run("DebugPath", "Walk"));
    const Frames frames = Sent();
    // One stop sends two frames, the stack as LSTA and then LBRK. A third frame would mean a
    // second stop or an unexpected message.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[1].first, "LBRK");
    const std::vector<debugtest::StackMessage> stops = Stops(frames);
    ASSERT_EQ(stops.size(), 1u);
    ASSERT_GE(stops[0].levels.size(), 2u);
    const debugtest::StackLevel& top = stops[0].levels[0];
    EXPECT_EQ(top.source, kGardenKey);
    EXPECT_EQ(top.name, "DebugGarden.Line");
    EXPECT_EQ(top.line, 4);
    const debugtest::StackVariable* beds = Find(top.locals, "beds");
    ASSERT_NE(beds, nullptr);
    EXPECT_EQ(beds->value, "3");
    EXPECT_EQ(Find(top.locals, "path"), nullptr) << "declared on the line not yet run";
    EXPECT_EQ(stops[0].levels[1].source, "(40,8)") << "the script that called it";
    EXPECT_EQ(stops[0].levels[1].name, "DebugPath.Walk");
}

// An array shows its length and its elements, each as a variable of its
// type would show; one inside it, its length alone.
TEST_F(OrlinDebugTest, AnArrayShowsItsLengthAndElements) {
    Handshake("(40,9);7");
    editor.SendFrame("LCON");
    CompileGameScripts({Container(9, StoredWithLines("class DebugArrays {\n"
                                                     "    static int Pairs() {\n"
                                                     "        int[] pair = [3, 4];\n"
                                                     "        string[] words = [\"a\", \"b\"];\n"
                                                     "        int[][] nested = [[1], [2, 3]];\n"
                                                     "        int[] none = null;\n"
                                                     "        return pair.Len;\n"
                                                     "    }\n"
                                                     "}\n",
                                                     false))},
                       "");
    ASSERT_TRUE(Run("DebugArrays", "Pairs"));
    const std::vector<debugtest::StackMessage> stops = Stops(Sent());
    ASSERT_EQ(stops.size(), 1u);
    // Expansion goes one level deep: the int[][] shows its two inner arrays as "length 1" and
    // "length 2" without their elements. A null array gives "null", which differs from an array of
    // length 0.
    const std::pair<const char*, const char*> cases[] = {
        {"pair", "length 2: {3, 4}"},
        {"words", "length 2: {a, b}"},
        {"nested", "length 2: {length 1, length 2}"},
        {"none", "null"},
    };
    for (const auto& [name, text] : cases) {
        const debugtest::StackVariable* variable = Find(stops[0].levels.at(0).locals, name);
        ASSERT_NE(variable, nullptr) << name;
        EXPECT_EQ(variable->value, text) << name;
    }
}

TEST_F(OrlinDebugTest, StepsFollowTheInterpretedCalls) {
    // The four commands below are queued before the run, and each stop uses up one. The number of
    // commands must therefore match the number of stops; a further stop would find no command
    // waiting.
    Handshake(std::string(kGardenKey) + ";4");
    // Over to 5 (path now holds its value), into Count, out to the call in
    // the caller.
    for (const char* command : {"LSTO", "LSTP", "LRET", "LCON"})
        editor.SendFrame(command);
    Compile();
    ASSERT_TRUE(Run("DebugPath", "Walk"));
    const std::vector<debugtest::StackMessage> stops = Stops(Sent());
    ASSERT_EQ(stops.size(), 4u);
    std::vector<std::pair<std::string, int>> where;
    for (const debugtest::StackMessage& stop : stops)
        where.emplace_back(stop.levels[0].name, stop.levels[0].line);
    EXPECT_EQ(where, (std::vector<std::pair<std::string, int>>{{"DebugGarden.Line", 4},
                                                               {"DebugGarden.Line", 5},
                                                               {"DebugGarden.Count", 9},
                                                               {"DebugGarden.Line", 5}}));
    const debugtest::StackVariable* path = Find(stops[1].levels[0].locals, "path");
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->value, "(3,4)");
    const debugtest::StackVariable* n = Find(stops[2].levels[0].locals, "n");
    ASSERT_NE(n, nullptr) << "a parameter by its name";
    EXPECT_EQ(n->value, "3");
    // Stop 2 is inside Count and stop 3 is back in its caller, so the later stack is exactly one
    // level shorter.
    EXPECT_EQ(stops[3].levels.size() + 1, stops[2].levels.size());
}

TEST_F(OrlinDebugTest, APauseStopsALoopThatDoesNotReturnToTheFrame) {
    // There are no breakpoints, so a stop can come from the pause alone.
    Handshake("");
    Compile();
    editor.SendFrame("LPAU");
    // The loop polls the link every ten thousand line checks: the pause
    // stops it inside, and the editor lets it go on once it has the stop.
    auto run = std::async(std::launch::async, [] { return Run("DebugGarden", "Spin"); });
    std::string tag, payload, stack;
    // The stack comes before LBRK, so its payload is kept while reading on. The loop ends at LBRK,
    // or when no frame arrives within ten seconds; in that case the stack stays empty and the
    // check below fails.
    while (editor.ReadFrameSkippingLog(tag, payload, 10000) && tag != "LBRK")
        if (tag == "LSTA") stack = payload;
    editor.SendFrame("LCON");
    ASSERT_TRUE(run.get());
    ASSERT_FALSE(stack.empty());
    const debugtest::StackMessage stop = ReadStack(stack);
    EXPECT_EQ(stop.levels.at(0).name, "DebugGarden.Spin");
    EXPECT_EQ(stop.levels.at(0).line, 13);
}

TEST_F(OrlinDebugTest, WithoutBreakpointsTheScriptRunsThrough) {
    Handshake(std::string("(40,99);4;") + kGardenKey + ";40");
    Compile();
    ASSERT_TRUE(Run("DebugPath", "Walk"));
    EXPECT_TRUE(Stops(Sent(100)).empty());
}

// The functions the compiler makes showed as "Orlin:orStateMachine2.Resume:1"
// and "Orlin:DemoBlocks.sctor:0": the owner's symbol and no script. A
// coroutine's step shows the coroutine, its script and its line, with the
// generated name after it; a static constructor is called so, in its
// class's script.
TEST_F(OrlinDebugTest, GeneratedFunctionsShowWhatTheyRunAndWhere) {
    const char kSteps[] = "class DebugSteps {\n"
                          "    static Coroutine<int> Two() {\n"
                          "        int first = 1;\n"
                          "        yield return first;\n"
                          "        yield return 2;\n"
                          "    }\n"
                          "    static int Take() {\n"
                          "        Coroutine<int> steps = DebugSteps.Two();\n"
                          "        steps.Resume();\n"
                          "        return steps.Current;\n"
                          "    }\n"
                          "}\n";
    const char kStatics[] = "class DebugStatics {\n"
                            "    static int counted = DebugStatics.Count();\n"
                            "    static int Count() {\n"
                            "        return 3;\n"
                            "    }\n"
                            "}\n";
    // The level tells where in the stack to look. The coroutine's step is itself on top, at 0; the
    // static constructor is at 1, below the Count it called. A line of -1 is not checked.
    const struct {
        const char* what;
        const char* breakpoint;
        const char* run; // null: the compile's static constructors stop
        size_t level;
        std::string source, name;
        int32_t line;
    } cases[] = {
        {"a coroutine's step", "(40,21);4", "Take", 0, "(40,21)", "DebugSteps.Two (orStateMachine", 4},
        {"a static constructor", "(40,22);4", nullptr, 1, "(40,22)", "DebugStatics (static constructor)", -1},
    };
    // Both breakpoints and both continue commands must be in place before CompileGameScripts,
    // because the static constructor already stops inside that call.
    Handshake(std::string(cases[0].breakpoint) + ";" + cases[1].breakpoint);
    editor.SendFrame("LCON");
    editor.SendFrame("LCON");
    CompileGameScripts({Container(21, StoredWithLines(kSteps, false)), Container(22, StoredWithLines(kStatics, false))},
                       "");
    // The compile's frames are read before Take runs. This fixes the order the cases rely on:
    // stops[0] is the static constructor's and stops[1] the coroutine's.
    std::vector<debugtest::StackMessage> stops = Stops(Sent());
    ASSERT_TRUE(Run("DebugSteps", "Take"));
    for (const debugtest::StackMessage& stop : Stops(Sent())) stops.push_back(stop);
    ASSERT_EQ(stops.size(), 2u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const debugtest::StackMessage& stop = c.run != nullptr ? stops[1] : stops[0];
        ASSERT_GT(stop.levels.size(), c.level);
        const debugtest::StackLevel& level = stop.levels[c.level];
        EXPECT_EQ(level.source, c.source);
        // The expected name is compared as a prefix, since "orStateMachine" is followed by a
        // generated part that may differ from compile to compile.
        EXPECT_EQ(level.name.substr(0, c.name.size()), c.name) << level.name;
        if (c.line >= 0) EXPECT_EQ(level.line, c.line);
    }
}

TEST_F(OrlinDebugTest, LinesOfAStoredUnitReachItsInstructions) {
    Handshake("");
    Compile();
    // A breakpoint set while running holds at the next pass.
    Debugger().breakpoints.Add(std::string(kGardenKey) + ";9");
    // The breakpoint above was added straight to the debugger's list after the scripts were
    // compiled, not sent in the handshake. This call makes the line checks take the changed list
    // into account before the script runs.
    WatchOrlinLines();
    editor.SendFrame("LCON");
    ASSERT_TRUE(Run("DebugPath", "Walk"));
    const std::vector<debugtest::StackMessage> stops = Stops(Sent());
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].levels[0].name, "DebugGarden.Count");
}

} // namespace
