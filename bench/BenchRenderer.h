#pragma once

// The renderer of the drawing benchmarks: a hidden 640 × 360 GL window and
// a renderer whose scene target has that size. Needs a display.

#include "GLTestContext.h"

#include "render/renderer/TRenderer.h"

#include <benchmark/benchmark.h>

#include <memory>

// False without a GL context or a scene target.
inline bool OpenBenchRenderer(std::unique_ptr<GLTestContext>& context, std::unique_ptr<TRenderer>& renderer) {
    context = std::make_unique<GLTestContext>(640, 360);
    if (!context->IsReady()) return false;
    renderer = std::make_unique<TRenderer>(false, 1, false, false, false, wxSize(640, 360));
    renderer->SetOwnsGraphicsSubSystem(false);
    TRect viewport;
    return renderer->InitSurface(wxSize(640, 360), wxSize(640, 360), viewport);
}

// The same, or the benchmark skipped with the reason.
inline bool OpenBenchRendererOrSkip(benchmark::State& state, std::unique_ptr<GLTestContext>& context,
                                    std::unique_ptr<TRenderer>& renderer) {
    if (OpenBenchRenderer(context, renderer)) return true;
    state.SkipWithError("no GL context (run under xvfb-run)");
    return false;
}
