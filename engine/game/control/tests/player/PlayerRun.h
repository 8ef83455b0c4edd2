#pragma once

// Runs the real tesplayer for a test: in a working directory of the test's
// choosing, with its own data home, sound off, no error box and everything it
// prints collected. A run can be ended from outside the way a desktop ends a
// program: once a text shows up in a log file, the player gets SIGTERM.
// Nothing a test starts may wait for a person: a player that shows its error
// box all the same is ended at once and the test fails saying why.

#include "game/control/tests/player/PreparedExec.h"
#include "game/control/tests/player/WindowTitles.h"
#include "platform/MessageBox.h"
#include "platform/tests/TestDeadline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace playertest {

struct PlayerRun {
    std::vector<std::string> args;
    std::string workDir;
    std::string dataHome;
    bool withDisplay = true;
    std::string display; // DISPLAY for the player; the test's own when empty
    // Only a test of the box itself lets the player show it.
    bool messageBoxes = false;
    // When both are set: SIGTERM stopDelayMs after logFile holds stopWhenLogged.
    std::string logFile;
    std::string stopWhenLogged;
    // Polled as well; true stops the player the same way.
    std::function<bool()> stopWhen;
    // What stops it, instead of SIGTERM to the player.
    std::function<void(pid_t player)> stopBy;
    int stopDelayMs = 200;
    int timeoutMs = 30000;
    // Set in the player's environment over the defaults (SDL's audio driver).
    std::vector<std::pair<std::string, std::string>> environment;
    // The program started; TES_PLAYER when empty.
    std::string program;

    int status = -1; // the exit status; -1 when it did not exit by itself in time
    int signal = 0;  // the signal that ended it, if one did
    std::string output;
    bool stopped = false; // the stop condition came true and the player was stopped
    long milliseconds = 0;
    // When set, the moment the program first printed this text (its own
    // word that it ends itself, say): on a loaded machine the kernel may
    // take seconds more to take a sanitized process down after that.
    std::string watchedOutput;
    std::chrono::steady_clock::time_point watchedOutputAt{};
};

// A file of /proc whose process ends while it is read fails the read (ESRCH),
// and the stream buffer throws that: the text of such a file is empty.
inline std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    try {
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
        return std::string();
    }
}

// After a failed start the player logs one of these, shows its box and ends.
// Its standard output reaches the test only when it ends; its log files, the
// one -lf names or those below the data home, have each line at once. Logs
// of earlier runs, written before since, do not count.
inline bool FailedStartLogged(const PlayerRun& run, std::filesystem::file_time_type since) {
    std::vector<std::filesystem::path> logs;
    for (size_t i = 0; i + 1 < run.args.size(); ++i)
        if (run.args[i] == "-lf") logs.push_back(std::filesystem::path(run.workDir) / run.args[i + 1]);
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(run.dataHome, error))
        if (entry.path().filename() == "messages.log") logs.push_back(entry.path());
    for (const std::filesystem::path& log : logs) {
        if (std::filesystem::last_write_time(log, error) < since || error) continue;
        const std::string text = FileText(log);
        if (text.find("Init failed, could not load game") != std::string::npos ||
            text.find("Unable to open SDL") != std::string::npos)
            return true;
    }
    return false;
}

// A player whose start failed and whose error box is up on the test's display
// waits for a click that never comes.
inline bool WaitsOnItsErrorBox(const PlayerRun& run, std::filesystem::file_time_type since) {
    if (run.messageBoxes || !run.withDisplay || !run.display.empty()) return false;
    return FailedStartLogged(run, since) &&
           (WaitForWindowTitled("Init failed", 50) || WaitForWindowTitled("SDL Init failed", 50));
}

