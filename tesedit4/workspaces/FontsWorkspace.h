#pragma once

// The Fonts workspace (3): the game's fonts at the left, the chosen font's
// properties above a canvas that shows its picture, where the font tool
// draws its letters (or its TrueType sample line).

#include "application/WorkspacePages.h"

class DockManager;
class EditorFontProperties;
class TesObjectList;
class TToolBox;

extern const char* const kFontsWorkspaceLayout;

struct FontsPageParts {
    TesObjectList* list = nullptr;
    TToolBox* canvas = nullptr;
    EditorFontProperties* properties = nullptr;
};

// Builds the page; its search (a font found selects it) goes into `search`.
DockManager* CreateFontsWorkspace(ShowObjectsFunction& search, FontsPageParts* parts = nullptr);
