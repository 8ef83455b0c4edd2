#pragma once

// Reading back what the toolkit's pixel tests drew: one pixel of the
// renderer's current target, top-left origin, compared per channel.

#include "render/backend/TFramebuffer.h"
#include "render/renderer/TRenderer.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

inline std::array<int, 3> PixelAt(TRenderer& renderer, int32_t x, int32_t y) {
    uint8_t rgba[4] = {};
    TFramebuffer* target = renderer.CurrentFramebuffer();
    target->ReadPixelsRect(rgba, x, target->GetHeight() - 1 - y, 1, 1);
    return {rgba[0], rgba[1], rgba[2]};
}

inline void ExpectPixel(TRenderer& renderer, int32_t x, int32_t y, const std::array<int, 3>& expected,
                        const std::string& what, int tolerance) {
    const std::array<int, 3> actual = PixelAt(renderer, x, y);
    for (size_t c = 0; c < 3; ++c)
        EXPECT_NEAR(actual[c], expected[c], tolerance)
            << what << " at " << x << "," << y << ", channel " << c;
}
