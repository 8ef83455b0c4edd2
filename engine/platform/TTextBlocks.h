#pragma once

// Memory for many texts made one after another, cut from 64 KB blocks instead
// of one allocation each: a project load stores tens of thousands of texts.
// A block goes when the last of its texts has been given back, on whichever
// thread; texts outlive the TTextBlocks that cut them. One thread cuts.

#include "platform/TPieceCount.h"

#include <cstddef>
#include <cstdint>

class TTextBlocks {
public:
    static constexpr size_t kBlockSize = 64 * 1024;

    TTextBlocks() = default;
    ~TTextBlocks() { Retire(); }
    TTextBlocks(const TTextBlocks&) = delete;
    TTextBlocks& operator=(const TTextBlocks&) = delete;

    // size bytes, or null when they would not fit in a block.
    char* Allocate(size_t size);
    // Gives back the size bytes at text that Allocate handed out.
    static void Free(char* text, size_t size) noexcept;

private:
    struct Block;
    // Frees a block whose count has come to 0.
    static void Drop(Block* block) noexcept;
    void NewBlock();
    // Gives up the current block: it goes as soon as its texts have gone.
    void Retire() noexcept;

    TCutBlock<Block, kBlockSize> m_cutting;
};
