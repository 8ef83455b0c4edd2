// The joint solver on single anchors: miter, bevel and fold-back joints,
// thin segments on pixel rows, cap lengths and arcs.

#include "ShapeTestSupport.h"

#include "render/shapes/PolylineJoint.h"
#include "render/shapes/ShapeColors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using shapetest::Bounds;
using shapetest::HasVertexNear;
using shapetest::MeshBounds;
using shapetest::SameVertices;
using shapetest::kWhite;

// Gives the three points one colour and one width, so a test varies geometry and options alone.
// For a plain two-point segment the callers pass the end point twice, as the fold-back test does.
Anchor MakeAnchor(const ShapePoint& p0, const ShapePoint& p1, const ShapePoint& p2, double width) {
    Anchor anchor;
    anchor.points[0] = p0, anchor.points[1] = p1, anchor.points[2] = p2;
    for (int k = 0; k < 3; ++k) {
        anchor.colors[k] = kWhite;
        anchor.widths[k] = width;
    }
    return anchor;
}

PolylineOptions Options(int8_t joint, int8_t cap) {
    PolylineOptions options;
    options.joint = joint;
    options.cap = cap;
    return options;
}

// Width goes in, the half thickness t of the opaque core and the width r of its fade come out.
// Fractional widths fall between their neighbours: width 4 gives 1.44 and width 5 gives 1.9, so
// 4.5 expects the mean, 1.67. The row with -2 expects half its absolute value, t = 1, and no fade
// at all.
TEST(PolylineJoint, ThicknessAndArcStepFollowTheWidth) {
    const struct {
        double width;
        float t, r;
    } cases[] = {{0.5, 0.05f, 0.768f}, {1.5, 0.215f, 0.924f}, {2.5, 0.67f, 1.08f}, {3.5, 1.2f, 1.08f},
                 {4.5, 1.67f, 1.08f}, {5.0, 1.9f, 1.08f},   {8.0, 3.5f, 1.08f},  {-2.0, 1.0f, 0.0f}};
    for (const auto& c : cases) {
        float t = 0, r = 0;
        ThicknessForWidth(c.width, t, r);
        EXPECT_NEAR(t, c.t, 1e-6) << c.width;
        EXPECT_NEAR(r, c.r, 1e-6) << c.width;
    }
    // The step is an angle, a length divided by the outer radius t + r. With t = 2 and r = 1 that
    // is 2.8 / 3, with t = 3.5 and r = 1.08 it is 4.2 / 4.58. The thin case t = r = 1 expects the
    // finer 0.3.
    EXPECT_NEAR(RoundJointStep(1.0f, 1.0f), 0.3f, 1e-6);
    EXPECT_NEAR(RoundJointStep(2.0f, 1.0f), 2.8f / 3.0f, 1e-6);
    EXPECT_NEAR(RoundJointStep(3.5f, 1.08f), 4.2f / 4.58f, 1e-6);
}

// Two perpendicular segments of width 5: the corner lies where the outer
// core edges meet, (20 + t, -t) with t = 1.9, and its fade beyond it.
TEST(PolylineJoint, APerpendicularMiterJointHasOneCornerWithItsFade) {
    Anchor anchor = MakeAnchor({0, 0}, {20, 0}, {20, 20}, 5.0);
    // The result 1 means the joint was solved as a joint; a line that folds back returns 0
    // instead. The two flags ask for a cap at the first and at the last end, and both are off
    // here.
    EXPECT_EQ(SolveAnchor(anchor, Options(kJointMiter, kCapButt), false, false), 1);
    const JointInfo& joint = anchor.joints[1];
    EXPECT_EQ(joint.kind, kJointMiter);
    // The miter is an offset from the middle point, not a position: (20, 0) + (1.9, -1.9) gives
    // the corner (21.9, -1.9) looked up below.
    EXPECT_NEAR(joint.miter.x, 1.9, 1e-6);
    EXPECT_NEAR(joint.miter.y, -1.9, 1e-6);
    EXPECT_TRUE(HasVertexNear(anchor.mesh, {21.9, -1.9}));
    // The fade continues along the miter by r / t of its length, which puts it at (22.98, -2.98),
    // that is t + r = 2.98 away from the joint on both axes.
    const ShapePoint fade = ShapePoint{21.9, -1.9} + joint.miter * (1.08 / 1.9);
    bool fadeFound = false;
    // Mesh vertices are floats, so the position is matched within 1e-4. Where several vertices
    // share the spot, the last one decides.
    for (int64_t i = 0; i < anchor.mesh.Count(); ++i)
        if ((anchor.mesh.GetVertex(i) - fade).Length() < 1e-4) fadeFound = anchor.mesh.GetColor(i).a == 0.0f;
    EXPECT_TRUE(fadeFound) << "the corner's fade, transparent";
    EXPECT_FALSE(joint.coreDegenerate || joint.fadeDegenerate);
}

