#pragma once

#include <cstdint>

// A script's volume (100 full) as the gain in decibels the sound system takes:
// truncated toward zero; 0 or less is the lowest gain, silence.
int32_t VolumeGain(int32_t volume);
