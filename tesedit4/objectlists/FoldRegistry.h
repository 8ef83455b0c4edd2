#pragma once

// The process-wide memory of folded rows: per table index a set of object
// ids. The object lists read an id in their table's set as a collapsed
// folder row (the object trees keep their opened items in the project's tree
// state instead). Never saved, never cleared; UI thread only.

#include <cstdint>
#include <unordered_set>

class FoldRegistry {
public:
    static bool Contains(int32_t tableIndex, int32_t objectId);
    static void Insert(int32_t tableIndex, int32_t objectId);
    static void Erase(int32_t tableIndex, int32_t objectId);
    // The table's set, made on first use.
    static std::unordered_set<int32_t>& TableSet(int32_t tableIndex);
};
