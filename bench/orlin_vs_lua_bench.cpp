// Compiled script code against Lua 5.4: fib(27); a string built of 10,000
// appends of "x" and of one int interpolation each (Lua's string with both
// .. and table.concat); the sum of an int array (100,000 elements summed
// 100 times; Lua's table array part); and a field read-modify-write through
// one virtual call per iteration (1,000,000 on one instance; a Lua table
// and its method). Each is written in the engine's script language,
// checked, emitted and run under the interpreter through a guarded call,
// against the same work in Lua in the same run. The reported ratio is Orlin
// time / Lua time: the goal of Lua / Orlin >= 0.5 is a ratio of at most 2.
// fib(27), the array sum and the virtual call run as machine code too,
// whose goals of Lua / Orlin >= 5 (fib, array) and >= 3 (virtual call) are
// ratios of at most 0.2 and 0.33. Last, the text natives: 100,000 ToString
// of ints and floats against tostring, and a Split and Join round of a 1 MiB
// text against gmatch and table.concat, interpreted and as machine code.
// LuaJIT runs the machine-code cases' Lua as a second baseline in the same
// run (in a program of its own beside this one, LuaJitPeer.h): the goal is
// a ratio of at most 1 on fib and the array sum, the virtual call and the
// string building are reported.

#include <benchmark/benchmark.h>

#include "OrlinCheck.h"
#include "LuaJitPeer.h"
#include "PairedBench.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/CompileUnitClassEmitter.h"
#include "orlin/codegen/DispatchTables.h"
#include "orlin/codegen/ScriptGuard.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/codegen/ScriptWorld.h"

#include <lua.hpp>

#include <cstdio>
#include <optional>

