#pragma once

// The Blocks workspace (40): the game's block containers in a list, the
// chosen one drawn on the canvas ("view") and, for a code container, its
// source in the code view ("code") with a find bar. Choosing a container
// brings the code view to the front when the container holds source text,
// else the canvas.

#include "application/WorkspacePages.h"

#include <cstdint>

class BlocksCanvas;
class DockManager;
class PageScriptCtrl;
class TesObjectList;

constexpr int32_t kBlocksWorkspace = 40;
extern const char* const kBlocksWorkspaceLayout;

struct BlocksPageParts {
    DockManager* page = nullptr;
    TesObjectList* list = nullptr;
    BlocksCanvas* canvas = nullptr;
    PageScriptCtrl* code = nullptr;
};

DockManager* CreateBlocksWorkspace(ShowObjectsFunction& search, BlocksPageParts* parts = nullptr);
