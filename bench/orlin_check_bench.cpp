// The checker against Lua's own compiler: a generated unit of 200 classes
// (chains of bases, an interface, variables, overloads and overrides) taken
// through the class passes, and a unit of 1,000 lines of function bodies
// (20 classes of 5 methods with loops, calls and strings) checked whole,
// each from its freshly built tree, against luaL_loadbuffer of Lua text of
// the same number of bytes. Building the tree and freeing it are not timed.
// The checks alone are reported only. Real text has the goal: the script
// benchmark's kernels (orlin_vs_lua_bench.cpp) in one text, their classes
// renamed for every compile, from the text to linked machine code (parse,
// class passes, emission and link, each step's time printed) at most 20
// times luaL_loadbuffer of their Lua twins in one text. That is the first
// tier of code, as a game's scripts get it; a function gets every pass when
// it turns hot (orlin_vs_lua_bench.cpp times that code).

#include <benchmark/benchmark.h>

#include "LuaOfSize.h"
#include "OrlinLuaKernels.h"
#include "PairedBench.h"
#include "lua/LuaApi.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/CompileResult.h"
#include "orlin/analysis/UnitPasses.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/RegisterEngineApi.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/codegen/ScriptWorld.h"
#include "orlin/codegen/SourceCompilation.h"
#include "orlin/frontend/OrlinSyntaxTree.h"
#include "orlin/library/LibraryUnits.h"
#include "platform/Log.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

constexpr int kCheckedClasses = 200;

std::string CheckedClass(int n) {
    const std::string i = std::to_string(n);
    // Chains of ten classes: member tables repeat their bases' members.
    const std::string base = n % 10 == 0 ? "Shape" : "Shape" + std::to_string(n - 1);
    std::string text = "class Shape" + i + " : " + base + ", IArea {\n";
    text += "    int width" + i + ";\n";
    text += "    float scale" + i + " = 1.5;\n";
    text += "    var label" + i + " = \"shape\";\n";
    // A base with a written constructor needs its call.
    const std::string baseCall = n % 10 == 0 ? "" : " : " + base + "(w)";
    text += "    Shape" + i + "(int w)" + baseCall + " { width" + i + " = w; }\n";
    // An override of an override is refused: only a chain's first overrides.
    if (n % 10 == 0) text += "    override int Area() { return width" + i + "; }\n";
    else text += "    int Size" + i + "() { return width" + i + "; }\n";
    text += "    int Grow(int by) { return by; }\n";
    text += "    int Grow(string by) { return 0; }\n";
    text += "    virtual int Corners" + i + "() { return 4; }\n";
    return text + "}\n";
}

std::string CheckedUnit() {
    std::string script = "interface IArea { int Area(); }\n"
                         "class Shape { int id; virtual int Area() { return 0; } }\n";
    for (int n = 0; n < kCheckedClasses; ++n) script += CheckedClass(n);
    return script;
}

constexpr int kBodyClasses = 20;

// Ten lines a method: a loop over an array, a counting loop, a branch,
// calls of its own class's methods and an interpolated string.
std::string BodyMethod(int n, int m) {
    const std::string i = std::to_string(m);
    std::string text = "    int Step" + i + "(int[] items, int limit) {\n";
    text += "        int total = 0;\n";
    text += "        for item in items { total = total + item * " + i + "; }\n";
    text += "        for (int k = 0; k < limit; k++) { total = total + Twice(k); }\n";
    text += "        string label = \"step ${total} of ${limit}\";\n";
    text += "        if (total > limit) { total = total - limit; } else { total = total + 1; }\n";
    text += "        while (total > 100) { total = total / 2; }\n";
    text += "        count" + std::to_string(n) + " = total;\n";
    text += "        return total + label.Len();\n";
    return text + "    }\n";
}

std::string BodyUnit() {
    std::string script;
    for (int n = 0; n < kBodyClasses; ++n) {
        script += "class Worker" + std::to_string(n) + " {\n";
        script += "    int count" + std::to_string(n) + ";\n";
        script += "    int Twice(int a) { return a + a; }\n";
        for (int m = 0; m < 5; ++m) script += BodyMethod(n, m);
        script += "}\n";
    }
    return script;
}

} // namespace

namespace {

// What the checks leave for the compiler, and the classes they made.
struct TCheckedRun {
    std::unique_ptr<CompileContext> context;
    std::optional<CompileResult> unit;
    std::vector<std::unique_ptr<ClassDef>> made;
};

// Parses outside the clock, checks the unit's classes on it, and compares
// with luaL_loadbuffer of Lua text of the same size; `checked` tells a right
// result from the checked unit.
void CompareCheckWithLuaLoad(benchmark::State& state, const char* label, const std::string& orlin,
                             const std::function<bool(const CompileResult&)>& checked) {
    SetLogLevel(0);
    RegisterEngineApi();
    const std::string lua = LuaOfSize(orlin.size());
    lua_State* L = luaL_newstate();
    std::optional<TCheckedRun> run;
    const TPairSide check{"check",
                          [&] {
                              run->made = CheckUnitClasses(*run->unit, *run->context);
                              return true;
                          },
                          [&] {
                              run.reset();
                              run.emplace();
                              run->context = std::make_unique<CompileContext>();
                              run->unit = BuildSyntaxTree(orlin, OrlinUnitRule::CompileUnit, *run->context);
                          },
                          [&] {
                              return run->unit.has_value() && run->context->errors.empty() && checked(*run->unit);
                          }};
    const TPairSide load{"luaL_loadbuffer", [&] {
                             const bool loaded = luaL_loadbuffer(L, lua.data(), lua.size(), "=bench") == LUA_OK;
                             lua_settop(L, 0);
                             return loaded;
                         }};
    for (auto _ : state)
        ComparePaired(state, label, check, load);
    run.reset();
    lua_close(L);
    SetLogLevel(3);
}

} // namespace

