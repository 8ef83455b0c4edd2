#pragma once

// The debugger's port is the machine's, not a test's: a player started with
// the debugger option connects to whoever listens on it. Tests that listen
// there, or start such a player, take turns through a lock file that every
// test program (and every build of the tree on this machine) shares.

#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace playertest {

class DebuggerPortTurn {
public:
    // Waits at most timeoutMs for the turn.
    explicit DebuggerPortTurn(int timeoutMs = 180000) {
        // Not inherited by the player the test starts: its turn ends with the test.
        m_fd = open("/tmp/tessarline-debugger-port.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (m_fd < 0) return;
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!(m_held = flock(m_fd, LOCK_EX | LOCK_NB) == 0) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~DebuggerPortTurn() {
        if (m_fd >= 0) close(m_fd);
    }
    DebuggerPortTurn(const DebuggerPortTurn&) = delete;
    DebuggerPortTurn& operator=(const DebuggerPortTurn&) = delete;

    bool Held() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = false;
};

} // namespace playertest
