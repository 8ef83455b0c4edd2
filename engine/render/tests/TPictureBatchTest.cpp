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
    return reinterpret_cast<TTexture*>(uintptr_t(0x1000) * uintptr_t(index + 1));
}

TPictureBatch::Kind KindOf(int texture, float red = 1.0f, bool additive = false) {
    TPictureBatch::Kind kind;
    kind.texture = FakeTexture(texture);
    kind.color = {red, 1.0f, 1.0f, 1.0f};
    kind.additive = additive;
    return kind;
}

struct Quad {
    int texture;
    float x, y, width, height;
};

// The quad's corners; its u carries its index, so the arranged order can be read back.
void AddQuad(TPictureBatch& batch, const Quad& quad, int index) {
    const float x1 = quad.x + quad.width, y1 = quad.y + quad.height, tag = float(index);
    const float corners[16] = {quad.x, quad.y, tag, 0, x1,     quad.y, tag, 0,
                               x1,     y1,     tag, 1, quad.x, y1,     tag, 1};
    batch.Add(KindOf(quad.texture), corners);
}

// Each draw as "texture x count", in order.
std::vector<std::string> DrawsOf(TPictureBatch& batch, bool mayReorder) {
    batch.Arrange(mayReorder);
    std::vector<std::string> out;
    for (const TPictureBatch::Draw& draw : batch.Draws()) {
        int texture = 0;
        while (FakeTexture(texture) != batch.KindAt(draw.kind).texture)
            ++texture;
        out.push_back(std::to_string(texture) + "x" + std::to_string(draw.quadCount));
    }
    return out;
}

TEST(TPictureBatchTest, DrawsFollowFromWhereTheQuadsLie) {
    const float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* what;
        std::vector<Quad> quads;
        bool mayReorder;
        std::vector<std::string> draws;
    };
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

TEST(TPictureBatchTest, KindsTellTexturesColoursAndBlendsApart) {
    TPictureBatch batch;
    const float quad[16] = {0, 0, 0, 0, 8, 0, 1, 0, 8, 8, 1, 1, 0, 8, 0, 1};
    batch.Add(KindOf(0), quad);
    batch.Add(KindOf(0, 0.5f), quad);
    batch.Add(KindOf(0, 1.0f, true), quad);
    batch.Add(KindOf(1), quad);
    batch.Add(KindOf(0), quad);
    batch.Arrange(true);
    EXPECT_EQ(batch.Draws().size(), 5u) << "all at one place: nothing may move";
    EXPECT_TRUE(batch.Samples(FakeTexture(1)));
    EXPECT_FALSE(batch.Samples(FakeTexture(2)));
    batch.Clear();
    EXPECT_EQ(batch.QuadCount(), 0);
    EXPECT_FALSE(batch.Samples(FakeTexture(1))) << "a cleared batch samples nothing";
}

bool Overlap(const Quad& a, const Quad& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Random scenes, dense enough for long chains of overlaps and for crowded
// grid cells: every quad comes out once, in a draw of its own texture, and
// every overlapping pair in the order it was added.
TEST(TPictureBatchTest, OverlappingQuadsStayInOrderInRandomScenes) {
    std::mt19937 random(7);
    for (int scene = 0; scene < 40; ++scene) {
        const int count = 50 + int(random() % 400), textures = 1 + int(random() % 12);
        const float area = float(40 + random() % 400);
        std::vector<Quad> quads;
        TPictureBatch batch;
        for (int i = 0; i < count; ++i) {
            const float size = float(1 + random() % 40) * (random() % 20 == 0 ? 8.0f : 1.0f);
            quads.push_back({int(random() % unsigned(textures)), float(random() % unsigned(area)) - 10.0f,
                             float(random() % unsigned(area)) - 10.0f, size, float(1 + random() % 40)});
            AddQuad(batch, quads.back(), i);
        }
        const std::vector<float>& vertices = batch.Arrange(true);
        std::vector<int> position(size_t(count), -1);
        int at = 0;
        for (const TPictureBatch::Draw& draw : batch.Draws())
            for (int q = draw.firstQuad; q < draw.firstQuad + draw.quadCount; ++q, ++at) {
                const int index = int(vertices[size_t(q) * 16 + 2]);
                ASSERT_EQ(position[size_t(index)], -1) << "scene " << scene << ": quad " << index << " twice";
                position[size_t(index)] = at;
                EXPECT_EQ(batch.KindAt(draw.kind).texture, FakeTexture(quads[size_t(index)].texture));
            }
        ASSERT_EQ(at, count) << "scene " << scene;
        for (int i = 0; i < count; ++i)
            for (int j = i + 1; j < count; ++j)
                if (Overlap(quads[size_t(i)], quads[size_t(j)]))
                    ASSERT_LT(position[size_t(i)], position[size_t(j)])
                        << "scene " << scene << ": quads " << i << " and " << j << " overlap";
    }
}

} // namespace
