#pragma once

// What the editor's processor-time benchmarks share: tesedit on a copy of
// the demo with the first-frame probe counting the frames it presents,
// clicks in its window once it has taken what came before, spans of
// processor time with the frames presented during them, and the bare SDL
// window presenting frames at a given rate (or waiting for events) as the
// baseline. Needs a display of 1920 × 1080: the clicks go where the editor's
// first layout puts its buttons there.

#include "FirstFrameRun.h"
#include "PairedBench.h"
#include "game/control/tests/player/InputTaken.h"
#include "game/control/tests/player/WindowTitles.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace editor_presents {

constexpr const char* kEditorTitle = "Tessarline Studio";
constexpr int kDisplayWidth = 1920, kDisplayHeight = 1080;
// The status row, which answers no hover.
constexpr int kRestX = 1000, kRestY = 1070;

struct TSpan {
    double seconds = -1;
    // Frames presented, whole or in parts.
    int frames = 0;
};

// The bytes the probe wrote for the presented frames since the last call.
inline int TakePresents(int reader) {
    char bytes[256];
    int count = 0;
    for (ssize_t got; (got = read(reader, bytes, sizeof(bytes))) > 0;)
        count += int(got);
    return count;
}

inline TSpan Measure(pid_t child, int presents, int settleMs, int spanMs) {
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    TakePresents(presents);
    const double before = first_frame_run::ProcessorSeconds(child);
    std::this_thread::sleep_for(std::chrono::milliseconds(spanMs));
    const double after = first_frame_run::ProcessorSeconds(child);
    TSpan span;
    span.frames = TakePresents(presents);
    if (before >= 0 && after >= 0) span.seconds = after - before;
    return span;
}

// A click at a point of the editor's window, once it has taken and drawn
// what came before.
inline void ClickEditor(int x, int y) {
    playertest::InputTaken(kEditorTitle, 30000);
    playertest::ClickInWindowTitled(kEditorTitle, (x + 0.5) / kDisplayWidth, (y + 0.5) / kDisplayHeight);
    playertest::InputTaken(kEditorTitle, 30000);
}

inline void PressInEditor(unsigned long key) {
    playertest::PressKeyInWindowTitled(kEditorTitle, key);
    playertest::InputTaken(kEditorTitle, 30000);
}

inline void RestPointer() {
    playertest::PointInWindowTitled(kEditorTitle, kRestX, kRestY);
    playertest::InputTaken(kEditorTitle, 30000);
}

// A pipe whose writing end the probe in the child writes to; the reading
// end does not block.
inline bool PresentPipe(int ends[2]) {
    if (pipe(ends) != 0) return false;
    fcntl(ends[0], F_SETFL, O_NONBLOCK);
    fcntl(ends[0], F_SETFD, FD_CLOEXEC);
    return true;
}

// The editor on the demo, run to its first frame with the probe counting
// its presents; the measuring runs between the first frame and the end.
// False when it did not start.
inline bool RunEditor(const std::string& demo, const std::string& home, int presents[2],
                      first_frame_run::TRunning& run) {
    if (!PresentPipe(presents)) return false;
    const std::pair<std::string, std::string> taken = playertest::InputTakenVariable(kEditorTitle);
    // The probe counts the editor's frames; a sanitized editor lets it load
    // ahead of its runtime.
    const std::vector<std::string> variables = {
        home, taken.first + "=" + taken.second, "TES_PRESENT_FD=" + std::to_string(presents[1]),
        "LD_PRELOAD=" TES_FIRST_FRAME_PROBE, "ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
    const bool started = first_frame_run::RunToFirstFrame(run, {TES_EDITOR, demo + "/game.ked"}, demo, variables);
    close(presents[1]);
    if (!started) close(presents[0]);
    return started;
}

inline void EndEditor(first_frame_run::TRunning& run, int presents[2]) {
    first_frame_run::EndRun(run);
    close(presents[0]);
}

// The bare window presenting at the rate (none: waiting for events), timed
// over the span.
inline TSpan MeasureWindow(double rate, const std::string& folder, int settleMs, int spanMs) {
    TSpan span;
    int presents[2];
    if (!PresentPipe(presents)) return span;
    first_frame_run::TRunning run;
    const std::vector<std::string> argv = rate > 0
                                              ? std::vector<std::string>{TES_PRESENTING_WINDOW, std::to_string(rate)}
                                              : std::vector<std::string>{TES_FIRST_FRAME_WINDOW};
    if (first_frame_run::RunToFirstFrame(
            run, argv, folder, {"LD_PRELOAD=" TES_FIRST_FRAME_PROBE, "TES_PRESENT_FD=" + std::to_string(presents[1])}))
        span = Measure(run.child, presents[0], settleMs, spanMs);
    close(presents[1]);
    first_frame_run::EndRun(run);
    close(presents[0]);
    return span;
}

// The editor's plug-in question for the copy is answered as an author
// answers it once: the project's plug-ins are trusted.
inline void TrustFolder(const std::filesystem::path& home, const std::filesystem::path& demo) {
    std::filesystem::create_directories(home / "Tessarline Editor");
    std::ofstream(home / "Tessarline Editor/teseditor.ini")
        << "[PluginTrust]\nFolder0=" << std::filesystem::canonical(demo).string() << "\nRun0=1\n";
}

// The shares of one processor an editor playing something, and one at rest,
// may take.
constexpr double kPlayingGoal = 0.25;
constexpr double kRestGoal = 0.02;

// One line and the counters of a measured span: the medians of the runs
// against the bare window's (presenting at the rate, or waiting at none).
inline void ReportShare(benchmark::State& state, const std::string& name, const std::string& what,
                        const std::vector<double>& editor, const std::vector<double>& rates,
                        const std::vector<double>& window, int spanMs, double goal) {
    const double editorMs = paired_bench::Median(editor) * 1e3;
    const double windowMs = paired_bench::Median(window) * 1e3;
    const double rate = paired_bench::Median(rates);
    const double share = editorMs / spanMs;
    state.counters[name + "_ms"] = editorMs;
    state.counters[name + "_window_ms"] = windowMs;
    state.counters[name + "_frames_per_second"] = rate;
    state.counters[name + "_share"] = share;
    char presenting[64];
    std::snprintf(presenting, sizeof(presenting), "bare window presenting %.1f frames a second", rate);
    const std::string baseline = rate > 0 ? presenting : "bare window waiting";
    std::printf("tesedit %s / %s, processor time over %d ms: %.3f ms / %.3f ms (%.2f %% of one processor; goal "
                "%.0f %%: %s)\n",
                what.c_str(), baseline.c_str(), spanMs, editorMs, windowMs, share * 100, goal * 100,
                share <= goal ? "met" : "missed");
    if (windowMs > 0) std::printf("ratio %.3f\n", editorMs / windowMs);
}

// The frames a second presented over the span.
inline double Rate(const TSpan& span, int spanMs) {
    return span.frames * 1000.0 / spanMs;
}

} // namespace editor_presents
