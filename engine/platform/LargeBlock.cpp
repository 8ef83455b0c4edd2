#include "platform/LargeBlock.h"

#include <sys/mman.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr uintptr_t kHugePage = uintptr_t{2} << 20;

uintptr_t RoundUpToHugePage(uintptr_t value) {
    return (value + kHugePage - 1) & ~(kHugePage - 1);
}

bool ReadHugePageMode() {
    std::FILE* file = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r");
    if (file == nullptr) return false;
    char mode[128] = {};
    const bool read = std::fgets(mode, sizeof mode, file) != nullptr;
    std::fclose(file);
    return read && std::strstr(mode, "[never]") == nullptr;
}

} // namespace

bool LargeBlocksHugePaged() {
    static const bool hugePaged = ReadHugePageMode();
    return hugePaged;
}

uint8_t* AllocateLargeBlock(uint64_t size) {
    if (size == 0 || size > UINTPTR_MAX - 2 * kHugePage) return nullptr;
    const uintptr_t length = RoundUpToHugePage(size);
    // A huge page only backs an aligned 2 MiB stretch: one page more is
    // mapped, and what lies before and after the aligned block is given back.
    void* mapped =
        mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = RoundUpToHugePage(start);
    if (aligned > start) munmap(mapped, aligned - start);
    const uintptr_t tail = start + length + kHugePage - (aligned + length);
    if (tail > 0) munmap(reinterpret_cast<void*>(aligned + length), tail);
    madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
    return reinterpret_cast<uint8_t*>(aligned);
}

void FreeLargeBlock(uint8_t* block, uint64_t size) {
    if (block != nullptr) munmap(block, RoundUpToHugePage(size));
}
