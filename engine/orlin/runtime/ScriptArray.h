#pragma once

// Script arrays as generated code and the natives share them: the array
// class's table at 0, the count word at 8 (1 when made), the element count
// (unsigned 64-bit) at 16, the elements packed from byte 24, element i at
// 24 + i * element size. From an array the natives reach its class through
// the locator in the word before the table, and take the element type and
// size from it.
//
// Elements by storage form: plain values (bytes copied, zero is their
// default), counted references (class objects, arrays, function values:
// one reference per element), and values with operations of their own
// (strings, structs, ranges), handled through TElementOps.

#include "orlin/analysis/ScriptObjectRuntime.h"

#include <atomic>
#include <cstdint>

class ClassDef;
class bpType;
struct RangeValue;

struct ScriptArrayHeader {
    void** table = nullptr;
    std::atomic<uint64_t> count{0};
    uint64_t length = 0;
};
static_assert(sizeof(ScriptArrayHeader) == 24);

constexpr int32_t kArrayElementsOffset = 24;
constexpr int32_t kArrayLengthOffset = 16;

enum class TElementForm : uint8_t { Plain, Reference, Value };

// The operations of an element kept by value. Any may be null: no clean-up,
// zeroed bytes as the default, a byte copy. A struct with texts or
// references among its members has none of these but its layout: its
// members are cleaned up and copied one by one (zero bytes are its
// default).
struct TElementOps {
    void (*cleanup)(void* element) = nullptr;
    void (*init)(void* element) = nullptr;
    void (*assign)(void* destination, const void* source) = nullptr; // destination holds a value
    void (*clone)(void* destination, const void* source) = nullptr;  // destination is raw memory
    const ClassDef* layout = nullptr;
};

// The operations of the string elements, registered by the string runtime.
void SetStringElementOps(const TElementOps& ops);
// The operations of an element type kept by value: strings' registered
// ones, a struct's from its class (none for a struct of plain fields).
TElementOps ElementOpsOf(const ClassDef* arrayClass);
TElementForm ElementFormOf(const ClassDef* arrayClass);

// The size of one element. A struct's is known once the struct is laid
// out, which may come after the array type was first named.
int32_t ArrayElementSize(ClassDef* arrayClass);

// The process-wide array class of an element type (int[], string[] ...),
// made on first request, for natives that return new arrays.
ClassDef* ArrayClassOfElement(const bpType& element);

// The class's table, made on first request (destructor, deleting
// destructor, GetEnumerator); what generated code stores at offset 0.
void** ArrayClassTable(ClassDef* arrayClass);
// The array class of an array object.
const ClassDef* ArrayClassOf(const void* array);

// "operator new" of generated code: a block freed with the release of its
// last reference; no block ends the script call.
void* ScriptAllocate(int64_t bytes);
// A new array of count elements, each its type's default; a negative count
// or a size beyond memory ends the call with the range failure before
// anything is allocated.
void* ArrayNew(ClassDef* arrayClass, int64_t count);
// The same array with every element zero bytes instead of its default, for
// a caller that writes each element at once, before the array is used (a
// text element's zero is no text, which a release passes over).
void* ArrayNewToFill(ClassDef* arrayClass, int64_t count);

inline uint8_t* ArrayElements(void* array) { return static_cast<uint8_t*>(array) + kArrayElementsOffset; }
inline uint64_t ArrayLength(const void* array) { return static_cast<const ScriptArrayHeader*>(array)->length; }

// The destructor entry of every array class: each element is cleaned up or
// released; the memory goes with the release.
void ArrayCleanup(void* array);
// Array.Clear: count elements from start back to their default.
void ArrayClear(void* array, int32_t start, int32_t count);
// Array.Copy: count elements from source[sourceIndex] over
// destination[destinationIndex], each overwritten value released.
void ArrayCopy(void* source, int32_t sourceIndex, void* destination, int32_t destinationIndex, int32_t count);
// One element of a by-value array copied into raw memory: texts of its
// own, one more reference per object (a struct's members one by one).
void ArrayCloneElement(const void* array, void* destination, const void* element);
// array[range]: a new array of the selected elements ("ArrayRange").
void* ArraySlice(void* array, const RangeValue* range);
