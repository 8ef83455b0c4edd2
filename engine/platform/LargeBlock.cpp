#include "platform/LargeBlock.h"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr uintptr_t kHugePage = uintptr_t{2} << 20;

uintptr_t RoundUpToHugePage(uintptr_t value) {
    return (value + kHugePage - 1) & ~(kHugePage - 1);
}

uintptr_t RoundDownToHugePage(uintptr_t value) {
    return value & ~(kHugePage - 1);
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

bool GrowHeapHugePaged(uint64_t size) {
#ifdef __GLIBC__
    if (!LargeBlocksHugePaged() || size > INT32_MAX) return false;
    // Blocks up to the library's largest mapping threshold come from the heap
    // while it is prepared; the first threshold is put back after.
    constexpr int kMaxMmapThreshold = 32 << 20;
    constexpr int kFirstMmapThreshold = 128 << 10;
    mallopt(M_TOP_PAD, static_cast<int>(size));
    mallopt(M_MMAP_THRESHOLD, kMaxMmapThreshold);
    // The heap's free top begins below a huge page's boundary, and the blocks
    // it hands out would fill that small-paged stretch first. A block kept
    // from the top up to the boundary takes it out: only its first page is
    // ever touched. The top's own header then sits just below the boundary,
    // so no page above it is touched before the advice. The library grows
    // the heap by the pad to make the block.
    const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
    const uintptr_t top = end - mallinfo2().keepcost;
    // A block's chunk begins with two size words; a request is one word
    // less than its chunk.
    constexpr uintptr_t kHeader = 2 * sizeof(size_t);
    const uintptr_t boundary = RoundUpToHugePage(top + 2 * kHeader);
    const uintptr_t chunk = boundary - kHeader - top;
    static void* kept = nullptr;
    kept = malloc(chunk - sizeof(size_t));
    mallopt(M_MMAP_THRESHOLD, kFirstMmapThreshold);
    const auto grown = reinterpret_cast<uintptr_t>(sbrk(0));
    if (kept == nullptr || grown < boundary + kHugePage) return false;
    return madvise(reinterpret_cast<void*>(boundary), RoundDownToHugePage(grown) - boundary, MADV_HUGEPAGE) == 0;
#else
    (void)size;
    return false;
#endif
}
