// Compiled script code against Lua 5.4: fib(27) written in the engine's
// script language, checked, emitted and run through a guarded call, under
// the interpreter and as machine code, against the same function in Lua in
// the same run. The reported ratio is Orlin time / Lua time: the
// interpreter's goal of Lua / Orlin >= 0.5 is a ratio of at most 2, machine
// code's goal of Lua / Orlin >= 5 a ratio of at most 0.2.

#include <benchmark/benchmark.h>

#include "OrlinCheck.h"
#include "PairedBench.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/BodyEmitter.h"
#include "orlin/codegen/ScriptGuard.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/codegen/ScriptWorld.h"

#include <lua.hpp>

namespace {

constexpr int64_t kFibResult = 196418;

const char kFibScript[] = "class FibBench {\n"
                          "    static int Fib(int n) { if (n < 2) { return n; } return Fib(n - 1) + Fib(n - 2); }\n"
                          "    static int Main() { return Fib(27); }\n"
                          "}\n";

// FibBench.Main compiled and linked; null when the script was refused.
FunctionDef* CompileFib(OrlinCheckedUnit& checked) {
    if (!checked.messages.empty()) return nullptr;
    ClassDef* owner = checked.Class("FibBench");
    if (!owner) return nullptr;
    CompileUnit unit;
    FunctionDef* main = nullptr;
    for (FunctionDef* method : owner->methods) {
        if (!EmitFunctionBody(unit, method, nullptr)) return nullptr;
        if (method->name == InternSymbol("Main")) main = method;
    }
    unit.FinishAndLink();
    return main;
}

void Fib27AgainstLua(benchmark::State& state, bool interpret, const char* label) {
    const int32_t interpretation = ScriptInterpretation();
    SetScriptInterpretation(interpret ? 1 : 0);
    OrlinCheckedUnit checked = CheckOrlinUnit(kFibScript);
    FunctionDef* main = CompileFib(checked);
    if (!main) {
        state.SkipWithError("the script was refused");
        SetScriptInterpretation(interpretation);
        return;
    }
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaL_dostring(L, "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end "
                     "return function() return fib(27) end");
    const int luaMain = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : state) {
        const TPairResult result = RunPaired(
            {"Orlin", [&] { return CallCompiledFunction(main) == kFibResult; }},
            {"Lua",
             [&] {
                 lua_rawgeti(L, LUA_REGISTRYINDEX, luaMain);
                 if (lua_pcall(L, 0, 1, 0) != LUA_OK) return false;
                 const bool right = lua_tointeger(L, -1) == kFibResult;
                 lua_pop(L, 1);
                 return right;
             }},
            5);
        ReportPaired(state, label, result);
    }
    lua_close(L);
    SetScriptInterpretation(interpretation);
}
void BM_OrlinFib27AgainstLua(benchmark::State& state) { Fib27AgainstLua(state, true, "fib(27) Orlin interpreted / Lua"); }
BENCHMARK(BM_OrlinFib27AgainstLua)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OrlinNativeFib27AgainstLua(benchmark::State& state) {
    Fib27AgainstLua(state, false, "fib(27) Orlin machine code / Lua");
}
BENCHMARK(BM_OrlinNativeFib27AgainstLua)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