namespace {

constexpr int64_t kFibResult = 196418;

const char kFibScript[] = "class FibBench {\n"
                          "    static int Fib(int n) { if (n < 2) { return n; } return Fib(n - 1) + Fib(n - 2); }\n"
                          "    static int Main() { return Fib(27); }\n"
                          "}\n";

// 10000 + the digits of 0 to 9999.
constexpr int64_t kStringLength = 48890;

const char kStringScript[] = "class StringBench {\n"
                             "    static int Main() {\n"
                             "        string s = \"\";\n"
                             "        for (int i = 0; i < 10000; i++) { s += \"x\"; s += \"${i}\"; }\n"
                             "        return s.Len();\n"
                             "    }\n"
                             "}\n";

constexpr int64_t kArraySumResult = 100 * 450000;

// The array holds i % 10 at i, so the sum stays within 32 bits.
const char kArraySumScript[] = "class SumBench {\n"
                               "    static int Main() {\n"
                               "        int[] a = new int[](100000);\n"
                               "        for i in 0..<100000 { a[i] = i % 10; }\n"
                               "        int total = 0;\n"
                               "        for pass in 0..<100 { for x in a { total += x; } }\n"
                               "        return total;\n"
                               "    }\n"
                               "}\n";

// Every class of the unit compiled and linked with its dispatch tables; the
// named class's Main, or null when the script was refused.
FunctionDef* CompileMain(OrlinCheckedUnit& checked, const char* className) {
    if (!checked.messages.empty()) return nullptr;
    ClassDef* owner = checked.Class(className);
    if (!owner) return nullptr;
    CompileUnit unit;
    CompileUnitClassEmitter emitter(unit, nullptr);
    for (ClassDef* each : checked.unit.classes) each->EmitFunctions(emitter);
    if (!emitter.Refused().empty()) return nullptr;
    unit.FinishAndLink();
    for (ClassDef* each : checked.unit.classes) BuildDispatchTables(*each);
    for (FunctionDef* method : owner->methods)
        if (method->name == InternSymbol("Main")) return method;
    return nullptr;
}

// Runs Main of the class against the Lua chunk (which returns the function
// to time); both must give expected.
// The same Orlin side against LuaJIT running the Lua chunk in its own
// process (LuaJitPeer.h).
void ReportAgainstLuaJit(benchmark::State& state, const TPairSide& orlin, const char* lua, int64_t expected,
                         const char* label, int rounds) {
    TLuaJitPeer peer({{"main", lua}});
    if (!peer.Started()) {
        state.SkipWithError("the luajit program could not be started");
        return;
    }
    ReportPaired(state, label,
                 RunPaired(orlin, {"LuaJIT", [&] { return peer.Run("main") == std::optional<int64_t>(expected); }},
                           rounds));
}

void RunAgainstLua(benchmark::State& state, const char* script, const char* className, const char* lua,
                   int64_t expected, const char* label, bool interpret, int rounds = 3,
                   const char* jitLabel = nullptr) {
    const int32_t interpretation = ScriptInterpretation();
    SetScriptInterpretation(interpret ? 1 : 0);
    OrlinCheckedUnit checked = CheckOrlinUnit(script);
    FunctionDef* main = CompileMain(checked, className);
    if (!main) {
        state.SkipWithError("the script was refused");
        SetScriptInterpretation(interpretation);
        return;
    }
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaL_dostring(L, lua);
    const int luaMain = luaL_ref(L, LUA_REGISTRYINDEX);
    const TPairSide orlin{"Orlin", [&] { return CallCompiledFunction(main) == expected; }};
    for (auto _ : state) {
        const TPairResult result = RunPaired(
            orlin,
            {"Lua",
             [&] {
                 lua_rawgeti(L, LUA_REGISTRYINDEX, luaMain);
                 if (lua_pcall(L, 0, 1, 0) != LUA_OK) return false;
                 const bool right = lua_tointeger(L, -1) == expected;
                 lua_pop(L, 1);
                 return right;
             }},
            rounds);
        ReportPaired(state, label, result);
        if (jitLabel) ReportAgainstLuaJit(state, orlin, lua, expected, jitLabel, rounds);
    }
    lua_close(L);
    SetScriptInterpretation(interpretation);
}

constexpr const char kLuaFib[] = "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end "
                                 "return function() return fib(27) end";

void Fib27AgainstLua(benchmark::State& state, bool interpret, const char* label, const char* jitLabel = nullptr) {
    RunAgainstLua(state, kFibScript, "FibBench", kLuaFib, kFibResult, label, interpret, 5, jitLabel);
}
void BM_OrlinFib27AgainstLua(benchmark::State& state) { Fib27AgainstLua(state, true, "fib(27) Orlin interpreted / Lua"); }
BENCHMARK(BM_OrlinFib27AgainstLua)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OrlinNativeFib27AgainstLua(benchmark::State& state) {
    Fib27AgainstLua(state, false, "fib(27) Orlin machine code / Lua",
                    "fib(27) Orlin machine code / LuaJIT (goal <= 1)");
}
BENCHMARK(BM_OrlinNativeFib27AgainstLua)->Iterations(1)->Unit(benchmark::kMillisecond);
void BM_OrlinStringBuildingAgainstLua(benchmark::State& state) {
    const int32_t interpretation = ScriptInterpretation();
    SetScriptInterpretation(1);
    OrlinCheckedUnit checked = CheckOrlinUnit(kStringScript);
    FunctionDef* main = CompileMain(checked, "StringBench");
    if (!main) {
        state.SkipWithError("the script was refused");
        SetScriptInterpretation(interpretation);
        return;
    }
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaL_dostring(L, "return function() local s = '' for i = 0, 9999 do s = s .. 'x' s = s .. i end return #s end, "
                     "function() local t = {} for i = 0, 9999 do t[#t + 1] = 'x' t[#t + 1] = tostring(i) end "
                     "return #table.concat(t) end");
    // The second function is on top.
    const int luaJoin = luaL_ref(L, LUA_REGISTRYINDEX);
    const int luaConcat = luaL_ref(L, LUA_REGISTRYINDEX);
    const auto lua = [L](int function) {
        return [L, function] {
            lua_rawgeti(L, LUA_REGISTRYINDEX, function);
            if (lua_pcall(L, 0, 1, 0) != LUA_OK) return false;
            const bool right = lua_tointeger(L, -1) == kStringLength;
            lua_pop(L, 1);
            return right;
        };
    };
    const TPairSide orlin{"Orlin", [&] { return CallCompiledFunction(main) == kStringLength; }};
    for (auto _ : state) {
        ReportPaired(state, "strings Orlin interpreted / Lua ..", RunPaired(orlin, {"Lua ..", lua(luaConcat)}, 5));
        ReportPaired(state, "strings Orlin interpreted / Lua table.concat",
                     RunPaired(orlin, {"Lua table.concat", lua(luaJoin)}, 5));
    }
    lua_close(L);
    SetScriptInterpretation(interpretation);
}
BENCHMARK(BM_OrlinStringBuildingAgainstLua)->Iterations(1)->Unit(benchmark::kMillisecond);

constexpr const char kLuaStringConcat[] =
    "return function() local s = '' for i = 0, 9999 do s = s .. 'x' s = s .. i end return #s end";

void BM_OrlinNativeStringBuildingAgainstLua(benchmark::State& state) {
    RunAgainstLua(state, kStringScript, "StringBench", kLuaStringConcat, kStringLength,
                  "strings Orlin machine code / Lua ..", false, 5, "strings Orlin machine code / LuaJIT .. (reported)");
}
BENCHMARK(BM_OrlinNativeStringBuildingAgainstLua)->Iterations(1)->Unit(benchmark::kMillisecond);


constexpr const char kLuaArraySum[] =
    "return function() local a = {} for i = 0, 99999 do a[i + 1] = i % 10 end "
    "local total = 0 for pass = 1, 100 do for j = 1, #a do total = total + a[j] end end "
    "return total end";

void BM_OrlinIntArraySumAgainstLua(benchmark::State& state) {
    RunAgainstLua(state, kArraySumScript, "SumBench", kLuaArraySum, kArraySumResult,
                  "int array sum Orlin interpreted / Lua", true);
}
BENCHMARK(BM_OrlinIntArraySumAgainstLua)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OrlinNativeIntArraySumAgainstLua(benchmark::State& state) {
    RunAgainstLua(state, kArraySumScript, "SumBench", kLuaArraySum, kArraySumResult,
                  "int array sum Orlin machine code / Lua", false, 3,
                  "int array sum Orlin machine code / LuaJIT (goal <= 1)");
}
BENCHMARK(BM_OrlinNativeIntArraySumAgainstLua)->Iterations(1)->Unit(benchmark::kMillisecond);

const char kVirtualBumpScript[] = "class Counter {\n"
                                  "    int n;\n"
                                  "    virtual void Bump() { n = n + 1; }\n"
                                  "}\n"
                                  "class BumpBench {\n"
                                  "    static int Main() {\n"
                                  "        Counter c = new Counter();\n"
                                  "        for (int i = 0; i < 1000000; i++) { c.Bump(); }\n"
                                  "        return c.n;\n"
                                  "    }\n"
                                  "}\n";

constexpr const char kLuaVirtualBump[] = "local Counter = {} Counter.__index = Counter "
                                        "function Counter:Bump() self.n = self.n + 1 end "
                                        "return function() local c = setmetatable({n = 0}, Counter) "
                                        "for i = 1, 1000000 do c:Bump() end return c.n end";

void BM_OrlinVirtualFieldUpdateAgainstLua(benchmark::State& state) {
    RunAgainstLua(state, kVirtualBumpScript, "BumpBench", kLuaVirtualBump, 1000000,
                  "virtual call and field update Orlin interpreted / Lua", true);
}
BENCHMARK(BM_OrlinVirtualFieldUpdateAgainstLua)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OrlinNativeVirtualFieldUpdateAgainstLua(benchmark::State& state) {
    RunAgainstLua(state, kVirtualBumpScript, "BumpBench", kLuaVirtualBump, 1000000,
                  "virtual call and field update Orlin machine code / Lua", false, 3,
                  "virtual call and field update Orlin machine code / LuaJIT (reported)");
}
BENCHMARK(BM_OrlinNativeVirtualFieldUpdateAgainstLua)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// 100,000 texts of values: the ints 0 to 49,999 and as many floats x.5
// below 1000, whose "%g" form and Lua's tostring agree.
const char kToStringScript[] = "class ToStringBench {\n"
                               "    static int Main() {\n"
                               "        int total = 0;\n"
                               "        float f = 0.5;\n"
                               "        for (int i = 0; i < 50000; i++) {\n"
                               "            total += i.ToString().Len() + f.ToString().Len();\n"
                               "            f += 1.0;\n"
                               "            if (f > 1000.0) { f = 0.5; }\n"
                               "        }\n"
                               "        return total;\n"
                               "    }\n"
                               "}\n";

int64_t ToStringLength() {
    int64_t total = 0;
    float f = 0.5f;
    char text[32];
    for (int i = 0; i < 50000; ++i) {
        total += std::snprintf(text, sizeof text, "%d", i) + std::snprintf(text, sizeof text, "%g", double{f});
        f += 1.0f;
        if (f > 1000.0f) f = 0.5f;
    }
    return total;
}

// A text of 131,072 words of seven letters between commas (1 MiB less one
// byte), split at the commas and joined again.
const char kSplitJoinScript[] = "class SplitJoinBench {\n"
                                "    static int Main() {\n"
                                "        string text = \"\";\n"
                                "        for (int i = 0; i < 131072; i++) { if (i > 0) { text += \",\"; } text += \"abcdefg\"; }\n"
                                "        string[] words = text.Split(\",\");\n"
                                "        return string.Join(\",\", words).Len();\n"
                                "    }\n"
                                "}\n";

constexpr int64_t kSplitJoinLength = 131072 * 8 - 1;

const char kToStringLua[] = "return function() local total = 0 local f = 0.5 for i = 0, 49999 do "
                            "total = total + #tostring(i) + #tostring(f) f = f + 1.0 if f > 1000.0 then f = 0.5 end end "
                            "return total end";
const char kSplitJoinLua[] = "return function() local parts = {} for i = 1, 131072 do parts[i] = 'abcdefg' end "
                             "local text = table.concat(parts, ',') local words = {} "
                             "for w in text:gmatch('[^,]+') do words[#words + 1] = w end "
                             "return #table.concat(words, ',') end";

void BM_OrlinToStringAgainstLua(benchmark::State& state) {
    RunAgainstLua(state, kToStringScript, "ToStringBench", kToStringLua, ToStringLength(),
                  "100,000 ToString Orlin interpreted / Lua tostring", true);
}
BENCHMARK(BM_OrlinToStringAgainstLua)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OrlinNativeToStringAgainstLua(benchmark::State& state) {
    RunAgainstLua(state, kToStringScript, "ToStringBench", kToStringLua, ToStringLength(),
                  "100,000 ToString Orlin machine code / Lua tostring", false);
}
BENCHMARK(BM_OrlinNativeToStringAgainstLua)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OrlinSplitJoinAgainstLua(benchmark::State& state) {
    RunAgainstLua(state, kSplitJoinScript, "SplitJoinBench", kSplitJoinLua, kSplitJoinLength,
                  "1 MiB Split and Join Orlin interpreted / Lua gmatch and table.concat", true);
}
BENCHMARK(BM_OrlinSplitJoinAgainstLua)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OrlinNativeSplitJoinAgainstLua(benchmark::State& state) {
    RunAgainstLua(state, kSplitJoinScript, "SplitJoinBench", kSplitJoinLua, kSplitJoinLength,
                  "1 MiB Split and Join Orlin machine code / Lua gmatch and table.concat", false);
}
BENCHMARK(BM_OrlinNativeSplitJoinAgainstLua)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
