// Polylines: cap flags, the split into exact and approximate runs, what is
// drawn or collected, thin lines, and input that must draw nothing.

#include "../../tests/RendererTestSupport.h"
#include "ShapeTestSupport.h"

#include "render/shapes/PolylineJoint.h"
#include "render/shapes/ShapeColors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using shapetest::Collector;
using shapetest::SameVertices;
using shapetest::kWhite;

// Three distinct points with legs of 50, the smallest line with a joint, so it makes up exactly
// one anchor.
const std::vector<ShapePoint> kRightAngle{{10, 10}, {60, 10}, {60, 60}};

// The points are 7 apart on one row, so no joint turns and the line qualifies for the approximate
// run, unlike kRightAngle.
std::vector<ShapePoint> StraightLine(int count) {
    std::vector<ShapePoint> points;
    for (int i = 0; i < count; ++i)
        points.push_back({10.0 + 7.0 * i, 30.0});
    return points;
}

// Caps of 10 and more: the tens say which ends go without.
TEST(Polyline, CapFlagsInTheTensSuppressEnds) {
    // The tens digit 1 drops the last cap, 2 the first and 3 both, while the units digit names the
    // cap kind. So 23 is a rect cap at the last end only, and 12 a square cap at the first end
    // only.
    const struct {
        int8_t cap;
        int8_t kind;
        bool noFirst, noLast;
    } cases[] = {{23, kCapRect, true, false}, {31, kCapRound, true, true}, {12, kCapSquare, false, true}};
    for (const auto& c : cases) {
        Collector flagged(kJointRound, c.cap), plain(kJointRound, c.kind), both(kJointRound, c.kind);
        flagged.Line(kRightAngle, 6.0);
        PolylineInputOptions input;
        // With these flags set, one colour and one width stand for the whole line, which is why
        // plain pointers to single values suffice in the call below.
        input.constantColor = input.constantWidth = true;
        input.noCapFirst = c.noFirst;
        input.noCapLast = c.noLast;
        const double width = 6.0;
        Polyline(kRightAngle.data(), &kWhite, &width, 3, &plain.options, &input);
        both.Line(kRightAngle, 6.0);
        EXPECT_TRUE(SameVertices(flagged.mesh, plain.mesh)) << int(c.cap);
        // Equality with the explicit flags would also hold if both ways ignored them. Comparing
        // with a line that has both caps shows that something was really left out.
        EXPECT_LT(flagged.mesh.Count(), both.mesh.Count()) << int(c.cap) << " leaves out a cap";
    }
}

TEST(Polyline, ARightAngleIsOneExactAnchorWithBothCaps) {
    Collector collector(kJointMiter, kCapRound);
    collector.Line(kRightAngle, 5.0);
    Anchor anchor;
    for (int k = 0; k < 3; ++k) {
        anchor.points[k] = kRightAngle[size_t(k)];
        anchor.colors[k] = kWhite;
        anchor.widths[k] = 5.0;
    }
    // The reference skips the polyline code and solves the single anchor directly, with both cap
    // flags on. Taking the collector's options keeps joint and cap the same on both sides.
    SolveAnchor(anchor, collector.options, true, true);
    EXPECT_TRUE(SameVertices(collector.mesh, anchor.mesh));
}

// A straight line of n points (width 3, butt ends) is one approximate run:
// three strips of 2 (n - 1) vertices become 3 (2n - 4) triangle vertices
// each, and the two end segments bring 30 each (6 triangles and a cap of 4).
TEST(Polyline, AStraightLineIsOneApproximateRun) {
    for (double width : {3.0, 8.0}) {
        Collector collector;
        const int n = 50;
        collector.Line(StraightLine(n), width);
        // For n = 50 a strip has 98 vertices and 96 triangles, so 288 list vertices; three strips
        // give 864, and the two ends bring the sum to 924. The count does not depend on the width,
        // hence the same number for 3 and 8.
        EXPECT_EQ(collector.mesh.Count(), 9 * (2 * n - 4) + 60) << width;
    }
}

