/*
 * Hands out shared declaration tables by reference, each constructed on its accessor's first call,
 * so even static initialisers elsewhere can use them.
 */
#include "orlin/analysis/DeclarationTables.h"

#include "orlin/analysis/ClassDef.h"

#include <memory>
#include <vector>

SymbolMap<uint8_t>& TypeNameTable() {
    static SymbolMap<uint8_t> table;
    return table;
}

SymbolMap<ClassDef*>& KindClassTable() {
    static SymbolMap<ClassDef*> table;
    return table;
}

SymbolMap<ClassDef*>& BuiltinClassTable() {
    static SymbolMap<ClassDef*> table;
    return table;
}

SymbolMap<ClassDef*>& GameClassTable() {
    static SymbolMap<ClassDef*> table;
    return table;
}

SymbolMap<EnumDef*>& GameEnumTable() {
    static SymbolMap<EnumDef*> table;
    return table;
}

SymbolMap<EnumDef*>& BuiltinEnumTable() {
    static SymbolMap<EnumDef*> table;
    return table;
}

SymbolMap<EngineGlobal*>& EngineGlobalTable() {
    static SymbolMap<EngineGlobal*> table;
    return table;
}

// Has static storage, so its address must never go to KeepForRun, which would delete it.
ClassDef& ArrayClass() {
    static ClassDef arrayClass;
    return arrayClass;
}

// Takes ownership until program exit: pass each heap object once and never delete it. Vector
// growth moves only the unique_ptrs, so returned pointers stay valid.
ClassDef* KeepForRun(ClassDef* made) {
    static std::vector<std::unique_ptr<ClassDef>> kept;
    kept.emplace_back(made);
    return made;
}
