// The arrow keys of the canvas tools: each nudges by one canvas pixel.
#pragma once

#include <cstdint>

#include "ui/toolkit/Event.h"

// The step the key stands for; false, and nothing set, for another key.
inline bool ArrowKeyStep(int32_t key, int32_t& dx, int32_t& dy) {
    switch (key) {
    case kKeyLeft:
        dx = -1, dy = 0;
        return true;
    case kKeyRight:
        dx = 1, dy = 0;
        return true;
    case kKeyUp:
        dx = 0, dy = -1;
        return true;
    case kKeyDown:
        dx = 0, dy = 1;
        return true;
    default:
        return false;
    }
}
