#include "game/objects/TBorderPathSearch.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include "game/objects/WalkableArea.h"
#include "platform/Log.h"

namespace {

// No cheaper pair than this is ever taken.
constexpr double kNoPair = 9999999;
constexpr size_t kNone = std::numeric_limits<size_t>::max();

double LegLength(const wxPoint& a, const wxPoint& b) {
    const double dx = double(b.x) - double(a.x), dy = double(b.y) - double(a.y);
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

void TBorderPathSearch::Reset(const TPtrList& borders) {
    m_corners.clear();
    for (const TPointList* polygon : borders)
        m_corners.insert(m_corners.end(), polygon->begin(), polygon->end());
    m_legs.clear();
}

bool TBorderPathSearch::CornersSeeEachOther(const TPtrList& borders, size_t a, size_t b) {
    const size_t n = m_corners.size();
    if (m_legs.empty()) m_legs.assign(n * n, 0);
    uint8_t& known = m_legs[a * n + b];
    if (known == 0) {
        known = IsSegmentWalkable(m_corners[a], m_corners[b], borders) ? 1 : 2;
        m_legs[b * n + a] = known;
    }
    return known == 1;
}

// Node 0 is the start, nodes 1..n the corners, node n + 1 the destination.
// The nodes settled so far hold the table positions 0..settled - 1 in the
// order they were settled; the node taken moves into the next position and
// the node that held it takes its place, which decides ties between the
// nodes still waiting. A node waiting keeps its cheapest offer: the cost and
// the position of the settled node that made it, the earliest among equal
// offers, since the pairs are compared settled node first.
bool TBorderPathSearch::FindPath(const TPtrList& borders, TPointList& path, const wxPoint& start,
                                 const wxPoint& destination) {
    path.clear();
    if (!IsInsideBorders(start.x, start.y, borders) ||
        !IsInsideBorders(destination.x, destination.y, borders))
        return false;
    if (IsSegmentWalkable(start, destination, borders)) {
        path.push_back(destination);
        return true;
    }
    const size_t count = m_corners.size() + 2, last = count - 1;
    if (count > kBorderSearchNodeLimit) {
        if (GetLogLevel() >= 1)
            Log(1, L"No walk along the borders: %d border corners exceed the path search's limit of %d",
                static_cast<int>(m_corners.size()), static_cast<int>(kBorderSearchNodeLimit - 2));
        return false;
    }
    auto point = [&](size_t node) {
        return node == 0 ? start : node == last ? destination : m_corners[node - 1];
    };
    auto sees = [&](size_t a, size_t b) {
        if (a == 0 || a == last || b == 0 || b == last) return IsSegmentWalkable(point(a), point(b), borders);
        return CornersSeeEachOther(borders, a - 1, b - 1);
    };
    std::vector<size_t> order(count), where(count), offerFrom(count, kNone), predecessor(count, kNone);
    std::iota(order.begin(), order.end(), 0);
    std::iota(where.begin(), where.end(), 0);
    std::vector<double> offer(count, std::numeric_limits<double>::infinity());
    std::vector<float> cost(count, 0);
    size_t settled = 1, latest = 0;
    for (;;) {
        for (size_t position = settled; position < count; ++position) {
            const size_t k = order[position];
            const double through = double(cost[latest]) + LegLength(point(latest), point(k));
            if (!(through < offer[k]) || !sees(latest, k)) continue;
            offer[k] = through;
            offerFrom[k] = settled - 1;
        }
        size_t taken = kNone;
        for (size_t position = settled; position < count; ++position) {
            const size_t k = order[position];
            if (offer[k] >= kNoPair) continue;
            if (taken == kNone || offer[k] < offer[taken] ||
                (offer[k] == offer[taken] && offerFrom[k] < offerFrom[taken]))
                taken = k;
        }
        if (taken == kNone) return false;
        const size_t displaced = order[settled];
        std::swap(order[settled], order[where[taken]]);
        where[displaced] = where[taken];
        where[taken] = settled;
        predecessor[taken] = offerFrom[taken];
        cost[taken] = static_cast<float>(offer[taken]);
        latest = taken;
        ++settled;
        if (taken == last) break;
    }
    for (size_t node = order[predecessor[last]];; node = order[predecessor[node]]) {
        path.push_back(point(node));
        if (node == 0) break;
    }
    std::reverse(path.begin(), path.end());
    return true;
}

bool FindPathAlongBorders(const TPtrList& borders, TPointList& path, const wxPoint& start,
                          const wxPoint& destination) {
    TBorderPathSearch search;
    search.Reset(borders);
    return search.FindPath(borders, path, start, destination);
}
