#include "platform/Clock.h"

#include <SDL.h>
#include <cerrno>

uint64_t GetTicksMs() {
    return SDL_GetTicks64();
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
