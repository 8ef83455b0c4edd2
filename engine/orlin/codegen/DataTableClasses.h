#pragma once

// The data-table classes of the scripts (one per table of the schema, the
// game object's included), their collection and list classes, TesObjList and
// the enumeration TesField. Declared once, after the binding tables; later
// calls do nothing.

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

class ClassDef;

void RegisterDataTableClasses();

// Beside each TesField value, in the same order: the field's table and type
// code.
struct TTesFieldEntry {
    int32_t table;
    int32_t typeCode;
};
const std::vector<TTesFieldEntry>& TesFieldEntries();

// The table class of a table index (-1: the game); null outside.
ClassDef* DataTableClass(int32_t table);

// The names of the table classes (the game's included); empty before the
// registration.
const std::unordered_set<std::string>& DataTableClassNames();