void BM_OrlinClassPassesAgainstLuaLoad(benchmark::State& state) {
    CompareCheckWithLuaLoad(state, "Orlin class passes of 200 classes / luaL_loadbuffer of as many bytes (reported)",
                            CheckedUnit(), [](const CompileResult& unit) {
                                return unit.classes.size() == kCheckedClasses + 2 &&
                                       unit.classes.back()->objectSize > 0;
                            });
}
BENCHMARK(BM_OrlinClassPassesAgainstLuaLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OrlinBodyCheckAgainstLuaLoad(benchmark::State& state) {
    CompareCheckWithLuaLoad(state, "Orlin check of 1,000 lines of bodies / luaL_loadbuffer of as many bytes (reported)",
                            BodyUnit(), [](const CompileResult& unit) {
                                return unit.classes.size() == kBodyClasses;
                            });
}
BENCHMARK(BM_OrlinBodyCheckAgainstLuaLoad)->Iterations(1)->Unit(benchmark::kMillisecond);

namespace {

// The kernels' Lua chunks in one text, each the body of a function of its
// own, as their Orlin classes are in one text.
std::string KernelsLua(const std::vector<TOrlinLuaKernel>& kernels) {
    std::string text;
    for (size_t i = 0; i < kernels.size(); ++i)
        text += "local function kernel" + std::to_string(i) + "()\n" + kernels[i].lua + "\nend\n";
    return text;
}

// The seconds of each step of one compile.
struct TCompileTimes {
    double parse = 0, check = 0, emit = 0, link = 0;
};

double MedianMs(std::vector<TCompileTimes> runs, double TCompileTimes::*step) {
    std::vector<double> values;
    for (const TCompileTimes& run : runs) values.push_back(run.*step * 1e3);
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

void BM_OrlinCompileAgainstLuaLoad(benchmark::State& state) {
    SetLogLevel(0);
    const int32_t interpretation = ScriptInterpretation();
    SetScriptInterpretation(0);
    LoadScriptLibrary();
    const std::vector<TOrlinLuaKernel> kernels = OrlinLuaKernels();
    std::string orlin;
    for (const TOrlinLuaKernel& kernel : kernels) orlin += kernel.script;
    const std::string lua = KernelsLua(kernels);
    lua_State* L = luaL_newstate();
    int compiles = 0;
    std::string text;
    std::vector<TCompileTimes> times;
    const TPairSide compile{"compile",
                            [&] {
                                TCompileTimes taken;
                                const auto started = std::chrono::steady_clock::now();
                                ParsedScript parsed = ParseScriptSource(text);
                                taken.parse = std::chrono::duration<double>(std::chrono::steady_clock::now() - started)
                                                  .count();
                                if (parsed.Empty() || !CompileParsedUnit(parsed, text)) return false;
                                taken.check = LastCompileSteps().check;
                                taken.emit = LastCompileSteps().emit;
                                taken.link = LastCompileSteps().link;
                                times.push_back(taken);
                                return LastCompiledGameClasses().size() >= kernels.size();
                            },
                            [&] { text = WithRenamedTypes(orlin, "Round" + std::to_string(++compiles)); }};
    const TPairSide load{"luaL_loadbuffer", [&] {
                             const bool loaded = luaL_loadbuffer(L, lua.data(), lua.size(), "=bench") == LUA_OK;
                             lua_settop(L, 0);
                             return loaded;
                         }};
    for (auto _ : state) {
        const TPairResult result = RunPaired(compile, load);
        // The untimed first run of each side is no round.
        if (!times.empty()) times.erase(times.begin());
        SetLogLevel(3);
        if (!ReportPaired(state, "Orlin text to linked code of the script benchmark's kernels / luaL_loadbuffer of "
                                 "their Lua (goal <= 20)",
                          result))
            break;
        std::printf("  steps (median ms): parse %.3f, class passes %.3f, emission %.3f, link %.3f\n",
                    MedianMs(times, &TCompileTimes::parse), MedianMs(times, &TCompileTimes::check),
                    MedianMs(times, &TCompileTimes::emit), MedianMs(times, &TCompileTimes::link));
        std::fflush(stdout);
    }
    lua_close(L);
    SetScriptInterpretation(interpretation);
    SetLogLevel(3);
}
BENCHMARK(BM_OrlinCompileAgainstLuaLoad)->Iterations(1)->Unit(benchmark::kMillisecond);
