// A player command called with a flags table against the same work done by
// a plain registered C function: 1,000,000 calls a side from one Lua loop,
// each passing {flags=1, clear=true} (createScreenshot with the clear flag,
// which without a renderer stops after reading its flag; the C function
// checks the table's "flags" and reads "clear" into the same kind of
// variable). Goal: the command at most 5 times slower.

#include <benchmark/benchmark.h>

#include "PairedBench.h"
#include "data/schema/TTessarlineGame.h"
#include "game/actions/commands/PlayerCommands.h"
#include "lua/CommandSystem.h"
#include "lua/LuaApi.h"
#include "lua/LuaState.h"
#include "platform/Log.h"

namespace {

const int kFlagCalls = QuickSize(1000000, 50000);

const char* const kFlagLoop = R"(
local f, calls = ...
for i = 1, calls do f({flags=1, clear=true}) end
return calls
)";

bool plainClear = false;

// The baseline: what the command's entry does with the flags table, by hand.
int PlainFlags(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    if (lua_getfield(L, 1, "flags") == LUA_TNIL) return luaL_error(L, "no flags");
    lua_getfield(L, 1, "clear");
    plainClear = lua_toboolean(L, -1) != 0;
    lua_pop(L, 2);
    return 0;
}

class TPlayerCommandBench {
public:
    TPlayerCommandBench() {
        SetLogLevel(0);
        InitScriptCommands(&m_root, L"", L"");
        L = EngineLuaState();
        lua_register(L, "plainFlags", PlainFlags);
        luaL_loadstring(L, kFlagLoop);
        loop = luaL_ref(L, LUA_REGISTRYINDEX);
    }
    ~TPlayerCommandBench() {
        ShutdownCommandSystem();
        SetLogLevel(3);
    }

    bool Calls(const char* function) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, loop);
        lua_getglobal(L, function);
        lua_pushinteger(L, kFlagCalls);
        const bool right = lua_pcall(L, 2, 1, 0) == LUA_OK && lua_tointeger(L, -1) == kFlagCalls;
        lua_settop(L, 0);
        return right;
    }

    lua_State* L = nullptr;
    int loop = 0;

private:
    TTessarlineGame m_root;
};

void BM_FlagsCommandAgainstCFunction(benchmark::State& state) {
    TPlayerCommandBench bench;
    for (auto _ : state)
        ComparePaired(state, "createScreenshot({flags=1, clear=true}) / plain C function",
                      {"command", [&] { return bench.Calls("createScreenshot"); }},
                      {"plain", [&] { return bench.Calls("plainFlags") && plainClear; }});
}

BENCHMARK(BM_FlagsCommandAgainstCFunction)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
