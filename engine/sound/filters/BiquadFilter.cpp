/*
 * Turns a filter type, gain, frequency and reciprocal Q into five normalised coefficients, then
 * runs sample blocks through them. The history in each record carries over from block to block, so
 * one signal may be cut into blocks of any size. A pair of filters shares one mode switch, and a
 * skipped filter still has its history moved along.
 */
#include "sound/filters/BiquadFilter.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979323846f;

struct Coefficients {
    float b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
};

Coefficients Compute(int type, float g, float c, float alpha) {
    const float sg = std::sqrt(g);
    switch (type) {
    case HighShelf:
        return {g * ((g + 1) + (g - 1) * c + 2 * sg * alpha), -2 * g * ((g - 1) + (g + 1) * c),
                g * ((g + 1) + (g - 1) * c - 2 * sg * alpha), (g + 1) - (g - 1) * c + 2 * sg * alpha,
                2 * ((g - 1) - (g + 1) * c), (g + 1) - (g - 1) * c - 2 * sg * alpha};
    case LowShelf:
        return {g * ((g + 1) - (g - 1) * c + 2 * sg * alpha), 2 * g * ((g - 1) - (g + 1) * c),
                g * ((g + 1) - (g - 1) * c - 2 * sg * alpha), (g + 1) + (g - 1) * c + 2 * sg * alpha,
                -2 * ((g - 1) + (g + 1) * c), (g + 1) + (g - 1) * c - 2 * sg * alpha};
    case Peaking:
        return {1 + alpha * sg, -2 * c, 1 - alpha * sg, 1 + alpha / sg, -2 * c, 1 - alpha / sg};
    case LowPass:
        return {(1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha};
    case HighPass:
        return {(1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha};
    case BandPass:
        return {alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha};
    default:
        return {};
    }
}

} // namespace

void BiquadFilter::SetParams(int type, float gain, float frequency, float rcpQ) {
    // The floor also keeps the peaking type's division by sg finite at gain 0.
    const float g = std::max(gain, 0.00001f); // -100 dB at least
    const float w0 = 2 * kPi * frequency;
    const float alpha = std::sin(w0) / 2.0f * rcpQ;
    const Coefficients k = Compute(type, g, std::cos(w0), alpha);
    // ProcessSample has no a0 term, so every coefficient is divided by it here.
    a1 = k.a1 / k.a0;
    a2 = k.a2 / k.a0;
    b1 = k.b1 / k.a0;
    b2 = k.b2 / k.a0;
    b0 = k.b0 / k.a0;
}

void BiquadFilter::Process(float* destination, const float* source, int count) {
    for (int i = 0; i < count; ++i)
        destination[i] = ProcessSample(source[i]);
}

void BiquadFilter::FollowPassthrough(const float* source, int count) {
    if (count >= 2) {
        x1 = y1 = source[count - 1];
        x2 = y2 = source[count - 2];
    } else if (count == 1) {
        // One sample replaces only half the history, so the older value moves down first.
        x2 = x1;
        x1 = source[0];
        y2 = y1;
        y1 = source[0];
    }
}

const float* ApplyFilterPair(BiquadFilter& first, BiquadFilter& second, float* destination, const float* source,
                             int count, int mode) {
    switch (mode) {
    case 0:
        first.FollowPassthrough(source, count);
        second.FollowPassthrough(source, count);
        return source;
    case 1:
        first.Process(destination, source, count);
        // The second filter's input would be the first one's output, so it follows destination,
        // not source.
        second.FollowPassthrough(destination, count);
        return destination;
    case 2:
        // Must come before Process, which overwrites source when both buffers are the same.
        first.FollowPassthrough(source, count);
        second.Process(destination, source, count);
        return destination;
    case 3: {
        float piece[256];
        // 600 samples run as 256, 256 and 88.
        for (int done = 0; done < count; done += 256) {
            const int n = std::min(256, count - done);
            first.Process(piece, source + done, n);
            second.Process(destination + done, piece, n);
        }
        return destination;
    }
    default:
        return source;
    }
}

// Gain and slope must be above 0. Slope 1 gives the square root of 2 for any gain; gain 4 with
// slope 0.5 gives sqrt(4.25 + 2) = 2.5.
float RcpQFromSlope(float gain, float slope) {
    return std::sqrt((gain + 1.0f / gain) * (1.0f / slope - 1.0f) + 2.0f);
}
