// Where the demo's garden shows what the tests click, in the game's 640 × 360
// pixels, and the log lines its scripts write when they are clicked.
#pragma once

#include "DemoRun.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace demotest::garden {

inline constexpr int kButterflyX = 224, kButterflyY = 136;
// The inventory bar (along the bottom from y 312) and the net lying on the lawn.
inline constexpr int kTakeX = 40, kUseX = 112, kCommandY = 336;
inline constexpr int kNetX = 76, kNetY = 241;
inline constexpr int kSlotX = 219, kSlotY = 335, kNetInSlotY = 330;

inline const std::string kLoaded = "Time needed for loading game: ";
inline const std::string kButterflyClicked = "Demo: the butterfly was clicked";
inline const std::string kNetTaken = "Demo: Robin took the net";
inline const std::string kNetUsed = "Demo: the net was used on the butterfly";
inline const std::string kRobinStands = "Demo walk: Robin stands at";

// The net's pale blue ring, drawn over the dark first slot of the inventory.
inline bool NetShownInFirstSlot() {
    playertest::TWindowShot shot;
    if (!playertest::CaptureWindowTitled(kTitle, shot)) return false;
    const uint32_t pixel = shot.At(kSlotX, kNetInSlotY);
    const int r = int(pixel >> 16), g = int((pixel >> 8) & 0xFF), b = int(pixel & 0xFF);
    return b > 200 && g > 150 && r < 150;
}

// The shirt's lowest row lies this many pixels above the character's feet.
inline constexpr int kShirtAboveFeet = 33;

// Where the character's red shirt is in a shot: the middle of its columns
// and its lowest row. False when it is not to be seen, or when the shot
// caught the window between two frames (the shirt then has another size
// than its 23 × 43 pixels). On the left half of the garden the light map
// shades it.
inline bool FindShirt(const playertest::TWindowShot& shot, int& middleX, int& bottomY) {
    int left = shot.width, right = -1, top = shot.height, bottom = -1;
    for (int y = 0; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x)
            if (demotest::Near(shot.At(x, y), 190, 50, 50) || demotest::Near(shot.At(x, y), 82, 21, 29)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0 || std::abs(right - left + 1 - 23) > 2 || std::abs(bottom - top + 1 - 43) > 2) return false;
    middleX = (left + right) / 2;
    bottomY = bottom;
    return true;
}

} // namespace demotest::garden

