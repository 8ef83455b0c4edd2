// The command layer's two call paths against plain Lua, in one state:
// - CallLuaHook with two int arguments and one expected int result against
//   lua_pcall of the same function from a registry reference, reading the
//   int back (goal: at most 2 times slower), 200,000 calls each;
// - getTime() called from a Lua loop against a plain C function returning an
//   integer, called from the same loop (goal: at most 10 times slower),
//   200,000 calls each.
// Seven interleaved repetitions; the ratio is the median of the per-repetition
// ratios, with the lowest and highest.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "BenchRatio.h"
#include "data/schema/TTessarlineGame.h"
#include "lua/CommandSystem.h"
#include "lua/LuaApi.h"
#include "lua/LuaState.h"
#include "lua/ScriptHooks.h"
#include "lua/TScriptValue.h"
#include "platform/Log.h"

namespace {

constexpr int kRepetitions = 7;
constexpr int kCalls = 200000;

const char* const kCallLoop = R"(
local f, calls = ...
local sum = 0
for i = 1, calls do sum = sum + f() end
return sum
)";

int PlainInteger(lua_State* L) {
    lua_pushinteger(L, 1);
    return 1;
}

double TimedLoop(lua_State* L, int loop, const char* function) {
    return ElapsedNanoseconds([&] {
        lua_rawgeti(L, LUA_REGISTRYINDEX, loop);
        lua_getglobal(L, function);
        lua_pushinteger(L, kCalls);
        lua_call(L, 2, 1);
        if (!lua_isinteger(L, -1) || lua_tointeger(L, -1) < 0) std::abort();
        lua_pop(L, 1);
    });
}

double TimedHooks(TScriptValue& a, TScriptValue& b) {
    return ElapsedNanoseconds([&] {
        for (int i = 0; i < kCalls; ++i) {
            TScriptValue result;
            result.Reset(kScriptInt);
            const TScriptValue* arguments[] = {&a, &b};
            TScriptValue* results[] = {&result};
            if (!CallLuaHook("add", arguments, results) || result.GetInt() != 5) std::abort();
        }
    });
}

double TimedReferenceCalls(lua_State* L, int reference) {
    return ElapsedNanoseconds([&] {
        for (int i = 0; i < kCalls; ++i) {
            lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
            lua_pushinteger(L, 2);
            lua_pushinteger(L, 3);
            if (lua_pcall(L, 2, 1, 0) != LUA_OK || lua_tointeger(L, -1) != 5) std::abort();
            lua_pop(L, 1);
        }
    });
}

void BM_LuaCommands(benchmark::State& state) {
    SetLogLevel(0);
    TTessarlineGame root;
    InitCommandSystem(&root, L"", L"");
    lua_State* L = EngineLuaState();
    luaL_dostring(L, "function add(a, b) return a + b end");
    lua_getglobal(L, "add");
    int reference = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_register(L, "plainInteger", PlainInteger);
    luaL_loadstring(L, kCallLoop);
    int loop = luaL_ref(L, LUA_REGISTRYINDEX);
    TScriptValue a, b;
    a.SetInt(2);
    b.SetInt(3);

    for (auto _ : state) {
        TBenchRatio hooks = InterleavedRatio(
            kRepetitions, [&] { return TimedHooks(a, b); },
            [&] { return TimedReferenceCalls(L, reference); });
        ReportRatio(state, "hook_vs_pcall", hooks, kCalls);
        TBenchRatio times = InterleavedRatio(
            kRepetitions, [&] { return TimedLoop(L, loop, "getTime"); },
            [&] { return TimedLoop(L, loop, "plainInteger"); });
        ReportRatio(state, "getTime_vs_c_function", times, kCalls);
    }
    ShutdownCommandSystem();
    SetLogLevel(3);
}

BENCHMARK(BM_LuaCommands)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
