/*
 * Times named zones between Begin and End and turns them into one payload per frame. Zones with a
 * negative thread number nest: m_roots owns the tree, and m_open holds the path of zones still
 * running, innermost last. Zones of other threads go into the flat list m_workers under
 * m_workerLock. TakeFrame sorts and writes both, empties them and sets the epoch from which the
 * next frame's start offsets count.
 */
#include "debug/FrameProfiler.h"

#include "debug/DebugPayload.h"

#include <algorithm>

namespace {

// The roots are level 1; deeper levels keep their order of begin.
constexpr int kSortedLevels = 5;

using TZoneList = std::vector<std::unique_ptr<TProfileZone>>;

void SortByDuration(TZoneList& zones, int level) {
    // Ends the recursion as well as the sorting: zones at level 6 and below stay in order of
    // begin.
    if (level > kSortedLevels) return;
    std::sort(zones.begin(), zones.end(),
              [](const auto& a, const auto& b) { return a->duration > b->duration; });
    for (auto& zone : zones)
        SortByDuration(zone->children, level + 1);
}

void AppendZoneList(std::string& out, const TZoneList& zones) {
    // The count comes before the zones, so a reader knows where each list ends; a zone without
    // children writes 0.
    AppendInt(out, static_cast<int64_t>(zones.size()));
    for (const auto& zone : zones) {
        AppendInt(out, zone->kind);
        AppendFloat(out, zone->duration);
        AppendFloat(out, zone->startOffset);
        AppendCounted(out, zone->name);
        AppendZoneList(out, zone->children);
    }
}

} // namespace

timespec MonotonicNow() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

double MillisecondsBetween(const timespec& from, const timespec& to) {
    // The nanosecond part may be negative and still adds up: from 1 s 900000000 ns to 2 s
    // 100000000 ns gives 1000 - 800 = 200 ms.
    return static_cast<double>(to.tv_sec - from.tv_sec) * 1000.0 +
           static_cast<double>(to.tv_nsec - from.tv_nsec) / 1000000.0;
}

TFrameProfiler::TFrameProfiler(TMonotonicClock clock) : m_now(clock), m_epoch(clock()) {}

std::unique_ptr<TProfileZone> TFrameProfiler::NewZone(int32_t kind, const char* name, int32_t thread) {
    auto zone = std::make_unique<TProfileZone>();
    zone->kind = kind;
    zone->thread = thread;
    zone->name = name ? name : "";
    zone->start = m_now();
    zone->startOffset = MillisecondsBetween(m_epoch, zone->start);
    return zone;
}

void TFrameProfiler::Begin(int32_t kind, const char* name, int32_t thread) {
    // The nested path below takes no lock, so only one thread may pass negative numbers.
    if (thread >= 0) {
        std::lock_guard<std::mutex> lock(m_workerLock);
        m_workers.push_back(NewZone(kind, name, thread));
        return;
    }
    std::unique_ptr<TProfileZone> zone = NewZone(kind, name, thread);
    // Taken before the move empties the pointer. It stays valid while the lists grow, because they
    // move the owning pointers and not the zones.
    TProfileZone* open = zone.get();
    (m_open.empty() ? m_roots : m_open.back()->children).push_back(std::move(zone));
    m_open.push_back(open);
}

void TFrameProfiler::End(int32_t thread) {
    if (thread >= 0) {
        std::lock_guard<std::mutex> lock(m_workerLock);
        // Searched from the back, since a thread may have several zones in one frame and the
        // newest is the one meant.
        const auto found = std::find_if(m_workers.rbegin(), m_workers.rend(),
                                        [thread](const auto& zone) { return zone->thread == thread; });
        if (found != m_workers.rend()) (*found)->duration = MillisecondsBetween((*found)->start, m_now());
        return;
    }
    if (m_open.empty()) return;
    TProfileZone* zone = m_open.back();
    m_open.pop_back();
    zone->duration = MillisecondsBetween(zone->start, m_now());
}

std::string TFrameProfiler::TakeFrame() {
    SortByDuration(m_roots, 1);
    double total = 0;
    // Only roots count, as a child's time already lies within its parent's: a root of 5 ms with a
    // child of 3 ms gives 5.
    for (const auto& zone : m_roots)
        total += zone->duration;
    std::string out;
    AppendFloat(out, total);
    AppendZoneList(out, m_roots);
    {
        std::lock_guard<std::mutex> lock(m_workerLock);
        AppendInt(out, static_cast<int64_t>(m_workers.size()));
        for (const auto& zone : m_workers) {
            AppendInt(out, zone->kind);
            AppendInt(out, zone->thread);
            AppendFloat(out, zone->duration);
            AppendFloat(out, zone->startOffset);
            AppendCounted(out, zone->name);
        }
        m_workers.clear();
    }
    // A zone left open would point into the freed tree.
    m_open.clear();
    m_roots.clear();
    m_epoch = m_now();
    return out;
}
