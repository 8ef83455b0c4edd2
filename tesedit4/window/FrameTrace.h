#pragma once

// With TES_TRACE_FRAMES set, the editor logs every frame it draws: the whole
// window or only the areas that asked, and how many pixels. A road that
// times a playing preview waits by these until the preview is all that
// draws, which a look at a starved editor's window cannot tell.

#include "ui/toolkit/UiGeometry.h"

#include <vector>

bool FramesTraced();
// A frame of the whole window, its drawable's size.
void LogWholeFrame(int32_t width, int32_t height);
// A frame of the areas alone.
void LogAreaFrame(const std::vector<UiRect>& areas);
