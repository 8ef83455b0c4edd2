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
// The built-in library's collections, interpreted: 100,000 Add to a
// List<int> and as many reads, and 100,000 keys added to a Map<string,int>
// and looked up, against a Lua table used as an array and as a hash.
// LuaJIT runs the machine-code cases' Lua as a second baseline in the same
// run (in a program of its own beside this one, LuaJitPeer.h): the goal is
// a ratio of at most 1 on fib, the array sum and the virtual call; the
// string building is reported. The same four as machine code are timed
// against C compiled with -O2 too (AnchorKernels.c), the physical anchor:
// the goal is a ratio of at most 2 on fib and the array sum. Two kernels
// that no part of the compiler was tuned for, as machine code against Lua
// and LuaJIT: n-body in float (5 bodies, 100,000 steps) and a word count
// of 1 MiB of text in a Map<string,int>.
// Six more of plain game logic, as machine code against Lua and LuaJIT (goal
// a ratio of at most 1): n-body over Body objects, a quicksort, binary trees,
// a 2 MiB word count by counts[w] += 1, a matrix multiply, and three virtual
// methods of four subclasses called through a base-typed array.
// The collections' loops interpreted, against Lua 5.4 (goal: a ratio of at
// most 2): closures over a List<int>, sorting records with a comparator,
// 10^5 four-double structs updated 200 times in an array and in a List.
// Whole programs, last: each machine-code kernel with a LuaJIT baseline
// compiled afresh for every round (not timed) and its Main called once,
// against LuaJIT loading its chunk again and calling it once (goal: a ratio
// of at most 1), and the same with the compile and the load timed (at most
// 1.5); the struct loop over a List so too, and against the same loop over
// an array (at most 1.1). A program runs once: its loops start in the
// first tier's code.

#include <benchmark/benchmark.h>

#include "AnchorKernels.h"
#include "OrlinCheck.h"
#include "LuaJitPeer.h"
#include "OrlinLuaKernels.h"
#include "OrlinStore.h"
#include "OwnProcess.h"
#include "PairedBench.h"
#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/CompileUnitClassEmitter.h"
#include "orlin/codegen/DispatchTables.h"
#include "orlin/codegen/GameScripts.h"
#include "orlin/codegen/ScriptGuard.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/codegen/ScriptWorld.h"
#include "orlin/codegen/SourceCompilation.h"
#include "orlin/ir/MirOptimizationLevel.h"
#include "orlin/library/LibraryUnits.h"

#include <lua.hpp>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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

// The same Orlin side against LuaJIT running the Lua chunk in its own
// process (LuaJitPeer.h).
void ReportAgainstLuaJit(benchmark::State& state, const TPairSide& orlin, const char* lua, int64_t expected,
                         const char* label, int rounds) {
    // Spelled out: GCC finds a braced pair of pairs ambiguous with the copy constructor.
    const std::vector<std::pair<std::string, std::string>> programs{{"main", lua}};
    TLuaJitPeer peer(programs);
    if (!peer.Started()) {
        state.SkipWithError("the luajit program could not be started");
        return;
    }
    ReportPaired(state, label,
                 RunPaired(orlin, {"LuaJIT", [&] { return peer.Run("main") == std::optional<int64_t>(expected); }},
                           rounds, TQuickWarmUp::kSkipped));
}

// The C kernel of the same work, and the label of its ratio.
struct TAnchor {
    std::function<int64_t()> run;
    const char* label;
};

// Times the Orlin side (true when it gave the right result) against the
// Lua chunk (which returns the function to time; it must give expected),
// against LuaJIT too when jitLabel is given and against C when anchor is.
void PairWithLua(benchmark::State& state, const std::function<bool()>& orlinRun, const char* lua, int64_t expected,
                 const char* label, int rounds, const char* jitLabel = nullptr, const TAnchor* anchor = nullptr) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaL_dostring(L, lua);
    const int luaMain = luaL_ref(L, LUA_REGISTRYINDEX);
    const TPairSide orlin{"Orlin", orlinRun};
    for (auto _ : state) {
        const TPairResult result = RunPaired(orlin,
                                             {"Lua",
                                              [&] {
                                                  lua_rawgeti(L, LUA_REGISTRYINDEX, luaMain);
                                                  if (lua_pcall(L, 0, 1, 0) != LUA_OK) return false;
                                                  const bool right = lua_tointeger(L, -1) == expected;
                                                  lua_pop(L, 1);
                                                  return right;
                                              }},
                                             rounds, TQuickWarmUp::kSkipped);
        ReportPaired(state, label, result);
        if (jitLabel) ReportAgainstLuaJit(state, orlin, lua, expected, jitLabel, rounds);
        if (anchor)
            ReportPaired(state, anchor->label,
                         RunPaired(orlin, {"C -O2", [&] { return anchor->run() == expected; }}, rounds,
                                   TQuickWarmUp::kSkipped));
    }
    lua_close(L);
}

// Runs Main of the class against the Lua chunk; both must give expected.
void RunAgainstLua(benchmark::State& state, const char* script, const char* className, const char* lua,
                   int64_t expected, const char* label, bool interpret, int rounds = 3,
                   const char* jitLabel = nullptr, const TAnchor* anchor = nullptr) {
    const int32_t interpretation = ScriptInterpretation();
    SetScriptInterpretation(interpret ? 1 : 0);
    OrlinCheckedUnit checked = CheckOrlinUnit(script);
    FunctionDef* main = CompileMain(checked, className);
    if (!main) state.SkipWithError("the script was refused");
    else
        PairWithLua(state, [&] { return CallCompiledFunction(main) == expected; }, lua, expected, label, rounds,
                    jitLabel, anchor);
    SetScriptInterpretation(interpretation);
}

constexpr const char kLuaFib[] = "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end "
                                 "return function() return fib(27) end";

// Read at run time, so the C compiler cannot fold the kernels' work.
volatile int32_t anchorFibArgument = 27;
volatile int32_t anchorTable = 0;

void Fib27AgainstLua(benchmark::State& state, bool interpret, const char* label, const char* jitLabel = nullptr,
                     const TAnchor* anchor = nullptr) {
    RunAgainstLua(state, kFibScript, "FibBench", kLuaFib, kFibResult, label, interpret, 5, jitLabel, anchor);
}
void BM_OrlinFib27AgainstLua(benchmark::State& state) { Fib27AgainstLua(state, true, "fib(27) Orlin interpreted / Lua"); }
BENCHMARK(BM_OrlinFib27AgainstLua)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OrlinNativeFib27AgainstLua(benchmark::State& state) {
    const TAnchor anchor{[] { return AnchorFib(anchorFibArgument); }, "fib(27) Orlin machine code / C -O2 (goal <= 2)"};
    Fib27AgainstLua(state, false, "fib(27) Orlin machine code / Lua",
                    "fib(27) Orlin machine code / LuaJIT (goal <= 1)", &anchor);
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
    const TAnchor anchor{[] { return AnchorStringBuilding(); }, "strings Orlin machine code / C -O2 (reported)"};
    RunAgainstLua(state, kStringScript, "StringBench", kLuaStringConcat, kStringLength,
                  "strings Orlin machine code / Lua ..", false, 5, "strings Orlin machine code / LuaJIT .. (reported)",
                  &anchor);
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
    const TAnchor anchor{[] { return AnchorIntArraySum(); }, "int array sum Orlin machine code / C -O2 (goal <= 2)"};
    RunAgainstLua(state, kArraySumScript, "SumBench", kLuaArraySum, kArraySumResult,
                  "int array sum Orlin machine code / Lua", false, 5,
                  "int array sum Orlin machine code / LuaJIT (goal <= 1)", &anchor);
}
BENCHMARK(BM_OrlinNativeIntArraySumAgainstLua)->Iterations(1)->Unit(benchmark::kMillisecond);

// Two classes override Bump and the calls alternate between them through a
// base-typed array, so that every call goes through the class's table: with
// one class the override guard proves the callee and the loop becomes one
// add.
const char kVirtualBumpScript[] = "class Counter {\n"
                                  "    int n;\n"
                                  "    virtual void Bump() { n = n + 1; }\n"
                                  "}\n"
                                  "class Doubler : Counter {\n"
                                  "    override void Bump() { n = n + 2; }\n"
                                  "}\n"
                                  "class BumpBench {\n"
                                  "    static int Main() {\n"
                                  "        Counter[] counters = new Counter[](2);\n"
                                  "        counters[0] = new Counter();\n"
                                  "        counters[1] = new Doubler();\n"
                                  "        for (int i = 0; i < 1000000; i++) { counters[i & 1].Bump(); }\n"
                                  "        return counters[0].n + counters[1].n;\n"
                                  "    }\n"
                                  "}\n";
constexpr int64_t kVirtualBumpResult = 1500000;

