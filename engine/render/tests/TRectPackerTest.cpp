// The atlas rectangle packer: searches, placement splits, release merges,
// a randomised check against a pixel grid that no two live rectangles
// overlap and that every free rectangle is really free, and the free lists
// of many placements against a plain MaxRects split and prune.

#include "render/renderer/TRectPacker.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

namespace {

// The score a failed search leaves behind. Lower scores are better, so a real position beats it.
constexpr int32_t kWorst = std::numeric_limits<int32_t>::max();

// Init leaves a single free rectangle of the bin's size. An exact fit must count as a fit, and a
// width of 0 in the result means that nothing was found.
TEST(TRectPackerTest, AWholeBinFitsAndOneMoreColumnDoesNot) {
    TRectPacker packer;
    packer.Init(1024, 1024, false);
    int32_t s = 0, l = 0;
    EXPECT_EQ(packer.FindBestShortSide(1024, 1024, s, l), TRect(0, 0, 1024, 1024));
    EXPECT_EQ(packer.FindBestShortSide(1025, 1, s, l).width, 0);
}

TEST(TRectPackerTest, PlacingInACornerLeavesTheSpaceBelowThenRight) {
    TRectPacker packer;
    packer.Init(100, 80, false);
    packer.Place(TRect(0, 0, 30, 20));
    // Both parts keep their full extent, so they overlap in the area below and to the right of the
    // placed one: 30 to 100 across, 20 to 80 down. The comparison is of lists, so the order is
    // part of the expectation.
    EXPECT_EQ(packer.freeRects, (std::vector<TRect>{TRect(0, 20, 100, 60), TRect(30, 0, 70, 80)}));
    EXPECT_EQ(packer.usedRects, (std::vector<TRect>{TRect(0, 0, 30, 20)}));
}

TEST(TRectPackerTest, ReleaseMergesBackToTheWholeBin) {
    TRectPacker packer;
    packer.Init(100, 80, false);
    packer.Place(TRect(0, 0, 30, 20));
    // By the rule of MergeAlongEdge, the released 30 by 20 grows down into the free part below to
    // 30 by 80, then right into the other part to 100 by 80. The two old parts then lie within it
    // and have to go.
    packer.Release(TRect(0, 0, 30, 20));
    EXPECT_EQ(packer.freeRects, (std::vector<TRect>{TRect(0, 0, 100, 80)}));
    EXPECT_TRUE(packer.usedRects.empty());
}

TEST(TRectPackerTest, ReleaseOfTwoNeighboursRestoresTheBin) {
    TRectPacker packer;
    packer.Init(64, 64, false);
    const TRect a = packer.Insert(32, 64, kPackBestShortSide);
    const TRect b = packer.Insert(32, 64, kPackBestShortSide);
    ASSERT_EQ(a, TRect(0, 0, 32, 64));
    ASSERT_EQ(b, TRect(32, 0, 32, 64));
    // The two halves use up the bin, so the first release has no free neighbour to merge with and
    // the second has exactly one.
    EXPECT_TRUE(packer.freeRects.empty());
    packer.Release(a);
    EXPECT_EQ(packer.freeRects, (std::vector<TRect>{TRect(0, 0, 32, 64)}));
    packer.Release(b);
    EXPECT_EQ(packer.freeRects, (std::vector<TRect>{TRect(0, 0, 64, 64)}));
}

TEST(TRectPackerTest, ReleasingARectangleNeverPlacedFreesItsArea) {
    TRectPacker packer;
    packer.Init(64, 64, false);
    // Empties the free list as well, so at this point the bin offers no space at all. Release then
    // adds area without looking for a matching placement.
    packer.ClearLists();
    packer.Release(TRect(8, 8, 16, 16));
    EXPECT_EQ(packer.freeRects, (std::vector<TRect>{TRect(8, 8, 16, 16)}));
    EXPECT_EQ(packer.Insert(16, 16, kPackBottomLeft), TRect(8, 8, 16, 16));
}

TEST(TRectPackerTest, ReleasingAnEmptyRectangleBesideAFreeOneEnds) {
    // Merging the free rectangle with one of no height gives it back
    // unchanged, which must not count as a merge.
    TRectPacker packer;
    packer.Init(64, 64, false);
    packer.ClearLists();
    packer.Release(TRect(0, 10, 10, 10));
    // The empty rectangle lies along the top edge of the free one and is wider, so it meets the
    // conditions for a merge. A packer that merges until nothing changes would hang here if it
    // counted this one.
    packer.Release(TRect(0, 10, 20, 0));
    EXPECT_EQ(packer.LargestFreeRect(), TRect(0, 10, 10, 10));
}

TEST(TRectPackerTest, RotationFindsTheTurnedSize) {
    TRectPacker packer;
    packer.Init(10, 20, true);
    int32_t s = 0, l = 0;
    // The result carries the turned size, 10 by 20, which is how a caller learns that the
    // rectangle was rotated.
    EXPECT_EQ(packer.FindBestShortSide(20, 10, s, l), TRect(0, 0, 10, 20));
    // The flag is read at each search, so it can be changed after Init.
    packer.allowRotation = false;
    EXPECT_EQ(packer.FindBestShortSide(20, 10, s, l).width, 0);
}

TEST(TRectPackerTest, SearchRulesPickTheirBestFreeRectangle) {
    struct Case {
        const char* what;
        std::vector<TRect> free;
        int32_t rule;
        TRect expected;
    };
    // For a 10 by 10 request, the free 30 by 14 leaves 20 and 4 and the 30 by 12 leaves 20 and 2,
    // so the second wins the tie on the long side. Under the short-side rule 50 by 11 leaves 1 and
    // beats 12 by 12, which leaves 2; by area it is 550 against 144 and the choice turns round.
    const std::vector<Case> cases = {
        {"long side: equal long leftover, smaller short wins",
         {TRect(0, 0, 30, 14), TRect(100, 0, 30, 12)},
         kPackBestLongSide,
         TRect(100, 0, 10, 10)},
        {"long side: full tie, the earlier wins",
         {TRect(0, 0, 30, 12), TRect(100, 0, 30, 12)},
         kPackBestLongSide,
         TRect(0, 0, 10, 10)},
        {"short side", {TRect(0, 0, 50, 11), TRect(100, 0, 12, 12)}, kPackBestShortSide, TRect(0, 0, 10, 10)},
        {"area", {TRect(0, 0, 50, 11), TRect(100, 0, 12, 12)}, kPackBestArea, TRect(100, 0, 10, 10)},
        {"bottom-left: lowest top",
         {TRect(0, 20, 50, 50), TRect(60, 5, 50, 50)},
         kPackBottomLeft,
         TRect(60, 5, 10, 10)},
        {"bottom-left: then smallest x",
         {TRect(60, 5, 50, 50), TRect(0, 5, 50, 50)},
         kPackBottomLeft,
         TRect(0, 5, 10, 10)},
        {"contact: against the bin's edges",
         {TRect(50, 50, 50, 50), TRect(0, 0, 50, 50)},
         kPackContactPoint,
         TRect(0, 0, 10, 10)},
        {"unknown rule", {TRect(0, 0, 50, 50)}, 7, TRect()},
    };
    for (const Case& c : cases) {
        TRectPacker packer;
        packer.Init(200, 200, false);
        // Writing the free list directly sets up layouts that no placement has to produce. The
        // used list stays empty, so the contact rule can score only against the bin's edges: the
        // corner at 0, 0 touches two of them, the place at 50, 50 none.
        packer.freeRects = c.free;
        int32_t score1 = 0, score2 = 0;
        EXPECT_EQ(packer.FindPosition(10, 10, c.rule, score1, score2), c.expected) << c.what;
    }
}

TEST(TRectPackerTest, AMissLeavesBothScoresAtTheWorst) {
    TRectPacker packer;
    packer.Init(8, 8, false);
    // Zero would be an excellent score, so the test fails if a miss leaves the callers' variables
    // untouched.
    int32_t score1 = 0, score2 = 0;
    EXPECT_EQ(packer.FindPosition(9, 9, kPackBestArea, score1, score2).width, 0);
    EXPECT_EQ(score1, kWorst);
    EXPECT_EQ(score2, kWorst);
}

TEST(TRectPackerTest, InsertAllPlacesBestFirstAndStopsWhenNothingFits) {
    TRectPacker packer;
    packer.Init(64, 64, false);
    // All three sizes leave a short side of 0. The long side decides: 64 by 64 leaves 0 there and
    // the others 32, so the middle one goes first and fills the bin. InsertAll removes what it
    // places from the sizes, so the two left over tell the caller what did not fit.
    std::vector<wxSize> sizes = {wxSize(64, 32), wxSize(64, 64), wxSize(64, 32)};
    std::vector<TRect> placed;
    packer.InsertAll(sizes, placed, kPackBestShortSide);
    EXPECT_EQ(placed, (std::vector<TRect>{TRect(0, 0, 64, 64)}));
    EXPECT_EQ(sizes.size(), 2u);
    EXPECT_FLOAT_EQ(packer.GetOccupancy(), 1.0f);
}

// The first rectangle is stretched through the second and keeps its own extent along the shared
// edge, so that extent has to lie within the neighbour's. A width of 5 against 30 works; 40
// against 30 gives an empty rectangle, since part of the result would not be free.
TEST(TRectPackerTest, MergeAlongEdgeExtendsAcrossTheSharedEdge) {
    struct Case {
        TRect a, b, expected;
    };
    const std::vector<Case> cases = {
        {TRect(10, 20, 5, 5), TRect(0, 0, 30, 20), TRect(10, 0, 5, 25)}, // below
        {TRect(10, 0, 5, 5), TRect(0, 5, 30, 20), TRect(10, 0, 5, 25)},  // above
        {TRect(20, 10, 5, 5), TRect(0, 0, 20, 30), TRect(0, 10, 25, 5)}, // right
        {TRect(0, 10, 5, 5), TRect(5, 0, 20, 30), TRect(0, 10, 25, 5)},  // left
        {TRect(0, 0, 5, 5), TRect(10, 10, 5, 5), TRect()},               // apart
        {TRect(0, 20, 40, 5), TRect(0, 0, 30, 20), TRect()},             // wider than the neighbour
    };
    for (const Case& c : cases)
        EXPECT_EQ(MergeAlongEdge(c.a, c.b), c.expected) << c.a.x << "," << c.a.y;
}

// Random sizes in and out; after every step the used rectangles must not
// overlap and no free rectangle may cover a used pixel; after a placement
// no free rectangle lies within another.
TEST(TRectPackerTest, RandomInsertAndReleaseNeverOverlap) {
    constexpr int32_t kBin = 64;
    std::mt19937 random(12345);
    for (int32_t rule = 0; rule <= 4; ++rule) {
        TRectPacker packer;
        packer.Init(kBin, kBin, false);
        std::vector<TRect> live;
        for (int step = 0; step < 400; ++step) {
            // Roughly one step in three releases once something is live, so the bin fills up while
            // space keeps returning in odd shapes.
            const bool release = !live.empty() && random() % 3 == 0;
            if (release) {
                const size_t at = random() % live.size();
                // The packer has to get the rectangle before the erase, which moves later elements
                // into its slot.
                packer.Release(live[at]);
                live.erase(live.begin() + std::ptrdiff_t(at));
            } else {
                const TRect r = packer.Insert(1 + int32_t(random() % 16), 1 + int32_t(random() % 16), rule);
                // A full bin is a normal outcome here, and a miss must not enter the list of live
                // rectangles.
                if (r.width != 0) live.push_back(r);
                // A placement leaves only maximal free rectangles.
                const std::vector<TRect>& free = packer.freeRects;
                // Skipped after a miss, since only a placement prunes the list: releases before it
                // may have left one free rectangle within another.
                for (size_t i = 0; r.width != 0 && i < free.size(); ++i)
                    for (size_t j = 0; j < free.size(); ++j)
                        ASSERT_TRUE(i == j || !IsInside(free[i], free[j]))
                            << "free within free, rule " << rule << ", step " << step;
            }
            // The grid is redrawn from the live list at each step, so it does not depend on the
            // packer's own record of used rectangles.
            std::vector<int> grid(kBin * kBin, 0);
            for (const TRect& r : live) {
                // Checked before the pixels are touched, since a rectangle outside the bin would
                // index past the grid.
                ASSERT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.width <= kBin && r.y + r.height <= kBin);
                for (int32_t y = r.y; y < r.y + r.height; ++y)
                    for (int32_t x = r.x; x < r.x + r.width; ++x)
                        ASSERT_EQ(++grid[size_t(y * kBin + x)], 1) << "rule " << rule << ", step " << step;
            }
            // Free rectangles may overlap each other, so they are only held against used pixels
            // and not counted into the grid.
            for (const TRect& f : packer.freeRects)
                for (int32_t y = f.y; y < f.y + f.height; ++y)
                    for (int32_t x = f.x; x < f.x + f.width; ++x)
                        ASSERT_EQ(grid[size_t(y * kBin + x)], 0)
                            << "free over used, rule " << rule << ", step " << step;
        }
    }
}

