#pragma once

// The frame around the one selected comment: eight handles along its edges
// and corners that resize it while the pointer drags and hand the result on
// when the pointer is released. It has no widget of its own: the canvas
// offers it every event first while it is active and draws it last.

#include "blocks/BlockDrawing.h"

#include <cstdint>
#include <functional>
#include <vector>

class Component;
class Event;

class ResizeFrame {
public:
    // Where the pointer is: 1 top-left, 2 top, 3 top-right, 4 left, 6 right,
    // 7 bottom-left, 8 bottom, 9 bottom-right, 0 elsewhere (no 5: the frame
    // does not move the comment).
    uint32_t HandleAt(int32_t x, int32_t y) const;
    bool HandleEvent(const Event& event);
    // The outline and the handles' picture over the rectangle, which the
    // rectangle source supplies when there is one; the rectangle is the
    // owner's, the origin its place on screen.
    void Draw(float originX = 0.0f, float originY = 0.0f);

    void SetRectSource(std::function<FrameRect()> source);

    bool active = false;
    FrameRect rect;
    std::vector<std::function<void(const FrameRect&)>> changeHandlers;
    std::vector<std::function<void()>> finishHandlers;
    Component* owner = nullptr;
    std::function<FrameRect()> rectSource;
    bool hasRectSource = false;
    uint32_t mode = 0;

private:
    float Band() const;
    void SetShape(uint32_t code) const;
    void Resize(int32_t x, int32_t y);
};

// The pointer shape of a handle code.
int32_t ResizeFrameCursor(uint32_t code);
