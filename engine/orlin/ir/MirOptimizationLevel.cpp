#include "orlin/ir/MirOptimizationLevel.h"

#include <atomic>
#include <cstdlib>

namespace {

constexpr int kFullOptimization = 2;

int LevelFromEnvironment() {
    const char* value = std::getenv("TES_ORLIN_OPT");
    if (value == nullptr || *value == '\0') return kFullOptimization;
    char* end = nullptr;
    const long level = std::strtol(value, &end, 10);
    if (*end != '\0' || level < 0) return kFullOptimization;
    return level > kFullOptimization ? kFullOptimization : int(level);
}

std::atomic<int>& Level() {
    static std::atomic<int> level{LevelFromEnvironment()};
    return level;
}

} // namespace

int MirOptimizationLevel() { return Level().load(std::memory_order_relaxed); }

void MirSetOptimizationLevel(int level) { Level().store(level, std::memory_order_relaxed); }
