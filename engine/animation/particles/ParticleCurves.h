// The curves of the particle code: a float curve, a pair of them that a
// particle setting is drawn between, and a colour curve. Each is a list of
// key positions with a value per key, evaluated piecewise-linearly; positions
// before the first key extrapolate along the first segment and positions
// after the last key hold the last value. The sound buses evaluate their
// envelopes through EvaluateCurve as well.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FloatCurve {
    std::vector<float> values;
    // Ascending by convention; searched as they stand.
    std::vector<float> keys;

    // The list reads key, value, key, value, ...
    void SetFromList(const std::vector<float>& list);
    // "{key,value,...}" with six decimals, as the settings text holds it.
    void ToLuaTable(std::string& text) const;
};

// 0 for an empty curve, the one value for a curve of one value.
float EvaluateCurve(const FloatCurve& curve, float x);

// A setting drawn between two curves.
struct MinMaxCurve {
    FloatCurve min;
    FloatCurve max;

    // (1 − w) · min(x) + w · max(x).
    float Evaluate(float x, float w) const;
    // min pairs, the marker -10000, max pairs; a list of even length without
    // the marker splits in halves. An odd list without the marker is all min.
    void SetFromList(const std::vector<float>& list);
    void ToLuaTable(std::string& text) const;
};

inline constexpr float kMinMaxCurveMarker = -10000.0f;

// Colours are 0x00BBGGRR; an evaluated colour has its top byte zero.
struct ColorCurve {
    std::vector<float> keys;
    std::vector<uint32_t> colours;

    uint32_t Evaluate(float x) const;
    // key, colour, key, colour, ... with each colour as a number.
    void SetFromList(const std::vector<float>& list);
    void ToLuaTable(std::string& text) const;
};

// Per channel a + t · (b − a), cut toward zero to its low byte (so a channel
// extrapolated out of 0..255 wraps).
uint32_t LerpParticleColor(uint32_t a, uint32_t b, float t);

// A float cut toward zero into 32 bits, saturating outside that range and 0
// for NaN: every conversion of a computed float to an integer goes through
// it, since the plain conversion is undefined there.
int32_t TruncateParticleFloat(double value);
