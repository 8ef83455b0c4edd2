// The shape mesh: pushing, jumps, appending, clipping, and what one draw
// hands to the device (on the recording back end).

#include "../../tests/RendererTestSupport.h"
#include "ShapeTestSupport.h"

#include "render/shapes/ShapeColors.h"
#include "render/shapes/ShapeMesh.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using shapetest::MeshArea;
using shapetest::kWhite;

// The vertices zigzag between y = 0 and 1, so no three neighbours are in line and a strip of n
// holds n - 2 triangles with an area. Counts below 3 give a strip without any triangle.
ShapeMesh Strip(int count) {
    ShapeMesh mesh(ShapeMesh::kStrip);
    for (int i = 0; i < count; ++i)
        mesh.Push({double(i), double(i % 2)}, kWhite);
    return mesh;
}

// Opens a frame on the recording back end and then clears the log, in that order, so that the
// draws a test sees are its own.
class ShapeMeshDrawTest : public RecordingRendererTest {
protected:
    void SetUp() override {
        RecordingRendererTest::SetUp();
        renderer->BeginFrame(true, 0);
        graphics->ClearLog();
    }
    const std::vector<RecordedDraw>& Draws() const { return graphics->GetDraws(); }
};

TEST_F(ShapeMeshDrawTest, AnEmptyMeshIsNotDrawn) {
    // Both modes are tried, since a triangle list and a strip reach the device by different calls,
    // as the next two tests show.
    ShapeMesh().Draw();
    Strip(0).Draw();
    EXPECT_TRUE(Draws().empty());
}

TEST_F(ShapeMeshDrawTest, AStripOfNVerticesDrawsNMinusTwoTrianglesWithoutAlternatingWinding) {
    Strip(5).Draw();
    ASSERT_EQ(Draws().size(), 1u);
    const RecordedDraw& draw = Draws()[0];
    EXPECT_EQ(draw.primitive, "IndexedTriangles");
    EXPECT_EQ(draw.count, 9);
    const std::vector<uint32_t> indices = draw.IndexValues();
    // The recorded index data may be longer than the draw's count, so the first nine values alone
    // are compared. The triples simply slide along by one vertex; neighbouring triangles therefore
    // wind in opposite directions.
    ASSERT_GE(indices.size(), 9u);
    EXPECT_EQ(std::vector<uint32_t>(indices.begin(), indices.begin() + 9),
              (std::vector<uint32_t>{0, 1, 2, 1, 2, 3, 2, 3, 4}));
}

TEST_F(ShapeMeshDrawTest, ATriangleListDrawsItsVerticesWithTheVertexColourShader) {
    ShapeMesh mesh;
    mesh.PushTriangle({1, 2}, {3, 4}, {5, 6}, {1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f});
    mesh.Draw();
    ASSERT_EQ(Draws().size(), 1u);
    const RecordedDraw& draw = Draws()[0];
    EXPECT_EQ(draw.primitive, "Triangles");
    EXPECT_EQ(draw.count, 3);
    EXPECT_EQ(draw.shaderName, "color2.bin");
    ASSERT_EQ(draw.vertices.size(), 36u);
    // With 12 bytes a vertex spans three floats, so float 4 is the y of the second vertex. Bytes
    // 32 to 35 below are the colour of the third one: 2 * 12 + 8 = 32.
    EXPECT_EQ(draw.VertexFloats()[0], 1.0f);
    EXPECT_EQ(draw.VertexFloats()[4], 4.0f);
    // Colour bytes red, green, blue, alpha after the position.
    EXPECT_EQ(std::vector<uint8_t>(draw.vertices.begin() + 32, draw.vertices.begin() + 36),
              (std::vector<uint8_t>{0, 0, 255, 127}));
    ASSERT_EQ(draw.arrays.size(), 2u);
    // The two arrays share one interleaved buffer, hence the equal stride. The one at offset 8
    // reads colour bytes, the other position floats of 4 bytes.
    for (const TVertexAttribute& array : draw.arrays) {
        EXPECT_EQ(array.stride, 12);
        EXPECT_EQ(array.offset == 8 ? 1 : 4, array.componentBytes) << "offset " << array.offset;
    }
}

