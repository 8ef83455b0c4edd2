#pragma once

// The Scenes workspace (4): the scenes and menus, the selected scene's
// objects, way systems, actions and curves, a canvas with its tools in the
// middle, the panels of the selected object below it and the scene's
// conditions, values and behaviour components at the right. The scene's
// panel opens from the settings picture on the objects' tab bar as a
// floating panel; the scene's value and condition panels float beside their
// lists. A picture dropped on the objects list becomes an object. UI thread
// only.

#include "application/WorkspacePages.h"

#include <cstdint>

class DockManager;

extern const char* const kSceneWorkspaceLayout;
constexpr int32_t kSceneWorkspace = 4;

// The scene panel's height for a root of that height at that UI scale:
// (height - 200) / scale, within 0 to 750.
int32_t SceneOverlayHeight(float rootHeight, float scale);

// Builds the page, stores its search in `search` and returns it.
DockManager* CreateSceneWorkspace(ShowObjectsFunction& search);
