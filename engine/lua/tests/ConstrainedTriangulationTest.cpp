// The constrained Delaunay triangulation: it covers exactly the even-odd area
// of its rings, keeps every ring edge, is Delaunay away from the rings, and
// refuses crossing rings and coordinates it cannot decide exactly.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "RandomPolygons.h"
#include "lua/geometry/ConstrainedTriangulation.h"

namespace {

using random_polygons::TArea;

// Twice the covered area; every triangle must be counter-clockwise in the
// y-up sense of Orient and of positive area.
int64_t TwiceArea(const std::vector<TTriangleCorners>& triangles) {
    int64_t sum = 0;
    for (const TTriangleCorners& t : triangles) {
        // For a counter-clockwise triangle Orient is twice its area. Staying with the doubled
        // value keeps the sums whole numbers, as a single area may end in one half.
        const TWideInt twice = Orient(t[0], t[1], t[2]);
        EXPECT_GT(twice, 0);
        sum += static_cast<int64_t>(twice);
    }
    return sum;
}

// Shoelace sum over the ring, with the last corner joined to the first. The factors are widened
// before multiplying so the products do not overflow int, and the sign is dropped because a ring
// may run either way round. kHole has side 40 and gives 3200.
int64_t TwiceRingArea(const TPointList& ring) {
    int64_t sum = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const wxPoint &a = ring[i], &b = ring[(i + 1) % ring.size()];
        sum += int64_t(a.x) * b.y - int64_t(b.x) * a.y;
    }
    return sum < 0 ? -sum : sum;
}

eTriangulation Triangulate(const std::vector<TPointList>& rings, std::vector<TTriangleCorners>& out,
                           const TPointList& inner = {}) {
    // Only pointers to the caller's rings are passed on, so the rings must stay in place for the
    // length of the call.
    std::vector<const TPointList*> pointers;
    for (const TPointList& ring : rings)
        pointers.push_back(&ring);
    return TriangulateRings(pointers, inner, out);
}

// The triangle's centroid, tested exactly on rings scaled by three.
bool CentroidInside(const TTriangleCorners& t, const std::vector<TPointList>& rings) {
    // The centroid is the corner sum divided by three; scaling the rings by three avoids the
    // division. For (0, 0), (100, 0), (100, 100) the point (200, 100) is tested against a square
    // of side 300.
    TPtrList scaled;
    for (const TPointList& ring : rings) {
        TPointList copy;
        for (const wxPoint& p : ring)
            copy.emplace_back(3 * p.x, 3 * p.y);
        scaled.AppendCopy(copy);
    }
    return IsPointInsidePolygons(wxPoint(t[0].x + t[1].x + t[2].x, t[0].y + t[1].y + t[2].y), scaled);
}

// Counts how many triangles use each edge. The two ends are ordered by key, so both directions of
// an edge share one entry: an edge between two triangles counts 2, one on the border 1.
std::map<std::pair<int64_t, int64_t>, int> EdgeUses(const std::vector<TTriangleCorners>& triangles) {
    std::map<std::pair<int64_t, int64_t>, int> uses;
    // Packs x into the upper and y into the lower 32 bits. The cast to unsigned keeps a negative y
    // from spreading its sign into the bits of x.
    auto key = [](const wxPoint& p) { return (int64_t(p.x) << 32) ^ uint32_t(p.y); };
    for (const TTriangleCorners& t : triangles)
        for (int i = 0; i < 3; ++i) {
            const int64_t a = key(t[i]), b = key(t[(i + 1) % 3]);
            ++uses[{std::min(a, b), std::max(a, b)}];
        }
    return uses;
}

// Three nested squares of side 100, 40 and 20 that do not touch. Their doubled areas are 20000,
// 3200 and 800.
const TPointList kOuter{{0, 0}, {100, 0}, {100, 100}, {0, 100}};
const TPointList kHole{{30, 30}, {70, 30}, {70, 70}, {30, 70}};
const TPointList kIsland{{40, 40}, {60, 40}, {60, 60}, {40, 60}};