constexpr const char kLuaVirtualBump[] =
    "local Counter = {} Counter.__index = Counter "
    "function Counter:Bump() self.n = self.n + 1 end "
    "local Doubler = setmetatable({}, {__index = Counter}) Doubler.__index = Doubler "
    "function Doubler:Bump() self.n = self.n + 2 end "
    "return function() local counters = {setmetatable({n = 0}, Counter), setmetatable({n = 0}, Doubler)} "
    "for i = 0, 999999 do counters[i % 2 + 1]:Bump() end return counters[1].n + counters[2].n end";

void BM_OrlinVirtualFieldUpdateAgainstLua(benchmark::State& state) {
    RunAgainstLua(state, kVirtualBumpScript, "BumpBench", kLuaVirtualBump, kVirtualBumpResult,
                  "virtual call and field update Orlin interpreted / Lua", true);
}
BENCHMARK(BM_OrlinVirtualFieldUpdateAgainstLua)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OrlinNativeVirtualFieldUpdateAgainstLua(benchmark::State& state) {
    const TAnchor anchor{[] { return AnchorVirtualBump(1000000, anchorTable); },
                         "virtual call and field update Orlin machine code / C -O2 (reported)"};
    RunAgainstLua(state, kVirtualBumpScript, "BumpBench", kLuaVirtualBump, kVirtualBumpResult,
                  "virtual call and field update Orlin machine code / Lua", false, 5,
                  "virtual call and field update Orlin machine code / LuaJIT (goal <= 1)", &anchor);
}
BENCHMARK(BM_OrlinNativeVirtualFieldUpdateAgainstLua)->Iterations(1)->Unit(benchmark::kMillisecond);

// The Sun and the four giant planets (positions in AU, velocities in AU a
// day made AU a year, masses in Sun masses made 4 pi^2), momentum offset on
// the Sun, 100,000 steps of 0.01 years; the result is the energy after
// them, -0.169..., times -1000 and rounded: float and Lua's double agree on
// it.
const char kNBodyScript[] =
    "class NBodyBench {\n"
    "    static int Main() {\n"
    "        float pi = 3.141592653589793;\n"
    "        float solar = 4.0 * pi * pi;\n"
    "        float days = 365.24;\n"
    "        float[] x = [0.0, 4.84143144246472090, 8.34336671824457987, 12.8943695621391310, 15.3796971148509165];\n"
    "        float[] y = [0.0, -1.16032004402742839, 4.12479856412430479, -15.1111514016986312, -25.9193146099879641];\n"
    "        float[] z = [0.0, -0.103622044471123109, -0.403523417114321381, -0.223307578892655734, 0.179258772950371181];\n"
    "        float[] vx = [0.0, 0.00166007664274403694, -0.00276742510726862411, 0.00296460137564761618, 0.00268067772490389322];\n"
    "        float[] vy = [0.0, 0.00769901118419740425, 0.00499852801234917238, 0.00237847173959480950, 0.00162824170038242295];\n"
    "        float[] vz = [0.0, -0.0000690460016972063023, 0.0000230417297573763929, -0.0000296589568540237556, -0.0000951592254519715870];\n"
    "        float[] m = [1.0, 0.000954791938424326609, 0.000285885980666130812, 0.0000436624404335156298, 0.0000515138902046611451];\n"
    "        float px = 0.0; float py = 0.0; float pz = 0.0;\n"
    "        for (int i = 0; i < 5; i++) {\n"
    "            vx[i] = vx[i] * days; vy[i] = vy[i] * days; vz[i] = vz[i] * days; m[i] = m[i] * solar;\n"
    "            px += vx[i] * m[i]; py += vy[i] * m[i]; pz += vz[i] * m[i];\n"
    "        }\n"
    "        vx[0] = -px / solar; vy[0] = -py / solar; vz[0] = -pz / solar;\n"
    "        float dt = 0.01;\n"
    "        for (int step = 0; step < 100000; step++) {\n"
    "            for (int i = 0; i < 5; i++) {\n"
    "                for (int j = i + 1; j < 5; j++) {\n"
    "                    float dx = x[i] - x[j]; float dy = y[i] - y[j]; float dz = z[i] - z[j];\n"
    "                    float d2 = dx * dx + dy * dy + dz * dz;\n"
    "                    float mag = dt / (d2 * Math.Sqrt(d2));\n"
    "                    float mi = m[i] * mag; float mj = m[j] * mag;\n"
    "                    vx[i] = vx[i] - dx * mj; vy[i] = vy[i] - dy * mj; vz[i] = vz[i] - dz * mj;\n"
    "                    vx[j] = vx[j] + dx * mi; vy[j] = vy[j] + dy * mi; vz[j] = vz[j] + dz * mi;\n"
    "                }\n"
    "            }\n"
    "            for (int i = 0; i < 5; i++) { x[i] = x[i] + dt * vx[i]; y[i] = y[i] + dt * vy[i]; z[i] = z[i] + dt * vz[i]; }\n"
    "        }\n"
    "        float e = 0.0;\n"
    "        for (int i = 0; i < 5; i++) {\n"
    "            e += 0.5 * m[i] * (vx[i] * vx[i] + vy[i] * vy[i] + vz[i] * vz[i]);\n"
    "            for (int j = i + 1; j < 5; j++) {\n"
    "                float dx = x[i] - x[j]; float dy = y[i] - y[j]; float dz = z[i] - z[j];\n"
    "                e -= m[i] * m[j] / Math.Sqrt(dx * dx + dy * dy + dz * dz);\n"
    "            }\n"
    "        }\n"
    "        return int(-e * 1000.0 + 0.5);\n"
    "    }\n"
    "}\n";

constexpr int64_t kNBodyResult = 169;

const char kLuaNBody[] =
    "local sqrt = math.sqrt "
    "return function() "
    "local pi = 3.141592653589793 local solar = 4 * pi * pi local days = 365.24 "
    "local x = {0.0, 4.84143144246472090, 8.34336671824457987, 12.8943695621391310, 15.3796971148509165} "
    "local y = {0.0, -1.16032004402742839, 4.12479856412430479, -15.1111514016986312, -25.9193146099879641} "
    "local z = {0.0, -0.103622044471123109, -0.403523417114321381, -0.223307578892655734, 0.179258772950371181} "
    "local vx = {0.0, 0.00166007664274403694, -0.00276742510726862411, 0.00296460137564761618, 0.00268067772490389322} "
    "local vy = {0.0, 0.00769901118419740425, 0.00499852801234917238, 0.00237847173959480950, 0.00162824170038242295} "
    "local vz = {0.0, -0.0000690460016972063023, 0.0000230417297573763929, -0.0000296589568540237556, -0.0000951592254519715870} "
    "local m = {1.0, 0.000954791938424326609, 0.000285885980666130812, 0.0000436624404335156298, 0.0000515138902046611451} "
    "local px, py, pz = 0, 0, 0 "
    "for i = 1, 5 do vx[i] = vx[i] * days vy[i] = vy[i] * days vz[i] = vz[i] * days m[i] = m[i] * solar "
    "  px = px + vx[i] * m[i] py = py + vy[i] * m[i] pz = pz + vz[i] * m[i] end "
    "vx[1] = -px / solar vy[1] = -py / solar vz[1] = -pz / solar "
    "local dt = 0.01 "
    "for step = 1, 100000 do "
    "  for i = 1, 5 do for j = i + 1, 5 do "
    "    local dx, dy, dz = x[i] - x[j], y[i] - y[j], z[i] - z[j] "
    "    local d2 = dx * dx + dy * dy + dz * dz local mag = dt / (d2 * sqrt(d2)) "
    "    local mi, mj = m[i] * mag, m[j] * mag "
    "    vx[i] = vx[i] - dx * mj vy[i] = vy[i] - dy * mj vz[i] = vz[i] - dz * mj "
    "    vx[j] = vx[j] + dx * mi vy[j] = vy[j] + dy * mi vz[j] = vz[j] + dz * mi "
    "  end end "
    "  for i = 1, 5 do x[i] = x[i] + dt * vx[i] y[i] = y[i] + dt * vy[i] z[i] = z[i] + dt * vz[i] end "
    "end "
    "local e = 0 "
    "for i = 1, 5 do e = e + 0.5 * m[i] * (vx[i] * vx[i] + vy[i] * vy[i] + vz[i] * vz[i]) "
    "  for j = i + 1, 5 do local dx, dy, dz = x[i] - x[j], y[i] - y[j], z[i] - z[j] "
    "    e = e - m[i] * m[j] / sqrt(dx * dx + dy * dy + dz * dz) end end "
    "return math.floor(-e * 1000 + 0.5) end";

