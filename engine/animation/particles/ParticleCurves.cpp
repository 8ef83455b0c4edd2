#include "animation/particles/ParticleCurves.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The segment search shared by the float and the colour curves: the index i
// (1 ≤ i < n) whose segment keys[i − 1] … keys[i] holds x, with the local
// parameter t; i = 0 when x lies after the last key. Positions at or before
// the first key use the first segment, extrapolating.
struct TSegment {
    size_t index = 0;
    float t = 0;
};

float SegmentParameter(float x, float from, float to) {
    float t = x - from;
    // Equal keys make a step, not a division by zero.
    const float d = to - from;
    if (d != 0) t /= d;
    return t;
}

TSegment FindSegment(const std::vector<float>& keys, size_t n, float x) {
    if (x <= keys[0]) return {1, SegmentParameter(x, keys[0], keys[1])};
    for (size_t i = 1; i < n; ++i)
        if (x <= keys[i]) return {i, SegmentParameter(x, keys[i - 1], keys[i])};
    return {};
}

// Toward zero into 64 bits; 0 for NaN and beyond the range.
int64_t TruncateToInt64(double value) {
    constexpr double kLimit = 9223372036854775808.0; // 2^63
    if (!(value > -kLimit && value < kLimit)) return 0;
    return static_cast<int64_t>(value);
}

// The low byte of the value cut toward zero (so a channel wraps); 0 beyond
// any integer.
uint32_t ChannelByte(float value) {
    return static_cast<uint32_t>(static_cast<uint64_t>(TruncateToInt64(value)) & 0xFFu);
}

void AppendPairs(std::vector<float>::const_iterator from, std::vector<float>::const_iterator to,
                 FloatCurve& curve) {
    curve.keys.clear();
    curve.values.clear();
    bool key = true;
    for (auto it = from; it != to; ++it, key = !key)
        (key ? curve.keys : curve.values).push_back(*it);
}

} // namespace

int32_t TruncateParticleFloat(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

float EvaluateCurve(const FloatCurve& curve, float x) {
    const std::vector<float>& values = curve.values;
    if (values.empty()) return 0;
    if (values.size() == 1) return values[0];
    // A curve built by hand may lack keys: only the pairs count.
    const size_t n = std::min(values.size(), curve.keys.size());
    if (n < 2) return values[0];
    const TSegment segment = FindSegment(curve.keys, n, x);
    if (segment.index == 0) return values[n - 1];
    const size_t i = segment.index;
    return (values[i] - values[i - 1]) * segment.t + values[i - 1];
}

void FloatCurve::SetFromList(const std::vector<float>& list) {
    AppendPairs(list.begin(), list.end(), *this);
}

float MinMaxCurve::Evaluate(float x, float w) const {
    return (1 - w) * EvaluateCurve(min, x) + w * EvaluateCurve(max, x);
}

void MinMaxCurve::SetFromList(const std::vector<float>& list) {
    const size_t n = list.size();
    size_t split = n; // where max starts; the marker sits just before it
    size_t minEnd = n;
    if (n % 2 == 0) {
        split = minEnd = n / 2;
    } else if (n > 0 && list[0] == kMinMaxCurveMarker) {
        minEnd = 0;
        split = 1;
    } else {
        for (size_t i = 1; i < n; ++i)
            if (list[i] == kMinMaxCurveMarker) {
                minEnd = i;
                split = i + 1;
                break;
            }
    }
    AppendPairs(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(minEnd), min);
    AppendPairs(list.begin() + static_cast<std::ptrdiff_t>(split), list.end(), max);
}

uint32_t LerpParticleColor(uint32_t a, uint32_t b, float t) {
    uint32_t result = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const auto from = static_cast<float>(a >> shift & 0xFFu);
        const auto to = static_cast<float>(b >> shift & 0xFFu);
        result |= ChannelByte(from + t * (to - from)) << shift;
    }
    return result;
}

uint32_t ColorCurve::Evaluate(float x) const {
    constexpr uint32_t kRgb = 0xFFFFFFu;
    if (colours.empty()) return 0;
    if (colours.size() == 1) return colours[0] & kRgb;
    const size_t n = std::min(colours.size(), keys.size());
    if (n < 2) return colours[0] & kRgb;
    const TSegment segment = FindSegment(keys, n, x);
    if (segment.index == 0) return colours[n - 1] & kRgb;
    return LerpParticleColor(colours[segment.index - 1], colours[segment.index], segment.t);
}

void ColorCurve::SetFromList(const std::vector<float>& list) {
    keys.clear();
    colours.clear();
    for (size_t i = 0; i < list.size(); ++i) {
        if (i % 2 == 0)
            keys.push_back(list[i]);
        else
            colours.push_back(static_cast<uint32_t>(static_cast<uint64_t>(TruncateToInt64(list[i]))));
    }
}