// The glyph atlases' use: bottom-left placement, no rotation, filled until
// nothing fits.
TEST(TRectPackerTest, BottomLeftPlacesWithoutOverlapsUntilFull) {
    TRectPacker packer;
    packer.Init(64, 64, false);
    std::vector<TRect> placed;
    uint32_t seed = 7;
    for (int i = 0; i < 200; ++i) {
        // Unsigned arithmetic wraps by definition, so the sequence is the same everywhere. The
        // shifts leave values that fit an int32_t without a sign, giving widths of 3 to 15 and
        // heights of 3 to 13.
        seed = seed * 1103515245u + 12345u;
        const int32_t w = 3 + int32_t(seed >> 16) % 13, h = 3 + int32_t(seed >> 8) % 11;
        const TRect place = packer.Insert(w, h, kPackBottomLeft);
        // A miss does not end the loop, because a smaller size later may still fit.
        if (place.width == 0) continue;
        EXPECT_TRUE(place.x >= 0 && place.y >= 0 && place.x + w <= 64 && place.y + h <= 64);
        for (const TRect& other : placed)
            EXPECT_FALSE(place.x < other.x + other.width && other.x < place.x + w &&
                         place.y < other.y + other.height && other.y < place.y + h);
        placed.push_back(place);
    }
    // Keeps the overlap checks from passing merely because hardly anything was placed.
    EXPECT_GT(placed.size(), 20u);
    TRectPacker fresh;
    fresh.Init(64, 64, false);
    fresh.Insert(10, 10, kPackBottomLeft);
    // After the first 10 by 10 there is free space below from y 10 and to the right from x 10. To
    // the right the bottom edge would be at 10, below it at 20, so the rectangle goes beside the
    // first.
    const TRect next = fresh.Insert(10, 10, kPackBottomLeft);
    EXPECT_EQ(next.y, 0) << "the lowest bottom edge wins";
    EXPECT_EQ(next.x, 10);
    EXPECT_EQ(fresh.Insert(65, 1, kPackBottomLeft).width, 0);
}

