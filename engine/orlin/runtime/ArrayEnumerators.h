#pragma once

// The enumerators arrays hand out, one class per storage form of the
// element. Script code drives them through Enumerator<T>: the table holds
// the destructor twice (the release frees the memory), then MoveNext,
// Reset and the getter of Current. Each enumerator holds a counted
// reference to its array, so the array lives as long as it is walked.
//
// Layout: table 0, count word 8, array 16, position 24 (-1 before the
// first element and after Reset); the value-element form adds the element
// size at 28 and the element copy function at 32.

#include <cstdint>

struct ScriptArrayEnumerator {
    void** table;
    uint64_t count;
    void* array;
    int32_t position;
    int32_t elementSize; // value-element form only
    void (*copy)(void* destination, const void* source); // value-element form only
};
static_assert(sizeof(ScriptArrayEnumerator) == 40);

enum EnumeratorSlot : int32_t {
    kEnumeratorDestructor = 0,
    kEnumeratorDeletingDestructor = 1,
    kEnumeratorMoveNext = 2,
    kEnumeratorReset = 3,
    kEnumeratorCurrent = 4,
};

// A new enumerator of the array (count 1, before the first element), or
// null for an element kind no enumerator serves. Current of the value form
// is called (result address, enumerator) and returns the result address.
void* ArrayGetEnumerator(void* array);
