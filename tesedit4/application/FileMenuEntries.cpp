/*
 * Keeps the added File menu entries in one list, in the order of registration; adding another may
 * invalidate references into the list handed out.
 */
#include "application/FileMenuEntries.h"

namespace {

std::vector<TFileMenuEntry>& Entries() {
    static std::vector<TFileMenuEntry> entries;
    return entries;
}

} // namespace

void AddFileMenuEntry(const std::string& key, std::function<void(BaseContainer&)> action,
                      std::function<bool()> enabled) {
    Entries().push_back({key, std::move(action), std::move(enabled)});
}

const std::vector<TFileMenuEntry>& FileMenuEntries() { return Entries(); }
