/*
 * Keeps one set of object ids per table index in a single map that all callers share. Contains and
 * Erase only look a table up, while Insert goes through TableSet, which adds a missing set.
 */
#include "objectlists/FoldRegistry.h"

#include <cstddef>
#include <unordered_map>

namespace {

constexpr size_t kFoldBuckets = 128;

std::unordered_map<int32_t, std::unordered_set<int32_t>>& Tables() {
    // Allocated once and not deleted, so it stays usable while other statics are destroyed at
    // exit.
    static auto* tables = new std::unordered_map<int32_t, std::unordered_set<int32_t>>(kFoldBuckets);
    return *tables;
}

} // namespace

std::unordered_set<int32_t>& FoldRegistry::TableSet(int32_t tableIndex) {
    auto& tables = Tables();
    auto found = tables.find(tableIndex);
    if (found == tables.end()) found = tables.emplace(tableIndex, std::unordered_set<int32_t>(kFoldBuckets)).first;
    // The reference stays valid when more tables are added, since rehashing does not move the
    // map's elements.
    return found->second;
}

bool FoldRegistry::Contains(int32_t tableIndex, int32_t objectId) {
    const auto& tables = Tables();
    const auto found = tables.find(tableIndex);
    return found != tables.end() && found->second.count(objectId) != 0;
}

void FoldRegistry::Insert(int32_t tableIndex, int32_t objectId) {
    TableSet(tableIndex).insert(objectId);
}

void FoldRegistry::Erase(int32_t tableIndex, int32_t objectId) {
    auto& tables = Tables();
    const auto found = tables.find(tableIndex);
    if (found != tables.end()) found->second.erase(objectId);
}
