// An animation playing on a canvas for a tool: its run-time object made and
// the animation started without marking the project modified.
#pragma once

#include <memory>

#include "canvas/TEditableAnimation.h"

// Null without a data root or for an empty animation.
std::unique_ptr<TEditableAnimation> PlayOnCanvas(const TTesObjRef& animation);
