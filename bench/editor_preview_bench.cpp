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

#include "FirstFrameRun.h"
#include "PairedBench.h"
#include "game/control/tests/player/InputTaken.h"
#include "game/control/tests/player/WindowTitles.h"

#include <benchmark/benchmark.h>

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

constexpr const char* kEditorTitle = "Tessarline Studio";
constexpr int kPreviewRuns = 3;
constexpr int kDisplayWidth = 1920, kDisplayHeight = 1080;
// The editor's first layout on a 1920 × 1080 display: the workspace
// buttons, the first rows of the Scenes and Particles lists, the Scenes
// canvas's play button, and the status row, which answers no hover.
constexpr int kScenesX = 157, kParticlesX = 332, kTopButtonY = 15;
constexpr int kGardenX = 30, kLightsX = 60, kFirstRowY = 95;
constexpr int kPlayX = 1276, kPlayY = 47;
constexpr int kRestX = 1000, kRestY = 1070;
// Hovers, tips and the first frames of a page played out before a span.
constexpr int kSettleMs = 3000;

struct TSpan {
    double seconds = -1;
    // Frames presented, whole or in parts.
    int frames = 0;
};

// The bytes the probe wrote for the presented frames since the last call.
int TakePresents(int reader) {
    char bytes[256];
    int count = 0;
    for (ssize_t got; (got = read(reader, bytes, sizeof(bytes))) > 0;)
        count += int(got);
    return count;
}

TSpan Measure(pid_t child, int presents, int settleMs, int spanMs) {
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    TakePresents(presents);
    const double before = ProcessorSeconds(child);
    std::this_thread::sleep_for(std::chrono::milliseconds(spanMs));
    const double after = ProcessorSeconds(child);
    TSpan span;
    span.frames = TakePresents(presents);
    if (before >= 0 && after >= 0) span.seconds = after - before;
    return span;
}

// A click at a point of the editor's window, once it has taken and drawn
// what came before.
void ClickEditor(int x, int y) {
    playertest::InputTaken(kEditorTitle, 30000);
    playertest::ClickInWindowTitled(kEditorTitle, (x + 0.5) / kDisplayWidth, (y + 0.5) / kDisplayHeight);
    playertest::InputTaken(kEditorTitle, 30000);
}

void RestPointer() {
    playertest::PointInWindowTitled(kEditorTitle, kRestX, kRestY);
    playertest::InputTaken(kEditorTitle, 30000);
}

// A pipe whose writing end the probe in the child writes to; the reading
// end does not block.
bool PresentPipe(int ends[2]) {
    if (pipe(ends) != 0) return false;
    fcntl(ends[0], F_SETFL, O_NONBLOCK);
    fcntl(ends[0], F_SETFD, FD_CLOEXEC);
    return true;
}

struct TPreviews {
    TSpan garden, lights;
};

// The editor on the demo to its first frame, then the Garden playing and
// Garden lights, each timed; negative seconds when it did not start.
TPreviews MeasureEditor(const std::string& demo, const std::string& home, int spanMs) {
    TPreviews previews;
    int presents[2];
    if (!PresentPipe(presents)) return previews;
    const std::pair<std::string, std::string> taken = playertest::InputTakenVariable(kEditorTitle);
    TRunning run;
    // The probe counts the editor's frames; a sanitized editor lets it load
    // ahead of its runtime.
    const std::vector<std::string> variables = {
        home, taken.first + "=" + taken.second, "TES_PRESENT_FD=" + std::to_string(presents[1]),
        "LD_PRELOAD=" TES_FIRST_FRAME_PROBE, "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
    if (RunToFirstFrame(run, {TES_EDITOR, demo + "/game.ked"}, demo, variables)) {
        close(presents[1]);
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
    } else {
        close(presents[1]);
    }
    EndRun(run);
    close(presents[0]);
    return previews;
}

// The bare window presenting at the rate, timed over the span.
TSpan MeasureWindow(double rate, const std::string& folder, int spanMs) {
    TSpan span;
    int presents[2];
    if (rate <= 0 || !PresentPipe(presents)) return span;
    TRunning run;
    if (RunToFirstFrame(run, {TES_PRESENTING_WINDOW, std::to_string(rate)}, folder,
                        {"LD_PRELOAD=" TES_FIRST_FRAME_PROBE, "TES_PRESENT_FD=" + std::to_string(presents[1])}))
        span = Measure(run.child, presents[0], kSettleMs, spanMs);
    close(presents[1]);
    EndRun(run);
    close(presents[0]);
    return span;
}

// The editor's plug-in question for the copy is answered as an author
// answers it once: the project's plug-ins are trusted.
void TrustFolder(const std::filesystem::path& home, const std::filesystem::path& demo) {
    std::filesystem::create_directories(home / "Tessarline Editor");
    std::ofstream(home / "Tessarline Editor/teseditor.ini")
        << "[PluginTrust]\nFolder0=" << std::filesystem::canonical(demo).string() << "\nRun0=1\n";
}

void Report(benchmark::State& state, const char* name, const char* what, const std::vector<double>& editor,
            const std::vector<double>& rates, const std::vector<double>& window, int spanMs) {
    const double editorMs = paired_bench::Median(editor) * 1e3;
    const double windowMs = paired_bench::Median(window) * 1e3;
    const double rate = paired_bench::Median(rates);
    const double share = editorMs / spanMs;
    state.counters[std::string(name) + "_ms"] = editorMs;
    state.counters[std::string(name) + "_window_ms"] = windowMs;
    state.counters[std::string(name) + "_frames_per_second"] = rate;
    state.counters[std::string(name) + "_share"] = share;
    std::printf("tesedit %s / bare window presenting %.1f frames a second, processor time over %d ms: "
                "%.3f ms / %.3f ms (%.2f %% of one processor; goal 25 %%: %s)\n",
                what, rate, spanMs, editorMs, windowMs, share * 100, share <= 0.25 ? "met" : "missed");
    if (windowMs > 0) std::printf("ratio %.3f\n", editorMs / windowMs);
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
            gardenWindow.push_back(std::max(MeasureWindow(gardenRate, demo, spanMs).seconds, 0.0));
            lightsWindow.push_back(std::max(MeasureWindow(lightsRate, demo, spanMs).seconds, 0.0));
        }
        if (garden.empty()) break;
        Report(state, "garden", "previewing the Garden, playing,", garden, gardenRates, gardenWindow, spanMs);
        Report(state, "lights", "previewing Garden lights", lights, lightsRates, lightsWindow, spanMs);
        state.counters["goal_share"] = 0.25;
        std::fflush(stdout);
    }
    fs::remove_all(work);
}
BENCHMARK(BM_EditorPreviewAgainstPresentingWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
