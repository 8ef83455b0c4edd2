#pragma once

// The zoom row of the dialogs that show a canvas: one level up, 100 % and
// one level down, as icon tools of a toolbar, followed by the label that
// shows the canvas's zoom.

#include <array>
#include <cstdint>

class EventLabelCtrl;
class TScrolledPaintBox;
class Toolbar;

struct CanvasZoomTools {
    std::array<int32_t, 3> ids{-1, -1, -1}; // in, original, out
    EventLabelCtrl* label = nullptr;        // a child of the bar
};

CanvasZoomTools AddCanvasZoomTools(Toolbar& bar, TScrolledPaintBox& canvas);
