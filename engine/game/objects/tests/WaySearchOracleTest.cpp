// The way system's searches against independent references: Dijkstra over
// the same integer costs for random directed way-point graphs, and a
// visibility graph over the corners of random rooms with holes, whose legs
// are checked by splitting them at every border contact and testing each
// piece in floating point. Both searches must also give the very paths of the
// plain step-for-step versions.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "WayData.h"
#include "WaySearchLiteral.h"
#include "game/objects/TGWaySystem.h"
#include "lua/tests/RandomPolygons.h"

namespace {

using random_polygons::TArea;

// Shortest distances over PointRelations with the truncated step costs.
std::vector<int64_t> Dijkstra(const TWayPointGraph& graph, int from) {
    const int64_t unreached = std::numeric_limits<int64_t>::max();
    std::vector<int64_t> distance(graph.Count(), unreached);
    std::vector<bool> done(graph.Count(), false);
    distance[from] = 0;
    for (size_t round = 0; round < graph.Count(); ++round) {
        int next = -1;
        for (size_t i = 0; i < graph.Count(); ++i)
            if (!done[i] && distance[i] != unreached && (next < 0 || distance[i] < distance[next]))
                next = static_cast<int>(i);
        if (next < 0) break;
        done[next] = true;
        for (int r : graph.Relations(next))
            distance[r] = std::min(
                distance[r], distance[next] + WayPointDistance(graph.Position(next), graph.Position(r)));
    }
    return distance;
}

// The cost of a path of positions, each step along a relation (positions are
// unique in these graphs); -1 when a step follows no relation.
int64_t PathCost(const TWayPointGraph& graph, const TPointList& path) {
    auto indexAt = [&](const wxPoint& p) {
        for (size_t i = 0; i < graph.Count(); ++i)
            if (graph.Position(static_cast<int>(i)) == p) return static_cast<int>(i);
        return -1;
    };
    int64_t cost = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        const int a = indexAt(path[i - 1]), b = indexAt(path[i]);
        const std::vector<int>& relations = graph.Relations(a);
        if (std::find(relations.begin(), relations.end(), b) == relations.end()) return -1;
        cost += WayPointDistance(path[i - 1], path[i]);
    }
    return cost;
}

struct TGraphRound {
    int64_t shortest = -1, found = -1;
};

// A random directed graph of count way points at distinct positions within
// 0..range, searched between two random points by the way system's A* and by
// the plain one (the paths must agree) and by Dijkstra. found is -1 when the
// search finds nothing, shortest -1 when nothing is reachable.
TGraphRound SearchRandomGraph(TTessarline& root, std::mt19937& rng, int count, int range, int maxLinks) {
    std::uniform_int_distribution<int> coordinate(0, range), links(0, maxLinks), pick(0, count - 1);
    TObjectVector points;
    std::vector<wxPoint> used;
    while (static_cast<int>(points.size()) < count) {
        const wxPoint p(coordinate(rng), coordinate(rng));
        if (std::find(used.begin(), used.end(), p) != used.end()) continue;
        used.push_back(p);
        points.push_back(root.CreateObject(ePoints, TTesObjRef(), -1, false));
        points.back().SetPoint(xn::PointPosition, p, kSetAlways);
    }
    for (const TTesObjRef& point : points)
        for (int n = links(rng); n > 0; --n)
            TWayData::Lead(point, points[pick(rng)]);
    TWayPointGraph graph;
    graph.Build(points);
    const int from = pick(rng), to = pick(rng);
    const int64_t shortest = Dijkstra(graph, from)[to];
    TGraphRound result;
    result.shortest = shortest == std::numeric_limits<int64_t>::max() ? -1 : shortest;
    EXPECT_EQ(graph.Connected(from, to), result.shortest >= 0);
    TPointList path, plain;
    const bool found = graph.Search(from, to, path);
    way_search_literal::AStar(points[from], points[to], plain);
    EXPECT_EQ(path, plain);
    if (!found) return result;
    EXPECT_EQ(path.front(), graph.Position(from));
    EXPECT_EQ(path.back(), graph.Position(to));
    result.found = PathCost(graph, path);
    EXPECT_GE(result.found, 0) << "every step follows a relation";
    return result;
}

