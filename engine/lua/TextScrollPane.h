#pragma once

// A Lua text pane as far as the game's drawing and input reach it: the panes
// without an owner object are drawn by the frame after the interfaces, those
// on a button by the button's entity, and every pane is offered the mouse.
// The pane scripts build (text, scrolling, the scroll bar) derives from it
// in the game control, which owns the game's fonts and interfaces.

#include "data/store/TTesObjRef.h"
#include "platform/Geometry.h"

#include <cstdint>

class TextScrollPane {
public:
    virtual ~TextScrollPane() = default;
    virtual void Draw() {}
    // A mouse code at a point of the game; true when the pane took it.
    virtual bool HandleMouse(int32_t, const wxPoint&) { return false; }
    // True when the pane takes the mouse at a screen point for itself.
    virtual bool TakeMouse(const wxPoint&) { return false; }
    // Empty: the game control draws the pane; otherwise its owner does.
    TTesObjRef owner;
};
