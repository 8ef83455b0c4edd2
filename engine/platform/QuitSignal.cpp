#include "platform/QuitSignal.h"

#include <pthread.h>
#include <semaphore.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT};

std::atomic<bool> g_signalled{false};
std::atomic<bool> g_loopEnded{false};
std::atomic<int> g_jobWaits{0};
std::atomic<int> g_signal{0};
std::atomic<int> g_status{0};
int g_graceMs = 0;
// Posted by the handler (sem_post is safe there), awaited by the watchdog.
sem_t g_came;
struct sigaction g_previous[2];

void PassOn(int signal, siginfo_t* info, void* context) {
    const struct sigaction& previous = g_previous[signal == SIGTERM ? 0 : 1];
    if ((previous.sa_flags & SA_SIGINFO) != 0) {
        previous.sa_sigaction(signal, info, context);
        return;
    }
    if (previous.sa_handler == SIG_IGN) return;
    if (previous.sa_handler != SIG_DFL) {
        previous.sa_handler(signal);
        return;
    }
    // Nobody turned it into a quit event: it ends the program as it would
    // have without this handler.
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signal, &byDefault, nullptr);
    raise(signal);
}

void OnQuitSignal(int signal, siginfo_t* info, void* context) {
    if (!g_signalled.exchange(true)) {
        g_signal = signal;
        sem_post(&g_came);
    }
    PassOn(signal, info, context);
}

void WriteWatchdogLine() {
    const ssize_t written = write(STDERR_FILENO, kQuitWatchdogLine, sizeof kQuitWatchdogLine - 1);
    (void)written;
}

[[noreturn]] void EndBy(int signal) {
    WriteWatchdogLine();
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    sigaction(signal, &byDefault, nullptr);
    raise(signal);
    _exit(128 + signal);
}

void Sleep(int ms) {
    timespec left{ms / 1000, long(ms % 1000) * 1000000L};
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &left, &left) == EINTR) {
    }
}

void* Watch(void*) {
    while (sem_wait(&g_came) != 0 && errno == EINTR) {
    }
    Sleep(g_graceMs);
    if (!g_loopEnded || g_jobWaits > 0) EndBy(g_signal);
    WriteWatchdogLine();
    _exit(g_status);
}

} // namespace

void InstallQuitSignal(int graceMs) {
    static bool installed = false;
    if (installed) return;
    installed = true;
    g_graceMs = graceMs;
    sem_init(&g_came, 0, 0);
    // Started before the handler: a signal that comes at once finds it.
    // Where no thread can be made (the process limit reached) SDL's own
    // handling stays.
    pthread_t watchdog;
    if (pthread_create(&watchdog, nullptr, Watch, nullptr) != 0) return;
    pthread_detach(watchdog);
    struct sigaction action {};
    action.sa_sigaction = OnQuitSignal;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < 2; ++i)
        sigaction(kSignals[i], &action, &g_previous[i]);
}

bool QuitSignalled() {
    return g_signalled.load(std::memory_order_relaxed);
}

void MainLoopEnded(int status) {
    g_status = status;
    g_loopEnded = true;
}

TQuitJobWait::TQuitJobWait() {
    ++g_jobWaits;
}

TQuitJobWait::~TQuitJobWait() {
    --g_jobWaits;
}
