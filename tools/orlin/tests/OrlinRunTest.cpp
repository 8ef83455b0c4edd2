// "tes_orlin run": scripts compiled to the code layer and run under the
// interpreter, each against its printed result, exit status and log; then,
// unless the environment sets TES_ORLIN_INTERPRET=1, run again as machine
// code and compared with the interpreter's run line for line (the lines of
// the script stack trace, whose forms differ, apart).

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct ToolRun {
    int status = -1;
    std::string output; // with the log's lines
};

ToolRun RunScript(const std::string& script, bool interpret) {
    // A name of its own: test runs of other checkouts share the directory,
    // and their process ids may be the same.
    std::string name = (std::filesystem::temp_directory_path() / "tes_orlin_run_XXXXXX.or").string();
    const int descriptor = ::mkstemps(name.data(), 3);
    if (descriptor < 0) return ToolRun{};
    ::close(descriptor);
    const std::filesystem::path file = name;
    std::ofstream(file, std::ios::binary) << script;
    ToolRun run;
    const std::string command =
        std::string(TES_ORLIN_TOOL) + (interpret ? " run --interpret " : " run ") + file.string() + " 2>&1";
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) run.output += buffer;
        const int status = ::pclose(pipe);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::filesystem::remove(file);
    return run;
}

struct RunCase {
    const char* name;
    const char* script;
    int status;
    // The whole output of a clean run; null when parts of it are checked.
    const char* output;
    std::vector<const char*> parts;
};

