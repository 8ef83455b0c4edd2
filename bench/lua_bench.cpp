// The object userdata against plain Lua, in one state:
// - reading obj.SceneName through the userdata's __index against t.SceneName
//   on a plain table holding the same value, 2,000,000 reads in a Lua loop
//   that counts the non-nil results (goal: at most 20 times slower);
// - pushing the same object 1,000,000 times through PushObject against the
//   bare registry read it comes down to once the userdata exists.

#include <benchmark/benchmark.h>

#include "PairedBench.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "lua/LuaApi.h"
#include "lua/LuaEnvironment.h"
#include "lua/LuaState.h"
#include "lua/ObjectUserdata.h"
#include "platform/Log.h"

namespace {

constexpr int kReads = 2000000;
constexpr int kPushes = 1000000;

const char* const kReadLoop = R"(
local source, reads = ...
local n = 0
for i = 1, reads do
    if source.SceneName ~= nil then n = n + 1 end
end
return n
)";

// Runs the read loop over the global named source; true when every read counted.
bool Reads(lua_State* L, int loop, const char* source) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, loop);
    lua_getglobal(L, source);
    lua_pushinteger(L, kReads);
    lua_call(L, 2, 1);
    bool counted = lua_tointeger(L, -1) == kReads;
    lua_pop(L, 1);
    return counted;
}

// Pushes kPushes times; true when every push gave the userdata.
template <class Push> bool Pushes(lua_State* L, Push&& push) {
    bool all = true;
    for (int i = 0; i < kPushes; ++i) {
        push();
        all &= lua_isuserdata(L, -1) != 0;
        lua_pop(L, 1);
    }
    return all;
}

void BM_LuaObjectUserdata(benchmark::State& state) {
    SetLogLevel(0);
    TTessarlineGame root;
    TTesObjRef hall = root.CreateObject(eScenes, TTesObjRef(), -1, false);
    TTesObjRef title = root.CreateObject(eTexts, TTesObjRef(), -1, false);
    hall->SetLinkFieldEx(xn::SceneName, title.GetRef(), false);
    SetupLuaEnvironment(&root, L"", L"");
    lua_State* L = EngineLuaState();
    LuaPushObject(L, hall);
    lua_setglobal(L, "obj");
    luaL_dostring(L, "t = {SceneName = obj.SceneName}");
    luaL_loadstring(L, kReadLoop);
    int loop = luaL_ref(L, LUA_REGISTRYINDEX);

    for (auto _ : state) {
        ComparePaired(state, "obj.SceneName userdata / plain table",
                      {"userdata", [&] { return Reads(L, loop, "obj"); }},
                      {"table", [&] { return Reads(L, loop, "t"); }});
        int ref = hall->GetScriptRef();
        ComparePaired(
            state, "PushObject / registry read",
            {"PushObject", [&] { return Pushes(L, [&] { PushObject(L, hall.Get()); }); }},
            {"registry", [&] { return Pushes(L, [&] { lua_rawgeti(L, LUA_REGISTRYINDEX, ref); }); }});
    }
    CloseLuaState();
    SetLogLevel(3);
}

BENCHMARK(BM_LuaObjectUserdata)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
