#include "platform/TTextBlocks.h"

#include "platform/AddressSanitizer.h"

#include "platform/TPieceCount.h"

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
    const size_t piece = kUnit + (size + kUnit - 1) / kUnit * kUnit;
    if (m_used + piece > kBlockSize) NewBlock();
    char* memory = m_block + m_used;
    m_used += piece;
    ++m_cut;
    *reinterpret_cast<Block**>(memory) = reinterpret_cast<Block*>(m_block);
    return memory + kUnit;
}

void TTextBlocks::Free(char* text, size_t size) noexcept {
    Block* block = *reinterpret_cast<Block**>(text - kUnit);
    TES_POISON(text - kUnit, kUnit + (size + kUnit - 1) / kUnit * kUnit);
    if (block->live.GiveBack(1)) Drop(block);
}

void TTextBlocks::Drop(Block* block) noexcept {
    block->~Block();
    ::operator delete(block);
}

void TTextBlocks::NewBlock() {
    Retire();
    m_block = static_cast<char*>(::operator new(kBlockSize));
    new (m_block) Block{};
    m_used = kHeader;
}

void TTextBlocks::Retire() noexcept {
    if (!m_block) return;
    auto* block = reinterpret_cast<Block*>(m_block);
    if (block->live.Release(m_cut)) Drop(block);
    m_block = nullptr;
    m_used = kBlockSize;
    m_cut = 0;
}
