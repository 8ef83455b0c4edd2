// The way system's two searches against the plain step-for-step versions,
// which must give the very same paths:
// - A* over 200 way points linked to their nearest neighbours, 200 queries
//   (goal: at most 0.1 ms a query);
// - the search around the border corners of a room with 100 corners (an
//   outer wall of 40, ten pillars of 6), 200 plans between random points on a
//   way system loaded once (goal: a median of at most 1 ms a plan; the plain
//   search measured about 33 ms a plan where this was specified).

#include "PairedBench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/objects/TBorderPathSearch.h"
#include "game/objects/TWayPointGraph.h"
#include "game/objects/WalkableArea.h"
#include "game/objects/tests/WaySearchLiteral.h"
#include "lua/tests/RandomPolygons.h"

namespace {

constexpr int kWayPoints = 200;
constexpr int kQueries = 200;
const int kPlans = QuickSize(200, 2);

double MedianMs(std::vector<double> seconds) {
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2] * 1e3;
}

// Way points scattered over 2000 x 2000 pixels, each leading to its four
// nearest neighbours (so most relations run both ways).
struct TWayPointScene {
    TTessarlineGame root;
    TObjectVector points;
    std::vector<std::pair<int, int>> queries;

    TWayPointScene() {
        std::mt19937 rng(5);
        std::uniform_int_distribution<int> coordinate(0, 2000), pick(0, kWayPoints - 1);
        std::vector<wxPoint> positions;
        for (int i = 0; i < kWayPoints; ++i) {
            positions.emplace_back(coordinate(rng), coordinate(rng));
            points.push_back(root.CreateObject(ePoints, TTesObjRef(), -1, false));
            points.back().SetPoint(xn::PointPosition, positions.back(), kSetAlways);
        }
        for (int i = 0; i < kWayPoints; ++i) {
            std::vector<int> order(kWayPoints);
            for (int k = 0; k < kWayPoints; ++k)
                order[k] = k;
            std::partial_sort(order.begin(), order.begin() + 5, order.end(), [&](int a, int b) {
                return WayPointDistance(positions[i], positions[a]) <
                       WayPointDistance(positions[i], positions[b]);
            });
            TObjectVector relations;
            for (int k = 1; k < 5; ++k)
                relations.push_back(points[order[k]]);
            points[i].SetLinks(xn::PointRelations, relations, false);
        }
        for (int q = 0; q < kQueries; ++q)
            queries.emplace_back(pick(rng), pick(rng));
    }
};

void BM_WayPointAStarAgainstPlain(benchmark::State& state) {
    TWayPointScene scene;
    TWayPointGraph graph;
    graph.Build(scene.points);
    std::vector<TPointList> ours(kQueries), plain(kQueries);
    for (auto _ : state) {
        const TPairResult result =
            RunPaired({"astar",
                       [&] {
                           for (int q = 0; q < kQueries; ++q)
                               graph.Search(scene.queries[q].first, scene.queries[q].second, ours[q]);
                           return true;
                       }},
                      {"plain", [&] {
                           for (int q = 0; q < kQueries; ++q)
                               way_search_literal::AStar(scene.points[scene.queries[q].first],
                                                         scene.points[scene.queries[q].second], plain[q]);
                           return true;
                       }});
        if (!ReportPaired(state, "A* over 200 way points, 200 queries / plain", result)) return;
        if (ours != plain) return state.SkipWithError("the paths differ from the plain search's");
        state.counters["astar_ms_per_query"] = result.subjectSeconds * 1e3 / kQueries;
        state.counters["plain_ms_per_query"] = result.baselineSeconds * 1e3 / kQueries;
        std::printf("  per query: A* %.4f ms, plain %.4f ms\n", result.subjectSeconds * 1e3 / kQueries,
                    result.baselineSeconds * 1e3 / kQueries);
    }
}
BENCHMARK(BM_WayPointAStarAgainstPlain)->Iterations(1)->Unit(benchmark::kMillisecond);

