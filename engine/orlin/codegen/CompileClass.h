#pragma once

// One checked class to linked code: its functions and whatever their code
// uses that has none yet are emitted into the unit, the unit is linked
// (generated unless interpreting) and the dispatch tables are filled. Every
// function emitted on the way is recorded in CompiledFunctionTable under
// the class given, which is sorted by code address again after each class.
// Main thread only, like all compiling.

#include "orlin/codegen/BodyEmitter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ClassDef;
class CompileUnit;
class CompileUnitClassEmitter;
class FunctionDef;

struct TCompiledFunctionRecord {
    ClassDef* owner = nullptr; // the class whose compiling emitted the function
    FunctionDef* function = nullptr;
    int64_t line = 0;
    // The machine code's start, or under the interpreter the entry that runs it.
    uint64_t codeAddress = 0;
};

// Lives for the program's run and only grows.
std::vector<TCompiledFunctionRecord>& CompiledFunctionTable();

// A native class or a template that was not instantiated needs no code:
// true with nothing done. False when the generator refused a function (the
// refusal is logged with the function's name); the unit is then left
// unlinked and nothing is recorded. lineOf names the line of a token for
// the records (0 without it).
bool CompileClass(ClassDef& owner, CompileUnit& unit, const TokenLineFunction& lineOf = {});

// Emits what the unit's code uses from the given positions of its lists on,
// and what that uses in turn; the classes emitted are added to prepared.
void EmitUses(CompileUnitClassEmitter& emitter, CompileUnit& unit, size_t classFrom, size_t functionFrom,
              std::vector<ClassDef*>& prepared);