TEST(WaySearchOracleTest, WayPointGraphsAgainstDijkstra) {
    std::mt19937 rng(19);
    TTessarlineGame root;
    int reachable = 0;
    for (int round = 0; round < 400; ++round) {
        const TGraphRound result = SearchRandomGraph(root, rng, 5 + round % 36, 500, 4);
        ASSERT_EQ(result.found, result.shortest) << round;
        reachable += result.shortest >= 0;
    }
    EXPECT_GT(reachable, 200);
}

// With way points a few pixels apart the truncation of each step's cost
// outweighs that of the estimate, which is then no longer a lower bound: the
// search may settle for a path a pixel or two dearer (a handful of rounds in
// thousands), as walks always did. It still finds a path whenever one exists.
TEST(WaySearchOracleTest, DenseWayPointGraphsFindAPathWheneverOneExists) {
    std::mt19937 rng(37);
    TTessarlineGame root;
    for (int round = 0; round < 500; ++round) {
        const TGraphRound result = SearchRandomGraph(root, rng, 5 + round % 50, 12, 8);
        ASSERT_EQ(result.found >= 0, result.shortest >= 0) << round;
        ASSERT_GE(result.found, result.shortest) << round;
    }
}

// The reference's walkability of a leg: the leg is cut at every point where
// it meets a border edge, and the middle of every piece that does not run
// along an edge must lie inside (even-odd, in doubles).
bool OracleLegInside(const wxPoint& a, const wxPoint& b, const TArea& area) {
    std::vector<const TPointList*> rings{&area.outer};
    for (const TPointList& hole : area.holes)
        rings.push_back(&hole);
    const double ax = a.x, ay = a.y, dx = double(b.x) - a.x, dy = double(b.y) - a.y;
    std::vector<double> cuts{0, 1};
    for (const TPointList* ring : rings)
        for (size_t i = 0; i < ring->size(); ++i) {
            const wxPoint& p = (*ring)[i];
            const wxPoint& q = (*ring)[(i + 1) % ring->size()];
            if (!random_polygons::SegmentsTouch(a, b, p, q)) continue;
            const double ex = double(q.x) - p.x, ey = double(q.y) - p.y;
            const double denominator = dx * ey - dy * ex;
            if (denominator == 0) {
                for (const wxPoint& end : {p, q})
                    cuts.push_back(
                        std::clamp(((end.x - ax) * dx + (end.y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0));
                continue;
            }
            cuts.push_back(((p.x - ax) * ey - (p.y - ay) * ex) / denominator);
        }
    std::sort(cuts.begin(), cuts.end());
    auto onEdge = [&](double x, double y) {
        for (const TPointList* ring : rings)
            for (size_t i = 0; i < ring->size(); ++i) {
                const wxPoint& p = (*ring)[i];
                const wxPoint& q = (*ring)[(i + 1) % ring->size()];
                const double ex = double(q.x) - p.x, ey = double(q.y) - p.y;
                const double t =
                    std::clamp(((x - p.x) * ex + (y - p.y) * ey) / (ex * ex + ey * ey), 0.0, 1.0);
                if (std::hypot(p.x + t * ex - x, p.y + t * ey - y) < 1e-9) return true;
            }
        return false;
    };
    auto inside = [&](double x, double y) {
        bool in = false;
        for (const TPointList* ring : rings)
            for (size_t i = 0; i < ring->size(); ++i) {
                const wxPoint& p = (*ring)[i];
                const wxPoint& q = (*ring)[(i + 1) % ring->size()];
                if ((p.y > y) != (q.y > y) && x < p.x + (q.x - p.x) * (y - p.y) / double(q.y - p.y)) in = !in;
            }
        return in;
    };
    for (size_t i = 1; i < cuts.size(); ++i) {
        if (cuts[i] - cuts[i - 1] < 1e-12) continue;
        const double t = (cuts[i] + cuts[i - 1]) / 2, x = ax + t * dx, y = ay + t * dy;
        if (!onEdge(x, y) && !inside(x, y)) return false;
    }
    return true;
}

// The shortest walk over start, corners and destination, legs by the oracle.
double OracleShortest(const wxPoint& start, const wxPoint& destination, const TArea& area) {
    std::vector<wxPoint> nodes{start};
    nodes.insert(nodes.end(), area.outer.begin(), area.outer.end());
    for (const TPointList& hole : area.holes)
        nodes.insert(nodes.end(), hole.begin(), hole.end());
    nodes.push_back(destination);
    const double infinity = std::numeric_limits<double>::infinity();
    std::vector<double> distance(nodes.size(), infinity);
    std::vector<bool> done(nodes.size(), false);
    distance[0] = 0;
    for (size_t round = 0; round < nodes.size(); ++round) {
        size_t next = nodes.size();
        for (size_t i = 0; i < nodes.size(); ++i)
            if (!done[i] && distance[i] < infinity && (next == nodes.size() || distance[i] < distance[next]))
                next = i;
        if (next == nodes.size()) break;
        done[next] = true;
        for (size_t k = 0; k < nodes.size(); ++k)
            if (!done[k] && OracleLegInside(nodes[next], nodes[k], area))
                distance[k] =
                    std::min(distance[k], distance[next] + std::hypot(double(nodes[k].x) - nodes[next].x,
                                                                      double(nodes[k].y) - nodes[next].y));
    }
    return distance.back();
}

TEST(WaySearchOracleTest, RoomsWithHolesAgainstAVisibilityGraph) {
    std::mt19937 rng(23);
    int detours = 0;
    for (int round = 0; round < 250; ++round) {
        const TArea area = random_polygons::RandomArea(rng, 1 + round % 3, round % 2 ? 20 : 1);
        const TPtrList borders = area.Polygons();
        const wxPoint start = random_polygons::RandomInside(rng, area);
        const wxPoint destination = random_polygons::RandomInside(rng, area);
        TPointList path, plain;
        ASSERT_TRUE(FindPathAlongBorders(borders, path, start, destination)) << round;
        way_search_literal::BorderSearch(borders, plain, start, destination);
        ASSERT_EQ(path, plain) << round;
        TPointList walk = path;
        if (walk.size() == 1)
            walk.insert(walk.begin(), start);
        else
            walk.push_back(destination);
        detours += walk.size() > 2;
        double length = 0;
        for (size_t i = 1; i < walk.size(); ++i) {
            EXPECT_TRUE(OracleLegInside(walk[i - 1], walk[i], area)) << round << " leg " << i;
            length += std::hypot(double(walk[i].x) - walk[i - 1].x, double(walk[i].y) - walk[i - 1].y);
        }
        EXPECT_NEAR(length, OracleShortest(start, destination, area), 1e-3) << round;
    }
    EXPECT_GT(detours, 50);
}

TEST(WaySearchOracleTest, LegWalkabilityAgainstTheOracle) {
    std::mt19937 rng(29);
    for (int round = 0; round < 150; ++round) {
        const TArea area = random_polygons::RandomArea(rng, 1 + round % 3, round % 2 ? 20 : 1);
        const TPtrList borders = area.Polygons();
        std::vector<wxPoint> ends(area.outer.begin(), area.outer.end());
        for (const TPointList& hole : area.holes)
            ends.insert(ends.end(), hole.begin(), hole.end());
        for (int i = 0; i < 6; ++i)
            ends.push_back(random_polygons::RandomInside(rng, area));
        for (size_t i = 0; i < ends.size(); ++i)
            for (size_t j = i + 1; j < ends.size(); ++j)
                if (ends[i] != ends[j])
                    ASSERT_EQ(IsSegmentWalkable(ends[i], ends[j], borders),
                              OracleLegInside(ends[i], ends[j], area))
                        << round << ": " << ends[i].x << "," << ends[i].y << " - " << ends[j].x << ","
                        << ends[j].y;
    }
}

// The planner keeps its corner legs between plans; later plans on the same
// borders must find what a fresh search finds.
TEST(WaySearchOracleTest, RememberedLegsGiveTheSamePaths) {
    std::mt19937 rng(31);
    const TArea area = random_polygons::RandomArea(rng, 3, 20);
    const TPtrList borders = area.Polygons();
    TBorderPathSearch search;
    search.Reset(borders);
    for (int plan = 0; plan < 40; ++plan) {
        const wxPoint start = random_polygons::RandomInside(rng, area);
        const wxPoint destination = random_polygons::RandomInside(rng, area);
        TPointList kept, fresh;
        ASSERT_EQ(search.FindPath(borders, kept, start, destination),
                  FindPathAlongBorders(borders, fresh, start, destination));
        ASSERT_EQ(kept, fresh) << plan;
    }
}

} // namespace
