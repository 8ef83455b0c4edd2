/*
 * Keeps one heap block per pool, with a size check for pictures beside it. The bytes below used
 * belong to pictures that point into the block, so Reserve swaps the block only while used is 0. A
 * move passes the same block on, so pointers into it stay valid.
 */
#include "render/pictures/TPixelPool.h"

#include <new>
#include <utility>

namespace {

constexpr int64_t kPoolStep = 1048576;

} // namespace

int64_t PictureByteSize(int64_t width, int64_t height, int64_t bytesPerPixel) {
    if (width < 0 || height < 0 || width > kMaxPictureSide || height > kMaxPictureSide) return -1;
    // Sides of at most 100000 keep the product inside 64 bits: 100000 × 100000 × 4 is 40000000000,
    // which the byte limit then refuses.
    const int64_t bytes = width * height * bytesPerPixel;
    return bytes > kMaxPictureBytes ? -1 : bytes;
}

TPixelPool::TPixelPool(int64_t bytes) {
    if (bytes <= 0) return;
    buffer = new (std::nothrow) uint8_t[bytes];
    capacity = buffer ? bytes : 0;
}

TPixelPool::~TPixelPool() {
    delete[] buffer;
}

TPixelPool::TPixelPool(TPixelPool&& other) noexcept
    : buffer(std::exchange(other.buffer, nullptr)), capacity(std::exchange(other.capacity, 0)),
      used(std::exchange(other.used, 0)) {}

TPixelPool& TPixelPool::operator=(TPixelPool&& other) noexcept {
    if (this != &other) {
        delete[] buffer;
        buffer = std::exchange(other.buffer, nullptr);
        capacity = std::exchange(other.capacity, 0);
        used = std::exchange(other.used, 0);
    }
    return *this;
}

bool TPixelPool::Reserve(int64_t bytes) {
    if (bytes < 0) return false;
    if (bytes <= capacity - used) return true;
    if (used != 0) return false;
    // Rounds up to whole steps: 1 byte gives 1048576, 1048577 bytes give 2097152.
    const int64_t grown = (bytes + kPoolStep - 1) / kPoolStep * kPoolStep;
    // Allocated before the old block is freed, so a failure leaves the pool usable.
    uint8_t* block = new (std::nothrow) uint8_t[grown];
    if (block == nullptr) return false;
    delete[] buffer;
    buffer = block;
    capacity = grown;
    return true;
}
