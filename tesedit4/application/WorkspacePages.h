#pragma once

// The pages of the main frame's workspaces come from the libraries above the
// application (workspaces): the program registers a factory at start-up.
// A page is a component the frame puts into its content area and owns.

#include <cstdint>
#include <functional>

class Component;

using WorkspacePageFactory = std::function<Component*(int32_t workspace)>;
void SetWorkspacePageFactory(WorkspacePageFactory factory);
// Null when nothing is registered or the factory has no such page.
Component* MakeWorkspacePage(int32_t workspace);
