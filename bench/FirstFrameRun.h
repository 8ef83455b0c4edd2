#pragma once

// A program started for a benchmark and run to its first presented frame:
// it writes one byte to the descriptor TES_FIRST_FRAME_FD names after that
// frame (the editor does so itself, other programs through the probe loaded
// with LD_PRELOAD). Ended with SIGTERM.

#include "ChildEnvironment.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace first_frame_run {

constexpr int kWaitMs = 60000;

struct TRunning {
    pid_t child = -1;
    int frames = -1;
};

// Seconds of processor time the process's threads took so far; negative
// when the process is gone.
inline double ProcessorSeconds(pid_t pid) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator tasks(fs::path("/proc") / std::to_string(pid) / "task", error);
    if (error) return -1;
    double total = 0;
    for (const fs::directory_entry& task : tasks) {
        std::ifstream stat(task.path() / "schedstat");
        unsigned long long ns = 0;
        if (stat >> ns) total += double(ns) / 1e9;
    }
    return total;
}

inline bool EndRun(TRunning& run) {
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
inline bool RunToFirstFrame(TRunning& run, std::vector<std::string> argv, const std::string& folder,
                            std::vector<std::string> variables, int waitMs = kWaitMs) {
    int ends[2];
    if (pipe(ends) != 0) return false;
    variables.push_back("TES_FIRST_FRAME_FD=" + std::to_string(ends[1]));
    variables.push_back("SDL_AUDIODRIVER=dummy");
    variables.push_back("TESSARLINE_NO_MESSAGE_BOX=1");
    std::vector<char*> env = ChildEnvironment(variables);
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
    const bool presented = started && poll(&wanted, 1, waitMs) == 1 && read(run.frames, &byte, 1) == 1;
    if (!presented) EndRun(run);
    return presented;
}

// A fresh work folder for one benchmark run, named after it and this
// process, holding a copy of the demo under "demo" (the editor may write
// there); the caller removes it.
inline std::filesystem::path DemoCopyIn(const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path work = fs::temp_directory_path() / (name + "-" + std::to_string(getpid()));
    fs::remove_all(work);
    fs::create_directories(work);
    fs::copy(fs::path(TES_SOURCE_DIR) / "data" / "demo", work / "demo", fs::copy_options::recursive);
    return work;
}

} // namespace first_frame_run
