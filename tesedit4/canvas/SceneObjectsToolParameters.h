#pragma once

// The objects tool's parameters for a scene's objects, resting: the Scenes
// page and the position picker draw a scene's objects alike.

#include "platform/TUtf8String.h"

#include <vector>

std::vector<TUtf8String> SceneObjectsToolParameters();