void BM_OrlinNativeNBodyAgainstLua(benchmark::State& state) {
    RunAgainstLua(state, kNBodyScript, "NBodyBench", kLuaNBody, kNBodyResult, "n-body float Orlin machine code / Lua",
                  false, 5, "n-body float Orlin machine code / LuaJIT (goal <= 1)");
}
BENCHMARK(BM_OrlinNativeNBodyAgainstLua)->Iterations(1)->Unit(benchmark::kMillisecond);

// Game logic written the plain way: n-body over five Body objects of seven
// doubles, read through locals that name the array's elements (200,000
// steps; the result is the energy after them times -10^6, rounded), and
// four subclasses overriding three virtual methods, sixteen objects called
// through a base-typed array 10^7 times. Both as machine code against Lua
// and LuaJIT, whose peers use tables and metatables alike.
const char kNBodyObjectsScript[] =
    "class Body {\n"
    "    double x; double y; double z; double vx; double vy; double vz; double mass;\n"
    "    Body(double px, double py, double pz, double qx, double qy, double qz, double m) {\n"
    "        x = px; y = py; z = pz; vx = qx; vy = qy; vz = qz; mass = m;\n"
    "    }\n"
    "}\n"
    "class NBodyObjectsBench {\n"
    "    static void Advance(Body[] bodies, double dt) {\n"
    "        int n = bodies.Len;\n"
    "        for (int i = 0; i < n; i++) {\n"
    "            Body b = bodies[i];\n"
    "            for (int j = i + 1; j < n; j++) {\n"
    "                Body c = bodies[j];\n"
    "                double dx = b.x - c.x; double dy = b.y - c.y; double dz = b.z - c.z;\n"
    "                double d2 = dx * dx + dy * dy + dz * dz;\n"
    "                double mag = dt / (d2 * Math.Sqrt(d2));\n"
    "                double bm = b.mass * mag; double cm = c.mass * mag;\n"
    "                b.vx -= dx * cm; b.vy -= dy * cm; b.vz -= dz * cm;\n"
    "                c.vx += dx * bm; c.vy += dy * bm; c.vz += dz * bm;\n"
    "            }\n"
    "        }\n"
    "        for (int i = 0; i < n; i++) {\n"
    "            Body b = bodies[i];\n"
    "            b.x += dt * b.vx; b.y += dt * b.vy; b.z += dt * b.vz;\n"
    "        }\n"
    "    }\n"
    "    static double Energy(Body[] bodies) {\n"
    "        double e = 0.0d;\n"
    "        int n = bodies.Len;\n"
    "        for (int i = 0; i < n; i++) {\n"
    "            Body b = bodies[i];\n"
    "            e += 0.5d * b.mass * (b.vx * b.vx + b.vy * b.vy + b.vz * b.vz);\n"
    "            for (int j = i + 1; j < n; j++) {\n"
    "                Body c = bodies[j];\n"
    "                double dx = b.x - c.x; double dy = b.y - c.y; double dz = b.z - c.z;\n"
    "                e -= b.mass * c.mass / Math.Sqrt(dx * dx + dy * dy + dz * dz);\n"
    "            }\n"
    "        }\n"
    "        return e;\n"
    "    }\n"
    "    static int Main() {\n"
    "        double pi = 3.141592653589793d;\n"
    "        double solar = 4.0d * pi * pi;\n"
    "        double days = 365.24d;\n"
    "        Body[] bodies = new Body[](5);\n"
    "        bodies[0] = new Body(0.0d, 0.0d, 0.0d, 0.0d, 0.0d, 0.0d, solar);\n"
    "        bodies[1] = new Body(4.84143144246472090d, -1.16032004402742839d, -0.103622044471123109d, "
    "0.00166007664274403694d * days, 0.00769901118419740425d * days, -0.0000690460016972063023d * days, "
    "0.000954791938424326609d * solar);\n"
    "        bodies[2] = new Body(8.34336671824457987d, 4.12479856412430479d, -0.403523417114321381d, "
    "-0.00276742510726862411d * days, 0.00499852801234917238d * days, 0.0000230417297573763929d * days, "
    "0.000285885980666130812d * solar);\n"
    "        bodies[3] = new Body(12.8943695621391310d, -15.1111514016986312d, -0.223307578892655734d, "
    "0.00296460137564761618d * days, 0.00237847173959480950d * days, -0.0000296589568540237556d * days, "
    "0.0000436624404335156298d * solar);\n"
    "        bodies[4] = new Body(15.3796971148509165d, -25.9193146099879641d, 0.179258772950371181d, "
    "0.00268067772490389322d * days, 0.00162824170038242295d * days, -0.0000951592254519715870d * days, "
    "0.0000515138902046611451d * solar);\n"
    "        double px = 0.0d; double py = 0.0d; double pz = 0.0d;\n"
    "        for (int i = 0; i < 5; i++) { Body b = bodies[i]; px += b.vx * b.mass; py += b.vy * b.mass; pz "
    "+= b.vz * b.mass; }\n"
    "        Body sun = bodies[0];\n"
    "        sun.vx = -px / solar; sun.vy = -py / solar; sun.vz = -pz / solar;\n"
    "        for (int step = 0; step < 200000; step++) { Advance(bodies, 0.01d); }\n"
    "        return int(-Energy(bodies) * 1000000.0d + 0.5d);\n"
    "    }\n"
    "}\n";
constexpr int64_t kNBodyObjectsResult = 169084;

const char kLuaNBodyObjects[] =
    "local sqrt = math.sqrt "
    "local function advance(bodies, n, dt) "
    "  for i = 1, n do local b = bodies[i] "
    "    for j = i + 1, n do local c = bodies[j] "
    "      local dx, dy, dz = b.x - c.x, b.y - c.y, b.z - c.z "
    "      local d2 = dx * dx + dy * dy + dz * dz local mag = dt / (d2 * sqrt(d2)) "
    "      local bm, cm = b.mass * mag, c.mass * mag "
    "      b.vx = b.vx - dx * cm b.vy = b.vy - dy * cm b.vz = b.vz - dz * cm "
    "      c.vx = c.vx + dx * bm c.vy = c.vy + dy * bm c.vz = c.vz + dz * bm "
    "    end end "
    "  for i = 1, n do local b = bodies[i] b.x = b.x + dt * b.vx b.y = b.y + dt * b.vy b.z = b.z + dt * b.vz "
    "end "
    "end "
    "local function energy(bodies, n) "
    "  local e = 0 "
    "  for i = 1, n do local b = bodies[i] "
    "    e = e + 0.5 * b.mass * (b.vx * b.vx + b.vy * b.vy + b.vz * b.vz) "
    "    for j = i + 1, n do local c = bodies[j] "
    "      local dx, dy, dz = b.x - c.x, b.y - c.y, b.z - c.z "
    "      e = e - b.mass * c.mass / sqrt(dx * dx + dy * dy + dz * dz) end end "
    "  return e "
    "end "
    "local function body(x, y, z, vx, vy, vz, mass) return {x = x, y = y, z = z, vx = vx, vy = vy, vz = vz, "
    "mass = mass} end "
    "return function() "
    "  local pi = 3.141592653589793 local solar = 4 * pi * pi local days = 365.24 "
    "  local bodies = { "
    "    body(0, 0, 0, 0, 0, 0, solar), "
    "    body(4.84143144246472090, -1.16032004402742839, -0.103622044471123109, 0.00166007664274403694 * "
    "days, 0.00769901118419740425 * days, -0.0000690460016972063023 * days, 0.000954791938424326609 * "
    "solar), "
    "    body(8.34336671824457987, 4.12479856412430479, -0.403523417114321381, -0.00276742510726862411 * "
    "days, 0.00499852801234917238 * days, 0.0000230417297573763929 * days, 0.000285885980666130812 * solar), "
    "    body(12.8943695621391310, -15.1111514016986312, -0.223307578892655734, 0.00296460137564761618 * "
    "days, 0.00237847173959480950 * days, -0.0000296589568540237556 * days, 0.0000436624404335156298 * "
    "solar), "
    "    body(15.3796971148509165, -25.9193146099879641, 0.179258772950371181, 0.00268067772490389322 * "
    "days, 0.00162824170038242295 * days, -0.0000951592254519715870 * days, 0.0000515138902046611451 * "
    "solar)} "
    "  local px, py, pz = 0, 0, 0 "
    "  for i = 1, 5 do local b = bodies[i] px = px + b.vx * b.mass py = py + b.vy * b.mass pz = pz + b.vz * "
    "b.mass end "
    "  local sun = bodies[1] sun.vx = -px / solar sun.vy = -py / solar sun.vz = -pz / solar "
    "  for step = 1, 200000 do advance(bodies, #bodies, 0.01) end "
    "  return math.floor(-energy(bodies, #bodies) * 1000000 + 0.5) "
    "end ";

