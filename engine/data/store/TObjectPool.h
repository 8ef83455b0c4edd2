// Memory for a table's objects: blocks of 64 KB from which objects of one
// size are cut in turn, so that making many objects takes one allocation per
// block instead of one per object, and a table's objects lie side by side
// (a pass over them reads memory as one stream). The place of a released
// object is kept for the next object of the same size the pool makes, so a
// table that makes and removes objects all through a game holds no more
// places than it ever had objects of that size alive at once; places of
// another size (the table's layout changed) go back to their blocks. A block
// goes when the last object cut from it goes and its pool has moved on to
// another block (or gone). Objects may be released on any thread (their
// handles may): a block counts its live objects atomically and the kept
// places sit behind a lock; making objects belongs to the thread that owns
// the table.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/TPieceCount.h"

class TObjectPool {
public:
    // Objects are cut at multiples of kUnit bytes from their block's start.
    static constexpr size_t kUnit = 8;
    static constexpr size_t kBlockSize = 64 * 1024;

    TObjectPool();
    ~TObjectPool();
    TObjectPool(const TObjectPool&) = delete;
    TObjectPool& operator=(const TObjectPool&) = delete;

    // Memory for size bytes, and its distance from its block's start in
    // units of kUnit (never 0), for Free; null when size does not fit a block.
    // The common case, cutting the next piece of the current size from the
    // current block, is inline: a load makes one object after another.
    [[gnu::always_inline]] void* Allocate(size_t size, uint16_t& distance) {
        size = (size + kUnit - 1) / kUnit * kUnit;
        if (size != m_size || m_nextTaken != m_taken.size() || !m_cutting.Fits(size) ||
            m_kept->load(std::memory_order_relaxed) != 0) [[unlikely]]
            return AllocateSlow(size, distance);
        return Cut(size, distance);
    }
    // Gives up the current block: it goes as soon as its objects have gone.
    void Retire();
    // Gives back the memory of one object that Allocate handed out. Until it
    // is handed out again it is unreadable to the address sanitizer, so that
    // a use after release is still caught while the block lives on.
    static void Free(void* memory, uint16_t distance);

private:
    // The released places a pool keeps, shared by the pool and its blocks so
    // that a release after the pool has gone still finds it.
    struct Recycler;
    struct Place {
        void* memory;
        uint16_t distance;
    };
    struct Block {
        TPieceCount live;
        Recycler* recycler; // one reference per block
        size_t pieceSize;   // every piece of a block has one size
    };
    // The first kHeader bytes of a block hold its count.
    static constexpr size_t kHeader = 24;
    static_assert(sizeof(Block) <= kHeader && kHeader % kUnit == 0 && kBlockSize / kUnit <= UINT16_MAX);

    // One piece of the block given back; the block goes with its last.
    static void GiveBack(Block* block);
    static void Drop(Block* block);
    static Block* BlockOf(void* memory, uint16_t distance);
    void* AllocateSlow(size_t size, uint16_t& distance);
    void* Cut(size_t size, uint16_t& distance) {
        distance = static_cast<uint16_t>(m_cutting.Used() / kUnit);
        return m_cutting.Cut(size);
    }
    // Kept places of another size go back to their blocks; false for a size
    // no block can hold.
    bool UseSize(size_t size);
    void* Reuse(uint16_t& distance);
    void NewBlock();
    // The kept places taken and not handed out yet go back to their blocks.
    void DropTaken();

    Recycler* m_recycler;
    const std::atomic<size_t>* m_kept; // the recycler's count of kept places
    // Kept places taken over in one go, so that handing them out needs no
    // lock; handed out in the order they were released, which after a
    // table was emptied is the order of the table.
    std::vector<Place> m_taken;
    size_t m_nextTaken = 0;
    TCutBlock<Block, kBlockSize> m_cutting;
    size_t m_size = SIZE_MAX; // of the pieces cut and kept now; none yet
};
