#pragma once

// Places rectangles in a fixed bin and takes them out again (texture pages,
// glyph atlases). The free space is the list of maximal free rectangles,
// which may overlap; a placement splits every free rectangle it touches and
// prunes those contained in others (MaxRects). Release gives a rectangle
// back and merges it with the free rectangles around it along shared edges.
// No lock: callers serialise access.
//
// Here right = x + width and bottom = y + height (one past the last pixel).
// A result of width 0 means nothing fits.

#include "platform/Geometry.h"

#include <array>
#include <cstdint>
#include <vector>

enum PackHeuristic : int32_t {
    kPackBestShortSide = 0,
    kPackBestLongSide = 1,
    kPackBestArea = 2,
    kPackBottomLeft = 3,
    kPackContactPoint = 4,
};

class TRectPacker {
public:
    void Init(int32_t width, int32_t height, bool allowRotation);
    // No free rectangle remains (before every sprite is released at once).
    void ClearLists();

    // Searches change nothing; lower scores are better.
    TRect FindBestShortSide(int32_t width, int32_t height, int32_t& bestShort, int32_t& bestLong) const;
    // bestShort is taken as passed in: the first fitting candidate always
    // wins on the long leftover, so it never changes the result.
    TRect FindBestLongSide(int32_t width, int32_t height, int32_t& bestShort, int32_t& bestLong) const;
    TRect FindBestArea(int32_t width, int32_t height, int32_t& bestArea, int32_t& bestShort) const;
    TRect FindBottomLeft(int32_t width, int32_t height, int32_t& bestTop, int32_t& bestX) const;
    // Higher is better here.
    TRect FindContactPoint(int32_t width, int32_t height, int32_t& bestContact) const;
    // Both scores start at the largest value; for the contact rule score1 is
    // the negated contact score. Unknown rules and misses leave both at the
    // largest value.
    TRect FindPosition(int32_t width, int32_t height, int32_t rule, int32_t& score1, int32_t& score2) const;

    void Place(const TRect& node);
    // Also takes a rectangle that was never placed: its area becomes free.
    void Release(const TRect& rect);
    TRect Insert(int32_t width, int32_t height, int32_t rule);
    // Places the sizes best-first, each round scoring every remaining size.
    void InsertAll(std::vector<wxSize>& sizes, std::vector<TRect>& placed, int32_t rule);

    // The first free rectangle of the largest area; empty when none.
    TRect LargestFreeRect() const;
    float GetOccupancy() const;
    int32_t ContactScore(int32_t x, int32_t y, int32_t width, int32_t height) const;

    int32_t binWidth = 0;
    int32_t binHeight = 0;
    bool allowRotation = false;
    std::vector<TRect> usedRects;
    // Read-only outside the packer.
    std::vector<TRect> freeRects;

private:
    // No free rectangle lies within another (Release may leave some that do):
    // a placement then compares only the rectangles it made with the rest.
    bool m_freeRectsPruned = true;
    // Scratch of Place: the parts of the split rectangles, the pruning's
    // comparison keys and which parts it drops.
    std::vector<TRect> m_made;
    std::vector<std::array<int32_t, 4>> m_keys;
    std::vector<uint8_t> m_dropped;
};

// a extended across b along the edge they share, keeping a's extent on the
// other axis; empty when they share no edge that way.
TRect MergeAlongEdge(const TRect& a, const TRect& b);
// a lies within b (edges may coincide).
bool IsInside(const TRect& a, const TRect& b);
