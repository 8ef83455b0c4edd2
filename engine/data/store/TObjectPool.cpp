/*
 * Serves pieces of one size from 64 KB blocks and sends each released piece either to the
 * recycler's list or back to its block. Allocation tries the places in m_taken, then the
 * recycler's list, then the current block, then a new one. A kept place still counts as live, so
 * its block cannot go while the place waits for reuse. The pool and each block hold one reference
 * to the recycler, and whichever lets go last deletes it.
 */
#include "data/store/TObjectPool.h"

#include "platform/AddressSanitizer.h"

#include <mutex>
#include <new>
#include <thread>
#include <vector>


namespace {

// Held for a few instructions, and almost never by two threads at once (a
// handle released on another thread): cheaper than a mutex for a lock taken
// once per object released.
class TSpinLock {
public:
    void lock() {
        while (m_held.exchange(true, std::memory_order_acquire))
            std::this_thread::yield();
    }
    void unlock() { m_held.store(false, std::memory_order_release); }

private:
    std::atomic<bool> m_held{false};
};

} // namespace

struct TObjectPool::Recycler {
    TSpinLock mutex;
    std::vector<Place> places;   // each still counted live by its block
    std::atomic<size_t> kept{0}; // places.size(), read without the lock
    size_t size = 0;             // of the places kept
    bool open = true;            // false once the pool has gone
    std::atomic<int64_t> references{1};

    void Release() {
        if (references.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
    // Takes every kept place into taken (emptied first).
    void TakePlaces(std::vector<Place>& taken) {
        // Entries cleared here are not given back, so taken must have been handed out or dropped
        // before; otherwise their blocks would never count down to zero. The caller holds the
        // lock.
        taken.clear();
        taken.swap(places);
        kept.store(0, std::memory_order_relaxed);
    }
};

TObjectPool::TObjectPool() : m_recycler(new Recycler), m_kept(&m_recycler->kept) {}

TObjectPool::~TObjectPool() {
    DropTaken();
    {
        std::lock_guard<TSpinLock> lock(m_recycler->mutex);
        m_recycler->open = false;
        m_recycler->TakePlaces(m_taken);
    }
    DropTaken();
    Retire();
    m_recycler->Release();
}

void* TObjectPool::AllocateSlow(size_t size, uint16_t& distance) {
    if (size != m_size && !UseSize(size)) return nullptr;
    if (void* memory = Reuse(distance)) return memory;
    if (!m_cutting.Fits(size)) NewBlock();
    return Cut(size, distance);
}

void TObjectPool::NewBlock() {
    Retire();
    char* block = static_cast<char*>(::operator new(kBlockSize));
    m_recycler->references.fetch_add(1, std::memory_order_relaxed);
    new (block) Block{{}, m_recycler, m_size};
    m_cutting.Start(block, kHeader);
}

bool TObjectPool::UseSize(size_t size) {
    // A block has 65536 - 24 = 65512 bytes for pieces, the largest size accepted.
    if (size == 0 || size > kBlockSize - kHeader) return false;
    Retire();
    DropTaken();
    {
        std::lock_guard<TSpinLock> lock(m_recycler->mutex);
        m_recycler->TakePlaces(m_taken);
        m_recycler->size = size;
    }
    DropTaken();
    m_size = size;
    return true;
}

void TObjectPool::DropTaken() {
    for (size_t i = m_nextTaken; i < m_taken.size(); ++i)
        GiveBack(BlockOf(m_taken[i].memory, m_taken[i].distance));
    m_taken.clear();
    m_nextTaken = 0;
}

void* TObjectPool::Reuse(uint16_t& distance) {
    if (m_nextTaken == m_taken.size()) {
        // Read without the lock, so a place released at this moment may be missed; it stays in the
        // list for a later call.
        if (m_recycler->kept.load(std::memory_order_relaxed) == 0) return nullptr;
        std::lock_guard<TSpinLock> lock(m_recycler->mutex);
        m_recycler->TakePlaces(m_taken);
        m_nextTaken = 0;
        if (m_taken.empty()) return nullptr;
    }
    const Place& place = m_taken[m_nextTaken++];
    TES_UNPOISON(place.memory, m_size);
    distance = place.distance;
    return place.memory;
}

void TObjectPool::Retire() {
    if (Block* gone = m_cutting.Retire()) Drop(gone);
}

TObjectPool::Block* TObjectPool::BlockOf(void* memory, uint16_t distance) {
    return reinterpret_cast<Block*>(static_cast<char*>(memory) - size_t(distance) * kUnit);
}

void TObjectPool::Free(void* memory, uint16_t distance) {
    Block* block = BlockOf(memory, distance);
    TES_POISON(memory, block->pieceSize);
    Recycler* recycler = block->recycler;
    {
        std::lock_guard<TSpinLock> lock(recycler->mutex);
        // The piece being released still counts as live, which keeps the block and its recycler
        // reference until GiveBack. Once the pool has gone or changed size, the place bypasses the
        // list.
        if (recycler->open && recycler->size == block->pieceSize) {
            recycler->places.push_back({memory, distance});
            recycler->kept.store(recycler->places.size(), std::memory_order_relaxed);
            return;
        }
    }
    GiveBack(block);
}

void TObjectPool::GiveBack(Block* block) {
    if (block->live.GiveBack(1)) Drop(block);
}

void TObjectPool::Drop(Block* block) {
    // Read before the block is destroyed, since the block holds the pointer; the block's reference
    // is released last.
    Recycler* recycler = block->recycler;
    block->~Block();
    ::operator delete(block);
    recycler->Release();
}
