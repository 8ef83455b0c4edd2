// "tes_orlin run": scripts compiled to the code layer and run under the
// interpreter, each against its printed result, exit status and log; then,
// unless the environment sets TES_ORLIN_INTERPRET=1, run again as machine
// code, with the optimising passes and without, and compared with the
// interpreter's run line for line (the lines of the script stack trace,
// whose forms differ, apart).

#include "ToolProcess.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct RunCase {
    const char* name;
    const char* script;
    int status;
    // The whole output of a clean run; null when parts of it are checked.
    const char* output;
    std::vector<const char*> parts;
    bool keepLeaks = false;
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
    {"MathNativesAtTheirEdges",
     "class Program { static int Main() {\n"
     "    Print(Math.Clamp(5, 10, 0).ToString() + \" \" + Math.Clamp(-1, 10, 0).ToString() + \" \" +\n"
     "          Math.Clamp(11, 10, 0).ToString() + \" \" + Math.Clamp(5, 0, 10).ToString());\n"
     "    Print(Math.Abs(-2147483647 - 1).ToString() + \" \" + Math.Abs(-3).ToString());\n"
     "    Print(Math.MapRangeClamped(3.0, 3.0, 3.0, 1.0, 2.0).ToString() + \" \" +\n"
     "          Math.MapRangeUmclamped(15.0, 0.0, 10.0, 0.0, 100.0).ToString());\n"
     "    Print(Math.Pi.ToString() + \" \" + Math.Sqrt(16.0).ToString() + \" \" + Math.Sign(0.0).ToString());\n"
     "    return Math.Max(3, 4) * 10 + Math.Min(3, 4); } }\n",
     0, "5 0 10 10\n-2147483648 3\n2 150\n3.14159 4 true\n43\n", {}},
    {"NumberClassesOfEveryKind",
     "class Program { static int Main() {\n"
     "    long l = 5L;\n"
     "    Print((~l).ToString() + \" \" + (l * 3000000000L).ToString());\n"
     "    Print(long.MaxValue.ToString() + \" \" + int.MinValue.ToString() + \" \" + (-2147483647 - 1).ToString());\n"
     "    Print(int.Parse(\"0x10\").ToString() + \" \" + int.Parse(\"017\").ToString() + \" \" + int.Parse(\"abc\").ToString());\n"
     "    Print(long.Parse(\"0x7fffffffffffffff\").ToString());\n"
     "    int m = -1;\n"
     "    Print(m.ToString(\"%ld\") + \" \" + m.ToString(\"%d\") + \" [\" + m.ToString(\"%s\") + \"]\");\n"
     "    bool t = true;\n"
     "    Print((!t).ToString() + \" \" + (t ^ t).ToString() + \" \" + (t ^ false).ToString());\n"
     "    float f = 2.5;\n"
     "    Print((-f).ToString() + \" \" + (f % 1.0).ToString() + \" \" + f.ToString(\"%.2f\"));\n"
     "    int i = 1; i++; i++;\n"
     "    return i; } }\n",
     0,
     "-6 15000000000\n9223372036854775807 -2147483648 -2147483648\n16 15 0\n9223372036854775807\n"
     "4294967295 -1 []\nfalse false true\n-2.5 0.5 2.50\n3\n",
     {}},
    {"StringNativesSliceSearchSplitAndJoin",
     "class Program {\n"
     "    static int Main() {\n"
     "        string s = \"a,,b\";\n"
     "        string[] parts = s.Split(\",\");\n"
     "        Print(parts.Len.ToString() + \" [\" + string.Join(\"|\", parts) + \"]\");\n"
     "        string t = \"\\t x \\r\\n\";\n"
     "        Print(\"[\" + t.Trimmed + \"] \" + \"abcabc\".LastIndexOf(\"bc\").ToString() + \" \" + \"abcabc\".LastIndexOf(\"bc\", 3).ToString());\n"
     "        Print(\"abcdef\".Substring(2, 3) + \" \" + \"abc\".Substring(1, -1) + \" [\" + \"abc\".Substring(5, 1) + \"]\");\n"
     "        Print(\"4A6B\".FromHexString().HexString + \" [\" + \"4a\".FromHexString() + \"] \" + \"hi\".HexString);\n"
     "        Print((\"b\" > \"a\").ToString() + \" \" + (\"a\" > \"a\").ToString() + \" \" + (\"a\" >= \"a\").ToString() + \" \" + (\"ab\" < \"abc\").ToString());\n"
     "        Print(\"abc\".Replace(\"\", \"x\") + \" \" + \"aaa\".Replace(\"a\", \"aa\") + \" \" + \"abc\".Reverse());\n"
     "        string e;\n"
     "        e.Insert(0, \"yz\");\n"
     "        e.Insert(-5, \"no\");\n"
     "        e.Remove(1, 9);\n"
     "        Print(\"[\" + e + \"] \" + \"Hello\".Uppercased + \" \" + \"abc\".StartsWith(\"ab\").ToString() + \" \" + (\"x\" != \"y\").ToString());\n"
     "        string[] none = \"\".Split(\",\");\n"
     "        return none.Len;\n"
     "    }\n"
     "}\n"
     ,
     0, "3 [a||b]\n[x] 4 1\ncde bc []\n4A6B [] 6869\ntrue false true true\nabc aaaaaa cba\n[y] HELLO true true\n0\n", {}},
    {"VectorPointAndMatrixNatives",
     "class Program { static int Main() {\n"
     "    vec2 v = vec2(0.5, 1e20);\n"
     "    vec3 w = vec3(0.0, 0.0, 0.0);\n"
     "    Print(v.ToString() + \" \" + w.Len.ToString() + \" \" + vec2(3.0, 4.0).Distance(vec2(0.0, 0.0)).ToString());\n"
     "    point p = point(3, 5);\n"
     "    Print(p.Mul(0.5).ToString());\n"
     "    int n = 7;\n"
     "    Print(\"n=${n|03d} f=${2.5|.2f}\");\n"
     "    return 0; } }\n",
     0, "(0.5,1e+20) 3 5\n(1,2)\nn=007 f=2.50\n0\n", {}},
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
    {"SyntaxErrorsAreShownWithTheirLine", "class Program {\n    static int Main() { return 1 }\n}\n", 1, nullptr,
     {".or:2: "}},
    {"StringMainPrintsItsText",
     "class Program { static string Main() { string s = \"a\"; s += \"b\"; return s + \"c\"; } }\n", 0, "abc\n", {}},
    // Coroutines derive their state machines from the library's classes: a
    // Coroutine<T> resumes to each yield with the value in Current and ends
    // false; an Enumerable<T> function and a coroutine are walked by
    // foreach, each walk from the start.
    {"CoroutinesResumeToTheirYields",
     "class Program {\n"
     "    static Coroutine<int> Two(int from) { yield return from; yield return from + 1; }\n"
     "    static int Main() {\n"
     "        Coroutine<int> c = Two(4);\n"
     "        bool first = c.Resume(); int a = c.Current;\n"
     "        bool second = c.Resume(); int b = c.Current;\n"
     "        bool third = c.Resume();\n"
     "        Print(\"${first} ${a} ${second} ${b} ${third} ${c.Resume()}\");\n"
     "        return a * 10 + b; } }\n",
     0, "true 4 true 5 false false\n45\n", {}},
    {"ForeachWalksGenerators",
     "class Program {\n"
     "    static Enumerable<int> Tens(int n) { for (int i = 1; i <= n; i++) { yield return i * 10; } }\n"
     "    static Enumerable<int> None() { yield break; }\n"
     "    static Coroutine<int> Digits() { yield return 1; yield return 2; }\n"
     "    static int Main() {\n"
     "        int total = 0;\n"
     "        Enumerable<int> tens = Tens(3);\n"
     "        for x in tens { total += x; }\n"
     "        for x in tens { total += x; }\n"
     "        for x in None() { total += 1000; }\n"
     "        for d in Digits() { total = total * 10 + d; }\n"
     "        return total; } }\n",
     0, "12012\n", {}},
    // A coroutine that waits runs on after Main has returned, as the main
    // loop steps it; its locals and parameters live in its state machine.
    {"WaitingCoroutinesRunAfterMain",
     "class Program {\n"
     "    static void Count(string name, int times) {\n"
     "        for (int i = 0; i < times; i++) { Print(name + i.ToString()); NextFrame(); }\n"
     "        Delay(5);\n"
     "        Print(name + \" done\");\n"
     "    }\n"
     "    static int Main() { Count(\"a\", 2); Print(\"main\"); return 7; } }\n",
     0, "a0\nmain\na1\na done\n7\n", {}},
    // Conversions and struct constructions read a parameter, a local, a
    // loop variable and a field of a coroutine from its state machine, as
    // they read them outside one: in a waiting coroutine and a generator.
    {"ConversionsInCoroutinesReadTheirFields",
     "struct Pair { int a; long b; }\n"
     "class Program {\n"
     "    int f = 7;\n"
     "    static string Show(Pair p) { return \"${p.a}/${p.b}\"; }\n"
     "    string Outside(int n) {\n"
     "        int local = n + 1;\n"
     "        string s = \"\";\n"
     "        for (int i = n + 2; i < n + 3; i++) {\n"
     "            s = \"${long(n) * 100000000000L} ${double(n) / 4.0d} ${int(double(n) * 2.5d)} ${Show(Pair(n, long(n)))}|\" +\n"
     "                \"${long(local) * 100000000000L} ${double(local) / 4.0d} ${int(double(local) * 2.5d)} ${Show(Pair(local, long(local)))}|\" +\n"
     "                \"${long(i) * 100000000000L} ${double(i) / 4.0d} ${int(double(i) * 2.5d)} ${Show(Pair(i, long(i)))}|\" +\n"
     "                \"${long(f) * 100000000000L} ${double(f) / 4.0d} ${int(double(f) * 2.5d)} ${Show(Pair(f, long(f)))}\";\n"
     "        }\n"
     "        return s;\n"
     "    }\n"
     "    void Walk(int n) {\n"
     "        int local = n + 1;\n"
     "        NextFrame();\n"
     "        for (int i = n + 2; i < n + 3; i++) {\n"
     "            NextFrame();\n"
     "            Print(\"${long(n) * 100000000000L} ${double(n) / 4.0d} ${int(double(n) * 2.5d)} ${Show(Pair(n, long(n)))}|\" +\n"
     "                  \"${long(local) * 100000000000L} ${double(local) / 4.0d} ${int(double(local) * 2.5d)} ${Show(Pair(local, long(local)))}|\" +\n"
     "                  \"${long(i) * 100000000000L} ${double(i) / 4.0d} ${int(double(i) * 2.5d)} ${Show(Pair(i, long(i)))}|\" +\n"
     "                  \"${long(f) * 100000000000L} ${double(f) / 4.0d} ${int(double(f) * 2.5d)} ${Show(Pair(f, long(f)))}\");\n"
     "        }\n"
     "    }\n"
     "    Enumerable<string> Lines(int n) {\n"
     "        int local = n + 1;\n"
     "        for (int i = n + 2; i < n + 3; i++) {\n"
     "            yield return \"${long(n) * 100000000000L} ${double(n) / 4.0d} ${int(double(n) * 2.5d)} ${Show(Pair(n, long(n)))}|\" +\n"
     "                         \"${long(local) * 100000000000L} ${double(local) / 4.0d} ${int(double(local) * 2.5d)} ${Show(Pair(local, long(local)))}|\" +\n"
     "                         \"${long(i) * 100000000000L} ${double(i) / 4.0d} ${int(double(i) * 2.5d)} ${Show(Pair(i, long(i)))}|\" +\n"
     "                         \"${long(f) * 100000000000L} ${double(f) / 4.0d} ${int(double(f) * 2.5d)} ${Show(Pair(f, long(f)))}\";\n"
     "        }\n"
     "    }\n"
     "    static int Main() {\n"
     "        Program p = new Program();\n"
     "        Print(p.Outside(21));\n"
     "        for line in p.Lines(21) { Print(line); }\n"
     "        p.Walk(21);\n"
     "        return 0; } }\n",
     0,
     "2100000000000 5.25 52 21/21|2200000000000 5.5 55 22/22|2300000000000 5.75 57 23/23|700000000000 1.75 17 7/7\n"
     "2100000000000 5.25 52 21/21|2200000000000 5.5 55 22/22|2300000000000 5.75 57 23/23|700000000000 1.75 17 7/7\n"
     "2100000000000 5.25 52 21/21|2200000000000 5.5 55 22/22|2300000000000 5.75 57 23/23|700000000000 1.75 17 7/7\n"
     "0\n",
     {}},
    {"NoMain", "class Program { static int Other() { return 1; } }\n", 1, nullptr,
     {".or: no class Program with a static int or string Main()\n"}},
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
    // Arrays, foreach, casts and boxes.
    {"ArrayElementsAndLen",
     "class Program { static int Main() {\n"
     "    int[] a = new int[](3); a[1] = 5; a[2] += 2; float[] d = new float[](2); d[1] = 1.5;\n"
     "    if (d[1] > 1.0) { return a[0] + a[1] * 10 + a[2] * 100 + a.Len * 1000; } return 0; } }\n",
     0, "3250\n", {}},
    {"ElementPastTheEndFailsTheRangeCheck",
     "class Program {\n"
     "    static int Main() {\n"
     "        int[] a = new int[](3);\n"
     "        a[2] = 7;\n"
     "        return a[3];\n"
     "    }\n"
     "}\n",
     1, nullptr, {"rangecheck fail\n", " Program::Main():5\n"}, true},
    {"NegativeIndexFailsTheRangeCheck",
     "class Program { static int Main() { int[] a = new int[](3); int i = -1; a[i] = 1; return 0; } }\n", 1, nullptr,
     {"rangecheck fail\n"}, true},
    {"NegativeCountFailsBeforeAnyAllocation",
     "class Program { static int Main() { int n = -1; int[] a = new int[](n); return 1; } }\n", 1, nullptr,
     {"rangecheck fail\n", " Program::Main():1\n"}},
    {"ElementOfANullArrayFailsTheNullCheck",
     "class Program { static int Main() { int[] a; return a[0]; } }\n", 1, nullptr, {"nullcheck fail\n"}},
    // Loops whose null tests run once before them, whose registers are
    // their own, and whose element addresses are scaled: the failures come
    // at the same turn, with the same effects before them.
    {"NullArrayInALoopFailsAtTheFirstTurn",
     "class Program { static int Main() {\n"
     "    int[] a; int total = 0; Print(\"before\");\n"
     "    for (int i = 0; i < 3; i++) { total += a[i]; }\n"
     "    return total; } }\n",
     1, nullptr, {"before\n", "nullcheck fail\n", " Program::Main():3\n"}, true},
    {"NullArrayFailsAfterTheTurnsThatPrinted",
     "class Program { static int Main() {\n"
     "    int[] a; int total = 0;\n"
     "    for (int i = 0; i < 3; i++) { Print(\"turn ${i}\"); total += a[i]; }\n"
     "    return total; } }\n",
     1, nullptr, {"turn 0\n", "nullcheck fail\n"}, true},
    {"RangeFailsAtTheTurnPastTheEnd",
     "class Program { static int seen;\n"
     "    static int Sum(int[] a, int n) { int total = 0; for (int i = 0; i < n; i++) { seen = i; total += a[i]; } return total; }\n"
     "    static int Main() { int[] a = new int[](4); for i in 0..<4 { a[i] = i * 3; }\n"
     "        Print(Sum(a, 4).ToString() + \" \" + seen.ToString());\n"
     "        return Sum(a, 6); } }\n",
     1, nullptr, {"18 3\n", "rangecheck fail\n"}, true},
    {"NestedLoopsOverArraysSwapAndSum",
     "class Program { static int Main() {\n"
     "    int[] n = new int[](300); int[] m = new int[](300);\n"
     "    for i in 0..<300 { n[i] = -i; m[i] = i % 7; }\n"
     "    int nt = 0; int mt = 0;\n"
     "    for (int pass = 0; pass < 3; pass++) { for w in n { nt += w; } for (int j = 0; j < m.Len; j++) { mt += m[j] * n[j]; } }\n"
     "    int k = 0; int e = 299; while (k < e) { int t = n[k]; n[k] = n[e]; n[e] = t; k++; e--; }\n"
     "    Print(nt.ToString() + \" \" + mt.ToString() + \" \" + n[0].ToString() + \" \" + n[299].ToString());\n"
     "    return 0; } }\n",
     0, nullptr, {" -299 0\n0\n"}},
    // Loops that only sum an array's elements take them many at a time:
    // every count of what is left over, and totals that wrap.
    {"ElementSumsOfEveryLengthWrapAsOneByOne",
     "class Program {\n"
     "    static int Sum(int[] a) { int total = 0; for x in a { total += x; } return total; }\n"
     "    static long LongSum(long[] a) { long total = 0L; for x in a { total += x; } return total; }\n"
     "    static int Main() {\n"
     "        string s = \"\";\n"
     "        for n in 0..<40 {\n"
     "            int[] a = new int[](n);\n"
     "            long[] b = new long[](n);\n"
     "            for i in 0..<n { a[i] = i * 1000003 - 7; b[i] = long(a[i]) * long(a[i]) - 5L; }\n"
     "            s += \"${Sum(a)} ${LongSum(b)} \";\n"
     "        }\n"
     "        int[] big = new int[](37);\n"
     "        for i in 0..<37 { big[i] = 2147483647 - i; }\n"
     "        long[] huge = new long[](21);\n"
     "        for i in 0..<21 { huge[i] = 9223372036854775807L - long(i); }\n"
     "        Print(s);\n"
     "        Print(\"${Sum(big)} ${LongSum(huge)}\");\n"
     "        return 0;\n"
     "    }\n"
     "}\n",
     0, nullptr, {"-7 44 999989 999992000055 ", " 741001950 19019103740141765 \n", "2147482945 9223372036854775577\n"}},
    // Square roots made as one instruction give the library's results,
    // also for negative and huge values; a loop storing floats beside the
    // kept lengths of its arrays fails at the same turn.
    {"SquareRootsAndFloatStoresInLoops",
     "class Program {\n"
     "    static float Scale(float[] x, float[] y, int[] n, int count) {\n"
     "        float total = 0.0;\n"
     "        for (int i = 0; i < count; i++) { x[i] = y[i] * 2.0 + float(n[i % 3]); total += x[i] * Math.Sqrt(y[i]); }\n"
     "        return total;\n"
     "    }\n"
     "    static int Main() {\n"
     "        float[] f = [0.0, 1.0, 2.0, 0.25, -1.0, 1e30, 3.0];\n"
     "        double[] d = [0.0d, 2.0d, 1e300d, -4.0d, 0.5d];\n"
     "        float[] roots = new float[](7);\n"
     "        for (int i = 0; i < f.Len; i++) { roots[i] = Math.Sqrt(f[i]); }\n"
     "        string s = \"\";\n"
     "        for r in roots { s += \"${r} \"; }\n"
     "        for x in d { s += \"${Math.Sqrt(x)} \"; }\n"
     "        Print(s);\n"
     "        float[] x = new float[](5);\n"
     "        float[] y = [1.0, 4.0, 9.0, 16.0];\n"
     "        int[] n = [3, 1, 2];\n"
     "        Print(\"${Scale(x, y, n, 4)} ${x[0]} ${x[3]} ${x[4]}\");\n"
     "        Print(\"${Scale(x, y, n, 5)}\");\n"
     "        return 0;\n"
     "    }\n"
     "}\n",
     1, nullptr, {"0 1 1.41421 0.5 -nan 1e+15 1.73205 0 1.41421 1e+150 -nan 0.707107 \n", "223 5 35 0\n",
                  "rangecheck fail\n"}, true},
    // Functions whose return adds their own call's result loop with a
    // running total: either order of the add, swapped arguments, long and
    // wrapping totals; one that can fail keeps its calls.
    {"SelfCallSumsGiveTheRecursionsResults",
     "class Program {\n"
     "    static long Tri(long n, long step) { if (n <= 0L) { return 0L; } return n + Tri(n - step, step); }\n"
     "    static int Fib(int n) { if (n < 2) { return n; } return Fib(n - 1) + Fib(n - 2); }\n"
     "    static int Swap(int a, int b) { if (a <= 0) { return b; } return Swap(b - 1, a) + a; }\n"
     "    static int Wrap(int n, int big) { if (n == 0) { return big; } return big + Wrap(n - 1, big); }\n"
     "    static int Counted(int n, int[] seen) { seen[0] = seen[0] + 1; if (n < 2) { return n; } return Counted(n - 1, seen) + Counted(n - 2, seen); }\n"
     "    static int Main() {\n"
     "        int[] seen = new int[](1);\n"
     "        Print(\"${Tri(5000L, 3L)} ${Tri(-1L, 1L)} ${Fib(0)} ${Fib(1)} ${Fib(20)} ${Swap(7, 3)} ${Swap(0, 9)} ${Wrap(5, 2147483647)}\");\n"
     "        Print(\"${Counted(15, seen)} ${seen[0]}\");\n"
     "        return 0;\n"
     "    }\n"
     "}\n",
     0, "4169167 0 0 1 6765 26 9 -6\n610 1973\n0\n", {}},
    // Loops whose head returns from inside them: the return moves past the
    // loop's end (its 32-bit total wrapping, a long one, no turn at all).
    {"ReturnsFromALoopsHeadGiveTheLoopsResult",
     "class Program {\n"
     "    static int Upto(int n, int start) { int total = start; int i = 0; while (true) { if (i >= n) { return total; } total += i; i++; } return 0; }\n"
     "    static long Halve(long start) { long n = start; long steps = 0L; while (true) { if (n <= 1L) { return steps * 100L + n; } n = n / 2L; steps++; } return 0L; }\n"
     "    static int Main() {\n"
     "        Print(\"${Upto(10, 5)} ${Upto(0, 5)} ${Upto(-4, 2)} ${Upto(70000, 0)} ${Halve(1000L)} ${Halve(-3L)} ${Halve(1L)}\");\n"
     "        return 0;\n"
     "    }\n"
     "}\n",
     0, "50 5 2 -1845002296 901 -3 1\n0\n", {}},
    // 32-bit arguments whose upper bits the caller left as its sums made
    // them: read in their low half only, widened, compared, doubled
    // through a loop of self calls.
    {"WrappedThirtyTwoBitArgumentsCountAsTheirType",
     "class Program {\n"
     "    static int Less(int n) { return n - 1; }\n"
     "    static long Wide(int n) { return long(n); }\n"
     "    static bool Negative(int n) { return n < 0; }\n"
     "    static int Twice(int n, int m) { if (m <= 0) { return n; } return Twice(n + n, m - 1); }\n"
     "    static int Main() {\n"
     "        int x = -2147483647;\n"
     "        int y = 1073741824;\n"
     "        Print(\"${Less(x - 5)} ${Wide(x - 5)} ${Negative(x - 5)} ${Wide(x + 2147483647)} ${Wide(y + y)} ${Twice(y, 1)} ${Twice(3, 31)}\");\n"
     "        return 0;\n"
     "    }\n"
     "}\n",
     0, "2147483643 2147483644 false 0 -2147483648 -2147483648 -2147483648\n0\n", {}},
    // Functions that begin by returning a parameter or a constant test
    // their calls' arguments first and make no call that would return at
    // once: a tested second parameter, a returned one that changes between
    // the calls, a long, a constant argument, wrapping arguments and sums,
    // and calls combined by something other than a sum.
    {"SelfCallsThatWouldReturnAtOnceAreNotMade",
     "class Program {\n"
     "    static int Ones(int n, int k) { if (n <= k) { return 1; } return Ones(n - 1, k) + Ones(n - 2, k); }\n"
     "    static long Pick(long n, long first) { if (n < 3L) { return first; } return Pick(n - 1L, first + 1L) + Pick(n - 3L, first); }\n"
     "    static int Zero(int n) { if (n == 0) { return 7; } return Zero(0) + Zero(n - 1); }\n"
     "    static int Dip(int n) { if (n > 0) { return n; } return Dip(n + 2147483647) + Dip(n + 1); }\n"
     "    static int Product(int n) { if (n < 1) { return 3; } return Product(n - 1) * Product(n - 2); }\n"
     "    static int Main() {\n"
     "        Print(\"${Ones(20, 1)} ${Ones(20, 5)} ${Ones(-3, 0)} ${Pick(12L, 5L)} ${Pick(2L, -4L)}\");\n"
     "        Print(\"${Zero(0)} ${Zero(3)} ${Dip(1)} ${Dip(0)} ${Dip(-3)} ${Product(6)} ${Product(-1)}\");\n"
     "        return 0;\n"
     "    }\n"
     "}\n",
     0, "10946 1597 1 561 -4\n7 28 1 -2147483648 -9 1870418611 3\n0\n", {}},
    // 32-bit results that wrap, read only in their low half (sums,
    // compares, shifts, narrow stores, arguments and returns) and widened
    // to long after that, as the interpreter gives them.
    {"WrappingIntsReadInTheirLowHalfAndWidened",
     "class Program {\n"
     "    static int Twice(int v) { return v + v; }\n"
     "    static long Widen(int v) { return long(v) * 3L; }\n"
     "    static int Main() {\n"
     "        int a = 2147483647;\n"
     "        int b = 1;\n"
     "        long total = 0L;\n"
     "        int[] cells = new int[](4);\n"
     "        for (int i = 0; i < 40; i++) {\n"
     "            int c = a + b * i;\n"
     "            int d = c * 7 - i;\n"
     "            cells[i % 4] = d;\n"
     "            total += long(d) + Widen(c) + long(Twice(d));\n"
     "            if (d < c) { total += 1L; }\n"
     "            int s = (d >> 3) ^ (c << 5);\n"
     "            total += long(s) + long(-s);\n"
     "            b = b * 3 + d;\n"
     "        }\n"
     "        Print(\"${total} ${cells[0]} ${cells[1]} ${cells[2]} ${cells[3]} ${b} ${cells[b & 3]}\");\n"
     "        return Twice(b) + Twice(a);\n"
     "    }\n"
     "}\n",
     0, "84036136602 732480029 1381633929 140800063 1290969435 -889525178 140800063\n-1779050358\n", {}},
    // Interpolated ints go onto the text as their digits, the same as
    // their ToString; a formatted one keeps its format.
    {"InterpolatedIntsAreTheirToString",
     "class Program {\n"
     "    static int Main() {\n"
     "        int[] xs = [-2147483647 - 1, -1000000, -7, 0, 9, 10, 2147483647];\n"
     "        string s = \"\";\n"
     "        for x in xs { s += \"${x}|\"; }\n"
     "        string t = \"\";\n"
     "        for x in xs { t = t + x.ToString() + \"|\"; }\n"
     "        Print(s);\n"
     "        Print(t);\n"
     "        Print(\"n=${xs[0]}${xs[6]} ${xs[2].ToString(\"%04d\")}\");\n"
     "        return 0;\n"
     "    }\n"
     "}\n",
     0,
     "-2147483648|-1000000|-7|0|9|10|2147483647|\n-2147483648|-1000000|-7|0|9|10|2147483647|\n"
     "n=-21474836482147483647 -007\n0\n",
     {}},
    {"DivisionAndRemainderByConstants",
     "class Program { static int Main() {\n"
     "    int[] xs = [-2147483647 - 1, -2147483647, -1000001, -100, -7, -6, -1, 0, 1, 6, 7, 99, 100, 1000001, 2147483647];\n"
     "    string s = \"\";\n"
     "    for x in xs {\n"
     "        s += \"${x / 7} ${x % 7} ${x / -3} ${x % -3} ${x / 10} ${x % 10} ${x / 16} ${x % 16} ${x / 1} ${x % 1}\";\n"
     "        s += \" ${x / 2147483647} ${x % 2147483647} ${x / (-2147483647 - 1)} ${x % (-2147483647 - 1)} ${x / 641}\\n\";\n"
     "    }\n"
     "    Print(s);\n"
     "    return 0; } }\n",
     0, nullptr, {"-306783378 -2 715827882 -2 -214748364 -8 -134217728 0 -2147483648 0 -1 -1 1 0 -3350208\n",
                  "14 2 -33 1 10 0 6 4 100 0 0 100 0 100 0\n"}},
    {"ForeachOverRanges",
     "class Program { static int Main() { int n = 0;\n"
     "    for i in 0...3 { n = n * 10 + i + 1; }\n"
     "    for i in 0..<3 { n = n * 10 + i + 1; }\n"
     "    for i in 0..>3 { n = n * 10 + i + 1; }\n"
     "    for i in 3...1 { n = 0; }\n"
     "    return n; } }\n",
     0, "1234123123\n", {}},
    {"ForeachOverArraysCopiesEachElement",
     "class Program { static int Main() {\n"
     "    int[] empty = new int[](0); int passes = 0; for x in empty { passes++; }\n"
     "    int[] b = new int[](3); b[0] = 1; b[1] = 2; b[2] = 3; int sum = 0;\n"
     "    for x in b { int y = x * 100; sum += y; }\n"
     "    return passes * 10000 + sum + b[0]; } }\n",
     0, "601\n", {}},
    {"BreakAndContinueInForeach",
     "class Program { static int Main() {\n"
     "    int[] a = new int[](5); for i in 0..<5 { a[i] = i * i; } int n = 0;\n"
     "    for x in a { if (x == 1) { continue; } if (x > 5) { break; } n = n * 10 + x + 1; }\n"
     "    for i in 0...10 { if (i == 2) { break; } n = n * 10 + 9; }\n"
     "    return n; } }\n",
     0, "1599\n", {}},
    {"ForeachOverANullArrayFailsBeforeAnyPass",
     "class Program {\n"
     "    static int Main() {\n"
     "        int[] a;\n"
     "        for x in a { return 5; }\n"
     "        return 0;\n"
     "    }\n"
     "}\n",
     1, nullptr, {"nullcheck fail\n", " Program::Main():4\n"}},
    // MoveNext runs before every pass (four times for three elements),
    // Current once per pass; the loop holds the collection it was given.
    {"ForeachThroughAnEnumerator",
     "class Walker {\n"
     "    int i = -1; int limit;\n"
     "    Walker(int n) { limit = n; }\n"
     "    bool MoveNext() { Program.moves++; i++; return i < limit; }\n"
     "    int Current { get { Program.reads++; return i * 10; } }\n"
     "}\n"
     "class Bag { int size = 3; Walker GetEnumerator() { return new Walker(size); } }\n"
     "class Program { static int moves; static int reads;\n"
     "    static int Main() { Bag b = new Bag(); int n = 0; for x in b { n = n + x; b = null; }\n"
     "        return n * 10000 + moves * 100 + reads; } }\n",
     0, "300403\n", {}},
    {"AStaticGetEnumeratorEvaluatesNoCollection",
     "class Walker { int i = -1; bool MoveNext() { i++; return i < 2; } int Current { get { return i; } } }\n"
     "class Bag { static Walker GetEnumerator() { Program.made++; return new Walker(); } }\n"
     "class Program { static int made;\n"
     "    static int Main() { int n = 0; for x in Bag { n = n * 10 + x + 1; } return n * 10 + made; } }\n",
     0, "121\n", {}},
    {"ForeachOverANullEnumerableFailsBeforeAnyPass",
     "class Walker { bool MoveNext() { return false; } int Current { get { return 0; } } }\n"
     "class Bag { Walker GetEnumerator() { return new Walker(); } }\n"
     "class Program {\n"
     "    static int Main() {\n"
     "        Bag b;\n"
     "        for x in b { return 5; }\n"
     "        return 0;\n"
     "    }\n"
     "}\n",
     1, nullptr, {"nullcheck fail\n", " Program::Main():6\n"}},
    // An indexer of a class name takes no receiver; an object's indexer is
    // called on the null-tested object, and its object result is counted.
    {"IndexersOfObjectsAndOfClassNames",
     "class Box { int v; }\n"
     "class Shelf { Box a = new Box(); Box Index(int i) { a.v = i; return a; } }\n"
     "class Table { static int Index(int i) { return i + 100; } }\n"
     "class Program { static int Main() {\n"
     "    Shelf s = new Shelf(); Box b = s[7]; return b.v * 1000 + s[2].v * 100 + Table[3] - 100; } }\n",
     0, "7203\n", {}},
    {"IndexerOfNullFailsTheNullCheck",
     "class Shelf { int Index(int i) { return i; } }\n"
     "class Program { static int Main() { Shelf s; return s[1]; } }\n",
     1, nullptr, {"nullcheck fail\n", " Program::Main():2\n"}},
    {"ForeachThroughLenAndIndex",
     "class Squares { int count = 4; int Len() { return count; } virtual int Index(int i) { return i * i; } }\n"
     "class Program { static int Main() {\n"
     "    Squares s = new Squares(); int n = 0;\n"
     "    for x in s { if (x == 1) { continue; } n = n * 10 + x; s = null; }\n"
     "    return n; } }\n",
     0, "49\n", {}},
    {"SlicesByRanges",
     "class Program { static int Main() {\n"
     "    int[] a = new int[](10); for i in 0..<10 { a[i] = i; }\n"
     "    int[] s = a[2...5]; int[] t = a[-3...-1]; int[] u = a[1..<1]; int total = u.Len;\n"
     "    for x in s { total = total * 10 + x; }\n"
     "    for x in t { total = total * 10 + x; }\n"
     "    return total; } }\n",
     0, "2345678\n", {}},
    {"ASliceEndingPastTheArrayFails",
     "class Program { static int Main() { int[] a = new int[](3); int[] s = a[1...5]; return 0; } }\n", 1, nullptr,
     {"rangecheck fail\n"}, true},
    // The struct's size is known only after the array type was named: the
    // elements must still not overlap (the sanitizers catch a write past
    // the block).
    {"MembersOfStructElements",
     "struct P { int x; int y; bool on; }\n"
     "class Program { static int Main() {\n"
     "    P[] ps = new P[](3); ps[1].x = 5; ps[2].y = 7; ps[2].on = true; ps[1].x += 1;\n"
     "    int r = ps[1].x * 10 + ps[2].y + ps.Len * 100 + ps[0].x; if (ps[2].on) { r += 1000; } return r; } }\n",
     0, "1367\n", {}},
    // Each string element is a text of its own: made empty, replaced,
    // copied into a slice and freed once (the sanitizers check the last).
    {"StringArraysHoldTextsOfTheirOwn",
     "class Program { static int Main() {\n"
     "    string[] names = new string[](3); names[0] = \"a\"; names[1] = \"door\"; names[2] = names[1] + \"s\";\n"
     "    string[] part = names[0...1]; part[1] = \"x\";\n"
     "    return part.Len * 1000 + part[0].Len() * 100 + names[1].Len() * 10 + names[2].Len(); } }\n",
     0, "2145\n", {}},
    {"ForeachOverStringsWalksCopies",
     "class Program { static int Main() {\n"
     "    string[] names = new string[](3); names[0] = \"a\"; names[1] = \"door\"; int total = 0;\n"
     "    for s in names { total = total * 10 + s.Len(); s += \"zz\"; }\n"
     "    return total * 10 + names[0].Len(); } }\n",
     0, "1401\n", {}},
    {"ObjectsInArraysAreCounted",
     "class Box { int v; }\n"
     "class Program { static int Main() {\n"
     "    Box[] boxes = new Box[](3); boxes[0] = new Box(); boxes[0].v = 1;\n"
     "    Box b = new Box(); b.v = 20; boxes[1] = b; boxes[2] = b; boxes[1] = null; b = null;\n"
     "    int total = 0; for x in boxes { if (x != null) { total += x.v; } }\n"
     "    return total; } }\n",
     0, "21\n", {}},
    {"BoxesAndTheirTests",
     "class Program { static int Main() {\n"
     "    object o = 5 as object; int i = o as int; int n = 0;\n"
     "    if (o is int) { n += 1; } if (o is double) { n += 10; } if (o is int w) { n += w * 100; }\n"
     "    return i * 10000 + n; } }\n",
     0, "50501\n", {}},
    // Bool and char values come back out of their boxes with the record
    // check, like ints.
    {"BoolAndCharBoxes",
     "class Program { static int Main() {\n"
     "    object b = true as object; object c = 'z' as object;\n"
     "    bool back = b as bool; char ch = c as char; int code = ch; int r = 0;\n"
     "    if (back) { r += 1; } if (code == 122) { r += 10; }\n"
     "    if (b is int) { r += 10000; } if (b is bool t) { if (t) { r += 100; } }\n"
     "    return r; } }\n",
     0, "111\n", {}},
    {"APatternTestEvaluatesItsOperandOnce",
     "class Program {\n"
     "    static int calls;\n"
     "    static object Next() { calls++; return 5 as object; }\n"
     "    static int Main() { int r = 0; if (Next() is int w) { r = w; } return r * 10 + calls; }\n"
     "}\n",
     0, "51\n", {}},
    {"UnboxingToAnotherTypeFailsTheNullCheck",
     "class Program {\n"
     "    static int Main() {\n"
     "        object o = 5 as object;\n"
     "        double back = o as double;\n"
     "        return 1;\n"
     "    }\n"
     "}\n",
     1, nullptr, {"nullcheck fail\n", " Program::Main():4\n"}, true},
    {"ClassCastsAndTypeTests",
     "class Animal { int legs; }\n"
     "class Dog : Animal { int barks; }\n"
     "class Cat : Animal { int lives; }\n"
     "class Program { static int Main() {\n"
     "    Animal a = new Dog(); int n = 0;\n"
     "    if (a is Dog) { n += 1; } if (a is Cat) { n += 10; }\n"
     "    Cat c = a as Cat; if (c == null) { n += 100; }\n"
     "    Dog d = a as Dog; d.barks = 3; if (a is Dog e) { n += e.barks * 1000; }\n"
     "    return n; } }\n",
     0, "3101\n", {}},
    // Each interface slot's entry moves the receiver from the interface
    // pointer back to the object, so the methods read their own fields.
    {"InterfaceCallsReachTheObjectsStart",
     "interface IArea { int Area(); }\n"
     "interface IName { int Code(int k); }\n"
     "class Box : IArea, IName { int w; int h; virtual int Area() { return w * h; } int Code(int k) { return w * 100 + k; } }\n"
     "class Tall : Box { int extra; override int Area() { return w * h + extra; } }\n"
     "class Program { static int Main() {\n"
     "    Tall t = new Tall(); t.w = 3; t.h = 4; t.extra = 5; IArea a = t; IName n = t;\n"
     "    return a.Area() * 10000 + n.Code(7); } }\n",
     0, "170307\n", {}},
    {"InterfaceViewsOfAnObject",
     "interface IArea { int Area(); }\n"
     "interface IName { int Code(); }\n"
     "class Box : IArea, IName { int w; int h; int Area() { return w * h; } int Code() { return 7; } }\n"
     "class Program { static int Main() {\n"
     "    Box b = new Box(); b.w = 3; IName n = b; IArea a = b as IArea; b = null; int r = 0;\n"
     "    if (a is Box) { r += 1; } IArea other = n as IArea; if (other != null) { r += 10; }\n"
     "    Box back = n as Box; if (back != null) { r += back.w * 100; }\n"
     "    IArea none = null; if (none is Box) { r += 1000; }\n"
     "    return r; } }\n",
     0, "311\n", {}},
    {"FieldOfNullFailsTheNullCheck",
     "class Box { int v; }\n"
     "class Program {\n"
     "    static int Main() {\n"
     "        Box none;\n"
     "        return none.v;\n"
     "    }\n"
     "}\n",
     1, nullptr, {"nullcheck fail\n", " Program::Main():5\n"}},
    {"NamedInitialValuesAreAssignedInOrder",
     "class Point { int x; int y; }\n"
     "class Program { static int Main() { Point p = new Point() { y = 4, x = 3 }; return p.x * 10 + p.y; } }\n",
     0, "34\n", {}},
    {"ObjectsPassedReturnedAndHeldInFields",
     "class Box {\n"
     "    int v;\n"
     "    Box next;\n"
     "    Box(int x) { v = x; }\n"
     "    int Get() { return v; }\n"
     "    void Set(int x) { v = x; }\n"
     "}\n"
     "class Program {\n"
     "    static Box Make(int k) { Box b = new Box(k); return b; }\n"
     "    static int Sum(Box a, Box b) { return a.v + b.v; }\n"
     "    static int Main() {\n"
     "        Box a = new Box(3);\n"
     "        a.Set(a.Get() + 4);\n"
     "        a.next = Make(10);\n"
     "        a.next.next = new Box(100);\n"
     "        a.next = a.next;\n"
     "        return a.v + a.next.Get() + a.next.next.v + Make(1000).Get() + Sum(new Box(1), a) * 10000;\n"
     "    }\n"
     "}\n",
     0, "81117\n", {}},
    // Header words before member initialisers, base and delegating
    // constructors, the destructor's body before its members' and its base's
    // releases, a virtual method called from a base method.
    {"ConstructorsDestructorsAndVirtualCalls",
     "class Base {\n"
     "    int a = 5;\n"
     "    Base(int x) { a = a + x; }\n"
     "    virtual int Kind() { return 1; }\n"
     "    int Twice() { return Kind() * 2; }\n"
     "    ~Base { Program.log = Program.log * 10 + 1; }\n"
     "}\n"
     "class Derived : Base {\n"
     "    int b;\n"
     "    Base other = new Base(0);\n"
     "    Derived(int x) : Base(x * 10) { b = x; }\n"
     "    Derived() : this(7) { b = b + 1; }\n"
     "    override int Kind() { return 3; }\n"
     "    ~Derived { Program.log = Program.log * 10 + 2; }\n"
     "}\n"
     "class Program {\n"
     "    static int log;\n"
     "    static int Main() {\n"
     "        Base p = new Derived();\n"
     "        int k = p.Kind() + p.Twice() * 10;\n"
     "        Derived d = new Derived(2);\n"
     "        if (p.a != 75 || d.a + d.b * 100 + d.other.a * 1000 != 5225) { return -1; }\n"
     "        p = null;\n"
     "        d = null;\n"
     "        return log * 100 + k;\n"
     "    }\n"
     "}\n",
     0, "21121163\n", {}},
    {"WeakReferencesReadNullOnceTheObjectIsGone",
     "class Box { int v; weak Box back; }\n"
     "class Program {\n"
     "    static int Main() {\n"
     "        Box b = new Box();\n"
     "        b.v = 4;\n"
     "        weak Box w = b;\n"
     "        b.back = b;\n"
     "        int before = w == null ? 0 : w.v + b.back.v;\n"
     "        b = null;\n"
     "        int after = w == null ? 1 : 2;\n"
     "        weak Box x = new Box();\n"
     "        int fresh = x == null ? 1 : 2;\n"
     "        return before * 100 + after * 10 + fresh;\n"
     "    }\n"
     "}\n",
     0, "811\n", {}},
    {"EarlyReturnReleasesEachObjectOnce",
     "class Counted { ~Counted { Program.gone++; } }\n"
     "class Program {\n"
     "    static int gone;\n"
     "    static int Pick(int k) {\n"
     "        Counted a = new Counted();\n"
     "        if (k > 0) { Counted b = new Counted(); return 1; }\n"
     "        for (int i = 0; i < 3; i++) { Counted c = new Counted(); if (i == k + 1) { break; } }\n"
     "        return 2;\n"
     "    }\n"
     "    static int Touch(Counted c) { return gone; }\n"
     "    static int Main() { int r = Pick(1) + Pick(0) + Touch(new Counted()); return r * 100 + gone; }\n"
     "}\n",
     0, "806\n", {}},
    // A negated double (and float) goes on into arithmetic, stores and
    // arguments with its value: machine code once lost it to a zero.
    {"NegatedFloatingValuesKeepTheirValue",
     "class Program {\n"
     "    static void Show(double v) { Print(long(v * 1000000000000000.0d).ToString()); }\n"
     "    static int Main() {\n"
     "        double third = 1.0d / 3.0d;\n"
     "        Show(-third);\n"
     "        double t = -third; Show(t / 7.0d);\n"
     "        Show(-third / 7.0d);\n"
     "        Show(-third * 2.0d + 1.0d);\n"
     "        double z = 0.0d; Show(1.0d / -z < 0.0d ? 1.0d : 2.0d);\n"
     "        float f = 1.5; float g = -f * 2.0;\n"
     "        Print(g.ToString());\n"
     "        return 0;\n"
     "    }\n"
     "}\n",
     0, "-333333333333333\n-47619047619047\n-47619047619047\n333333333333333\n1000000000000000\n-3\n0\n", {}},
    // References through an interface's table count at the object's start:
    // the last one, dropped through the second interface, runs the
    // destructor once, and a weak reference then reads null.
    {"InterfaceReferencesCountAtTheObjectsStart",
     "interface IA { int A(); }\n"
     "interface IB { int B(); }\n"
     "class Two : IA, IB {\n"
     "    int v;\n"
     "    Two(int x) { v = x; }\n"
     "    int A() { return v; }\n"
     "    int B() { return v * 10; }\n"
     "    ~Two { Print(\"gone ${v}\"); }\n"
     "}\n"
     "class Program {\n"
     "    static int Main() {\n"
     "        Two t = new Two(1);\n"
     "        IB b = t;\n"
     "        IA a = t;\n"
     "        weak Two w = t;\n"
     "        t = null;\n"
     "        Print(\"a ${a.A()} b ${b.B()}\");\n"
     "        a = null;\n"
     "        Print(\"b only\");\n"
     "        b = null;\n"
     "        Print(w == null ? \"end\" : \"still there\");\n"
     "        return 0;\n"
     "    }\n"
     "}\n",
     0, "a 1 b 10\nb only\ngone 1\nend\n0\n", {}},
    // Locals that name an element of an array parameter borrow it with the
    // passes on where nothing in the function can let go of an object; the
    // others hold their element until the function returns, whatever the
    // array does meanwhile. A null element and an interface's are borrowed
    // too. Every mode prints the same destructors in the same order.
    {"ElementLocalsKeepTheirObjectsAsLongAsAHeldOne",
     "interface IThing { int Code(); }\n"
     "class Box : IThing {\n"
     "    int v;\n"
     "    Box(int a) { v = a; }\n"
     "    int Code() { return v; }\n"
     "    ~Box { Print(\"gone ${v}\"); }\n"
     "}\n"
     "class Holder { Box kept; }\n"
     "class Program {\n"
     "    static Box[] shared;\n"
     "    static Holder holder = new Holder();\n"
     "    static Box[] Three(int base) {\n"
     "        Box[] boxes = new Box[](3);\n"
     "        for (int i = 0; i < 3; i++) { boxes[i] = new Box(base + i); }\n"
     "        return boxes;\n"
     "    }\n"
     "    static void Clear(Box[] boxes) { for (int i = 0; i < boxes.Len; i++) { boxes[i] = null; } }\n"
     "    // Nothing here lets go of an object: the locals borrow.\n"
     "    static int Pairs(Box[] boxes) {\n"
     "        int total = 0;\n"
     "        for (int i = 0; i < boxes.Len; i++) {\n"
     "            Box b = boxes[i];\n"
     "            if (i == 1) { continue; }\n"
     "            for (int j = i + 1; j < boxes.Len; j++) {\n"
     "                Box c = boxes[j];\n"
     "                if (j == 1) { continue; }\n"
     "                total += b.v * c.v;\n"
     "                c.v += 1;\n"
     "            }\n"
     "        }\n"
     "        return total;\n"
     "    }\n"
     "    static int Things(IThing[] things) {\n"
     "        int n = 0;\n"
     "        for (int i = 0; i < things.Len; i++) { IThing t = things[i]; n += i; }\n"
     "        return n;\n"
     "    }\n"
     "    static int Overwritten(Box[] boxes) { Box c = boxes[0]; boxes[0] = null; return c.v; }\n"
     "    static int Cleared(Box[] boxes) { Box c = boxes[2]; Clear(boxes); return c.v; }\n"
     "    static int ArrayDropped() { Box c = shared[1]; shared = null; return c.v; }\n"
     "    static Box Returned(Box[] boxes) { Box c = boxes[1]; return c; }\n"
     "    static int Stored(Box[] boxes) { Box c = boxes[2]; holder.kept = c; return c.v; }\n"
     "    static Func<int, int> Captured(Box[] boxes) { Box c = boxes[0]; Func<int, int> f = [c] x => x + c.v; return f; }\n"
     "    static int Main() {\n"
     "        Box[] boxes = Three(10);\n"
     "        boxes[1] = null;\n"
     "        Print(\"pairs ${Pairs(boxes)}\");\n"
     "        IThing[] things = new IThing[](2);\n"
     "        things[0] = boxes[0];\n"
     "        Print(\"things ${Things(things)}\");\n"
     "        things = null;\n"
     "        Print(\"overwritten ${Overwritten(boxes)}\");\n"
     "        Print(\"cleared ${Cleared(boxes)}\");\n"
     "        shared = Three(20);\n"
     "        Print(\"dropped ${ArrayDropped()}\");\n"
     "        boxes = Three(30);\n"
     "        Box r = Returned(boxes);\n"
     "        Print(\"stored ${Stored(boxes)}\");\n"
     "        Func<int, int> f = Captured(boxes);\n"
     "        boxes = null;\n"
     "        Print(\"returned ${r.v} kept ${holder.kept.v} captured ${f(100)}\");\n"
     "        r = null;\n"
     "        holder.kept = null;\n"
     "        f = null;\n"
     "        return 7;\n"
     "    }\n"
     "}\n",
     0, "gone 11\npairs 120\nthings 1\ngone 10\noverwritten 10\ngone 13\ncleared 13\ngone 20\ngone 22\ngone 21\ndropped 21\nstored 32\nreturned 31 kept 32 captured 130\ngone 31\ngone 32\ngone 30\n7\n", {}},
    {"ABorrowedNullElementFailsAtItsRead",
     "class Box { int v; ~Box { Print(\"gone ${v}\"); } }\n"
     "class Program {\n"
     "    static int Sum(Box[] boxes) {\n"
     "        int total = 0;\n"
     "        for (int i = 0; i < boxes.Len; i++) { Box b = boxes[i]; total += b.v; }\n"
     "        return total;\n"
     "    }\n"
     "    static int Main() {\n"
     "        Box[] boxes = new Box[](3);\n"
     "        boxes[0] = new Box();\n"
     "        boxes[2] = new Box();\n"
     "        Print(\"before\");\n"
     "        return Sum(boxes);\n"
     "    }\n"
     "}\n",
     1, nullptr, {"before\n", "nullcheck fail\n", " Program::Sum(Box[]):5\n", "gone 0\n"}, true},
    // Locals that name an element of an array the function made and keeps
    // to itself borrow it with the passes on, though calls run meanwhile:
    // at the return the element still goes where a held one would (the
    // element last named is the array's first, the others go before it), a
    // returned or stored element keeps its reference, and an interface's
    // array borrows too. Where the array is written after the local, given
    // to a call, replaced, an element passed by reference or the local
    // captured, the local holds its object.
    {"ElementsOfAnArrayLocalGoWhereHeldOnesWould",
     "interface IThing { int Code(); }\n"
     "class Box : IThing {\n"
     "    int v;\n"
     "    Box(int a) { v = a; }\n"
     "    virtual int Get() { return v; }\n"
     "    int Code() { return v; }\n"
     "    ~Box { Print(\"gone ${v}\"); }\n"
     "}\n"
     "class Big : Box { Big(int a) : Box(a) {} override int Get() { return v * 100; } }\n"
     "class Holder { Box kept; }\n"
     "class Program {\n"
     "    static Holder holder = new Holder();\n"
     "    static Box[] shared;\n"
     "    static void Clear(Box[] boxes) { for (int i = 0; i < boxes.Len; i++) { boxes[i] = null; } }\n"
     "    static void Drop(ref Box b) { b = null; }\n"
     "    static Box[] Fill(Box[] boxes, int base) {\n"
     "        for (int i = 0; i < boxes.Len; i++) {\n"
     "            if (i % 2 == 0) { boxes[i] = new Box(base + i); } else { boxes[i] = new Big(base + i); }\n"
     "        }\n"
     "        return boxes;\n"
     "    }\n"
     "    static int Calls() {\n"
     "        Box[] boxes = new Box[](4);\n"
     "        for (int i = 0; i < 4; i++) { if (i % 2 == 0) { boxes[i] = new Box(10 + i); } else { boxes[i] = new Big(10 + i); } }\n"
     "        int total = 0;\n"
     "        for (int i = 3; i >= 0; i--) { Box b = boxes[i]; total += b.Get(); }\n"
     "        return total;\n"
     "    }\n"
     "    static Box Found(int wanted) {\n"
     "        Box[] boxes = new Box[](3);\n"
     "        for (int i = 0; i < 3; i++) { boxes[i] = new Box(20 + i); }\n"
     "        for (int i = 0; i < 3; i++) {\n"
     "            Box b = boxes[i];\n"
     "            if (b.Get() == wanted) { holder.kept = b; return b; }\n"
     "        }\n"
     "        return null;\n"
     "    }\n"
     "    static int Things() {\n"
     "        IThing[] things = new IThing[](2);\n"
     "        things[0] = new Box(30);\n"
     "        things[1] = new Big(31);\n"
     "        int n = 0;\n"
     "        for (int i = 1; i >= 0; i--) { IThing t = things[i]; n += t.Code(); }\n"
     "        return n;\n"
     "    }\n"
     "    static int Overwritten() {\n"
     "        Box[] boxes = new Box[](2);\n"
     "        boxes[0] = new Box(40);\n"
     "        Box b = boxes[0];\n"
     "        boxes[0] = null;\n"
     "        return b.Get();\n"
     "    }\n"
     "    static int Given() {\n"
     "        Box[] boxes = new Box[](2);\n"
     "        boxes[1] = new Box(41);\n"
     "        Box b = boxes[1];\n"
     "        Clear(boxes);\n"
     "        return b.Get();\n"
     "    }\n"
     "    static int Replaced() {\n"
     "        Box[] boxes = new Box[](1);\n"
     "        boxes[0] = new Box(42);\n"
     "        Box b = boxes[0];\n"
     "        boxes = new Box[](1);\n"
     "        return b.Get();\n"
     "    }\n"
     "    static int ByReference() {\n"
     "        Box[] boxes = new Box[](1);\n"
     "        boxes[0] = new Box(43);\n"
     "        Box b = boxes[0];\n"
     "        Drop(ref boxes[0]);\n"
     "        return b.Get();\n"
     "    }\n"
     "    static int Captured() {\n"
     "        Box[] boxes = new Box[](1);\n"
     "        boxes[0] = new Box(44);\n"
     "        Box b = boxes[0];\n"
     "        Func<int, int> f = [b] x => x + b.v;\n"
     "        boxes[0] = null;\n"
     "        return f(1);\n"
     "    }\n"
     "    static int Main() {\n"
     "        Print(\"calls ${Calls()}\");\n"
     "        Box found = Found(21);\n"
     "        Print(\"found ${found.v} kept ${holder.kept.v}\");\n"
     "        found = null;\n"
     "        holder.kept = null;\n"
     "        Print(\"things ${Things()}\");\n"
     "        Print(\"overwritten ${Overwritten()}\");\n"
     "        Print(\"given ${Given()}\");\n"
     "        Print(\"replaced ${Replaced()}\");\n"
     "        Print(\"by reference ${ByReference()}\");\n"
     "        Print(\"captured ${Captured()}\");\n"
     "        return 7;\n"
     "    }\n"
     "}\n",
     0, "gone 11\ngone 12\ngone 13\ngone 10\ncalls 2422\ngone 20\ngone 22\nfound 21 kept 21\ngone 21\ngone 31\ngone 30\nthings 61\ngone 40\noverwritten 40\ngone 41\ngiven 41\ngone 42\nreplaced 42\ngone 43\nby reference 43\ngone 44\ncaptured 45\n7\n", {}},
    // A failure in a call on a borrowed element: the unwinding releases the
    // array and then the element, as it would release a held one.
    {"ABorrowedElementOfAnArrayLocalGoesLastWhenACallFails",
     "class Box {\n"
     "    int v;\n"
     "    Box(int a) { v = a; }\n"
     "    ~Box { Print(\"gone ${v}\"); }\n"
     "    int Get() { int[] one = new int[](1); return one[v - 50]; }\n"
     "}\n"
     "class Program {\n"
     "    static int Fails() {\n"
     "        Box[] boxes = new Box[](3);\n"
     "        for (int i = 0; i < 3; i++) { boxes[i] = new Box(50 + i); }\n"
     "        int total = 0;\n"
     "        for (int i = 0; i < 3; i++) { Box b = boxes[i]; total += b.Get(); }\n"
     "        return total;\n"
     "    }\n"
     "    static int Main() {\n"
     "        Print(\"before\");\n"
     "        return Fails();\n"
     "    }\n"
     "}\n",
     1, nullptr, {"before\ngone 50\ngone 52\ngone 51\n", "rangecheck fail\n", " Box::Get():5\n"}, true},
    // A local declared in a loop's body holds the turn before's value until
    // its declaration runs again: a return before that point releases it
    // (an object, a text, a struct with both, a test's and a cast's name,
    // the variable of a foreach over an array, a text array or a list, a
    // case's local; in a for, a range loop, a while, a do), an element
    // borrowed from an array local goes after the array as a held one does,
    // and a declaration without a value starts from null or an empty text
    // each turn (the sanitizers fail the run on a leak).
    {"ALoopLocalLetsGoOfTheTurnBeforeWhereverTheLoopLeaves",
     "class Box {\n"
     "    int v;\n"
     "    Box(int a) { v = a; }\n"
     "    ~Box { Print(\"gone ${v}\"); }\n"
     "}\n"
     "struct Named { string text; Box box; }\n"
     "class Program {\n"
     "    static int Early(int stop) {\n"
     "        int total = 0;\n"
     "        for (int i = 0; i < 3; i++) {\n"
     "            if (i == stop) { return total; }\n"
     "            Box b = new Box(10 + i);\n"
     "            string s = \"a text long enough to have its own block, turn ${i}\";\n"
     "            Named n;\n"
     "            n.box = new Box(20 + i);\n"
     "            n.text = s;\n"
     "            total += b.v + n.box.v + n.text.Len();\n"
     "        }\n"
     "        return total;\n"
     "    }\n"
     "    static int Ranged(int stop) {\n"
     "        int total = 0;\n"
     "        for k in 0..<3 {\n"
     "            if (k == stop) { return total; }\n"
     "            Box b = new Box(40 + k);\n"
     "            total += b.v;\n"
     "        }\n"
     "        return total;\n"
     "    }\n"
     "    static int Fresh() {\n"
     "        int seen = 0;\n"
     "        int i = 0;\n"
     "        do {\n"
     "            Box b;\n"
     "            string s;\n"
     "            weak Box w;\n"
     "            if (b != null) { seen++; }\n"
     "            if (s != \"\") { seen += 10; }\n"
     "            if (w != null) { seen += 100; }\n"
     "            b = new Box(30 + i);\n"
     "            s = \"another text long enough to have its own block, turn ${i}\";\n"
     "            w = b;\n"
     "            i++;\n"
     "        } while (i < 3);\n"
     "        return seen;\n"
     "    }\n"
     "    static int Patterns(int stop) {\n"
     "        int total = 0;\n"
     "        for (int i = 0; i < 3; i++) {\n"
     "            if (i == stop) { return total; }\n"
     "            object o = new Box(60 + i);\n"
     "            if (o is Box b) { total += b.v; }\n"
     "            Box c = o as Box;\n"
     "            total += c.v;\n"
     "        }\n"
     "        return total;\n"
     "    }\n"
     "    static int Nested(int stop) {\n"
     "        int total = 0;\n"
     "        int i = 0;\n"
     "        while (i < 3) {\n"
     "            if (i == stop) { return total; }\n"
     "            Box[] boxes = new Box[](2);\n"
     "            boxes[0] = new Box(70 + 2 * i);\n"
     "            boxes[1] = new Box(71 + 2 * i);\n"
     "            for b in boxes { total += b.v; }\n"
     "            boxes = null;\n"
     "            i++;\n"
     "        }\n"
     "        return total;\n"
     "    }\n"
     "    static int Borrowed(int stop) {\n"
     "        Box[] boxes = new Box[](3);\n"
     "        for (int i = 0; i < 3; i++) { boxes[i] = new Box(80 + i); }\n"
     "        int total = 0;\n"
     "        for (int i = 0; i < 3; i++) {\n"
     "            if (i == stop) { return total; }\n"
     "            Box b = boxes[i];\n"
     "            total += b.v;\n"
     "        }\n"
     "        return total;\n"
     "    }\n"
     "    static int Listed(int stop) {\n"
     "        int total = 0;\n"
     "        for (int i = 0; i < 3; i++) {\n"
     "            if (i == stop) { return total; }\n"
     "            List<Box> list = new List<Box>();\n"
     "            list.Add(new Box(10 * i + 1));\n"
     "            list.Add(new Box(10 * i + 2));\n"
     "            for b in list { total += b.v; if (b.v % 10 == 2) { break; } }\n"
     "            list = null;\n"
     "            Print(\"turn ${i}\");\n"
     "        }\n"
     "        return total;\n"
     "    }\n"
     "    static int Words(int stop) {\n"
     "        int total = 0;\n"
     "        for (int i = 0; i < 3; i++) {\n"
     "            if (i == stop) { return total; }\n"
     "            string[] words = new string[](2);\n"
     "            words[0] = \"first word of turn ${i}, long enough to be a block\";\n"
     "            words[1] = \"second word of turn ${i}, long enough to be a block\";\n"
     "            for w in words { total += w.Len(); }\n"
     "            switch (words[0]) {\n"
     "                case \"x\": string inner = \"case text long enough to be a block ${i}\"; total += inner.Len();\n"
     "                default: Box d = new Box(90 + i); total += d.v;\n"
     "            }\n"
     "        }\n"
     "        return total;\n"
     "    }\n"
     "    static int Main() {\n"
     "        Print(\"early ${Early(2)}\");\n"
     "        Print(\"ranged ${Ranged(1)}\");\n"
     "        Print(\"fresh ${Fresh()}\");\n"
     "        Print(\"patterns ${Patterns(2)}\");\n"
     "        Print(\"nested ${Nested(2)}\");\n"
     "        Print(\"borrowed ${Borrowed(1)}\");\n"
     "        Print(\"listed ${Listed(2)}\");\n"
     "        Print(\"words ${Words(2)}\");\n"
     "        return 0;\n"
     "    }\n"
     "}\n",
     0,
     "gone 10\ngone 20\ngone 11\ngone 21\nearly 158\ngone 40\nranged 40\ngone 30\ngone 31\ngone 32\nfresh 0\n"
     "gone 60\ngone 61\npatterns 242\ngone 70\ngone 71\ngone 72\ngone 73\nnested 286\ngone 81\ngone 82\ngone 80\n"
     "borrowed 80\ngone 1\nturn 0\ngone 2\ngone 11\nturn 1\ngone 12\nlisted 26\ngone 90\ngone 91\nwords 371\n0\n",
     {}},
    // A call that fails before the loop's local is declared again: the
    // unwinding releases the value it kept from the turn before.
    {"ALoopLocalOfTheTurnBeforeGoesWhenACallFails",
     "class Box {\n"
     "    int v;\n"
     "    Box(int a) { v = a; }\n"
     "    ~Box { Print(\"gone ${v}\"); }\n"
     "}\n"
     "class Program {\n"
     "    static Box[] boxes;\n"
     "    static int Check(int i) { int[] one = new int[](1); return one[i % 2]; }\n"
     "    static int Fails() {\n"
     "        int total = 0;\n"
     "        for (int i = 0; i < 3; i++) { total += Check(i); Box b = boxes[i]; boxes[i] = null; total += b.v; }\n"
     "        return total;\n"
     "    }\n"
     "    static int Main() {\n"
     "        boxes = new Box[](3);\n"
     "        for (int i = 0; i < 3; i++) { boxes[i] = new Box(50 + i); }\n"
     "        Print(\"before\");\n"
     "        return Fails();\n"
     "    }\n"
     "}\n",
     1, nullptr, {"before\ngone 50\ngone 51\ngone 52\n", "rangecheck fail\n", " Program::Check(int):8\n"}},
    // The same with an element borrowed from an array local: the unwinding
    // gives it back its reference and releases it after the array.
    {"ABorrowedLoopLocalOfTheTurnBeforeGoesLastWhenACallFails",
     "class Box {\n"
     "    int v;\n"
     "    Box(int a) { v = a; }\n"
     "    ~Box { Print(\"gone ${v}\"); }\n"
     "}\n"
     "class Program {\n"
     "    static int Check(int i) { int[] one = new int[](1); return one[i % 2]; }\n"
     "    static int Fails() {\n"
     "        Box[] boxes = new Box[](3);\n"
     "        for (int i = 0; i < 3; i++) { boxes[i] = new Box(50 + i); }\n"
     "        int total = 0;\n"
     "        for (int i = 0; i < 3; i++) { total += Check(i); Box b = boxes[i]; total += b.v; }\n"
     "        return total;\n"
     "    }\n"
     "    static int Main() {\n"
     "        Print(\"before\");\n"
     "        return Fails();\n"
     "    }\n"
     "}\n",
     1, nullptr, {"before\ngone 51\ngone 52\ngone 50\n", "rangecheck fail\n", " Program::Check(int):7\n"}},
    // A register variable passed by reference is spilled and reloaded; a
    // member's address is passed as it is; the callee's replacement of an
    // object releases the old one (the sanitizers fail the run on a leak).
    {"ByReferenceArgumentsAreWrittenBack",
     "class Box { int w; Box(int a) { w = a; } }\n"
     "class Holder { Box b; int n; }\n"
     "class Program {\n"
     "    static void Bump(ref int x, ref Box b) { x++; x = x * 2; b = new Box(x); }\n"
     "    static int Main() {\n"
     "        int n = 3;\n"
     "        Box b = new Box(1);\n"
     "        Bump(ref n, ref b);\n"
     "        Holder h = new Holder();\n"
     "        h.n = 1;\n"
     "        Bump(ref h.n, ref h.b);\n"
     "        Bump(ref h.n, ref h.b);\n"
     "        return n * 10000 + b.w * 100 + h.b.w;\n"
     "    }\n"
     "}\n",
     0, "80810\n", {}},
    // Class references converted to interfaces point at the interface's
    // table: calls through it reach the class's method with the object, and
    // counts through it reach the object's start.
    {"InterfaceCallsAndConversions",
     "interface IArea { int Area(); }\n"
     "interface IName { string Name(); }\n"
     "class Box : IArea {\n"
     "    int w; int h;\n"
     "    Box(int a, int b) { w = a; h = b; }\n"
     "    virtual int Area() { return w * h; }\n"
     "}\n"
     "class Tall : Box, IName {\n"
     "    int extra;\n"
     "    Tall() : Box(2, 3) { extra = 4; }\n"
     "    override int Area() { return w * h + extra; }\n"
     "    string Name() { return \"tall${extra}\"; }\n"
     "}\n"
     "class Program {\n"
     "    static IArea AsArea(Box b) { return b; }\n"
     "    static int Sum(IArea a) { return a.Area(); }\n"
     "    static int Main() {\n"
     "        Tall t = new Tall();\n"
     "        IArea a = t;\n"
     "        IName n = t;\n"
     "        t = null;\n"
     "        Print(n.Name());\n"
     "        IArea none;\n"
     "        if (none != null) { return -1; }\n"
     "        return a.Area() * 10000 + Sum(new Box(3, 3)) * 100 + AsArea(new Box(1, 7)).Area();\n"
     "    }\n"
     "}\n",
     0, "tall4\n100907\n", {}},
    {"CoalesceEvaluatesItsRightSideOnlyForNull",
     "class Box { int v; Box(int x) { v = x; } }\n"
     "class Program {\n"
     "    static int made;\n"
     "    static Box Make() { made++; return new Box(9); }\n"
     "    static int Main() {\n"
     "        Box none;\n"
     "        Box some = new Box(2);\n"
     "        Box a = some ?? Make();\n"
     "        Box b = none ?? Make();\n"
     "        return a.v * 100 + b.v * 10 + made + (none ?? new Box(1000)).v;\n"
     "    }\n"
     "}\n",
     0, "1291\n", {}},
    // Automatic and written accessors, static ones, a string and an object
    // result, and a virtual getter overridden in a derived class.
    {"PropertiesGoThroughTheirAccessors",
     "class Shape {\n"
     "    int w;\n"
     "    int Size { get; set; }\n"
     "    int Double { get { return w * 2; } set { w = newValue / 2; } }\n"
     "    string Label { get { return \"s${w}\"; } }\n"
     "    Shape Self { get { return this; } }\n"
     "    static int Count { get; set; }\n"
     "    virtual int Sides { get { return 0; } }\n"
     "}\n"
     "class Square : Shape { override int Sides { get { return 4; } } }\n"
     "class Program {\n"
     "    static int Main() {\n"
     "        Shape s = new Square();\n"
     "        s.Size = 7;\n"
     "        s.Double = 10;\n"
     "        Shape.Count = 3;\n"
     "        Shape.Count = Shape.Count + 1;\n"
     "        Print(s.Label);\n"
     "        return s.Size * 10000 + s.Double * 100 + s.Self.w * 10 + Shape.Count + s.Sides * 100000;\n"
     "    }\n"
     "}\n",
     0, "s5\n471054\n", {}},
    // Each test of a loop releases the object its condition made, on the
    // way into the body and on the way out.
    {"LoopConditionsReleaseTheirTemporaries",
     "class Box { int v; Box(int x) { v = x; } }\n"
     "class Program {\n"
     "    static int calls;\n"
     "    static Box Next() { calls++; return new Box(calls); }\n"
     "    static int Main() {\n"
     "        int n = 0;\n"
     "        while (Next().v < 5) { n++; if (n == 10) { break; } }\n"
     "        for (int i = 0; Next().v < 8; i++) { if (i == 1) { continue; } n += 10; }\n"
     "        do { n += 100; } while (Next().v < 10);\n"
     "        return n * 100 + calls;\n"
     "    }\n"
     "}\n",
     0, "21410\n", {}},
    // Literals of ints, floats, strings and objects (each element held as
    // its place holds it, all freed with the array), an empty one.
    {"ArrayLiterals",
     "class Box { int v; Box(int x) { v = x; } }\n"
     "class Program {\n"
     "    static int Main() {\n"
     "        int[] a = [1, 2, 3];\n"
     "        int[] e = [];\n"
     "        string[] s = [\"ab\", \"c${a[1]}\"];\n"
     "        Box[] b = [new Box(5), null, new Box(7)];\n"
     "        float[] f = [1.0, 2.5];\n"
     "        return a[0] * 1000 + a[2] * 100 + b[2].v + e.Len * 10 + s.Len * 10000 + (f[1] > 2.0 ? 100000 : 0);\n"
     "    }\n"
     "}\n",
     0, "121307\n", {}},
    {"IndexPastALiteralsEndFailsTheRangeTest",
     "class Program {\n"
     "    static int At(int i) { int[] a = [1, 2, 3]; return a[i]; }\n"
     "    static int Main() {\n"
     "        Print(\"${At(2)}\");\n"
     "        return At(3);\n"
     "    }\n"
     "}\n",
     1, nullptr, {"3\n", "rangecheck fail\n", " Program::At(int):2\n Program::Main():5\n"}, true},
    {"NegativeIndexFailsTheRangeTest",
     "class Program { static int Main() { int[] a = [1, 2, 3]; int i = -1; return a[i]; } }\n", 1, nullptr,
     {"rangecheck fail\n"}, true},
    // A closure holds its captured values (an object with a reference of
    // its own, kept after the local lets go) and is called through its
    // table's "Call" with itself first; a literal without captures too.
    {"ClosuresCarryTheirCapturedValues",
     "class Box { int v; Box(int x) { v = x; } }\n"
     "class Program {\n"
     "    static int Apply(Func<int, int> f, int x) { return f(x); }\n"
     "    static Func<int, int> Adder(int k) { return [k] (int x) => x + k; }\n"
     "    static int Main() {\n"
     "        int k = 10;\n"
     "        Box b = new Box(5);\n"
     "        Func<int, int> add = [k, b] x => x + k + b.v;\n"
     "        Func<int, int> twice = x => x * 2;\n"
     "        Print(\"${add(1)}\");\n"
     "        b = null;\n"
     "        return Apply(add, 100) * 1000 + Apply(twice, 21) + Adder(3)(4) * 100000;\n"
     "    }\n"
     "}\n",
     0, "16\n815042\n", {}},
    {"CallOfANullFunctionValueFailsTheNullCheck",
     "class Program {\n"
     "    static int Main() {\n"
     "        Func<int, int> none;\n"
     "        return none(1);\n"
     "    }\n"
     "}\n",
     1, nullptr, {"nullcheck fail\n", " Program::Main():4\n"}},
    // Exactly the matching clause runs; break leaves the switch, continue
    // restarts the loop, each releasing the switched text once.
    {"StringSwitchRunsTheMatchingClause",
     "class Program {\n"
     "    static int Kind(string s) { switch (s) { case \"a\", \"b\": return 1; case \"c\": return 3; default: return 9; } return 0; }\n"
     "    static int Main() {\n"
     "        int total = 0;\n"
     "        for (int i = 0; i < 3; i++) {\n"
     "            switch (\"x${i}\") { case \"x0\": continue; case \"x1\": total += 1000; break; default: total += 100; }\n"
     "            total += 10;\n"
     "        }\n"
     "        return Kind(\"a\") + Kind(\"b\") * 10 + Kind(\"c\") * 100 + Kind(\"zz\") * 1000 + total * 10000;\n"
     "    }\n"
     "}\n",
     0, "11209311\n", {}},
    // 70,000 strong references to one object, beyond a 16-bit count: the
    // object lives until the last goes.
    {"SeventyThousandReferencesToOneObject",
     "class Box { int v; ~Box { Program.gone++; } }\n"
     "class Program {\n"
     "    static int gone;\n"
     "    static int Spread(Box b) {\n"
     "        Box[] list = new Box[](70000);\n"
     "        for (int i = 0; i < 70000; i++) { list[i] = b; }\n"
     "        int s = 0;\n"
     "        for (int i = 0; i < 70000; i += 9999) { s += list[i].v; }\n"
     "        return s;\n"
     "    }\n"
     "    static int Main() {\n"
     "        Box b = new Box();\n"
     "        b.v = 7;\n"
     "        int s = Spread(b);\n"
     "        int before = gone;\n"
     "        b = null;\n"
     "        return s * 100 + before * 10 + gone;\n"
     "    }\n"
     "}\n",
     0, "5601\n", {}},
    // Static objects and texts are released when the script is done, also
    // after a failure (the sanitizers fail the run on a leak).
    {"StaticObjectsAndStringsAreReleasedAtTheEnd",
     "class Box { int v; Box(int x) { v = x; } }\n"
     "class Program {\n"
     "    static Box shared = new Box(4);\n"
     "    static string name = \"n\";\n"
     "    static int Main() { shared = new Box(5); name = name + \"ame\"; Print(name); return shared.v; }\n"
     "}\n",
     0, "name\n5\n", {}},
    {"StaticObjectsAreReleasedAfterAFailure",
     "class Box { int v; }\n"
     "class Program {\n"
     "    static Box shared = new Box();\n"
     "    static int Zero() { return 0; }\n"
     "    static int Main() { return shared.v / Zero(); }\n"
     "}\n",
     1, nullptr, {"fail: division by zero\n"}},
    // x.P op= v and x.P++ read through the getter and write through the
    // setter, the receiver evaluated once.
    {"PropertiesUpdatedInPlace",
     "class Shape { int Size { get; set; } static int Count { get; set; } }\n"
     "class Program {\n"
     "    static int calls;\n"
     "    static Shape Make() { calls++; return new Shape(); }\n"
     "    static int Main() {\n"
     "        Shape s = new Shape();\n"
     "        s.Size = 7;\n"
     "        s.Size += 5;\n"
     "        s.Size++;\n"
     "        Shape.Count = 3;\n"
     "        Shape.Count *= 4;\n"
     "        Shape.Count--;\n"
     "        Make().Size += 1;\n"
     "        return s.Size * 1000 + Shape.Count * 10 + calls;\n"
     "    }\n"
     "}\n",
     0, "13111\n", {}},
    {"MethodOnNullFailsBeforeItsArguments",
     "class Box { int v; void Set(int x) { v = x; } }\n"
     "class Program {\n"
     "    static int Zero() { return 0; }\n"
     "    static int Main() {\n"
     "        Box none;\n"
     "        none.Set(1 / Zero());\n"
     "        return 0;\n"
     "    }\n"
     "}\n",
     1, nullptr, {"nullcheck fail\n", " Program::Main():6\n"}},
    // Literals with interpolations, sums, appends, the string methods,
    // strings held in members, passed, returned through the hidden result
    // and chosen by a conditional; every text is freed once (the sanitizers
    // fail the run on a leak or a second free).
    {"StringsArePrintedBeforeTheResult",
     "class Named {\n"
     "    string name = \"box\";\n"
     "    Named(string n) { name = name + \":\" + n; }\n"
     "    string Describe() { return \"I am \" + name; }\n"
     "}\n"
     "class Program {\n"
     "    static string Twice(string s) { return s + s; }\n"
     "    static int Main() {\n"
     "        string e = \"\";\n"
     "        string s = \"ab\";\n"
     "        s += \"cd\";\n"
     "        int five = 5;\n"
     "        s = \"${s}${five}x\";\n"
     "        Print(s);\n"
     "        float f = 1.5;\n"
     "        Print(\"n=${s.Len()} f=${f} b=${true} l=${e.Len()}\");\n"
     "        Named n = new Named(\"k\");\n"
     "        Print(n.Describe());\n"
     "        string t = Twice(\"yo\");\n"
     "        if (t == \"yoyo\" && !(t == s)) { Print(\"same\"); }\n"
     "        Print(s.Substring(1, 3));\n"
     "        Print(e + \"${t.IndexOf(\"oy\")}\");\n"
     "        Print(five > 2 ? t : s);\n"
     "        t += t;\n"
     "        Print(t + \"|\");\n"
     "        return s.Len();\n"
     "    }\n"
     "}\n",
     0, "abcd5x\nn=6 f=1.5 b=true l=0\nI am box:k\nsame\nbcd\n1\nyoyo\nyoyoyoyo|\n6\n", {}},
    {"SubstringOutsideTheTextIsEmpty",
     "class Program {\n"
     "    static int Main() {\n"
     "        string s = \"abc\";\n"
     "        Print(s);\n"
     "        Print(\"[\" + s.Substring(4, 1) + s.Substring(-1, 2) + \"]\" + s.Substring(1, -1));\n"
     "        return 0;\n"
     "    }\n"
     "}\n",
     0, "abc\n[]bc\n0\n", {}},
    // Structs are values: a copy is independent of its source, a parameter
    // is the callee's own copy, a result lands in the caller's bytes, and
    // a by-reference parameter writes the caller's struct.
    {"StructsAreCopiedValues",
     "struct P { int x; int y; }\n"
     "class Program {\n"
     "    static P Make(int a) { P p = P(a, a + 1); return p; }\n"
     "    static int Sum(P p) { P own = p; own.x = 100; return own.x + p.y; }\n"
     "    static void Grow(ref P p, int d) { p.x += d; p.y += d; }\n"
     "    static int Main() {\n"
     "        P p;\n"
     "        p.x = 3;\n"
     "        P q = p;\n"
     "        q.y = 4;\n"
     "        int s = Sum(q);\n"
     "        P r = Make(10);\n"
     "        Grow(ref r, 5);\n"
     "        P t = s > 0 ? r : q;\n"
     "        return s * 1000000 + p.y * 100000 + q.x * 10000 + r.x * 100 + t.y;\n"
     "    }\n"
     "}\n",
     0, "104031516\n", {}},
    // Texts and objects inside structs belong to each copy: every text is
    // freed once and every object released once (the sanitizers fail the
    // run on a leak or a second free), also for a struct assigned to
    // itself, nested structs, struct members of objects and statics, and a
    // struct declared in a loop.
    {"StructsOwnTheirTextsAndObjects",
     "class Box { int v; Box(int a) { v = a; } }\n"
     "struct Name { string text; Box box; }\n"
     "struct Pair { Name a; Name b; int k = 7; }\n"
     "class Holder { Name name; Pair pair; Holder() { name.text = \"held\"; } }\n"
     "class Program {\n"
     "    static Pair shared;\n"
     "    static Name Make(string t) { Name n; n.text = t + \"!\"; n.box = new Box(t.Len()); return n; }\n"
     "    static int Count(Name n) { Name m = n; m.text = \"changed\"; return m.text.Len(); }\n"
     "    static int Main() {\n"
     "        Name a = Make(\"hi\");\n"
     "        Name b = a;\n"
     "        b.text += \"?\";\n"
     "        Print(a.text + \" \" + b.text);\n"
     "        a = a;\n"
     "        a = b;\n"
     "        Print(a.text);\n"
     "        Pair p;\n"
     "        p.a = Make(\"x\");\n"
     "        p.b.text = \"y\";\n"
     "        Print(p.a.text + p.b.text + \"${p.k}\");\n"
     "        int l = Count(p.a);\n"
     "        Holder h = new Holder();\n"
     "        h.pair.a = Make(\"deep\");\n"
     "        Print(h.name.text + h.pair.a.text + \"${h.pair.k}\");\n"
     "        shared.a = Make(\"static\");\n"
     "        Name c = l > 3 ? a : Make(\"no\");\n"
     "        for (int i = 0; i < 3; i++) { Name t = Make(\"loop\"); c = t; }\n"
     "        Print(c.text);\n"
     "        return l * 1000 + a.box.v * 100 + h.pair.a.box.v * 10 + shared.a.box.v;\n"
     "    }\n"
     "}\n",
     0, "hi! hi!?\nhi!?\nx!y7\nhelddeep!7\nloop!\n7246\n", {}},
    // obj.P.x = v (and x op= v, x++) reads the property into a copy,
    // changes the member in it and writes the copy back through the
    // setter, the object evaluated once.
    {"MemberOfAStructPropertyIsWrittenBack",
     "struct V { int x; int y; }\n"
     "class Shape { V pos; int sets; V Pos { get { return pos; } set { pos = newValue; sets++; } } }\n"
     "class Program {\n"
     "    static int made;\n"
     "    static Shape shape = new Shape();\n"
     "    static Shape Get() { made++; return shape; }\n"
     "    static int Main() {\n"
     "        shape.Pos = V(1, 2);\n"
     "        Get().Pos.x = 3;\n"
     "        Get().Pos.y += 5;\n"
     "        shape.Pos.y++;\n"
     "        return shape.pos.x * 1000 + shape.pos.y * 100 + shape.sets * 10 + made;\n"
     "    }\n"
     "}\n",
     0, "3842\n", {}},
    {"TextMemberOfAStructPropertyIsWrittenBack",
     "struct Tag { string text; int n; }\n"
     "class Item { Tag tag; Tag Label { get { return tag; } set { tag = newValue; } } }\n"
     "class Program {\n"
     "    static int Main() {\n"
     "        Item i = new Item();\n"
     "        i.Label.text = \"door\";\n"
     "        i.Label.text += \"way\";\n"
     "        Print(i.tag.text);\n"
     "        return i.tag.text.Len();\n"
     "    }\n"
     "}\n",
     0, "doorway\n7\n", {}},
    // a[i] = v goes through the class's Newindex, a[i] through its Index.
    {"IndexerWritesGoThroughNewindex",
     "class Grid {\n"
     "    int[] cells = new int[](4);\n"
     "    int Index(int i) { return cells[i]; }\n"
     "    void Newindex(int i, int v) { cells[i] = v * 10; }\n"
     "}\n"
     "class Program {\n"
     "    static int Main() {\n"
     "        Grid g = new Grid();\n"
     "        g[1] = 4;\n"
     "        g[2] = g[1] + 1;\n"
     "        return g[1] * 1000 + g[2];\n"
     "    }\n"
     "}\n",
     0, "40410\n", {}},
    {"IndexerWriteOnNullFailsTheNullCheck",
     "class Grid { int Index(int i) { return i; } void Newindex(int i, int v) { } }\n"
     "class Program { static int Main() { Grid g; g[1] = 2; return 0; } }\n",
     1, nullptr, {"nullcheck fail\n"}, true},
    // A map literal makes an empty map of its class and stores each pair
    // through the class's Newindex in order, key then value; an empty
    // literal stores nothing. The class here is the script's own, in
    // place of the library's.
    {"MapLiteralsStorePairsThroughNewindex",
     "class Map<K, V> {\n"
     "    K[] keys = new K[](8);\n"
     "    V[] values = new V[](8);\n"
     "    int count;\n"
     "    int calls;\n"
     "    void Newindex(K key, V value) {\n"
     "        calls++;\n"
     "        for (int i = 0; i < count; i++) { if (keys[i] == key) { values[i] = value; return; } }\n"
     "        keys[count] = key; values[count] = value; count++;\n"
     "    }\n"
     "    V Index(K key) { for (int i = 0; i < count; i++) { if (keys[i] == key) { return values[i]; } } return default(V); }\n"
     "}\n"
     "class Program {\n"
     "    static int order;\n"
     "    static string KeyOf(string k) { order = order * 10 + 1; return k; }\n"
     "    static int ValueOf(int v) { order = order * 10 + 2; return v; }\n"
     "    static int Main() {\n"
     "        Map<string, int> m = [KeyOf(\"a\"): ValueOf(1), KeyOf(\"b\"): ValueOf(2), KeyOf(\"a\"): ValueOf(3)];\n"
     "        Map<string, int> e = [:];\n"
     "        Print(\"${m[\"a\"]} ${m[\"b\"]} ${m[\"c\"]} ${m.count} ${m.calls} ${e.calls} ${order}\");\n"
     "        return 0;\n"
     "    }\n"
     "}\n",
     0, "3 2 0 2 3 0 121212\n0\n", {}},
    // An unowned variable or member holds its object like a strong one: a
    // new object stays alive while it is held and is released once (the
    // sanitizers fail the run on a leak or a second release).
    {"UnownedReferencesHoldTheirObjects",
     "class Box { int v; Box(int a) { v = a; } }\n"
     "class Holder { unowned Box box; }\n"
     "class Program {\n"
     "    static int Main() {\n"
     "        Box kept = new Box(5);\n"
     "        unowned Box b = kept;\n"
     "        unowned Box fresh = new Box(2);\n"
     "        Holder h = new Holder();\n"
     "        h.box = new Box(3);\n"
     "        return b.v * 100 + fresh.v * 10 + h.box.v;\n"
     "    }\n"
     "}\n",
     0, "523\n", {}},
    // % and %= of floats are the C library's fmodf: the sign of the
    // dividend, not a number for a zero divisor.
    {"FloatRemainders",
     "class Program {\n"
     "    static int Main() {\n"
     "        float f = 7.5;\n"
     "        f %= 2.0;\n"
     "        float g = 0.0 - 7.5;\n"
     "        g = g % 2.0;\n"
     "        float h = 1.0 % 0.0;\n"
     "        Print(\"${f} ${g} ${h == h}\");\n"
     "        return 0;\n"
     "    }\n"
     "}\n",
     0, "1.5 -1.5 false\n0\n", {}},
    // Elements of an array of structs own their texts and objects: stores,
    // a store of an element over itself, literals, slices and copies out
    // of the array each keep or release them once (the sanitizers fail
    // the run on a leak or a second free).
    {"ArraysOfStructsOwnTheirMembers",
     "class Box { int v; Box(int a) { v = a; } }\n"
     "struct Named { string text; Box box; int n; }\n"
     "class Program {\n"
     "    static Named Make(string t, int n) { Named m; m.text = t; m.box = new Box(n); m.n = n; return m; }\n"
     "    static int Main() {\n"
     "        Named[] all = new Named[](3);\n"
     "        all[0] = Make(\"zero\", 0);\n"
     "        all[1] = Make(\"one\", 1);\n"
     "        all[1] = all[1];\n"
     "        all[2].text = \"two\";\n"
     "        Named[] lit = [Make(\"a\", 5), Make(\"b\", 6)];\n"
     "        Named[] part = all[0...1];\n"
     "        part[0].text += \"!\";\n"
     "        Named copy = lit[1];\n"
     "        lit[1] = all[0];\n"
     "        Print(all[0].text + \" \" + part[0].text + \" \" + all[2].text + \" \" + lit[1].text + \" \" + copy.text);\n"
     "        return part.Len * 1000 + all[1].box.v * 100 + copy.box.v * 10 + lit[0].n;\n"
     "    }\n"
     "}\n",
     0, "zero zero! two zero b\n2165\n", {}},
    // A new array of structs whose members have initial values builds each
    // element with them (nested structs too); zero elements build none.
    {"NewArraysOfStructsGetTheirInitialValues",
     "struct Inner { int depth = 3; }\n"
     "struct Cell { int k = 7; string label = \"cell\"; Inner inner; int plain; }\n"
     "class Program {\n"
     "    static int Main() {\n"
     "        int n = 3;\n"
     "        Cell[] cells = new Cell[](n);\n"
     "        cells[1].k = 1;\n"
     "        cells[2].label += \"s\";\n"
     "        Cell[] none = new Cell[](0);\n"
     "        Print(cells[0].label + \" \" + cells[2].label);\n"
     "        return cells[0].k * 1000 + cells[1].k * 100 + cells[2].inner.depth * 10 + cells[2].plain + none.Len;\n"
     "    }\n"
     "}\n",
     0, "cell cells\n7130\n", {}},
    // Copies of a text are values: a change to one copy (+=, an in-place
    // native, a sum) leaves the others, in locals, fields, array elements,
    // struct members, statics and wide texts; a parameter changed in the
    // callee leaves the caller's variable; a field's text returned by a
    // function and summed leaves the field.
    {"ChangingACopiedTextLeavesTheOthers",
     "class Holder { string name; }\n"
     "struct Pair { string a; int n; }\n"
     "class Program {\n"
     "    static string kept = \"static\";\n"
     "    static void Grow(string s) { s += \"!\"; s.Trim(); Print(\"grown \" + s); }\n"
     "    static string NameOf(Holder h) { return h.name; }\n"
     "    static int Main() {\n"
     "        string a = \" text\";\n"
     "        string b = a;\n"
     "        b += \"+\";\n"
     "        Print(a + \"|\" + b);\n"
     "        Holder h = new Holder();\n"
     "        h.name = a;\n"
     "        h.name += \"1\";\n"
     "        Print(a + \"|\" + h.name);\n"
     "        string n = NameOf(h) + \"2\";\n"
     "        Print(h.name + \"|\" + n);\n"
     "        string[] arr = [a, a];\n"
     "        arr[0] += \"x\";\n"
     "        Print(arr[0] + \"|\" + arr[1] + \"|\" + a);\n"
     "        Pair p;\n"
     "        p.a = a;\n"
     "        Pair q = p;\n"
     "        q.a += \"q\";\n"
     "        Print(p.a + \"|\" + q.a);\n"
     "        string u = a;\n"
     "        u.Trim();\n"
     "        u.Insert(0, \"<\");\n"
     "        u.Remove(1, 1);\n"
     "        Print(\"[\" + a + \"][\" + u + \"]\");\n"
     "        Grow(a);\n"
     "        Print(a);\n"
     "        string w = kept;\n"
     "        w += \"?\";\n"
     "        Print(kept + \"|\" + w);\n"
     "        wstring x = L\"wide\";\n"
     "        wstring y = x;\n"
     "        y += L\"r\";\n"
     "        Print(x.ToString() + \"|\" + y.ToString());\n"
     "        string z = a;\n"
     "        z = z + \"z\";\n"
     "        Print(a + \"|\" + z);\n"
     "        return 0;\n"
     "    }\n"
     "}\n",
     0,
     " text| text+\n text| text1\n text1| text12\n textx| text| text\n text| textq\n[ text][<ext]\ngrown text!\n"
     " text\nstatic|static?\nwide|wider\n text| textz\n0\n",
     {}},
    // A character added to a text: the sum is a new text (the left one,
    // a local or a static's, stays as it was), in chains with texts, from
    // an empty literal, a two-byte character as its UTF-8, a wide text the
    // character itself.
    {"TextsAndCharactersAdd",
     "class Program {\n"
     "    static string field = \"fi\";\n"
     "    static int Main() {\n"
     "        string s = \"ab\";\n"
     "        char c = 'x';\n"
     "        char e = '\xc3\xa9';\n"
     "        string t = s + c;\n"
     "        string u = t + 'y' + \"z\" + 'w';\n"
     "        string v = \"\" + 'q';\n"
     "        string g = field + c;\n"
     "        wstring w = L\"mn\";\n"
     "        w = w + 'o' + e;\n"
     "        Print(s + \"|\" + t + \"|\" + u + \"|\" + v + \"|\" + g + \"|\" + field + \"|\" + (s + e) + \"|\" + w.ToString());\n"
     "        return (s + e).Len() * 10 + w.Len;\n"
     "    }\n"
     "}\n",
     0, "ab|abx|abxyzw|q|fix|fi|ab\xc3\xa9|mno\xc3\xa9\n44\n", {}},
    // Wide strings: 32-bit characters decoded from the literal's UTF-8,
    // interpolation of ints, strings and wide texts, conversions both ways,
    // appending (also to itself), the natives and comparisons.
    {"WideStringsHoldCharacters",
     "class Program {\n"
     "    static wstring Twice(wstring a) { return a + a; }\n"
     "    static int Main() {\n"
     "        wstring w = L\"h\xc3\xa9llo\";\n"
     "        wstring v = Twice(w);\n"
     "        string s = \"abc\";\n"
     "        wstring fromS = wstring(s);\n"
     "        int n = w.Len;\n"
     "        w += L\"!\";\n"
     "        w += \"\xc3\xa9\";\n"
     "        wstring u = v.Substring(1, 3);\n"
     "        Print(w.ToString() + \" \" + n.ToString() + \" \" + v.IndexOf(L\"ll\").ToString() + \" \" + u.ToString() + \" \" + fromS.ToString());\n"
     "        wstring lit = L\"n=${n} ${s} ${u}\";\n"
     "        Print(lit.ToString() + \" \" + lit.Len.ToString());\n"
     "        wstring e;\n"
     "        e.Insert(0, L\"yz\");\n"
     "        e.Remove(1, 9);\n"
     "        e += e;\n"
     "        wstring r = v.Replace(L\"l\", L\"L\");\n"
     "        wstring b = L\"b\";\n"
     "        bool greater = b > L\"a\";\n"
     "        bool same = w == L\"h\xc3\xa9llo!\xc3\xa9\";\n"
     "        Print(\"[\" + e.ToString() + \"] \" + r.ToString() + \" \" + greater.ToString() + \" \" + same.ToString() + \" \" +\n"
     "              w.Contains(L\"\").ToString() + \" \" + w.LastIndexOf(L\"l\").ToString());\n"
     "        wstring none = L\"\";\n"
     "        return w.Len * 10 + none.Len;\n"
     "    }\n"
     "}\n",
     0,
     "h\xc3\xa9llo!\xc3\xa9 5 2 \xc3\xa9ll abc\nn=5 abc \xc3\xa9ll 11\n"
     "[yy] h\xc3\xa9LLoh\xc3\xa9LLo true true true 3\n70\n",
     {}},
    // A character appended to a wide string is one character, code 0 too.
    {"WideStringsTakeCharacters",
     "class Program { static int Main() {\n"
     "    char zero = '\\0';\n"
     "    wstring w = L\"a\";\n"
     "    w += '\xc3\xa9';\n"
     "    w += zero;\n"
     "    w += 'b';\n"
     "    Print(w.ToString().HexString);\n"
     "    return w.Len; } }\n",
     0, "61C3A90062\n4\n", {}},
    // A function literal without captures is a plain function: its pointer
    // is stored, passed and called; a null one fails before the call.
    {"FunctionPointersOfLiterals",
     "class Program {\n"
     "    static int Apply(FuncPtr<int, int> f, int x) { return f(x); }\n"
     "    static int Main() {\n"
     "        FuncPtr<int, int> twice = x => x * 2;\n"
     "        int a = twice(4);\n"
     "        return Apply(y => y + 1, a) * 100 + Apply(twice, 10);\n"
     "    }\n"
     "}\n",
     0, "920\n", {}},
    {"NullFunctionPointerFails",
     "class Program { static int Main() {\n    FuncPtr<int, int> none;\n    Print(\"before\");\n    return none(3); } }\n", 1,
     nullptr, {"before\n", "nullcheck fail\n"}, true},
    // A class name's static indexer is written and read without a receiver.
    {"StaticIndexerWritesThroughTheClassName",
     "class Table {\n"
     "    static int[] cells = new int[](4);\n"
     "    static int Index(int i) { return cells[i]; }\n"
     "    static void Newindex(int i, int v) { cells[i] = v; }\n"
     "}\n"
     "class Program { static int Main() { Table[2] = 7; Table[1] = Table[2] + 1; return Table[1] * 10 + Table[2]; } }\n",
     0, "87\n", {}},
    // Range values: held as their 16 bytes, passed and returned by value,
    // walked by foreach (start above end: no pass; the exclusive forms stop
    // before the end), and given to their natives.
    {"RangeValuesInVariables",
     "class Program {\n"
     "    static range Make(int a, int b) { return a..<b; }\n"
     "    static int Count(range r) { int n = 0; for i in r { n++; } return n; }\n"
     "    static int Main() {\n"
     "        range r = 0...5;\n"
     "        int n = 0;\n"
     "        for i in r { n += i; }\n"
     "        range e = Make(2, 5);\n"
     "        for i in e { n = n * 10 + i; }\n"
     "        range down = 3...1;\n"
     "        range other = 0..>3;\n"
     "        Print(r.Contains(5).ToString() + \" \" + e.Contains(5).ToString() + \" \" + e.Upper.ToString() + \" \" + r.ToString() +\n"
     "              \" \" + Count(down).ToString() + \" \" + Count(other).ToString() + \" \" + Count(-10...-5).ToString());\n"
     "        return n;\n"
     "    }\n"
     "}\n",
     0, "true false 4 (0,5,1) 0 3 6\n15234\n", {}},
    // A wide string's range counts characters, the empty one's ends at -1.
    {"WideStringRangeCoversItsCharacters",
     "class Program { static int Main() {\n"
     "    wstring w = L\"h\xc3\xa9llo\";\n"
     "    wstring none = L\"\";\n"
     "    range r = w.Range;\n"
     "    range e = none.Range;\n"
     "    int n = 0;\n"
     "    for i in w.Range { n++; }\n"
     "    Print(r.ToString() + \" \" + e.ToString() + \" \" + r.Upper.ToString());\n"
     "    return n; } }\n",
     0, "(0,4,1) (0,-1,1) 4\n5\n", {}},
    // A string's range counts its bytes.
    {"StringRangeCoversItsBytes",
     "class Program { static int Main() {\n"
     "    string s = \"h\xC3\xA9\";\n"
     "    string e = \"\";\n"
     "    int n = 0;\n"
     "    for i in \"hello\".Range { n++; }\n"
     "    Print(s.Range.ToString() + \" \" + e.Range.ToString() + \" \" + n.ToString() + \" \" + s.Range.Upper.ToString());\n"
     "    return 0; } }\n",
     0, "(0,2,1) (0,-1,1) 5 2\n0\n", {}},
    {"RefusedConstructIsNamed", "class Holder { any w; }\nclass Program { static int Main() { return 1; } }\n", 1,
     nullptr,
     {"Holder::.ctor():1: code generation does not support members of this type yet\n",
      "code generation refused Holder::.ctor()\n"}},
    // The native classes' objects are made with new and their methods take
    // them first; a group that is not set reads as "".
    {"RegularExpressionsMatchReplaceAndSplit",
     "class Program { static int Main() {\n"
     "    Regex r = new Regex(\"(a)(b)?\", \"\");\n"
     "    bool both = r.Match(\"ab\");\n"
     "    string first = r.GroupText(2);\n"
     "    bool one = r.Match(\"a\");\n"
     "    Print(both.ToString() + \" \" + first + \" \" + one.ToString() + \" [\" + r.GroupText(2) + \"]\");\n"
     "    Regex b = new Regex(\"b\", \"\");\n"
     "    Print(b.Replace(\"abc\", \"[$$0]\") + \" \" + b.Replace(\"abc\", \"$$x\") + \" \" + b.Replace(\"abc\", \"$$9\"));\n"
     "    bool found = b.Match(\"abc\");\n"
     "    Print(b.BeforeMatchText() + \" \" + b.AfterMatchText());\n"
     "    Regex comma = new Regex(\",\", \"\");\n"
     "    string[] parts = comma.Split(\"a,b,\");\n"
     "    Print(parts.Len.ToString() + \" \" + string.Join(\"|\", parts));\n"
     "    Regex bad = new Regex(\"a\", \"q\");\n"
     "    return bad == null ? 1 : 0; } }\n",
     0, nullptr,
     {"true b true []\na[b]c a$xc abc\na c\n3 a|b|\n", "Regex: option 'q' is not one of g, i, m, s, u\n", "\n1\n"}},
    {"JsonDocumentsAndDates",
     "class Program { static int Main() {\n"
     "    JsonDocument d = Json.Parse(\"{\\\"name\\\": \\\"abc\\\", \\\"n\\\": 7}\");\n"
     "    Print(d.GetString(\"name\") + \" \" + d.GetInt(\"n\").ToString() + \" [\" + d.GetString(\"Name\") + \"]\");\n"
     "    JsonDocument none = Json.Parse(\"  \");\n"
     "    Print((none == null).ToString());\n"
     "    Print(DateTime.DaysInMonth(2000, 2).ToString() + \" \" + DateTime.DaysInMonth(1900, 2).ToString() + \" \" +\n"
     "          DateTime.DaysInMonth(2024, 13).ToString() + \" \" + DateTime.IsLeapYear(10000).ToString());\n"
     "    DateTime earlier = DateTime.AddMonths(DateTime(2021, 3, 31), -1);\n"
     "    Print(earlier.Day.ToString() + \".\" + earlier.Month.ToString() + \".\" + earlier.Year.ToString());\n"
     "    DateTime parsed = DateTime.Parse(\"2020/05/17 13:45:00\");\n"
     "    Print(DateTime.ToString(parsed, \"%Y-%m-%d %H:%M\") + \" \" + parsed.WeekDay.ToString());\n"
     "    Print(DateTime.Diff(DateTime(2020, 1, 1), DateTime(2020, 1, 2)).ToString());\n"
     "    return 0; } }\n",
     0, nullptr, {"abc 7 []\ntrue\n29 28 0 false\n28.2.2021\n2020-05-17 13:45 1\n-86400\n0\n"}},
    // An enumeration's value is its entry's number; Tween.Eval clamps t.
    {"TweensTakeTheirEasingByName",
     "enum Bed { Roses, Tulips }\n"
     "class Program { static int Main() {\n"
     "    Bed b = Bed.Tulips;\n"
     "    Print(Tween.Eval(0.0, 10.0, 2.0, Ease.LinearIn).ToString() + \" \" + Tween.Eval(0.0, 10.0, -1.0, Ease.QuadIn).ToString() +\n"
     "          \" \" + Tween.Eval(0.0, 10.0, 0.5, Ease.LinearIn).ToString());\n"
     "    return 0; } }\n",
     0, "10 0 5\n0\n", {}},
    // Casts of numbers, and the overloads of one native each reached by its
    // own calls (point.Mul(int) after Mul(float) was imported).
    {"NumberCastsPointOverloadsAndTextDigests",
     "class Program {\n"
     "    static point Half(point p) { return p.Mul(0.5); }\n"
     "    static point Twice(point p) { return p.Mul(2); }\n"
     "    static int Main() {\n"
     "        long wide = 4294967297L;\n"
     "        Print(int(2.7).ToString() + \" \" + int(-2.7).ToString() + \" \" + long(-2.5).ToString() + \" \" +\n"
     "              long(1e10).ToString() + \" \" + int(wide).ToString() + \" \" + float(3).ToString());\n"
     "        point q = point(3, 5);\n"
     "        Print(Half(q).ToString() + \" \" + Twice(q).ToString() + \" \" + vec2(1.9, -1.9).Point().ToString());\n"
     "        vec2 w = vec2(1.0, 2.0);\n"
     "        w += vec2(1.0, 1.0);\n"
     "        w *= 2.0;\n"
     "        point r = point(1, 2);\n"
     "        r *= 3;\n"
     "        vec2 side = vec2(3.0, 4.0);\n"
     "        Print(w.ToString() + \" \" + r.ToString() + \" \" + side.Normalized.ToString() + \" \" + (DateTime.Now.Year > 2000).ToString());\n"
     "        string a = \"abc\";\n"
     "        Print(a.Sha1 + \" \" + a.MD5 + \" \" + a.Base64 + \" \" + \"YWJj\".FromBase64());\n"
     "        return 0; } }\n",
     0,
     "2 -2 -2 10000000000 1 3\n(1,2) (6,10) (1,-1)\n(4,6) (3,6) (0.6,0.8) true\n"
     "a9993e364706816aba3e25717850c26c9cd0d89d 900150983cd24fb0d6963f7d28e17f72 YWJj abc\n0\n",
     {}},
    // An array variable or member takes another array (the old one is
    // released, the sanitizers see each freed once) and compares with null;
    // the default of a text is the empty text.
    {"ArraysAreAssignedAndComparedAsObjects",
     "class Box<T> { T[] items; T Missing() { return default(T); } }\n"
     "class Program {\n"
     "    static int Main() {\n"
     "        Box<string> b = new Box<string>();\n"
     "        bool empty = b.items == null;\n"
     "        b.items = new string[](2);\n"
     "        string[] other = [\"a\", \"b\", \"c\"];\n"
     "        b.items = other;\n"
     "        other = null;\n"
     "        Print(b.Missing() + \"|\" + b.items[2]);\n"
     "        return (empty ? 100 : 0) + (b.items != null ? 10 : 0) + b.items.Len;\n"
     "    }\n"
     "}\n",
     0, "|c\n113\n", {}},
    // A function literal that gives nothing, with a block or an expression
    // body, called directly and through a parameter.
    {"FunctionLiteralsOfNoResult",
     "class Program {\n"
     "    static int total;\n"
     "    static void Count(int v) { total += v; }\n"
     "    static void Each(int[] a, Func<int, void> f) { for x in a { f(x); } }\n"
     "    static int Main() {\n"
     "        Func<int, void> f = (int v) { Count(v); };\n"
     "        f(3);\n"
     "        int[] a = [1, 2];\n"
     "        Each(a, (int v) { Count(v * 10); });\n"
     "        Each(a, (int v) => Count(v * 100));\n"
     "        return total;\n"
     "    }\n"
     "}\n",
     0, "333\n", {}},
    // An integer literal where a float is expected is a float; a non-literal
    // int still converts only by a cast.
    {"IntegerLiteralsWhereFloatsAreExpected",
     "class Program {\n"
     "    static float Half(float x) { return x / 2; }\n"
     "    static int Main() {\n"
     "        float f = 3;\n"
     "        f = f + 1;\n"
     "        f += 2;\n"
     "        f = Half(f) * 4;\n"
     "        int n = 7;\n"
     "        double d = double(n) / 2.0d;\n"
     "        Print(f.ToString() + \" \" + d.ToString());\n"
     "        return 0;\n"
     "    }\n"
     "}\n",
     0, "12 3.5\n0\n", {}},
    // A method's own type parameter inside a template class is bound from
    // the call's arguments, not from the type the call's result must have.
    {"TemplateMethodsOfTemplateClassesBindTheirOwnParameters",
     "class Pair<A, B> { A a; B b; }\n"
     "class Box<T> {\n"
     "    T item;\n"
     "    Pair<T2, T> Keyed<T2>(Func<T, T2> key) { Pair<T2, T> p = new Pair<T2, T>(); p.a = key(item); p.b = item; return p; }\n"
     "}\n"
     "class Program {\n"
     "    static int Main() {\n"
     "        Box<string> b = new Box<string>();\n"
     "        b.item = \"abcd\";\n"
     "        Pair<int, string> p = b.Keyed((string s) => s.Len());\n"
     "        float half = Program.Half(3);\n"
     "        Print(p.b + \" \" + half.ToString());\n"
     "        return p.a;\n"
     "    }\n"
     "    static float Half(float x) { return x / 2; }\n"
     "}\n",
     0, "abcd 1.5\n4\n", {}},
    // An indexer that gives a reference hands out the element itself: a
    // number and a text are changed in place through it.
    {"ReferenceIndexersGiveTheElementsPlace",
     "class Bag<T> {\n"
     "    T[] array = new T[](4);\n"
     "    T Index(int i) { return array[i]; }\n"
     "    ref T Refindex(int i) { return ref array[i]; }\n"
     "    void Newindex(int i, T item) { array[i] = item; }\n"
     "}\n"
     "class Program {\n"
     "    static void Twice(ref int v) { v *= 2; }\n"
     "    static void Shout(ref string s) { s += \"!\"; }\n"
     "    static int Main() {\n"
     "        Bag<int> b = new Bag<int>();\n"
     "        b[1] = 5;\n"
     "        Twice(ref b[1]);\n"
     "        Bag<string> s = new Bag<string>();\n"
     "        s[0] = \"ab\";\n"
     "        Shout(ref s[0]);\n"
     "        Shout(ref s[0]);\n"
     "        Print(s[0]);\n"
     "        return b[1];\n"
     "    }\n"
     "}\n",
     0, "ab!!\n10\n", {}},
    {"ArrowLiteralsOfAValueWhereNoResultIsExpected",
     "class Counter { int n; int Bump() { n = n + 1; return n; } }\n"
     "class Program {\n"
     "    static int total;\n"
     "    static int Add(int k) { total += k; return total; }\n"
     "    static void Call(Func<void> f) { f(); f(); }\n"
     "    static int Main() {\n"
     "        Counter c = new Counter();\n"
     "        Call([c] () => c.Bump());\n"
     "        Func<void> g = () => Add(10);\n"
     "        g();\n"
     "        Func<void> h = [c] () => c.Bump();\n"
     "        h();\n"
     "        Func<int> keep = [c] () => c.Bump();\n"
     "        return keep() * 100 + total;\n"
     "    }\n"
     "}\n",
     0, "410\n", {}},
    {"EnumValuesCompareAndPrintAsNumbers",
     "enum Shade { Red, Green, Blue }\n"
     "class Program { static int Main() {\n"
     "    Shade c = Shade.Green; int n = 0;\n"
     "    if (c == Shade.Green) { n += 1; }\n"
     "    if (c != Shade.Red) { n += 10; }\n"
     "    if (c == Shade.Blue) { n += 100; }\n"
     "    Shade d = c;\n"
     "    if (d == c && !(d != Shade.Green)) { n += 1000; }\n"
     "    Print(c.ToString());\n"
     "    return n; } }\n",
     0, "1\n1011\n", {}},
    {"StringsAppendCharacters",
     "class Program { static int Main() {\n"
     "    string s = \"ab\";\n"
     "    s += 'c';\n"
     "    s += \"de\";\n"
     "    char c = 'f';\n"
     "    s += c;\n"
     "    string e;\n"
     "    e += 'x';\n"
     "    Print(s + \" \" + e);\n"
     "    return s.Len(); } }\n",
     0, "abcdef x\n6\n", {}},
    {"TextNativesNamedThroughTheirTypeAndOnLiterals",
     "class Program { static int Main() {\n"
     "    string x = \"aGVsbG8=\";\n"
     "    string s = string.FromBase64(x);\n"
     "    Print(s + \" \" + string.FromBase64(\"aGk=\") + \" [\" + string.FromBase64(\"%%\") + \"] \" +\n"
     "          string.FromHexString(\"4A6B\"));\n"
     "    Print(\"abc\".Sha1 + \" \" + \"hi\".Base64 + \" \" + \"abc\".MD5.Len().ToString());\n"
     "    return s.Len(); } }\n",
     0, "hello hi [] Jk\na9993e364706816aba3e25717850c26c9cd0d89d aGk= 32\n5\n", {}},
    // A store by index or slice changes the holder's own text: the copy
    // it shared, the caller's argument and the other holder of an object
    // keep theirs. A byte reads sign-extended.
    {"StringsIndexSliceAndStoreByIndex",
     "class Holder { string text = \"hold\"; }\n"
     "class Program {\n"
     "    static void Shout(string p) { p[0] = 'Z'; Print(p); }\n"
     "    static int Main() {\n"
     "        string s = \"abcdef\";\n"
     "        string kept = s;\n"
     "        char c = s[1];\n"
     "        s[1] = 'X';\n"
     "        Print(s + \" \" + kept + \" \" + kept[1..<4] + \" \" + kept[1...3] + \" \" + kept[-2...] + \" \" + \"xyz\"[...1]);\n"
     "        string e = \"abcdef\"; e[1...-1] = \"X\";\n"
     "        string f = \"abcdef\"; f[2..<-1] = \"X\";\n"
     "        string g = \"abcdef\"; g[..<2] = \"X\";\n"
     "        string h = \"abc\"; h[0...1] = h;\n"
     "        Print(e + \" \" + f + \" \" + g + \" \" + h);\n"
     "        Holder o = new Holder(); Holder same = o;\n"
     "        o.text[0] = 'c';\n"
     "        Shout(kept);\n"
     "        int high = \"\xC3\xA9\"[0];\n"
     "        Print(same.text + \" \" + kept + \" \" + high.ToString());\n"
     "        return c; } }\n",
     0, "aXcdef abcdef bcd bcd ef xy\naX abXf Xcdef abcc\nZbcdef\ncold abcdef -61\n98\n", {}},
    {"WideStringsIndexSliceAndStoreByIndex",
     "class Program { static int Main() {\n"
     "    wstring w = new wstring(\"h\xC3\xA9llo\");\n"
     "    wstring kept = w;\n"
     "    int e = w[1];\n"
     "    w[1] = 'e';\n"
     "    w[3...] = L\"p!\";\n"
     "    wstring part = kept[1..<3];\n"
     "    Print(w.ToString() + \" \" + kept.ToString() + \" \" + part.ToString() + \" \" + L\"abc\"[2].ToString());\n"
     "    return e; } }\n",
     0, "help! h\xC3\xA9llo \xC3\xA9l c\n233\n", {}},
    // A position outside the text, and a slice store whose start is not
    // below its end, end the call at their line.
    {"StringReadPastItsStartFails",
     "class Program { static int Main() {\n"
     "    string t = \"abc\";\n"
     "    char c = t[-1];\n"
     "    return 0; } }\n",
     1, nullptr, {"rangecheck fail\n", " Program::Main():3\n"}, true},
    {"StringStorePastItsEndFails",
     "class Program { static int Main() {\n"
     "    string t = \"abc\";\n"
     "    t[3] = 'x';\n"
     "    return 0; } }\n",
     1, nullptr, {"rangecheck fail\n", " Program::Main():3\n"}, true},
    {"WideStringStorePastItsEndFails",
     "class Program { static int Main() {\n"
     "    wstring w = L\"ab\";\n"
     "    w[2] = 'x';\n"
     "    return 0; } }\n",
     1, nullptr, {"rangecheck fail\n", " Program::Main():3\n"}, true},
    {"EmptySliceStoreFails",
     "class Program { static int Main() {\n"
     "    string t = \"abc\";\n"
     "    t[2..<2] = \"x\";\n"
     "    return 0; } }\n",
     1, nullptr, {"rangecheck fail\n", " Program::Main():3\n"}, true},
    // An offset outside the text finds nothing; an empty text is found at
    // an offset up to the length.
    {"IndexOfFromAnOffset",
     "class Program { static int Main() {\n"
     "    string s = \"hello world\";\n"
     "    Print(s.IndexOf(\"o\").ToString() + \" \" + \"hello world\".IndexOf(\"o\", 5).ToString() + \" \" +\n"
     "          s.IndexOf(\"o\", 20).ToString() + \" \" + s.IndexOf(\"o\", -1).ToString() + \" \" +\n"
     "          \"abc\".IndexOf(\"\", 3).ToString() + \" \" + \"abc\".IndexOf(\"\", 4).ToString());\n"
     "    Print(L\"hello\".IndexOf(L\"l\", 3).ToString() + \" \" + L\"hello\".IndexOf(L\"l\", 9).ToString());\n"
     "    return 0; } }\n",
     0, "4 7 -1 -1 3 -1\n3 -1\n0\n", {}},
    {"MembersOfLiteralsOfEveryKind",
     "class Program { static int Main() {\n"
     "    Print(L\"abc\".Len.ToString() + \" \" + L\"abc\".Contains(L\"bc\").ToString() + \" \" + @\"a\\b\".Substring(1, 1) +\n"
     "          \" \" + 'q'.ToString() + \" \" + [4, 5, 6].Len.ToString() + \" \" + \"abc\"[2].ToString() + \" \" +\n"
     "          /b+/.Match(\"abb\").ToString());\n"
     "    return 0; } }\n",
     0, "3 true \\ q 3 c true\n0\n", {}},
    // The address of a text's first character reads back as a text of its
    // own: changing it leaves the first.
    {"AStringsAddressMakesAStringOfItsBytes",
     "class Program { static int Main() {\n"
     "    string s = \"hello\";\n"
     "    string t = new string(\"abc\".IntPtr);\n"
     "    string u = string(s.IntPtr);\n"
     "    u[0] = 'j';\n"
     "    Print(t + \" \" + u + \" \" + s);\n"
     "    return 0; } }\n",
     0, "abc jello hello\n0\n", {}},
    // Static constructors run before Main in the classes' order, also in
    // a class that has no static variable.
    {"StaticConstructorsRunAlsoWithoutStaticVariables",
     "class Log { static string trail = \"start\"; static { trail += \" log\"; } }\n"
     "class Quiet { static { Log.trail += \" quiet\"; } }\n"
     "class Program { static int Main() { Print(Log.trail); return 0; } }\n",
     0, "start log quiet\n0\n", {}},
    // A wide string held by an object, a struct, a static and an array
    // element is that holder's own: a copy taken before a change keeps the
    // old text, a struct copied or passed by value and an array's slice
    // copy theirs, a member never set reads as empty.
    {"WideStringsAsMembersStaticsAndElements",
     "struct Pair { wstring a; int n; }\n"
     "class Holder {\n"
     "    wstring w = L\"held\";\n"
     "    wstring empty;\n"
     "    static wstring shared = L\"st\";\n"
     "    static wstring none;\n"
     "}\n"
     "class Program {\n"
     "    static Pair Grow(Pair p) { p.a += L\"+\"; return p; }\n"
     "    static wstring[] Make() { wstring[] r = [L\"x\", L\"y\"]; return r; }\n"
     "    static int Main() {\n"
     "        Holder h = new Holder();\n"
     "        Holder same = h;\n"
     "        wstring kept = h.w;\n"
     "        h.w += L\"!\";\n"
     "        same.w[0] = 'H';\n"
     "        Print(h.w.ToString() + \" \" + kept.ToString() + \" [\" + h.empty.ToString() + \"] \" + h.w.Len.ToString());\n"
     "        Holder.shared += L\"atic\";\n"
     "        wstring s = Holder.shared;\n"
     "        Holder.shared = L\"other\";\n"
     "        Print(s.ToString() + \" \" + Holder.shared.ToString() + \" [\" + Holder.none.ToString() + \"]\");\n"
     "        Pair p;\n"
     "        p.a = L\"pa\";\n"
     "        Pair q = p;\n"
     "        q.a += L\"q\";\n"
     "        Pair g = Grow(p);\n"
     "        Pair[] ps = new Pair[](2);\n"
     "        ps[0] = g;\n"
     "        ps[1].a = L\"e\";\n"
     "        ps[0].a += L\"0\";\n"
     "        Print(p.a.ToString() + \" \" + q.a.ToString() + \" \" + g.a.ToString() + \" \" + ps[0].a.ToString() + \" \" +\n"
     "              ps[1].a.ToString());\n"
     "        wstring[] arr = [L\"one\", L\"two\", L\"three\"];\n"
     "        wstring first = arr[0];\n"
     "        wstring[] part = arr[1..<3];\n"
     "        arr[0] += L\"1\";\n"
     "        arr[1] = arr[0];\n"
     "        wstring[] more = new wstring[](2);\n"
     "        more[1] = L\"m\";\n"
     "        string all = \"\";\n"
     "        for w in arr { all += w.ToString() + \",\"; }\n"
     "        Print(first.ToString() + \" \" + all + \" \" + part[0].ToString() + part[1].ToString() + \" [\" +\n"
     "              more[0].ToString() + \"] \" + more[1].ToString() + \" \" + Make()[1].ToString());\n"
     "        return arr.Len; } }\n",
     0, "Held! held [] 5\nstatic other []\npa paq pa+ pa+0 e\none one1,one1,three, twothree [] m y\n3\n", {}},
    // The in-place edits clamp a count that reaches past the end, grow with
    // zero bytes and leave a text's other holders theirs; a character
    // appended to a string is its UTF-8 (code 0 none), stored into one its
    // low byte. Character arrays are made from both widths and back, wide
    // texts split and join, and a two-character separator's second
    // character begins the next piece.
    {"StringNativesEditSplitJoinAndMakeCharacterArrays",
     "class Program { static int Main() {\n"
     "    string r = \"abc\"; r.Remove(1, -1);\n"
     "    string r3 = \"abc\"; r3.Remove(3, 7);\n"
     "    string i = \"abc\"; i.Insert(3, \"d\");\n"
     "    string z = \"abc\"; z.Resize(5);\n"
     "    string y = \"abc\"; string keep = y; y.Resize(0);\n"
     "    Print(r + \" \" + r3 + \" \" + i + \" \" + z.HexString + \" \" + z.Len().ToString() + \" [\" + y + \"] \" + keep);\n"
     "    string u = \"a\"; u += '\xC3\xA9'; u += '\\0';\n"
     "    string v = \"ab\"; v[0] = '\xC3\xA9';\n"
     "    wstring w = L\"a\"; w += '\\0';\n"
     "    string none = \"\";\n"
     "    Print(u.HexString + \" \" + v.HexString + \" \" + w.Len.ToString() + \" \" + none.Contains(\"\").ToString());\n"
     "    char[] cs = \"h\xC3\xA9!\".ToCharArray();\n"
     "    string back = new string(cs);\n"
     "    wstring wideBack = new wstring(cs);\n"
     "    Print(cs.Len.ToString() + \" \" + back + \" \" + string.Join(\",\", cs) + \" \" + wideBack.ToString());\n"
     "    string[] one = [\"a\"];\n"
     "    string[] empty = new string[](0);\n"
     "    Print(string.Join(\"|\", \"xabyab\".Split(\"ab\")) + \" \" + \"a,\".Split(\",\").Len.ToString() + \" \" + string.Join(\"|\", \",a\".Split(\",\")) + \" \" +\n"
     "          string.Join(\",\", one) + \" [\" + string.Join(\",\", empty) + \"] [\" + \"   \".Trimmed + \"] [\" + \"4A6\".FromHexString() + \"] \" +\n"
     "          \"abc\".LastIndexOf(\"\").ToString());\n"
     "    wstring[] parts = L\"a,,b\".Split(L\",\");\n"
     "    char[] wide = L\"h\xC3\xA9\".ToCharArray();\n"
     "    char[] missing;\n"
     "    wstring again = new wstring(wide);\n"
     "    string nothing = new string(missing);\n"
     "    Print(parts.Len.ToString() + \" \" + wstring.Join(L\"|\", parts).ToString() + \" \" + wide.Len.ToString() + \" \" +\n"
     "          again.ToString() + \" \" + wstring.Join(L\".\", wide).ToString() + \" [\" + nothing + \"]\");\n"
     "    return 0; } }\n",
     0, "a abc abcd 6162630000 5 [] abc\n"
     "61C3A9 E962 2 true\n"
     "3 h\xC3\xA9! h,\xC3\xA9,! h\xC3\xA9!\n"
     "x|by|b 1 |a a [] [] [] 3\n"
     "3 a||b 2 h\xC3\xA9 h.\xC3\xA9 []\n"
     "0\n", {}},
    {"StringResizeBelowZeroFails",
     "class Program { static int Main() {\n"
     "    string s = \"abc\";\n"
     "    s.Resize(-1);\n"
     "    return 0; } }\n",
     1, nullptr, {"rangecheck fail\n", " Program::Main():3\n"}, true},
    // A text property's += reads it once, appends to a copy and writes it
    // back once (the receiver made once, the getter's text and other
    // holders of it left as they were); statics of both widths, instance
    // and hand-written properties alike. Interpolated parts with and
    // without a format, and a switch on a text.
    {"TextPropertiesAppendThroughTheirAccessors",
     "class Counter {\n"
     "    static int Count { get; set; } = 3;\n"
     "    static string Name { get; set; } = \"counter\";\n"
     "    static wstring Wide { get; set; } = L\"wi\";\n"
     "    string Label { get; set; } = \"lab\";\n"
     "    string stored = \"t\";\n"
     "    int reads = 0;\n"
     "    int writes = 0;\n"
     "    string Text { get { reads++; return stored; } set { writes++; stored = newValue + \".\"; } }\n"
     "}\n"
     "class Program {\n"
     "    static Counter made = null;\n"
     "    static Counter Make() { Print(\"made\"); made = new Counter(); return made; }\n"
     "    static int Main() {\n"
     "        string kept = Counter.Name;\n"
     "        Counter.Count += 1;\n"
     "        Counter.Name += \"!\";\n"
     "        Counter.Name += 'c';\n"
     "        Counter.Wide += L\"de\";\n"
     "        Counter.Wide += \"s\";\n"
     "        Counter c = new Counter();\n"
     "        Counter same = c;\n"
     "        c.Label += \"x\";\n"
     "        same.Label += \"y\";\n"
     "        c.Text += \"u\";\n"
     "        Make().Label += \"z\";\n"
     "        Print(Counter.Count.ToString() + \" \" + Counter.Name + \" \" + kept + \" \" + Counter.Wide.ToString() + \" \" + c.Label + \" \" +\n"
     "              c.Text + \" \" + c.reads.ToString() + \" \" + c.writes.ToString() + \" \" + made.Label);\n"
     "        string s = \"x\";\n"
     "        int n = 7;\n"
     "        wstring w = L\"${s}+${n}\";\n"
     "        Print(\"${s}-${n}-${n|03d}-${2.5|.2f} \" + w.ToString());\n"
     "        switch (s) { case \"y\": Print(\"y\"); break; case \"x\": Print(\"is x\"); break; default: Print(\"none\"); break; }\n"
     "        return 0; } }\n",
     0, "made\n4 counter!c counter wides labxy tu. 2 1 labz\nx-7-007-2.50 x+7\nis x\n0\n", {}},
    // A foreach over a text walks its bytes (sign-extended) as they were
    // when the loop began, its length read once: replacing or growing the
    // variable or member it came from changes neither this loop nor the
    // text the next one walks; a literal too, an empty text no pass.
    {"ForeachWalksATextsCharacters",
     "class Holder { string text = \"xyz\"; }\n"
     "class Program { static int Main() {\n"
     "    string s = \"h\xC3\xA9\";\n"
     "    int n = 0;\n"
     "    for c in s { n = n * 1000 + c; s = \"replaced\"; }\n"
     "    Print(n.ToString() + \" \" + s);\n"
     "    string seen = \"\";\n"
     "    for c in \"abcdef\" { if (c == 'b') { continue; } if (c == 'e') { break; } seen += c; }\n"
     "    Holder h = new Holder();\n"
     "    for round in 0...1 { for c in h.text { seen += c; h.text += \"!\"; } }\n"
     "    int passes = 0;\n"
     "    for c in \"\" { passes++; }\n"
     "    Print(seen + \" \" + h.text + \" \" + passes.ToString());\n"
     "    return 0; } }\n",
     0, "103938913 replaced\nacdxyzxyz!!! xyz!!!!!!!!! 0\n0\n", {}},
    // A method called on a literal or a result answers as on a variable;
    // one that changes its text in place changes a copy of a literal's or
    // a result's text, which the statement drops, and a variable's or an
    // element's own text (a copy taken before keeps its text).
    {"MethodsCalledOnLiteralsAndResults",
     "class Program {\n"
     "    static string Give() { return \" given \"; }\n"
     "    static int Main() {\n"
     "        string s = \"abc\";\n"
     "        Print(s.Reverse() + \"abc\".Reverse() + \" \" + s.IndexOf(\"c\").ToString() + \"abc\".IndexOf(\"c\").ToString() + \" \" +\n"
     "              L\"abc\".IndexOf(L\"b\", 1).ToString() + \" \" + \"a-b\".Replace(\"-\", \"+\") + \" \" + \"abc\"[1..<3].Uppercased + \" \" +\n"
     "              (\"a\" + \"b\").Reverse() + \" \" + \"x${1}y\".Reverse() + \" \" + \"ab\".ToCharArray().Len.ToString() + \" \" + (5).ToString());\n"
     "        \"abc\".Trim();\n"
     "        L\"abc\".Insert(0, L\"x\");\n"
     "        string kept = \" k \";\n"
     "        string copy = kept;\n"
     "        copy.Trim();\n"
     "        Give().Trim();\n"
     "        s.Substring(0, 2).Remove(0, 1);\n"
     "        string[] a = [\" x \"];\n"
     "        a[0].Trim();\n"
     "        Print(\"[\" + kept + \"][\" + copy + \"][\" + s + \"][\" + a[0] + \"][\" + Give() + \"]\");\n"
     "        return 0; } }\n",
     0, "cbacba 22 1 a+b BC ba y1x 2 5\n[ k ][k][abc][x][ given ]\n0\n", {}},
    // A text never set (a local, a member, an element of a new array) takes
    // in-place edits as an empty text of its own.
    {"InPlaceEditsOfTextsNeverSet",
     "class H { wstring w; string s; }\n"
     "class Program { static int Main() {\n"
     "    string e; e.Resize(2);\n"
     "    H h = new H(); h.w.Insert(0, L\"ab\"); h.s.Resize(1); h.w += 'c';\n"
     "    wstring[] ws = new wstring[](1); ws[0].Insert(0, L\"q\"); ws[0][0] = 'Q';\n"
     "    Print(e.HexString + \" \" + h.w.ToString() + \" \" + h.s.HexString + \" \" + ws[0].ToString());\n"
     "    return 0; } }\n",
     0, "0000 abc 00 Q\n0\n", {}},
    // Classes that name no base, derive from one that names none, or are
    // made from a template reach object's count.
    {"EveryCountedObjectTellsItsCount",
     "class Counted { int n; }\n"
     "class Derived : Counted { }\n"
     "class Box<T> { T held; }\n"
     "class Program { static int Main() {\n"
     "    Counted c = new Counted(); Counted d = c; Derived e = new Derived(); Box<int> b = new Box<int>();\n"
     "    Print(c.Refcount.ToString() + \" \" + e.Refcount.ToString() + \" \" + b.Refcount.ToString());\n"
     "    return 0; } }\n",
     0, "2 1 1\n0\n", {}},
};