// Straight colours blend by their alpha; the renderer's premultiplied blend
// is back for the next draw.
TEST_F(ShapeMeshDrawTest, DrawsWithSourceAlphaBlendAndPutsTheRenderersBlendBack) {
    Strip(3).Draw();
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_EQ(Draws()[0].blend,
              (std::array<int32_t, 4>{kBlendSrcAlpha, kBlendOneMinusSrcAlpha, kBlendOne, kBlendOneMinusSrcAlpha}));
    // An ordinary renderer draw after the mesh shows whether the blend was restored; a leftover
    // source alpha factor would darken its already premultiplied colour.
    renderer->FillRect(TRect(0, 0, 4, 4), 0xFF, 0.5f);
    EXPECT_EQ(Draws().back().blend[0], kBlendOne);
    EXPECT_EQ(Draws().back().blend[1], kBlendOneMinusSrcAlpha);
}

TEST_F(ShapeMeshDrawTest, AMeshBeyondTheVertexCapIsRefused) {
    ShapeMesh mesh;
    for (int i = 0; i < 4; ++i)
        mesh.Push({double(i), 0}, kWhite);
    // Doubling reaches the limit quickly. It lands on it exactly only if the limit is 4 times a
    // power of two, which the ASSERT after the loop checks. The copy keeps the source fixed while
    // the mesh grows.
    while (mesh.Count() < ShapeMesh::kMaxDrawVertices) {
        const ShapeMesh copy = mesh;
        mesh.Append(copy);
    }
    mesh.Push({1, 1}, kWhite);
    ASSERT_EQ(mesh.Count(), ShapeMesh::kMaxDrawVertices + 1);
    mesh.Draw();
    EXPECT_TRUE(Draws().empty());
    // The refusal is silent: nothing is drawn and no device error is recorded, so a caller that
    // may exceed the limit has to look at Count itself.
    EXPECT_TRUE(graphics->GetErrors().empty());
}

// A jump starts a separate piece within one strip. Repeating the last vertex and the next one
// makes the triangles in between flat, so nothing shows there: 2 vertices, then 1 repeat and 2
// copies of the new one, make 5.
TEST(ShapeMesh, JumpThenOnePushInAStripAddsThreeVertices) {
    ShapeMesh strip = Strip(2);
    strip.Jump();
    strip.Push({7, 8}, kWhite);
    ASSERT_EQ(strip.Count(), 5);
    EXPECT_EQ(strip.GetVertex(2), strip.GetVertex(1)) << "the last vertex repeated";
    EXPECT_EQ(strip.GetVertex(3), (ShapePoint{7, 8}));
    EXPECT_EQ(strip.GetVertex(4), (ShapePoint{7, 8})) << "the new vertex repeated";
    // The jump is used up by the first push after it, so this vertex goes in once.
    strip.Push({9, 9}, kWhite);
    EXPECT_EQ(strip.Count(), 6) << "one jump doubles one vertex";

    ShapeMesh triangles;
    triangles.Push({1, 1}, kWhite);
    triangles.Jump();
    triangles.Push({2, 2}, kWhite);
    EXPECT_EQ(triangles.Count(), 2) << "no jumps in a triangle list";
}

TEST(ShapeMesh, AppendJoinsLikeModesAndTurnsStripsIntoTriangles) {
    struct Case {
        const char* name;
        ShapeMesh::Mode target;
        ShapeMesh source;
        int64_t added;
    };
    ShapeMesh twoTriangles;
    twoTriangles.PushQuad({0, 0}, {1, 0}, {0, 1}, {1, 1}, kWhite, kWhite, kWhite, kWhite);
    const Case cases[] = {
        {"strip of 2 into triangles", ShapeMesh::kTriangles, Strip(2), 0},
        {"strip of 3 into triangles", ShapeMesh::kTriangles, Strip(3), 3},
        {"strip of 5 into triangles", ShapeMesh::kTriangles, Strip(5), 9},
        {"triangles into a strip", ShapeMesh::kStrip, twoTriangles, 0},
        {"strip into a strip", ShapeMesh::kStrip, Strip(4), 4},
        {"triangles into triangles", ShapeMesh::kTriangles, twoTriangles, 6},
    };
    for (const Case& c : cases) {
        ShapeMesh target(c.target);
        // One vertex is there beforehand, so the expected 1 + added also shows that Append keeps
        // it, even when the source contributes nothing.
        target.Push({9, 9}, kWhite);
        target.Append(c.source);
        EXPECT_EQ(target.Count(), 1 + c.added) << c.name;
    }
    ShapeMesh target;
    target.Append(Strip(4));
    // Triangle k takes the strip vertices k, k + 1 and k + 2, so the inner vertices are stored
    // more than once.
    for (int64_t k = 0; k < 2; ++k)
        for (int64_t i = 0; i < 3; ++i)
            EXPECT_EQ(target.GetVertex(3 * k + i), Strip(4).GetVertex(k + i)) << "triangle " << k;
}

