/*
 * Splits a flat list into keys and values, then interpolates linearly between neighbouring points,
 * expecting ascending keys.
 */
#include "animation/FloatCurve.h"

void FloatCurve::SetFromList(const std::vector<float>& list) {
    keys.clear();
    values.clear();
    // An odd list leaves a last key without a value; evaluation counts by values, so that key is
    // ignored.
    for (size_t i = 0; i < list.size(); ++i)
        (i % 2 == 0 ? keys : values).push_back(list[i]);
}

namespace {

float Segment(const FloatCurve& curve, size_t i, float x) {
    float t = x - curve.keys[i - 1];
    const float d = curve.keys[i] - curve.keys[i - 1];
    if (d != 0) t /= d;
    return (curve.values[i] - curve.values[i - 1]) * t + curve.values[i - 1];
}

} // namespace

float EvaluateCurve(const FloatCurve& curve, float x) {
    const size_t n = curve.values.size();
    if (n == 0) return 0;
    if (n == 1 || curve.keys.size() < n) return curve.values[0];
    // Here t is negative: keys 0, 1 with values 2, 4 give 0 at x = -1.
    if (x <= curve.keys[0]) return Segment(curve, 1, x);
    for (size_t i = 1; i < n; ++i)
        if (x <= curve.keys[i]) return Segment(curve, i, x);
    return curve.values[n - 1];
}