TEST(ConstrainedTriangulationTest, CoversTheEvenOddArea) {
    // By the even-odd rule each deeper ring flips between filled and empty, so the island is added
    // back. The hole that touches the corner (0, 0) has the doubled area 20 * 20 - 10 * 10 = 300.
    // It shares only a point with the outer ring, which is not a crossing.
    struct Case {
        std::vector<TPointList> rings;
        int64_t twiceArea;
        const char* what;
    } cases[] = {
        {{kOuter}, 20000, "square"},
        {{kOuter, kHole}, 20000 - 3200, "square with a hole"},
        {{kOuter, kHole, kIsland}, 20000 - 3200 + 800, "island inside the hole"},
        {{{{0, 0}, {50, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 50}}}, 20000, "collinear corners"},
        {{kOuter, {{0, 0}, {20, 10}, {10, 20}}}, 20000 - 300, "hole touching a corner"},
    };
    for (const Case& c : cases) {
        std::vector<TTriangleCorners> triangles;
        ASSERT_EQ(Triangulate(c.rings, triangles), eTriangulation::Done) << c.what;
        EXPECT_EQ(TwiceArea(triangles), c.twiceArea) << c.what;
        for (const TTriangleCorners& t : triangles)
            EXPECT_TRUE(CentroidInside(t, c.rings)) << c.what;
    }
}

TEST(ConstrainedTriangulationTest, KeepsANarrowRingEdge) {
    // Without the constraint the Delaunay triangulation would cut the notch
    // with the edge (0, 0) - (100, 0).
    const TPointList notch{{0, 0}, {50, 2}, {100, 0}, {100, 50}, {0, 50}};
    std::vector<TTriangleCorners> triangles;
    ASSERT_EQ(Triangulate({notch}, triangles), eTriangulation::Done);
    EXPECT_EQ(TwiceArea(triangles), TwiceRingArea(notch));
    auto uses = EdgeUses(triangles);
    auto key = [](const wxPoint& p) { return (int64_t(p.x) << 32) ^ uint32_t(p.y); };
    // The pair must be in the order EdgeUses stores, smaller key first. That holds here without
    // sorting because the key of (0, 0) is 0.
    EXPECT_EQ(uses.count({key({0, 0}), key({50, 2})}), 1u);
    EXPECT_EQ(uses.count({key({0, 0}), key({100, 0})}), 0u);
}

