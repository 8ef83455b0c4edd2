#pragma once

// The count of the pieces cut from a block and not given back yet, for the
// allocators that cut many pieces from one block (object pools, text blocks).
// Pieces may be given back on any thread while the block's owner still cuts
// from it, so the count starts at kHeld, which no number of pieces given back
// can bring to 0; when the owner moves on it takes off what it did not cut.

#include <atomic>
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