const RunCase kCases[] = {
    {"Fibonacci",
     "class Program {\n"
     "    static int Fib(int n) { if (n < 2) { return n; } return Fib(n - 1) + Fib(n - 2); }\n"
     "    static int Main() { return Fib(27); }\n"
     "}\n",
     0, "196418\n", {}},
    {"LoopsBreakContinueAndCompoundAssignments",
     "class Program {\n"
     "    static bool Odd(int n) { return n % 2 == 1; }\n"
     "    static int Main() {\n"
     "        int total = 0;\n"
     "        for (int i = 0; i < 10; i++) { if (i == 7) { break; } if (Odd(i)) { continue; } total += i; }\n"
     "        int j = 0;\n"
     "        while (j < 5) { j++; }\n"
     "        do { j--; } while (j > 2);\n"
     "        int k = -3;\n"
     "        k -= 2;\n"
     "        k *= -1;\n"
     "        return total * 1000 + j * 100 + k;\n"
     "    }\n"
     "}\n",
     0, "12205\n", {}},
    {"BreakLeavesOnlyTheInnerLoop",
     "class Program { static int Main() { int n = 0;\n"
     "    for (int i = 0; i < 3; i++) { int j = 0; while (true) { j++; if (j == 4) { break; } n++; } }\n"
     "    return n; } }\n",
     0, "9\n", {}},
    {"DoWhileRunsItsBodyOnce",
     "class Program { static int Main() { int n = 0; do { n++; } while (false); return n; } }\n", 0, "1\n", {}},
    {"ForWithoutConditionEndsAtBreak",
     "class Program { static int Main() { int n = 0; for (;;) { n++; if (n == 5) { break; } } return n; } }\n", 0,
     "5\n", {}},
    {"ShortCircuitSkipsTheRightSide",
     "class Program {\n"
     "    static int Zero() { return 0; }\n"
     "    static bool Fails() { return 1 / Zero() == 1; }\n"
     "    static int Main() { bool a = false && Fails(); bool b = true || Fails(); if (a) { return 1; } if (b) { return 2; } return 3; }\n"
     "}\n",
     0, "2\n", {}},
    {"BitsShiftsAndNegation",
     "class Program { static int Main() { int x = 6; return ((5 & 3) | (1 << 4)) ^ 2 + (256 >> 2) - -x; } }\n", 0,
     "89\n", {}},
    {"IntArithmeticWrapsAtThirtyTwoBits",
     "class Program { static int Main() { int big = 2147483647; int next = big + 1; "
     "return next == -2147483647 - 1 ? 1 : 0; } }\n",
     0, "1\n", {}},
    {"FloatsAndIntsMeetInComparisons",
     "class Program {\n"
     "    static float Half(float x) { return x / 2.0; }\n"
     "    static int Main() { float f = Half(5.0); f = f * 4.0; float g = 1.0; return f > 9.9 && f < 10.1 && g == 1.0 ? 1 : 0; }\n"
     "}\n",
     0, "1\n", {}},
    {"VoidFunctionWithoutFinalReturn",
     "class Program { static void Nothing(int n) { if (n > 0) { return; } }\n"
     "    static int Main() { Nothing(1); Nothing(0); return 7; } }\n",
     0, "7\n", {}},
    {"SwitchClausesBreakAndContinue",
     "class Program {\n"
     "    static int Kind(int n) { int r = 0; switch (n) { case 1, 2: r = 10; case 3: r = 30; default: r = 99; } return r; }\n"
     "    static int Main() {\n"
     "        int total = 0;\n"
     "        for (int i = 0; i < 6; i++) {\n"
     "            switch (i) { case 0: continue; case 4: break; default: total += 1; }\n"
     "            total += 100;\n"
     "        }\n"
     "        return Kind(1) + Kind(2) + Kind(3) + Kind(7) + total * 1000;\n"
     "    }\n"
     "}\n",
     0, "504149\n", {}},
    {"ComplementAndNot",
     "class Program { static int Main() { int x = 5; bool t = !false; if (!t || !(x > 4)) { return 0; } return ~5 * 10 + ~x; } }\n",
     0, "-66\n", {}},
    {"StaticVariablesWithInitialValuesAndStaticBlock",
     "class Score { static int points = 3 * 4; static float half = 0.5; static { points += 100; } }\n"
     "class Program {\n"
     "    static int counter;\n"
     "    static void Bump() { counter++; counter += 10; Score.points = Score.points + counter; }\n"
     "    static int Main() { Bump(); Bump(); if (Score.half < 1.0) { counter = counter * 2; } "
     "return counter * 1000 + Score.points; }\n"
     "}\n",
     0, "44145\n", {}},
    {"SmallestIntDividedByMinusOne",
     "class Program { static int Main() { int a = -2147483647 - 1; int b = -1; int q = a / b; int r = a % b;\n"
     "    return q == a && r == 0 ? 1 : 0; } }\n",
     0, "1\n", {}},
    {"DivisionByZeroFailsTheCall",
     "class Program {\n"
     "    static int Zero() { return 0; }\n"
     "    static int Main() {\n"
     "        int a = 5;\n"
     "        return a / Zero();\n"
     "    }\n"
     "}\n",
     1, nullptr, {"fail: division by zero\n", " Program::Main():5\n"}},
    {"TraceNamesEveryFrameWithItsLine",
     "class Program {\n"
     "    static int Div(int a, int b) { return a / b; }\n"
     "    static int Main() {\n"
     "        return Div(1, 0);\n"
     "    }\n"
     "}\n",
     1, nullptr, {"fail: division by zero\n", " Program::Div(int,int):2\n Program::Main():4\n"}},
    {"RemainderByZeroFailsTheCall",
     "class Program { static int Main() { int a = 5; int z = 0; return a % z; } }\n", 1, nullptr,
     {"fail: division by zero\n"}},
    {"CheckMessagesAreShown", "class Program { static int Main() { return true; } }\n", 1, nullptr,
     {".or:1: unexpected type bool, expected int\n"}},
    {"NoMain", "class Program { static int Other() { return 1; } }\n", 1, nullptr,
     {".or: no class Program with a static int Main()\n"}},
    {"InstanceMembersBesideStaticOnesAreLeftOutUncalled",
     "class Counter { int n; void Bump() { n++; } static int Twice(int x) { return x * 2; } }\n"
     "class Program { int unused; int Get() { return unused; } static int Main() { return Counter.Twice(21); } }\n",
     0, "42\n", {}},
    {"ObjectsWithFieldsSharedBetweenLocals",
     "class Counter { int n; float f; }\n"
     "class Program { static int Main() {\n"
     "    Counter c = new Counter(); c.n = 40; c.n += 2;\n"
     "    Counter d = c; d.f = 1.5; c = null;\n"
     "    if (d.f > 1.0) { return d.n; } return 0; } }\n",
     0, "42\n", {}},
    // Every path releases its objects once (under the sanitizers a leak or a
    // second release fails the run): an early return, a local declared in a
    // loop, a declaration no path reached, an object assigned over itself.
    {"ObjectLocalsAreReleasedOnEveryPath",
     "class Box { int v; }\n"
     "class Program {\n"
     "    static int Fill(int k) { Box b = new Box(); b.v = k; if (k > 2) { return b.v * 10; } Box keep = b; return keep.v; }\n"
     "    static int Main() {\n"
     "        int total = 0;\n"
     "        for (int i = 0; i < 5; i++) { Box t = new Box(); t.v = i; total += t.v + Fill(i); }\n"
     "        Box none;\n"
     "        if (total > 1000) { none = new Box(); }\n"
     "        Box a = new Box(); a.v = 1; Box b = new Box(); b.v = 2; a = b; a = a;\n"
     "        return total + a.v * 100; } }\n",
     0, "283\n", {}},
    {"FieldOfNullFailsTheNullCheck",
     "class Box { int v; }\n"
     "class Program {\n"
     "    static int Main() {\n"
     "        Box none;\n"
     "        return none.v;\n"
     "    }\n"
     "}\n",
     1, nullptr, {"nullcheck fail\n", " Program::Main():5\n"}},
    {"ObjectsOfClassesWithConstructorsAreRefused",
     "class Box { int v; Box() { v = 1; } }\n"
     "class Program { static int Main() { Box b = new Box(); return 1; } }\n",
     1, nullptr, {"Program::Main():2: code generation does not support objects of this class yet\n"}},
    {"WeakObjectVariablesAreRefused",
     "class Box { int v; }\n"
     "class Program { static int Main() { Box b = new Box(); weak Box w = b; return 1; } }\n",
     1, nullptr, {"Program::Main():2: code generation does not support weak and unowned variables yet\n"}},
    {"RefusedConstructIsNamed", "class Program { static int Main() { string s = \"x\"; return 1; } }\n", 1, nullptr,
     {"Program::Main():1: code generation does not support variables of this type yet\n",
      ".or: code generation refused Program::Main()\n"}},
};

