/*
 * Makes the enumerators that walk an array, with a function table chosen by the kind of the
 * array's elements. ArrayGetEnumerator allocates the object and takes a reference to the array,
 * MoveNext and Reset move the shared position, and Destroy gives the reference back. The position
 * starts at -1 and the getters of Current check no range, so MoveNext must have returned true
 * before Current is read.
 */
#include "orlin/runtime/ArrayEnumerators.h"

#include "orlin/analysis/ClassDef.h"
#include "orlin/analysis/ScriptObjectRuntime.h"
#include "orlin/analysis/bpType.h"
#include "orlin/runtime/ScriptArray.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace {

using Self = ScriptArrayEnumerator;

void Destroy(void* object) { ScriptObjectRelease(static_cast<Self*>(object)->array); }

bool MoveNext(void* object) {
    auto* self = static_cast<Self*>(object);
    // Steps on even when the answer is false. With three elements, positions 0, 1 and 2 give true
    // and 3 gives false.
    ++self->position;
    return static_cast<uint64_t>(static_cast<int64_t>(self->position)) < ArrayLength(self->array);
}

void Reset(void* object) { static_cast<Self*>(object)->position = -1; }

template <class T> const uint8_t* ElementOf(const Self* self) {
    // Multiplied in 64 bits, as the byte offset in a large array can pass the int range.
    return ArrayElements(self->array) + static_cast<int64_t>(self->position) * static_cast<int64_t>(sizeof(T));
}

template <class T> T CurrentValue(void* object) {
    T value;
    std::memcpy(&value, ElementOf<T>(static_cast<Self*>(object)), sizeof value);
    return value;
}

void* CurrentObject(void* object) {
    void* element = CurrentValue<void*>(object);
    // The caller receives a count of its own, so the object outlives a change to the array.
    ScriptObjectAddRef(element);
    return element;
}

void* CurrentCopy(void* result, void* object) {
    auto* self = static_cast<Self*>(object);
    const uint8_t* element = ArrayElements(self->array) + static_cast<int64_t>(self->position) * self->elementSize;
    // A struct with texts or objects among its members has no copy entry:
    // the array's run-time copies it member by member.
    if (self->copy != nullptr) self->copy(result, element);
    else ArrayCloneElement(self->array, result, element);
    return result;
}

template <auto Current> void** TableOf() {
    // The address handed out is that of the second word, so slot 0 is the first Destroy and slot 4
    // is Current. Each getter has its own static table.
    static void* words[6] = {nullptr,
                             reinterpret_cast<void*>(&Destroy),
                             reinterpret_cast<void*>(&Destroy),
                             reinterpret_cast<void*>(&MoveNext),
                             reinterpret_cast<void*>(&Reset),
                             reinterpret_cast<void*>(Current)};
    return &words[1];
}

void** TableForKind(uint8_t kind) {
    // Kinds of the same storage share a getter. Those sent to CurrentCopy must be the ones
    // ElementFormOf calls Value, because it reads the element size and copy fields.
    switch (kind) {
    case kTypeBool: case kTypeByte: return TableOf<&CurrentValue<uint8_t>>();
    case kTypeInt: case kTypeChar: case kTypeEnum: return TableOf<&CurrentValue<int32_t>>();
    case kTypeFloat: return TableOf<&CurrentValue<float>>();
    case kTypeDouble: return TableOf<&CurrentValue<double>>();
    case kTypeLong: return TableOf<&CurrentValue<int64_t>>();
    case kTypeFuncPtr: case kTypeMemFuncPtr: case kTypeIntPtr: return TableOf<&CurrentValue<void*>>();
    case kTypeClass: case kTypeArray: case kTypeFunc: return TableOf<&CurrentObject>();
    case kTypeString: case kTypeStruct: case kTypeRange: return TableOf<&CurrentCopy>();
    default: return nullptr;
    }
}

} // namespace

void* ArrayGetEnumerator(void* array) {
    if (array == nullptr) return nullptr;
    const ClassDef* arrayClass = ArrayClassOf(array);
    if (arrayClass == nullptr) return nullptr;
    void** table = TableForKind(arrayClass->elementType.kind);
    if (table == nullptr) return nullptr;
    // Value elements get the full 40 bytes, the others 28 + 4 = 32. The copy field at 32 lies past
    // the smaller block and may be touched only when this is true.
    const bool byValue = ElementFormOf(arrayClass) == TElementForm::Value;
    // The plain forms end before the element size.
    auto* self = static_cast<Self*>(std::calloc(1, byValue ? sizeof(Self) : offsetof(Self, elementSize) + 4));
    if (self == nullptr) return nullptr;
    self->table = table;
    self->count = 1;
    self->array = array;
    self->position = -1;
    // Taken after the last early return, so no failed call leaves a count behind.
    ScriptObjectAddRef(array);
    if (byValue) {
        self->elementSize = ArrayElementSize(const_cast<ClassDef*>(arrayClass));
        self->copy = ElementOpsOf(arrayClass).clone;
    }
    return self;
}
