#pragma once

// The compass of a direction field: whole degrees, 0 right, 90 up, 180
// left, 270 down, -1 for none. A press or drag inside the compass picks the
// direction; the release writes it once.

#include <cstdint>
#include <optional>

// Fixed pixel radii (not scaled): within kDirectionClearRadius a press
// clears the direction, beyond kDirectionInnerRadius the angle snaps to the
// 16 compass points, from kDirectionOuterRadius on nothing changes.
constexpr double kDirectionClearRadius = 5.0;
constexpr double kDirectionInnerRadius = 22.0;
constexpr double kDirectionOuterRadius = 33.0;

// The angle in degrees (0 to below 360) of a pointer offset from the centre,
// screen y pointing down.
double PointerAngle(int32_t dx, int32_t dy);
// The direction an angle gives: snapped to 22.5 degrees on the outer ring,
// then to the step (1 to 180; ties go up), else its whole degrees.
int32_t SnapDirection(double angle, bool outerRing, int32_t step);
// The direction for a pointer offset: -1 near the centre, none (no change)
// outside the compass.
std::optional<int32_t> DirectionAt(int32_t dx, int32_t dy, int32_t step);
