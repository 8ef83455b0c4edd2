#pragma once

// Where the game control places a running interface on the screen by its
// InterfaceDisplacement: stacked from the top (0), from the bottom (1) or
// from the left (2), at its offset (3, 4), or at the mouse and kept on the
// screen (5). The stacks grow as the interfaces are placed in list order.

#include "platform/Geometry.h"

#include <cstdint>

struct TInterfaceStacks {
    int32_t top = 0;
    int32_t bottom = 0;
    int32_t left = 0;
};

struct TInterfacePlacement {
    int32_t mode = 0;
    int32_t size = 0;  // InterfaceSize; below 1 the interface's own extent
    wxPoint offset;    // InterfaceOffset
    wxPoint current;   // where it is now
    int32_t width = 0; // the interface's own size
    int32_t height = 0;
    bool atMouse = false; // mode 5 follows the mouse
};

wxPoint PlaceInterface(const TInterfacePlacement& placement, TInterfaceStacks& stacks, const wxPoint& mouse,
                       int32_t screenWidth, int32_t screenHeight);
