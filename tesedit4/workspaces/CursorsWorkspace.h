#pragma once

// The Cursors workspace (15): the game's cursors at the left and, beside
// them, the chosen cursor's active animation above its inactive one, each
// in an animation editor.

#include "application/WorkspacePages.h"

class DockManager;
class EditorAnimation;
class TesObjectList;

extern const char* const kCursorsWorkspaceLayout;

struct CursorsPageParts {
    TesObjectList* list = nullptr;
    EditorAnimation* active = nullptr;
    EditorAnimation* inactive = nullptr;
};

// Builds the page; its search (a cursor, or an object of a cursor, selects
// the cursor) goes into `search`.
DockManager* CreateCursorsWorkspace(ShowObjectsFunction& search, CursorsPageParts* parts = nullptr);