void BM_OrlinNativeNBodyObjectsAgainstLua(benchmark::State& state) {
    const TAnchor anchor{[] { return AnchorNBodyObjects(); },
                         "n-body Body objects Orlin machine code / C -O2 (goal <= 2)"};
    RunAgainstLua(state, kNBodyObjectsScript, "NBodyObjectsBench", kLuaNBodyObjects, kNBodyObjectsResult,
                  "n-body Body objects Orlin machine code / Lua", false, 5,
                  "n-body Body objects Orlin machine code / LuaJIT (goal <= 1)", &anchor);
}
BENCHMARK(BM_OrlinNativeNBodyObjectsAgainstLua)->Iterations(1)->Unit(benchmark::kMillisecond);

const char kShapesScript[] =
    "class Shape {\n"
    "    int w; int h;\n"
    "    Shape(int a, int b) { w = a; h = b; }\n"
    "    virtual int Area() { return 0; }\n"
    "    virtual int Edge() { return 0; }\n"
    "    virtual int Grow(int by) { return 0; }\n"
    "}\n"
    "class Rect : Shape { Rect(int a, int b) : Shape(a, b) {} override int Area() { return w * h; } override "
    "int Edge() { return 2 * (w + h); } override int Grow(int by) { w += by; return w; } }\n"
    "class Square : Shape { Square(int a) : Shape(a, a) {} override int Area() { return w * w; } override "
    "int Edge() { return 4 * w; } override int Grow(int by) { w += by; h = w; return w; } }\n"
    "class Tri : Shape { Tri(int a, int b) : Shape(a, b) {} override int Area() { return w * h * 2; } "
    "override int Edge() { return w + h + w; } override int Grow(int by) { h += by; return h; } }\n"
    "class Line : Shape { Line(int a) : Shape(a, 0) {} override int Area() { return 0; } override int Edge() "
    "{ return w; } override int Grow(int by) { w -= by; return -w; } }\n"
    "class ShapesBench {\n"
    "    static int Main() {\n"
    "        Shape[] shapes = new Shape[](16);\n"
    "        for (int i = 0; i < 16; i++) {\n"
    "            int k = i % 4;\n"
    "            if (k == 0) { shapes[i] = new Rect(i + 1, i + 2); }\n"
    "            else if (k == 1) { shapes[i] = new Square(i + 1); }\n"
    "            else if (k == 2) { shapes[i] = new Tri(i + 2, i + 3); }\n"
    "            else { shapes[i] = new Line(i + 5); }\n"
    "        }\n"
    "        int total = 0;\n"
    "        for (int i = 0; i < 10000000; i++) {\n"
    "            Shape s = shapes[i % 16];\n"
    "            total += s.Area() + s.Edge();\n"
    "            total += s.Grow(i % 8 == 0 ? 1 : 0);\n"
    "            total = total % 1073741824;\n"
    "        }\n"
    "        return total;\n"
    "    }\n"
    "}\n";
constexpr int64_t kShapesResult = 463651400;

const char kLuaShapes[] = "local Shape = {} Shape.__index = Shape "
                          "local function class(area, edge, grow) local c = setmetatable({Area = area, Edge "
                          "= edge, Grow = grow}, Shape) c.__index = c return c end "
                          "local Rect = class(function(s) return s.w * s.h end, function(s) return 2 * (s.w "
                          "+ s.h) end, function(s, by) s.w = s.w + by return s.w end) "
                          "local Square = class(function(s) return s.w * s.w end, function(s) return 4 * s.w "
                          "end, function(s, by) s.w = s.w + by s.h = s.w return s.w end) "
                          "local Tri = class(function(s) return s.w * s.h * 2 end, function(s) return s.w + "
                          "s.h + s.w end, function(s, by) s.h = s.h + by return s.h end) "
                          "local Line = class(function(s) return 0 end, function(s) return s.w end, "
                          "function(s, by) s.w = s.w - by return -s.w end) "
                          "return function() "
                          "  local shapes = {} "
                          "  for i = 0, 15 do local k = i % 4 local s "
                          "    if k == 0 then s = setmetatable({w = i + 1, h = i + 2}, Rect) "
                          "    elseif k == 1 then s = setmetatable({w = i + 1, h = i + 1}, Square) "
                          "    elseif k == 2 then s = setmetatable({w = i + 2, h = i + 3}, Tri) "
                          "    else s = setmetatable({w = i + 5, h = 0}, Line) end "
                          "    shapes[i + 1] = s end "
                          "  local total = 0 "
                          "  for i = 0, 9999999 do local s = shapes[i % 16 + 1] "
                          "    total = total + s:Area() + s:Edge() "
                          "    total = total + s:Grow(i % 8 == 0 and 1 or 0) "
                          "    total = total % 1073741824 end "
                          "  return total "
                          "end ";

void BM_OrlinNativeShapesAgainstLua(benchmark::State& state) {
    RunAgainstLua(state, kShapesScript, "ShapesBench", kLuaShapes, kShapesResult,
                  "3 virtual methods of 4 subclasses Orlin machine code / Lua", false, 5,
                  "3 virtual methods of 4 subclasses Orlin machine code / LuaJIT (goal <= 1)");
}
BENCHMARK(BM_OrlinNativeShapesAgainstLua)->Iterations(1)->Unit(benchmark::kMillisecond);

// The rest of the untuned kernels, as machine code against Lua and LuaJIT:
// a quicksort of 10^6 ints from a Park-Miller generator, binary trees of
// depth 16 (one kept, eight made, checked and dropped), a 2 MiB word count
// over a 4,096-word vocabulary by counts[w] += 1, and a 200 x 200 double[]
// matrix multiply done 10 times.
const char kQuicksortScript[] =
    "class QuicksortBench {\n"
    "    static void Sort(int[] a, int low, int high) {\n"
    "        int lo = low;\n"
    "        int hi = high;\n"
    "        while (lo < hi) {\n"
    "            int p = a[(lo + hi) / 2];\n"
    "            int i = lo;\n"
    "            int j = hi;\n"
    "            while (i <= j) {\n"
    "                while (a[i] < p) { i++; }\n"
    "                while (a[j] > p) { j--; }\n"
    "                if (i <= j) { int t = a[i]; a[i] = a[j]; a[j] = t; i++; j--; }\n"
    "            }\n"
    "            if (j - lo < hi - i) { Sort(a, lo, j); lo = i; } else { Sort(a, i, hi); hi = j; }\n"
    "        }\n"
    "    }\n"
    "    static int Main() {\n"
    "        int n = 1000000;\n"
    "        int[] a = new int[](n);\n"
    "        long seed = 42L;\n"
    "        for (int i = 0; i < n; i++) { seed = seed * 16807L % 2147483647L; a[i] = int(seed % 1000000L); "
    "}\n"
    "        Sort(a, 0, n - 1);\n"
    "        for (int i = 1; i < n; i++) { if (a[i - 1] > a[i]) { return -1; } }\n"
    "        return a[0] + a[n / 2] + a[n - 1];\n"
    "    }\n"
    "}\n";
const char kLuaQuicksort[] =
    "local floor = math.floor "
    "local function sort(a, lo, hi) "
    "  while lo < hi do "
    "    local p = a[floor((lo + hi) / 2)] "
    "    local i, j = lo, hi "
    "    while i <= j do "
    "      while a[i] < p do i = i + 1 end "
    "      while a[j] > p do j = j - 1 end "
    "      if i <= j then a[i], a[j] = a[j], a[i] i = i + 1 j = j - 1 end "
    "    end "
    "    if j - lo < hi - i then sort(a, lo, j) lo = i else sort(a, i, hi) hi = j end "
    "  end "
    "end "
    "return function() "
    "  local n = 1000000 local a = {} local seed = 42 "
    "  for i = 0, n - 1 do seed = seed * 16807 % 2147483647 a[i] = seed % 1000000 end "
    "  sort(a, 0, n - 1) "
    "  for i = 1, n - 1 do if a[i - 1] > a[i] then return -1 end end "
    "  return a[0] + a[floor(n / 2)] + a[n - 1] "
    "end ";

void BM_OrlinNativeQuicksortAgainstLua(benchmark::State& state) {
    RunAgainstLua(state, kQuicksortScript, "QuicksortBench", kLuaQuicksort, 1499097,
                  "quicksort of 10^6 ints Orlin machine code / Lua", false, 5,
                  "quicksort of 10^6 ints Orlin machine code / LuaJIT (goal <= 1)");
}
BENCHMARK(BM_OrlinNativeQuicksortAgainstLua)->Iterations(1)->Unit(benchmark::kMillisecond);

