#pragma once

#include <cstdint>

// The part of the window the game picture fills.
struct TViewport {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};
