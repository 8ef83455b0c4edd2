#pragma once

// The game pads of the running game. Pads are not opened yet: a pad that
// comes or goes is reported to the game's scripts with no mapping behind it.

#include <cstdint>

class TGameController {
public:
    // The value the scripts receive with the pad's "added" event.
    uint16_t OpenPad(int32_t padId);
    void ClosePad(int32_t padId);
};
