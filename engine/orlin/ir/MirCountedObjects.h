#pragma once

// The reference-counted objects that generated code holds, as the runtime
// above this layer lays them out, so that machine code adds a reference
// and drops one that is not the last inline instead of calling the
// runtime's entries (the interpreter calls them). The updates stay atomic:
// the runtime shares objects between threads.
//
// The object: word 0 its table (or an interface's table inside it); the
// word before the table a record whose 32-bit value at recordOffsetField
// is the sub-object's offset from the object's start, counted only below
// offsetLimit (none for a null table or record); the count word at
// countOffset of the start, strong references in strongMask.

#include <cstdint>

struct TMirCountedObjects {
    // The entries the emitted calls name (one pointer argument, null
    // accepted); none registered leaves every call as it is.
    void* addRef = nullptr;
    void* release = nullptr;
    // What a release that dropped the last strong reference calls, with the
    // object's start, after the count went down.
    void* releaseLast = nullptr;
    int32_t countOffset = 8;
    int32_t recordOffsetField = 4;
    uint32_t offsetLimit = 100;
    uint64_t strongMask = 0xffffffffu;
};

// Set once, before the first batch is generated.
void MirSetCountedObjects(const TMirCountedObjects& objects);
const TMirCountedObjects& MirCountedObjects();
