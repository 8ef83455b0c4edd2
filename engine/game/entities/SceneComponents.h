#pragma once

// Components of a scene's entities that the game control reads or writes:
// the scroll state of the scene entity and the video player of an entity
// that plays a scene video.

#include "platform/Geometry.h"

#include <cstdint>

class TMoviePlayer;

struct RSceneScroll {
    float x = 0.0f; // the scroll position
    float y = 0.0f;
    int32_t viewWidth = 0;
    int32_t viewHeight = 0;
    TRect scrollableArea;
    wxPoint sceneSize;
    bool edgeScrolling = true;
};

struct RMovie {
    TMoviePlayer* player = nullptr; // owned: the destroy hook closes and frees it
    float x = 0.0f; // drawn at this point of the entity
    float y = 0.0f;
    float scale = 1.0f;
};
