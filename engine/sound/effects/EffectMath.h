#pragma once

// What the effect states share: the device rate, the gain below which an
// output term is skipped, line sizes and the decay of a feedback line.

#include <cmath>
#include <cstdint>
#include <new>
#include <vector>

constexpr float kEffectRate = 48000.0f;
constexpr float kSilentGain = 0.00001f;
constexpr float kEffectPi = 3.14159265358979323846f;

// The smallest power of two above n, or not below n when equal is allowed.
inline uint32_t NextPowerOfTwo(uint32_t n, bool strictlyAbove) {
    uint32_t size = 1;
    while (strictlyAbove ? size <= n : size < n)
        size <<= 1;
    return size;
}

// Resizes a line when its size differs and clears it; false without memory.
inline bool ResizeLine(std::vector<float>& line, uint32_t size) {
    try {
        if (line.size() != size) line.assign(size, 0.0f);
        else std::fill(line.begin(), line.end(), 0.0f);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The gain after `length` seconds of a line that falls by 60 dB in `time`.
inline float DecayCoefficient(float length, float time) {
    return std::pow(0.001f, length / time);
}
