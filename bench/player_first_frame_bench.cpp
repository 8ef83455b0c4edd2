// From starting tesplayer on the demo game (the real binary, as ./run.sh
// starts it) to its first presented frame, against the least SDL program
// that presents a frame in a GL window. A probe loaded with LD_PRELOAD tells
// the moment of the first present through a pipe; the clock stops there.
// Each program is then ended with SIGTERM in the untimed check step: the
// player finishes loading its game before it sees the signal, and that is
// not part of its start. Median of 10 starts of each, interleaved (goal for
// the player: at most 300 ms). Needs a display (run under xvfb-run).
// Beside it, the scripts' part of the start: declaring the engine API to
// the script compiler and loading the built-in library, timed in a fresh
// child process each (it happens once per process).

#include "ChildEnvironment.h"
#include "FirstFrameRun.h"
#include "PairedBench.h"
#include "orlin/library/LibraryUnits.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kStarts = 10;
constexpr int kWaitMs = 30000;

using first_frame_run::EndRun;
using first_frame_run::TRunning;

// The program started in the folder through the first-frame probe.
bool StartToFirstFrame(TRunning& run, const char* program, const char* folder) {
    return first_frame_run::RunToFirstFrame(run, {program}, folder, {"LD_PRELOAD=" TES_FIRST_FRAME_PROBE},
                                            kWaitMs);
}

void BM_PlayerStartToFirstFrame(benchmark::State& state) {
    const std::string demo = std::string(TES_SOURCE_DIR) + "/data/demo";
    for (auto _ : state) {
        TRunning player, window;
        TPairResult result =
            RunPaired({"tesplayer",
                       [&] { return StartToFirstFrame(player, TES_PLAYER, demo.c_str()); },
                       {},
                       [&] { return EndRun(player); }},
                      {"window",
                       [&] { return StartToFirstFrame(window, TES_FIRST_FRAME_WINDOW, demo.c_str()); },
                       {},
                       [&] { return EndRun(window); }},
                      kStarts);
        if (!ReportPaired(state, "tesplayer on the demo / bare GL window, start to first frame", result))
            break;
        state.counters["goal_ms"] = 300;
    }
}
BENCHMARK(BM_PlayerStartToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The child of the start-up benchmark: this program started again to run
// only this benchmark, with the pipe's writing end in
// TES_SCRIPT_START_UP_FD; it declares the API, loads the library, sends the
// milliseconds (negative on failure) and ends. Run otherwise it does
// nothing.
void BM_PlayerScriptStartUpChild(benchmark::State& state) {
    const char* fd = std::getenv("TES_SCRIPT_START_UP_FD");
    for (auto _ : state) {
        if (fd == nullptr) continue;
        const auto start = std::chrono::steady_clock::now();
        const bool loaded = LoadScriptLibrary();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        const double sent = loaded ? ms : -1;
        const bool written = write(std::atoi(fd), &sent, sizeof sent) == static_cast<ssize_t>(sizeof sent);
        _exit(written ? 0 : 1);
    }
}
BENCHMARK(BM_PlayerScriptStartUpChild)->Iterations(1);

// Milliseconds of the API declaration and the library load in a new
// process; negative when it failed.
double ScriptStartUpMs() {
    int ends[2];
    if (pipe(ends) != 0) return -1;
    std::vector<std::string> variables = {"TES_SCRIPT_START_UP_FD=" + std::to_string(ends[1])};
    std::vector<char*> env = ChildEnvironment(variables);
    char self[] = "/proc/self/exe";
    char filter[] = "--benchmark_filter=^BM_PlayerScriptStartUpChild";
    char* argv[] = {self, filter, nullptr};
    // The child's own report stays out of this one.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    pid_t child = -1;
    const bool started = posix_spawn(&child, self, &quiet, nullptr, argv, env.data()) == 0;
    posix_spawn_file_actions_destroy(&quiet);
    close(ends[1]);
    double ms = -1;
    if (!started || read(ends[0], &ms, sizeof ms) != static_cast<ssize_t>(sizeof ms)) ms = -1;
    close(ends[0]);
    if (started) waitpid(child, nullptr, 0);
    return ms;
}

void BM_PlayerScriptStartUp(benchmark::State& state) {
    for (auto _ : state) {
        // One start in the quick run: a failed one then fails the benchmark
        // instead of hiding under the median.
        const int starts = QuickSize(kStarts, 1);
        std::vector<double> times;
        for (int i = 0; i < starts; ++i) times.push_back(ScriptStartUpMs());
        const double median = paired_bench::Median(times);
        if (median < 0) {
            state.SkipWithError("declaring the engine API or loading the library failed");
            break;
        }
        state.counters["start_up_ms"] = median;
        std::printf("script start-up (engine API declaration and library load): %.1f ms, median of %d\n", median,
                    starts);
    }
}
BENCHMARK(BM_PlayerScriptStartUp)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
