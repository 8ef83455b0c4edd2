#pragma once

// An X server of the test's own: Xvfb on a display number it picks itself,
// for a test that ends the server under a running player or needs a screen
// of its own size ("widthxheightxdepth").

#include <csignal>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace playertest {

class PrivateXServer {
public:
    explicit PrivateXServer(const char* screen = "640x480x24") {
        int ends[2];
        if (pipe(ends) != 0) return;
        m_pid = fork();
        if (m_pid == 0) {
            close(ends[0]);
            const std::string fd = std::to_string(ends[1]);
            // -noreset: a server that resets when its last client goes
            // closes a connection made meanwhile.
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
                   "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(ends[1]);
        // Xvfb writes its display number once it takes connections.
        std::string number;
        pollfd wanted{ends[0], POLLIN, 0};
        char c = 0;
        while (m_pid > 0 && poll(&wanted, 1, 10000) == 1 && read(ends[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(ends[0]);
        if (!number.empty()) m_display = ":" + number;
    }
    ~PrivateXServer() { Stop(); }
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // Empty when the server did not start.
    const std::string& Display() const { return m_display; }

    void Stop() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }

private:
    pid_t m_pid = 0;
    std::string m_display;
};

} // namespace playertest
