#pragma once

// The top bar's stretch between the workspace buttons and the run buttons:
// it takes what the row leaves, never what the buttons beside it need. A
// plain stretch shares a narrow row equally with the widest bar, so on a
// 1024-pixel screen the workspace buttons were squeezed on top of one
// another while the empty stretch kept half of the room.

#include "ui/toolkit/EmptySpace.h"

class TopBarFiller : public EmptySpace {
public:
    TopBarFiller();

    // Unset (it stretches) while the row leaves it more than the widest of
    // its neighbours needs; otherwise exactly what the row leaves, so that
    // each neighbour gets its own minimum.
    void Layout() override;
};
