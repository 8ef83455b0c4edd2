#include "game/objects/WalkableArea.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "lua/geometry/ExactPredicates.h"

namespace {

// The point (x / w, y / w), w > 0: the points a segment test picks between
// the borders' corners are rational.
bool InsideRational(TWideInt x, TWideInt y, TWideInt w, const TPointList& polygon) {
    bool inside = false;
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        const wxPoint& p = polygon[i];
        const wxPoint& q = polygon[(i + 1) % n];
        const bool pAbove = p.y * w < y, qAbove = q.y * w < y;
        if (pAbove == qAbove) continue;
        const wxPoint& low = pAbove ? p : q;
        const wxPoint& high = pAbove ? q : p;
        // The edge meets the line at or left of x.
        const TWideInt meet =
            (x - low.x * w) * (TWideInt(high.y) - low.y) - (TWideInt(high.x) - low.x) * (y - low.y * w);
        if (meet >= 0) inside = !inside;
    }
    return inside;
}

bool InsideBordersRational(TWideInt x, TWideInt y, TWideInt w, const TPtrList& borders) {
    bool inside = false;
    for (const TPointList* polygon : borders)
        if (InsideRational(x, y, w, *polygon)) inside = !inside;
    return inside;
}

// What the borders leave on the segment's line between its ends: the corners
// on it and the edges along it, as positions dot(p - a, b - a).
struct TLineContacts {
    std::vector<int64_t> corners;
    std::vector<std::pair<int64_t, int64_t>> edges;
    std::vector<int> sides;

    void Clear() {
        corners.clear();
        edges.clear();
    }
};

class TSegmentTest {
public:
    TSegmentTest(const wxPoint& a, const wxPoint& b, TLineContacts& contacts)
        : m_a(a), m_b(b), m_dx(int64_t(b.x) - a.x), m_dy(int64_t(b.y) - a.y),
          m_length2(m_dx * m_dx + m_dy * m_dy), m_contacts(contacts) {}

    // True when the polygon's outline crosses the open segment.
    bool Crosses(const TPointList& polygon);
    // Whether the stretches of the segment off the borders lie inside.
    bool StretchesInside(const TPtrList& borders);

private:
    int Side(const wxPoint& p) const {
        return SignOf(TWideInt(m_dx) * (int64_t(p.y) - m_a.y) - TWideInt(m_dy) * (int64_t(p.x) - m_a.x));
    }
    int64_t Position(const wxPoint& p) const {
        return m_dx * (int64_t(p.x) - m_a.x) + m_dy * (int64_t(p.y) - m_a.y);
    }
    bool Between(int64_t position) const { return position > 0 && position < m_length2; }
    bool RunCrosses(const TPointList& polygon) const;

    wxPoint m_a, m_b;
    int64_t m_dx, m_dy, m_length2;
    TLineContacts& m_contacts;
};

bool TSegmentTest::Crosses(const TPointList& polygon) {
    const size_t n = polygon.size();
    std::vector<int>& sides = m_contacts.sides;
    sides.resize(n);
    for (size_t i = 0; i < n; ++i)
        sides[i] = Side(polygon[i]);
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1) % n;
        const wxPoint &p = polygon[i], &q = polygon[j];
        if (sides[i] * sides[j] < 0 && OrientSign(p, q, m_a) * OrientSign(p, q, m_b) < 0) return true;
        if (sides[i] != 0) continue;
        const int64_t position = Position(p);
        if (Between(position)) m_contacts.corners.push_back(position);
        if (sides[j] == 0) m_contacts.edges.emplace_back(std::minmax(position, Position(q)));
    }
    return RunCrosses(polygon);
}

// A run of corners on the line (one corner, or edges along it) through which
// the outline passes from one side to the other is a crossing when the
// segment reaches beyond the run on both ends.
bool TSegmentTest::RunCrosses(const TPointList& polygon) const {
    const std::vector<int>& sides = m_contacts.sides;
    const size_t n = polygon.size();
    const size_t off = std::find_if(sides.begin(), sides.end(), [](int s) { return s != 0; }) - sides.begin();
    if (off == n) return false;
    int sideBefore = sides[off];
    bool inRun = false;
    int64_t first = 0, last = 0;
    for (size_t step = 1; step <= n; ++step) {
        const size_t v = (off + step) % n;
        if (sides[v] == 0) {
            const int64_t position = Position(polygon[v]);
            first = inRun ? std::min(first, position) : position;
            last = inRun ? std::max(last, position) : position;
            inRun = true;
            continue;
        }
        if (inRun && sides[v] == -sideBefore && first > 0 && last < m_length2) return true;
        sideBefore = sides[v];
        inRun = false;
    }
    return false;
}

// Between the borders' contacts the segment is in one region; the first gap
// that no edge along the line covers tells which. A segment covered
// throughout runs along the borders and stays on the area's edge.
bool TSegmentTest::StretchesInside(const TPtrList& borders) {
    std::vector<int64_t>& stops = m_contacts.corners;
    if (stops.empty() && m_contacts.edges.empty())
        return InsideBordersRational(TWideInt(m_a.x) + m_b.x, TWideInt(m_a.y) + m_b.y, 2, borders);
    stops.push_back(0);
    stops.push_back(m_length2);
    std::sort(stops.begin(), stops.end());
    stops.erase(std::unique(stops.begin(), stops.end()), stops.end());
    for (size_t i = 0; i + 1 < stops.size(); ++i) {
        const int64_t from = stops[i], to = stops[i + 1];
        const bool covered =
            std::any_of(m_contacts.edges.begin(), m_contacts.edges.end(),
                        [&](const auto& edge) { return edge.first <= from && edge.second >= to; });
        if (covered) continue;
        const TWideInt w = TWideInt(2) * m_length2, t = TWideInt(from) + to;
        return InsideBordersRational(m_a.x * w + m_dx * t, m_a.y * w + m_dy * t, w, borders);
    }
    return true;
}

bool BordersInRange(const TPtrList& borders) {
    for (const TPointList* polygon : borders)
        if (!std::all_of(polygon->begin(), polygon->end(), IsWalkableCoordinate)) return false;
    return true;
}

} // namespace

bool PointInPolygon(int32_t x, int32_t y, const TPointList& polygon) {
    return InsideRational(x, y, 1, polygon);
}

bool IsInsideBorders(int32_t x, int32_t y, const TPtrList& borders) {
    return InsideBordersRational(x, y, 1, borders);
}

bool IsSegmentWalkable(const wxPoint& a, const wxPoint& b, const TPtrList& borders) {
    if (!IsWalkableCoordinate(a) || !IsWalkableCoordinate(b) || !BordersInRange(borders)) return false;
    if (a == b) return IsInsideBorders(a.x, a.y, borders);
    thread_local TLineContacts contacts;
    contacts.Clear();
    TSegmentTest test(a, b, contacts);
    for (const TPointList* polygon : borders)
        if (test.Crosses(*polygon)) return false;
    return test.StretchesInside(borders);
}
