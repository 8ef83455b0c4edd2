/*
 * Turns button and wheel events into the one pending code of a TMouseClicks, which
 * TakeFrameMouseCodes hands out and clears once a frame. A left press starts the hold timing, and
 * its release is judged by that time first and by the double-click interval second.
 */
#include "game/control/MouseCodes.h"

namespace {

bool HoldReached(const TMouseClicks& state, int32_t holdTime, uint64_t now) {
    return static_cast<int64_t>(now - state.holdStart) >= holdTime;
}

void LeftUp(TMouseClicks& state, int clicks, int32_t holdTime, uint64_t now) {
    state.hold = false;
    // A long press leaves the click timing untouched, so it never counts as the first half of a
    // double click.
    if (HoldReached(state, holdTime, now)) {
        state.pending = kMouseHoldRelease;
        return;
    }
    // With the last release at 1000, one at 1449 is a double click and one at 1450 a single click,
    // unless the platform's count is even.
    const bool quick = state.clicked && now - state.lastClick <= kDoubleClickMs;
    state.pending = quick || clicks % 2 == 0 ? kMouseDoubleClick : kMouseClick;
    state.clicked = true;
    state.lastClick = now;
}

} // namespace

void MouseButtonDown(TMouseClicks& state, TMouseButton button, int clicks, bool ctrlHeld, uint64_t now) {
    if (button == TMouseButton::Left && ctrlHeld) button = TMouseButton::Right;
    switch (button) {
    case TMouseButton::Left:
        // The second press of a double click leaves the first one's timing.
        if (clicks % 2 == 0) return;
        state.hold = true;
        state.holdStart = now;
        state.pending = kMouseLeftDown;
        return;
    case TMouseButton::Right:
        state.pending = kMouseRightDown;
        return;
    case TMouseButton::Middle:
        state.pending = kMouseMiddleDown;
        return;
    case TMouseButton::Other:
        return;
    }
}

void MouseButtonUp(TMouseClicks& state, TMouseButton button, int clicks, bool ctrlHeld, int32_t holdTime,
                   uint64_t now) {
    if (button == TMouseButton::Left && ctrlHeld) button = TMouseButton::Right;
    switch (button) {
    case TMouseButton::Left:
        LeftUp(state, clicks, holdTime, now);
        return;
    case TMouseButton::Right:
        state.pending = kMouseRightUp;
        return;
    case TMouseButton::Middle:
        state.pending = kMouseMiddleUp;
        return;
    case TMouseButton::Other:
        return;
    }
}

void MouseWheel(TMouseClicks& state, int amount) {
    if (amount > 0) state.pending = kMouseWheelUp;
    if (amount < 0) state.pending = kMouseWheelDown;
}

int TakeFrameMouseCodes(TMouseClicks& state, int32_t holdTime, uint64_t now, bool sceneSwitched,
                        int32_t (&codes)[2]) {
    int count = 0;
    if (state.hold && HoldReached(state, holdTime, now)) {
        // Clearing the flag delivers the hold code once per press. holdStart stays, so the later
        // release still becomes kMouseHoldRelease.
        state.hold = false;
        codes[count++] = kMouseHold;
    }
    if (!sceneSwitched && state.pending != kMouseNone) codes[count++] = state.pending;
    // Cleared even when a scene switch kept it from being delivered, so it can't reach the new
    // scene a frame later.
    state.pending = kMouseNone;
    return count;
}