// The third point is set at the included angle from the way back to the first: 90 degrees gives
// (40, 40), and an angle near 0 would lie almost on the origin. Both arms are 40 long. The change
// from miter to bevel is pinned between 12 and 11 degrees.
TEST(PolylineJoint, ASharpMiterBecomesABevel) {
    const double pi = std::acos(-1.0);
    const struct {
        double includedDegrees;
        int8_t kind;
    } cases[] = {{90, kJointMiter}, {30, kJointMiter}, {12, kJointMiter}, {11, kJointBevel}, {10, kJointBevel}};
    for (const auto& c : cases) {
        const double a = c.includedDegrees * pi / 180.0;
        Anchor anchor = MakeAnchor({0, 0}, {40, 0}, ShapePoint{40, 0} + ShapePoint{-std::cos(a), std::sin(a)} * 40,
                                   5.0);
        SolveAnchor(anchor, Options(kJointMiter, kCapButt), false, false);
        EXPECT_EQ(anchor.joints[1].kind, c.kind) << c.includedDegrees << " degrees";
    }
}

// A line that turns straight back draws only its longer half, with a start
// cap even where the caller asked for none, and no feathered cap.
TEST(PolylineJoint, AFoldBackDrawsTheLongerHalfWithAForcedStartCap) {
    // The start of the second half is a joint's end: butt for a miter.
    const struct {
        const char* name;
        ShapePoint p0, p1, p2;
        ShapePoint from, to;
        int8_t startCap;
    } cases[] = {
        {"first half longer", {0, 0}, {20, 0}, {5, 0}, {0, 0}, {20, 0}, kCapRound},
        {"second half longer", {15, 0}, {20, 0}, {0, 0}, {20, 0}, {0, 0}, kCapButt},
    };
    for (const auto& c : cases) {
        // Feathering is switched on so that the comparison also shows that the folded line's cap
        // goes without it; the reference segment below has to set noFeatherAtCap to match.
        PolylineOptions options = Options(kJointMiter, kCapRound);
        options.feather = true;
        options.feathering = 3.0;
        Anchor anchor = MakeAnchor(c.p0, c.p1, c.p2, 5.0);
        // No cap is requested at either end, yet the reference half is drawn with a start cap. In
        // the first case the halves are 20 and 15 long, in the second 5 and 20, so the drawn half
        // changes sides.
        EXPECT_EQ(SolveAnchor(anchor, options, false, false), 0) << c.name;
        Anchor half = MakeAnchor(c.from, c.to, c.to, 5.0);
        options.noFeatherAtCap = true;
        options.cap = c.startCap;
        AnchorSegment(half, options, true, false, kCapButt);
        EXPECT_TRUE(SameVertices(anchor.mesh, half.mesh)) << c.name;
    }
}

// Square ends move the line's ends out once, also when the joint folds.
TEST(PolylineJoint, AFoldBackWithSquareCapsExtendsItsEndOnce) {
    Anchor anchor = MakeAnchor({0, 0}, {20, 0}, {5, 0}, 5.0);
    SolveAnchor(anchor, Options(kJointMiter, kCapSquare), true, false);
    // Square ends reach out by t + r = 2.98. Moving the end a second time by the same length would
    // put the left edge at -5.96.
    EXPECT_NEAR(MeshBounds(anchor.mesh).left, -(1.9 + 1.08), 1e-5);
}

// A line of width 1 or less at a whole coordinate would straddle two pixel rows. In segment mode
// it moves by half a pixel and gets t = 0.5 and r = 0, one full pixel without a fade. The last
// three rows each miss one condition, a whole coordinate, a small width or segment mode, and keep
// their place and the usual t and r.
TEST(PolylineJoint, AThinLineOnAPixelEdgeMovesOntoThePixelCentres) {
    const struct {
        const char* name;
        ShapePoint a, b;
        double width;
        bool segmentMode;
        ShapePoint movedA, movedB;
        float t, r;
    } cases[] = {
        {"horizontal", {10, 20}, {30, 20}, 1.0, true, {10, 20.5}, {30, 20.5}, 0.5f, 0.0f},
        {"vertical", {7, 3}, {7, 40}, 0.5, true, {7.5, 3}, {7.5, 40}, 0.5f, 0.0f},
        {"between rows", {10, 20.25}, {30, 20.25}, 1.0, true, {10, 20.25}, {30, 20.25}, 0.05f, 0.768f},
        {"wider", {10, 20}, {30, 20}, 1.5, true, {10, 20}, {30, 20}, 0.215f, 0.924f},
        {"not a segment", {10, 20}, {30, 20}, 1.0, false, {10, 20}, {30, 20}, 0.05f, 0.768f},
    };
    for (const auto& c : cases) {
        // MakeSegmentVectors moves the points it is given, so it gets copies and the table stays
        // intact.
        ShapePoint a = c.a, b = c.b;
        const SegmentVectors v = MakeSegmentVectors(a, b, PolylineOptions{}, c.width, c.segmentMode);
        EXPECT_EQ(a, c.movedA) << c.name;
        EXPECT_EQ(b, c.movedB) << c.name;
        EXPECT_NEAR(v.t, c.t, 1e-6) << c.name;
        EXPECT_NEAR(v.r, c.r, 1e-6) << c.name;
    }
}