TEST(ShapeMesh, AVertexReadsBackWhatWasPushed) {
    ShapeMesh mesh;
    mesh.Push({10.25, -3.5}, {0.7f, 0.7f, 0.7f, 1.0f});
    // Keeps the colour channels and sets alpha to 0, so a fade runs from opaque to transparent
    // without a shift in hue.
    mesh.PushTransparent({1, 2}, {1.0f, 0.5f, 0.0f, 1.0f});
    EXPECT_EQ(mesh.GetVertex(0), (ShapePoint{10.25, -3.5}));
    EXPECT_EQ(mesh.GetColor(0), (ShapeColor{178 / 255.0f, 178 / 255.0f, 178 / 255.0f, 1.0f}));
    EXPECT_EQ(mesh.GetColor(1), (ShapeColor{1.0f, 127 / 255.0f, 0.0f, 0.0f}));
    EXPECT_EQ(mesh.GetVertexFromEnd(-1), (ShapePoint{1, 2}));
    // Offsets from the end are clamped: -10 stops at the first vertex and 5 at the last. This
    // holds for a mesh with vertices, as here.
    EXPECT_EQ(mesh.GetVertexFromEnd(-10), (ShapePoint{10.25, -3.5})) << "kept within the mesh";
    EXPECT_EQ(mesh.GetVertexFromEnd(5), (ShapePoint{1, 2}));
    ShapeVertex vertex{1.0f, 2.0f, 0xAABBCCDDu};
    EXPECT_EQ(*static_cast<float*>(VertexComponentAddress(vertex, 1)), 2.0f);
    EXPECT_EQ(*static_cast<uint32_t*>(VertexComponentAddress(vertex, 2)), 0xAABBCCDDu);
}

TEST(ShapeMesh, ClipByLineKeepsWhatLiesAwayFromOut) {
    struct Case {
        const char* name;
        ShapePoint k1, k2, out;
        double keptArea;
        int64_t vertices;
    };
    // The triangle (0, 0), (10, 0), (0, 10), area 50.
    const Case cases[] = {
        {"knife misses it", {20, 0}, {20, 10}, {30, 0}, 50.0, 3},
        {"all on the cut side", {20, 0}, {20, 10}, {0, 0}, 0.0, 3},
        {"one corner cut away", {5, -1}, {5, 11}, {10, 0}, 50.0 - 12.5, 6},
        {"one corner kept", {5, -1}, {5, 11}, {0, 0}, 12.5, 3},
    };
    // The knife x = 5 meets the triangle at (5, 0) and (5, 5), which makes a corner of 5 * 5 / 2 =
    // 12.5. Without it a quad remains, stored as two triangles or 6 vertices. A triangle wholly on
    // the cut side keeps its 3 vertices but collapses to no area, so Count does not tell whether
    // anything is visible.
    for (const Case& c : cases) {
        ShapeMesh mesh;
        mesh.PushTriangle({0, 0}, {10, 0}, {0, 10}, kWhite, kWhite, {0, 0, 0, 1});
        mesh.ClipByLine(c.k1, c.k2, c.out);
        EXPECT_NEAR(MeshArea(mesh), c.keptArea, 1e-9) << c.name;
        EXPECT_EQ(mesh.Count(), c.vertices) << c.name;
    }
}

TEST(ShapeMesh, ACutTakesItsColourAlongTheEdge) {
    ShapeMesh mesh;
    mesh.PushTriangle({0, 0}, {10, 0}, {0, 10}, {0, 0, 0, 1}, {1, 1, 1, 1}, {0, 0, 0, 1});
    // Black at x = 0 and white at x = 10 give 0.5 at x = 5. Packing truncates that to 127 / 255,
    // hence the tolerance of one colour level.
    mesh.ClipByLine({5, -1}, {5, 11}, {10, 0});
    // The cut on the bottom edge lies half way between black and white.
    for (int64_t i = 0; i < mesh.Count(); ++i)
        if (mesh.GetVertex(i) == ShapePoint{5, 0}) EXPECT_NEAR(mesh.GetColor(i).r, 0.5f, 1.0f / 255);
}

