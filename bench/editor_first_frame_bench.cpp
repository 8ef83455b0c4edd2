// From starting tesedit on a copy of the demo to its first presented frame
// that shows the opened project (the editor writes one byte to the
// descriptor TES_FIRST_FRAME_FD names after that frame), against tesplayer on
// the same game to its first frame (told by the probe loaded with
// LD_PRELOAD). Each program is ended with SIGTERM in the untimed check step.
// Median of 10 starts of each, interleaved (goal: at most 1.5 times the
// player). Needs a display (run under xvfb-run).

#include "FirstFrameRun.h"
#include "PairedBench.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

namespace {

using first_frame_run::EndRun;
using first_frame_run::RunToFirstFrame;
using first_frame_run::TRunning;

constexpr int kStarts = 10;

void BM_EditorStartToFirstProjectFrame(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path work = first_frame_run::DemoCopyIn("editor-first-frame");
    const std::string demo = (work / "demo").string();
    const std::string home = "XDG_DATA_HOME=" + (work / "home").string();
    for (auto _ : state) {
        TRunning editor, player;
        TPairResult result = RunPaired(
            {"tesedit",
             [&] { return RunToFirstFrame(editor, {TES_EDITOR, demo + "/game.ked"}, demo, {home}); },
             {},
             [&] { return EndRun(editor); }},
            {"tesplayer",
             [&] { return RunToFirstFrame(player, {TES_PLAYER}, demo, {home, "LD_PRELOAD=" TES_FIRST_FRAME_PROBE}); },
             {},
             [&] { return EndRun(player); }},
            kStarts);
        if (!ReportPaired(state, "tesedit opening the demo / tesplayer on the demo, start to first frame", result))
            break;
        state.counters["goal_ratio"] = 1.5;
    }
    fs::remove_all(work);
}
BENCHMARK(BM_EditorStartToFirstProjectFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
