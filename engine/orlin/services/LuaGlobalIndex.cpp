/*
 * Walks a path of names through nested entries, creating those that are absent, and looks globals
 * up by name.
 */
#include "orlin/services/LuaGlobalIndex.h"

#include <algorithm>

bool LuaGlobalEntry::IsAssigned() const {
    return std::find(occurrences.begin(), occurrences.end(), true) != occurrences.end();
}

void LuaGlobalIndex::Add(const std::vector<const std::string*>& path, bool assigned) {
    if (path.empty()) return;
    LuaGlobalEntry* entry = &entries[*path[0]];
    entry->name = *path[0];
    for (size_t i = 1; i < path.size(); ++i) {
        std::unique_ptr<LuaGlobalEntry>& member = entry->members[*path[i]];
        if (!member) {
            member = std::make_unique<LuaGlobalEntry>();
            member->name = *path[i];
        }
        entry = member.get();
    }
    // Only the last level is marked: the path a, b, c adds one occurrence to c and none to a or b.
    entry->occurrences.push_back(assigned);
}

const LuaGlobalEntry* LuaGlobalIndex::Find(const std::string& name) const {
    auto found = entries.find(name);
    return found != entries.end() ? &found->second : nullptr;
}