// Width 1.5: every joint is two plain segments of 6 triangles, whatever
// the angles, and the ends get their caps.
TEST(Polyline, AThinLineTakesTheExactPathOnly) {
    Collector collector;
    collector.Line({{10, 10}, {20, 10}, {30, 12}, {40, 10}, {50, 10}}, 1.5);
    // Five points have three inner joints. Two segments of 6 triangles make 36 vertices per joint,
    // 108 in all, and two caps of 4 triangles add 24, which gives 132.
    EXPECT_EQ(collector.mesh.Count(), 36 * 3 + 24);
}

// Below width 1 the line fades instead of thinning further: width 0.5
// halves the alpha, also at the joints, where both halves meet.
TEST(Polyline, AWidthBelowOneScalesTheAlpha) {
    for (const std::vector<ShapePoint>& points :
         {std::vector<ShapePoint>{{10, 10}, {40, 10}}, std::vector<ShapePoint>{{10, 10}, {40, 10}, {40, 40}}}) {
        Collector collector;
        const ShapeMesh& mesh = collector.Line(points, 0.5);
        // Without this check an empty mesh would pass the loop below unnoticed.
        ASSERT_GT(mesh.Count(), 0);
        for (int64_t i = 0; i < mesh.Count(); ++i) {
            // Half alpha is 0.5 * 255 = 127.5, truncated to 127 when packed, so the exact value
            // read back is 127 / 255. The other permitted value is 0, the outer edge of the fade.
            // Scaling the alpha twice at a joint would show up as a third value.
            const float alpha = mesh.GetColor(i).a;
            EXPECT_TRUE(alpha == 0.0f || alpha == 127.0f / 255.0f) << points.size() << " points, vertex " << i
                                                                   << " alpha " << alpha;
        }
    }
}

TEST(Polyline, FeatheringWidensTheFadeAndTheCaps) {
    Collector collector(kJointMiter, kCapRect);
    collector.options.feather = true;
    collector.options.feathering = 2.0;
    const shapetest::Bounds bounds = shapetest::MeshBounds(collector.Line({{0, 0}, {100, 0}}, 4.0));
    // Feathering multiplies the fade and leaves the core alone: 1.44 + 2 * 1.08 = 3.6 instead of
    // 2.52. The rect cap, one unit long without feathering, becomes two.
    EXPECT_NEAR(bounds.bottom, 1.44 + 2 * 1.08, 1e-5);
    EXPECT_NEAR(bounds.left, -2.0, 1e-9);
}

// Nothing that is not a finite number, and no piece without length, reaches
// the geometry.
TEST(Polyline, BadInputDrawsNothing) {
    // A comparison with NaN is false whatever the other side is, so a plain range check can let it
    // through; that is why NaN and infinity are both tried for points and widths.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* name;
        std::vector<ShapePoint> points;
        std::vector<double> widths;
    } cases[] = {
        {"not a number", {{0, 0}, {nan, 5}, {10, 10}}, {4}},
        {"infinite", {{0, 0}, {5, inf}, {10, 10}}, {4}},
        {"width not a number", {{0, 0}, {5, 5}, {10, 10}}, {nan}},
        {"one infinite width", {{0, 0}, {5, 5}, {10, 10}}, {4, inf, 4}},
        {"a segment of no length", {{3, 4}, {3, 4}}, {4}},
        {"one point thrice", {{3, 4}, {3, 4}, {3, 4}}, {9}},
        {"one point", {{3, 4}}, {4}},
        {"no point", {}, {4}},
    };
    for (const auto& c : cases) {
        Collector collector(kJointRound, kCapRound);
        PolylineInputOptions input;
        input.constantColor = true;
        // A single width in the table stands for the whole line; otherwise the call reads one
        // width per point, so a longer list needs as many entries as there are points. In the last
        // case the count is 0 and data() comes from an empty vector, which must not be read.
        input.constantWidth = c.widths.size() == 1;
        Polyline(c.points.data(), &kWhite, c.widths.data(), int64_t(c.points.size()), &collector.options, &input);
        EXPECT_EQ(collector.mesh.Count(), 0) << c.name;
    }
    Collector feathered;
    // The points and the width are good here, so the NaN feathering alone has to stop the line.
    feathered.options.feather = true;
    feathered.options.feathering = nan;
    EXPECT_EQ(feathered.Line(kRightAngle, 5.0).Count(), 0) << "feathering not a number";
    Collector segment;
    // The one-segment entry point is called directly, so it has to turn away a segment without
    // length by itself.
    SegmentOneStyle({5, 5}, {5, 5}, kWhite, 3.0, &segment.options);
    EXPECT_EQ(segment.mesh.Count(), 0) << "segment of no length";
}

