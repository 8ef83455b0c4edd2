#pragma once

// The process-wide tables in which the engine's script API and compiled
// units register their types and declarations. They hold pointers and kind
// codes only: destroying a table never frees a declaration. The engine-API
// registration fills them once at start-up, before any unit is compiled; the
// game-script loader adds each unit's classes and enums.

#include "orlin/analysis/SymbolMap.h"

#include <cstdint>

class bpType;
class ClassDef;
class EnumDef;

// An engine global function or variable.
struct EngineGlobal {
    bpType* type = nullptr;
    void* address = nullptr;
    // Set for the engine functions that suspend the calling script function.
    uint8_t suspendsCaller = 0;
    // Set for a name that stands for the static member aliasOwner.aliasMember.
    int16_t aliasOwner = 0;
    int16_t aliasMember = 0;
};

// The sixteen source names of the built-in kinds ("int", "Array", ...) by
// symbol; a written type name is looked up here first.
SymbolMap<uint8_t>& TypeNameTable();
// By kind code: the class that carries the members of values of a primitive
// kind (kind 10: the class shared by all enums; 21: the class of IntPtr).
SymbolMap<ClassDef*>& KindClassTable();
// By name symbol: the engine's native classes and the classes made for
// function types and for template instances of library units.
SymbolMap<ClassDef*>& BuiltinClassTable();
// By name symbol: the classes of the game's compiled units.
SymbolMap<ClassDef*>& GameClassTable();
SymbolMap<EnumDef*>& GameEnumTable();
// Consulted last by name lookup; nothing in the player adds to it.
SymbolMap<EnumDef*>& BuiltinEnumTable();
SymbolMap<EngineGlobal*>& EngineGlobalTable();
// The class that carries the members of every array; extensions of "Array"
// attach to it.
ClassDef& ArrayClass();
// Keeps a class made for the whole run (an array or closure class of the
// built-in table) until exit; returns it.
ClassDef* KeepForRun(ClassDef* made);
