#include "game/entities/EntityIndexFamilies.h"

#include <atomic>

uint32_t NextIndexOfFamily(TIndexFamily family) {
    static std::atomic<uint32_t> counters[3];
    return counters[static_cast<int>(family)].fetch_add(1);
}
