// The shortest walk around the border corners when no way point helps: a
// search over the start, every border corner and the destination, joined
// where the straight leg between them is walkable. It settles one node per
// round, the one reached most cheaply from the nodes settled so far, with
// the tie order and the single-precision costs that walks have always had,
// so that a scene's walks keep their shape; the legs between two corners are
// tested once and remembered until the borders change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Geometry.h"
#include "platform/TPtrList.h"

// Start, border corners and destination together: more are refused.
constexpr size_t kBorderSearchNodeLimit = 1000;

class TBorderPathSearch {
public:
    // Forgets the legs remembered for earlier borders.
    void Reset(const TPtrList& borders);
    // The start and the corners to walk by, in walking order, without the
    // destination; false when start or destination is outside the borders,
    // when nothing walkable joins them, or when the borders have too many
    // corners. borders must be those of the last Reset.
    bool FindPath(const TPtrList& borders, TPointList& path, const wxPoint& start,
                  const wxPoint& destination);

private:
    bool CornersSeeEachOther(const TPtrList& borders, size_t a, size_t b);

    std::vector<wxPoint> m_corners;
    // Per pair of corners: 0 not tested yet, 1 walkable, 2 not.
    std::vector<uint8_t> m_legs;
};

// The search without remembered legs.
bool FindPathAlongBorders(const TPtrList& borders, TPointList& path, const wxPoint& start,
                          const wxPoint& destination);
