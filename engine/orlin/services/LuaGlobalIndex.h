#pragma once

// The editor's index of the global names that the project's Lua scripts read
// and assign, as far as the Lua service reads it: one entry per global name
// with its occurrences and the fields taken from it, recursively. The
// editor's indexing thread fills it from GetGlobals while the UI thread reads
// it, so every reader and writer holds the lock. The player has none.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

struct LuaGlobalEntry {
    std::string name;
    // One flag per occurrence: whether it assigns the name.
    std::vector<bool> occurrences;
    std::map<std::string, std::unique_ptr<LuaGlobalEntry>> members;

    bool IsAssigned() const;
};

class LuaGlobalIndex {
public:
    // One occurrence of a path (the global's name, then one field per level)
    // as GetGlobals reports it; the caller holds the lock.
    void Add(const std::vector<const std::string*>& path, bool assigned);
    // The entry of a global, or null; the caller holds the lock.
    const LuaGlobalEntry* Find(const std::string& name) const;

    std::mutex lock;
    std::unordered_map<std::string, LuaGlobalEntry> entries;
};
