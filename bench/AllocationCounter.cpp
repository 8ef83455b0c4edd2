// Every form of new and delete is replaced, so that memory always goes back
// the way it came (the GL driver uses them all).
#include "AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

// Reset by StartCountingAllocations and left alone by the stop, so the last count stands until the
// next start.
std::atomic<int64_t> g_allocations{0};
std::atomic<bool> g_countAllocations{false};

// Every replaced new ends here. Null on failure goes straight back to the nothrow forms, while
// CountedOrThrow turns it into an exception. The request is counted before the memory is asked
// for, so a failed one counts too.
void* Counted(size_t size, size_t alignment) {
    if (g_countAllocations.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which CountedOrThrow would take for a failure, yet a new of zero
    // bytes has to give a real pointer.
    size = size ? size : 1;
    // The forms without an alignment pass 0 and so always take this path.
    if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
    // The size is rounded up to a multiple of the alignment, as C11 asks of aligned_alloc: 100
    // bytes at 64 become 163 / 64 * 64 = 128.
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void* CountedOrThrow(size_t size, size_t alignment) {
    if (void* memory = Counted(size, alignment)) return memory;
    throw std::bad_alloc();
}

} // namespace

// The count is zeroed before the flag goes up; the other way round, allocations made in between
// would be lost.
void StartCountingAllocations() {
    g_allocations.store(0);
    g_countAllocations.store(true);
}

int64_t StopCountingAllocations() {
    g_countAllocations.store(false);
    return g_allocations.load();
}

void* operator new(size_t n) {
    return CountedOrThrow(n, 0);
}
void* operator new[](size_t n) {
    return CountedOrThrow(n, 0);
}
void* operator new(size_t n, const std::nothrow_t&) noexcept {
    return Counted(n, 0);
}
void* operator new[](size_t n, const std::nothrow_t&) noexcept {
    return Counted(n, 0);
}
void* operator new(size_t n, std::align_val_t a) {
    return CountedOrThrow(n, size_t(a));
}
void* operator new[](size_t n, std::align_val_t a) {
    return CountedOrThrow(n, size_t(a));
}
void* operator new(size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Counted(n, size_t(a));
}
void* operator new[](size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return Counted(n, size_t(a));
}
// malloc and aligned_alloc memory both go back through free, so all the deletes share this body
// and ignore size and alignment. Null is allowed, since free does nothing with it.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
