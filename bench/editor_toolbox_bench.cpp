// The scene canvas under the pointer: 10,000 pointer moves through a tool
// box whose objects tool lists 2,000 objects under the positions tool (the
// hit test over every marker and the cursor), against a plain loop over the
// same 2,000 marker rectangles with the innermost rule (goal: at most 2 ×).
// The moves allocate nothing; the allocations counted are reported.

#include "AllocationCount.h"
#include "PairedBench.h"

#include "canvas/TObjectsTool.h"
#include "canvas/TPositionsTool.h"
#include "canvas/TToolBox.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/RegisterXmlNames.h"
#include "data/schema/TTessarlineGame.h"
#include "data/store/XmlNames.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorOptions.h"
#include "datalayer/EditorUtilities.h"
#include "datalayer/LinkNotifications.h"
#include "datalayer/TTesObjFilter.h"
#include "platform/Log.h"

#include <memory>
#include <vector>

namespace {

// Builds one scene of objects and measures the same pointer path through two routes: the tool
// box's event handling and a bare loop over marker rectangles. The constructor fills the shared
// game, the rectangles and the moves together, so both routes see identical input. One uncounted
// pass and one allocation-counted pass run before the paired timing. The scene installs its game
// as the global one, so it has to outlive everything that is measured.
constexpr int kObjects = 2000;
constexpr int kColumns = 50;
const int kMoves = QuickSize(10000, 500);

// Owns the game that SetTessarline publishes globally. The box works on that game, so it is torn
// down first, in the destructor body, while the game is still alive and installed.
struct CanvasScene {
    std::unique_ptr<TTessarlineGame> game = std::make_unique<TTessarlineGame>();
    std::unique_ptr<TToolBox> box;
    std::vector<TRect> markers;
    std::vector<Event> moves;

    CanvasScene() {
        SetLogLevel(0);
        SetTessarline(game.get());
        RegisterXmlNames();
        for (int32_t id = 101; id <= 960; ++id)
            RegisterNameId(GetXmlNameString(id), id);
        EditorSettings().AutoZoomPaintBox = false;
        TTesObjRef scene = game->CreateObject(eScenes, game->GetGameObject(), xn::GameSceneLinks, true);
        for (int i = 0; i < kObjects; ++i) {
            TTesObjRef object = game->CreateObject(eObjects, scene, xn::SceneObjects, true);
            // Fills a grid of 50 columns and 40 rows, 25 apart across and 15 down. Object 51 is in
            // column 1, row 1, at (35, 25); the last one is at (1235, 595), inside the 1280 by 720
            // box.
            const wxPoint at(10 + (i % kColumns) * 25, 10 + (i / kColumns) * 15);
            object.SetPoint(xn::ObjectPosition, at, kSetAlways);
            // Made from the very point stored in the object, so the plain loop tests the
            // rectangles that belong to these positions, in creation order.
            markers.push_back(TPositionsTool::MarkerRect(at));
        }
        DiscardLinkNotifications();
        box = std::make_unique<TToolBox>();
        box->SetRect({0, 0, 1280, 720});
        Event layout(kEventLayout, nullptr);
        box->HandleEvent(&layout);
        auto* objects = new TObjectsTool(box.get());
        objects->Configure(xn::SceneObjects, xn::ObjectPosition, L"PositionsTool",
                           {TUtf8String::FromCStr("PositionField=VObjectPosition"),
                            TUtf8String::FromCStr("DirectionField=VObjectDirection")});
        TTesObjFilter filter;
        filter.Parse(game.get(), "\\eScenes");
        objects->SetFilter(filter);
        box->SetObject(scene);
        box->AddTool(objects, true, true);
        for (int i = 0; i < kMoves; ++i) {
            Event move;
            move.type = kEventMove;
            // 37 shares no factor with 1270, nor 53 with 710, so the path jumps about instead of
            // creeping over neighbouring markers. Move 100 lands on (1160, 330).
            move.x = (i * 37) % 1270;
            move.y = (i * 53) % 710;
            moves.push_back(move);
        }
    }
    ~CanvasScene() {
        // The order matters: the box goes while the game is still installed, then pending
        // notifications are dropped, then the global pointer is cleared before the member game is
        // destroyed.
        box.reset();
        DiscardLinkNotifications();
        SetTessarline(nullptr);
    }

    bool MoveThroughBox() {
        for (Event& move : moves)
            box->HandleEvent(&move);
        return true;
    }

    // The innermost rule over the same rectangles, with the same float to
    // int conversion of the pointer.
    int64_t hits = 0;
    bool PlainLoop() {
        for (const Event& move : moves) {
            const wxPoint q(static_cast<int32_t>(static_cast<float>(move.x)),
                            static_cast<int32_t>(static_cast<float>(move.y)));
            int taken = -1;
            TRect rect;
            for (size_t i = 0; i < markers.size(); ++i) {
                // Contains runs first, so TakesHit is asked only about rectangles under the
                // pointer. Its last argument is false until a marker has been taken, while rect
                // still holds no hit.
                if (!markers[i].Contains(q) || !TakesHit(markers[i], rect, taken >= 0)) continue;
                rect = markers[i];
                taken = static_cast<int>(i);
            }
            // A move over no marker adds -1. The total is not checked; it only gives the loop a
            // result that the compiler has to keep.
            hits += taken;
        }
        benchmark::DoNotOptimize(hits);
        return true;
    }
};

void BM_ToolBoxPointerMovesAgainstPlainMarkerLoop(benchmark::State& state) {
    CanvasScene scene;
    // Runs once uncounted, so that what is allocated only on first use does not show up in the
    // count of the second pass.
    scene.MoveThroughBox();
    const int64_t allocations = CountAllocations([&] { scene.MoveThroughBox(); });
    for (auto _ : state)
        ComparePaired(state, "tool box moves / plain marker loop",
                      {"tool box", [&] { return scene.MoveThroughBox(); }},
                      {"plain loop", [&] { return scene.PlainLoop(); }});
    // The cast keeps fractions: 100 allocations over 10,000 moves report 0.01, where integer
    // division would give 0.
    state.counters["allocations per move"] = static_cast<double>(allocations) / kMoves;
}
BENCHMARK(BM_ToolBoxPointerMovesAgainstPlainMarkerLoop)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