// MaxRects as written down plainly: split every free rectangle the node
// touches (the untouched ones first, then the parts in the order made), then
// drop each rectangle that lies within another, of equal ones all but the last.
void ReferencePlace(std::vector<TRect>& free, const TRect& node) {
    std::vector<TRect> kept, made;
    for (const TRect& f : free) {
        // Strict comparisons: a free rectangle that only touches the node is kept whole.
        const bool overlaps = node.x < f.x + f.width && f.x < node.x + node.width &&
                              node.y < f.y + f.height && f.y < node.y + node.height;
        if (!overlaps) {
            kept.push_back(f);
            continue;
        }
        // Up to four parts are made, above, below, left and right, each with the full extent of
        // the free rectangle along the other axis. The order counts because the lists are later
        // compared element by element. A node that covers the free rectangle completely leaves no
        // part.
        if (f.y < node.y) made.emplace_back(f.x, f.y, f.width, node.y - f.y);
        if (node.y + node.height < f.y + f.height)
            made.emplace_back(f.x, node.y + node.height, f.width, f.y + f.height - node.y - node.height);
        if (f.x < node.x) made.emplace_back(f.x, f.y, node.x - f.x, f.height);
        if (node.x + node.width < f.x + f.width)
            made.emplace_back(node.x + node.width, f.y, f.x + f.width - node.x - node.width, f.height);
    }
    kept.insert(kept.end(), made.begin(), made.end());
    free.clear();
    for (size_t i = 0; i < kept.size(); ++i) {
        bool within = false;
        // Of two equal rectangles, the earlier finds its twin at a higher index and is dropped,
        // while the later does not count the earlier one as containing it. Without the last
        // condition the two would remove each other and their free area would be lost.
        for (size_t j = 0; j < kept.size() && !within; ++j)
            within = j != i && IsInside(kept[i], kept[j]) && (j > i || !(kept[i] == kept[j]));
        if (!within) free.push_back(kept[i]);
    }
}

