#include "application/EditorCrashHandler.h"

#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <unistd.h>

namespace {

constexpr int kMaxFrames = 100;

// Writes the decimal number without a formatting call.
void WriteNumber(int value) {
    char digits[16];
    int n = sizeof digits;
    unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
    do {
        digits[--n] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0 && n > 1);
    if (value < 0) digits[--n] = '-';
    (void)!write(STDERR_FILENO, digits + n, size_t(int(sizeof digits) - n));
}

void WriteText(const char* text) {
    (void)!write(STDERR_FILENO, text, std::strlen(text));
}

} // namespace

void OnCrashSignal(int signal) {
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    WriteText("Error: signal ");
    WriteNumber(signal);
    WriteText(":\n");
    backtrace_symbols_fd(frames, count, STDERR_FILENO);
    _exit(1);
}

void InstallCrashHandler() {
    // The first backtrace loads the unwinder, which allocates: done here, so
    // the handler never does it.
    void* warm[1];
    backtrace(warm, 1);
    struct sigaction action {};
    action.sa_handler = OnCrashSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGABRT, &action, nullptr);
    sigaction(SIGSEGV, &action, nullptr);
}
