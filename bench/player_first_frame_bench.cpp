// From starting tesplayer on the demo game (the real binary, as ./run.sh
// starts it) to its first presented frame, against the least SDL program
// that presents a frame in a GL window. A probe loaded with LD_PRELOAD tells
// the moment of the first present through a pipe; the clock stops there.
// Each program is then ended with SIGTERM in the untimed check step: the
// player finishes loading its game before it sees the signal, and that is
// not part of its start. Median of 10 starts of each, interleaved (goal for
// the player: at most 300 ms). Needs a display (run under xvfb-run).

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

// One started program: its process and the reading end of its probe's pipe.
struct TStart {
    pid_t child = -1;
    int frames = -1;
};

// Ends the program with SIGTERM, waits for it and closes its pipe.
bool End(TStart& start) {
    if (start.child > 0) {
        kill(start.child, SIGTERM);
        int status = 0;
        waitpid(start.child, &status, 0);
    }
    if (start.frames >= 0) close(start.frames);
    start = TStart{};
    return true;
}

// Starts the program in the folder and waits for its first frame; false when
// none came in time, and then the program is ended here.
bool StartToFirstFrame(TStart& start, const char* program, const char* folder) {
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
    const bool started = posix_spawn(&start.child, program, &actions, nullptr, argv, env.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    start.frames = ends[0];
    if (!started) start.child = -1;
    pollfd wanted{start.frames, POLLIN, 0};
    char byte = 0;
    const bool presented = started && poll(&wanted, 1, kWaitMs) == 1 && read(start.frames, &byte, 1) == 1;
    if (!presented) End(start);
    return presented;
}

void BM_PlayerStartToFirstFrame(benchmark::State& state) {
    const std::string demo = std::string(TES_SOURCE_DIR) + "/data/demo";
    for (auto _ : state) {
        TStart player, window;
        TPairResult result =
            RunPaired({"tesplayer",
                       [&] { return StartToFirstFrame(player, TES_PLAYER, demo.c_str()); },
                       {},
                       [&] { return End(player); }},
                      {"window",
                       [&] { return StartToFirstFrame(window, TES_FIRST_FRAME_WINDOW, demo.c_str()); },
                       {},
                       [&] { return End(window); }},
                      kStarts);
        if (!ReportPaired(state, "tesplayer on the demo / bare GL window, start to first frame", result))
            break;
        state.counters["goal_ms"] = 300;
    }
}
BENCHMARK(BM_PlayerStartToFirstFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