// Glyph-sized and mixed sizes into bins of both kinds of use: every free
// list the packer keeps is the reference's, rectangle for rectangle.
TEST(TRectPackerTest, FreeListsMatchAPlainSplitAndPruneAfterEveryPlacement) {
    struct Case {
        // Sides run from minSide to minSide + sideRange - 1: 6 to 25 in the bin of 1024, 2 to 61
        // in 256 and 1 to 9 in 128.
        int32_t bin, minSide, sideRange;
    };
    for (const Case& c : {Case{1024, 6, 20}, Case{256, 2, 60}, Case{128, 1, 9}}) {
        TRectPacker packer;
        packer.Init(c.bin, c.bin, false);
        std::vector<TRect> reference{TRect(0, 0, c.bin, c.bin)};
        std::mt19937 random(uint32_t(c.bin));
        for (int i = 0; i < 400; ++i) {
            const int32_t w = c.minSide + int32_t(random() % uint32_t(c.sideRange));
            const int32_t h = c.minSide + int32_t(random() % uint32_t(c.sideRange));
            const TRect place = packer.Insert(w, h, kPackBottomLeft);
            // A miss places nothing, so the reference has nothing to split and must stay as it is.
            if (place.width == 0) continue;
            ReferencePlace(reference, place);
            // Asserted after each placement so that the test stops at the first difference; later
            // lists build on this one and would differ as a consequence. Order is compared too,
            // because ties between free rectangles can be settled by their place in the list.
            ASSERT_EQ(packer.freeRects, reference) << "bin " << c.bin << ", placement " << i;
        }
    }
}

} // namespace