TEST(Polyline, RepeatedPointsAreDroppedFirst) {
    Collector repeated(kJointRound, kCapRound), plain(kJointRound, kCapRound);
    // Repeats stand at the start, in the middle and at the end. Without them exactly the three
    // points of kRightAngle remain, so the result must be the same single anchor with both caps.
    repeated.Line({{10, 10}, {10, 10}, {60, 10}, {60, 10}, {60, 10}, {60, 60}, {60, 60}}, 5.0);
    plain.Line(kRightAngle, 5.0);
    // Two empty meshes would also count as the same, so the plain line must have drawn something
    // first.
    EXPECT_GT(plain.mesh.Count(), 0);
    EXPECT_TRUE(SameVertices(repeated.mesh, plain.mesh));
}

// Gives the drawing tests an open frame and an empty log. The base class has to set up first,
// since renderer and graphics are used right after it, and the log is cleared last so that
// DrawCount starts at 0 whatever BeginFrame recorded.
class PolylineDrawTest : public RecordingRendererTest {
protected:
    void SetUp() override {
        RecordingRendererTest::SetUp();
        renderer->BeginFrame(true, 0);
        graphics->ClearLog();
    }
    size_t DrawCount() const { return graphics->GetDraws().size(); }
};

TEST_F(PolylineDrawTest, TessellateOnlyDrawsNothingAndAddsWholeTriangles) {
    // Two points sets and two widths take the collected line through the single anchor, the long
    // straight line, and both thin and thick segments.
    for (const std::vector<ShapePoint>& points : {kRightAngle, StraightLine(20)}) {
        for (double width : {1.0, 5.0}) {
            Collector collector(kJointRound, kCapRound);
            collector.Line(points, width);
            const int64_t first = collector.mesh.Count();
            // The same line is collected again into the same mesh. The doubled count shows that a
            // call appends and does not start afresh.
            collector.Line(points, width);
            EXPECT_EQ(DrawCount(), 0u);
            EXPECT_GT(first, 0);
            // The caller's mesh is a triangle list, so a count that is no multiple of 3 would
            // shift the corners of whatever is appended next.
            EXPECT_EQ(first % 3, 0) << points.size() << " points, width " << width;
            EXPECT_EQ(collector.mesh.Count(), 2 * first) << "collects, keeping what was there";
        }
    }
}

// Collected runs join what the caller's mesh held; with triangulation on,
// only the new triangles are outlined (one thin line each, none for a
// triangle without area), not the one that was there.
TEST_F(PolylineDrawTest, TriangulationOutlinesOnlyTheCollectedRun) {
    Collector alone(kJointRound, kCapRound);
    alone.tessellation.triangulation = true;
    // This run into an empty mesh sets the expected number of vertices and outlines; the log is
    // then cleared so that the second run is counted by itself.
    const int64_t run = alone.Line(kRightAngle, 5.0).Count();
    const size_t outlines = DrawCount();
    EXPECT_GT(outlines, 0u);
    graphics->ClearLog();
    Collector joined(kJointRound, kCapRound);
    joined.tessellation.triangulation = true;
    // The triangle already there has an area, so outlining it as well would add a draw and break
    // the equality at the end.
    joined.mesh.PushTriangle({0, 0}, {5, 0}, {0, 5}, kWhite, kWhite, kWhite);
    joined.Line(kRightAngle, 5.0);
    EXPECT_EQ(joined.mesh.Count(), 3 + run);
    EXPECT_EQ(DrawCount(), outlines);
}