// An outer wall of 40 corners and ten pillars of 6 that touch nothing.
random_polygons::TArea HundredCornerRoom() {
    std::mt19937 rng(3);
    random_polygons::TArea area;
    do
        area.outer = random_polygons::StarRing(rng, {1000, 1000}, 700, 950, 40, 1);
    while (!random_polygons::IsSimple(area.outer));
    std::uniform_int_distribution<int> place(500, 1500);
    while (area.holes.size() < 10) {
        const TPointList pillar = random_polygons::StarRing(rng, {place(rng), place(rng)}, 30, 90, 6, 1);
        bool fits = random_polygons::IsSimple(pillar) && !random_polygons::RingsTouch(pillar, area.outer);
        for (const TPointList& other : area.holes)
            fits = fits && !random_polygons::RingsTouch(pillar, other) &&
                   !IsPointInsidePolygon(other[0], pillar) && !IsPointInsidePolygon(pillar[0], other);
        if (fits) area.holes.push_back(pillar);
    }
    return area;
}

// The plain search takes tens of milliseconds a plan, so the paired rounds
// use the first 20 plans (each round on a freshly loaded way system, legs
// between corners unknown); the 200 plans are then timed one by one, each on
// a freshly loaded way system and all on one (as a character walks), and once
// by the plain search; every path must match.
const int kPairedPlans = QuickSize(20, 1);

void BM_BorderSearchAgainstPlain(benchmark::State& state) {
    const random_polygons::TArea area = HundredCornerRoom();
    const TPtrList borders = area.Polygons();
    std::mt19937 rng(9);
    std::uniform_int_distribution<int> coordinate(0, 2000);
    auto inside = [&] {
        for (;;)
            if (const wxPoint p(coordinate(rng), coordinate(rng)); area.HoldsStrictly(p)) return p;
    };
    // Only walks that the straight line does not serve reach the search.
    std::vector<std::pair<wxPoint, wxPoint>> plans;
    while (plans.size() < size_t(kPlans)) {
        const wxPoint start = inside(), destination = inside();
        if (!IsSegmentWalkable(start, destination, borders)) plans.emplace_back(start, destination);
    }
    std::vector<TPointList> ours(kPlans), plain(kPlans);
    TBorderPathSearch search;
    for (auto _ : state) {
        const TPairResult result = RunPaired(
            {"search",
             [&] {
                 for (int p = 0; p < kPairedPlans; ++p)
                     search.FindPath(borders, ours[p], plans[p].first, plans[p].second);
                 return true;
             },
             [&] { search.Reset(borders); }},
            {"plain",
             [&] {
                 for (int p = 0; p < kPairedPlans; ++p)
                     way_search_literal::BorderSearch(borders, plain[p], plans[p].first, plans[p].second);
                 return true;
             }},
            5);
        if (!ReportPaired(state, "border search, 100 corners, 20 plans / plain", result)) return;

        std::vector<double> planSeconds(kPlans), coldSeconds(kPlans);
        TPointList cold;
        for (int p = 0; p < kPlans; ++p) {
            search.Reset(borders);
            const auto begin = std::chrono::steady_clock::now();
            search.FindPath(borders, cold, plans[p].first, plans[p].second);
            coldSeconds[p] = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        }
        search.Reset(borders);
        for (int p = 0; p < kPlans; ++p) {
            const auto begin = std::chrono::steady_clock::now();
            search.FindPath(borders, ours[p], plans[p].first, plans[p].second);
            planSeconds[p] = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        }
        const auto begin = std::chrono::steady_clock::now();
        for (int p = 0; p < kPlans; ++p)
            way_search_literal::BorderSearch(borders, plain[p], plans[p].first, plans[p].second);
        const double plainSeconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        if (ours != plain) return state.SkipWithError("the paths differ from the plain search's");

        state.counters["median_plan_ms"] = MedianMs(planSeconds);
        state.counters["median_cold_plan_ms"] = MedianMs(coldSeconds);
        state.counters["plain_ms_per_plan"] = plainSeconds * 1e3 / kPlans;
        std::printf(
            "  %d plans: median %.4f ms, slowest %.4f ms; each on a freshly loaded way system: median "
            "%.4f ms, slowest %.4f ms; plain %.3f ms a plan\n",
            kPlans, MedianMs(planSeconds), *std::max_element(planSeconds.begin(), planSeconds.end()) * 1e3,
            MedianMs(coldSeconds), *std::max_element(coldSeconds.begin(), coldSeconds.end()) * 1e3,
            plainSeconds * 1e3 / kPlans);
    }
}
BENCHMARK(BM_BorderSearchAgainstPlain)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
