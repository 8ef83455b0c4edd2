#pragma once

// A tab's navigation history: the workspaces and objects it showed, oldest
// first, at most 41 entries.

#include "data/store/TTesObjRef.h"

#include <string>
#include <vector>

struct HistoryEntry {
    int32_t workspace = -2;
    TTesObjRef object;
    TTesObjRef selected;
    int32_t first = -1;
    int32_t second = -1;
};

constexpr size_t kHistoryLimit = 41;
constexpr int32_t kScenesTable = 4;

// Drops the oldest entries beyond the limit, then appends the object as
// shown in the workspace.
void AppendToHistory(std::vector<HistoryEntry>& history, const TTesObjRef& object, int32_t workspace = -2);
// The name of the scene visited last, empty when the history holds none.
std::string LastVisitedScene(const std::vector<HistoryEntry>& history);
