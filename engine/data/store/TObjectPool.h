// Memory for the objects a table reads from a file: blocks of 64 KB from which
// objects are cut in turn, so that a load makes one allocation per block
// instead of one per object, and a table's objects lie side by side. A block
// goes when the last object cut from it goes and its pool has moved on to
// another block (or gone); the place of a removed object is not reused. That
// bounds what the blocks hold by what was loaded, which is why only loads cut
// objects from a pool: objects made one at a time, which may come and go all
// through a game, take an allocation of their own. Objects may be released on
// any thread (their handles may), so a block counts its live objects
// atomically; cutting objects belongs to the thread that owns the table.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

class TObjectPool {
public:
    // Objects are cut at multiples of kUnit bytes from their block's start.
    static constexpr size_t kUnit = 8;
    static constexpr size_t kBlockSize = 64 * 1024;

    TObjectPool() = default;
    ~TObjectPool() { Retire(); }
    TObjectPool(const TObjectPool&) = delete;
    TObjectPool& operator=(const TObjectPool&) = delete;

    // Memory for size bytes, and its distance from its block's start in
    // units of kUnit (never 0), for Free; null when size does not fit a block.
    void* Allocate(size_t size, uint16_t& distance);
    // Gives up the current block: it goes as soon as its objects have gone.
    void Retire();
    // Gives back the memory of one object that Allocate handed out; its
    // first size bytes become unreadable to the address sanitizer, so that a
    // use after release is still caught while the block lives on.
    static void Free(void* memory, uint16_t distance, size_t size);

private:
    struct Block {
        std::atomic<int64_t> live;
    };
    // The first kHeader bytes of a block hold its count.
    static constexpr size_t kHeader = 16;
    static_assert(sizeof(Block) <= kHeader && kBlockSize / kUnit <= UINT16_MAX);
    // Counted as live while the pool cuts from the block, so that objects
    // released meanwhile never bring the count to 0; what the pool did not
    // cut is taken off when it moves on.
    static constexpr int64_t kHeld = int64_t(1) << 40;

    static void Drop(Block* block, int64_t count);

    char* m_block = nullptr;
    size_t m_used = 0;
    int64_t m_cut = 0;
};
