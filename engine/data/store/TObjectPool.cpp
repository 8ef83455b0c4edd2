#include "data/store/TObjectPool.h"

#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/asan_interface.h>
#define TES_POISON(memory, size) ASAN_POISON_MEMORY_REGION(memory, size)
#endif
#endif
#ifndef TES_POISON
#define TES_POISON(memory, size) ((void)(memory), (void)(size))
#endif

void* TObjectPool::Allocate(size_t size, uint16_t& distance) {
    size = (size + kUnit - 1) / kUnit * kUnit;
    if (size > kBlockSize - kHeader) return nullptr;
    if (!m_block || m_used + size > kBlockSize) {
        Retire();
        m_block = static_cast<char*>(::operator new(kBlockSize));
        new (m_block) Block{kHeld};
        m_used = kHeader;
    }
    void* memory = m_block + m_used;
    distance = static_cast<uint16_t>(m_used / kUnit);
    m_used += size;
    ++m_cut;
    return memory;
}

void TObjectPool::Retire() {
    if (!m_block) return;
    Drop(reinterpret_cast<Block*>(m_block), kHeld - m_cut);
    m_block = nullptr;
    m_cut = 0;
}

void TObjectPool::Free(void* memory, uint16_t distance, size_t size) {
    TES_POISON(memory, size);
    Drop(reinterpret_cast<Block*>(static_cast<char*>(memory) - size_t(distance) * kUnit), 1);
}

void TObjectPool::Drop(Block* block, int64_t count) {
    if (block->live.fetch_sub(count, std::memory_order_acq_rel) != count) return;
    block->~Block();
    ::operator delete(block);
}
