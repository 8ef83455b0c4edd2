#pragma once

// The steps of scene scrolling that need no running game: clamping the view
// to the scrollable area and to the scene, one step of the glide toward a
// target, and one step of scrolling at the screen edges. The game control
// feeds them its fields each frame (SceneScrolling.cpp).

#include "platform/Geometry.h"

#include <cstdint>

struct RSceneScroll;

// x at most area x + width − view width, then at least area x (the area's
// left edge wins when the area is narrower than the view); y likewise.
void ClampToScrollableArea(RSceneScroll& scroll);
// Each axis at most scene size − view size, then at least 0.
wxPoint LimitToScene(const wxPoint& point, const RSceneScroll& scroll);

// The glide toward a target: seconds since it set out and its direction.
struct TScrollGlide {
    float elapsed = 0.0f;
    float directionX = 0.0f;
    float directionY = 0.0f;
};

// Moves the position toward the target by one frame; true when it arrived
// (the glide then stops). speed is the game's scroll speed (GameScrollSpeed
// / 1000); with smoothing the glide eases in over its first second and out
// near the target.
bool GlideTowards(RSceneScroll& scroll, TScrollGlide& glide, const wxPoint& target, float speed,
                  int32_t frameTime, bool smooth);

// The edge scroll's velocity factors, kept from frame to frame.
struct TEdgeScrollFactors {
    float x = 0.0f;
    float y = 0.0f;
};

struct TEdgeScrollInput {
    wxPoint mouse;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    wxPoint margin;    // GameCursorHorizontalScrollDistance, GameCursorVerticalScrollDistance
    float step = 0.0f; // frame time × scroll speed, pixels
    bool smooth = false;
};

// One frame of scrolling at the screen edges, clamped to the scrollable
// area; true while the mouse is in an edge margin.
bool ScrollAtEdges(RSceneScroll& scroll, TEdgeScrollFactors& factors, const TEdgeScrollInput& input);
