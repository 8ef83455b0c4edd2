#pragma once

// The running animations as the game control drives them. None runs yet: the
// animation playback joins these functions.

#include <cstdint>

// Advances every running animation by the frame time (milliseconds).
inline void UpdateAnimations(int32_t) {}
inline void DeleteAllAnimations() {}
