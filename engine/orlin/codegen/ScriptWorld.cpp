// The script world's process-wide state and the finishing of a batch.

#include "orlin/codegen/ScriptWorld.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/codegen/NameTable.h"
#include "orlin/codegen/ScriptFailure.h"
#include "orlin/codegen/ScriptGuard.h"
#include "orlin/codegen/ScriptStrings.h"
#include "orlin/ir/MirCountedObjects.h"
#include "orlin/ir/MirInline.h"
#include "orlin/ir/MirOptimizationLevel.h"
#include "orlin/runtime/RuntimeFailure.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <deque>

namespace {

constexpr double kMirApiVersion = 0.1;

MIR_context_t context = nullptr;
MIR_module_t currentModule = nullptr;
int32_t moduleCounter = 0;
int32_t interpretation = 0;

std::deque<TFunctionRuntime>& Runtimes() {
    static std::deque<TFunctionRuntime> runtimes;
    return runtimes;
}

// The records of functions whose module was freed, for the next ones.
std::vector<TFunctionRuntime*>& SpareRuntimes() {
    static std::vector<TFunctionRuntime*> spare;
    return spare;
}

bool InModule(MIR_item_t item, MIR_module_t module) {
    return item != nullptr && item->module == module;
}

void OpenModule(const char* name) { currentModule = MIR_new_module(context, name); }

void OpenNextModule() {
    ++moduleCounter;
    char name[16];
    std::snprintf(name, sizeof name, "M%d", moduleCounter);
    OpenModule(name);
}

// A function made in a module that goes unlinked has no code again (a
// constructor's allocating entry is made beside its body).
void ForgetCodeIn(void*& slot, MIR_module_t module) {
    auto* runtime = static_cast<TFunctionRuntime*>(slot);
    if (runtime == nullptr || !InModule(runtime->mainItem, module)) return;
    *runtime = TFunctionRuntime();
    SpareRuntimes().push_back(runtime);
    slot = nullptr;
}

// Generated code's range for native traces; a range entered before (by the
// class set-up, say) is not entered twice. The table's first `sorted`
// entries are in order and searched as such: a game's table grows with
// every batch, and a scan of it for every function made each batch's cost
// grow with all before it.
size_t SortedCodeRanges() {
    const std::vector<TCodeRange>& table = CodeRangeTable();
    const auto before = [](const TCodeRange& a, const TCodeRange& b) { return a.start < b.start; };
    return static_cast<size_t>(std::is_sorted_until(table.begin(), table.end(), before) - table.begin());
}

ClassDef* OwnerOf(INode* function) {
    if (function && function->tag == kTagFunctionDef) return static_cast<FunctionDef*>(function)->owner;
    if (function && function->tag == kTagFunctionNode)
        return static_cast<FunctionNode*>(function)->closureClass;
    return nullptr;
}

void AddCodeRange(INode* function, MIR_item_t item, size_t sorted) {
    const MIR_func* func = item->u.func;
    if (func->code_size <= 0) return;
    const uintptr_t start = reinterpret_cast<uintptr_t>(func->machine_code);
    std::vector<TCodeRange>& table = CodeRangeTable();
    const auto end = table.begin() + static_cast<std::ptrdiff_t>(sorted);
    const auto found = std::lower_bound(table.begin(), end, start,
                                        [](const TCodeRange& range, uintptr_t at) { return range.start < at; });
    if (found != end && found->start == start) return;
    for (auto added = end; added != table.end(); ++added)
        if (added->start == start) return;
    table.push_back({OwnerOf(function), function, func->code_size, start});
}

// A function's hot code shows in native traces under its name, as its
// first code does.
void AddHotCodeRange(MIR_func* func) {
    std::lock_guard<std::mutex> lock(CodeRangeLock());
    CodeRangeTable().push_back(
        {OwnerOf(func->node), func->node, func->hot_size, reinterpret_cast<uintptr_t>(func->hot_code)});
    SortCodeRangeTable();
}

void GenerateMain(TFunctionRuntime* runtime) {
    runtime->mainEntry = MIR_gen(context, 0, runtime->mainItem);
    runtime->codeStart = runtime->mainItem->u.func->machine_code;
    runtime->codeSize = runtime->mainItem->u.func->code_size;
}

} // namespace

TFunctionRuntime* FunctionRuntime(INode* function) {
    void** slot = nullptr;
    if (function && function->tag == kTagFunctionDef) slot = &static_cast<FunctionDef*>(function)->compiledCode;
    if (function && function->tag == kTagFunctionNode) slot = &static_cast<FunctionNode*>(function)->compiledCode;
    if (!slot) return nullptr;
    if (*slot) return static_cast<TFunctionRuntime*>(*slot);
    std::vector<TFunctionRuntime*>& spare = SpareRuntimes();
    if (spare.empty()) {
        *slot = &Runtimes().emplace_back();
    } else {
        *slot = spare.back();
        spare.pop_back();
    }
    return static_cast<TFunctionRuntime*>(*slot);
}

void ReleaseCodeModule(MIR_module_t module) {
    if (!context || !module || module == currentModule) return;
    for (TFunctionRuntime& runtime : Runtimes()) {
        if (!InModule(runtime.mainItem, module) && !InModule(runtime.allocItem, module)) continue;
        runtime = TFunctionRuntime();
        SpareRuntimes().push_back(&runtime);
    }
    MIR_release_module(context, module);
}

void CheckMirApiVersion(double libraryVersion) {
    if (libraryVersion == kMirApiVersion) return;
    std::fprintf(stderr, "mir.h header has version %g different from used mir code version %g -- good bye!\n",
                 kMirApiVersion, libraryVersion);
    std::exit(1);
}

