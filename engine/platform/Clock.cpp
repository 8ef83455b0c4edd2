#include "platform/Clock.h"

#include <cerrno>

namespace {

uint64_t MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec / 1000000);
}

// Taken before the program's main at the latest, as the media library, whose
// count this replaces, started counting when the program set it up.
uint64_t Epoch() {
    static const uint64_t start = MonotonicMs();
    return start;
}
[[maybe_unused]] const uint64_t kEpochTaken = Epoch();

} // namespace

// From the system's clock, not the media library's, which the programs that
// open no window do not load.
uint64_t GetTicksMs() {
    return MonotonicMs() - Epoch();
}

void SleepMs(int ms) {
    if (ms <= 0) return;
    timespec rest{};
    rest.tv_sec = ms / 1000;
    rest.tv_nsec = static_cast<long>(ms % 1000) * 1000000L;
    // A signal cuts the sleep short; keep sleeping for what is left.
    while (nanosleep(&rest, &rest) != 0 && errno == EINTR) {
    }
}

std::tm GetLocalTimeNow(int* milliseconds) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (milliseconds != nullptr) *milliseconds = static_cast<int>(now.tv_nsec / 1000000);
    std::tm result{};
    localtime_r(&now.tv_sec, &result);
    return result;
}

void TDateTime::ToLocal(std::tm& out) const {
    const time_t t = static_cast<time_t>(seconds_);
    localtime_r(&t, &out);
}
