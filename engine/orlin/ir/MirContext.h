#pragma once

// What the parts of the code layer share inside the library: the context's
// storage and the steps the builder, the linker, the interpreter and the
// native-call glue hand each other.

#include "orlin/ir/Mir.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

struct MIRGenState;

// What a module's building made: its items, functions, instructions,
// operands, blocks and names, and the machine code written for it. Freed
// with the module (MIR_release_module); a prototype a later module may name
// moves to the context's own store (MIR_keep_item).
struct MIRModuleStore {
    std::vector<std::unique_ptr<MIR_item>> items;
    std::vector<std::unique_ptr<MIR_func>> funcs;
    std::vector<std::unique_ptr<MIR_proto>> protos;
    // Instructions and their operands, in blocks: one allocation per
    // instruction and one per operand list were a twentieth of a compile.
    std::deque<MIR_insn> insns;
    std::vector<std::unique_ptr<MIR_op_t[]>> opBlocks;
    MIR_op_t* opNext = nullptr; // the last block's first free operand
    size_t opFree = 0;          // and how many are free
    std::vector<std::unique_ptr<uint8_t[]>> blocks;
    std::deque<std::string> names; // argument names the items point at
    // What the first code's calls through registers reached (a deque: the
    // code writes at the addresses handed out).
    std::deque<MIR_call_targets> callTargets;
    // The starts of the generated code that holds only this module's
    // functions.
    std::vector<void*> code;
};

struct MIR_context {
    std::vector<std::unique_ptr<MIR_module>> modules;
    // By module; the context's own (null key) keeps what outlives modules.
    std::unordered_map<const MIR_module*, MIRModuleStore> stores;
    // Where new items, instructions and names go: the open module's store,
    // or after it is finished the last module's, whose functions the
    // optimizer and the inliner work on next.
    MIRModuleStore* home = nullptr;
    MIR_module_t current = nullptr;
    MIR_func* currentFunc = nullptr;
    // Functions of loaded modules by name, for forwards.
    std::unordered_map<std::string, MIR_item_t> loadedFuncs;
    // The open module's imports by name: a scan of its items for every
    // import made a batch's cost grow with the square of its size.
    std::unordered_map<std::string_view, MIR_item_t> currentImports;
    // Closure addresses; read by calls through an address, possibly on the
    // audio thread while the main thread adds one.
    std::mutex closureLock;
    std::unordered_map<const void*, MIR_item_t> closures;
    // Held while a function linked for generation gets the interpreter's
    // form on its first interpretation (a guard may run on the audio thread).
    std::mutex interpLock;
    // The machine-code generator's runtime, made at the first generation.
    MIRGenState* gen = nullptr;
    // Held while the generator runs or its code is released: a function
    // turning hot generates from inside running code.
    std::recursive_mutex genLock;
    // The thread that links, which alone turns functions hot; read by
    // code running on any thread.
    std::atomic<std::thread::id> builder;
    MIR_hot_code_hook_t hotCodeHook = nullptr;
    // How many modules from the first on have had every function handed to
    // the generator: a batch looks for new functions only after them.
    size_t generatedModules = 0;
};

const char* MirStoreName(MIR_context_t ctx, const char* name);
MIRModuleStore& MirHome(MIR_context_t ctx);
void MirVerifyFunc(const MIR_func* func);
// Turns a linked function into the interpreter's form.
void MirPrepareInterp(MIR_context_t ctx, MIR_func* func);
void MirFreeInterp(MIR_func* func);
// Moves on whenever a closure is freed: what a thread found at an address
// before may be gone.
std::atomic<uint64_t>& MirClosureEpoch();
void MirFreeClosure(MIR_func* func);
// Frees the function's closure and takes its address out of the context's.
void MirForgetClosure(MIR_context_t ctx, MIR_func* func);
void MirFreeCif(MIR_proto* proto);
bool MirIsIntType(MIR_type_t type);
// Register type that holds a value of the type: I64, F or D.
MIR_type_t MirRegTypeOf(MIR_type_t type);
const char* MirTypeName(MIR_type_t type);

