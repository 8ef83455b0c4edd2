#pragma once

// What an engine caller allocated for the argument array of a guarded call,
// released after the call by kind: 0 a compiled-script object (one
// reference dropped through the run-time object support), 1 a script text (ScriptText.h), 2 a heap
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