const char kBinaryTreesScript[] =
    "class TreeNode { TreeNode left; TreeNode right; }\n"
    "class BinaryTreesBench {\n"
    "    static TreeNode Make(int depth) {\n"
    "        TreeNode node = new TreeNode();\n"
    "        if (depth > 0) { node.left = Make(depth - 1); node.right = Make(depth - 1); }\n"
    "        return node;\n"
    "    }\n"
    "    static int Check(TreeNode node) {\n"
    "        if (node.left == null) { return 1; }\n"
    "        return 1 + Check(node.left) + Check(node.right);\n"
    "    }\n"
    "    static int Main() {\n"
    "        TreeNode kept = Make(16);\n"
    "        int total = 0;\n"
    "        for (int i = 0; i < 8; i++) { total += Check(Make(16)); }\n"
    "        return total + Check(kept);\n"
    "    }\n"
    "}\n";
const char kLuaBinaryTrees[] =
    "local function make(d) if d > 0 then return {make(d - 1), make(d - 1)} end return {} end "
    "local function check(node) if node[1] == nil then return 1 end return 1 + check(node[1]) + "
    "check(node[2]) end "
    "return function() "
    "  local kept = make(16) local total = 0 "
    "  for i = 0, 7 do total = total + check(make(16)) end "
    "  return total + check(kept) "
    "end ";

void BM_OrlinNativeBinaryTreesAgainstLua(benchmark::State& state) {
    // Where the heap the benchmarks before it cut up places its nodes decides
    // its figure (OwnProcess.h): 0.65-0.77 alone, up to 1.33 after them.
    if (RanInOwnProcess(state, "BM_OrlinNativeBinaryTreesAgainstLua")) return;
    RunAgainstLua(state, kBinaryTreesScript, "BinaryTreesBench", kLuaBinaryTrees, 9 * 131071,
                  "binary trees of depth 16 Orlin machine code / Lua", false, 5,
                  "binary trees of depth 16 Orlin machine code / LuaJIT (goal <= 1)");
}
BENCHMARK(BM_OrlinNativeBinaryTreesAgainstLua)->Iterations(1)->Unit(benchmark::kMillisecond);

const char kMatrixScript[] =
    "class MatrixBench {\n"
    "    static int Main() {\n"
    "        int n = 200;\n"
    "        double[] a = new double[](n * n);\n"
    "        double[] b = new double[](n * n);\n"
    "        double[] c = new double[](n * n);\n"
    "        for (int i = 0; i < n; i++) {\n"
    "            for (int j = 0; j < n; j++) { a[i * n + j] = double((i + j) % 7); b[i * n + j] = double((i "
    "* j) % 5); }\n"
    "        }\n"
    "        double total = 0.0d;\n"
    "        for (int round = 0; round < 10; round++) {\n"
    "            for (int i = 0; i < n; i++) {\n"
    "                for (int j = 0; j < n; j++) {\n"
    "                    double s = 0.0d;\n"
    "                    for (int k = 0; k < n; k++) { s += a[i * n + k] * b[k * n + j]; }\n"
    "                    c[i * n + j] = s;\n"
    "                }\n"
    "            }\n"
    "            total += c[round * 7 * n + round * 3];\n"
    "            a[round] = a[round] + 1.0d;\n"
    "        }\n"
    "        double sum = 0.0d;\n"
    "        for (int i = 0; i < n * n; i++) { sum += c[i]; }\n"
    "        return int(sum) + int(total);\n"
    "    }\n"
    "}\n";
const char kLuaMatrix[] =
    "return function() "
    "  local n = 200 local a, b, c = {}, {}, {} "
    "  for i = 0, n - 1 do for j = 0, n - 1 do a[i * n + j] = (i + j) % 7 + 0.0 b[i * n + j] = (i * j) % 5 + "
    "0.0 end end "
    "  local total = 0.0 "
    "  for round = 0, 9 do "
    "    for i = 0, n - 1 do for j = 0, n - 1 do local s = 0.0 "
    "      for k = 0, n - 1 do s = s + a[i * n + k] * b[k * n + j] end c[i * n + j] = s end end "
    "    total = total + c[round * 7 * n + round * 3] "
    "    a[round] = a[round] + 1.0 "
    "  end "
    "  local sum = 0.0 for i = 0, n * n - 1 do sum = sum + c[i] end "
    "  return math.floor(sum) + math.floor(total) "
    "end ";

void BM_OrlinNativeMatrixMultiplyAgainstLua(benchmark::State& state) {
    const TAnchor anchor{[] { return AnchorMatrixMultiply(); },
                         "200 x 200 matrix multiply 10 times Orlin machine code / C -O2 (goal <= 2)"};
    RunAgainstLua(state, kMatrixScript, "MatrixBench", kLuaMatrix, 38414280,
                  "200 x 200 matrix multiply 10 times Orlin machine code / Lua", false, 5,
                  "200 x 200 matrix multiply 10 times Orlin machine code / LuaJIT (goal <= 1)", &anchor);
}
BENCHMARK(BM_OrlinNativeMatrixMultiplyAgainstLua)->Iterations(1)->Unit(benchmark::kMillisecond);

// A text of at least 1 MiB: words "w0" to "w999" in a scattered order, each
// followed by a space; the words are counted in a map. The result is the
// number of different words times 1,000,000 plus the count of "w7".
const char kWordCountScript[] =
    "class WordCountBench {\n"
    "    static int Main() {\n"
    "        string text = \"\";\n"
    "        int i = 0;\n"
    "        while (text.Len() < 1048576) { text += \"w${(i * 7919) % 1000} \"; i++; }\n"
    "        string[] words = text.Split(\" \");\n"
    "        Map<string, int> counts = new Map<string, int>();\n"
    "        for w in words { if (w.Len() > 0) { counts[w] = counts.GetValueOrDefault(w) + 1; } }\n"
    "        return counts.Len * 1000000 + counts[\"w7\"];\n"
    "    }\n"
    "}\n";

const char kLuaWordCount[] =
    "return function() local parts = {} local length = 0 local i = 0 "
    "while length < 1048576 do local w = 'w' .. ((i * 7919) % 1000) .. ' ' parts[#parts + 1] = w "
    "  length = length + #w i = i + 1 end "
    "local text = table.concat(parts) local counts = {} local different = 0 "
    "for w in text:gmatch('%S+') do local c = counts[w] if c then counts[w] = c + 1 "
    "  else counts[w] = 1 different = different + 1 end end "
    "return different * 1000000 + counts['w7'] end";

// What both sides must give: the same text made and counted here.
int64_t WordCountResult() {
    std::string text;
    int64_t i = 0, w7 = 0;
    while (text.size() < 1048576) {
        const int64_t word = (i * 7919) % 1000;
        text += "w" + std::to_string(word) + " ";
        if (word == 7) ++w7;
        ++i;
    }
    return (i < 1000 ? i : 1000) * 1000000 + w7;
}

// The map is the built-in library's: the script is compiled as a game's
// stored unit, which brings the instances it uses.
void RunLibraryAgainstLua(benchmark::State& state, const char* script, const char* lua, int64_t expected,
                          const char* label, const char* jitLabel, bool interpret = false) {
    const int32_t interpretation = ScriptInterpretation();
    SetScriptInterpretation(interpret ? 1 : 0);
    LoadScriptLibrary();
    TStoredScript container;
    container.containerId = 991;
    container.code = StoreOrlinText(script).text;
    CompileGameScripts({container}, "");
    FunctionDef* main = nullptr;
    for (ClassDef* owner : LastCompiledGameClasses())
        for (FunctionDef* method : owner->methods)
            if (method->name == InternSymbol("Main")) main = method;
    if (!main) state.SkipWithError("the script was refused");
    else
        PairWithLua(
            state, [&] { return CallCompiledFunction(main) == expected; }, lua, expected, label, 5, jitLabel);
    SetScriptInterpretation(interpretation);
}

void BM_OrlinNativeWordCountAgainstLua(benchmark::State& state) {
    // Its figure moved with what the benchmarks before it left (OwnProcess.h).
    if (RanInOwnProcess(state, "BM_OrlinNativeWordCountAgainstLua")) return;
    RunLibraryAgainstLua(state, kWordCountScript, kLuaWordCount, WordCountResult(),
                         "1 MiB word count Map<string,int> Orlin machine code / Lua",
                         "1 MiB word count Map<string,int> Orlin machine code / LuaJIT (goal <= 1)");
}
BENCHMARK(BM_OrlinNativeWordCountAgainstLua)->Iterations(1)->Unit(benchmark::kMillisecond);

const char kWordCount2MiBScript[] =
    "class WordCount2MiBBench {\n"
    "    static int Main() {\n"
    "        string text = \"\";\n"
    "        int i = 0;\n"
    "        while (text.Len() < 2097152) { text += \"w${((i % 65536) * 7919) % 4096} \"; i++; }\n"
    "        string[] words = text.Split(\" \");\n"
    "        Map<string, int> counts = new Map<string, int>();\n"
    "        for w in words { if (w.Len() > 0) { counts[w] += 1; } }\n"
    "        return counts.Len * 100000 + counts[\"w7\"];\n"
    "    }\n"
    "}\n";
