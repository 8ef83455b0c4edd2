// Counting the allocations of the program: benchmarks read the count around
// one steady run of their subject. Every form of new and delete is replaced,
// so that memory always goes back the way it came (the GL driver uses them
// all).

#include "AllocationCount.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int64_t> g_allocations{0};
// Counted only while set: a locked increment on every allocation would slow
// every other benchmark of the program, and those that allocate the most
// (the project loads) more than their baselines.
std::atomic<bool> g_countAllocations{false};

} // namespace

int64_t CountAllocations(const std::function<void()>& work) {
    const int64_t before = g_allocations.load();
    g_countAllocations.store(true);
    work();
    g_countAllocations.store(false);
    return g_allocations.load() - before;
}

namespace {

void* Counted(size_t size, size_t alignment) {
    if (g_countAllocations.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    size = size ? size : 1;
    if (alignment <= alignof(std::max_align_t)) return std::malloc(size);
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void* CountedOrThrow(size_t size, size_t alignment) {
    if (void* memory = Counted(size, alignment)) return memory;
    throw std::bad_alloc();
}

} // namespace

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
