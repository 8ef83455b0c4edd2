#pragma once

// The run-time routines compiled script code calls for its objects: strong
// and weak reference counts, slot assignment, the reference count of the
// engine's native objects (closures), the dynamic cast over the run-time
// type records, and the boxes that carry values as "object".
//
// A script object starts with its table pointer (the word before the table
// holds its object locator) and a 64-bit count word: the strong count in
// the low 32 bits, the weak count in the high 32 bits. Objects may be
// shared with the audio thread, so every count update is atomic. Objects
// are allocated with std::malloc (or calloc) and freed with std::free.

#include "orlin/analysis/RuntimeTypeRecords.h"

#include <atomic>
#include <cstdint>

class bpType;

// One weak reference in the count word.
constexpr uint64_t kScriptWeakStep = uint64_t{1} << 32;
constexpr uint64_t kScriptStrongMask = kScriptWeakStep - 1;

using ScriptDestructor = void (*)(void* object);

struct ScriptObjectHeader {
    void** table = nullptr;
    std::atomic<uint64_t> count{0};
};
static_assert(sizeof(ScriptObjectHeader) == 16);

// Do-nothing destructors that the releases recognise and skip.
void ScriptEmptyDestructor(void* object);
void NativeEmptyDestructor(void* object);

// The start of the object that pointer (its own or an interface table
// pointer) lies in: the locator's offset below the limit leads back to it.
constexpr uint32_t kScriptObjectOffsetLimit = 100;
void* ScriptObjectStart(void* pointer);

// All of them accept null.
void ScriptObjectAddRef(void* object);
void ScriptObjectAddWeakRef(void* object);
// The last strong reference runs the destructor (the count still held
// during it); the memory goes with the last reference of either kind.
void ScriptObjectRelease(void* object);
// The rest of a release whose count went from one strong reference to none:
// the destructor, then the memory unless a weak reference is left. Given
// the object's start.
void ScriptObjectReleaseLast(void* start);
void ScriptObjectReleaseWeak(void* object);
// A native reference-counted object: table pointer, then a 64-bit count.
void ScriptNativeRelease(void* object);
// The low 32 bits of the object's count (the strong references); 0 for null.
int32_t ScriptObjectRefcount(void* object);

// Slot stores: the new object gains its reference before the old one is
// released, so assigning an object to the slot holding it keeps it alive.
namespace ScriptRef {
void Assign(void** slot, void* object);
void AssignWeak(void** slot, void* object);
} // namespace ScriptRef
void ScriptPointerAssign(void** slot, void* value);

// The sub-object of the pointed-to object that has the target type (the
// object for a class, the interface's table pointer for an interface), or
// null when the object's records do not list the target.
void* ScriptDynamicCast(void* pointer, intptr_t ignored, const RTTypeDescriptor* source,
                        const RTTypeDescriptor* target);

// The string routines of boxes, each given the address of a string value
// (one word: a shared text of ScriptText.h, null reading as empty). Assign
// and clone share the source's text; a string assigned to itself stays as
// it is.
void ScriptStringBoxRelease(void* value);
void ScriptStringAssign(void* destination, const void* source);
void ScriptStringBoxClone(void* destination, const void* source);

// The record every box of one value type shares: a string's has the three
// string routines, a struct's or range's those of its class (none for
// plain bytes).
struct BoxRecord {
    void (*release)(void* value) = nullptr;
    void (*assign)(void* destination, const void* source) = nullptr;
    void (*clone)(void* destination, const void* source) = nullptr;
    uint8_t byPointer = 0;
    int32_t size = 0;

    // Made on first use and kept for the process.
    static const BoxRecord* ForType(const bpType& type);
};

// A boxed value: the header, its record, the value word.
struct BoxClass {
    void** table = nullptr;
    std::atomic<uint64_t> count{0};
    const BoxRecord* record = nullptr;
    uint64_t value = 0;
};
static_assert(sizeof(BoxClass) == 32);

// The table every box points at.
void** BoxClassTable();
bool IsBoxOf(const void* object, const BoxRecord* record);

// The kinds a box can carry.
bool IsBoxableKind(uint8_t kind);
