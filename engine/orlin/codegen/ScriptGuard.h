#pragma once

// Guarded calls: every entry from engine code into compiled script code goes
// through one guard, and a run-time failure anywhere below it comes back to
// it: the call returns 0 and the engine goes on. The guards of a thread are
// its own (the audio thread runs script generators beside the main thread).

#include "orlin/ir/Mir.h"

#include <csetjmp>
#include <cstdint>

class FunctionDef;
struct TFrameRecord;

constexpr int32_t kScriptGuardDepth = 10;

struct ScriptGuardStack {
    jmp_buf buffers[kScriptGuardDepth];
    // The interpreter's chain top when each guard was entered.
    MIRInterpFrame* chainTops[kScriptGuardDepth];
    // The thread's chain of frame records (FrameRecords.h), and its top when
    // each guard was entered: a failure releases what the records above
    // that top hold.
    TFrameRecord* frames = nullptr;
    TFrameRecord* frameTops[kScriptGuardDepth];
    // Index of the innermost active guard; -1 with none.
    int32_t depth = -1;
    // An 8-byte-aligned address in the frame of the guard entered last; not
    // restored when that guard is left.
    uintptr_t marker = 0;
    // The depth of the guard of a walk of calls (-1: none): the next
    // guarded call at that depth runs under it instead of a guard of its
    // own, and clears it.
    int32_t walkDepth = -1;
};

// The calling thread's guards. Initialized as a constant, so a hook reaches
// them without a first-use check.
extern constinit thread_local ScriptGuardStack threadScriptGuards;
inline ScriptGuardStack& ThreadScriptGuards() { return threadScriptGuards; }

// The chains a failure goes back to, noted as the guard of the depth is
// entered; after the jump back they are those again.
inline void NoteGuardChains(ScriptGuardStack& guards, int32_t depth) {
    guards.chainTops[depth] = MIR_interp_top();
    guards.frameTops[depth] = guards.frames;
}
inline void RestoreGuardChains(ScriptGuardStack& guards, int32_t depth) {
    MIR_interp_set_top(guards.chainTops[depth]);
    guards.frames = guards.frameTops[depth];
}

// The main entry without arguments: its 64-bit result, 0 after a failure.
int64_t CallCompiledFunction(FunctionDef* function);
// As CallCompiledFunction, but false after a failure (or a refused call).
bool TryCallCompiledFunction(FunctionDef* function, int64_t& result);
// As TryCallCompiledFunction, with one argument (a method's receiver).
bool TryCallCompiledFunction1(FunctionDef* function, int64_t a, int64_t& result);
// A table slot's entry, which runs in either mode (a function value's Call
// in its closure's table), with its object: false after a failure.
bool TryCallSlotEntry(void* entry, void* object);
// As TryCallSlotEntry, with one argument after the object.
bool TryCallSlotEntry1(void* entry, void* object, int64_t a);
// A native's plain body (a call back into a script through its own
// prototype) under a guard of its own: false after a failure.
bool TryCallGuardedBody(int64_t (*body)(void*), void* context, int64_t& result);
// The main entry with (a, b); with (a, b widened from 32 bits).
void Invoke2(FunctionDef* function, int64_t a, int64_t b);
void Invoke2i(FunctionDef* function, int64_t a, int32_t b);
// The allocating entry: without arguments; with (null, v); with count slots
// from args. The new object (one reference for the caller), null after a
// failure.
void* Invoke(FunctionDef* function);
void* Invoke1(FunctionDef* function, int64_t v);
void* InvokeArgs(FunctionDef* function, int32_t count, const MirValue* args);
