#pragma once

// What an engine caller allocated for the argument array of a guarded call,
// released after the call by kind: 0 a compiled-script object (one
// reference dropped), 1 a heap narrow string holder (std::string), 2 a heap
// wide string holder (std::wstring), 3 an 8-byte heap box. Other kinds are
// skipped.

#include <cstdint>
#include <vector>

struct ScriptValueRecord {
    int32_t kind = 0;
    void* value = nullptr;
};

class ScriptValueList {
public:
    std::vector<ScriptValueRecord> records;

    // Releases every value; the list keeps its records.
    void Clear();
};

// Drops one strong reference of a compiled-script object (null does
// nothing): the object start is the reference less the offset its type
// record holds at byte 4 when that is below 100; the last strong reference
// runs the destructor (the first slot of the start's table, unless it is
// ScriptEmptyDestructor) and frees the memory when no weak reference is left.
void ScriptObjectRelease(void* object);
void ScriptEmptyDestructor(void* object);
