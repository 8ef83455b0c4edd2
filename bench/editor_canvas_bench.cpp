// The canvas's rectangles against the renderer's own outline calls.
//
// DrawRects of 2,000 canvas rectangles through a paint box at zoom 1.5 and
// an offset (each converted to the screen, the two-colour line mode set and
// reset around each outline), against 2,000 direct DrawRectOutline calls
// with the same screen rectangles under one line mode. 20 frames into a
// 640 × 360 scene target, glFinish after each frame. Goal: at most 1.3.
// Needs a display: run the benchmark program under xvfb-run.

#include "BenchRenderer.h"
#include "PairedBench.h"

#include "paintbox/TPaintBox.h"
#include "render/renderer/TRenderer.h"
#include "ui/toolkit/UiDraw.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kCanvasRects = 2000;
const int kCanvasFrames = QuickSize(20, 2);
constexpr float kCanvasZoom = 1.5f;
constexpr int32_t kCanvasOffsetX = 30;
constexpr int32_t kCanvasOffsetY = 12;

struct CanvasScene {
    std::unique_ptr<GLTestContext> context;
    std::unique_ptr<TRenderer> renderer;
    TPaintBox box;
    std::vector<TRect> canvasRects;
    std::vector<TRect> screenRects;
    float drawn = 0;

    bool Open() {
        if (!OpenBenchRenderer(context, renderer)) return false;
        box.SetRect({0, 0, 640, 360});
        box.SetView(kCanvasOffsetX, kCanvasOffsetY, kCanvasZoom);
        for (int i = 0; i < kCanvasRects; ++i) {
            const TRect r(i * 7 % 400, i * 13 % 220, 10 + i % 30, 8 + i % 20);
            canvasRects.push_back(r);
            screenRects.push_back(TRect(int32_t(float(r.x) * kCanvasZoom - kCanvasOffsetX),
                                        int32_t(float(r.y) * kCanvasZoom - kCanvasOffsetY),
                                        int32_t(float(r.width) * kCanvasZoom), int32_t(float(r.height) * kCanvasZoom)));
        }
        box.SetDrawCallback(
            [](void* scene) {
                auto* self = static_cast<CanvasScene*>(scene);
                self->drawn = self->box.DrawRects(self->canvasRects, 0xFFFFFF, 0x000000, 1.0f);
            },
            this);
        return true;
    }

    ~CanvasScene() { renderer.reset(); }

    template <typename Draw>
    bool Frames(Draw draw) {
        for (int f = 0; f < kCanvasFrames; ++f) {
            renderer->BeginFrame(true, 0);
            draw();
            renderer->EndBatch();
            glFinish();
        }
        return true;
    }
};

void BM_CanvasDrawRectsAgainstDirectOutlines(benchmark::State& state) {
    CanvasScene scene;
    if (!scene.Open()) {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    const auto canvas = [&] {
        DrawOrigin() = {0, 0};
        scene.box.Draw();
    };
    const auto direct = [&] {
        scene.renderer->SetLineStipple(true, 0xFFFFFF, 0x000000);
        for (const TRect& r : scene.screenRects)
            scene.renderer->DrawRectOutline(r, 0xFFFFFF, 1.0f);
        scene.renderer->SetLineStipple(false, 0xFFFF, 0);
    };
    for (auto _ : state)
        ComparePaired(state, "DrawRects of 2,000 canvas rectangles / 2,000 DrawRectOutline calls",
                      {"DrawRects", [&] { return scene.Frames(canvas) && scene.drawn == 1.0f; }},
                      {"DrawRectOutline", [&] { return scene.Frames(direct); }});
}
BENCHMARK(BM_CanvasDrawRectsAgainstDirectOutlines)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