bool Interpreting() {
    const char* value = std::getenv("TES_ORLIN_INTERPRET");
    return value && value[0] == '1';
}

// Each script of the table is a test of its own, and the table is dealt out
// in slices of twenty, each slice a suite: the tests of a suite share one
// CTest entry, and the four hundred runs of the program (the interpreter and
// machine code with the passes and without, a third of a second each under
// the sanitizers) were one entry of three minutes that ran last and alone.
class OrlinRunScripts : public ::testing::TestWithParam<RunCase> {};

constexpr size_t kRunCasesPerSlice = 20;
constexpr size_t kRunCaseSlices = 8;
static_assert(std::size(kCases) <= kRunCaseSlices * kRunCasesPerSlice, "the table outgrew its slices: add one");

// The cases [slice * kRunCasesPerSlice, the next slice's first), empty past the end.
::testing::internal::ParamGenerator<RunCase> RunCaseSlice(size_t slice) {
    const size_t first = std::min(slice * kRunCasesPerSlice, std::size(kCases));
    const size_t last = std::min(first + kRunCasesPerSlice, std::size(kCases));
    return ::testing::ValuesIn(std::begin(kCases) + first, std::begin(kCases) + last);
}

std::string RunCaseName(const ::testing::TestParamInfo<RunCase>& info) { return info.param.name; }

} // namespace

