// Where the demo's garden shows what the tests click, in the game's 640 × 360
// pixels, and the log lines its scripts write when they are clicked.
#pragma once

#include "DemoRun.h"

#include <cstdint>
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

} // namespace demotest::garden

