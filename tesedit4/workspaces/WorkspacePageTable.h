#pragma once

// The page builder of every workspace, as the program registers it with the
// main frame: the home page (-2), the Game page (-1), the Characters (0),
// Interfaces (1), Items (6) and Texts (14) pages and the named stand-ins of
// the others. Each builder leaves its search in the
// tab's slot; a page that places nothing stores one that does nothing.

#include "application/WorkspacePages.h"

#include <cstdint>

class Component;

// Null for ids that name no workspace.
Component* BuildWorkspacePage(int32_t workspace, ShowObjectsFunction& search);
