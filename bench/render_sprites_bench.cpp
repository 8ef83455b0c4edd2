// The 2D renderer's sprite drawing against a hand-written OpenGL loop.
//
// 2000 animated 16 × 16 sprites cycling through 16 frames (each frame a
// picture of its own, so a texture of its own), 200 frames into a 640 × 360
// scene target, glFinish after each frame. Three ways to draw them:
//   A: DrawSprite one by one, the renderer's immediate path;
//   B: the same calls inside the renderer's batch, grouped by frame picture
//      (a batch draws one texture, so the caller groups);
//   C: by hand: one vertex buffer with all quads, the same textured
//      shader, one upload and 16 indexed draws a frame, through the back
//      end's thin calls (each one OpenGL call, behind the same state cache).
// Printed: A/C and B/C (the goal is B/C at most 1.3). Needs a display: run
// the benchmark program under xvfb-run.

#include "PairedBench.h"
#include "SpriteSceneBench.h"

#include <benchmark/benchmark.h>

namespace {

using namespace spritebench;

void BM_SpritesRendererAgainstHandWrittenGL(benchmark::State& state) {
    SpriteScene scene;
    if (!scene.Open()) {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    std::unique_ptr<TShader> shader = TexturedShader(scene);
    auto covers = [&] { return scene.CoversTheSprites(); };
    const TPairSide byHand{
        "by hand", [&] { return scene.Frames([&](int f) { scene.DrawByHand(f, *shader); }); }, {}, covers};
    for (auto _ : state) {
        ComparePaired(
            state, "sprites one by one (A) / by hand (C)",
            {"one by one", [&] { return scene.Frames([&](int f) { scene.DrawOneByOne(f); }); }, {}, covers},
            byHand, 5);
        ComparePaired(
            state, "sprites batched (B) / by hand (C)",
            {"batched", [&] { return scene.Frames([&](int f) { scene.DrawBatched(f); }); }, {}, covers},
            byHand, 5);
    }
}
BENCHMARK(BM_SpritesRendererAgainstHandWrittenGL)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