// Knives across a fan of pieces split several of them each: every part of
// the triangle inside any knife arrives, checked on a grid of sample points.
TEST(ShapeMesh, ManyKnivesAcrossManyPiecesKeepEveryInsidePart) {
    ShapeMesh source;
    source.PushTriangle({0, 0}, {100, 0}, {50, 90}, kWhite, kWhite, kWhite);
    std::vector<ShapePoint> k1, k2, out;
    for (int i = 0; i < 10; ++i) {
        // Nearly parallel knives sweeping across, each keeping a thin band.
        const double x = 5.0 + 9.0 * i;
        k1.push_back({x, -10});
        k2.push_back({x + 3 + (i % 3), 100});
        out.push_back({x - 50, 40});
    }
    ShapeMesh target;
    // The null pointers stand for the knives' colours, so the cuts take theirs from the triangle's
    // edges.
    ShapeMesh::ClipByLines(source, target, k1.data(), k2.data(), out.data(), nullptr, nullptr, 10);
    // A point is in the triangle if the three triangles it forms with the edges add up to 100 * 90
    // / 2 = 4500; outside, the sum is larger, and 1e-6 allows for rounding. It then counts as kept
    // if at least one knife has it on the side opposite to out.
    const auto inside = [&](const ShapePoint& p) {
        // The sign of the cross product tells the side, so which sign means left does not matter
        // as long as the point and out are tested with the same knife.
        const auto side = [](const ShapePoint& x, const ShapePoint& a, const ShapePoint& b) {
            return (x.y - a.y) * (b.x - a.x) - (x.x - a.x) * (b.y - a.y) > 0.0;
        };
        if (shapetest::TriangleArea({0, 0}, {100, 0}, p) + shapetest::TriangleArea({100, 0}, {50, 90}, p) +
                shapetest::TriangleArea({50, 90}, {0, 0}, p) >
            4500.0 + 1e-6)
            return false;
        for (size_t k = 0; k < k1.size(); ++k)
            if (side(p, k1[k], k2[k]) != side(out[k], k1[k], k2[k])) return true;
        return false;
    };
    // Sums the cells of 0.25 by 0.25, 0.0625 each, whose centres are inside. Cells cut by an edge
    // count fully or not at all, which the tolerance of one percent absorbs.
    double sampled = 0.0;
    const double step = 0.25;
    for (double y = step / 2; y < 90; y += step)
        for (double x = step / 2; x < 100; x += step)
            if (inside({x, y})) sampled += step * step;
    EXPECT_NEAR(MeshArea(target), sampled, sampled * 0.01);
}

TEST(ShapeMesh, AKnifeWithColoursColoursTheCutsWithinIt) {
    ClipPiece triangle;
    triangle.points[0] = {0, 0}, triangle.points[1] = {10, 0}, triangle.points[2] = {0, 10};
    triangle.colors[0] = triangle.colors[1] = triangle.colors[2] = kWhite;
    triangle.count = 3;
    const ShapeColor red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    ClipPieces pieces;
    // The outer piece is the one on the side of out, here the corner at (10, 0) with 3 points, and
    // the inner one is the quad that is left. With red at the knife's start and blue at its end,
    // the cut at (5, 0), half way from y = -10 to 10, gets half of each, although the triangle
    // itself is white.
    EXPECT_EQ(ClipTriangle(triangle, pieces, {5, -10}, {5, 10}, {10, 0}, &red, &blue), 1);
    EXPECT_EQ(pieces.outer.count, 3);
    EXPECT_EQ(pieces.inner.count, 4);
    // The cut at (5, 0) lies half way along the knife.
    EXPECT_EQ(pieces.outer.points[1], (ShapePoint{5, 0}));
    EXPECT_NEAR(pieces.outer.colors[1].r, 0.5f, 1e-6);
    EXPECT_NEAR(pieces.outer.colors[1].b, 0.5f, 1e-6);
}

} // namespace
