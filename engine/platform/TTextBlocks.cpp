/*
 * Cuts texts from a shared block and puts the block's address in the word before each one, so the
 * static Free can reach the count without the allocator. Whichever comes last, the final Free or
 * Retire, drops the block.
 */
#include "platform/TTextBlocks.h"

#include "platform/AddressSanitizer.h"

#include <new>

struct TTextBlocks::Block {
    TPieceCount live; // the texts not given back yet
};

namespace {

// Each text is preceded by its block's address and starts on a word.
constexpr size_t kUnit = sizeof(void*);
constexpr size_t kHeader = (sizeof(TPieceCount) + kUnit - 1) / kUnit * kUnit;

} // namespace

char* TTextBlocks::Allocate(size_t size) {
    if (size > kBlockSize - kHeader - kUnit) return nullptr;
    // One word for the address plus the size rounded up: with 8-byte words, 13 bytes take 8 + 16 =
    // 24.
    const size_t piece = kUnit + (size + kUnit - 1) / kUnit * kUnit;
    if (!m_cutting.Fits(piece)) NewBlock();
    char* memory = m_cutting.Cut(piece);
    *reinterpret_cast<Block**>(memory) = reinterpret_cast<Block*>(m_cutting.Memory());
    return memory + kUnit;
}

void TTextBlocks::Free(char* text, size_t size) noexcept {
    Block* block = *reinterpret_cast<Block**>(text - kUnit);
    // Poisoned before the count drops, since afterwards another thread may free the block.
    TES_POISON(text - kUnit, kUnit + (size + kUnit - 1) / kUnit * kUnit);
    if (block->live.GiveBack(1)) Drop(block);
}

void TTextBlocks::Drop(Block* block) noexcept {
    block->~Block();
    ::operator delete(block);
}

void TTextBlocks::NewBlock() {
    Retire();
    char* block = static_cast<char*>(::operator new(kBlockSize));
    new (block) Block{};
    m_cutting.Start(block, kHeader);
}

void TTextBlocks::Retire() noexcept {
    if (Block* gone = m_cutting.Retire()) Drop(gone);
}
