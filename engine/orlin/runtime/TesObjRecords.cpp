/*
 * Lays out two things generated code works with at run time: method tables with a type locator in
 * front, and new script arrays. A table takes its locator from the owning class, which caches it
 * for later tables. Both array makers first describe the element as a bpType, from which
 * ArrayClassOfElement finds the class that ArrayNew needs.
 */
#include "orlin/runtime/TesObjRecords.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/DeclarationTables.h"
#include "orlin/analysis/SymbolTable.h"
#include "orlin/analysis/bpType.h"
#include "orlin/runtime/ScriptArray.h"

#include <memory>
#include <vector>

namespace {

RTObjectLocator* LocatorOf(ClassDef* owner) {
    if (owner == nullptr) return nullptr;
    if (owner->objectLocators.empty()) {
        auto locator = std::make_unique<RTObjectLocator>();
        locator->type = owner->typeDescriptor;
        locator->hierarchy = owner->typeHierarchy;
        // The raw pointer is listed before the move, which leaves the local unique_ptr null.
        owner->objectLocators.push_back(locator.get());
        owner->ownedLocators.push_back(std::move(locator));
    }
    RTObjectLocator* locator = owner->objectLocators.front();
    locator->owner = owner;
    return locator;
}

} // namespace

// Slots a and b give the block [locator, a, b] and a result pointing at a, so the locator is at
// index -1 (null without an owner). The static list keeps each block alive; its growth moves only
// the owning pointers, so earlier results stay valid.
void** MakeRuntimeTable(ClassDef* owner, std::initializer_list<void*> slots) {
    static std::vector<std::unique_ptr<void*[]>> kept;
    auto table = std::make_unique<void*[]>(slots.size() + 1);
    table[0] = LocatorOf(owner);
    size_t i = 1;
    for (void* slot : slots) table[i++] = slot;
    kept.push_back(std::move(table));
    return kept.back().get() + 1;
}

namespace {

// The struct's own class, so that its array knows the element size.
bpType StructElement(const char* name) {
    bpType type(kTypeStruct);
    type.name = InternSymbol(name);
    if (ClassDef** found = BuiltinClassTable().Find(type.name); found != nullptr) type.classDef = *found;
    return type;
}

bpType ElementOf(TPlainArray kind) {
    switch (kind) {
    case TPlainArray::Text: return StringType;
    case TPlainArray::Int: return IntType;
    case TPlainArray::Float: return FloatType;
    case TPlainArray::Bool: return BoolType;
    case TPlainArray::Point: return StructElement("point");
    case TPlainArray::Rect: return StructElement("rect");
    case TPlainArray::Sprite: return StructElement("sprite");
    case TPlainArray::Record: return StructElement("text");
    }
    // Reached only by a value outside the cases above.
    return IntType;
}

} // namespace

void* NewPlainScriptArray(TPlainArray kind, int64_t count) { return ArrayNew(ArrayClassOfElement(ElementOf(kind)), count); }

// A null element class gives an array of plain object.
void* NewObjectScriptArray(ClassDef* element, int64_t count) {
    bpType type = bpType::ClassNamed("object");
    if (element != nullptr) {
        type = bpType(kTypeClass);
        type.name = element->name;
        type.classDef = element;
    }
    return ArrayNew(ArrayClassOfElement(type), count);
}
