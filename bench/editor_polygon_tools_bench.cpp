// The scene canvas's polygon and way-point tools.
//
// Action areas: 200 areas of 50 points each, shown filled by the polygon
// tool ("DrawOnlyArea") from the triangles it cut once when it made their
// records, against FillTriangle of the same triangles straight through the
// paint box; 20 frames into a 640 × 360 target, glFinish after each (goal:
// at most 1.3 ×). Needs a display: run under xvfb-run.
//
// Way points: 10,000 pointer moves through a tool box whose way-points tool
// holds 1,000 points (the hit test over every marker and the cursor),
// against a plain loop over the same 1,000 marker rectangles taking the
// first hit (goal: at most 2 ×).

#include "BenchRenderer.h"
#include "PairedBench.h"

#include "canvas/TPolygonTool.h"
#include "canvas/TToolBox.h"
#include "canvas/TWaypointsTool.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorOptions.h"
#include "datalayer/LinkNotifications.h"
#include "paintbox/TPaintBox.h"
#include "platform/Log.h"
#include "render/renderer/TRenderer.h"
#include "ui/toolkit/UiDraw.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kAreas = 200;
constexpr int kAreaPoints = 50;
const int kAreaFrames = QuickSize(20, 2);
constexpr int kWayPoints = 1000;
const int kWayMoves = QuickSize(10000, 500);

// A star of alternating radii: not convex, so the triangulation has work.
TPointList StarArea(int index) {
    // Twenty areas to a row, 31 pixels apart, rows 34 pixels apart: area 0 is centred at (20, 20)
    // and area 199 at (609, 326). With the outer radius of 15 no star touches its neighbour or
    // leaves the 640 × 360 target.
    const float cx = float(20 + (index % 20) * 31), cy = float(20 + (index / 20) * 34);
    TPointList points;
    for (int k = 0; k < kAreaPoints; ++k) {
        const float angle = float(k) * 6.2831853f / float(kAreaPoints);
        // The point count must stay even, or points 49 and 0 would not alternate where the outline
        // closes.
        const float radius = k % 2 == 0 ? 15.0f : 9.0f;
        // The casts cut fractions off: for area 0, point 0 is (35, 20) and point 1, at about
        // (28.9, 21.1), becomes (28, 21).
        points.push_back(
            wxPoint(int32_t(cx + radius * std::cos(angle)), int32_t(cy + radius * std::sin(angle))));
    }
    return points;
}

// The game both benchmarks build on, made current for as long as this object lives. Both scenes
// declare it as their first member, so it is destroyed after their boxes and tools.
struct Project {
    std::unique_ptr<TTessarlineGame> game = std::make_unique<TTessarlineGame>();
    TTesObjRef scene;

    Project() {
        SetLogLevel(0);
        SetTessarline(game.get());
        EditorSettings().AutoZoomPaintBox = false;
        scene = game->CreateObject(eScenes, game->GetGameObject(), xn::GameSceneLinks, true);
    }
    ~Project() {
        // Runs while the game is still current and alive; the member itself is freed only after
        // this body.
        DiscardLinkNotifications();
        SetTessarline(nullptr);
    }
};

// Both sides draw through the same paint box and callback, and `direct` picks the side. The tool
// keeps a pointer to `box`, so `box` has to be declared before it.
struct AreaScene {
    Project project;
    std::unique_ptr<GLTestContext> context;
    std::unique_ptr<TRenderer> renderer;
    TPaintBox box;
    TPolygonTool tool{&box};
    std::vector<TToolObjectData*> records;
    std::vector<TTriangleCorners> triangles;
    bool direct = false;

    bool Open() {
        if (!OpenBenchRenderer(context, renderer)) return false;
        box.SetRect({0, 0, 640, 360});
        tool.SetParameter(L"DrawOnlyArea", L"true");
        for (int i = 0; i < kAreas; ++i) {
            TTesObjRef area =
                project.game->CreateObject(eActionAreas, project.scene, xn::SceneActionAreas, true);
            // The points must be set before the record is made, since the triangles are cut at
            // that moment and copied below.
            area.SetPoints(xn::ActionAreaPolygon, StarArea(i), kSetQuiet);
            records.push_back(tool.CreateObjectData(area, xn::ActionAreaPolygon));
            const auto& cut = static_cast<PolygonObjectData*>(records.back())->triangles;
            triangles.insert(triangles.end(), cut.begin(), cut.end());
        }
        // The callback keeps the address of this object, so the scene must not be moved after
        // Open.
        box.SetDrawCallback(
            [](void* scene) {
                auto* self = static_cast<AreaScene*>(scene);
                self->direct ? self->DrawDirect() : self->DrawThroughTool();
            },
            this);
        // Without a single triangle there would be nothing to compare, so that counts as a failed
        // opening too.
        return !triangles.empty();
    }
    // The records go back to the tool while it still exists. The renderer is released here, ahead
    // of the box and tool but with its context still alive; after a failed Open both steps have
    // little or nothing to do.
    ~AreaScene() {
        for (TToolObjectData* record : records)
            tool.FreeObjectData(record);
        renderer.reset();
    }