TEST_P(OrlinRunScripts, GiveTheirResults) {
    const RunCase& entry = GetParam();
    const ToolRun run = RunScript(entry.script, true, entry.keepLeaks);
    EXPECT_EQ(run.status, entry.status) << run.output;
    if (entry.output) EXPECT_EQ(run.output, entry.output);
    for (const char* part : entry.parts) EXPECT_NE(run.output.find(part), std::string::npos) << part << "\n" << run.output;
    if (Interpreting()) return;
    // Machine code with the passes (the default) and without: both the
    // interpreter's lines, and traces of as many frames.
    const ToolRun native = RunScript(entry.script, false, entry.keepLeaks);
    const ToolRun plain = RunScript(entry.script, false, entry.keepLeaks, "TES_ORLIN_OPT=0 ");
    EXPECT_EQ(native.status, run.status) << native.output;
    EXPECT_EQ(plain.status, run.status) << plain.output;
    int interpretedTraces = 0, nativeTraces = 0, plainTraces = 0;
    const std::vector<std::string> interpreted = LinesBesideTrace(run.output, interpretedTraces);
    EXPECT_EQ(LinesBesideTrace(native.output, nativeTraces), interpreted)
        << "machine code:\n" << native.output << "interpreter:\n" << run.output;
    EXPECT_EQ(LinesBesideTrace(plain.output, plainTraces), interpreted)
        << "machine code without the passes:\n" << plain.output << "interpreter:\n" << run.output;
    EXPECT_EQ(nativeTraces > 0, interpretedTraces > 0) << native.output;
    EXPECT_EQ(nativeTraces, plainTraces) << "with the passes:\n" << native.output << "without:\n" << plain.output;
}

