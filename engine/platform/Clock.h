#pragma once

#include <cstdint>
#include <ctime>

#include "platform/TTimeSpan.h"

// Milliseconds since the platform library started counting.
uint64_t GetTicksMs();

// Suspends the calling thread; 0 or less returns at once. Any int is a valid
// duration: the microseconds are formed in 64 bits, so sleeps of more than
// about 35 minutes do not wrap into short ones.
void SleepMs(int ms);

// The local time now, as the caller's own copy: the C library's shared
// localtime result would be overwritten by any other thread's call. The
// milliseconds of that second, when asked for, come from the same clock
// reading, so a time stamp never runs backwards within a second.
std::tm GetLocalTimeNow(int* milliseconds = nullptr);

// Measures from its start; each watch belongs to one thread.
class TStopWatch {
public:
    TStopWatch() { Start(); }
    void Start() { start_ = GetTicksMs(); }
    TTimeSpan Time() const { return TTimeSpan(static_cast<int64_t>(GetTicksMs() - start_)); }

private:
    uint64_t start_ = 0;
};

// A calendar time in seconds since the epoch.
class TDateTime {
public:
    TDateTime() = default;
    explicit TDateTime(int64_t seconds) : seconds_(seconds) {}

    int64_t GetSeconds() const { return seconds_; }
    // Fills the caller's record with the broken-down local time.
    void ToLocal(std::tm& out) const;

private:
    int64_t seconds_ = 0;
};
