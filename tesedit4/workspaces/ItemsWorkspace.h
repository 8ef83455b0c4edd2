#pragma once

// The Items workspace (6): the game's items at the left and, as tabs of one
// group, the chosen item's name, picture and animation, its actions with
// the action editor, its conditions and its values. UI thread only.

#include "application/WorkspacePages.h"

#include <cstdint>

class DockManager;

extern const char* const kItemsWorkspaceLayout;
constexpr int32_t kItemsWorkspace = 6;

// Builds the page, stores its search in `search` and returns it.
DockManager* CreateItemsWorkspace(ShowObjectsFunction& search);
