#include "platform/TTextBlocks.h"

#include "platform/AddressSanitizer.h"

#include <atomic>
#include <new>

// The count of a block's texts not given back yet. While the block is the
// current one it also holds kHeld, so that texts given back meanwhile never
// bring it to 0; what was not cut is taken off when the block is retired.
struct TTextBlocks::Block {
    std::atomic<int64_t> live;
};

namespace {

// Each text is preceded by its block's address and starts on a word.
constexpr size_t kUnit = sizeof(void*);
constexpr size_t kHeader = (sizeof(std::atomic<int64_t>) + kUnit - 1) / kUnit * kUnit;
constexpr int64_t kHeld = int64_t(1) << 40;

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
    Drop(block, 1);
}

void TTextBlocks::Drop(Block* block, int64_t count) noexcept {
    if (block->live.fetch_sub(count, std::memory_order_acq_rel) != count) return;
    block->~Block();
    ::operator delete(block);
}

void TTextBlocks::NewBlock() {
    Retire();
    m_block = static_cast<char*>(::operator new(kBlockSize));
    new (m_block) Block{{kHeld}};
    m_used = kHeader;
}

void TTextBlocks::Retire() noexcept {
    if (!m_block) return;
    Drop(reinterpret_cast<Block*>(m_block), kHeld - m_cut);
    m_block = nullptr;
    m_used = kBlockSize;
    m_cut = 0;
}
