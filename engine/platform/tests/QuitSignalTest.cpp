// The quit watchdog in a child process that takes SIGTERM and then never
// ends by itself: ended by the signal while its main loop runs or its end
// waits on a job, and with the status it was ending with when only its
// teardown was left.
#include "platform/QuitSignal.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

constexpr int kGraceMs = 200;

enum class Stage { kRunning, kTearingDown, kWaitingOnAJob };

// As SDL's handler: the signal becomes a quit event, the process goes on.
void QuitEvent(int) {}

[[noreturn]] void Child(Stage stage) {
    signal(SIGTERM, QuitEvent);
    InstallQuitSignal(kGraceMs);
    if (stage != Stage::kRunning) MainLoopEnded(3);
    if (stage == Stage::kWaitingOnAJob) new TQuitJobWait;
    kill(getpid(), SIGTERM);
    for (;;)
        pause();
}

// The child's wait status and how long it took to end; -1 when it did not
// end within 10 s (it is killed then).
int EndedChild(Stage stage, long& ms) {
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) Child(stage);
    int status = 0;
    for (int tries = 0; tries < 1000; ++tries) {
        if (waitpid(child, &status, WNOHANG) == child) {
            ms = long(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                            started)
                          .count());
            return status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -1;
}

TEST(QuitSignal, TheWatchdogEndsWhatDoesNotEndAfterTheGrace) {
    const struct {
        const char* what;
        Stage stage;
        int signal;
        int exitStatus;
    } cases[] = {
        {"the main loop runs", Stage::kRunning, SIGTERM, -1},
        {"the teardown hangs", Stage::kTearingDown, 0, 3},
        {"the end waits on a job", Stage::kWaitingOnAJob, SIGTERM, -1},
    };
    for (const auto& c : cases) {
        long ms = 0;
        const int status = EndedChild(c.stage, ms);
        ASSERT_NE(status, -1) << c.what << ": not ended";
        EXPECT_GE(ms, kGraceMs) << c.what << ": ended before its grace";
        if (c.signal != 0) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << c.what << ": " << status;
            continue;
        }
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == c.exitStatus) << c.what << ": " << status;
    }
}

} // namespace