void InitMirContext() {
    if (context) return;
    CheckMirApiVersion(_MIR_get_api_version());
    RegisterStringElementOps();
    context = MIR_init();
    MIR_set_hot_code_hook(context, AddHotCodeRange);
    OpenModule("M0");
    // The run-time library's natives fail as generated code does.
    TRuntimeFailures failures;
    failures.rangeCheck = &RangeCheckFail;
    failures.nullCheck = &NullCheckFail;
    failures.outOfMemory = [] { ScriptFail("out of memory"); };
    failures.failLater = [](const char* message) { ScriptFailLater(message); };
    failures.raisePending = &RaisePendingScriptFailure;
    failures.guardedCall = &TryCallGuardedBody;
    SetRuntimeFailures(failures);
    // Machine code updates the counts of script objects inline.
    TMirCountedObjects objects;
    objects.addRef = reinterpret_cast<void*>(&ScriptObjectAddRef);
    objects.release = reinterpret_cast<void*>(&ScriptObjectRelease);
    objects.releaseLast = reinterpret_cast<void*>(&ScriptObjectReleaseLast);
    objects.countOffset = offsetof(ScriptObjectHeader, count);
    objects.recordOffsetField = offsetof(RTObjectLocator, offset);
    objects.offsetLimit = kScriptObjectOffsetLimit;
    objects.strongMask = kScriptStrongMask;
    MirSetCountedObjects(objects);
}

MIR_context_t ScriptMirContext() { return context; }
MIR_module_t CurrentMirModule() { return currentModule; }
int32_t ScriptModuleCounter() { return moduleCounter; }

int32_t ScriptInterpretation() { return interpretation; }
void SetScriptInterpretation(int32_t on) { interpretation = on ? 1 : 0; }

void CompileUnit::FinishAndLink() {
    if (functions.empty() && functionNodes.empty()) return;
    MIR_finish_module(context);
    MIR_load_module(context, currentModule);
    const bool tiered = MirTiered();
    void (*const machineCode)(MIR_context_t, MIR_item_t) =
        tiered ? MIR_set_tiered_gen_interface : MIR_set_gen_interface;
    MIR_link(context, interpretation ? nullptr : machineCode, ResolveImport);
    // Small functions are copied into their callers (MirInline.h): a
    // list's indexers, which fail only through the function itself, and
    // the leaves, which make no call, so their frames never show in a
    // stack trace; a closure's "Call" calls its literal's body, a leaf
    // mostly, for every call of the closure. Interpreted code gets the
    // passes too. While a debugger's line hook is set it keeps its code as
    // it was emitted: the debugger shows every callee's frame, steps into
    // them and stops at every line. Tiered code copies callees in when it
    // turns hot.
    if (interpretation && MIR_interp_line_hook() == nullptr) MirOptimizeInterpreted(context, currentModule);
    if (!interpretation && !tiered && MirOptimizationLevel() >= 2) MirInlineCalls(context, currentModule);
    if (!interpretation) {
        // Every function of the batch is generated by the first request.
        MIR_gen_init(context, 0);
        MIR_gen_set_optimize_level(context, 0, 2);
        struct Generated {
            INode* function;
            MIR_item_t item;
        };
        std::vector<Generated> generated;
        for (FunctionDef* function : functions) {
            TFunctionRuntime* runtime = FunctionRuntime(function);
            if (!runtime->mainEntry) {
                GenerateMain(runtime);
                generated.push_back({function, runtime->mainItem});
            } else {
                runtime->allocEntry = MIR_gen(context, 0, runtime->allocItem);
                generated.push_back({function, runtime->allocItem});
            }
        }
        for (FunctionNode* node : functionNodes) {
            TFunctionRuntime* runtime = FunctionRuntime(node);
            GenerateMain(runtime);
            generated.push_back({node, runtime->mainItem});
        }
        MIR_gen_finish(context);
        // Entered after the generation, which takes the generator's lock
        // first: a function turning hot holds that lock, then this one.
        std::lock_guard<std::mutex> lock(CodeRangeLock());
        const size_t sorted = SortedCodeRanges();
        for (const Generated& made : generated)
            AddCodeRange(made.function, made.item, sorted);
        SortCodeRangeTable();
    }
    // Emptied under interpretation too: a batch left in the lists would make
    // the next call finish a module with nothing new in it.
    functions.clear();
    functionNodes.clear();
    OpenNextModule();
}

CompileUnit::~CompileUnit() {
    if (functions.empty() && functionNodes.empty()) return;
    MIR_module_t module = currentModule;
    for (FunctionDef* function : functions) {
        ForgetCodeIn(function->compiledCode, module);
        // Its class hands its functions over again.
        if (function->owner) function->owner->isEmitted = 0;
    }
    for (FunctionNode* node : functionNodes)
        ForgetCodeIn(node->compiledCode, module);
    MIR_finish_module(context);
    MIR_release_module(context, module);
    OpenNextModule();
}

void CompileUnit::AddFunction(FunctionDef* function) {
    ClassDef* owner = function->owner;
    // An extension's function is not among its class's own, which the
    // class's emission hands out: it is emitted by itself.
    const bool extension = owner && std::find(owner->extensionMethods.begin(), owner->extensionMethods.end(),
                                              function) != owner->extensionMethods.end();
    if (!owner || owner->isNative || extension) {
        if (std::find(usedFunctions.begin(), usedFunctions.end(), function) == usedFunctions.end())
            usedFunctions.push_back(function);
        return;
    }
    AddClass(owner);
}

void CompileUnit::AddClass(ClassDef* owner) {
    if (!owner || owner->isEmitted) return;
    if (std::find(usedClasses.begin(), usedClasses.end(), owner) == usedClasses.end()) usedClasses.push_back(owner);
}
