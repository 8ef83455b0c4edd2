// The processor time of tesedit previewing on a copy of the demo: the
// Scenes page's Garden with its animations playing, then the Particles
// page's "Garden lights", each for ten seconds with the pointer still where
// nothing answers it, against a bare SDL window as large as the display
// presenting frames at the rate the editor presented them. The time is the
// sum of every thread's run time in /proc (nanoseconds). Goal: at most a
// quarter of one processor for each preview on the software rasteriser.
// Median of 3 runs, each program alone. Needs a display of 1920 × 1080
// (run under xvfb-run -s "-screen 0 1920x1080x24"): the clicks go where
// the editor's first layout puts its buttons there.

#include "EditorPresentsRun.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace editor_presents;

constexpr int kPreviewRuns = 3;
// The editor's first layout on a 1920 × 1080 display: the workspace
// buttons, the first rows of the Scenes and Particles lists and the Scenes
// canvas's play button.
constexpr int kScenesX = 157, kParticlesX = 332, kTopButtonY = 15;
constexpr int kGardenX = 30, kLightsX = 60, kFirstRowY = 95;
constexpr int kPlayX = 1276, kPlayY = 47;
// Hovers, tips and the first frames of a page played out before a span.
constexpr int kSettleMs = 3000;

struct TPreviews {
    TSpan garden, lights;
};

// The editor on the demo to its first frame, then the Garden playing and
// Garden lights, each timed; negative seconds when it did not start.
TPreviews MeasureEditor(const std::string& demo, const std::string& home, int spanMs) {
    TPreviews previews;
    int presents[2];
    first_frame_run::TRunning run;
    if (!RunEditor(demo, home, presents, run)) return previews;
    // Loaded, its splash played out.
    playertest::InputTaken(kEditorTitle, 60000);
    ClickEditor(kScenesX, kTopButtonY);
    ClickEditor(kGardenX, kFirstRowY);
    ClickEditor(kPlayX, kPlayY);
    RestPointer();
    previews.garden = Measure(run.child, presents[0], kSettleMs, spanMs);
    ClickEditor(kParticlesX, kTopButtonY);
    ClickEditor(kLightsX, kFirstRowY);
    RestPointer();
    previews.lights = Measure(run.child, presents[0], kSettleMs, spanMs);
    EndEditor(run, presents);
    return previews;
}

void BM_EditorPreviewAgainstPresentingWindow(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path work = first_frame_run::DemoCopyIn("editor-preview");
    TrustFolder(work / "home", work / "demo");
    const std::string demo = (work / "demo").string();
    const std::string home = "XDG_DATA_HOME=" + (work / "home").string();
    // The quick run only checks that both start and can be measured.
    const int spanMs = QuickSize(10000, 500);
    for (auto _ : state) {
        std::vector<double> garden, lights, gardenRates, lightsRates, gardenWindow, lightsWindow;
        for (int run = 0; run < QuickSize(kPreviewRuns, 1); ++run) {
            const TPreviews previews = MeasureEditor(demo, home, spanMs);
            if (previews.garden.seconds < 0 || previews.lights.seconds < 0) {
                state.SkipWithError("tesedit did not start or ended early");
                break;
            }
            const double gardenRate = previews.garden.frames * 1000.0 / spanMs;
            const double lightsRate = previews.lights.frames * 1000.0 / spanMs;
            garden.push_back(previews.garden.seconds);
            lights.push_back(previews.lights.seconds);
            gardenRates.push_back(gardenRate);
            lightsRates.push_back(lightsRate);
            gardenWindow.push_back(std::max(MeasureWindow(gardenRate, demo, kSettleMs, spanMs).seconds, 0.0));
            lightsWindow.push_back(std::max(MeasureWindow(lightsRate, demo, kSettleMs, spanMs).seconds, 0.0));
        }
        if (garden.empty()) break;
        ReportShare(state, "garden", "previewing the Garden, playing,", garden, gardenRates, gardenWindow, spanMs,
                    kPlayingGoal);
        ReportShare(state, "lights", "previewing Garden lights", lights, lightsRates, lightsWindow, spanMs,
                    kPlayingGoal);
        state.counters["goal_share"] = kPlayingGoal;
        std::fflush(stdout);
    }
    fs::remove_all(work);
}
BENCHMARK(BM_EditorPreviewAgainstPresentingWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
