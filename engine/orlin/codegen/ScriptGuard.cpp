// The guarded call. setjmp marks the guard; a failure longjmps back to it.
// Between the two nothing with a destructor may live: the frames of this
// file, of the interpreter and of libffi hold only plain values, and natives
// report their failures instead of raising them (ScriptFailure.h).

#include "orlin/codegen/ScriptGuard.h"

#include "orlin/analysis/FunctionDef.h"
#include "orlin/codegen/ScriptFailure.h"
#include "orlin/codegen/ScriptWorld.h"

#include <cstring>

constinit thread_local ScriptGuardStack threadScriptGuards{};

namespace {

enum class GuardEntry { Main, Allocating };

struct Call {
    FunctionDef* function; // null: slot is the entry
    GuardEntry entry;
    int32_t count;
    const MirValue* args;
    // The slots are spread through the constructor's prototype.
    bool spread = false;
    void* slot = nullptr;
    // With neither function nor slot: a native's body and its context.
    int64_t (*body)(void*) = nullptr;
    void* context = nullptr;
};

int64_t RunInterpreted(const Call& call) {
    const TFunctionRuntime* runtime = FunctionRuntime(call.function);
    MIR_item_t item = call.entry == GuardEntry::Main ? runtime->mainItem : runtime->allocItem;
    MirValue result{};
    MIR_interp_arr(ScriptMirContext(), item, item->u.func->res_types.empty() ? nullptr : &result,
                   static_cast<size_t>(call.count), call.args);
    return result.i;
}

int64_t RunNative(const Call& call) {
    const TFunctionRuntime* runtime = FunctionRuntime(call.function);
    if (call.spread) {
        MirValue result{};
        MIR_call_arr(ScriptMirContext(), runtime->allocProto, runtime->allocEntry, &result,
                     static_cast<size_t>(call.count), call.args);
        return result.i;
    }
    void* entry = call.entry == GuardEntry::Main ? runtime->mainEntry : runtime->allocEntry;
    switch (call.count) {
    case 0: return reinterpret_cast<int64_t (*)()>(entry)();
    case 1: return reinterpret_cast<int64_t (*)(int64_t)>(entry)(call.args[0].i);
    default: return reinterpret_cast<int64_t (*)(int64_t, int64_t)>(entry)(call.args[0].i, call.args[1].i);
    }
}

// A table slot's entry with its object and, when given, one argument (a
// callback's parameter).
int64_t RunSlot(const Call& call) {
    if (call.body) return call.body(call.context);
    if (call.count < 2) return reinterpret_cast<int64_t (*)(int64_t)>(call.slot)(call.args[0].i);
    return reinterpret_cast<int64_t (*)(int64_t, int64_t)>(call.slot)(call.args[0].i, call.args[1].i);
}

// Whether the call has what the mode runs: the item to interpret, or the
// generated entry.
bool HasCode(const Call& call) {
    if (!call.function) return call.slot != nullptr || call.body != nullptr;
    const TFunctionRuntime* runtime = FunctionRuntime(call.function);
    if (!runtime) return false;
    const bool main = call.entry == GuardEntry::Main;
    if (ScriptInterpretation()) return (main ? runtime->mainItem : runtime->allocItem) != nullptr;
    if (call.spread) return runtime->allocProto && runtime->allocEntry;
    return (main ? runtime->mainEntry : runtime->allocEntry) != nullptr;
}

// The one guard. The locals read after a jump back are not changed after
// setjmp, so they keep their values.
bool Guarded(const Call& call, int64_t& result) {
    ScriptGuardStack& g = threadScriptGuards;
    result = 0;
    if (!HasCode(call)) {
        LogScriptFailure("fail: %s has no code to run", call.function ? QualifiedFunctionName(call.function).c_str() : "?");
        return false;
    }
    if (g.depth + 1 >= kScriptGuardDepth) {
        LogScriptFailure("fail: %s", "script calls nested more than 10 deep");
        return false;
    }
    const int32_t depth = ++g.depth;
    NoteGuardChains(g, depth);
    if (setjmp(g.buffers[depth])) {
        RestoreGuardChains(threadScriptGuards, depth);
        threadScriptGuards.depth = depth - 1;
        return false;
    }
    volatile uint64_t here = 0;
    g.marker = reinterpret_cast<uintptr_t>(&here) & ~uintptr_t{7};
    const int64_t value = !call.function           ? RunSlot(call)
                          : ScriptInterpretation() ? RunInterpreted(call)
                                                   : RunNative(call);
    g.depth = depth - 1;
    result = value;
    return true;
}

int64_t GuardedResult(const Call& call) {
    int64_t result = 0;
    Guarded(call, result);
    return result;
}

MirValue Value(int64_t v) {
    MirValue value{};
    value.i = v;
    return value;
}

} // namespace

bool TryCallCompiledFunction(FunctionDef* function, int64_t& result) {
    return Guarded({function, GuardEntry::Main, 0, nullptr}, result);
}

bool TryCallCompiledFunction1(FunctionDef* function, int64_t a, int64_t& result) {
    const MirValue args[] = {Value(a)};
    return Guarded({function, GuardEntry::Main, 1, args}, result);
}

bool TryCallSlotEntry(void* entry, void* object) {
    const MirValue args[] = {Value(reinterpret_cast<int64_t>(object))};
    int64_t result = 0;
    return Guarded({nullptr, GuardEntry::Main, 1, args, false, entry}, result);
}

bool TryCallSlotEntry1(void* entry, void* object, int64_t a) {
    const MirValue args[] = {Value(reinterpret_cast<int64_t>(object)), Value(a)};
    int64_t result = 0;
    return Guarded({nullptr, GuardEntry::Main, 2, args, false, entry}, result);
}

bool TryCallGuardedBody(int64_t (*body)(void*), void* context, int64_t& result) {
    Call call{nullptr, GuardEntry::Main, 0, nullptr};
    call.body = body;
    call.context = context;
    return Guarded(call, result);
}

int64_t CallCompiledFunction(FunctionDef* function) { return GuardedResult({function, GuardEntry::Main, 0, nullptr}); }

void Invoke2(FunctionDef* function, int64_t a, int64_t b) {
    const MirValue args[] = {Value(a), Value(b)};
    GuardedResult({function, GuardEntry::Main, 2, args});
}

void Invoke2i(FunctionDef* function, int64_t a, int32_t b) {
    const MirValue args[] = {Value(a), Value(b)};
    GuardedResult({function, GuardEntry::Main, 2, args});
}

void* Invoke(FunctionDef* function) {
    return reinterpret_cast<void*>(GuardedResult({function, GuardEntry::Allocating, 0, nullptr}));
}

void* Invoke1(FunctionDef* function, int64_t v) {
    const MirValue args[] = {Value(0), Value(v)};
    return reinterpret_cast<void*>(GuardedResult({function, GuardEntry::Allocating, 2, args}));
}

void* InvokeArgs(FunctionDef* function, int32_t count, const MirValue* args) {
    return reinterpret_cast<void*>(GuardedResult({function, GuardEntry::Allocating, count, args, true}));
}
