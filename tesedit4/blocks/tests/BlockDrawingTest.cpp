// The canvas's drawing helpers: type colours, the case-blind search of the
// filters, the nine-patch pieces, and the curve cache that tessellates a
// wire only when its ends, colour or width changed.

#include "blocks/BlockDrawing.h"
#include "blocks/LinkCurveCache.h"
#include "render/shapes/ShapeMesh.h"

#include <gtest/gtest.h>

namespace {

TEST(BlockDrawing, PinColoursComeFromTheTableAndBlackPastIt) {
    EXPECT_EQ(PinTypeColour(11), (PinColour{0.93f, 0.0f, 0.78f, 1.0f}));
    EXPECT_EQ(PinTypeColour(2), (PinColour{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(PinTypeColour(24), (PinColour{}));
    EXPECT_EQ(PinTypeColour(200), (PinColour{}));
    // White packs to all bytes set; red sits in the low byte.
    EXPECT_EQ(PackPinColour(PinTypeColour(2)), 0xFFFFFFu);
    EXPECT_EQ(PackPinColour(PinTypeColour(4)), uint32_t(uint8_t(0.57f * 255.0f)));
}

TEST(BlockDrawing, FindNoCaseComparesInLowerCase) {
    struct Case {
        const char* text;
        const char* pattern;
        int32_t at;
    };
    const Case cases[] = {{"getVECtorLength", "vector", 3}, {"getVECtorLength", "", -1}, {"", "a", -1},
                          {"SetPosition", "pos", 3},         {"abc", "abcd", -1},       {"aBab", "ab", 0}};
    for (const Case& c : cases) EXPECT_EQ(FindNoCase(c.text, c.pattern), c.at) << c.text << " / " << c.pattern;
}

TEST(BlockDrawing, NinePatchCornersKeepTheirScaledSize) {
    // A 64 × 64 picture with corners 16, 16, 23, 23.
    const NinePatchCorners corners{16, 16, 23, 23};
    const auto wide = NinePatchPieces(64, 64, corners, {10, 20, 200, 100}, 1.0f);
    EXPECT_EQ(wide[0].dest, (FrameRect{10, 20, 16, 16}));
    EXPECT_EQ(wide[4].source, (FrameRect{16, 16, 25, 25}));
    EXPECT_EQ(wide[8].dest, (FrameRect{187, 97, 23, 23})) << "the far corner ends at the rectangle's end";
    const auto doubled = NinePatchPieces(64, 64, corners, {0, 0, 200, 100}, 2.0f);
    EXPECT_EQ(doubled[0].dest.w, 32.0f);
    EXPECT_EQ(doubled[2].dest.x, 200.0f - 46.0f);
    // Narrower than both corners: the right column starts w - l from the
    // end, the middle is empty.
    const auto narrow = NinePatchPieces(64, 64, corners, {0, 0, 30, 100}, 1.0f);
    EXPECT_EQ(narrow[2].dest.x, 16.0f);
    EXPECT_EQ(narrow[1].dest.w, 0.0f);
}

CurveKey Wire(int32_t x1, int32_t y1, int32_t x2, int32_t y2, float red = 1.0f, float scale = 1.0f) {
    return {x1, y1, x2, y2, red, 0.5f, 0.0f, scale};
}

TEST(LinkCurves, UnchangedWiresAreNotTessellatedAgain) {
    LinkCurveCache cache;
    const CurveKey wires[] = {Wire(0, 0, 100, 50), Wire(10, 10, 300, 10), Wire(400, 80, 20, 200)};
    cache.BeginFrame();
    for (const CurveKey& wire : wires)
        cache.DrawCachedCurve(wire, false);
    EXPECT_EQ(cache.Builds(), 3);
    for (size_t i = 0; i < 3; ++i) EXPECT_GT(cache.Mesh(i).Count(), 0);
    cache.BeginFrame();
    for (const CurveKey& wire : wires)
        cache.DrawCachedCurve(wire, false);
    EXPECT_EQ(cache.Builds(), 3) << "the second frame builds nothing";
    // A moved block: only the wire ending at it is built again.
    cache.BeginFrame();
    cache.DrawCachedCurve(wires[0], false);
    cache.DrawCachedCurve(Wire(10, 10, 320, 30), false);
    cache.DrawCachedCurve(wires[2], false);
    EXPECT_EQ(cache.Builds(), 4);
    // A shorter frame leaves the surplus slot for later.
    cache.BeginFrame();
    cache.DrawCachedCurve(wires[0], false);
    EXPECT_EQ(cache.Slots(), 3u);
}

TEST(LinkCurves, ARetypedOrRescaledWireIsBuiltInItsNewLook) {
    LinkCurveCache cache;
    cache.BeginFrame();
    cache.DrawCachedCurve(Wire(0, 0, 100, 50, 1.0f), false);
    const ShapeColor before = cache.Mesh(0).GetColor(0);
    cache.BeginFrame();
    cache.DrawCachedCurve(Wire(0, 0, 100, 50, 0.0f), false);
    EXPECT_EQ(cache.Builds(), 2);
    EXPECT_NE(cache.Mesh(0).GetColor(0).r, before.r) << "the new colour shows at once";
    cache.BeginFrame();
    cache.DrawCachedCurve(Wire(0, 0, 100, 50, 0.0f, 2.0f), false);
    EXPECT_EQ(cache.Builds(), 3);
}

TEST(LinkCurves, AWireEndingLeftOfItsStartStillLeavesToTheRight) {
    ShapeMesh mesh;
    BuildConnectionCurve(300, 100, 50, 100, mesh, 1, 1, 1, 1.0f);
    ASSERT_GT(mesh.Count(), 0);
    double right = 0.0;
    for (int64_t i = 0; i < mesh.Count(); ++i) right = std::max(right, mesh.GetVertex(i).x);
    EXPECT_GT(right, 310.0);
}

} // namespace