TEST(PolylineJoint, EndsReachAsTheirCapKindSays) {
    // Width 4: t = 1.44, r = 1.08.
    const double reach = 1.44 + 1.08;
    const struct {
        const char* name;
        int8_t cap;
        double left, right;
        double tolerance;
    } cases[] = {
        // Vertices are floats.
        {"butt keeps the length", kCapButt, 0, 100, 1e-5},
        {"square adds t + r", kCapSquare, -reach, 100 + reach, 1e-5},
        {"rect adds the fade", kCapRect, -1, 101, 1e-5},
        // The rim is a polygon of steps up to 1.1 radians.
        {"round adds the radius", kCapRound, -reach, 100 + reach, 0.4},
    };
    for (const auto& c : cases) {
        shapetest::Collector collector(kJointMiter, c.cap);
        const Bounds bounds = MeshBounds(collector.Line({{0, 0}, {100, 0}}, 4.0));
        // A round rim may have its outermost point between two vertices. With steps of 1.1 radians
        // it then falls short by up to 2.52 * (1 - cos 0.55), about 0.37, which the tolerance of
        // 0.4 covers.
        EXPECT_NEAR(bounds.left, c.left, c.tolerance) << c.name;
        EXPECT_NEAR(bounds.right, c.right, c.tolerance) << c.name;
        // The cap kind changes how far the ends reach, but not the extent across the line, which
        // is t + r for all four.
        EXPECT_NEAR(bounds.bottom, reach, 1e-5) << c.name;
    }
}

TEST(PolylineJoint, AHalfTurnArcTakesAtMost102Steps) {
    ShapeMesh fine(ShapeMesh::kStrip), coarse(ShapeMesh::kStrip);
    const float pi = float(std::acos(-1.0));
    // A step of 0.0001 would cut the half turn into more than 31,000 steps; the limit holds it at
    // 102, with two strip vertices for each, one per radius.
    InnerArc(fine, {0, 0}, kWhite, kWhite, false, nullptr, 0.0001f, 0.0f, pi, 5.0f, 6.0f);
    EXPECT_EQ(fine.Count(), 2 * 102);
    InnerArc(coarse, {0, 0}, kWhite, kWhite, false, nullptr, 0.5f, 0.0f, pi / 2, 5.0f, 6.0f);
    EXPECT_EQ(coarse.Count(), 2 * 5) << "0, 0.5, 1, 1.5 and the end";
    // Each pair starts with the vertex at the first radius, so the second vertex from the end is
    // the one at radius 5, here (0, -5).
    EXPECT_NEAR(coarse.GetVertexFromEnd(-2).y, -5.0, 1e-5) << "ends at a quarter turn, y upwards";
    ShapeMesh inner(ShapeMesh::kStrip);
    InnerArc(inner, {0, 0}, kWhite, kWhite, true, nullptr, 0.5f, 0.0f, pi / 2, 5.0f, 6.0f);
    EXPECT_EQ(inner.Count(), 2 * 3) << "without the ends";
}

TEST(PolylineJoint, AnArcGoesTheShorterWay) {
    ShapeMesh strip(ShapeMesh::kStrip);
    const ShapePoint centre{0, 0};
    // From right to up (y negative on screen): a quarter turn, not three.
    ArcByVectors(strip, centre, kWhite, kWhite, {5, 0}, {0, -5}, 0.1f, 5.0f, 0.0f, false, &centre);
    // Even indices are the first vertices of the pairs. The short way stays in the quarter with x
    // >= 0 and y <= 0; the long way would pass through (0, 5) and (-5, 0) and break both limits.
    for (int64_t i = 0; i < strip.Count(); i += 2) {
        EXPECT_GE(strip.GetVertex(i).x, -1e-4) << i;
        EXPECT_LE(strip.GetVertex(i).y, 1e-4) << i;
    }
}

} // namespace
