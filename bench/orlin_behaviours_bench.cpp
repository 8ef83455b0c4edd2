// One frame of script behaviours: Update dispatched to 1,000 script
// behaviour objects through their engine adapters against 1,000 calls of an
// empty C++ virtual function, as machine code (the player's mode, goal 3)
// and interpreted (the debugger's mode, also against Lua, goal 1); and a
// guarded call of an empty script function against a direct C call (goal
// 20 ns a call, machine code).

#include <benchmark/benchmark.h>

#include "PairedBench.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/BehaviourAdapters.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/ScriptClassConstruction.h"
#include "orlin/codegen/ScriptGuard.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/library/LibraryUnits.h"

#include <lua.hpp>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kBehaviours = 1000;

struct TNativeHook {
    virtual ~TNativeHook() = default;
    virtual void Update(float) {}
};

// Made apart, so the compiler cannot see which override each call reaches.
[[gnu::noinline]] std::vector<std::unique_ptr<TNativeHook>> NativeHooks() {
    std::vector<std::unique_ptr<TNativeHook>> hooks;
    for (int i = 0; i < kBehaviours; ++i) hooks.push_back(std::make_unique<TNativeHook>());
    return hooks;
}

const char* const kBuzzer =
    "class BenchBuzzer : GameBehaviour { int frames = 0; override void Update(float delta) { frames += 1; } }\n"
    "class BenchEmpty { static int Nothing() { return 0; } }";

// The script classes in the mode, each object behind its adapter.
std::vector<GameBehaviour*> Buzzers(bool interpreted) {
    SetScriptInterpretation(interpreted ? 1 : 0);
    LoadScriptLibrary();
    std::vector<GameBehaviour*> behaviours;
    if (!CompileGameScriptBatch({}, kBuzzer)) return behaviours;
    RunGameScriptConstructors();
    ClassDef* owner = LastCompiledClassDerivedFrom("GameBehaviour");
    std::vector<MirValue> leading(1);
    for (int i = 0; owner != nullptr && i < kBehaviours; ++i) {
        void* script = MakeScriptObject(*owner, leading, nullptr, TScriptArgumentSource());
        if (script == nullptr) break;
        behaviours.push_back(GameBehaviourAdapter(script));
        ScriptObjectRelease(script);
    }
    return behaviours;
}

// One frame's Update to every behaviour, as the game's frame walks them:
// one guard for the round.
bool WalkUpdates(std::vector<GameBehaviour*>& behaviours) {
    RunGuardedWalk(
        behaviours.size(),
        [](void* list, size_t i) { (*static_cast<std::vector<GameBehaviour*>*>(list))[i]->Update(0.016f); },
        &behaviours);
    return behaviours.size() == size_t(kBehaviours);
}

void CompareUpdates(benchmark::State& state, bool interpreted) {
    std::vector<GameBehaviour*> behaviours = Buzzers(interpreted);
    const auto hooks = NativeHooks();
    // The goal is machine code's, the player's mode; the debugger's
    // interpreter has its goal in the pair against Lua.
    const std::string label = std::string("script Update to 1,000 behaviours / 1,000 virtual calls (") +
                              (interpreted ? "interpreted, no goal)" : "goal 3, machine code)");
    for (auto _ : state)
        ComparePaired(state, label.c_str(),
                      {"script behaviours", [&] { return WalkUpdates(behaviours); }},
                      {"virtual calls", [&] {
                           for (const auto& hook : hooks) hook->Update(0.016f);
                           benchmark::ClobberMemory();
                           return true;
                       }});
    for (GameBehaviour* behaviour : behaviours) behaviour->Release();
    SetScriptInterpretation(0);
}

void BM_ScriptUpdatesAgainstVirtualCalls(benchmark::State& state) { CompareUpdates(state, true); }
BENCHMARK(BM_ScriptUpdatesAgainstVirtualCalls)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_MachineCodeUpdatesAgainstVirtualCalls(benchmark::State& state) { CompareUpdates(state, false); }
BENCHMARK(BM_MachineCodeUpdatesAgainstVirtualCalls)->Iterations(1)->Unit(benchmark::kMillisecond);

