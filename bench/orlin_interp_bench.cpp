// The script code layer's interpreter against Lua 5.4 on fib(27), written by
// hand in the layer's instructions; and a guarded call of an empty script
// function against a direct C call. The reported ratio is interpreter time /
// Lua time: the goal of Lua / interpreter >= 0.5 is a ratio of at most 2.

#include <benchmark/benchmark.h>

#include "PairedBench.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/codegen/ScriptGuard.h"
#include "orlin/codegen/ScriptWorld.h"

#include <lua.hpp>

namespace {

// Both sides of the benchmark compare their result with this constant on every run, so a broken
// fib in either language fails the run instead of giving a ratio. The sequence starts fib(0) = 0,
// fib(1) = 1, which gives fib(27) = 196418.
constexpr int64_t kFibArgument = 27;
constexpr int64_t kFibResult = 196418;

// fib(n) = n < 2 ? n : fib(n - 1) + fib(n - 2), in a context of its own.
MIR_item_t BuildFib(MIR_context_t ctx) {
    MIR_new_module(ctx, "fib");
    const MIR_type_t i64 = MIR_T_I64;
    const MIR_var_t n{MIR_T_I64, "n"};
    MIR_item_t proto = MIR_new_proto_arr(ctx, "protoll", 1, &i64, 1, &n);
    MIR_item_t fib = MIR_new_func_arr(ctx, "fib", 1, &i64, 1, &n);
    MIR_func* f = fib->u.func;
    const MIR_reg_t a = MIR_new_func_reg(ctx, f, MIR_T_I64, "a"), b = MIR_new_func_reg(ctx, f, MIR_T_I64, "b"),
                    t = MIR_new_func_reg(ctx, f, MIR_T_I64, "t");
    // MIR numbers a function's registers from 1, arguments first, so reg(1) below is the parameter
    // n.
    auto reg = [&](MIR_reg_t r) { return MIR_new_reg_op(ctx, r); };
    auto imm = [&](int64_t v) { return MIR_new_int_op(ctx, v); };
    MIR_label_t recurse = MIR_new_label(ctx);
    // The test is inverted: n >= 2 jumps over the return of n, and smaller values fall through to
    // it.
    MIR_append_insn(ctx, fib, MIR_new_insn(ctx, MIR_BGE, MIR_new_label_op(ctx, recurse), reg(1), imm(2)));
    const MIR_op_t arg = reg(1);
    MIR_append_insn(ctx, fib, MIR_new_ret_insn(ctx, 1, &arg));
    MIR_append_insn(ctx, fib, recurse);
    MIR_append_insn(ctx, fib, MIR_new_insn(ctx, MIR_SUB, reg(t), reg(1), imm(1)));
    MIR_append_insn(ctx, fib, MIR_new_insn(ctx, MIR_CALL, MIR_new_ref_op(ctx, proto), MIR_new_ref_op(ctx, fib), reg(a), reg(t)));
    // t can be reused because the first call has already consumed it, while register 1 still holds
    // n.
    MIR_append_insn(ctx, fib, MIR_new_insn(ctx, MIR_SUB, reg(t), reg(1), imm(2)));
    MIR_append_insn(ctx, fib, MIR_new_insn(ctx, MIR_CALL, MIR_new_ref_op(ctx, proto), MIR_new_ref_op(ctx, fib), reg(b), reg(t)));
    MIR_append_insn(ctx, fib, MIR_new_insn(ctx, MIR_ADD, reg(a), reg(a), reg(b)));
    const MIR_op_t sum = reg(a);
    MIR_append_insn(ctx, fib, MIR_new_ret_insn(ctx, 1, &sum));
    MIR_finish_func(ctx);
    return fib;
}

// The MIR context and the Lua state are built once, outside the timed sides, so neither
// translation nor Lua's compile enters the ratio.
void BM_OrlinInterpreterFib27AgainstLua(benchmark::State& state) {
    MIR_context_t ctx = MIR_init();
    MIR_item_t fib = BuildFib(ctx);
    MIR_module_t module = fib->module;
    MIR_finish_module(ctx);
    MIR_load_module(ctx, module);
    // No interface setter is passed, since the benchmark hands fib's item straight to MIR_interp.
    MIR_link(ctx, nullptr, nullptr);
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    luaL_dostring(L, "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end return fib");
    // The chunk leaves the function on the stack; luaL_ref pops it and keeps it alive in the
    // registry, where each run fetches it by index.
    const int luaFib = luaL_ref(L, LUA_REGISTRYINDEX);
    for (auto _ : state) {
        const TPairResult result = RunPaired(
            {"interpreter",
             [&] {
                 MirValue argument{}, value{};
                 argument.i = kFibArgument;
                 MIR_interp(ctx, fib, &value, 1, argument);
                 return value.i == kFibResult;
             }},
            {"Lua",
             [&] {
                 lua_rawgeti(L, LUA_REGISTRYINDEX, luaFib);
                 lua_pushinteger(L, kFibArgument);
                 if (lua_pcall(L, 1, 1, 0) != LUA_OK) return false;
                 const bool right = lua_tointeger(L, -1) == kFibResult;
                 // Restores the stack height, so repeated runs do not grow it.
                 lua_pop(L, 1);
                 return right;
             }},
            5);
        ReportPaired(state, "fib(27) interpreter / Lua", result);
    }
    lua_close(L);
    MIR_finish(ctx);
}
BENCHMARK(BM_OrlinInterpreterFib27AgainstLua)->Iterations(1)->Unit(benchmark::kMillisecond);

// Without noinline and the memory clobber, the optimizer could drop the calls and leave nothing to
// compare with.
__attribute__((noinline)) int64_t EmptyCFunction() {
    benchmark::ClobberMemory();
    return 0;
}

void BM_GuardedEmptyScriptCallAgainstDirectCCall(benchmark::State& state) {
    constexpr int kCalls = 100000;
    InitMirContext();
    // Static, so the definition outlives this function's body.
    static FunctionDef empty{SourceSpan()};
    empty.name = InternSymbol("EmptyForBench");
    const MIR_type_t i64 = MIR_T_I64;
    MIR_item_t item = MIR_new_func_arr(ScriptMirContext(), "EmptyForBench", 1, &i64, 0, nullptr);
    const MIR_op_t zero = MIR_new_int_op(ScriptMirContext(), 0);
    MIR_append_insn(ScriptMirContext(), item, MIR_new_ret_insn(ScriptMirContext(), 1, &zero));
    MIR_finish_func(ScriptMirContext());
    // The hand-built item has to be attached before FinishAndLink, as no emitter fills it in here.
    FunctionRuntime(&empty)->mainItem = item;
    CompileUnit unit;
    unit.functions.push_back(&empty);
    unit.FinishAndLink();
    for (auto _ : state) {
        const TPairResult result = RunPaired(
            {"guarded interpreted call",
             [&] {
                 int64_t sum = 0;
                 for (int i = 0; i < kCalls; ++i) sum += CallCompiledFunction(&empty);
                 return sum == 0;
             }},
            {"direct C call",
             [&] {
                 int64_t sum = 0;
                 for (int i = 0; i < kCalls; ++i) sum += EmptyCFunction();
                 return sum == 0;
             }},
            5);
        ReportPaired(state, "100000 calls: guarded empty script / direct C", result);
        // Seconds per run become nanoseconds per call: 0.005 s over 100,000 calls reads as 50. The
        // loop and the addition are included.
        state.counters["ns_per_guarded_call"] = result.subjectSeconds / kCalls * 1e9;
    }
}
BENCHMARK(BM_GuardedEmptyScriptCallAgainstDirectCCall)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
