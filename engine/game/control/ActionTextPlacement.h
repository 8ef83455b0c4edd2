#pragma once

// Where the frame draws the action text of the object under the cursor, by
// the game's GameDrawActionText mode: 1 follows the cursor (its text anchor
// plus GameActionTextOffset), pulled back so the text ends on the screen;
// 2 centred at the top of GameActionTextRect; any other mode at (0, 0).

#include "platform/Geometry.h"

#include <cstdint>

struct TActionTextLayout {
    int32_t mode = 0;
    wxPoint anchor;
    wxPoint offset;
    TRect rect;
    wxPoint textSize;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
};

wxPoint PlaceActionText(const TActionTextLayout& layout);
