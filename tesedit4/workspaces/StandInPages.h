#pragma once

// The pages of the workspaces that have no builder yet: an empty page under
// the workspace's name.

#include <cstdint>

class Component;

// Null for the Home and Game pages (-2, -1), which have their own builders,
// and for ids that name no workspace.
Component* MakeStandInPage(int32_t workspace);
