#pragma once

// Runs the real tesplayer for a test: in a working directory of the test's
// choosing, with its own data home, sound off and everything it prints
// collected. A run can be ended from outside the way a desktop ends a
// program: once a text shows up in a log file, the player gets SIGTERM.

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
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
    // When both are set: SIGTERM stopDelayMs after logFile holds stopWhenLogged.
    std::string logFile;
    std::string stopWhenLogged;
    int stopDelayMs = 200;
    int timeoutMs = 30000;
    // Set in the player's environment over the defaults (SDL's audio driver).
    std::vector<std::pair<std::string, std::string>> environment;

    int status = -1; // the exit status; -1 when it did not exit by itself in time
    std::string output;
    bool stopped = false; // the text showed up and SIGTERM was sent
    long milliseconds = 0;
};

inline std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// SDL_Quit unloads Mesa's driver (and the window system's vendor library
// that loaded it) before the leak check runs at exit; what they keep in
// their own globals from the first draw on would then show as leaked from an
// unknown module, which no suppression can name. Loaded first, they stay
// mapped until the check, as in the tests that draw in their own process.
inline void KeepGLDriverLoaded() {
    std::string preload;
    for (const char* library :
         {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/x86_64-linux-gnu/libGLX_mesa.so.0"}) {
        if (access(library, R_OK) != 0) continue;
        if (!preload.empty()) preload += ':';
        preload += library;
    }
    if (!preload.empty()) setenv("LD_PRELOAD", preload.c_str(), 1);
}

inline void RunPlayer(PlayerRun& run) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return;
    const auto started = std::chrono::steady_clock::now();
    pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], 1);
        dup2(pipeEnds[1], 2);
        close(pipeEnds[0]);
        if (chdir(run.workDir.c_str()) != 0) _exit(127);
        setenv("XDG_DATA_HOME", run.dataHome.c_str(), 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        for (const auto& [name, value] : run.environment)
            setenv(name.c_str(), value.c_str(), 1);
        if (!run.withDisplay) unsetenv("DISPLAY");
        KeepGLDriverLoaded();
        std::vector<char*> argv{const_cast<char*>(TES_PLAYER)};
        for (std::string& a : run.args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(TES_PLAYER, argv.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    fcntl(pipeEnds[0], F_SETFL, O_NONBLOCK);
    int waitStatus = 0;
    bool exited = false;
    while (!exited) {
        char buffer[4096];
        for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof(buffer))) > 0;)
            run.output.append(buffer, static_cast<size_t>(got));
        exited = waitpid(child, &waitStatus, WNOHANG) == child;
        if (exited) break;
        const auto elapsed = std::chrono::steady_clock::now() - started;
        if (elapsed > std::chrono::milliseconds(run.timeoutMs)) {
            kill(child, SIGKILL);
            waitpid(child, &waitStatus, 0);
            break;
        }
        if (!run.stopped && !run.stopWhenLogged.empty() &&
            FileText(run.logFile).find(run.stopWhenLogged) != std::string::npos) {
            run.stopped = true;
            // A few frames first, so the stop comes to a running loop.
            std::this_thread::sleep_for(std::chrono::milliseconds(run.stopDelayMs));
            kill(child, SIGTERM);
        }
        pollfd wanted{pipeEnds[0], POLLIN, 0};
        poll(&wanted, 1, 20);
    }
    char buffer[4096];
    for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof(buffer))) > 0;)
        run.output.append(buffer, static_cast<size_t>(got));
    close(pipeEnds[0]);
    run.milliseconds = static_cast<long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started)
            .count());
    if (exited && WIFEXITED(waitStatus)) run.status = WEXITSTATUS(waitStatus);
}

} // namespace playertest
