#include "game/entities/EntityIndexFamilies.h"

#include <mutex>

uint32_t NextIndexOfFamily(TIndexFamily family) {
    static std::atomic<uint32_t> counters[3];
    return counters[static_cast<int>(family)].fetch_add(1);
}

// Under one lock, so that two threads asking at once for a new type's index
// take one number between them, not two.
uint32_t index_families::AssignOnce(TIndexFamily family, std::atomic<uint32_t>& slot) {
    static std::mutex mutex;
    std::lock_guard<std::mutex> lock(mutex);
    uint32_t index = slot.load(std::memory_order_relaxed);
    if (index == kUnassigned) {
        index = NextIndexOfFamily(family);
        slot.store(index, std::memory_order_release);
    }
    return index;
}