INSTANTIATE_TEST_SUITE_P(Slice1, OrlinRunScripts, RunCaseSlice(0), RunCaseName);
INSTANTIATE_TEST_SUITE_P(Slice2, OrlinRunScripts, RunCaseSlice(1), RunCaseName);
INSTANTIATE_TEST_SUITE_P(Slice3, OrlinRunScripts, RunCaseSlice(2), RunCaseName);
INSTANTIATE_TEST_SUITE_P(Slice4, OrlinRunScripts, RunCaseSlice(3), RunCaseName);
INSTANTIATE_TEST_SUITE_P(Slice5, OrlinRunScripts, RunCaseSlice(4), RunCaseName);
INSTANTIATE_TEST_SUITE_P(Slice6, OrlinRunScripts, RunCaseSlice(5), RunCaseName);
INSTANTIATE_TEST_SUITE_P(Slice7, OrlinRunScripts, RunCaseSlice(6), RunCaseName);
INSTANTIATE_TEST_SUITE_P(Slice8, OrlinRunScripts, RunCaseSlice(7), RunCaseName);

// Files and directories of a directory of the test's own: appended texts
// keep their order, a missing file opens as not opened and was last
// written at the epoch, a read into a copied text or a parameter leaves the
// original, subdirectories' files are listed, a missing library loads as
// null.
TEST(OrlinRun, ScriptsKeepFilesAndDirectories) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tes_orlin_files_XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    const std::string script =
        "class Program {\n"
        "static void ReadInto(File f, string into) { f.Read(into, 2); Print(\"into \" + into); }\n"
        "static int Main() {\n"
        "    string dir = \"" + dir.string() + "\";\n"
        "    Directory.Create(dir + \"/sub\");\n"
        "    string path = dir + \"/out.txt\";\n"
        "    File.Delete(path);\n"
        "    File.AppendAllText(path, \"one \");\n"
        "    File.AppendAllText(path, \"two\");\n"
        "    File.WriteAllText(dir + \"/sub/deep.txt\", \"x\");\n"
        "    Print(File.ReadAllText(path) + \" \" + File.Exists(path).ToString());\n"
        "    File missing = File.OpenRead(dir + \"/missing\");\n"
        "    File opened = File.OpenRead(path);\n"
        "    bool moved = opened.Seek(4);\n"
        "    Print(missing.IsOpened.ToString() + \" \" + opened.Length.ToString() + \" \" + moved.ToString() + \" \" +\n"
        "          opened.Position.ToString());\n"
        "    string head = \"\";\n"
        "    int count = opened.Read(head, 3);\n"
        "    string kept = \"abcdef\";\n"
        "    string copy = kept;\n"
        "    bool back = opened.Seek(0);\n"
        "    int more = opened.Read(copy, 2);\n"
        "    Print(count.ToString() + \" \" + head + \" \" + more.ToString() + \" \" + copy + \" \" + kept);\n"
        "    bool again = opened.Seek(0);\n"
        "    ReadInto(opened, kept);\n"
        "    Print(\"kept \" + kept);\n"
        "    File short = File.OpenRead(dir + \"/sub/deep.txt\");\n"
        "    string padded = \"\";\n"
        "    int got = short.Read(padded, 10);\n"
        "    Print(got.ToString() + \" \" + padded.Len().ToString());\n"
        "    opened.Close();\n"
        "    string[] files = Directory.GetFiles(dir);\n"
        "    DateTime never = File.GetLastWriteTime(dir + \"/missing\");\n"
        "    Print(files.Len.ToString() + \" \" + never.Year.ToString() + \" \" + Directory.Exists(dir + \"/sub\").ToString());\n"
        "    DynLib none = DynLib.Load(dir + \"/none.so\");\n"
        "    return none == null ? 1 : 0; } }\n";
    for (const bool interpret : {true, false}) {
        if (!interpret && Interpreting()) continue;
        SCOPED_TRACE(interpret ? "interpreted" : "machine code");
        const ToolRun run = RunScript(script, interpret);
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("one two true\nfalse 7 true 4\n3 two 2 oncdef abcdef\ninto oncdef\nkept abcdef\n1 10\n2 1970 true\n1\n"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(dir.string() + "/none.so"), std::string::npos) << "the load failure names the path";
    }
    std::filesystem::remove_all(dir);
}

