#pragma once

// The Interfaces workspace (1): the game's interfaces at the left, the
// chosen interface's buttons, conditions, values and components beside
// them, a canvas with the interface's picture and its buttons in the middle
// (four tools: button areas, the interface border, the action-text area and
// the button graphics), and the chosen button's panels at the right. The
// interface's panel floats from the settings picture on the buttons' tab
// bar. UI thread only.

#include "application/WorkspacePages.h"

#include <cstdint>

class DockManager;

extern const char* const kInterfacesWorkspaceLayout;
constexpr int32_t kInterfacesWorkspace = 1;

// The page toolbar's ids.
enum InterfaceToolId : int32_t {
    kInterfaceObjectPolygonTool = 0,
    kInterfacePolygonTool = 1,
    kInterfaceActionTextTool = 2,
    kInterfaceGraphicsTool = 3,
    kInterfaceResolution = 4,
    kInterfacePlayAnimations = 5,
    kInterfaceZoomIn = 6,
    kInterfaceZoomOriginal = 7,
    kInterfaceZoomOut = 8,
};

// Builds the page, stores its search in `search` and returns it.
DockManager* CreateInterfacesWorkspace(ShowObjectsFunction& search);
