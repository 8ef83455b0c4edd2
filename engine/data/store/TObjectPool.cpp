#include "data/store/TObjectPool.h"

#include <mutex>
#include <new>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define TES_POISON(memory, size) ASAN_POISON_MEMORY_REGION(memory, size)
#define TES_UNPOISON(memory, size) ASAN_UNPOISON_MEMORY_REGION(memory, size)
#endif
#endif
#ifndef TES_POISON
#define TES_POISON(memory, size) ((void)(memory), (void)(size))
#define TES_UNPOISON(memory, size) ((void)(memory), (void)(size))
#endif

// The released places a pool keeps, shared by the pool and its blocks so
// that a release after the pool has gone still finds it.
struct TObjectPool::Recycler {
    struct Place {
        void* memory;
        uint16_t distance;
    };
    std::mutex mutex;
    std::vector<Place> places;       // each still counted live by its block
    std::atomic<size_t> kept{0};     // places.size(), read without the lock
    size_t size = 0;                 // of the places kept
    bool open = true;                // false once the pool has gone
    std::atomic<int64_t> references{1};

    void Release() {
        if (references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
    // Takes every kept place, to be dropped outside the lock.
    std::vector<Place> TakePlaces() {
        std::vector<Place> taken;
        taken.swap(places);
        kept.store(0, std::memory_order_relaxed);
        return taken;
    }
};

TObjectPool::TObjectPool() : m_recycler(new Recycler) {}

TObjectPool::~TObjectPool() {
    std::vector<Recycler::Place> places;
    {
        std::lock_guard<std::mutex> lock(m_recycler->mutex);
        m_recycler->open = false;
        places = m_recycler->TakePlaces();
    }
    for (const Recycler::Place& place : places)
        Drop(BlockOf(place.memory, place.distance), 1);
    Retire();
    m_recycler->Release();
}

void* TObjectPool::Allocate(size_t size, uint16_t& distance) {
    size = (size + kUnit - 1) / kUnit * kUnit;
    if (size > kBlockSize - kHeader) return nullptr;
    if (size != m_size) UseSize(size);
    if (void* memory = Reuse(distance)) return memory;
    if (!m_block || m_used + size > kBlockSize) {
        Retire();
        m_block = static_cast<char*>(::operator new(kBlockSize));
        m_recycler->references.fetch_add(1, std::memory_order_relaxed);
        new (m_block) Block{{kHeld}, m_recycler, size};
        m_used = kHeader;
    }
    void* memory = m_block + m_used;
    distance = static_cast<uint16_t>(m_used / kUnit);
    m_used += size;
    ++m_cut;
    return memory;
}

void TObjectPool::UseSize(size_t size) {
    Retire();
    std::vector<Recycler::Place> places;
    {
        std::lock_guard<std::mutex> lock(m_recycler->mutex);
        places = m_recycler->TakePlaces();
        m_recycler->size = size;
    }
    for (const Recycler::Place& place : places)
        Drop(BlockOf(place.memory, place.distance), 1);
    m_size = size;
}

void* TObjectPool::Reuse(uint16_t& distance) {
    if (m_recycler->kept.load(std::memory_order_relaxed) == 0) return nullptr;
    Recycler::Place place{};
    {
        std::lock_guard<std::mutex> lock(m_recycler->mutex);
        if (m_recycler->places.empty()) return nullptr;
        place = m_recycler->places.back();
        m_recycler->places.pop_back();
        m_recycler->kept.store(m_recycler->places.size(), std::memory_order_relaxed);
    }
    TES_UNPOISON(place.memory, m_size);
    distance = place.distance;
    return place.memory;
}

void TObjectPool::Retire() {
    if (!m_block) return;
    Drop(reinterpret_cast<Block*>(m_block), kHeld - m_cut);
    m_block = nullptr;
    m_cut = 0;
}

TObjectPool::Block* TObjectPool::BlockOf(void* memory, uint16_t distance) {
    return reinterpret_cast<Block*>(static_cast<char*>(memory) - size_t(distance) * kUnit);
}

void TObjectPool::Free(void* memory, uint16_t distance) {
    Block* block = BlockOf(memory, distance);
    TES_POISON(memory, block->pieceSize);
    Recycler* recycler = block->recycler;
    {
        std::lock_guard<std::mutex> lock(recycler->mutex);
        if (recycler->open && recycler->size == block->pieceSize) {
            recycler->places.push_back({memory, distance});
            recycler->kept.store(recycler->places.size(), std::memory_order_relaxed);
            return;
        }
    }
    Drop(block, 1);
}

void TObjectPool::Drop(Block* block, int64_t count) {
    if (block->live.fetch_sub(count, std::memory_order_acq_rel) != count) return;
    Recycler* recycler = block->recycler;
    block->~Block();
    ::operator delete(block);
    recycler->Release();
}