// "run --help" prints the options to standard output and succeeds; a run
// command line it does not know is refused with the usage.
TEST(OrlinRun, CommandLineOfRun) {
    const struct {
        const char* arguments;
        int status;
        std::vector<const char*> parts;
    } kLines[] = {
        {"run --help", 0, {"usage: tes_orlin run [--interpret] FILE\n", "  --interpret ", "  --help "}},
        {"run --fast x.or 2>&1", 2, {"usage: tes_orlin "}},
        {"run 2>&1", 2, {"usage: tes_orlin "}},
        {"run --help x.or 2>&1", 2, {"usage: tes_orlin "}},
    };
    for (const auto& line : kLines) {
        SCOPED_TRACE(line.arguments);
        const ToolRun run = RunToolCommand(std::string(TES_ORLIN_TOOL) + " " + line.arguments);
        EXPECT_EQ(run.status, line.status) << run.output;
        for (const char* part : line.parts) EXPECT_NE(run.output.find(part), std::string::npos) << part << "\n" << run.output;
    }
}

TEST(OrlinRun, TheInterpreterAndMachineCodePrintTheSameResult) {
    const char* fib = kCases[0].script;
    EXPECT_EQ(RunScript(fib, true).output, "196418\n");
    EXPECT_EQ(RunScript(fib, false).output, "196418\n");
}

