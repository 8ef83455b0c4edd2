// Colour packing and conversions, line intersection and side tests.

#include "render/shapes/ShapeColors.h"
#include "render/shapes/ShapeGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// A channel is multiplied by 255, truncated, and cut to eight bits without clamping: 0.999 gives
// 254.7 and so 254, while 2.0 gives 510, whose low byte is 254. Converting NaN, infinity or 1e30
// to an integer is undefined in C++, so these rows pin the result to 0.
TEST(ShapeColors, AChannelPacksTruncatedToItsLowEightBits) {
    const struct {
        float channel;
        uint32_t packed;
    } cases[] = {
        {1.0f, 255},
        {0.999f, 254},
        {2.0f, 254},
        {0.0f, 0},
        {0.7f, 178},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 0},
        {1e30f, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PackChannel(c.channel), c.packed) << c.channel;
    // Red sits in the lowest byte and alpha in the highest: 0.5 gives 0x7F for blue. In the next
    // check 0x1FF is masked to 0xFF and must not spill into green.
    EXPECT_EQ(PackShapeColor({1.0f, 0.0f, 0.5f, 1.0f}), 0xFF7F00FFu);
    EXPECT_EQ(PackColor(0x1FF, 2, 3, 4), 0x040302FFu);
}

TEST(ShapeColors, ColorBetweenClampsToItsEnds) {
    const ShapeColor a{1, 0, 0, 1}, b{0, 0, 1, 0};
    EXPECT_EQ(ColorBetween(a, b, -0.5f), a);
    EXPECT_EQ(ColorBetween(a, b, 1.5f), b);
    // Alpha is mixed like the colour channels, so half way between 1 and 0 it is 0.5.
    EXPECT_EQ(ColorBetween(a, b, 0.5f), (ShapeColor{0.5f, 0, 0.5f, 0.5f}));
    EXPECT_TRUE(ColorInRange(0.0f) && ColorInRange(1.0f));
    EXPECT_FALSE(ColorInRange(-0.01f) || ColorInRange(1.01f));
}

// Without any difference between the channels there is no hue to compute, and -1 marks that.
// Callers have to test for it before they use h as an angle.
TEST(ShapeColors, HsvOfBlackAndGreyHasNoHue) {
    float h = 0, s = 0, v = 0;
    RgbToHsv(0, 0, 0, h, s, v);
    EXPECT_EQ(h, -1.0f);
    EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(v, 0.0f);
    RgbToHsv(0.5f, 0.5f, 0.5f, h, s, v);
    EXPECT_EQ(h, -1.0f);
    EXPECT_EQ(s, 0.0f);
    EXPECT_EQ(v, 0.5f);
}

TEST(ShapeColors, HsvRoundTripsAndAFullTurnUsesTheLastSector) {
    // Red, green and blue are each the largest channel in at least one row, which takes the
    // conversion through its different hue ranges.
    const float colours[][3] = {{1, 0, 0}, {0.2f, 0.6f, 0.4f}, {0.9f, 0.8f, 0.1f}, {0.3f, 0.1f, 0.7f}};
    for (const auto& c : colours) {
        float h = 0, s = 0, v = 0, r = 0, g = 0, b = 0;
        RgbToHsv(c[0], c[1], c[2], h, s, v);
        HsvToRgb(h, s, v, r, g, b);
        EXPECT_NEAR(r, c[0], 1e-5);
        EXPECT_NEAR(g, c[1], 1e-5);
        EXPECT_NEAR(b, c[2], 1e-5);
    }
    float r = 0, g = 0, b = 0;
    // At 360 the fraction within the sector is 0, so with full saturation p is 0 and q is 1, and
    // (v, p, q) comes out as (1, 0, 1).
    HsvToRgb(360.0f, 1.0f, 1.0f, r, g, b);
    EXPECT_EQ(r, 1.0f) << "(v, p, q)";
    EXPECT_EQ(g, 0.0f);
    EXPECT_EQ(b, 1.0f);
    HsvToRgb(std::numeric_limits<float>::quiet_NaN(), 1.0f, 1.0f, r, g, b);
    EXPECT_EQ(r, 1.0f) << "a hue that is not a number takes the last sector too";
}

