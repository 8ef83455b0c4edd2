#pragma once

// The static class Tween of scripts: one eased value between two bounds.

#include <cstdint>

// min + easing(t) × (max - min), t clamped to 0..1; an easing number
// outside 0..32 eases linearly.
float TweenEval(float min, float max, float t, int32_t ease);
