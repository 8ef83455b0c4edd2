// The picture batch's arrangement: quads of one kind share draws, quads that
// overlap keep their order, and the result is checked against the plain
// pairwise rule on scenes of random quads.

#include "render/renderer/TPictureBatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// Stand-ins for page textures: only compared, never used.
TTexture* FakeTexture(int index) {
    // Adding 1 keeps index 0 from becoming a null pointer. The addresses point to no object, so
    // code under test must not dereference them.
    return reinterpret_cast<TTexture*>(uintptr_t(0x1000) * uintptr_t(index + 1));
}

// Fields not set here keep their defaults, so two kinds made with the same arguments count as the
// same kind.
TPictureBatch::Kind KindOf(int texture, bool additive = false) {
    TPictureBatch::Kind kind;
    kind.texture = FakeTexture(texture);
    kind.additive = additive;
    return kind;
}

constexpr float kWhite[4] = {1, 1, 1, 1};

struct Quad {
    int texture;
    float x, y, width, height;
};

// The quad's corners; its u carries its index, so the arranged order can be read back.
void AddQuad(TPictureBatch& batch, const Quad& quad, int index) {
    const float x1 = quad.x + quad.width, y1 = quad.y + quad.height, tag = float(index);
    // Four vertices of x, y, u, v, going round from the top left. The tag stands in u of all four,
    // so reading any one vertex identifies the quad; a float holds such small indexes exactly.
    const float corners[16] = {quad.x, quad.y, tag, 0, x1,     quad.y, tag, 0,
                               x1,     y1,     tag, 1, quad.x, y1,     tag, 1};
    batch.Add(KindOf(quad.texture), corners, kWhite);
}

// Each draw as "texture x count", in order.
std::vector<std::string> DrawsOf(TPictureBatch& batch, bool mayReorder) {
    // Arranging has to come first, since it decides the draws that are read below.
    batch.Arrange(mayReorder);
    std::vector<std::string> out;
    for (const TPictureBatch::Draw& draw : batch.Draws()) {
        // Turns the texture pointer back into its number by trying each in turn. The loop ends
        // only because every quad's texture came from FakeTexture.
        int texture = 0;
        while (FakeTexture(texture) != batch.KindAt(draw.kind).texture)
            ++texture;
        out.push_back(std::to_string(texture) + "x" + std::to_string(draw.quadCount));
    }
    return out;
}

TEST(TPictureBatchTest, DrawsFollowFromWhereTheQuadsLie) {
    // With x infinite, x + width is infinite too, so the quad has no usable extent. It has to be
    // treated as overlapping everything, and nothing may move across it.
    const float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::vector<Quad> quads;
        bool mayReorder;
        std::vector<std::string> draws;
    };
    // In the fifth case the third quad covers nothing and joins draw 0, and the fourth lies on it
    // and joins draw 1. The last lies on the second quad, which is in draw 1, so it needs a new
    // draw behind that one. In the infinite case the last quad may still join the infinite quad's
    // own draw, because it comes after it there too.
    const std::vector<Case> cases = {
        {"one kind is one draw", {{0, 0, 0, 8, 8}, {0, 0, 0, 8, 8}, {0, 50, 0, 8, 8}}, true, {"0x3"}},
        {"apart, alternating kinds gather",
         {{0, 0, 0, 8, 8}, {1, 20, 0, 8, 8}, {0, 40, 0, 8, 8}, {1, 60, 0, 8, 8}},
         true,
         {"0x2", "1x2"}},
        {"overlapping quads keep their order",
         {{0, 0, 0, 10, 10}, {1, 5, 5, 10, 10}, {0, 8, 8, 10, 10}},
         true,
         {"0x1", "1x1", "0x1"}},
        {"touching edges share no pixel",
         {{0, 0, 0, 10, 10}, {1, 10, 0, 10, 10}, {0, 0, 10, 10, 10}},
         true,
         {"0x2", "1x1"}},
        {"a quad joins the earliest draw after what it covers",
         {{0, 0, 0, 10, 10}, {1, 0, 0, 10, 10}, {0, 40, 0, 10, 10}, {1, 40, 0, 10, 10}, {0, 0, 0, 10, 10}},
         true,
         {"0x2", "1x2", "0x1"}},
        {"in drawn order only neighbours merge",
         {{0, 0, 0, 8, 8}, {0, 20, 0, 8, 8}, {1, 40, 0, 8, 8}, {0, 60, 0, 8, 8}},
         false,
         {"0x2", "1x1", "0x1"}},
        {"a quad without a finite box parts the quads around it",
         {{0, 0, 0, 8, 8}, {1, kInf, 0, 8, 8}, {0, 50, 0, 8, 8}, {1, 80, 0, 8, 8}},
         true,
         {"0x1", "1x2", "0x1"}},
    };
    for (const Case& c : cases) {
        TPictureBatch batch;
        for (size_t i = 0; i < c.quads.size(); ++i)
            AddQuad(batch, c.quads[i], int(i));
        EXPECT_EQ(DrawsOf(batch, c.mayReorder), c.draws) << c.what;
    }
}