TEST(ShapeColors, SrgbAndLinearAreInverseAndLeaveAlpha) {
    for (bool exact : {true, false}) {
        // On the exact sRGB curve 0.02 lies on the straight part near black and the other two on
        // the power part, so both branches have to be inverted.
        ShapeColor c{0.02f, 0.5f, 0.9f, 0.25f};
        SrgbToLinear(c, exact);
        EXPECT_EQ(c.a, 0.25f);
        LinearToSrgb(c, exact);
        EXPECT_NEAR(c.r, 0.02f, 1e-6) << exact;
        EXPECT_NEAR(c.g, 0.5f, 1e-6) << exact;
        EXPECT_NEAR(c.b, 0.9f, 1e-6) << exact;
    }
    ShapeColor mid{0.5f, 0.5f, 0.5f, 1.0f};
    SrgbToLinear(mid, true);
    EXPECT_NEAR(mid.r, 0.214041, 1e-6);
}

TEST(ShapeGeometry, IntersectLinesTellsHowTheLinesMeet) {
    const struct {
        const char* name;
        ShapePoint a1, a2, b1, b2;
        int code;
        ShapePoint point;
    } cases[] = {
        {"crossing segments", {0, 0}, {10, 10}, {0, 10}, {10, 0}, kLinesCross, {5, 5}},
        {"a far-away crossing line", {0, 0}, {10, 0}, {5, 20}, {5, 30}, kLinesOutsideB, {5, 0}},
        {"beyond the first segment", {0, 0}, {1, 0}, {5, -1}, {5, 1}, kLinesOutsideA, {5, 0}},
        {"beyond both", {0, 0}, {1, 0}, {5, 20}, {5, 30}, kLinesOutsideBoth, {5, 0}},
        {"parallel", {0, 0}, {10, 0}, {0, 5}, {10, 5}, kLinesParallel, {0, 0}},
        {"coincident", {0, 0}, {10, 0}, {2, 0}, {4, 0}, kLinesCoincident, {5, 0}},
    };
    for (const auto& c : cases) {
        // The start value matches no expected point, so the function must write the point in every
        // case: (0, 0) for parallel lines, and the middle of the first segment, (5, 0), for
        // coincident ones.
        ShapePoint point{-1, -1};
        EXPECT_EQ(IntersectLines(c.a1, c.a2, c.b1, c.b2, point), c.code) << c.name;
        EXPECT_NEAR(point.x, c.point.x, 1e-12) << c.name;
        EXPECT_NEAR(point.y, c.point.y, 1e-12) << c.name;
    }
    ShapePoint point;
    double ua = 0, ub = 0;
    // The parameters are fractions along the lines. The crossing (2, 0) lies 2 of 10 along the
    // first, 0.2, and 1 of 4 along the second, which runs from y = -1 to 3, so 0.25.
    IntersectLines({0, 0}, {10, 0}, {2, -1}, {2, 3}, point, &ua, &ub);
    EXPECT_DOUBLE_EQ(ua, 0.2);
    EXPECT_DOUBLE_EQ(ub, 0.25);
}

TEST(ShapeGeometry, SameSideOfLineTurnsAVectorToTheReferencesSide) {
    ShapePoint v{0, 1};
    // The reference (3, -2) lies at negative y and the vector points to positive y, so it is
    // negated. A second call must leave it alone, or repeated use would flip it back and forth.
    SameSideOfLine(v, {3, -2}, {0, 0}, {10, 0});
    EXPECT_EQ(v, (ShapePoint{0, -1}));
    SameSideOfLine(v, {3, -2}, {0, 0}, {10, 0});
    EXPECT_EQ(v, (ShapePoint{0, -1})) << "already there";
    EXPECT_EQ(DistanceSquared({1, 1}, {4, 5}), 25.0);
    EXPECT_EQ(LerpAt(10, 20, 5, 10), 15.0);
}

} // namespace
