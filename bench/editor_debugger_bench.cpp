// The debugger's per-pass work: a burst of log lines taken in one pass
// against appending them to a vector, the frame chart with many frames
// against few (only the visible columns may cost), and an empty pass.

#include "AllocationCount.h"
#include "BenchRenderer.h"
#include "PairedBench.h"

#include "debugger/DebugServerThread.h"
#include "debugger/DebugSession.h"
#include "debugger/ProfilerWorkspace.h"
#include "platform/DebugLink.h"
#include "ui/toolkit/Viewport.h"

#include <GL/gl.h>

namespace {

void QueueLogLines(int count) {
    std::lock_guard<std::mutex> hold(DebugMessages().mutex);
    DebugMessages().messages.clear();
    for (int i = 0; i < count; ++i)
        DebugMessages().messages.push_back({MakeDebugTag("LOGM"), "12:00:00 Demo state: line " + std::to_string(i)});
}

void BM_LogBurstPassAgainstVector(benchmark::State& state) {
    const int count = QuickBench() ? 100 : 10000;
    std::vector<std::string> plain;
    for (auto _ : state)
        ComparePaired(state, "log pass / vector",
                      {"pass",
                       [&] {
                           ProcessDebugQueue("");
                           return DebugState().LogLines.size() == size_t(count);
                       },
                       [&] {
                           DebugState().LogLines.clear();
                           QueueLogLines(count);
                       }},
                      {"vector",
                       [&] {
                           std::lock_guard<std::mutex> hold(DebugMessages().mutex);
                           for (const DebugMessage& message : DebugMessages().messages) plain.push_back(message.payload);
                           DebugMessages().messages.clear();
                           return plain.size() == size_t(count);
                       },
                       [&] {
                           plain.clear();
                           QueueLogLines(count);
                       }});
    DebugState().LogLines.clear();
    state.counters["empty pass allocations"] = double(CountAllocations([] { ProcessDebugQueue(""); }));
}
BENCHMARK(BM_LogBurstPassAgainstVector)->Iterations(1)->Unit(benchmark::kMillisecond);

void FillFrames(int count) {
    DebugSessionState& session = DebugState();
    session.FrameTimes.clear();
    session.ProfileFrames.clear();
    for (int i = 0; i < count; ++i) session.FrameTimes.push_back(double(i % 70));
    session.ProfileFrames.resize(size_t(count));
}

void BM_FrameBarsManyAgainstFew(benchmark::State& state) {
    std::unique_ptr<GLTestContext> context;
    std::unique_ptr<TRenderer> renderer;
    if (!OpenBenchRendererOrSkip(state, context, renderer)) return;
    Viewport chart;
    chart.SetRect({0, 0, 640, 100});
    auto draw = [&] {
        renderer->BeginFrame(true, 0);
        for (int i = 0; i < 20; ++i) DrawFrameBars(&chart);
        renderer->EndBatch();
        glFinish();
        return true;
    };
    // Both charts show a full width of columns from their middle.
    auto fill = [](int frames) {
        return [frames] {
            FillFrames(frames);
            FrameView().FirstVisibleFrame = frames / 2;
        };
    };
    const int many = QuickBench() ? 1000 : 100000;
    for (auto _ : state)
        ComparePaired(state, "frame chart 100000 / 100", {"many", draw, fill(many)}, {"few", draw, fill(100)});
    FillFrames(0);
}
BENCHMARK(BM_FrameBarsManyAgainstFew)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
