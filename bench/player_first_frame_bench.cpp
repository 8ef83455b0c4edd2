// From starting tesplayer on the demo game (the real binary, as ./run.sh
// starts it) to its first presented frame, against the least SDL program
// that presents a frame in a GL window. A probe loaded with LD_PRELOAD tells
// the moment of the first present through a pipe; each program is then
// ended with SIGTERM. Median of 10 starts of each, interleaved (goal for the
// player: at most 300 ms). Needs a display (run under xvfb-run).

#include "PairedBench.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kStarts = 10;
constexpr int kWaitMs = 30000;

// Starts the program in the folder and waits for its first frame; false when
// none came in time. The program is ended either way.
bool StartToFirstFrame(const char* program, const char* folder) {
    int ends[2];
    if (pipe(ends) != 0) return false;
    std::vector<std::string> variables{"LD_PRELOAD=" TES_FIRST_FRAME_PROBE,
                                       "TES_FIRST_FRAME_FD=" + std::to_string(ends[1]),
                                       "SDL_AUDIODRIVER=dummy", "TESSARLINE_NO_MESSAGE_BOX=1"};
    std::vector<char*> env;
    for (std::string& variable : variables)
        env.push_back(variable.data());
    for (char** e = environ; *e != nullptr; ++e)
        env.push_back(*e);
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(program), nullptr};
    pid_t child = 0;
    const bool started = posix_spawn(&child, program, &actions, nullptr, argv, env.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    bool presented = false;
    if (started) {
        pollfd wanted{ends[0], POLLIN, 0};
        char byte = 0;
        presented = poll(&wanted, 1, kWaitMs) == 1 && read(ends[0], &byte, 1) == 1;
        kill(child, SIGTERM);
        int status = 0;
        waitpid(child, &status, 0);
    }
    close(ends[0]);
    return presented;
}

void BM_PlayerStartToFirstFrame(benchmark::State& state) {
    const std::string demo = std::string(TES_SOURCE_DIR) + "/data/demo";
    for (auto _ : state) {
        TPairResult result = RunPaired(
            {"tesplayer", [&] { return StartToFirstFrame(TES_PLAYER, demo.c_str()); }},
            {"window", [&] { return StartToFirstFrame(TES_FIRST_FRAME_WINDOW, demo.c_str()); }}, kStarts);
        if (!ReportPaired(state, "tesplayer on the demo / bare GL window, start to first frame", result))
            break;
        state.counters["goal_ms"] = 300;
    }
}
BENCHMARK(BM_PlayerStartToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
