#pragma once

// The volume fader of the property panels: an int field holding a level in
// whole decibels from -96 to 0, shown on a decibel or a percentage scale
// and written when the button is released.
//
// The laws map the pointer's place p along the inner width (0 left, 1
// right) to a level and back. The place is clamped to the bar before the
// law, so a pointer left of the bar means -96 dB, never the logarithm of a
// negative number (which the clamp would have turned into full volume).

#include <cstdint>

constexpr double kFaderMinLevel = -96.0;

// The level for a place, rounded down to whole decibels, within -96..0.
double FaderLevelAt(double p, bool dbScale);
// The place of a level on the bar (0..1 for levels within -96..0).
double FaderPositionOf(double level, bool dbScale);
// A level kept within -96..0; not a number becomes 0.
double ClampFaderLevel(double level);
// 10 to the power level / 20, times 100, rounded: the percent label's value.
int32_t FaderPercentOf(double level);
