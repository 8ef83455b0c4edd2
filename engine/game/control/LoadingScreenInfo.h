#pragma once

// What the loading screen shows, read from the game's first Loading object:
// a background picture, a status picture that grows (or, as a cover,
// retracts) with the progress, and music. The game control writes the screen
// size into it before the loading control is set up.

#include "data/store/TSprite.h"
#include "platform/wxString.h"

#include <cstdint>

class TTesObjRef;

struct LoadingScreenInfo {
    TSprite background;
    TSprite status; // its position places the status picture
    bool statusGrows = true;
    wxString musicPath;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;

    // From LoadingSprite, LoadingStatusSprite, LoadingStatusCover and
    // LoadingMusic; the screen size is left as it is.
    void Read(const TTesObjRef& loading);
};