// SDL_Quit unloads Mesa's driver (and the window system's vendor library
// that loaded it) before the leak check runs at exit; what they keep in
// their own globals from the first draw on would then show as leaked from an
// unknown module, which no suppression can name. Loaded first, they stay
// mapped until the check, as in the tests that draw in their own process.
// Libraries the run preloads itself stay in front of them.
inline void KeepGLDriverLoaded(PreparedExec& start) {
    std::string preload = start.Get("LD_PRELOAD");
    for (const char* library :
         {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/x86_64-linux-gnu/libGLX_mesa.so.0"}) {
        if (access(library, R_OK) != 0) continue;
        if (!preload.empty()) preload += ':';
        preload += library;
    }
    if (!preload.empty()) start.Set("LD_PRELOAD", preload);
}

// Mesa's software driver registers the unwind tables of the code it compiles;
// ASan's slow unwinding on every allocation (fast_unwind_on_malloc=0, as the
// test command sets it) then allocates inside libgcc's table lookup while
// holding its lock, and the player hangs for good. The player unwinds the
// fast way; the flag given last counts.
inline void UnwindFastOnAllocation(PreparedExec& start) {
    const std::string options = start.Get("LSAN_OPTIONS");
    start.Set("LSAN_OPTIONS", (options.empty() ? options : options + ":") + "fast_unwind_on_malloc=1");
}

// The run's program with its arguments and environment, made before the fork.
inline PreparedExec PrepareStart(const PlayerRun& run) {
    PreparedExec start(run.program.empty() ? TES_PLAYER : run.program, run.args);
    start.Set("XDG_DATA_HOME", run.dataHome);
    start.Set("SDL_AUDIODRIVER", "dummy");
    for (const auto& [name, value] : run.environment)
        start.Set(name, value);
    if (run.messageBoxes)
        start.Unset(kNoMessageBoxVariable);
    else
        start.Set(kNoMessageBoxVariable, "1");
    if (!run.display.empty()) start.Set("DISPLAY", run.display);
    if (!run.withDisplay) start.Unset("DISPLAY");
    KeepGLDriverLoaded(start);
    UnwindFastOnAllocation(start);
    return start;
}

inline void ReadAvailable(int fd, std::string& output) {
    char buffer[4096];
    for (ssize_t got; (got = read(fd, buffer, sizeof(buffer))) > 0;)
        output.append(buffer, static_cast<size_t>(got));
}

// The program's output, read as it comes on a thread of its own: a road's
// stopWhen drives the program for minutes, and a program whose pipe filled
// meanwhile (a debug run logs every frame it is sent) would block in its
// next write, and its window with it.
class OutputDrain {
public:
    OutputDrain(int fd, std::string watched) : fd(fd), watched(std::move(watched)), thread([this] { Run(); }) {}
    OutputDrain(const OutputDrain&) = delete;
    OutputDrain& operator=(const OutputDrain&) = delete;
    ~OutputDrain() {
        if (thread.joinable()) Finish();
    }
    // Stops reading; what was read, and what the pipe still holds.
    std::string Finish() {
        stop = true;
        thread.join();
        ReadAvailable(fd, text);
        NoteWatched(0);
        return std::move(text);
    }
    // When the watched text was first read; the clock's zero when it was not.
    std::chrono::steady_clock::time_point WatchedAt() const { return watchedAt; }

private:
    void Run() {
        while (!stop) {
            pollfd wanted{fd, POLLIN, 0};
            if (poll(&wanted, 1, 20) <= 0) continue;
            const size_t before = text.size();
            ReadAvailable(fd, text);
            NoteWatched(before);
            // Every writer gone (the program and whatever it started): no
            // more will come.
            if ((wanted.revents & POLLHUP) != 0 && text.size() == before) return;
        }
    }

    // Looks in what came since `from`, and in the end of what came before,
    // where the text may have begun.
    void NoteWatched(size_t from) {
        if (watched.empty() || watchedAt != std::chrono::steady_clock::time_point{}) return;
        const size_t at = from > watched.size() ? from - watched.size() : 0;
        if (text.find(watched, at) != std::string::npos) watchedAt = std::chrono::steady_clock::now();
    }

    int fd;
    std::string watched;
    std::chrono::steady_clock::time_point watchedAt{};
    std::atomic<bool> stop{false};
    std::string text;
    std::thread thread;
};

inline bool StopDue(const PlayerRun& run) {
    if (run.stopWhen && run.stopWhen()) return true;
    return !run.stopWhenLogged.empty() && FileText(run.logFile).find(run.stopWhenLogged) != std::string::npos;
}

inline void KillPlayer(pid_t child, int& waitStatus) {
    kill(child, SIGKILL);
    waitpid(child, &waitStatus, 0);
}

inline void RunPlayer(PlayerRun& run) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    using Clock = std::chrono::steady_clock;
    const auto started = Clock::now();
    // File times come from a coarser clock, a few milliseconds behind.
    const auto startedOnDisk = std::filesystem::file_time_type::clock::now() - std::chrono::milliseconds(50);
    const PreparedExec start = PrepareStart(run);
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        start.Exec(run.workDir.c_str(), pipeEnds[1]);
    }
    close(pipeEnds[1]);
    fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
    int waitStatus = 0;
    bool exited = false, timedOut = false;
    const bool failedBefore = ::testing::Test::HasFailure();
    Clock::time_point nextBoxCheck{};
    OutputDrain drain(pipeEnds[0], run.watchedOutput);
    // The limit follows the machine's load up and never down: a run that a
    // busy spell stretched is not cut short when the load falls.
    int limitMs = 0;
    while (!exited) {
        exited = waitpid(child, &waitStatus, WNOHANG) == child;
        if (exited) break;
        const auto now = Clock::now();
        limitMs = std::max(limitMs, testdeadline::ScaledMs(run.timeoutMs));
        if (now - started > std::chrono::milliseconds(limitMs)) {
            KillPlayer(child, waitStatus);
            timedOut = true;
            break;
        }
        if (now >= nextBoxCheck) {
            nextBoxCheck = now + std::chrono::milliseconds(250);
            if (WaitsOnItsErrorBox(run, startedOnDisk)) {
                KillPlayer(child, waitStatus);
                ADD_FAILURE()
                    << "tesplayer shows its error box after its failed start and waits for a click; "
                    << "a run without a person sets " << kNoMessageBoxVariable;
                break;
            }
        }
        if (!run.stopped && StopDue(run)) {
            run.stopped = true;
            // A few frames first, so the stop comes to a running loop.
            std::this_thread::sleep_for(std::chrono::milliseconds(run.stopDelayMs));
            if (run.stopBy)
                run.stopBy(child);
            else
                kill(child, SIGTERM);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.output += drain.Finish();
    run.watchedOutputAt = drain.WatchedAt();
    close(pipeEnds[0]);
    // A test that checks the status shows the output, and this with it.
    if (timedOut)
        run.output += "\n[tesplayer did not end within " + std::to_string(limitMs) + " ms: killed]\n";
    run.milliseconds = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count());
    if (WIFEXITED(waitStatus)) run.status = WEXITSTATUS(waitStatus);
    if (WIFSIGNALED(waitStatus)) run.signal = WTERMSIG(waitStatus);
    // A failure the stop condition found (a window that never came up) says
    // little without what the program printed meanwhile, and a test shows
    // the output only when the status is wrong.
    if (!failedBefore && ::testing::Test::HasFailure() && run.status == 0)
        std::fprintf(stderr, "What the program printed while the test failed:\n%s\n", run.output.c_str());
}

} // namespace playertest
