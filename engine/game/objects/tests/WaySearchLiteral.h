// The two searches of the way system written the plain way, step for step as
// walks were always planned: A* with open and closed lists scanned linearly
// over the data objects, and the border search that compares every pair of
// settled and waiting nodes in every round. The tests and the benchmark hold
// the way system's own searches to the same paths.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"
#include "game/objects/TBorderPathSearch.h"
#include "game/objects/TWayPointGraph.h"
#include "game/objects/WalkableArea.h"

namespace way_search_literal {

// Nodes stay in one growing vector and name their predecessors by index, because push_back may
// move them. On success path runs from start to target with both ends included, or holds one
// position when they are the same object; on failure it is empty.
inline bool AStar(const TTesObjRef& start, const TTesObjRef& target, TPointList& path) {
    struct TNode {
        TTesObjRef point;
        int predecessor;
        int64_t g, h;
    };
    std::vector<TNode> nodes{{start, -1, 0, 0}};
    std::vector<int> open{0}, closed;
    open.reserve(100);
    closed.reserve(100);
    const wxPoint goal = target.GetPoint(xn::PointPosition);
    path.clear();
    while (!open.empty()) {
        // The comparison uses <=, so among equal sums the entry latest in the open list wins: sums
        // 7, 5, 5 select the third. Another tie rule could give a different path of equal cost.
        size_t best = 0;
        for (size_t i = 1; i < open.size(); ++i)
            if (nodes[open[i]].g + nodes[open[i]].h <= nodes[open[best]].g + nodes[open[best]].h) best = i;
        const int taken = open[best];
        if (nodes[taken].point.Get() == target.Get()) {
            for (int node = taken; node >= 0; node = nodes[node].predecessor)
                path.push_back(nodes[node].point.GetPoint(xn::PointPosition));
            std::reverse(path.begin(), path.end());
            return true;
        }
        // Erasing keeps the order of the remaining entries, which the tie rule above depends on;
        // moving the last entry into the gap would not.
        open.erase(open.begin() + static_cast<std::ptrdiff_t>(best));
        closed.push_back(taken);
        TObjectVector relations;
        nodes[taken].point.GetLinks(xn::PointRelations, 0, relations);
        const wxPoint from = nodes[taken].point.GetPoint(xn::PointPosition);
        for (const TTesObjRef& next : relations) {
            if (next.IsEmpty()) continue;
            auto same = [&](int node) { return nodes[node].point.Get() == next.Get(); };
            // A closed point is not opened again, even if a cheaper way to it turns up.
            if (std::any_of(closed.begin(), closed.end(), same)) continue;
            const wxPoint position = next.GetPoint(xn::PointPosition);
            const int64_t cost = nodes[taken].g + WayPointDistance(from, position);
            auto waiting = std::find_if(open.begin(), open.end(), same);
            if (waiting != open.end()) {
                // An equal cost keeps the older predecessor, and an improved entry keeps its place
                // in the open list.
                if (cost < nodes[*waiting].g) {
                    nodes[*waiting].g = cost;
                    nodes[*waiting].predecessor = taken;
                }
                continue;
            }
            nodes.push_back({next, taken, cost, WayPointDistance(position, goal)});
            open.push_back(static_cast<int>(nodes.size()) - 1);
        }
    }
    return false;
}

// Nodes before index settled have their final cost, the rest wait. A direct leg returns just the
// destination, while a detour returns the start and the corners without the destination.
inline bool BorderSearch(const TPtrList& borders, TPointList& path, const wxPoint& start,
                         const wxPoint& destination) {
    path.clear();
    if (!IsInsideBorders(start.x, start.y, borders) ||
        !IsInsideBorders(destination.x, destination.y, borders))
        return false;
    if (IsSegmentWalkable(start, destination, borders)) {
        path.push_back(destination);
        return true;
    }
    struct TNode {
        wxPoint point;
        int predecessor;
        float cost;
    };
    std::vector<TNode> nodes{{start, -1, 0}};
    for (const TPointList* polygon : borders)
        for (const wxPoint& corner : *polygon)
            nodes.push_back({corner, -1, 0});
    nodes.push_back({destination, -1, 0});
    if (nodes.size() > kBorderSearchNodeLimit) return false;
    // The destination keeps this index until it is taken: the swap below moves only the waiting
    // node at settled and the chosen one, and choosing last ends the search.
    const size_t last = nodes.size() - 1;
    for (size_t settled = 1;; ++settled) {
        double best = 9999999;
        size_t from = 0, to = 0;
        for (size_t j = 0; j < settled; ++j)
            for (size_t k = settled; k < nodes.size(); ++k) {
                if (!IsSegmentWalkable(nodes[j].point, nodes[k].point, borders)) continue;
                const double dx = double(nodes[k].point.x) - double(nodes[j].point.x);
                const double dy = double(nodes[k].point.y) - double(nodes[j].point.y);
                const double through = nodes[j].cost + std::sqrt(dx * dx + dy * dy);
                // Strictly less keeps the first of equal pairs, so the result depends on the node
                // order that the swaps have produced.
                if (through < best) {
                    best = through;
                    from = j;
                    to = k;
                }
            }
        // Waiting nodes start at index 1, so 0 can only mean that no leg was found below the
        // starting bound.
        if (to == 0) return false;
        std::swap(nodes[settled], nodes[to]);
        nodes[settled].predecessor = static_cast<int>(from);
        // The cost is narrowed to float and later sums build on the rounded value, which can
        // decide near ties.
        nodes[settled].cost = static_cast<float>(best);
        if (to != last) continue;
        for (int node = nodes[settled].predecessor; node >= 0; node = nodes[node].predecessor)
            path.push_back(nodes[node].point);
        std::reverse(path.begin(), path.end());
        return true;
    }
}

} // namespace way_search_literal
