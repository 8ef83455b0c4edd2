/*
 * Turns the way points that carry a size into a lookup and answers the size at a position.
 * BuildFromSamples refills a list sorted along one axis and, in mode 2, hands the same points to
 * Triangulate, which takes its outline from ConvexHull. ScaleAt reads the triangles when there are
 * some and the sorted list otherwise, so points that span no area still give an answer. The mode
 * picks the axis both while building and while asking, so it must be set before Build, and
 * changing it calls for a new Build.
 */
#include "lua/geometry/TWayScale.h"

#include <algorithm>
#include <cmath>

#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"
#include "lua/geometry/ConstrainedTriangulation.h"
#include "lua/geometry/ExactPredicates.h"
#include "lua/geometry/WalkTriangle.h"

std::vector<wxPoint> ConvexHull(const std::vector<wxPoint>& points) {
    const std::vector<wxPoint> failed{wxPoint(-1, 0)};
    if (points.size() < 3) return failed;
    const wxPoint pivot =
        *std::min_element(points.begin(), points.end(), [](const wxPoint& a, const wxPoint& b) {
            return a.y < b.y || (a.y == b.y && a.x < b.x);
        });
    // Differences of 32-bit coordinates can reach 2^32 - 1, whose square no longer fits int64_t,
    // hence the wide products.
    auto distance2 = [&](const wxPoint& p) {
        const int64_t dx = int64_t(p.x) - pivot.x, dy = int64_t(p.y) - pivot.y;
        return TWideInt(dx) * dx + TWideInt(dy) * dy;
    };
    std::vector<wxPoint> sorted = points;
    // Sorts by angle around the pivot, the nearer point first on a shared ray. The pivot itself
    // has distance 0 and a turn of 0 against every point, so it comes out in front.
    std::sort(sorted.begin(), sorted.end(), [&](const wxPoint& a, const wxPoint& b) {
        const TWideInt turn = Orient(pivot, b, a);
        return turn > 0 || (turn == 0 && distance2(a) < distance2(b));
    });
    std::vector<wxPoint> stack{sorted.front()};
    for (size_t i = 1; i < sorted.size(); ++i) {
        const wxPoint& q = sorted[i];
        while (stack.size() >= 2) {
            const wxPoint& t = stack.back();
            const wxPoint& s = stack[stack.size() - 2];
            const TWideInt turn = TWideInt(int64_t(t.y) - q.y) * s.x + TWideInt(int64_t(q.y) - s.y) * t.x +
                                  TWideInt(int64_t(s.y) - t.y) * q.x;
            // Only a strictly negative turn keeps t: from s (0,0) over t (0,10) to q (10,10) it is
            // -100. A turn of 0 pops t, which removes duplicates and points in the middle of an
            // edge; collinear input therefore ends with two points and fails.
            if (turn < 0) break;
            stack.pop_back();
        }
        stack.push_back(q);
    }
    return stack.size() < 3 ? failed : stack;
}

void TWayScale::Build(const TObjectVector& wayPoints) {
    std::vector<TSample> samples;
    for (const TTesObjRef& point : wayPoints)
        samples.push_back({point.GetPoint(xn::PointPosition), point.GetInt(xn::PointSize)});
    BuildFromSamples(samples);
}

void TWayScale::BuildFromSamples(const std::vector<TSample>& samples) {
    m_triangles.clear();
    m_scaleList.clear();
    std::vector<wxPoint> positions;
    std::vector<int32_t> sizes;
    for (const TSample& sample : samples) {
        if (sample.size == -1) continue;
        // Mode 2 files x as well, for the case that no triangles come about.
        const int32_t coordinate = m_mode != 0 ? sample.position.x : sample.position.y;
        m_scaleList.push_back({coordinate, static_cast<int16_t>(sample.size)});
        positions.push_back(sample.position);
        sizes.push_back(sample.size);
    }
    // Stable, so points with the same coordinate stay in way point order.
    std::stable_sort(m_scaleList.begin(), m_scaleList.end(),
                     [](const TEntry& a, const TEntry& b) { return a.coordinate < b.coordinate; });
    if (m_mode != 2) return;
    // Two points span no triangle, so a third is put one pixel up and left of the first with the
    // first one's size. If the second lies on that same diagonal, the hull fails and the sorted
    // list answers.
    if (positions.size() == 2) {
        const wxPoint& first = positions.front();
        positions.emplace_back(static_cast<int32_t>(int64_t(first.x) - 1),
                               static_cast<int32_t>(int64_t(first.y) - 1));
        sizes.push_back(sizes.front());
    }
    if (positions.size() >= 3) Triangulate(std::move(positions), std::move(sizes));
}