    void DrawThroughTool() {
        for (TToolObjectData* record : records)
            tool.DrawObject(&box, record);
    }
    void DrawDirect() {
        const TMatrix3 identity{1, 0, 0, 0, 1, 0, 0, 0, 1};
        for (const TTriangleCorners& t : triangles)
            box.FillTriangle(identity, t[0], t[1], t[2], 0x0000FF, 0.3f);
    }
    bool Frames(bool throughBox) {
        direct = !throughBox;
        for (int f = 0; f < kAreaFrames; ++f) {
            renderer->BeginFrame(true, 0);
            DrawOrigin() = {0, 0};
            box.Draw();
            renderer->EndBatch();
            // Waits until GL has finished the frame, so the measured time includes the drawing and
            // not just the queueing of commands.
            glFinish();
        }
        return true;
    }
};

void BM_ActionAreasFilledAgainstFillTriangle(benchmark::State& state) {
    AreaScene scene;
    if (!scene.Open()) {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    for (auto _ : state)
        ComparePaired(state, "200 action areas by the polygon tool / FillTriangle of their triangles",
                      {"polygon tool", [&] { return scene.Frames(true); }},
                      {"FillTriangle", [&] { return scene.Frames(false); }});
    state.counters["triangles"] = static_cast<double>(scene.triangles.size());
}
BENCHMARK(BM_ActionAreasFilledAgainstFillTriangle)->Iterations(1)->Unit(benchmark::kMillisecond);

struct WayPointsScene {
    Project project;
    std::unique_ptr<TToolBox> box;
    std::vector<TRect> markers;
    std::vector<Event> moves;
    int64_t hits = 0;

    WayPointsScene() {
        TTesObjRef system = project.game->CreateObject(eWaySystems, project.scene, xn::SceneWaySystems, true);
        for (int i = 0; i < kWayPoints; ++i) {
            TTesObjRef point = project.game->CreateObject(ePoints, system, xn::WaySystemPoints, true);
            // Forty points to a row: point 0 lies at (10, 10) and point 999 at (1219, 658), inside
            // the 1280 × 720 box.
            const wxPoint at(10 + (i % 40) * 31, 10 + (i / 40) * 27);
            point.SetPoint(xn::PointPosition, at, kSetQuiet);
            // Five pixels square with the point in the middle, so the marker of (10, 10) starts at
            // (8, 8).
            markers.push_back(TRect(at.x - 2, at.y - 2, 5, 5));
        }
        DiscardLinkNotifications();
        box = std::make_unique<TToolBox>();
        box->SetRect({0, 0, 1280, 720});
        Event layout(kEventLayout, nullptr);
        box->HandleEvent(&layout);
        auto* tool = new TWaypointsTool(box.get());
        tool->Configure(-1, xn::WaySystemPoints, wxString(), {});
        box->AddTool(tool, true, true);
        tool->SetObject(system, -1);
        // Built beforehand, so both sides get the same positions and making them is not timed. The
        // steps scatter the pointer: move 100 is at (1160, 330). The pair of coordinates repeats
        // only after 90,170 moves, so no position comes twice.
        for (int i = 0; i < kWayMoves; ++i) {
            Event move;
            move.type = kEventMove;
            move.x = (i * 37) % 1270;
            move.y = (i * 53) % 710;
            moves.push_back(move);
        }
    }
    ~WayPointsScene() { box.reset(); }

    bool MoveThroughBox() {
        for (Event& move : moves)
            box->HandleEvent(&move);
        return true;
    }
    bool PlainLoop() {
        for (const Event& move : moves) {
            const wxPoint q(move.x, move.y);
            // Stays -1 on a miss, which costs a pass over all the markers; a hit ends the search
            // early.
            int taken = -1;
            for (size_t i = 0; i < markers.size() && taken < 0; ++i)
                if (markers[i].Contains(q)) taken = static_cast<int>(i);
            // A sum of indices, with -1 for each miss, rather than a count of hits. It only gives
            // the loop a result that the compiler has to keep.
            hits += taken;
        }
        benchmark::DoNotOptimize(hits);
        return true;
    }
};

void BM_WayPointsPointerMovesAgainstPlainMarkerLoop(benchmark::State& state) {
    WayPointsScene scene;
    // One pass outside the comparison, so work done only on the first moves is not charged to the
    // tool.
    scene.MoveThroughBox();
    for (auto _ : state)
        ComparePaired(state, "way-points tool moves / plain marker loop",
                      {"way-points tool", [&] { return scene.MoveThroughBox(); }},
                      {"plain loop", [&] { return scene.PlainLoop(); }});
}
BENCHMARK(BM_WayPointsPointerMovesAgainstPlainMarkerLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
