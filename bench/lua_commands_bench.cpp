// The command layer's two call paths against plain Lua, in one state:
// - CallLuaHook with two int arguments and one expected int result against
//   what it must do in plain Lua: the global function and the script error
//   handler ("debugfunc") looked up by name, lua_pcall through the handler,
//   the int read back (goal: at most 1.5 times slower), 200,000 calls a side;
//   and against lua_pcall of a registry reference with no handler (no goal:
//   it looks up nothing);
// - getTime() called from a Lua loop against a plain C function returning an
//   integer, called from the same loop (goal: at most 10 times slower),
//   200,000 calls a side.

#include <benchmark/benchmark.h>

#include "PairedBench.h"
#include "data/schema/TTessarlineGame.h"
#include "lua/CommandSystem.h"
#include "lua/LuaApi.h"
#include "lua/LuaState.h"
#include "lua/ScriptHooks.h"
#include "lua/TScriptValue.h"
#include "platform/Log.h"

namespace {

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

// The game's command system over an empty game, with the hook "add".
class TCommandBench {
public:
    TCommandBench() {
        SetLogLevel(0);
        InitCommandSystem(&m_root, L"", L"");
        L = EngineLuaState();
        luaL_dostring(L, "function add(a, b) return a + b end");
        lua_getglobal(L, "add");
        reference = luaL_ref(L, LUA_REGISTRYINDEX);
        lua_register(L, "plainInteger", PlainInteger);
        luaL_loadstring(L, kCallLoop);
        loop = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    ~TCommandBench() {
        ShutdownCommandSystem();
        SetLogLevel(3);
    }

    lua_State* L = nullptr;
    int reference = 0;
    int loop = 0;

private:
    TTessarlineGame m_root;
};

// Calls the function from the loop kCalls times; true when every call gave
// an integer.
bool CallLoop(lua_State* L, int loop, const char* function) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, loop);
    lua_getglobal(L, function);
    lua_pushinteger(L, kCalls);
    lua_call(L, 2, 1);
    const bool right = lua_isinteger(L, -1) && lua_tointeger(L, -1) >= 0;
    lua_pop(L, 1);
    return right;
}

bool Hooks() {
    TScriptValue a, b;
    a.SetInt(2);
    b.SetInt(3);
    const TScriptValue* arguments[] = {&a, &b};
    bool right = true;
    for (int i = 0; i < kCalls; ++i) {
        TScriptValue result;
        result.Reset(kScriptInt);
        TScriptValue* results[] = {&result};
        right &= CallLuaHook("add", arguments, results) && result.GetInt() == 5;
    }
    return right;
}

bool ReferenceCalls(lua_State* L, int reference) {
    bool right = true;
    for (int i = 0; i < kCalls; ++i) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, reference);
        lua_pushinteger(L, 2);
        lua_pushinteger(L, 3);
        right &= lua_pcall(L, 2, 1, 0) == LUA_OK && lua_tointeger(L, -1) == 5;
        lua_pop(L, 1);
    }
    return right;
}

bool NamedCallsWithHandler(lua_State* L) {
    bool right = true;
    for (int i = 0; i < kCalls; ++i) {
        const bool handled = lua_getglobal(L, "debugfunc") == LUA_TFUNCTION;
        lua_getglobal(L, "add");
        lua_pushinteger(L, 2);
        lua_pushinteger(L, 3);
        right &= handled && lua_pcall(L, 2, 1, -4) == LUA_OK && lua_tointeger(L, -1) == 5;
        lua_pop(L, 2);
    }
    return right;
}

void BM_CallLuaHookAgainstNamedPcall(benchmark::State& state) {
    TCommandBench bench;
    for (auto _ : state)
        ComparePaired(state, "CallLuaHook / lua_pcall by name through the error handler",
                      {"hook", [&] { return Hooks(); }},
                      {"pcall", [&] { return NamedCallsWithHandler(bench.L); }});
}

void BM_CallLuaHookAgainstPcall(benchmark::State& state) {
    TCommandBench bench;
    for (auto _ : state)
        ComparePaired(state, "CallLuaHook / lua_pcall of a reference", {"hook", [&] { return Hooks(); }},
                      {"pcall", [&] { return ReferenceCalls(bench.L, bench.reference); }});
}

void BM_GetTimeAgainstCFunction(benchmark::State& state) {
    TCommandBench bench;
    for (auto _ : state)
        ComparePaired(state, "getTime() / plain C function",
                      {"getTime", [&] { return CallLoop(bench.L, bench.loop, "getTime"); }},
                      {"plain", [&] { return CallLoop(bench.L, bench.loop, "plainInteger"); }});
}

BENCHMARK(BM_CallLuaHookAgainstNamedPcall)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CallLuaHookAgainstPcall)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GetTimeAgainstCFunction)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
