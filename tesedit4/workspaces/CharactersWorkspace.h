#pragma once

// The Characters workspace (0): the game's characters at the left; in the
// middle the chosen character's outfits (with their animations, the
// animation editor or the outfit panel beside them), actions, comment sets,
// dialogs, interfaces, properties, dialog area (with a canvas and its
// tools) and components; at the right its conditions, values, the action of
// the chosen dialog part and the frames of the chosen animation. The value,
// condition and dialog panels float beside their lists. UI thread only.

#include "application/WorkspacePages.h"

#include <cstdint>

class DockManager;

extern const char* const kCharactersWorkspaceLayout;
constexpr int32_t kCharactersWorkspace = 0;

// The dialog-area toolbar's ids.
enum CharacterToolId : int32_t {
    kDialogAreaTool = 0,
    kDialogAreaSpritesTool = 1,
    kDialogAreaResolution = 2,
    kDialogAreaZoomIn = 3,
    kDialogAreaZoomOriginal = 4,
    kDialogAreaZoomOut = 5,
};

// Builds the page, stores its search in `search` and returns it.
DockManager* CreateCharactersWorkspace(ShowObjectsFunction& search);
