// The outline kinds' lines under an object's transform.

#include "componenteditors/ComponentPreviews.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const TMatrix3 kIdentity{1, 0, 0, 0, 1, 0, 0, 0, 1};

TEST(ComponentPreviews, EdgesAreAnOpenPolylineOfAtLeastTwoPoints) {
    EXPECT_TRUE(EdgeLines({{5, 5}}, kIdentity).empty());
    const std::vector<ComponentLine> lines = EdgeLines({{0, 0}, {10, 0}, {10, 10}}, kIdentity);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].from, wxPoint(10, 0));
    EXPECT_EQ(lines[1].to, wxPoint(10, 10));
}

TEST(ComponentPreviews, ABoxAndACrossFollowTheTransform) {
    const TRect box = BoxOnCanvas({10, 20, 30, 40}, kIdentity);
    EXPECT_EQ(box.x, 10);
    EXPECT_EQ(box.y, 20);
    EXPECT_EQ(box.width, 30);
    EXPECT_EQ(box.height, 40);
    const TMatrix3 moved{1, 0, 0, 0, 1, 0, 100.7f, 50, 1};
    const std::vector<ComponentLine> cross = TransformCross(moved);
    ASSERT_EQ(cross.size(), 2u);
    EXPECT_EQ(cross[0].from, wxPoint(97, 50));
    EXPECT_EQ(cross[0].to, wxPoint(102, 50));
}

TEST(ComponentPreviews, ACircleTakesTheHorizontalScaleBothWays) {
    const TMatrix3 scaled{2, 0, 0, 0, 2, 0, 0, 0, 1};
    const std::vector<ComponentLine> lines = CircleLines(0, 0, 20, scaled);
    ASSERT_EQ(lines.size(), 24u);
    int32_t maxX = 0, maxY = 0;
    for (const ComponentLine& line : lines) {
        maxX = std::max(maxX, line.from.x);
        maxY = std::max(maxY, line.from.y);
    }
    EXPECT_EQ(maxX, 40);
    EXPECT_EQ(maxY, 40);
    EXPECT_EQ(lines.back().to, lines.front().from) << "closed";
}

} // namespace
