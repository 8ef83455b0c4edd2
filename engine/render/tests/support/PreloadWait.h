#pragma once

// Waiting in a test for a picture that a preloader thread has: the state
// changes on the thread, so the test polls it (10 s at most).

#include "platform/Clock.h"
#include "render/pictures/TPictureIO.h"

inline bool WaitForPreloadState(const TPictureIO& picture, int32_t state) {
    for (int i = 0; i < 10000 && picture.GetPreloadStateRaw() != state; ++i)
        SleepMs(1);
    return picture.GetPreloadStateRaw() == state;
}
