/*
 * Checks the Perlin and simplex noise functions by their properties (zeros at whole numbers, a
 * period of 256, no jumps between cells, a bounded range) and by digests that pin the exact bits
 * of their results. Functions() wraps each noise as a function of one number, and both the range
 * test and the digest test run over that table. The golden digests are matched to it by position,
 * so both lists must keep the same order.
 */
#include "lua/Noise.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace {

// FNV-1a over the bit patterns of 64 values along a fixed path.
uint64_t DigestOf(const std::function<float(float)>& noise) {
    // This start value and the multiplier below are part of the golden digests: a change to either
    // changes all of them.
    uint64_t hash = 1469598103934665603ull;
    for (int i = 0; i < 64; ++i) {
        // The path runs from -37.25 to about 49.06, so it covers both signs, and its uneven step
        // lands at different places within the cells.
        const float value = noise(-37.25f + static_cast<float>(i) * 1.37f);
        uint32_t bits;
        // Copying the bits tells apart values that compare equal, such as 0.0 and -0.0.
        std::memcpy(&bits, &value, sizeof bits);
        // The shifts take the lowest byte first whatever the machine's byte order, so the digest
        // does not depend on it.
        for (int b = 0; b < 4; ++b) {
            hash ^= (bits >> (8 * b)) & 0xffu;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

struct NamedNoise {
    const char* name;
    std::function<float(float)> noise;
};

// The other coordinates are derived from v so that every axis moves along the path: v = 1 calls
// PerlinNoise4D(1, 0.8, 6.1, 0.25).
const std::vector<NamedNoise>& Functions() {
    static const std::vector<NamedNoise> functions = {
        {"Perlin1D", [](float v) { return PerlinNoise1D(v); }},
        {"Perlin2D", [](float v) { return PerlinNoise2D(v, v * 0.5f + 0.3f); }},
        {"Perlin3D", [](float v) { return PerlinNoise3D(v, v * 0.5f + 0.3f, 7.1f - v); }},
        {"Perlin4D", [](float v) { return PerlinNoise4D(v, v * 0.5f + 0.3f, 7.1f - v, v * 0.25f); }},
        {"Simplex1D", [](float v) { return SimplexNoise1D(v); }},
        {"Simplex2D", [](float v) { return SimplexNoise2D(v, v * 0.5f + 0.3f); }},
    };
    return functions;
}

} // namespace

TEST(NoiseTest, ClassicNoiseIsZeroAtLatticePoints) {
    // The comparison is exact because at a lattice point the offset that multiplies the gradient
    // is zero. 1000 lies beyond the period of 256.
    for (float v : {-3.0f, -1.0f, 0.0f, 1.0f, 2.0f, 255.0f, 1000.0f}) {
        EXPECT_EQ(PerlinNoise1D(v), 0.0f) << v;
        EXPECT_EQ(PerlinNoise2D(v, v + 2), 0.0f) << v;
        EXPECT_EQ(PerlinNoise3D(v, -v, 5), 0.0f) << v;
        EXPECT_EQ(PerlinNoise4D(v, 1, -v, 3), 0.0f) << v;
    }
}

TEST(NoiseTest, ClassicNoiseRepeatsEvery256) {
    // Floats between 256 and 512 are about 0.00003 apart, so v + 256 loses low bits of v and the
    // results agree only within a tolerance.
    for (float v : {0.3f, 1.7f, 12.45f}) {
        EXPECT_NEAR(PerlinNoise1D(v), PerlinNoise1D(v + 256), 1e-4f) << v;
        EXPECT_NEAR(PerlinNoise2D(v, 2.2f), PerlinNoise2D(v + 256, 2.2f), 1e-4f) << v;
        EXPECT_NEAR(PerlinNoise3D(v, 2.2f, 0.6f), PerlinNoise3D(v, 2.2f + 256, 0.6f), 1e-4f) << v;
        EXPECT_NEAR(PerlinNoise4D(v, 2.2f, 0.6f, 9.9f), PerlinNoise4D(v, 2.2f, 0.6f, 9.9f + 256), 1e-4f) << v;
    }
}

TEST(NoiseTest, ClassicNoiseIsContinuousAcrossCellBorders) {
    // The two points are 0.0002 apart on either side of a border. Cells that disagreed about their
    // shared corner would show a jump here.
    EXPECT_NEAR(PerlinNoise2D(2.9999f, 0.4f), PerlinNoise2D(3.0001f, 0.4f), 1e-3f);
    EXPECT_NEAR(PerlinNoise3D(0.4f, 4.9999f, 0.7f), PerlinNoise3D(0.4f, 5.0001f, 0.7f), 1e-3f);
}

TEST(NoiseTest, ClassicNoiseMatchesAHandComputedValue) {
    // Cell 0: gradient 8 (hash 151) at offset 0.3, gradient 1 (hash 160) at -0.7.
    const float fade = 0.3f * 0.3f * 0.3f * (0.3f * (0.3f * 6 - 15) + 10);
    // The ends are 8 * 0.3 = 2.4 and 1 * -0.7 = -0.7. The fade at 0.3 is 0.027 * 6.04 = 0.16308,
    // so the blend is about 1.8945 and the scaled result about 0.3562.
    EXPECT_NEAR(PerlinNoise1D(0.3f), 0.188f * (2.4f + fade * (-0.7f - 2.4f)), 1e-6f);
}

TEST(NoiseTest, SimplexNoiseOfAnIntegerIsZero) {
    for (float v : {-7.0f, -1.0f, 0.0f, 1.0f, 42.0f})
        EXPECT_EQ(SimplexNoise1D(v), 0.0f) << v;
}

TEST(NoiseTest, ValuesStayInTheirRange) {
    for (const NamedNoise& function : Functions())
        for (int i = 0; i < 500; ++i) {
            const float value = function.noise(-50.0f + static_cast<float>(i) * 0.213f);
            EXPECT_LE(value, 1.5f) << function.name;
            EXPECT_GE(value, -1.5f) << function.name;
        }
}

// The values are part of what games see: a change to any of them changes
// every game that draws or moves by noise.
TEST(NoiseTest, GoldenValuesAreBitIdentical) {
    const std::vector<std::pair<const char*, uint64_t>> golden = {
        {"Perlin1D", 11779285546380202127ull},  {"Perlin2D", 11296827662553837728ull},
        {"Perlin3D", 16413889831324364819ull},  {"Perlin4D", 860755424890154532ull},
        {"Simplex1D", 315353651626097311ull},   {"Simplex2D", 6031597880752100692ull},
    };
    // The position picks the function and the name only labels a failure. The index is not
    // checked, so a new digest needs its function at the same place in Functions().
    for (size_t i = 0; i < golden.size(); ++i)
        EXPECT_EQ(DigestOf(Functions()[i].noise), golden[i].second) << golden[i].first;
}
