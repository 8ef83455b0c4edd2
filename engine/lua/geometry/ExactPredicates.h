// Orientation and in-circle signs over integer points, computed in 128-bit
// integers so that no rounding ever decides a crossing or a flip. Any 32-bit
// point is safe for Orient; InCircle needs coordinate differences below 2^30.
#pragma once

#include <cstdint>

#include "platform/Geometry.h"

using TWideInt = __int128;

inline int SignOf(TWideInt value) {
    return (value > 0) - (value < 0);
}

// Twice the signed area of the triangle (a, b, c): cross(b - a, c - a).
inline TWideInt Orient(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t cx, int64_t cy) {
    return TWideInt(bx - ax) * (cy - ay) - TWideInt(by - ay) * (cx - ax);
}

inline TWideInt Orient(const wxPoint& a, const wxPoint& b, const wxPoint& c) {
    return Orient(a.x, a.y, b.x, b.y, c.x, c.y);
}

inline int OrientSign(const wxPoint& a, const wxPoint& b, const wxPoint& c) {
    return SignOf(Orient(a, b, c));
}

// p lies on the closed segment ab.
inline bool OnSegment(const wxPoint& a, const wxPoint& b, const wxPoint& p) {
    return Orient(a, b, p) == 0 && (a.x < b.x ? a.x : b.x) <= p.x && p.x <= (a.x < b.x ? b.x : a.x) &&
           (a.y < b.y ? a.y : b.y) <= p.y && p.y <= (a.y < b.y ? b.y : a.y);
}

// Positive when d lies strictly inside the circle through a, b, c, which
// must have a positive orientation.
inline TWideInt InCircle(int64_t ax, int64_t ay, int64_t bx, int64_t by, int64_t cx, int64_t cy, int64_t dx,
                         int64_t dy) {
    const TWideInt adx = ax - dx, ady = ay - dy;
    const TWideInt bdx = bx - dx, bdy = by - dy;
    const TWideInt cdx = cx - dx, cdy = cy - dy;
    const TWideInt alift = adx * adx + ady * ady;
    const TWideInt blift = bdx * bdx + bdy * bdy;
    const TWideInt clift = cdx * cdx + cdy * cdy;
    return alift * (bdx * cdy - cdx * bdy) + blift * (cdx * ady - adx * cdy) +
           clift * (adx * bdy - bdx * ady);
}
