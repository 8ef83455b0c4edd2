// The input path of one frame with 200 scene objects under the pointer: the
// hover pass (cursor position, interfaces, the scene's hit test, the object
// under the cursor) and the cursor's look, against the scene's hit test
// alone. Goal: at most 1.5.

#include "PairedBench.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TTessarlineGame.h"
#include "game/control/TCursorControl.h"
#include "game/control/TGameControl.h"
#include "game/objects/TObject.h"
#include "game/scenes/THScene.h"
#include "game/scenes/TObjectUnderCursor.h"
#include "platform/Log.h"

#include <benchmark/benchmark.h>

namespace {

// Puts every object of one scene under a fixed point, then times two loops of equally many passes:
// UpdateHover followed by the choice of the cursor's look, and HitTest alone. Both work on the
// control's active scene and must end on the same entity, that of the last object, which is looked
// up once before the timing.
constexpr int kObjects = 200;
constexpr int kInputFrames = 1000;
const wxPoint kPointer(50, 50);

// 200 overlapping squares under the pointer, the last made in front.
void BuildScene(TGameControl& control) {
    TTessarlineGame& root = *control.GetGame();
    TTesObjRef scene = root.CreateObject(eScenes, TTesObjRef(), -1, true);
    for (int i = 0; i < kObjects; ++i) {
        TTesObjRef object = root.CreateObject(eObjects, scene, xn::SceneObjects, true);
        // Rises with the order of creation, from 0 to 199, in step with the last object being the
        // one expected in front.
        object.SetInt(xn::ObjectCenter, i, kSetQuiet);
        object.SetFloat(xn::ObjectScaleX, 1.0f, kSetQuiet);
        object.SetFloat(xn::ObjectScaleY, 1.0f, kSetQuiet);
        object.SetPoints(xn::ObjectPolygon, TPointList{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, kSetQuiet);
    }
    // Attached only once all its objects exist, and before the benchmark reads them through
    // GetObjects.
    control.GetActiveScene()->SetDataObject(scene);
}

void BM_InputFrameAgainstHitTest(benchmark::State& state) {
    // Kept so that the level can be put back at the end for whatever runs next in the same
    // program.
    const int32_t level = GetLogLevel();
    SetLogLevel(-1);
    TGameControl control;
    BuildScene(control);
    const THScene& scene = *control.GetActiveScene();
    // Calling back() needs a list that is not empty, which BuildScene ensures.
    const int32_t front = static_cast<int32_t>(scene.GetObjects().back()->GetEntity());
    TCursorControl& cursor = *control.GetCursorControl();
    for (auto _ : state)
        ComparePaired(state, "input frame / hit test",
                      {"input",
                       [&] {
                           for (int frame = 0; frame < kInputFrames; ++frame) {
                               control.UpdateHover(kPointer);
                               // The look is chosen anew in each pass from the object UpdateHover
                               // has just found, so the order of the two matters.
                               if (IsObjectUnderCursorInteractive(control.GetObjectUnderCursor()))
                                   cursor.SetActive();
                               else
                                   cursor.SetInactive();
                           }
                           return control.GetObjectUnderCursor().current == front;
                       }},
                      {"hit test", [&] {
                           // Starts at -1, and the last pass decides the value compared with
                           // front.
                           int32_t hit = -1;
                           for (int frame = 0; frame < kInputFrames; ++frame)
                               hit = scene.HitTest(kPointer);
                           return hit == front;
                       }});
    SetLogLevel(level);
}
BENCHMARK(BM_InputFrameAgainstHitTest)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