const char kLuaWordCount2MiB[] =
    "return function() "
    "  local parts = {} local length = 0 local i = 0 "
    "  while length < 2097152 do local w = 'w' .. (((i % 65536) * 7919) % 4096) .. ' ' parts[#parts + 1] = w "
    "    length = length + #w i = i + 1 end "
    "  local text = table.concat(parts) local counts = {} local different = 0 "
    "  for w in text:gmatch('%S+') do local c = counts[w] if c then counts[w] = c + 1 "
    "    else counts[w] = 1 different = different + 1 end end "
    "  return different * 100000 + counts['w7'] "
    "end ";

void BM_OrlinNativeWordCount2MiBAgainstLua(benchmark::State& state) {
    RunLibraryAgainstLua(state, kWordCount2MiBScript, kLuaWordCount2MiB, 409600090,
                         "2 MiB word count counts[w] += 1 Orlin machine code / Lua",
                         "2 MiB word count counts[w] += 1 Orlin machine code / LuaJIT (goal <= 1)");
}
BENCHMARK(BM_OrlinNativeWordCount2MiBAgainstLua)->Iterations(1)->Unit(benchmark::kMillisecond);

// A closure called for every element: Reduce folds 100,000 ints through a
// literal that captures a local, 20 rounds, each with a literal made
// afresh; Lua's twin passes a function closing over its local.
// Interpreted, against Lua 5.4: the goal is a ratio of at most 2.
const char kClosureScript[] =
    "class ClosureBench {\n"
    "    static int Reduce(int[] xs, Func<int, int, int> f) {\n"
    "        int a = 0;\n"
    "        for (int i = 0; i < xs.Len; i++) { a = f(a, xs[i]); }\n"
    "        return a;\n"
    "    }\n"
    "    static int Main() {\n"
    "        int[] xs = new int[](100000);\n"
    "        for (int i = 0; i < 100000; i++) { xs[i] = i % 1000; }\n"
    "        int k = 7;\n"
    "        int total = 0;\n"
    "        for (int round = 0; round < 20; round++) {\n"
    "            total = (total + Reduce(xs, [k] (int a, int x) => (a + x * k) % 65521)) % 65521;\n"
    "        }\n"
    "        return total;\n"
    "    }\n"
    "}\n";
constexpr int64_t kClosureResult = 9191;

constexpr const char kLuaClosure[] =
    "local function reduce(xs, f) local a = 0 for i = 1, #xs do a = f(a, xs[i]) end return a end "
    "return function() local xs = {} for i = 0, 99999 do xs[i + 1] = i % 1000 end "
    "local k = 7 local total = 0 "
    "for round = 1, 20 do total = (total + reduce(xs, function(a, x) return (a + x * k) % 65521 end)) % 65521 end "
    "return total end";

// Compiled as a game's unit, which brings the closure's class.
void BM_OrlinClosuresAgainstLua(benchmark::State& state) {
    RunLibraryAgainstLua(state, kClosureScript, kLuaClosure, kClosureResult,
                         "closures Orlin interpreted / Lua (goal <= 2)", nullptr, true);
}
BENCHMARK(BM_OrlinClosuresAgainstLua)->Iterations(1)->Unit(benchmark::kMillisecond);

// A game's per-frame loop over its objects: 10^5 structs of four doubles
// (a thousand in the quick run) updated 200 times, each moved by its
// velocity and turned at the walls of a 1000 x 1000 square; the result is
// the sum of the positions after, exact in doubles (every value a multiple
// of 0.25). In a List and, the same loop, in an array; Lua's twin keeps a
// table of tables.
int StructLoopCount() { return QuickSize(100000, 1000); }

std::string StructLoopScript(const std::string& className, bool list) {
    const std::string count = std::to_string(StructLoopCount());
    return "struct Dot { double x; double y; double vx; double vy; }\n"
           "class " + className + " {\n"
           "    static int Main() {\n"
           "        " + (list ? "List<Dot> ps = new List<Dot>();" : "Dot[] ps = new Dot[](" + count + ");") + "\n"
           "        for (int i = 0; i < " + count + "; i++) {\n"
           "            Dot p;\n"
           "            p.x = double(i % 1000); p.y = double(i % 777);\n"
           "            p.vx = double(i % 13) * 0.25d - 1.5d; p.vy = double(i % 7) * 0.5d - 1.5d;\n"
           "            " + (list ? "ps.Add(p);" : "ps[i] = p;") + "\n"
           "        }\n"
           "        for (int step = 0; step < 200; step++) {\n"
           "            for (int i = 0; i < ps.Len; i++) {\n"
           "                ps[i].x += ps[i].vx;\n"
           "                ps[i].y += ps[i].vy;\n"
           "                if (ps[i].x < 0.0d || ps[i].x > 1000.0d) { ps[i].vx = -ps[i].vx; }\n"
           "                if (ps[i].y < 0.0d || ps[i].y > 1000.0d) { ps[i].vy = -ps[i].vy; }\n"
           "            }\n"
           "        }\n"
           "        double sum = 0.0d;\n"
           "        for (int i = 0; i < ps.Len; i++) { sum += ps[i].x + ps[i].y; }\n"
           "        return int(sum);\n"
           "    }\n"
           "}\n";
}

std::string StructLoopLua() {
    const std::string last = std::to_string(StructLoopCount() - 1);
    return "return function() local ps = {} "
           "for i = 0, " + last + " do ps[i + 1] = {x = (i % 1000) + 0.0, y = (i % 777) + 0.0, "
           "vx = (i % 13) * 0.25 - 1.5, vy = (i % 7) * 0.5 - 1.5} end "
           "for step = 1, 200 do for i = 1, #ps do local p = ps[i] "
           "  p.x = p.x + p.vx p.y = p.y + p.vy "
           "  if p.x < 0.0 or p.x > 1000.0 then p.vx = -p.vx end "
           "  if p.y < 0.0 or p.y > 1000.0 then p.vy = -p.vy end end end "
           "local sum = 0.0 for i = 1, #ps do sum = sum + ps[i].x + ps[i].y end "
           "return math.floor(sum) end";
}

// The same loop in C++: what both sides must give.
int64_t StructLoopResult() {
    struct Dot {
        double x, y, vx, vy;
    };
    std::vector<Dot> ps;
    for (int i = 0; i < StructLoopCount(); ++i)
        ps.push_back({double(i % 1000), double(i % 777), double(i % 13) * 0.25 - 1.5, double(i % 7) * 0.5 - 1.5});
    for (int step = 0; step < 200; ++step) {
        for (Dot& p : ps) {
            p.x += p.vx;
            p.y += p.vy;
            if (p.x < 0.0 || p.x > 1000.0) p.vx = -p.vx;
            if (p.y < 0.0 || p.y > 1000.0) p.vy = -p.vy;
        }
    }
    double sum = 0.0;
    for (const Dot& p : ps) sum += p.x + p.y;
    return static_cast<int64_t>(sum);
}

// The loop as a kernel, its texts kept for the run.
const TOrlinLuaKernel& StructLoopKernel(bool list) {
    static const std::string listScript = StructLoopScript("StructListBench", true);
    static const std::string arrayScript = StructLoopScript("StructArrayBench", false);
    static const std::string lua = StructLoopLua();
    static const int64_t result = StructLoopResult();
    static const TOrlinLuaKernel listKernel{"10^5 four-double structs in a List updated 200 times",
                                            listScript.c_str(), "StructListBench", lua.c_str(), result};
    static const TOrlinLuaKernel arrayKernel{"10^5 four-double structs in an array updated 200 times",
                                             arrayScript.c_str(), "StructArrayBench", lua.c_str(), result};
    return list ? listKernel : arrayKernel;
}

// Closures over a List<int>: 20 rounds of a Select through a literal that
// captures two locals, then the sum of what it made; Lua's twin maps a
// table through a function closing over its locals.
const char kClosureListScript[] =
    "class ClosureListBench {\n"
    "    static int Main() {\n"
    "        List<int> xs = new List<int>();\n"
    "        for (int i = 0; i < 100000; i++) { xs.Add(i % 1000); }\n"
    "        int k = 7;\n"
    "        int total = 0;\n"
    "        for (int round = 0; round < 20; round++) {\n"
    "            List<int> ys = xs.Select([k, round] (int x) => (x * k + round) % 65521);\n"
    "            for (int i = 0; i < ys.Len; i++) { total = (total + ys[i]) % 65521; }\n"
    "        }\n"
    "        return total;\n"
    "    }\n"
    "}\n";
