/*
 * Keeps a bounded list of visited objects and searches it for the latest scene.
 */
#include "application/NavigationHistory.h"

#include "data/store/TObjectId.h"
#include "platform/TUtf8String.h"

void AppendToHistory(std::vector<HistoryEntry>& history, const TTesObjRef& object, int32_t workspace) {
    // Making room before the append keeps the limit exact: 41 entries drop to 40, then grow back
    // to 41.
    while (history.size() >= kHistoryLimit)
        history.erase(history.begin());
    HistoryEntry entry;
    entry.workspace = workspace;
    entry.object = object;
    history.push_back(entry);
}

std::string LastVisitedScene(const std::vector<HistoryEntry>& history) {
    std::string scene;
    // Entries run oldest to newest, so a later scene overwrites an earlier one.
    for (const HistoryEntry& entry : history)
        if (!entry.object.IsNull() && entry.object.GetRef().tableIndex == kScenesTable)
            scene = entry.object.GetName().c_str();
    return scene;
}