namespace {

// The frames a failure's trace names, outermost first, with and without
// the passes: exactly the calls under way. Calls that returned before the
// failure (a static constructor's, a recursion's) left their return
// addresses below the live frames, where the failure's own calls do not
// write over all of them; a loop that went on in hot code in its one call
// is named once.
struct TraceCase {
    const char* name;
    const char* script;
    const char* failure;
    std::vector<std::string> frames;
};

const TraceCase kTraceCases[] = {
    {"ADivisionInACallee",
     "class Program {\n"
     "    static int Div(int a, int b) { return a / b; }\n"
     "    static int Main() { return Div(1, 0) + 1; }\n"
     "}\n",
     "fail: division by zero",
     {"Program::Main", "Program::Div"}},
    {"AfterAStaticConstructor",
     "class Box { int v; }\n"
     "class Program {\n"
     "    static Box shared = new Box();\n"
     "    static int Zero() { return 0; }\n"
     "    static int Main() { return shared.v / Zero(); }\n"
     "}\n",
     "fail: division by zero",
     {"Program::Main"}},
    {"AfterARecursionReturned",
     "class Box { int v; Box(int v) { this.v = v; } }\n"
     "class Program {\n"
     "    static int Deep(int n) {\n"
     "        if (n == 0) { Box b = new Box(3); return b.v; }\n"
     "        return Deep(n - 1) + 1; }\n"
     "    static int Div(int a, int b) { return a / b; }\n"
     "    static int Main() { int d = Deep(6); return Div(d, d - 9); }\n"
     "}\n",
     "fail: division by zero",
     {"Program::Main", "Program::Div"}},
    // A list's element outside its array (the array's length is the
    // list's capacity), or of no list: the copied indexer's failing way
    // calls the indexer, whose own frame fails.
    {"AListIndexAtItsCapacity",
     "class Program { static int Main() { List<int> l = new List<int>(); return l[8]; } }\n",
     "rangecheck fail",
     {"Program::Main", "List<int>::Index"}},
    {"ANegativeListIndex",
     "class Program { static int Main() { List<int> l = new List<int>(); int k = -1; return l[k]; } }\n",
     "rangecheck fail",
     {"Program::Main", "List<int>::Index"}},
    {"AStructListElementPastItsCapacity",
     "struct Dot { double x; double y; }\n"
     "class Program { static int Main() { List<Dot> l = new List<Dot>(); l[9].x = 1.0d; return 0; } }\n",
     "rangecheck fail",
     {"Program::Main", "List<Dot>::Refindex"}},
    {"AListStoreAtItsCapacity",
     "class Program { static int Main() { List<int> l = new List<int>(); l[8] = 1; return 0; } }\n",
     "rangecheck fail",
     {"Program::Main", "List<int>::Newindex"}},
    {"ANullList",
     "class Program { static int Main() { List<int> l = null; return l[0]; } }\n",
     "nullcheck fail",
     {"Program::Main"}},
    {"AListIndexAtItsCapacityInHotCode",
     "class Program {\n"
     "    static int Read(List<int> l) {\n"
     "        int t = 0;\n"
     "        for (int i = 0; i < 5000; i++) { t = t + l[i == 4990 ? 8 : i % 8]; }\n"
     "        return t; }\n"
     "    static int Main() { return Read(new List<int>()); }\n"
     "}\n",
     "rangecheck fail",
     {"Program::Main", "Program::Read", "List<int>::Index"}},
    {"InALoopThatWentOnInHotCode",
     "class Box { int v; }\n"
     "class Program {\n"
     "    static int Fail() {\n"
     "        Box b = new Box(); int t = 0;\n"
     "        for (int i = 0; i < 5000; i++) { if (i == 4990) { b = null; } t = t + b.v + 1; }\n"
     "        return t; }\n"
     "    static int CallsFail() { return Fail() + 1; }\n"
     "    static int Main() { return CallsFail(); }\n"
     "}\n",
     "nullcheck fail",
     {"Program::Main", "Program::CallsFail", "Program::Fail"}},
};

void PrintTo(const TraceCase& entry, std::ostream* out) {
    *out << entry.name;
}

// The function names of the trace after the failure's line.
std::vector<std::string> TracedFrames(const std::string& output, const std::string& failure) {
    std::vector<std::string> frames;
    const size_t at = output.find(failure + "\n");
    if (at == std::string::npos) return frames;
    static const std::regex frame(R"(^(?:[0-9:.]+: )?(\S+)\+0x[0-9a-f]+ line -1\+0$)");
    std::istringstream lines(output.substr(at + failure.size() + 1));
    std::smatch match;
    for (std::string line; std::getline(lines, line) && std::regex_match(line, match, frame);)
        frames.push_back(match[1]);
    return frames;
}

class FailureTraces : public ::testing::TestWithParam<TraceCase> {};

} // namespace

