/*
 * Checks the biquad filter alone and two of them run in series. Where the arithmetic must match,
 * samples are compared exactly; where a filter shapes a spectrum, its gain is measured on a sine
 * and compared within a tolerance. The history fields matter throughout, because a filter that is
 * switched in later continues from them.
 */
#include "sound/filters/BiquadFilter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The same sequence comes out on each call, because the seed is fixed and the unsigned state
// wraps. The shift keeps 24 bits, which a float holds exactly, and the scaling puts them in the
// range from -1 up to but not including 1.
std::vector<float> Noise(int count) {
    std::vector<float> samples;
    uint32_t state = 12345;
    for (int i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        samples.push_back(static_cast<float>(state >> 8) / 16777216.0f * 2.0f - 1.0f);
    }
    return samples;
}

// The gain of a filter at a frequency, measured on a settled sine.
double MeasuredGain(BiquadFilter filter, float frequency) {
    double in = 0, out = 0;
    for (int i = 0; i < 4800; ++i) {
        const float x = std::sin(2 * float(M_PI) * frequency * float(i));
        const float y = filter.ProcessSample(x);
        // The first half is left out, so the filter's starting transient does not count.
        if (i < 2400) continue;
        in += double(x) * x;
        out += double(y) * y;
    }
    return std::sqrt(out / in);
}

TEST(BiquadFilter, AnUnknownTypePassesEverySampleUnchanged) {
    BiquadFilter filter;
    filter.SetParams(7, 0.3f, 0.1f, 1.0f);
    for (float x : Noise(100))
        EXPECT_EQ(filter.ProcessSample(x), x);
}

TEST(BiquadFilter, AZeroFilledRecordIsSilent) {
    // No SetParams here: the fresh filter mutes, whereas an unknown type set explicitly passes the
    // signal.
    BiquadFilter filter;
    for (float x : Noise(10))
        EXPECT_EQ(filter.ProcessSample(x), 0.0f);
}

TEST(BiquadFilter, AGainOfZeroActsAsMinus100Decibels) {
    BiquadFilter zero, floor;
    zero.SetParams(HighShelf, 0.0f, 0.1f, 1.0f);
    // 0.00001 is 10 to the power of -100 / 20.
    floor.SetParams(HighShelf, 0.00001f, 0.1f, 1.0f);
    EXPECT_EQ(zero.b0, floor.b0);
    EXPECT_EQ(zero.a1, floor.a1);
}

// A shelf's gain is the square of the one given, a peak's the one given.
TEST(BiquadFilter, ShapesTheSpectrumByItsType) {
    struct Case {
        int type;
        float frequency, low, high; // expected gains far below and far above
    } cases[] = {{LowPass, 0.05f, 1.0f, 0.0f},    {HighPass, 0.05f, 0.0f, 1.0f},
                 {LowShelf, 0.05f, 0.25f, 1.0f},  {HighShelf, 0.05f, 1.0f, 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        BiquadFilter filter;
        // The gain of 0.5 shows up as 0.25 in the shelves, while the pass filters ignore it and
        // reach 1.
        filter.SetParams(c.type, 0.5f, c.frequency, c.type >= LowPass ? 1.4142f : RcpQFromSlope(0.5f, 0.75f));
        EXPECT_NEAR(MeasuredGain(filter, 0.002f), c.low, 0.05);
        EXPECT_NEAR(MeasuredGain(filter, 0.45f), c.high, 0.05);
    }
}

TEST(BiquadFilter, APeakRaisesItsCentre) {
    BiquadFilter filter;
    filter.SetParams(Peaking, 2.0f, 0.1f, 1.0f);
    EXPECT_NEAR(MeasuredGain(filter, 0.1f), 2.0, 0.05);
    EXPECT_NEAR(MeasuredGain(filter, 0.002f), 1.0, 0.05);
}

TEST(BiquadFilter, PassThroughOfOneSampleShiftsTheHistoryByOne) {
    BiquadFilter filter;
    filter.x1 = 1, filter.x2 = 2, filter.y1 = 3, filter.y2 = 4;
    const float sample = 9;
    filter.FollowPassthrough(&sample, 1);
    EXPECT_EQ(filter.x1, 9);
    EXPECT_EQ(filter.x2, 1);
    EXPECT_EQ(filter.y1, 9);
    EXPECT_EQ(filter.y2, 3);
}

TEST(ApplyFilterPair, BothInSeriesOver600SamplesEqualOnePassOfEach) {
    const std::vector<float> input = Noise(600);
    BiquadFilter first, second;
    first.SetParams(LowPass, 1.0f, 0.1f, 1.0f);
    second.SetParams(HighShelf, 0.5f, 0.2f, RcpQFromSlope(0.5f, 0.75f));
    // Copied before anything runs, so both routes start from the same history.
    BiquadFilter firstAlone = first, secondAlone = second;
    std::vector<float> paired(600), middle(600), alone(600);
    EXPECT_EQ(ApplyFilterPair(first, second, paired.data(), input.data(), 600, 3), paired.data());
    firstAlone.Process(middle.data(), input.data(), 600);
    secondAlone.Process(alone.data(), middle.data(), 600);
    EXPECT_EQ(paired, alone);
}

TEST(ApplyFilterPair, TheIdleFilterFollowsTheSignal) {
    const std::vector<float> input = Noise(64);
    std::vector<float> out(64);
    struct Case {
        int mode;
        bool resultIsSource;
    } cases[] = {{0, true}, {1, false}, {2, false}, {9, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        BiquadFilter first, second;
        first.SetParams(LowPass, 1.0f, 0.1f, 1.0f);
        second.SetParams(LowPass, 1.0f, 0.1f, 1.0f);
        const float* result = ApplyFilterPair(first, second, out.data(), input.data(), 64, c.mode);
        EXPECT_EQ(result == input.data(), c.resultIsSource);
        // An idle first filter has followed the input, while an idle second one has followed the
        // first one's output.
        if (c.mode == 0 || c.mode == 2) EXPECT_EQ(first.x1, input[63]);
        if (c.mode == 1) EXPECT_EQ(second.x1, out[63]);
        if (c.mode == 9) EXPECT_EQ(first.x1, 0.0f) << "nothing runs";
    }
}

} // namespace
