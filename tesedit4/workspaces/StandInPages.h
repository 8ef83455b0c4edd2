#pragma once

// The pages of the workspaces that have no builder yet: an empty page under
// the workspace's name.

#include <cstdint>

class Component;

// Null for the Game page (-1), which has its own builder, and for ids that
// name no workspace.
Component* MakeStandInPage(int32_t workspace);
