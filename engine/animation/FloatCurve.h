#pragma once

// A piecewise-linear curve of floats: the particles' curves and the sound
// automation's envelopes. Single precision throughout.

#include <vector>

struct FloatCurve {
    std::vector<float> keys;
    std::vector<float> values;

    // From a flat list: key, value, key, value ...
    void SetFromList(const std::vector<float>& list);
};

// The value at x: 0 without values, the one value of a one-point curve; before
// the first key the first segment extends, after the last key the last value
// holds.
float EvaluateCurve(const FloatCurve& curve, float x);
