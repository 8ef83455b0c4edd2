#pragma once

// CPU pixel memory that the renderer lends out (pictures decoded on the main
// thread, light maps, screen captures). A borrower reads the capacity and
// may replace the block by a larger one with Reserve; "used" is the
// borrower's own count of bytes in use.

#include <cstdint>
#include <memory>

class TPixelBuffer {
public:
    TPixelBuffer() = default;
    explicit TPixelBuffer(uint64_t capacity) { Reserve(capacity); }

    // Replaces the block by one of exactly that capacity when the present one
    // is smaller (contents dropped, nothing in use). False, block unchanged,
    // when the memory cannot be had.
    bool Reserve(uint64_t capacity);
    void Free();

    uint8_t* Data() { return m_data.get(); }
    const uint8_t* Data() const { return m_data.get(); }
    uint64_t Capacity() const { return m_capacity; }

    uint64_t used = 0;

private:
    std::unique_ptr<uint8_t[]> m_data;
    uint64_t m_capacity = 0;
};
