/*
 * Keeps a process-wide registry of enum name lists, read and changed under one lock. Registering a
 * list yields its position in tables, and a lookup by that number walks the list stored there.
 */
#include "orlin/codegen/EnumNames.h"

#include "orlin/analysis/EnumDef.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace {

using TEnumNames = std::vector<std::pair<std::string, int32_t>>;

struct TEnumRegistry {
    std::mutex lock;
    std::vector<TEnumNames> tables;
    std::map<TEnumNames, int32_t> numbers;
};

TEnumRegistry& Registry() {
    static TEnumRegistry registry;
    return registry;
}

} // namespace

int32_t RegisterEnumNames(const EnumDef& enumeration) {
    TEnumNames names;
    for (const EnumValueEntry& entry : enumeration.entries)
        names.emplace_back(entry.name, static_cast<int32_t>(entry.value));
    TEnumRegistry& registry = Registry();
    std::lock_guard<std::mutex> held(registry.lock);
    // An equal list already in the map leaves it unchanged and yields the earlier number. A new
    // list gets tables.size(), the index the push_back below then fills, so both steps must stay
    // under the same lock.
    const auto [found, added] = registry.numbers.emplace(names, static_cast<int32_t>(registry.tables.size()));
    if (added) registry.tables.push_back(std::move(names));
    return found->second;
}

int32_t ScriptEnumIndex(int32_t enumeration, const std::string* name) {
    // A null name is looked up as empty text.
    const std::string wanted = name != nullptr ? *name : std::string();
    TEnumRegistry& registry = Registry();
    std::lock_guard<std::mutex> held(registry.lock);
    if (enumeration < 0 || static_cast<size_t>(enumeration) >= registry.tables.size()) return -1;
    for (const auto& [entry, value] : registry.tables[static_cast<size_t>(enumeration)])
        if (entry == wanted) return value;
    return -1;
}