TEST_P(FailureTraces, NameTheCallsUnderWay) {
    if (Interpreting()) GTEST_SKIP() << "the machine code's trace";
    for (const char* environment : {"", "TES_ORLIN_OPT=0 "}) {
        const ToolRun run = RunScript(GetParam().script, false, false, environment);
        EXPECT_EQ(run.status, 1) << environment << run.output;
        EXPECT_EQ(TracedFrames(run.output, GetParam().failure), GetParam().frames)
            << environment << run.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Machine, FailureTraces, ::testing::ValuesIn(kTraceCases),
                         [](const ::testing::TestParamInfo<TraceCase>& info) {
                             return std::string(info.param.name);
                         });

// The interpreter's trace of a list's element outside its array: the
// indexer's frame at its line, then its callers' at theirs.
TEST(OrlinRun, AListIndexOutsideItsArrayFailsInTheIndexerUnderTheInterpreter) {
    const char* const script = "class Program {\n"
                               "    static int Read(List<int> l, int i) { return l[i]; }\n"
                               "    static int Main() {\n"
                               "        List<int> l = new List<int>();\n"
                               "        int t = 0;\n"
                               "        for (int i = 0; i < 50; i++) { t = t + Read(l, i % 8); }\n"
                               "        return t + Read(l, 8); }\n"
                               "}\n";
    const ToolRun run = RunScript(script, true);
    EXPECT_EQ(run.status, 1) << run.output;
    const size_t at = run.output.find("rangecheck fail\n");
    ASSERT_NE(at, std::string::npos) << run.output;
    static const std::regex time(R"((^|\n)[0-9:.]+: )");
    EXPECT_EQ(std::regex_replace(run.output.substr(at), time, "$1"),
              "rangecheck fail\n List<int>::Index(int):82\n Program::Read(List<int>,int):2\n Program::Main():7\n");
}