// One register or argument of the interpreter: 8 bytes, integers widened to
// 64 bits.
union MirReg {
    int64_t i;
    uint64_t u;
    float f;
    double d;
    void* a;
};

// The most arguments one call passes.
constexpr size_t kMirMaxCallArgs = 64;

// Runs a linked function; args are widened as its argument types say.
void MirRun(MIR_func* func, MirReg* results, const MirReg* args);
// A value of the type from 64 bits: narrower integers sign- or zero-extend.
int64_t MirNormalize(MIR_type_t type, int64_t value);
// Native call of an address as the prototype says (at most one result).
void MirNativeCall(MIR_proto* proto, void* address, MirReg* results, const MirReg* args);
// Makes the prototype's call interface; done at link for every call site.
void MirEnsureCif(MIR_proto* proto);

// Machine code for every function of the batch, written at once; each
// function's machine_code and code_size are set. A failure of the generator
// ends the process naming the function: no function is left half made.
// Functions linked for tiers get their first code and its entry.
void MirGenerateBatch(MIR_context_t ctx, const std::vector<MIR_func*>& funcs);
// The function's hot code: every pass, then one batch of its own. Called
// by its first code when its heat runs out.
void MirHeatReached(MIR_context_t ctx, MIR_func* func);
// The entry of the code that takes on a call running in the function's
// first code at the loop head at position head of that code, made with
// every pass at its first request; null on a thread other than the
// builder's, which goes on in the first code with its heat started again.
// Called by the first code (MirBaseline.cpp) when its heat has run out at
// that head.
void* MirLoopEntry(MIR_context_t ctx, MIR_func* func, size_t head);

// The first code's frame, as the assembler lays it out: register n's slot
// at rbp - 8n (n up to regs), each stack block below the slots. Per
// position of insns, its block's offset from rbp (0 but for an ALLOCA);
// frame gets the frame's size.
std::vector<int32_t> MirFirstCodeBlocks(const std::vector<MIR_insn_t>& insns, size_t regs, int32_t& frame);
// Keeps the function's first code's form, where its first code can leave
// at its loop heads, before the passes change its instructions. The
// instructions go into the context's home store.
void MirKeepFirstForm(MIR_context_t ctx, MIR_func* func);
// A function, owned by the context's home store, that runs the kept first
// form's code from the loop head at position head on: its one argument is
// the first code's frame (its rbp), whose slots give every register its
// value and whose stack blocks the code goes on using. Machine code only.
MIR_func* MirBuildLoopEntry(MIR_context_t ctx, const MIR_func* func, size_t head);

// The record the first code of the function writes the targets of its
// call through a register into, made at its first request.
MIR_call_targets* MirCallTargetsOf(MIR_context_t ctx, MIR_func* func, const MIR_insn* call);
// Each call through a register whose first code reached only one or two
// functions of the caller's module (none of them the caller itself) calls
// them directly behind a compare of the target, before that call, which
// stays for any other target: the leaf copier then takes their bodies in.
// The processor foresees a compare that alternates between two targets
// where it missed every second such call. Returns the calls guarded.
size_t MirGuardCallTargets(MIR_context_t ctx, MIR_func* func);

// Whether the function's signature fits the generator (at most 16 arguments).
bool MirCanGenerate(const MIR_func* func);
// An entry that subtracts offset from integer argument register receiver
// (0 to 5) and jumps to target.
void* MirGenerateAdjustor(MIR_context_t ctx, void* target, int32_t offset, int32_t receiver);
// Releases the generated code with the context.
void MirFreeGen(MIR_context_t ctx);
// Gives the generated code at the start back to the runtime.
void MirReleaseCode(MIR_context_t ctx, void* code);