// The interpreter's own work, set against the other interpreter the engine
// embeds: an empty virtual call leaves an interpreted call no room (machine
// code alone takes 2.5 times one), so the interpreted frame is measured
// against Lua 5.4 calling the same Update on 1,000 tables from C, the walk
// in one protected call as the script walk is in one guard. Goal: at most 1.
const char* const kLuaBuzzers = "local Buzzer = {} Buzzer.__index = Buzzer "
                                "function Buzzer.Update(self, delta) self.frames = self.frames + 1 end "
                                "local list = {} "
                                "for i = 1, 1000 do list[i] = setmetatable({frames = 0}, Buzzer) end "
                                "return list, Buzzer.Update";

int WalkLuaBuzzers(lua_State* L) {
    // 1: the list, 2: Update.
    for (lua_Integer i = 1; i <= kBehaviours; ++i) {
        lua_pushvalue(L, 2);
        lua_rawgeti(L, 1, i);
        lua_pushnumber(L, 0.016);
        lua_call(L, 2, 0);
    }
    return 0;
}

void BM_InterpretedUpdatesAgainstLuaMethodCalls(benchmark::State& state) {
    std::vector<GameBehaviour*> behaviours = Buzzers(true);
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    const bool loaded = luaL_dostring(L, kLuaBuzzers) == LUA_OK;
    // The list and Update stay at 1 and 2.
    for (auto _ : state)
        ComparePaired(state, "script Update to 1,000 behaviours interpreted / Lua Update to 1,000 tables (goal 1)",
                      {"script behaviours", [&] { return WalkUpdates(behaviours); }},
                      {"Lua tables", [&] {
                           if (!loaded) return false;
                           lua_pushcfunction(L, WalkLuaBuzzers);
                           lua_pushvalue(L, 1);
                           lua_pushvalue(L, 2);
                           return lua_pcall(L, 2, 0, 0) == LUA_OK;
                       }});
    lua_close(L);
    for (GameBehaviour* behaviour : behaviours) behaviour->Release();
    SetScriptInterpretation(0);
}
BENCHMARK(BM_InterpretedUpdatesAgainstLuaMethodCalls)->Iterations(1)->Unit(benchmark::kMillisecond);

[[gnu::noinline]] int64_t EmptyCFunction() {
    benchmark::ClobberMemory();
    return 0;
}

FunctionDef* CompiledStatic(const char* className, const char* name) {
    for (ClassDef* owner : LastCompiledGameClasses()) {
        if (owner == nullptr || std::strcmp(SymbolName(owner->name), className) != 0) continue;
        for (FunctionDef* method : owner->methods)
            if (method != nullptr && std::strcmp(SymbolName(method->name), name) == 0) return method;
    }
    return nullptr;
}

// The engine's guarded call (a guard frame, then the function's machine
// code) of an empty static function.
void BM_GuardedEmptyNativeCallAgainstDirectCCall(benchmark::State& state) {
    constexpr int kCalls = 100000;
    SetScriptInterpretation(0);
    LoadScriptLibrary();
    FunctionDef* empty = CompileGameScriptBatch({}, kBuzzer) ? CompiledStatic("BenchEmpty", "Nothing") : nullptr;
    for (auto _ : state) {
        const TPairResult result = RunPaired(
            {"guarded machine-code call",
             [&] {
                 int64_t sum = 0;
                 for (int i = 0; empty != nullptr && i < kCalls; ++i) sum += CallCompiledFunction(empty);
                 return empty != nullptr && sum == 0;
             }},
            {"direct C call",
             [&] {
                 int64_t sum = 0;
                 for (int i = 0; i < kCalls; ++i) sum += EmptyCFunction();
                 return sum == 0;
             }},
            5);
        ReportPaired(state, "100000 calls: guarded empty script (machine code) / direct C", result);
        state.counters["ns_per_guarded_call"] = result.subjectSeconds / kCalls * 1e9;
        state.counters["ns_per_direct_call"] = result.baselineSeconds / kCalls * 1e9;
    }
}
BENCHMARK(BM_GuardedEmptyNativeCallAgainstDirectCCall)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