constexpr int64_t kClosureListResult = 8101;
const char kLuaClosureList[] =
    "local function select(xs, f) local ys = {} for i = 1, #xs do ys[i] = f(xs[i]) end return ys end "
    "return function() local xs = {} for i = 0, 99999 do xs[i + 1] = i % 1000 end "
    "local k = 7 local total = 0 "
    "for round = 0, 19 do local ys = select(xs, function(x) return (x * k + round) % 65521 end) "
    "  for i = 1, #ys do total = (total + ys[i]) % 65521 end end "
    "return total end";

// 10^5 records of a Park-Miller key sorted by a comparator, then a
// checksum of the keys in order (records of one key may come in any
// order); Lua's twin sorts its table with table.sort and the same test.
const char kSortRecordsScript[] =
    "class SortedRecord { int key; int id; SortedRecord(int k, int i) { key = k; id = i; } }\n"
    "class SortRecordsBench {\n"
    "    static int Main() {\n"
    "        List<SortedRecord> rs = new List<SortedRecord>();\n"
    "        long seed = 42L;\n"
    "        for (int i = 0; i < 100000; i++) {\n"
    "            seed = seed * 16807L % 2147483647L;\n"
    "            rs.Add(new SortedRecord(int(seed % 100000L), i));\n"
    "        }\n"
    "        rs.Sort((SortedRecord a, SortedRecord b) => a.key < b.key);\n"
    "        int check = 0;\n"
    "        for (int i = 0; i < rs.Len; i++) { check = (check * 31 + rs[i].key) % 1000003; }\n"
    "        return check;\n"
    "    }\n"
    "}\n";
constexpr int64_t kSortRecordsResult = 448858;
const char kLuaSortRecords[] =
    "return function() local rs = {} local seed = 42 "
    "for i = 0, 99999 do seed = seed * 16807 % 2147483647 rs[i + 1] = {key = seed % 100000, id = i} end "
    "table.sort(rs, function(a, b) return a.key < b.key end) "
    "local check = 0 for i = 1, #rs do check = (check * 31 + rs[i].key) % 1000003 end "
    "return check end";


// The six kernels interpreted, against Lua 5.4 alone (reported).
void BM_OrlinInterpretedKernelsAgainstLua(benchmark::State& state) {
    const struct {
        const char* script;
        const char* className;
        const char* lua;
        int64_t expected;
        const char* label;
    } kKernels[] = {
        {kNBodyObjectsScript, "NBodyObjectsBench", kLuaNBodyObjects, kNBodyObjectsResult,
         "n-body Body objects Orlin interpreted / Lua"},
        {kQuicksortScript, "QuicksortBench", kLuaQuicksort, 1499097,
         "quicksort of 10^6 ints Orlin interpreted / Lua"},
        {kBinaryTreesScript, "BinaryTreesBench", kLuaBinaryTrees, 9 * 131071,
         "binary trees of depth 16 Orlin interpreted / Lua"},
        {kMatrixScript, "MatrixBench", kLuaMatrix, 38414280,
         "200 x 200 matrix multiply 10 times Orlin interpreted / Lua"},
        {kShapesScript, "ShapesBench", kLuaShapes, kShapesResult,
         "3 virtual methods of 4 subclasses Orlin interpreted / Lua"},
    };
    const int64_t kernel = state.range(0);
    if (kernel == 5) {
        RunLibraryAgainstLua(state, kWordCount2MiBScript, kLuaWordCount2MiB, 409600090,
                             "2 MiB word count counts[w] += 1 Orlin interpreted / Lua", nullptr, true);
        return;
    }
    const auto& entry = kKernels[kernel];
    RunAgainstLua(state, entry.script, entry.className, entry.lua, entry.expected, entry.label, true);
}
BENCHMARK(BM_OrlinInterpretedKernelsAgainstLua)
    ->DenseRange(0, 5)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The passes before machine code: each machine-code kernel compiled once
// with them off (level 0) and once on (level 2), the two timed interleaved
// in one run; the ratio is level 2's time / level 0's.
void PassesOnAgainstOff(benchmark::State& state, const char* script, const char* className, int64_t expected,
                        const char* label) {
    const int32_t interpretation = ScriptInterpretation();
    const int level = MirOptimizationLevel();
    const bool tiered = MirTiered();
    SetScriptInterpretation(0);
    // Each side compiled at its level at once, not in tiers.
    MirSetTiered(false);
    MirSetOptimizationLevel(0);
    OrlinCheckedUnit plainUnit = CheckOrlinUnit(script);
    FunctionDef* plain = CompileMain(plainUnit, className);
    MirSetOptimizationLevel(2);
    OrlinCheckedUnit passedUnit = CheckOrlinUnit(script);
    FunctionDef* passed = CompileMain(passedUnit, className);
    MirSetOptimizationLevel(level);
    MirSetTiered(tiered);
    if (!plain || !passed) {
        state.SkipWithError("the script was refused");
    } else {
        const TPairSide on{"level_2", [&] { return CallCompiledFunction(passed) == expected; }};
        const TPairSide off{"level_0", [&] { return CallCompiledFunction(plain) == expected; }};
        for (auto _ : state) ComparePaired(state, label, on, off, 5);
    }
    SetScriptInterpretation(interpretation);
}

void BM_OrlinPassesFib27(benchmark::State& state) {
    PassesOnAgainstOff(state, kFibScript, "FibBench", kFibResult, "fib(27) machine code, passes on / off");
}
BENCHMARK(BM_OrlinPassesFib27)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OrlinPassesIntArraySum(benchmark::State& state) {
    PassesOnAgainstOff(state, kArraySumScript, "SumBench", kArraySumResult,
                       "int array sum machine code, passes on / off");
}
BENCHMARK(BM_OrlinPassesIntArraySum)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OrlinPassesVirtualFieldUpdate(benchmark::State& state) {
    PassesOnAgainstOff(state, kVirtualBumpScript, "BumpBench", kVirtualBumpResult,
                       "virtual call and field update machine code, passes on / off");
}
BENCHMARK(BM_OrlinPassesVirtualFieldUpdate)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OrlinPassesStringBuilding(benchmark::State& state) {
    PassesOnAgainstOff(state, kStringScript, "StringBench", kStringLength,
                       "strings machine code, passes on / off");
}
BENCHMARK(BM_OrlinPassesStringBuilding)->Iterations(1)->Unit(benchmark::kMillisecond);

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

