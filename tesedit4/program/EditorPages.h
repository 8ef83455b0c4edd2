#pragma once

// The page of each workspace, as the editor's top bar opens it: the pages of
// the libraries above the workspaces' own table (Shaders, Particles, Blocks,
// Audio, Debug, Profiler, Plug-ins), then that table's.

#include "workspaces/WorkspacePageTable.h"

#include <cstdint>

class Component;

constexpr int32_t kShadersWorkspace = 36;
constexpr int32_t kAudioWorkspace = 37;
constexpr int32_t kDebugWorkspace = -4;
constexpr int32_t kProfilerWorkspace = -3;

Component* BuildEditorPage(int32_t workspace, ShowObjectsFunction& search);
