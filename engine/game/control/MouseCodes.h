#pragma once

// Mouse buttons and the wheel as the game sees them: the mouse codes a frame
// delivers, with the left button's hold time and double click. Time comes in
// as the tick counter's milliseconds, so the rules can be driven without a
// clock.

#include <cstdint>

enum TMouseCode : int32_t {
    kMouseNone = 0,
    kMouseMove = 1,
    kMouseDoubleClick = 2,
    kMouseLeftDown = 3,
    kMouseClick = 4,
    kMouseHoldRelease = 5,
    kMouseHold = 6,
    kMouseRightDown = 8,
    kMouseRightUp = 9,
    kMouseMiddleDown = 10,
    kMouseMiddleUp = 11,
    kMouseWheelUp = 12,
    kMouseWheelDown = 13,
};

// A second click release this long after the previous one or sooner is a
// double click.
constexpr uint64_t kDoubleClickMs = 449;

enum class TMouseButton { Left, Right, Middle, Other };

struct TMouseClicks {
    int32_t pending = kMouseNone; // one slot: a later event of the frame replaces it
    bool hold = false;            // a left press is being timed
    uint64_t holdStart = 0;       // the button-hold stopwatch
    bool clicked = false;         // the double-click stopwatch runs
    uint64_t lastClick = 0;
};

// clicks is the platform's click count of the event; with ctrlHeld the left
// button acts as the right one.
void MouseButtonDown(TMouseClicks& state, TMouseButton button, int clicks, bool ctrlHeld, uint64_t now);
void MouseButtonUp(TMouseClicks& state, TMouseButton button, int clicks, bool ctrlHeld, int32_t holdTime,
                   uint64_t now);
// amount > 0 wheel up, < 0 wheel down.
void MouseWheel(TMouseClicks& state, int amount);

// The codes a frame delivers after its move code, in order: the hold code
// once the button has been down for the hold time, then the pending code
// (dropped when the scene switched this frame). Returns how many it wrote
// into codes; what it delivers is cleared.
int TakeFrameMouseCodes(TMouseClicks& state, int32_t holdTime, uint64_t now, bool sceneSwitched,
                        int32_t (&codes)[2]);