namespace {

// i % 10 summed over 100,000 list elements; every key found again.
constexpr int64_t kListSum = 450000;
constexpr int64_t kMapFound = 100000;

const char kCollectionsScript[] =
    "class CollectionBench {\n"
    "    static int Lists() {\n"
    "        List<int> l = new List<int>();\n"
    "        for (int i = 0; i < 100000; i++) { l.Add(i % 10); }\n"
    "        int total = 0;\n"
    "        for (int i = 0; i < l.Len; i++) { total += l[i]; }\n"
    "        return total;\n"
    "    }\n"
    "    static int Maps() {\n"
    "        Map<string, int> m = new Map<string, int>();\n"
    "        for (int i = 0; i < 100000; i++) { m.Add(\"k${i}\", i); }\n"
    "        int found = 0;\n"
    "        for (int i = 0; i < 100000; i++) { if (m[\"k${i}\"] == i) { found++; } }\n"
    "        return found;\n"
    "    }\n"
    "}\n";

const char kLuaLists[] = "return function() local l = {} for i = 0, 99999 do l[#l + 1] = i % 10 end "
                         "local total = 0 for i = 1, #l do total = total + l[i] end return total end";
const char kLuaMaps[] = "return function() local m = {} for i = 0, 99999 do m['k' .. i] = i end "
                        "local found = 0 for i = 0, 99999 do if m['k' .. i] == i then found = found + 1 end end "
                        "return found end";

// The script as a game's stored unit, compiled for the interpreter once and
// kept for the run; its function of the given name, or null when the
// script was refused.
FunctionDef* CollectionFunction(const char* name) {
    static const std::vector<ClassDef*> classes = [] {
        LoadScriptLibrary();
        TStoredScript container;
        container.containerId = 990;
        container.code = StoreOrlinText(kCollectionsScript).text;
        CompileGameScripts({container}, "");
        return LastCompiledGameClasses();
    }();
    for (ClassDef* owner : classes)
        for (FunctionDef* method : owner->methods)
            if (method->name == InternSymbol(name)) return method;
    return nullptr;
}

void CollectionAgainstLua(benchmark::State& state, const char* name, const char* lua, int64_t expected,
                          const char* label) {
    const int32_t interpretation = ScriptInterpretation();
    SetScriptInterpretation(1);
    FunctionDef* function = CollectionFunction(name);
    if (!function) state.SkipWithError("the collection script was refused");
    else PairWithLua(state, [&] { return CallCompiledFunction(function) == expected; }, lua, expected, label, 3);
    SetScriptInterpretation(interpretation);
}

void BM_OrlinListAgainstLua(benchmark::State& state) {
    CollectionAgainstLua(state, "Lists", kLuaLists, kListSum, "100,000 List<int> Add and reads Orlin interpreted / Lua table");
}
BENCHMARK(BM_OrlinListAgainstLua)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OrlinMapAgainstLua(benchmark::State& state) {
    CollectionAgainstLua(state, "Maps", kLuaMaps, kMapFound,
                         "100,000 Map<string,int> Add and lookups Orlin interpreted / Lua table");
}
BENCHMARK(BM_OrlinMapAgainstLua)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

std::vector<TOrlinLuaKernel> OrlinLuaKernels() {
    static const int64_t wordCount = WordCountResult();
    return {
        {"fib(27)", kFibScript, "FibBench", kLuaFib, kFibResult},
        {"strings", kStringScript, "StringBench", kLuaStringConcat, kStringLength},
        {"int array sum", kArraySumScript, "SumBench", kLuaArraySum, kArraySumResult},
        {"virtual call and field update", kVirtualBumpScript, "BumpBench", kLuaVirtualBump, kVirtualBumpResult},
        {"n-body float", kNBodyScript, "NBodyBench", kLuaNBody, kNBodyResult},
        {"n-body Body objects", kNBodyObjectsScript, "NBodyObjectsBench", kLuaNBodyObjects, kNBodyObjectsResult},
        {"3 virtual methods of 4 subclasses", kShapesScript, "ShapesBench", kLuaShapes, kShapesResult},
        {"quicksort of 10^6 ints", kQuicksortScript, "QuicksortBench", kLuaQuicksort, 1499097},
        {"binary trees of depth 16", kBinaryTreesScript, "BinaryTreesBench", kLuaBinaryTrees, 9 * 131071},
        {"200 x 200 matrix multiply 10 times", kMatrixScript, "MatrixBench", kLuaMatrix, 38414280},
        {"1 MiB word count Map<string,int>", kWordCountScript, "WordCountBench", kLuaWordCount, wordCount},
        {"2 MiB word count counts[w] += 1", kWordCount2MiBScript, "WordCount2MiBBench", kLuaWordCount2MiB,
         409600090},
    };
}

namespace {

// One kernel as a fresh program: its text (classes renamed for each
// compile) compiled as a script on its own, the library in view, as machine
// code at the first tier.
class TFreshProgram {
public:
    explicit TFreshProgram(const TOrlinLuaKernel& kernel_) : kernel(kernel_) {}

    // False when the text was refused.
    bool Compile() {
        main = nullptr;
        // Counted over every program of the run: two programs compiled
        // from one text in one process declare classes of their own.
        static int compiles = 0;
        const std::string suffix = "Round" + std::to_string(++compiles);
        const std::string text = WithRenamedTypes(kernel.script, suffix);
        ParsedScript parsed = ParseScriptSource(text);
        if (parsed.Empty() || !CompileParsedUnit(parsed, text)) return false;
        const int16_t owner = InternSymbol(std::string(kernel.className) + suffix);
        for (ClassDef* found : LastCompiledGameClasses())
            if (found->name == owner)
                for (FunctionDef* method : found->methods)
                    if (method->name == InternSymbol("Main")) main = method;
        return main != nullptr;
    }
    bool Run() const { return main != nullptr && CallCompiledFunction(main) == kernel.expected; }

private:
    const TOrlinLuaKernel& kernel;
    FunctionDef* main = nullptr;
};

void WholeProgramAgainstLuaJit(benchmark::State& state, const TOrlinLuaKernel& kernel) {
    const int32_t interpretation = ScriptInterpretation();
    SetScriptInterpretation(0);
    LoadScriptLibrary();
    const std::vector<std::pair<std::string, std::string>> programs{{"main", kernel.lua}};
    TLuaJitPeer peer(programs);
    TFreshProgram program(kernel);
    if (!peer.Started()) {
        state.SkipWithError("the luajit program could not be started");
    } else if (!program.Compile()) {
        state.SkipWithError("the script was refused");
    } else {
        // The compile and the load before each timed call; a side whose
        // compile or load failed gives a wrong result.
        bool compiled = false, reloaded = false;
        const auto run = [&] { return peer.Run("main") == std::optional<int64_t>(kernel.expected); };
        const std::string name = kernel.label;
        for (auto _ : state) {
            ReportPaired(state, name + " whole program, fresh Orlin machine code / fresh LuaJIT chunk (goal <= 1)",
                         RunPaired({"Orlin", [&] { return compiled && program.Run(); },
                                    [&] { compiled = program.Compile(); }},
                                   {"LuaJIT", [&] { return reloaded && run(); },
                                    [&] { reloaded = peer.Reload("main"); }},
                                   5, TQuickWarmUp::kSkipped));
            ReportPaired(state, name + " whole program with its compile, Orlin / LuaJIT (goal <= 1.5)",
                         RunPaired({"Orlin", [&] { return program.Compile() && program.Run(); }},
                                   {"LuaJIT", [&] { return peer.Reload("main") && run(); }}, 5,
                                   TQuickWarmUp::kSkipped));
        }
    }
    SetScriptInterpretation(interpretation);
}

void BM_OrlinWholeProgramAgainstLuaJit(benchmark::State& state) {
    const std::vector<TOrlinLuaKernel> kernels = OrlinLuaKernels();
    WholeProgramAgainstLuaJit(state, kernels[static_cast<size_t>(state.range(0))]);
}
BENCHMARK(BM_OrlinWholeProgramAgainstLuaJit)->DenseRange(0, 11)->Iterations(1)->Unit(benchmark::kMillisecond);

// The collections' loops interpreted, against Lua 5.4 (goal: a ratio of at
// most 2), each compiled as a fresh program, its classes renamed.
void BM_OrlinInterpretedCollectionLoopsAgainstLua(benchmark::State& state) {
    const TOrlinLuaKernel loops[] = {
        {"closures over a List<int> Orlin interpreted / Lua (goal <= 2)", kClosureListScript, "ClosureListBench",
         kLuaClosureList, kClosureListResult},
        {"sorting records with a comparator Orlin interpreted / Lua (goal <= 2)", kSortRecordsScript,
         "SortRecordsBench", kLuaSortRecords, kSortRecordsResult},
        {"an array of four-double structs updated Orlin interpreted / Lua (goal <= 2)",
         StructLoopKernel(false).script, "StructArrayBench", StructLoopKernel(false).lua,
         StructLoopKernel(false).expected},
        {"a List of four-double structs updated Orlin interpreted / Lua (goal <= 2)", StructLoopKernel(true).script,
         "StructListBench", StructLoopKernel(true).lua, StructLoopKernel(true).expected},
    };
    const TOrlinLuaKernel& kernel = loops[state.range(0)];
    const int32_t interpretation = ScriptInterpretation();
    SetScriptInterpretation(1);
    LoadScriptLibrary();
    TFreshProgram program(kernel);
    if (!program.Compile()) state.SkipWithError("the script was refused");
    else PairWithLua(state, [&] { return program.Run(); }, kernel.lua, kernel.expected, kernel.label, 5);
    SetScriptInterpretation(interpretation);
}
BENCHMARK(BM_OrlinInterpretedCollectionLoopsAgainstLua)
    ->DenseRange(0, 3)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The struct loop over a List as a whole program: against LuaJIT, and
// against the same loop over an array (goal: a ratio of at most 1.1), each
// compiled afresh for every round.
void BM_OrlinWholeProgramStructListAgainstLuaJit(benchmark::State& state) {
    WholeProgramAgainstLuaJit(state, StructLoopKernel(true));
}
BENCHMARK(BM_OrlinWholeProgramStructListAgainstLuaJit)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OrlinWholeProgramStructListAgainstArray(benchmark::State& state) {
    const int32_t interpretation = ScriptInterpretation();
    SetScriptInterpretation(0);
    LoadScriptLibrary();
    TFreshProgram list(StructLoopKernel(true)), array(StructLoopKernel(false));
    bool listCompiled = false, arrayCompiled = false;
    for (auto _ : state)
        ReportPaired(state, "four-double structs updated whole program, a List / an array (goal <= 1.1)",
                     RunPaired({"List", [&] { return listCompiled && list.Run(); },
                                [&] { listCompiled = list.Compile(); }},
                               {"array", [&] { return arrayCompiled && array.Run(); },
                                [&] { arrayCompiled = array.Compile(); }},
                               7, TQuickWarmUp::kSkipped));
    SetScriptInterpretation(interpretation);
}
BENCHMARK(BM_OrlinWholeProgramStructListAgainstArray)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
