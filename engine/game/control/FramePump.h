#pragma once

// The player's per-frame function: every pending window event becomes the
// game's input (mouse codes, keys, text, game pads, window state), then the
// game is updated and drawn and the frame is held to the game's frame rate.

#include <cstdint>

class TGameControl;
union SDL_Event;

// One frame; shuts the player down in the frame that finds it stopped.
void RunFrame();

// One event, as the frame takes it from the queue.
void HandleFrameEvent(const SDL_Event& event, TGameControl& control);

// The pad stick's walk of the current character, once a frame outside
// cutscenes: the walk direction scaled to length 100, or, when the stick just
// came back to rest, a walk to where the character stands.
void SteerCurrentCharacter(TGameControl& control);

// The limiter's clock: the platform's tick counter and sleep, or a test's.
struct TFrameClock {
    uint64_t (*now)();
    void (*sleep)(int milliseconds);
};
const TFrameClock& PlatformFrameClock();

// Sleeps so that frames end at least 1000 / rate milliseconds apart (integer
// division) and notes the end of this one in lastTick. A rate of 0 or less
// neither sleeps nor notes.
void LimitFrameRate(uint64_t& lastTick, int32_t rate, const TFrameClock& clock = PlatformFrameClock());