bool Interpreting() {
    const char* value = std::getenv("TES_ORLIN_INTERPRET");
    return value && value[0] == '1';
}

// An output's lines without those of the stack trace (traces counts them),
// without the log's times and with the script's own file name as "FILE".
std::vector<std::string> LinesBesideTrace(const std::string& output, int& traces) {
    static const std::regex time(R"(^[0-9]{2}:[0-9]{2}:[0-9]{2}\.[0-9]+: )");
    static const std::regex file(R"(/\S*tes_orlin_run_\w+\.or)");
    static const std::regex interpreted(R"(^\S* \S+\(.*\):-?[0-9]+$)");
    static const std::regex native(R"(^\S*::\S+\+0x[0-9a-f]+ line -1\+0$)");
    std::vector<std::string> lines;
    std::istringstream in(output);
    traces = 0;
    for (std::string line; std::getline(in, line);) {
        line = std::regex_replace(std::regex_replace(line, time, ""), file, "FILE");
        if (std::regex_match(line, interpreted) || std::regex_match(line, native)) ++traces;
        else lines.push_back(line);
    }
    return lines;
}

} // namespace

TEST(OrlinRun, ScriptsGiveTheirResults) {
    for (const RunCase& entry : kCases) {
        SCOPED_TRACE(entry.name);
        const ToolRun run = RunScript(entry.script, true);
        EXPECT_EQ(run.status, entry.status) << run.output;
        if (entry.output) EXPECT_EQ(run.output, entry.output);
        for (const char* part : entry.parts) EXPECT_NE(run.output.find(part), std::string::npos) << part << "\n" << run.output;
        if (Interpreting()) continue;
        const ToolRun native = RunScript(entry.script, false);
        EXPECT_EQ(native.status, run.status) << native.output;
        int interpretedTraces = 0, nativeTraces = 0;
        EXPECT_EQ(LinesBesideTrace(native.output, nativeTraces), LinesBesideTrace(run.output, interpretedTraces))
            << "machine code:\n" << native.output << "interpreter:\n" << run.output;
        EXPECT_EQ(nativeTraces > 0, interpretedTraces > 0) << native.output;
    }
}

TEST(OrlinRun, TheInterpreterAndMachineCodePrintTheSameResult) {
    const char* fib = kCases[0].script;
    EXPECT_EQ(RunScript(fib, true).output, "196418\n");
    EXPECT_EQ(RunScript(fib, false).output, "196418\n");
}

TEST(OrlinRun, AFailingScriptPrintsTheMachineCodeTraceOfEveryFrame) {
    const ToolRun run = RunScript("class Program {\n"
                                  "    static int Div(int a, int b) { return a / b; }\n"
                                  "    static int Main() { return Div(1, 0) + 1; }\n"
                                  "}\n",
                                  false);
    EXPECT_EQ(run.status, 1);
    static const std::regex trace(R"(fail: division by zero\n(.*: )?Program::Main\+0x[0-9a-f]+ line -1\+0\n)"
                                  R"(Program::Div\+0x[0-9a-f]+ line -1\+0\n)");
    EXPECT_TRUE(std::regex_search(run.output, trace)) << run.output;
}
