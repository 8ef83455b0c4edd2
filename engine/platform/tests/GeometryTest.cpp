/*
 * Checks the arithmetic of the integer point and rectangle types, mostly through tables whose rows
 * hold an input and the result expected of it. The point tests fix how fractions are dropped and
 * that operators work per axis. The rectangle tests fix the edge rules that differ between
 * methods: the far edge is inclusive, yet containment reaches one pixel past it. Methods that
 * change their object are run on a copy, so the table's input is still there for the failure
 * message.
 */
#include "platform/Geometry.h"

#include <gtest/gtest.h>

namespace {

struct PointScaleCase {
    wxPoint p;
    float factor;
    wxPoint scaled;
    wxPoint divided;
};

// Fractions are cut, not rounded or floored: 3 * 0.5 = 1.5 gives 1 and -3 * 0.5 = -1.5 gives -1,
// where flooring would give -2.
TEST(wxPointTest, ScaleAndDivideTruncateTowardZero) {
    const PointScaleCase cases[] = {
        {{3, -3}, 0.5f, {1, -1}, {6, -6}},
        {{7, -7}, 2.0f, {14, -14}, {3, -3}},
        {{10, 5}, 3.0f, {30, 15}, {3, 1}},
        {{1, -1}, 0.9f, {0, 0}, {1, -1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(wxPoint::Scaled(c.p, c.factor), c.scaled) << c.p.x << "," << c.p.y << " * " << c.factor;
        EXPECT_EQ(wxPoint::DivideBy(c.p, c.factor), c.divided) << c.p.x << "," << c.p.y << " / " << c.factor;
        wxPoint inPlace = c.p;
        inPlace *= c.factor;
        EXPECT_EQ(inPlace, c.scaled);
    }
}

TEST(wxPointTest, ArithmeticIsComponentWise) {
    wxPoint a(2, 3);
    const wxPoint b(10, -20);
    EXPECT_EQ(a + b, wxPoint(12, -17));
    EXPECT_EQ(a - b, wxPoint(-8, 23));
    EXPECT_EQ(wxPoint::Negated(b), wxPoint(-10, 20));
    a.OffsetXY(1, 1);
    EXPECT_EQ(a, wxPoint(3, 4));
    EXPECT_EQ((a -= b), wxPoint(-7, 24));
    EXPECT_NE(a, b);
}

// The far edge is the last pixel covered, x + width - 1 = 10 + 5 - 1 = 14. Setting an edge keeps
// the origin and changes the extent: bottom 29 with y 20 gives height 29 - 20 + 1 = 10.
TEST(TRectTest, InclusiveEdges) {
    TRect r(10, 20, 5, 5);
    EXPECT_EQ(r.GetRight(), 14);
    EXPECT_EQ(r.GetBottom(), 24);
    r.SetRight(14);
    EXPECT_EQ(r.GetWidth(), 5);
    r.SetBottom(29);
    EXPECT_EQ(r.GetHeight(), 10);
    r.SetX(12);
    EXPECT_EQ(r.GetRight(), 16) << "moving x moves the right edge with it";
}

TEST(TRectTest, ContainsCountsOnePixelBeyondTheFarEdges) {
    const TRect r(10, 20, 5, 5);
    const struct {
        wxPoint p;
        bool inside;
    } cases[] = {
        {{10, 20}, true}, {{15, 25}, true},  {{14, 24}, true},  {{16, 20}, false},
        {{9, 20}, false}, {{10, 26}, false}, {{10, 19}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.Contains(c.p), c.inside) << c.p.x << "," << c.p.y;
}

struct PairCase {
    TRect a;
    TRect b;
    bool intersects;
    bool near0;
    bool near1;
};

// Distance is counted from the last pixel of one to the first of the other: x 0 to 9 against a
// start at 10 is 1, against 11 it is 2.
TEST(TRectTest, IntersectsAndIsNear) {
    const PairCase cases[] = {
        // touching on x: no overlap, a gap of 1
        {{0, 0, 10, 10}, {10, 0, 10, 10}, false, false, true},
        // overlapping
        {{0, 0, 10, 10}, {5, 5, 10, 10}, true, true, true},
        // one pixel apart on x: gap of 2
        {{0, 0, 10, 10}, {11, 0, 10, 10}, false, false, false},
        // touching on y
        {{0, 0, 10, 10}, {0, 10, 10, 10}, false, false, true},
        // far away diagonally
        {{0, 0, 10, 10}, {20, 20, 5, 5}, false, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.a.Intersects(c.b), c.intersects) << c.b.x << "," << c.b.y;
        EXPECT_EQ(c.b.Intersects(c.a), c.intersects) << "symmetric " << c.b.x << "," << c.b.y;
        EXPECT_EQ(c.a.IsNear(c.b, 0), c.near0) << c.b.x << "," << c.b.y;
        EXPECT_EQ(c.a.IsNear(c.b, 1), c.near1) << c.b.x << "," << c.b.y;
    }
}

// If one axis has no overlap, both extents become 0, but the origin still takes the larger x and
// y: the last row overlaps by 5 on x and ends as {5, 20, 0, 0}.
TEST(TRectTest, IntersectShrinksToOverlapOrZeroSize) {
    const struct {
        TRect a;
        TRect b;
        TRect result;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},  {{0, 0, 10, 10}, {20, 20, 5, 5}, {20, 20, 0, 0}},
        {{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},    {{0, 0, 10, 10}, {10, 0, 10, 10}, {10, 0, 0, 0}},
        {{0, 0, 10, 10}, {5, 20, 10, 5}, {5, 20, 0, 0}},
    };
    for (const auto& c : cases) {
        TRect r = c.a;
        r.Intersect(c.b);
        EXPECT_EQ(r, c.result) << "with " << c.b.x << "," << c.b.y << "," << c.b.width << "," << c.b.height
                               << " got " << r.x << "," << r.y << "," << r.width << "," << r.height;
    }
}

// A zero-sized result of Intersect such as {20, 20, 0, 0} therefore does not count as empty.
TEST(TRectTest, IsEmptyOnlyWhenAllFieldsAreZero) {
    EXPECT_TRUE(TRect(0, 0, 0, 0).IsEmpty());
    EXPECT_FALSE(TRect(0, 0, 0, 5).IsEmpty());
    EXPECT_FALSE(TRect(3, 3, 0, 0).IsEmpty());
}

TEST(TRectTest, CenterTruncatesTowardZero) {
    EXPECT_EQ(TRect(0, 0, 5, 5).GetCenter(), wxPoint(2, 2));
    EXPECT_EQ(TRect(0, 0, -3, -3).GetCenter(), wxPoint(-1, -1));
}

// A negative extent moves the origin by itself and then turns positive: x 10 with width -4 becomes
// x 6 with width 4, the same span.
TEST(TRectTest, NormalizeFlipsNegativeExtents) {
    const struct {
        TRect in;
        TRect out;
    } cases[] = {
        {{10, 10, -4, -6}, {6, 4, 4, 6}},
        {{10, 10, 4, -6}, {10, 4, 4, 6}},
        {{10, 10, -4, 6}, {6, 10, 4, 6}},
        {{1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        TRect r = c.in;
        r.Normalize();
        EXPECT_EQ(r, c.out) << c.in.width << "x" << c.in.height;
    }
}

} // namespace
