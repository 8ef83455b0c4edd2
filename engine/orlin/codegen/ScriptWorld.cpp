// The script world's process-wide state and the finishing of a batch.

#include "orlin/codegen/ScriptWorld.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/ExpressionNodes.h"
#include "orlin/analysis/FunctionDef.h"
#include "orlin/codegen/NameTable.h"
#include "orlin/codegen/ScriptFailure.h"
#include "orlin/codegen/ScriptStrings.h"
#include "orlin/runtime/RuntimeFailure.h"

#include <algorithm>
#include <cmath>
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

void OpenModule(const char* name) { currentModule = MIR_new_module(context, name); }

} // namespace

TFunctionRuntime* FunctionRuntime(INode* function) {
    void** slot = nullptr;
    if (function && function->tag == kTagFunctionDef) slot = &static_cast<FunctionDef*>(function)->compiledCode;
    if (function && function->tag == kTagFunctionNode) slot = &static_cast<FunctionNode*>(function)->compiledCode;
    if (!slot) return nullptr;
    if (!*slot) *slot = &Runtimes().emplace_back();
    return static_cast<TFunctionRuntime*>(*slot);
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
    OpenModule("M0");
    // The run-time library's natives fail as generated code does.
    TRuntimeFailures failures;
    failures.rangeCheck = &RangeCheckFail;
    failures.nullCheck = &NullCheckFail;
    failures.outOfMemory = [] { ScriptFail("out of memory"); };
    SetRuntimeFailures(failures);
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
    MIR_link(context, nullptr, ResolveImport);
    if (!interpretation) {
        MIR_gen_init(context, 0);
        MIR_gen_set_optimize_level(context, 0, 2);
        for (FunctionDef* function : functions) {
            TFunctionRuntime* runtime = FunctionRuntime(function);
            if (!runtime->mainEntry) {
                runtime->mainEntry = MIR_gen(context, 0, runtime->mainItem);
                runtime->codeStart = runtime->mainItem->u.func->machine_code;
                runtime->codeSize = runtime->mainItem->u.func->code_size;
            } else {
                runtime->allocEntry = MIR_gen(context, 0, runtime->allocItem);
            }
        }
        for (FunctionNode* node : functionNodes) {
            TFunctionRuntime* runtime = FunctionRuntime(node);
            runtime->mainEntry = MIR_gen(context, 0, runtime->mainItem);
            runtime->codeStart = runtime->mainItem->u.func->machine_code;
            runtime->codeSize = runtime->mainItem->u.func->code_size;
        }
        MIR_gen_finish(context);
    }
    // Emptied under interpretation too: a batch left in the lists would make
    // the next call finish a module with nothing new in it.
    functions.clear();
    functionNodes.clear();
    ++moduleCounter;
    char name[16];
    std::snprintf(name, sizeof name, "M%d", moduleCounter);
    OpenModule(name);
}

void NoteUsedFunction(CompileUnit& unit, FunctionDef* function) {
    ClassDef* owner = function->owner;
    if (!owner || owner->isNative) {
        if (std::find(unit.usedFunctions.begin(), unit.usedFunctions.end(), function) == unit.usedFunctions.end())
            unit.usedFunctions.push_back(function);
        return;
    }
    if (!owner->isEmitted && std::find(unit.usedClasses.begin(), unit.usedClasses.end(), owner) == unit.usedClasses.end())
        unit.usedClasses.push_back(owner);
}
