/*
 * Plays timed mouse events into a click state and checks which codes every frame hands out. A case
 * lists presses, releases, wheel turns and frames with their times; Play feeds them in order to
 * one state and gathers the codes at each frame, and the test compares the result frame by frame.
 * No clock is read, so limits can be tested to the millisecond. The state lasts for a whole case,
 * so an earlier click can affect a later one.
 */
#include "game/control/MouseCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum Kind { Down, Up, Frame, SwitchedFrame, Wheel };

struct Step {
    uint64_t time;
    Kind kind;
    TMouseButton button = TMouseButton::Left;
    int clicks = 1; // the wheel amount for Wheel
    bool ctrl = false;
};

struct MouseCodeCase {
    const char* name;
    // Releases and frames both get it. A frame reports the hold when it is reached, and a release
    // compares the time held by itself, so a hold release can come without a hold code before it.
    int32_t holdTime;
    std::vector<Step> steps;
    std::vector<std::vector<int32_t>> frames; // the codes each frame delivers after its move code
};

constexpr TMouseButton L = TMouseButton::Left, R = TMouseButton::Right, M = TMouseButton::Middle;

std::vector<std::vector<int32_t>> Play(const MouseCodeCase& c) {
    TMouseClicks state;
    std::vector<std::vector<int32_t>> frames;
    for (const Step& s : c.steps) {
        if (s.kind == Down) MouseButtonDown(state, s.button, s.clicks, s.ctrl, s.time);
        if (s.kind == Up) MouseButtonUp(state, s.button, s.clicks, s.ctrl, c.holdTime, s.time);
        if (s.kind == Wheel) MouseWheel(state, s.clicks);
        if (s.kind == Frame || s.kind == SwitchedFrame) {
            // Two codes can fall in one frame: with hold time 0 the hold and the left press come
            // together.
            int32_t codes[2];
            int count = TakeFrameMouseCodes(state, c.holdTime, s.time, s.kind == SwitchedFrame, codes);
            // A frame without codes still adds an empty list, which keeps the results in step with
            // the expected frames.
            frames.emplace_back(codes, codes + count);
        }
    }
    return frames;
}

TEST(MouseCodes, EventSequencesGiveTheirCodes) {
    // Double clicks are measured between releases: 10 and 459 are 449 apart and pair up, while 10
    // and 460 are 450 apart and do not. Holds count from the press, so 599 gives nothing and 600
    // gives the hold. When the platform reports a second click, the first press still counts:
    // pressed at 0 and again at 200, a release at 650 has lasted 650, not 450, and is a hold
    // release.
    const MouseCodeCase cases[] = {
        {"press and release in one frame give the click only",
         600,
         {{0, Down}, {50, Up}, {60, Frame}},
         {{kMouseClick}}},
        {"press, then release a frame later",
         600,
         {{0, Down}, {10, Frame}, {50, Up}, {60, Frame}},
         {{kMouseLeftDown}, {kMouseClick}}},
        {"two releases 449 ms apart: click, then double click",
         600,
         {{0, Down}, {10, Up}, {20, Frame}, {449, Down}, {459, Up}, {470, Frame}},
         {{kMouseClick}, {kMouseDoubleClick}}},
        {"two releases 450 ms apart: two clicks",
         600,
         {{0, Down}, {10, Up}, {20, Frame}, {450, Down}, {460, Up}, {470, Frame}},
         {{kMouseClick}, {kMouseClick}}},
        // The second release comes later than the double-click time: only the
        // platform's click count makes it a double click.
        {"a double click the platform reports: no press code, then a double click",
         600,
         {{0, Down}, {10, Up}, {20, Frame}, {400, Down, L, 2}, {410, Frame}, {500, Up, L, 2}, {510, Frame}},
         {{kMouseClick}, {}, {kMouseDoubleClick}}},
        {"a hold: down, hold reached once, release after the hold",
         600,
         {{0, Down}, {10, Frame}, {599, Frame}, {600, Frame}, {700, Frame}, {800, Up}, {810, Frame}},
         {{kMouseLeftDown}, {}, {kMouseHold}, {}, {kMouseHoldRelease}}},
        {"hold time 0: the hold comes in the first frame, every release is a hold release",
         0,
         {{0, Down}, {0, Frame}, {5, Up}, {6, Frame}},
         {{kMouseHold, kMouseLeftDown}, {kMouseHoldRelease}}},
        {"the second press of a double click keeps the first press's timing",
         600,
         {{0, Down}, {100, Up}, {110, Frame}, {200, Down, L, 2}, {650, Up, L, 2}, {660, Frame}},
         {{kMouseClick}, {kMouseHoldRelease}}},
        {"Ctrl makes the left button the right one and starts no hold",
         600,
         {{0, Down, L, 1, true}, {10, Frame}, {2000, Frame}, {2010, Up, L, 1, true}, {2020, Frame}},
         {{kMouseRightDown}, {}, {kMouseRightUp}}},
        {"right and middle buttons",
         600,
         {{0, Down, R}, {1, Frame}, {2, Up, R}, {3, Frame}, {4, Down, M}, {5, Frame}, {6, Up, M}, {7, Frame}},
         {{kMouseRightDown}, {kMouseRightUp}, {kMouseMiddleDown}, {kMouseMiddleUp}}},
        {"other buttons give nothing",
         600,
         {{0, Down, TMouseButton::Other}, {1, Up, TMouseButton::Other}, {2, Frame}},
         {{}}},
        {"the wheel; a later event of the frame replaces an earlier one",
         600,
         {{0, Wheel, L, 1},
          {1, Frame},
          {2, Wheel, L, -3},
          {3, Frame},
          {4, Wheel, L, 1},
          {5, Wheel, L, -1},
          {6, Frame},
          {7, Wheel, L, 0},
          {8, Frame}},
         {{kMouseWheelUp}, {kMouseWheelDown}, {kMouseWheelDown}, {}}},
        {"a scene switch drops the pending click",
         600,
         {{0, Down}, {10, Up}, {20, SwitchedFrame}, {30, Frame}},
         {{}, {}}},
    };
    // A failing case does not stop the others, and its name is printed to tell which one it was.
    for (const MouseCodeCase& c : cases)
        EXPECT_EQ(Play(c), c.frames) << c.name;
}

} // namespace
