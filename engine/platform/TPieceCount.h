#pragma once

// The count of the pieces cut from a block and not given back yet, for the
// allocators that cut many pieces from one block (object pools, text blocks).
// Pieces may be given back on any thread while the block's owner still cuts
// from it, so the count starts at kHeld, which no number of pieces given back
// can bring to 0; when the owner moves on it takes off what it did not cut.
// TCutBlock is the owner's side: the block it cuts from and how far.

#include <atomic>
#include <cstddef>
#include <cstdint>

class TPieceCount {
public:
    // The owner's hold: far more pieces than a block can have.
    static constexpr int64_t kHeld = int64_t(1) << 40;

    // True when this brings the count to 0: the block may go.
    bool GiveBack(int64_t count) noexcept {
        return m_live.fetch_sub(count, std::memory_order_acq_rel) == count;
    }
    // The owner moves on after cutting cut pieces; true as GiveBack.
    bool Release(int64_t cut) noexcept { return GiveBack(kHeld - cut); }

private:
    std::atomic<int64_t> m_live{kHeld};
};

// The block an allocator cuts its pieces from, one after another; Block
// starts the block's memory and holds its count as `live`. Without a block
// no piece fits.
template <class Block, size_t kBlockSize> class TCutBlock {
public:
    char* Memory() const { return m_block; }
    size_t Used() const { return m_used; }
    bool Fits(size_t size) const { return m_used + size <= kBlockSize; }
    char* Cut(size_t size) {
        char* piece = m_block + m_used;
        m_used += size;
        ++m_cut;
        return piece;
    }
    // Cuts from block (its Block made there) after its first header bytes.
    void Start(char* block, size_t header) {
        m_block = block;
        m_used = header;
        m_cut = 0;
    }
    // Gives the block up: the block when its pieces have all been given back
    // already (the caller frees it), else null, and it goes with its last.
    Block* Retire() noexcept {
        auto* block = reinterpret_cast<Block*>(m_block);
        const bool last = block != nullptr && block->live.Release(m_cut);
        m_block = nullptr;
        m_used = kBlockSize;
        m_cut = 0;
        return last ? block : nullptr;
    }

private:
    char* m_block = nullptr;
    size_t m_used = kBlockSize;
    int64_t m_cut = 0;
};