TEST_F(PolylineDrawTest, WithoutAMeshEachRunIsDrawnAtOnce) {
    PolylineOptions options;
    PolylineOneStyle(kRightAngle.data(), 3, &options, kWhite, 5.0);
    EXPECT_EQ(DrawCount(), 1u) << "one exact run";
    // The log is not cleared between the three calls, so the counts add up: 1 after the right
    // angle, still 1 after the single point, and 1 + 5 after the straight line.
    PolylineOneStyle(kRightAngle.data(), 1, &options, kWhite, 5.0);
    EXPECT_EQ(DrawCount(), 1u) << "one point draws nothing";
    const std::vector<ShapePoint> straight = StraightLine(10);
    PolylineOneStyle(straight.data(), 10, &options, kWhite, 5.0);
    EXPECT_EQ(DrawCount(), 1u + 5u) << "three strips and two end segments";
}

TEST_F(PolylineDrawTest, TriangulationOutlinesEveryTriangle) {
    // Four zigzag vertices form two triangles with an area; a flat one would get no outline and
    // lower the count.
    ShapeMesh strip(ShapeMesh::kStrip);
    for (int i = 0; i < 4; ++i)
        strip.Push({10.0 * i, 10.0 * (i % 2)}, kWhite);
    strip.DrawTriangulation();
    EXPECT_EQ(DrawCount(), 2u) << "two three-point polylines";
    graphics->ClearLog();
    ShapeMesh triangles;
    triangles.PushQuad({0, 0}, {10, 0}, {0, 10}, {10, 10}, kWhite, kWhite, kWhite, kWhite);
    triangles.DrawTriangulation();
    EXPECT_EQ(DrawCount(), 2u);
    for (const RecordedDraw& draw : graphics->GetDraws()) {
        // A vertex takes 12 bytes, two position floats and then four colour bytes. Bytes 8 and 9
        // are therefore the red and green of the first vertex, and the size check keeps those
        // reads in range.
        ASSERT_GE(draw.vertices.size(), 12u);
        EXPECT_EQ(draw.vertices[8], 255) << "red";
        EXPECT_EQ(draw.vertices[9], 0);
    }
}

TEST_F(PolylineDrawTest, DrawPolygonOutlineDrawsOneClosedGreyLine) {
    renderer->DrawPolygonOutline({});
    EXPECT_EQ(DrawCount(), 0u) << "no points";
    renderer->DrawPolygonOutline({wxPoint(5, 5)});
    EXPECT_EQ(DrawCount(), 0u) << "one point has no length";
    renderer->DrawPolygonOutline({wxPoint(20, 20), wxPoint(120, 20), wxPoint(120, 80), wxPoint(20, 80)});
    ASSERT_EQ(DrawCount(), 1u);
    const RecordedDraw& draw = graphics->GetDraws()[0];
    EXPECT_EQ(draw.primitive, "Triangles");
    bool opaqueGrey = false;
    // Walks whole 12-byte vertices, with the colour at byte 8. The grey is 178 because a channel
    // of 0.7 gives 178.5 and is truncated.
    for (size_t v = 0; v + 12 <= draw.vertices.size(); v += 12) {
        const uint8_t* color = &draw.vertices[v + 8];
        EXPECT_TRUE(color[0] == 178 && color[1] == 178 && color[2] == 178) << "vertex " << v / 12;
        // Vertices on the outer edge of the fade are transparent, so one opaque vertex is enough
        // to show that the line has a solid core.
        opaqueGrey = opaqueGrey || color[3] == 255;
    }
    EXPECT_TRUE(opaqueGrey);
}

} // namespace
