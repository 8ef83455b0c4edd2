#pragma once

// The frame profiler: named zones of engine work timed on the monotonic
// clock. Nested zones of the main thread form a tree per frame; worker
// threads record flat zones under their thread number, guarded by a lock of
// their own. At the end of each frame the zones are written as the "PFFR"
// payload and freed.

#include <cstdint>
#include <ctime>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using TMonotonicClock = timespec (*)();

timespec MonotonicNow();
// (seconds difference) × 1000 + (nanoseconds difference) / 1000000.
double MillisecondsBetween(const timespec& from, const timespec& to);

struct TProfileZone {
    int32_t kind = 0;
    timespec start{};
    double startOffset = 0; // milliseconds after the frame epoch
    double duration = 0;    // milliseconds; 0 for a worker zone until it ends
    int32_t thread = -1;
    std::string name;
    std::vector<std::unique_ptr<TProfileZone>> children; // in order of begin
};

class TFrameProfiler {
public:
    explicit TFrameProfiler(TMonotonicClock clock);

    void SetClock(TMonotonicClock clock) { m_now = clock; }
    // A thread number below 0 is a nested zone of the main thread.
    void Begin(int32_t kind, const char* name, int32_t thread);
    // Below 0 the innermost open nested zone, else the newest zone of that
    // thread number; an end that finds no zone changes nothing.
    void End(int32_t thread);
    // The frame as the "PFFR" payload: the total, the zone tree sorted by
    // duration down to the fifth level, the worker zones. Frees every zone
    // and starts the next frame.
    std::string TakeFrame();

private:
    std::unique_ptr<TProfileZone> NewZone(int32_t kind, const char* name, int32_t thread);

    TMonotonicClock m_now;
    timespec m_epoch;
    std::vector<std::unique_ptr<TProfileZone>> m_roots;
    std::vector<TProfileZone*> m_open;
    // Never taken while the link's lock is held.
    std::mutex m_workerLock;
    std::vector<std::unique_ptr<TProfileZone>> m_workers;
};