TEST(ConstrainedTriangulationTest, RefusesWhatItCannotDecide) {
    std::vector<TTriangleCorners> triangles;
    // A bow tie: the edge (0, 0) - (10, 10) meets (10, 0) - (0, 10) at (5, 5), inside both.
    EXPECT_EQ(Triangulate({{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}, triangles), eTriangulation::CrossingEdges);
    EXPECT_TRUE(triangles.empty());
    // Here two different rings cross: the second starts at x = -10 and passes the left side of the
    // square at (0, 50).
    EXPECT_EQ(Triangulate({kOuter, {{-10, 50}, {50, 50}, {50, 60}}}, triangles),
              eTriangulation::CrossingEdges);
    EXPECT_EQ(Triangulate({{{0, 0}, {kTriangulationCoordinateLimit + 1, 0}, {0, 5}}}, triangles),
              eTriangulation::OutOfRange);
}

TEST(ConstrainedTriangulationTest, DegenerateInputGivesNoTriangles) {
    std::vector<TTriangleCorners> triangles;
    // An input that encloses no area is not an error: corners on one line, a single repeated point
    // and an empty ring list all report Done with an empty result.
    EXPECT_EQ(Triangulate({{{0, 0}, {5, 5}, {10, 10}}}, triangles), eTriangulation::Done);
    EXPECT_TRUE(triangles.empty());
    EXPECT_EQ(Triangulate({{{3, 3}, {3, 3}, {3, 3}}}, triangles), eTriangulation::Done);
    EXPECT_TRUE(triangles.empty());
    EXPECT_EQ(Triangulate({}, triangles), eTriangulation::Done);
    EXPECT_TRUE(triangles.empty());
    // The ring repeats (10, 0) and also names its first corner again at the end. What remains is a
    // triangle with legs of 10, doubled area 100.
    EXPECT_EQ(Triangulate({{{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 0}}}, triangles), eTriangulation::Done);
    EXPECT_EQ(TwiceArea(triangles), 100) << "repeated corners are merged";
}

TEST(ConstrainedTriangulationTest, InnerPointsAreCornersAndTheResultIsDelaunay) {
    // The fixed seed gives the same sequence on each run, so a failing round can be repeated.
    std::mt19937 rng(7);
    // The range 1 to 99 keeps the points strictly inside the square, never on its border. The same
    // point may be drawn twice.
    std::uniform_int_distribution<int> coordinate(1, 99);
    for (int round = 0; round < 50; ++round) {
        TPointList inner;
        for (int i = 0; i < 30; ++i)
            inner.emplace_back(coordinate(rng), coordinate(rng));
        std::vector<TTriangleCorners> triangles;
        ASSERT_EQ(Triangulate({kOuter}, triangles, inner), eTriangulation::Done);
        EXPECT_EQ(TwiceArea(triangles), 20000);
        // No corner lies strictly inside another triangle's circumcircle.
        std::vector<wxPoint> corners(kOuter.begin(), kOuter.end());
        corners.insert(corners.end(), inner.begin(), inner.end());
        for (const TTriangleCorners& t : triangles)
            for (const wxPoint& p : corners)
                ASSERT_LE(InCircle(t[0].x, t[0].y, t[1].x, t[1].y, t[2].x, t[2].y, p.x, p.y), 0) << round;
        auto uses = EdgeUses(triangles);
        size_t cornersUsed = 0;
        for (const wxPoint& p : inner)
            cornersUsed += std::any_of(triangles.begin(), triangles.end(), [&](const TTriangleCorners& t) {
                return t[0] == p || t[1] == p || t[2] == p;
            });
        EXPECT_EQ(cornersUsed, inner.size());
    }
}

TEST(ConstrainedTriangulationTest, RandomAreasWithHoles) {
    std::mt19937 rng(11);
    for (int round = 0; round < 300; ++round) {
        // The two arguments change together: round % 4 of 0, 1, 2, 3 comes with 1, 20, 1, 20.
        const TArea area = random_polygons::RandomArea(rng, round % 4, round % 2 ? 20 : 1);
        std::vector<TPointList> rings{area.outer};
        rings.insert(rings.end(), area.holes.begin(), area.holes.end());
        std::vector<TTriangleCorners> triangles;
        ASSERT_EQ(Triangulate(rings, triangles), eTriangulation::Done) << round;
        // Subtracting the holes gives the even-odd area only if they lie inside the outer ring and
        // do not overlap one another.
        int64_t expected = TwiceRingArea(area.outer);
        for (const TPointList& hole : area.holes)
            expected -= TwiceRingArea(hole);
        EXPECT_EQ(TwiceArea(triangles), expected) << round;
        for (const TTriangleCorners& t : triangles)
            ASSERT_TRUE(CentroidInside(t, rings)) << round;
        // Every ring edge is an edge of exactly one triangle inside.
        auto uses = EdgeUses(triangles);
        auto key = [](const wxPoint& p) { return (int64_t(p.x) << 32) ^ uint32_t(p.y); };
        for (const TPointList& ring : rings)
            for (size_t i = 0; i < ring.size(); ++i) {
                const int64_t a = key(ring[i]), b = key(ring[(i + 1) % ring.size()]);
                // Looks for another corner of the same ring lying on this edge, by testing the
                // edge against the segment from p to p. Such a corner splits the edge into shorter
                // ones, so the whole edge cannot be expected among the triangles and is not
                // checked.
                const bool throughCorner = std::any_of(ring.begin(), ring.end(), [&](const wxPoint& p) {
                    return p != ring[i] && p != ring[(i + 1) % ring.size()] &&
                           random_polygons::SegmentsTouch(ring[i], ring[(i + 1) % ring.size()], p, p);
                });
                const std::pair<int64_t, int64_t> edge(std::min(a, b), std::max(a, b));
                // The lookup adds a missing edge with the count 0, so a lost ring edge fails here
                // too. A count of 2 would mean that both sides of the ring were filled.
                if (!throughCorner) EXPECT_EQ(uses[edge], 1) << round;
            }
    }
}

} // namespace
