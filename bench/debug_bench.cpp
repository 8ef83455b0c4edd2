// What the debugger costs a game that runs without stopping:
// - a Lua loop of 1,000,000 iterations with the debug hook installed as the
//   handshake installs it and 5 breakpoints in other scripts, against the
//   same loop without the hook, in one state (goal: at most 4 times slower);
//   against an empty hook taking the same events, which shows what the
//   debugger adds to what Lua's count events cost; and what an empty hook
//   taking line events costs, which Lua checks every instruction for;
// - 1,000,000 pairs of profiler zones as the engine brackets its work, with
//   the frame profiler off, against as many pairs of calls of an empty
//   function through a pointer (goal: at most 1.5 times slower).
//
// Timings worth reading come from an optimised build:
// scripts/build-debug-bench.sh builds and runs this file alone.

#include <benchmark/benchmark.h>

#include "PairedBench.h"
#include "debug/DebuggerState.h"
#include "debug/LuaDebugging.h"
#include "debug/TDebugClient.h"
#include "lua/LuaApi.h"
#include "lua/LuaHooks.h"

#include <cstring>

namespace {

constexpr int kIterations = 1000000;
constexpr int kZonePairs = 1000000;

const char* const kLoop = R"(
local iterations = ...
local n = 0
for i = 1, iterations do
    n = n + i % 7
end
return n
)";

// Runs the loop once; true when it counted every iteration.
bool RunLoop(lua_State* L, int loop) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, loop);
    lua_pushinteger(L, kIterations);
    if (lua_pcall(L, 1, 1, 0) != LUA_OK) return false;
    // The sum of i % 7: 21 for each full cycle of 7, then 1 + 2 + ... for the rest.
    const lua_Integer rest = kIterations % 7;
    const bool right = lua_tointeger(L, -1) == kIterations / 7 * 21 + rest * (rest + 1) / 2;
    lua_pop(L, 1);
    return right;
}

void BM_LuaLoopWithDebugHook(benchmark::State& state) {
    Debugger() = TDebuggerState();
    // On lines the loop runs too, but in other scripts: its line events stay off.
    Debugger().breakpoints.Add("(8,2);2;(8,3);3;(8,4);4;(30,5);3;(30,6);4;");
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaL_loadbufferx(L, kLoop, std::strlen(kLoop), "(8,1)", "t");
    const int loop = luaL_ref(L, LUA_REGISTRYINDEX);
    const auto hooked = [L] { InstallLuaDebugHook(L); };
    const auto plain = [L] { lua_sethook(L, nullptr, 0, 0); };
    const auto emptyHook = [L](int events) {
        return [L, events] {
            lua_sethook(
                L, [](lua_State*, lua_Debug*) {}, events, 10000);
        };
    };
    // The events the debugger takes while nothing can stop in the running script.
    const auto empty = emptyHook(LUA_MASKCALL | LUA_MASKRET | LUA_MASKCOUNT);
    const auto lines = emptyHook(LUA_MASKCALL | LUA_MASKRET | LUA_MASKLINE);
    const auto run = [&] { return RunLoop(L, loop); };
    for (auto _ : state) {
        ComparePaired(state, "loop with the hook and 5 breakpoints / without", {"hooked", run, hooked},
                      {"plain", run, plain});
        ComparePaired(state, "loop with the hook and 5 breakpoints / with an empty hook on the same events",
                      {"hooked", run, hooked}, {"empty hook", run, empty});
        ComparePaired(state, "loop with an empty hook on line events / without", {"line hook", run, lines},
                      {"plain", run, plain});
    }
    lua_close(L);
    Debugger() = TDebuggerState();
}

BENCHMARK(BM_LuaLoopWithDebugHook)->Iterations(1)->Unit(benchmark::kMillisecond);

void EmptyZoneCall(int32_t, const char*, int32_t) {}

void BM_ProfilerZonesOff(benchmark::State& state) {
    FrameProfilerOn = false;
    InstallDebuggerHooks();
    // Volatile: the compiler may not see that the function does nothing.
    void (*volatile empty)(int32_t, const char*, int32_t) = EmptyZoneCall;
    const auto zones = [] {
        for (int i = 0; i < kZonePairs; ++i) {
            ProfilerBeginZone(4, "Animations", -1);
            ProfilerEndZone(4, -1);
        }
        return true;
    };
    const auto calls = [empty] {
        for (int i = 0; i < kZonePairs; ++i) {
            empty(4, "Animations", -1);
            empty(4, nullptr, -1);
        }
        return true;
    };
    for (auto _ : state)
        ComparePaired(state, "zone pairs, profiler off / empty calls through a pointer", {"zones", zones},
                      {"pointer calls", calls});
}

BENCHMARK(BM_ProfilerZonesOff)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
