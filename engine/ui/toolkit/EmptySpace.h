#pragma once

// A fixed spacer that draws nothing and takes no events. Hosts treat a
// pointer over one as a pointer outside the toolkit (the player's console
// lets such events through to the game).

#include "ui/toolkit/Component.h"

class EmptySpace : public Component {
public:
    // Size hint and minimum size, in pixels: not scaled by the UI scale.
    EmptySpace(int32_t spaceWidth, int32_t spaceHeight) : Component("emptyspace") {
        sizeHint = {float(spaceWidth), float(spaceHeight)};
        minSize = {float(spaceWidth), float(spaceHeight)};
    }
};
