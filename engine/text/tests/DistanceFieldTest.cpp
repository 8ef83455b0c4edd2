// The distance-field utility: coverage images become distance fields with
// the edge at 0.5, and double images resize with a cubic filter.
#include <gtest/gtest.h>

#include "text/DistanceField.h"

#include <cmath>
#include <vector>

namespace {

// A disc of coverage with anti-aliased edge pixels (sampled 8 × 8 a pixel).
std::vector<double> Disc(int32_t size, double radius) {
    // The centre lies on a pixel corner for an even size: 32 puts it at 16.0, between pixels 15
    // and 16.
    std::vector<double> image(size_t(size) * size, 0.0);
    const double centre = size / 2.0;
    for (int32_t y = 0; y < size; ++y)
        for (int32_t x = 0; x < size; ++x) {
            int inside = 0;
            for (int sy = 0; sy < 8; ++sy)
                for (int sx = 0; sx < 8; ++sx) {
                    const double px = x + (sx + 0.5) / 8.0 - centre;
                    const double py = y + (sy + 0.5) / 8.0 - centre;
                    // A sample inside the circle adds 1, so a pixel with 32 of its 64 samples
                    // inside gets a coverage of 0.5.
                    inside += px * px + py * py <= radius * radius;
                }
            image[size_t(y) * size + x] = inside / 64.0;
        }
    return image;
}

// The map replaces the coverage in the same array, and the scale turns round: covered pixels held
// 1 before and end below 0.5.
TEST(DistanceFieldTest, ADiscMapsBelowHalfInsideAndAboveOutsideCrossingAtItsEdge) {
    constexpr int32_t kSize = 32;
    std::vector<double> image = Disc(kSize, 8.0);
    MakeDistanceMap(image.data(), kSize, kSize);
    const auto at = [&](int32_t x, int32_t y) { return image[size_t(y) * kSize + x]; };
    EXPECT_LT(at(16, 16), 0.5) << "the centre";
    EXPECT_GT(at(1, 1), 0.5) << "a corner";
    // Along the row through the centre the field crosses 0.5 within a pixel
    // of the circle (x = 8 and x = 24).
    int32_t crossing = -1;
    // Walking from the left, the first step from above 0.5 to 0.5 or less is the left edge of the
    // disc.
    for (int32_t x = 0; x + 1 < kSize; ++x)
        if (at(x, 16) > 0.5 && at(x + 1, 16) <= 0.5) {
            crossing = x;
            break;
        }
    ASSERT_GE(crossing, 0);
    // The tolerance accepts a crossing at pixel 7 or 8 (7.5 or 8.5); 6 and 9 are already 1.5 away.
    EXPECT_NEAR(crossing + 0.5, 8.0, 1.0);
    for (double v : image) {
        EXPECT_GE(v, 0.0);
        EXPECT_LE(v, 1.0);
    }
}

// With no covered pixel there is no edge to measure from; the answer must be exactly 1, which also
// rules out a NaN.
TEST(DistanceFieldTest, AnEmptyImageIsOutsideEverywhereInsteadOfDividingByZero) {
    std::vector<double> image(16 * 16, 0.0);
    MakeDistanceMap(image.data(), 16, 16);
    for (double v : image)
        EXPECT_EQ(v, 1.0);
}

TEST(DistanceFieldTest, EdgeDistanceFollowsCoverageAndGradient) {
    // A gradient, a coverage and the distance expected from them: a quarter covered across a
    // straight edge leaves 0.5 − 0.25 = 0.25.
    struct Case {
        double gx, gy, a, expected;
    };
    const Case cases[] = {
        {0.0, 1.0, 0.5, 0.0},   // a zero component: 0.5 − a
        {1.0, 0.0, 0.25, 0.25},
        {1.0, 1.0, 0.5, 0.0},   // diagonal edge through the middle
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EdgeDistance(c.gx, c.gy, c.a), c.expected, 1e-9) << c.gx << "," << c.gy << "," << c.a;
}

TEST(DistanceFieldTest, ResizeOfEqualSizeCopiesExactly) {
    const std::vector<double> source = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
    // The −1 appears in no source value, so an element the function failed to write would show.
    std::vector<double> out(6, -1.0);
    EXPECT_EQ(ResizeImage(source.data(), 3, 2, out.data(), 3, 2), 0);
    EXPECT_EQ(out, source);
}

TEST(DistanceFieldTest, ResizeKeepsAConstantImageConstant) {
    const std::vector<double> source(8 * 8, 0.5);
    // One size shrinks the 8 × 8 image and one enlarges it; in both the weights must add up to
    // about 1, at the borders too.
    for (int32_t size : {5, 13}) {
        std::vector<double> out(size_t(size) * size, -1.0);
        ResizeImage(source.data(), 8, 8, out.data(), size, size);
        for (double v : out)
            EXPECT_NEAR(v, 0.5, 1e-3) << "resized to " << size;
    }
}

TEST(DistanceFieldTest, TheKernelWeighsOneSampleAtItsOwnPosition) {
    EXPECT_NEAR(MitchellNetravaliKernel(0.0f), 16.0f / 18.0f, 1e-6f);
    EXPECT_EQ(MitchellNetravaliKernel(2.0f), 0.0f);
    // Only one sample is non-zero, so the result is that sample's weight alone, the kernel's value
    // at 0.
    EXPECT_NEAR(CubicInterpolate(0.0f, 0.0f, 1.0f, 0.0f, 0.0f), 16.0f / 18.0f, 1e-6f);
}

} // namespace
