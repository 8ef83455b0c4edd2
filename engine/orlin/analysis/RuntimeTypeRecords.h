#pragma once

// The run-time type records of a script class, in the shape the run-time
// cast walks: an object's locator sits in the word just before the table
// its virtual-table (or interface-table) pointer points to, and the
// locator's offset leads from an interface pointer back to the object. The
// layouts are fixed: generated code and the run-time routines read them by
// offset.

#include <cstdint>

class ClassDef;

struct RTTypeDescriptor {
    void* vtable = nullptr; // the class's run-time virtual table, when built
    uint64_t spare = 0;
    const char* name = nullptr;
};

struct RTClassHierarchy {
    uint32_t signature = 0;
    uint32_t attributes = 0;
    uint32_t baseCount = 0;
    uint32_t padding = 0;
    // A cell that holds the pointer to the array of base records.
    struct RTBaseClassRecord*** baseArrayCell = nullptr;
};

// One per ancestor (the class first, then up to the root) and per interface.
struct RTBaseClassRecord {
    RTTypeDescriptor* type = nullptr;
    uint32_t containedBases = 0; // 1 for the class and its ancestors, 0 for interfaces
    int32_t displacement = 0;    // an interface's table-pointer offset
    int32_t vbtableOffset = -1;
    int32_t vbDisplacement = 0;
    uint32_t attributes = 0;
    uint32_t padding = 0;
    uint64_t spare = 0;
};

// One for the class (offset 0, index 0), one per interface (its table
// pointer's offset, index position + 1).
struct RTObjectLocator {
    uint32_t signature = 0;
    uint32_t offset = 0;
    uint64_t spare = 0;
    RTTypeDescriptor* type = nullptr;
    RTClassHierarchy* hierarchy = nullptr;
    uint64_t index = 0;
    ClassDef* owner = nullptr;
};

static_assert(sizeof(RTTypeDescriptor) == 24);
static_assert(sizeof(RTClassHierarchy) == 24);
static_assert(sizeof(RTBaseClassRecord) == 40);
static_assert(sizeof(RTObjectLocator) == 48);
