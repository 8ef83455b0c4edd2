/*
 * Works in double from the clamped t onward and rounds to float once, on return.
 */
#include "orlin/runtime/TweenNatives.h"

#include "tween/Easing.h"

#include <algorithm>

float TweenEval(float min, float max, float t, int32_t ease) {
    const double progress = EaseByIndex(ease)(std::clamp(static_cast<double>(t), 0.0, 1.0));
    return static_cast<float>(min + progress * (static_cast<double>(max) - min));
}
