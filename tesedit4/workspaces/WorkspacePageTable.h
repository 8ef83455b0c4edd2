#pragma once

// The page builder of every workspace, as the program registers it with the
// main frame: the home page (-2), the Game page (-1), the project's tree
// under the Characters button (0), the stand-in Scenes page (4) and the
// named stand-ins of the others. Each builder leaves its search in the
// tab's slot; a page that places nothing stores one that does nothing.

#include "application/WorkspacePages.h"

#include <cstdint>

class Component;

// Null for ids that name no workspace.
Component* BuildWorkspacePage(int32_t workspace, ShowObjectsFunction& search);
