#pragma once

// The page builder of every workspace, as the program registers it with the
// main frame: the home page (-2), the Game page (-1), the Characters (0),
// Interfaces (1), Items (6), Texts (14), Scene (4), Cursors (15), Fonts (3)
// and Scripts (30) pages; the program's own table builds the others. Each
// builder leaves its search in the tab's slot; a page that places nothing
// stores one that does nothing.

#include "application/WorkspacePages.h"

#include <cstdint>

class Component;

// Null for ids that name no workspace.
Component* BuildWorkspacePage(int32_t workspace, ShowObjectsFunction& search);
