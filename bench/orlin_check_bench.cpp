// The checker against Lua's own compiler: a generated unit of 200 classes
// (chains of bases, an interface, variables, overloads and overrides) taken
// through the class passes, and a unit of 1,000 lines of function bodies
// (20 classes of 5 methods with loops, calls and strings) checked whole,
// each from its freshly built tree, against luaL_loadbuffer of Lua text of
// the same number of bytes. Building the tree and freeing it are not timed.
// The checks alone are reported only; the same 1,000 lines checked, emitted
// and linked as machine code (CompileClass per class, generation included)
// have the goal: at most 10 times luaL_loadbuffer. That is the first tier
// of code, as a game's scripts get it; a function gets every pass when it
// turns hot (orlin_vs_lua_bench.cpp times that code).

#include <benchmark/benchmark.h>

#include "PairedBench.h"
#include "lua/LuaApi.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/CompileContext.h"
#include "orlin/analysis/CompileResult.h"
#include "orlin/analysis/UnitPasses.h"
#include "orlin/codegen/CompileClass.h"
#include "orlin/codegen/RegisterEngineApi.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/codegen/ScriptWorld.h"
#include "orlin/frontend/OrlinSyntaxTree.h"
#include "platform/Log.h"

#include <deque>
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

std::string LuaOfSize(size_t bytes) {
    std::string script = "local Shapes = {}\n";
    for (int n = 0; script.size() < bytes; ++n) {
        const std::string i = std::to_string(n);
        script += "function Shapes.area" + i + "(w, scale)\n  local label = \"shape\"\n  if w > " + i +
                  " then return w * scale else return 0 end\nend\n";
    }
    return script + "return Shapes\n";
}

} // namespace

namespace {

// What the checks leave for the compiler, and the classes they made.
struct TCheckedRun {
    std::unique_ptr<CompileContext> context;
    std::optional<CompileResult> unit;
    std::vector<std::unique_ptr<ClassDef>> made;
};

// The classes of the unit and those the checks made, each compiled and
// linked as machine code; false when one was refused.
bool CompileChecked(TCheckedRun& run) {
    CompileUnit code;
    for (ClassDef* found : run.unit->classes)
        if (!CompileClass(*found, code)) return false;
    for (const std::unique_ptr<ClassDef>& made : run.made)
        if (!CompileClass(*made, code)) return false;
    return true;
}

// Parses outside the clock, checks the unit's classes on it (and with
// `compile` emits and links them), and compares with luaL_loadbuffer of Lua
// text of the same size; `checked` tells a right result from the checked
// unit.
void CompareCheckWithLuaLoad(benchmark::State& state, const char* label, const std::string& orlin,
                             const std::function<bool(const CompileResult&)>& checked, bool compile = false) {
    SetLogLevel(0);
    RegisterEngineApi();
    const std::string lua = LuaOfSize(orlin.size());
    lua_State* L = luaL_newstate();
    const int32_t interpretation = ScriptInterpretation();
    SetScriptInterpretation(0);
    // Compiled classes stay alive while their code may still be named in
    // the process's tables: every run's are kept, in place, until the end.
    std::deque<TCheckedRun> runs;
    const TPairSide check{compile ? "compile" : "check",
                          [&] {
                              TCheckedRun& run = runs.back();
                              run.made = CheckUnitClasses(*run.unit, *run.context);
                              return !compile || (run.context->errors.empty() && CompileChecked(run));
                          },
                          [&] {
                              if (!compile) runs.clear();
                              TCheckedRun& run = runs.emplace_back();
                              run.context = std::make_unique<CompileContext>();
                              run.unit = BuildSyntaxTree(orlin, OrlinUnitRule::CompileUnit, *run.context);
                          },
                          [&] {
                              const TCheckedRun& run = runs.back();
                              return run.unit.has_value() && run.context->errors.empty() && checked(*run.unit);
                          }};
    const TPairSide load{"luaL_loadbuffer", [&] {
                             const bool loaded = luaL_loadbuffer(L, lua.data(), lua.size(), "=bench") == LUA_OK;
                             lua_settop(L, 0);
                             return loaded;
                         }};
    for (auto _ : state)
        ComparePaired(state, label, check, load);
    runs.clear();
    lua_close(L);
    SetScriptInterpretation(interpretation);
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

void BM_OrlinCompileAgainstLuaLoad(benchmark::State& state) {
    CompareCheckWithLuaLoad(
        state, "Orlin check + emit + link of 1,000 lines / luaL_loadbuffer of as many bytes (goal <= 10)", BodyUnit(),
        [](const CompileResult& unit) { return unit.classes.size() == kBodyClasses; }, true);
}
BENCHMARK(BM_OrlinCompileAgainstLuaLoad)->Iterations(1)->Unit(benchmark::kMillisecond);
