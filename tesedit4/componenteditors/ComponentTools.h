#pragma once

// The scene tools a component panel starts to pick a parameter's value on
// the canvas: a point, a rectangle or a free-hand polygon. They only collect
// positions from left presses and drags and call back; the panel stores
// what they picked. The callback is set before the tool gets its first
// event. UI thread only.

#include "canvas/TTool.h"

#include <functional>
#include <vector>

// The left press or the drag with the left button held that a tool takes;
// false for every other event.
bool PicksPosition(const Event& event, int32_t& x, int32_t& y);

class TCPosTool : public TTool {
public:
    explicit TCPosTool(IPaintBox* paintBox) : TTool(paintBox) {}
    bool HandleEvent(Event* event) override;
    wxPoint last;
    std::function<void(const wxPoint&)> callback;
};

class TCBoxTool : public TTool {
public:
    explicit TCBoxTool(IPaintBox* paintBox) : TTool(paintBox) {}
    bool HandleEvent(Event* event) override;
    // Dragging left of or above the start gives a width or height of 0 or less.
    TRect rect{0, 0, 0, 0};
    std::function<void()> callback;
};

class TCPolygonTool : public TTool {
public:
    explicit TCPolygonTool(IPaintBox* paintBox) : TTool(paintBox) {}
    bool HandleEvent(Event* event) override;
    std::vector<wxPoint> points;
    std::function<void()> callback;
};
