/*
 * Feeds window positions, viewports and render sizes to MapMousePosition and compares the game
 * position and the mouse warp it returns with a table. The offset into the viewport is scaled to
 * the render size, truncated and kept inside the picture, and a position outside the viewport also
 * asks for the mouse to be moved to the nearest pixel inside.
 */
#include "game/control/GameWindow.h"

#include <gtest/gtest.h>

namespace {

struct MappingCase {
    const char* name;
    int32_t x, y;
    TViewport viewport;
    int32_t renderWidth, renderHeight;
    wxPoint game;
    bool warp;
    // Compared only when warp is true; the other rows just repeat the input.
    wxPoint warpTo;
};

TEST(MouseMapping, WindowPositionsMapIntoTheViewport) {
    // Its pixels run from x = 80 to 719. So 719 gives (719 - 80) * 320 / 640 = 319 after
    // truncation, and 720 is already outside.
    const TViewport wide{80, 0, 640, 480}; // a 640x480 picture centred in an 800x480 window
    const MappingCase cases[] = {
        {"the last pixel of a double-sized viewport",
         639,
         479,
         {0, 0, 640, 480},
         320,
         240,
         {319, 239},
         false,
         {639, 479}},
        {"the first pixel", 0, 0, {0, 0, 640, 480}, 320, 240, {0, 0}, false, {0, 0}},
        {"an odd position truncates", 3, 5, {0, 0, 640, 480}, 320, 240, {1, 2}, false, {3, 5}},
        {"left of the viewport: game x 0, mouse pulled to its edge",
         10,
         100,
         wide,
         320,
         240,
         {0, 50},
         true,
         {80, 100}},
        {"exactly at the right end: clamped and pulled back",
         720,
         100,
         wide,
         320,
         240,
         {319, 50},
         true,
         {719, 100}},
        {"one short of the right end: no pull", 719, 100, wide, 320, 240, {319, 50}, false, {719, 100}},
        {"below the viewport", 100, 480, wide, 320, 240, {10, 239}, true, {100, 479}},
        {"above and left at once", -5, -5, wide, 320, 240, {0, 0}, true, {80, 0}},
        {"an empty viewport maps to the origin", 100, 100, {0, 0, 0, 0}, 320, 240, {0, 0}, false, {100, 100}},
    };
    for (const MappingCase& c : cases) {
        TMouseMapping m = MapMousePosition(c.x, c.y, c.viewport, c.renderWidth, c.renderHeight);
        EXPECT_EQ(m.game.x, c.game.x) << c.name;
        EXPECT_EQ(m.game.y, c.game.y) << c.name;
        EXPECT_EQ(m.warp, c.warp) << c.name;
        if (c.warp) {
            EXPECT_EQ(m.warpTo.x, c.warpTo.x) << c.name;
            EXPECT_EQ(m.warpTo.y, c.warpTo.y) << c.name;
        }
    }
}

} // namespace
