#pragma once

// Stand-in until the script runtime registers the engine's script API: of
// what the registration fills, only the sixteen source names of the built-in
// type kinds exist yet. Call it once at start-up, before any script is
// compiled; a tree built before it takes every type name for a class name.
// Calling it again changes nothing.

#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/analysis/bpType.h"

inline void RegisterEngineApi() {
    static constexpr struct {
        const char* name;
        uint8_t kind;
    } kTypeNames[] = {
        {"void", kTypeVoid},       {"any", kTypeAny},       {"int", kTypeInt},        {"string", kTypeString},
        {"char", kTypeChar},       {"bool", kTypeBool},     {"float", kTypeFloat},    {"double", kTypeDouble},
        {"long", kTypeLong},       {"Array", kTypeArray},   {"Func", kTypeFunc},      {"MemFuncPtr", kTypeMemFuncPtr},
        {"FuncPtr", kTypeFuncPtr}, {"range", kTypeRange},   {"byte", kTypeByte},      {"IntPtr", kTypeIntPtr},
    };
    for (const auto& entry : kTypeNames) TypeNameTable().FindOrInsert(InternSymbol(entry.name)) = entry.kind;
}
