#pragma once

// With TES_TRACE_FRAMES set, the editor logs every frame it draws: the whole
// window or only the areas that asked, and how many pixels. A road weighs
// what a playing preview asks of the machine by these, which a busy machine
// does not change, where the processor time of its frames it does.

#include "ui/toolkit/UiGeometry.h"

#include <vector>

bool FramesTraced();
// A frame of the whole window, its drawable's size.
void LogWholeFrame(int32_t width, int32_t height);
// A frame of the areas alone.
void LogAreaFrame(const std::vector<UiRect>& areas);
