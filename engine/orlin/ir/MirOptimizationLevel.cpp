#include "orlin/ir/MirOptimizationLevel.h"

#include <atomic>
#include <cstdlib>

namespace {

constexpr int kFullOptimization = 2;
// About the calls of a small function whose first code, run that often,
// costs what generating it again with every pass costs.
constexpr int32_t kDefaultHotHeat = 1000;

const char* Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? value : nullptr;
}

// A whole number of at least `least`, or -1.
long NumberOf(const char* value, long least) {
    if (value == nullptr) return -1;
    char* end = nullptr;
    const long number = std::strtol(value, &end, 10);
    return *end == '\0' && number >= least ? number : -1;
}

// The level TES_ORLIN_OPT fixes, or -1.
long FixedLevel() {
    return NumberOf(Variable("TES_ORLIN_OPT"), 0);
}

int LevelFromEnvironment() {
    const long level = FixedLevel();
    if (level < 0) return kFullOptimization;
    return level > kFullOptimization ? kFullOptimization : int(level);
}

std::atomic<int>& Level() {
    static std::atomic<int> level{LevelFromEnvironment()};
    return level;
}

// A level fixed from outside holds for all code.
std::atomic<bool>& Tiers() {
    static std::atomic<bool> on{FixedLevel() < 0};
    return on;
}

int32_t HeatFromEnvironment() {
    const long heat = NumberOf(Variable("TES_ORLIN_HOT"), 1);
    return heat < 0 || heat > 1'000'000'000 ? kDefaultHotHeat : int32_t(heat);
}

} // namespace

int MirOptimizationLevel() { return Level().load(std::memory_order_relaxed); }

void MirSetOptimizationLevel(int level) { Level().store(level, std::memory_order_relaxed); }

bool MirTiered() {
    return Tiers().load(std::memory_order_relaxed) && MirOptimizationLevel() >= kFullOptimization;
}

void MirSetTiered(bool on) {
    Tiers().store(on, std::memory_order_relaxed);
}

int32_t MirHotHeat() {
    static const int32_t heat = HeatFromEnvironment();
    return heat;
}
