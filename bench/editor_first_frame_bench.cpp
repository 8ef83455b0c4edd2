// From starting tesedit on a copy of the demo to its first presented frame
// that shows the opened project (the editor writes one byte to the
// descriptor TES_FIRST_FRAME_FD names after that frame), against tesplayer on
// the same game to its first frame (told by the probe loaded with
// LD_PRELOAD). Each program is ended with SIGTERM in the untimed check step.
// Median of 10 starts of each, interleaved (goal: at most 1.5 times the
// player). Needs a display (run under xvfb-run).

#include "PairedBench.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

constexpr int kStarts = 10;
constexpr int kWaitMs = 60000;

struct TRunning {
    pid_t child = -1;
    int frames = -1;
};

bool EndRun(TRunning& run) {
    if (run.child > 0) {
        kill(run.child, SIGTERM);
        int status = 0;
        waitpid(run.child, &status, 0);
    }
    if (run.frames >= 0) close(run.frames);
    run = TRunning{};
    return true;
}

// Starts argv in the folder with the extra variables and waits for the byte
// of its first frame; false (and the program ended) when none came in time.
bool RunToFirstFrame(TRunning& run, std::vector<std::string> argv, const std::string& folder,
                     std::vector<std::string> variables) {
    int ends[2];
    if (pipe(ends) != 0) return false;
    variables.push_back("TES_FIRST_FRAME_FD=" + std::to_string(ends[1]));
    variables.push_back("SDL_AUDIODRIVER=dummy");
    variables.push_back("TESSARLINE_NO_MESSAGE_BOX=1");
    std::vector<char*> env;
    for (std::string& variable : variables)
        env.push_back(variable.data());
    for (char** e = environ; *e != nullptr; ++e)
        env.push_back(*e);
    env.push_back(nullptr);
    std::vector<char*> args;
    for (std::string& arg : argv)
        args.push_back(arg.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const bool started = posix_spawn(&run.child, args[0], &actions, nullptr, args.data(), env.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(ends[1]);
    run.frames = ends[0];
    if (!started) run.child = -1;
    pollfd wanted{run.frames, POLLIN, 0};
    char byte = 0;
    const bool presented = started && poll(&wanted, 1, kWaitMs) == 1 && read(run.frames, &byte, 1) == 1;
    if (!presented) EndRun(run);
    return presented;
}

void BM_EditorStartToFirstProjectFrame(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path work = fs::temp_directory_path() / ("editor-first-frame-" + std::to_string(getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    fs::copy(fs::path(TES_SOURCE_DIR) / "data" / "demo", work / "demo", fs::copy_options::recursive);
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