// All four quads share the same corners, so each overlaps all those before it. The fourth has the
// first one's kind but cannot join it past the two in between, which leaves four draws.
TEST(TPictureBatchTest, KindsTellTexturesAndBlendsApart) {
    TPictureBatch batch;
    const float quad[16] = {0, 0, 0, 0, 8, 0, 1, 0, 8, 8, 1, 1, 0, 8, 0, 1};
    batch.Add(KindOf(0), quad, kWhite);
    batch.Add(KindOf(0, true), quad, kWhite);
    batch.Add(KindOf(1), quad, kWhite);
    batch.Add(KindOf(0), quad, kWhite);
    batch.Arrange(true);
    EXPECT_EQ(batch.Draws().size(), 4u) << "all at one place: nothing may move";
    EXPECT_TRUE(batch.Samples(FakeTexture(1)));
    EXPECT_FALSE(batch.Samples(FakeTexture(2)));
    // Clear has to drop the record of kinds along with the quads, or Samples would go on reporting
    // textures of the previous batch.
    batch.Clear();
    EXPECT_EQ(batch.QuadCount(), 0);
    EXPECT_FALSE(batch.Samples(FakeTexture(1))) << "a cleared batch samples nothing";
}

// A tint per object (a light map's) is the vertices' own: quads of one page
// share a draw whatever their colours, and each vertex carries its quad's.
TEST(TPictureBatchTest, ColoursRideInTheVertices) {
    TPictureBatch batch;
    const float reds[3] = {0.25f, 0.5f, 1.0f};
    for (int i = 0; i < 3; ++i) {
        // A spacing of 20 for a width of 8 keeps the quads apart, so only their colours could
        // split the draw.
        const float x = float(i) * 20;
        const float corners[16] = {x, 0, 0, 0, x + 8, 0, 1, 0, x + 8, 8, 1, 1, x, 8, 0, 1};
        const float color[4] = {reds[i], 0.1f, 0.2f, 0.75f};
        batch.Add(KindOf(0), corners, color);
    }
    const std::vector<float>& vertices = batch.Arrange(true);
    // Both sizes are asserted, not just expected, because the loop below indexes the vertices on
    // the strength of them.
    ASSERT_EQ(batch.Draws().size(), 1u);
    ASSERT_EQ(vertices.size(), size_t(3 * TPictureBatch::kQuadFloats));
    for (int q = 0; q < 3; ++q)
        for (int corner = 0; corner < 4; ++corner) {
            // A quad is four vertices in a row, each with its position at 0 and its colour from 4
            // to 7.
            const float* v = &vertices[size_t(q * TPictureBatch::kQuadFloats + corner * TPictureBatch::kVertexFloats)];
            // Corners 1 and 2 are the right-hand ones: for quad 2 they lie at 40 + 8 = 48.
            EXPECT_EQ(v[0], float(q) * 20 + (corner == 1 || corner == 2 ? 8 : 0)) << q << "/" << corner;
            EXPECT_EQ(v[4], reds[q]);
            EXPECT_EQ(v[5], 0.1f);
            EXPECT_EQ(v[6], 0.2f);
            EXPECT_EQ(v[7], 0.75f);
        }
}

// The comparisons are strict, so boxes that only touch do not overlap: one from 0 to 10 and one
// from 10 to 20 give false. This matches the rule that touching edges share no pixel.
bool Overlap(const Quad& a, const Quad& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Random scenes, dense enough for long chains of overlaps and for crowded
// grid cells: every quad comes out once, in a draw of its own texture, and
// every overlapping pair in the order it was added.
TEST(TPictureBatchTest, OverlappingQuadsStayInOrderInRandomScenes) {
    std::mt19937 random(7);
    for (int scene = 0; scene < 40; ++scene) {
        // Between 50 and 449 quads on 1 to 12 textures. Few textures make long draws, many make
        // long chains of order.
        const int count = 50 + int(random() % 400), textures = 1 + int(random() % 12);
        const float area = float(40 + random() % 400);
        std::vector<Quad> quads;
        TPictureBatch batch;
        for (int i = 0; i < count; ++i) {
            // About one quad in twenty is eight times as wide, up to 320, so that it overlaps many
            // others at once.
            const float size = float(1 + random() % 40) * (random() % 20 == 0 ? 8.0f : 1.0f);
            // Subtracting 10 puts some quads at negative coordinates, which the arrangement has to
            // handle as well.
            quads.push_back({int(random() % unsigned(textures)), float(random() % unsigned(area)) - 10.0f,
                             float(random() % unsigned(area)) - 10.0f, size, float(1 + random() % 40)});
            AddQuad(batch, quads.back(), i);
        }
        const std::vector<float>& vertices = batch.Arrange(true);
        // Maps a quad's index to its place in the arranged order; -1 marks one not seen yet.
        std::vector<int> position(size_t(count), -1);
        int at = 0;
        for (const TPictureBatch::Draw& draw : batch.Draws())
            for (int q = draw.firstQuad; q < draw.firstQuad + draw.quadCount; ++q, ++at) {
                // Offset 2 is u of the quad's first vertex, where AddQuad stored the index.
                const int index = int(vertices[size_t(q) * TPictureBatch::kQuadFloats + 2]);
                ASSERT_EQ(position[size_t(index)], -1) << "scene " << scene << ": quad " << index << " twice";
                position[size_t(index)] = at;
                EXPECT_EQ(batch.KindAt(draw.kind).texture, FakeTexture(quads[size_t(index)].texture));
            }
        // No index came twice, so reaching the full count proves that none is missing and that no
        // position is still -1 in the comparison below.
        ASSERT_EQ(at, count) << "scene " << scene;
        // Checks all pairs without any grid or shortcut, which keeps the rule independent of the
        // way the batch finds its overlaps.
        for (int i = 0; i < count; ++i)
            for (int j = i + 1; j < count; ++j)
                if (Overlap(quads[size_t(i)], quads[size_t(j)]))
                    ASSERT_LT(position[size_t(i)], position[size_t(j)])
                        << "scene " << scene << ": quads " << i << " and " << j << " overlap";
    }
}

} // namespace
