/*
 * Allocates the new block before letting go of the old one, so a failed Reserve leaves contents,
 * capacity and used untouched.
 */
#include "render/renderer/TPixelBuffer.h"

#include <new>

bool TPixelBuffer::Reserve(uint64_t capacity) {
    if (capacity <= m_capacity && m_data) return true;
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[capacity]);
    if (!block) return false;
    m_data = std::move(block);
    m_capacity = capacity;
    used = 0;
    return true;
}

void TPixelBuffer::Free() {
    m_data.reset();
    m_capacity = 0;
    used = 0;
}
