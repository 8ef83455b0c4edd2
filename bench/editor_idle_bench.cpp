// The processor time of tesedit idle on a copy of the demo (its first
// project frame presented, a few seconds to settle, then ten seconds with no
// input) against a bare SDL window doing nothing but wait in SDL_WaitEvent
// on the same display. The time is the sum of every
// thread's run time in /proc (nanoseconds, unlike the clock ticks of
// /proc/PID/stat). Goal: at most twice the bare window and at most 2 % of
// one processor. Median of 3 runs, each program alone. Needs a display (run
// under xvfb-run).

#include "FirstFrameRun.h"
#include "PairedBench.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using first_frame_run::EndRun;
using first_frame_run::ProcessorSeconds;
using first_frame_run::RunToFirstFrame;
using first_frame_run::TRunning;

constexpr int kRuns = 3;

// The program started to its first frame and settled; the processor time it
// took during the idle span, negative when it did not start or ended early.
// One program at a time: the one without the focus is drawn only every
// 750 ms, and the editor's splash, which runs for a number of drawn frames,
// would then still run when the measuring begins.
double MeasureIdle(const std::vector<std::string>& argv, const std::string& folder,
                   const std::vector<std::string>& variables, int settleMs, int idleMs) {
    TRunning run;
    double taken = -1;
    if (RunToFirstFrame(run, argv, folder, variables)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
        const double before = ProcessorSeconds(run.child);
        std::this_thread::sleep_for(std::chrono::milliseconds(idleMs));
        const double after = ProcessorSeconds(run.child);
        if (before >= 0 && after >= 0) taken = after - before;
    }
    EndRun(run);
    return taken;
}

void BM_EditorIdleAgainstWaitingWindow(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path work = first_frame_run::DemoCopyIn("editor-idle");
    const std::string demo = (work / "demo").string();
    const std::string home = "XDG_DATA_HOME=" + (work / "home").string();
    // The quick run only checks that both start and can be measured.
    const int idleMs = QuickSize(10000, 500);
    // The splash animates for a number of drawn frames after the first one.
    const int settleMs = QuickSize(6000, 200);
    for (auto _ : state) {
        std::vector<double> editor, window;
        for (int run = 0; run < QuickSize(kRuns, 1); ++run) {
            const double editorSeconds =
                MeasureIdle({TES_EDITOR, demo + "/game.ked"}, demo, {home}, settleMs, idleMs);
            const double windowSeconds = MeasureIdle({TES_FIRST_FRAME_WINDOW}, demo,
                                                     {"LD_PRELOAD=" TES_FIRST_FRAME_PROBE}, settleMs, idleMs);
            if (editorSeconds < 0 || windowSeconds < 0) {
                state.SkipWithError("tesedit or the bare window did not start or ended early");
                break;
            }
            editor.push_back(editorSeconds);
            window.push_back(windowSeconds);
        }
        if (editor.empty()) break;
        const double editorMs = paired_bench::Median(editor) * 1e3;
        const double windowMs = paired_bench::Median(window) * 1e3;
        const double share = editorMs / idleMs;
        state.counters["tesedit_ms"] = editorMs;
        state.counters["window_ms"] = windowMs;
        state.counters["processor_share"] = share;
        state.counters["goal_ratio"] = 2;
        state.counters["goal_share"] = 0.02;
        std::printf("tesedit idle on the demo / bare window in SDL_WaitEvent, processor time over %d ms: "
                    "%.3f ms / %.3f ms (%.2f %% of one processor)\n",
                    idleMs, editorMs, windowMs, share * 100);
        // A window that took no measurable time leaves no ratio: a 0 would
        // read as the goal met.
        if (windowMs > 0) {
            state.counters["ratio"] = editorMs / windowMs;
            std::printf("ratio %.3f (goal 2)\n", editorMs / windowMs);
        } else {
            std::printf("ratio cannot be computed: the bare window took no processor time; the share goal "
                        "(2 %%) decides: %s\n",
                        share <= 0.02 ? "met" : "missed");
        }
        std::fflush(stdout);
    }
    fs::remove_all(work);
}
BENCHMARK(BM_EditorIdleAgainstWaitingWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