// The hull is the outline and every other point a corner inside it; a hull
// of no area or a refused triangulation leaves no triangles.
void TWayScale::Triangulate(std::vector<wxPoint> positions, std::vector<int32_t> sizes) {
    const std::vector<wxPoint> hull = ConvexHull(positions);
    if (hull.size() < 3) return;
    TPointList inner;
    // Points the hull dropped from the middle of its edges land here too; copies of a hull corner
    // do not.
    for (const wxPoint& p : positions)
        if (std::find(hull.begin(), hull.end(), p) == hull.end()) inner.push_back(p);
    std::vector<TTriangleCorners> corners;
    if (TriangulateRings({&hull}, inner, corners) != eTriangulation::Done) return;
    // Corners come back without sizes and are matched by position: of several points in one place
    // the first gives the size.
    auto sizeAt = [&](const wxPoint& p) {
        const size_t index = std::find(positions.begin(), positions.end(), p) - positions.begin();
        return index < sizes.size() ? sizes[index] : sizes.back();
    };
    for (const TTriangleCorners& c : corners) {
        TTriangle triangle{c[0], c[1], c[2], sizeAt(c[0]), sizeAt(c[1]), sizeAt(c[2]), 0};
        triangle.area = static_cast<float>(WalkTriangle(c[0], c[1], c[2]).Area());
        m_triangles.push_back(triangle);
    }
}

float TWayScale::ScaleAt(const wxPoint& p) const {
    if (m_mode == 2 && !m_triangles.empty()) return ScaleInTriangles(p);
    return ScaleAlongAxis(p);
}

namespace {

// The size where p projects on the edge e0 -> e1 and the distance to it.
void NearestOnEdge(const wxPoint& p, const wxPoint& e0, const wxPoint& e1, int32_t size0, int32_t size1,
                   float& size, float& distance) {
    const float dx = float(e1.x) - float(e0.x), dy = float(e1.y) - float(e0.y);
    const float length2 = dx * dx + dy * dy;
    // An edge of no length takes t = 0 and so the size of e0. The clamp below gives positions past
    // an end that end's size.
    float t = length2 > 0 ? ((float(p.x) - float(e0.x)) * dx + (float(p.y) - float(e0.y)) * dy) / length2 : 0;
    t = std::clamp(t, 0.0f, 1.0f);
    size = float(size0) + (float(size1) - float(size0)) * t;
    distance = std::hypot(float(p.x) - (float(e0.x) + dx * t), float(p.y) - (float(e0.y) + dy * t));
}

} // namespace

float TWayScale::ScaleInTriangles(const wxPoint& p) const {
    float best = 10000000, bestSize = 100;
    const float px = float(p.x), py = float(p.y);
    for (const TTriangle& tri : m_triangles) {
        if (tri.area == 0) continue;
        // The area keeps its sign, so the weights come out positive inside for either orientation.
        const float k = 1 / (2 * tri.area);
        // The triangulation keeps its corners within 2^24, so the differences are exact.
        const wxPoint &a = tri.a, &b = tri.b, &c = tri.c;
        // s weighs b, t weighs c and u weighs a. With a (0,0), b (10,0), c (0,10), sizes 50, 100,
        // 80 and p (2,3) they are 0.2, 0.3 and 0.5, giving 25 + 20 + 24 = 69.
        const float s =
            (float(a.x - c.x) * py + float(c.y - a.y) * px + float(double(a.y) * c.x - double(a.x) * c.y)) *
            k;
        const float t =
            (float(a.y - b.y) * px + float(double(a.x) * b.y - double(a.y) * b.x) + float(b.x - a.x) * py) *
            k;
        const float u = 1 - s - t;
        if (s >= 0 && t >= 0 && u >= 0)
            return static_cast<float>(double(u) * tri.sizeA + double(s) * tri.sizeB + double(t) * tri.sizeC);
        float size, distance;
        // Outside, the edge opposite the corner with the smallest weight is measured; ties fall to
        // the edge a-c.
        if (t < u && t < s)
            NearestOnEdge(p, a, b, tri.sizeA, tri.sizeB, size, distance);
        else if (u < s && u < t)
            NearestOnEdge(p, b, c, tri.sizeB, tri.sizeC, size, distance);
        else
            NearestOnEdge(p, a, c, tri.sizeA, tri.sizeC, size, distance);
        if (distance < best) {
            best = distance;
            bestSize = size;
        }
    }
    return bestSize;
}

float TWayScale::ScaleAlongAxis(const wxPoint& p) const {
    const size_t n = m_scaleList.size();
    if (n == 0) return 100;
    if (n == 1) return m_scaleList.front().size;
    const double v = m_mode != 0 ? p.x : p.y;
    // Stays at the last pair when v lies beyond the last entry.
    size_t second = n - 1;
    if (v <= m_scaleList.front().coordinate)
        second = 1;
    else
        for (size_t i = 1; i < n; ++i)
            if (m_scaleList[i].coordinate >= v) {
                second = i;
                break;
            }
    const TEntry &from = m_scaleList[second - 1], &to = m_scaleList[second];
    const double span = double(to.coordinate) - from.coordinate;
    // f is not clamped, which is what extrapolates: with 50 at 100 and 100 at 200, v = 250 gives f
    // = 1.5 and size 125. The span can be 0 only at an end of the list, since between the ends the
    // entry before second lies strictly below v.
    const double f = span == 0 ? v - from.coordinate : (v - from.coordinate) / span;
    return static_cast<float>(from.size + (double(to.size) - from.size) * f);
}
