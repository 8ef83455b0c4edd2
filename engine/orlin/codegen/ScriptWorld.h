#pragma once

// The process's one code-layer context, the module that collects newly
// emitted functions, the interpretation switch, and the compile units whose
// batches are finished, linked and (unless interpreting) generated at once.
// Compilation and linking run on the main thread only.

#include "orlin/codegen/EmitContext.h"
#include "orlin/codegen/ScriptInterpretation.h"
#include "orlin/ir/Mir.h"

#include <cstdint>
#include <string>
#include <vector>

class ClassDef;
class FunctionDef;
class FunctionNode;
class INode;

// What a function definition or function literal gets from code generation:
// its code-layer items and entries. A constructor has a second, allocating
// entry. Made on the main thread when the function is first emitted.
struct TFunctionRuntime {
    MIR_item_t mainItem = nullptr;
    MIR_item_t mainProto = nullptr;
    void* mainEntry = nullptr;
    void* codeStart = nullptr;
    int32_t codeSize = 0;
    MIR_item_t allocItem = nullptr;
    MIR_item_t allocProto = nullptr;
    void* allocEntry = nullptr;
    // The name of the data object whose text holds the function, for traces.
    std::string sourceName;
    // The function's variables (parameters first), made by its header.
    std::vector<TVariableEntry> variables;
    // The body's local variables in declaration order.
    std::vector<TLocalVariable> locals;
};

// The record of a FunctionDef or FunctionNode, made on first request; null
// for any other node.
TFunctionRuntime* FunctionRuntime(INode* function);

// Writes the good-bye line and ends the process with exit code 1 unless the
// library's version is the one this generator was written against.
void CheckMirApiVersion(double libraryVersion);
// Makes the context and the module "M0" once; later calls do nothing.
void InitMirContext();
MIR_context_t ScriptMirContext();
MIR_module_t CurrentMirModule();
int32_t ScriptModuleCounter();


class CompileUnit {
public:
    CompileUnit() = default;
    CompileUnit(const CompileUnit&) = delete;
    CompileUnit& operator=(const CompileUnit&) = delete;
    // What the unit emitted and did not link (its code generation was
    // refused) goes with the module it went into, and the next module
    // opens: the next unit links no half-written function nor a call of
    // one that was never written, and emits the unit's functions afresh
    // where it needs them.
    ~CompileUnit();

    std::vector<FunctionDef*> functions; // a constructor twice: main, then allocating entry
    std::vector<FunctionNode*> functionNodes;
    std::vector<ClassDef*> usedClasses;
    std::vector<FunctionDef*> usedFunctions;

    // A function the unit's code calls that has no code yet joins the unit:
    // its class among the used classes, or, for a free function, a function
    // of an engine class or an extension, the function on its own.
    void AddFunction(FunctionDef* function);
    // A class whose code the unit needs joins the used classes once, unless
    // its code has been emitted already.
    void AddClass(ClassDef* owner);

    // Finishes, loads and links the current module and opens the next; unless
    // interpreting, generates the batch's machine code, stores each
    // function's entry and enters its code range (CodeRangeTable, sorted
    // again). With both function lists empty the module stays open.
    void FinishAndLink();
};

// Frees a finished module of nothing but one batch's own functions, their
// records made ready for the functions of later batches. Nothing may run,
// call or hold an entry of its code any more.
void ReleaseCodeModule(MIR_module_t module);


// The import resolver of the link: the address entered under the name.
void* ResolveImport(const char* name);
