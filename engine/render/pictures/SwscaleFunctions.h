#pragma once

// libswscale, opened the first time a picture or a video frame is scaled
// (platform/LibraryFunctions.h): the savegame thumbnails and the video player.

#include "platform/LibraryFunctions.h"

extern "C" {
#include <libswscale/swscale.h>
}

// clang-format off
#define TES_SWSCALE_FUNCTIONS(X) \
    X(sws_freeContext)           \
    X(sws_getCachedContext)      \
    X(sws_getCoefficients)       \
    X(sws_setColorspaceDetails)  \
    X(sws_scale)
// clang-format on

struct TSwscaleFunctions {
    TES_SWSCALE_FUNCTIONS(TES_FUNCTION_POINTER)
};

// Null when the library cannot be opened (logged once).
const TSwscaleFunctions* Swscale();
