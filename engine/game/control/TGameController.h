#pragma once

// The game pads of the running game. Pads are not opened yet: a pad that
// comes or goes is reported to the game's scripts with no mapping behind it.

#include "platform/Geometry.h"

#include <cstdint>

class TGameController {
public:
    // The value the scripts receive with the pad's "added" event.
    uint16_t OpenPad(int32_t padId);
    void ClosePad(int32_t padId);

    // What scripts set for the axes (createEvent): the axis values that move
    // the cursor or the current character, the threshold within which a
    // value counts as 0, and the cursor's acceleration. Kept for the pads'
    // per-frame movement.
    struct TAxisMove {
        wxPoint axes{0, 0};
        int32_t threshold = 0;
        int32_t acceleration = 0;
    };
    void SetAxisMouseMove(const wxPoint& axes, int32_t threshold, int32_t acceleration) {
        m_mouseMove = {axes, threshold, acceleration};
    }
    void SetAxisCharacterMove(const wxPoint& axes, int32_t threshold) {
        m_characterMove = {axes, threshold, 0};
    }
    const TAxisMove& AxisMouseMove() const { return m_mouseMove; }
    const TAxisMove& AxisCharacterMove() const { return m_characterMove; }

private:
    TAxisMove m_mouseMove;
    TAxisMove m_characterMove;
};
