#pragma once

// A reusable block of CPU pixel memory. The renderer lends pools to loads on
// the main thread, to light maps, screen captures and texture uploads; each
// preloader thread owns one. Pictures decoded into a pool point into it
// instead of owning their pixels. Reserve grows a pool to whole MiB and never
// shrinks it; a borrower that needs an exact size makes a new pool instead.

#include <cstdint>

// The most bytes one picture may take: sizes come from files, and a header
// can claim anything up to 100000 × 100000 pixels.
constexpr int64_t kMaxPictureBytes = int64_t(1) << 30;
constexpr int32_t kMaxPictureSide = 100000;

// The bytes of a width × height picture of bytesPerPixel, in 64 bits; -1
// when a side is negative or above kMaxPictureSide, or the total is above
// kMaxPictureBytes.
int64_t PictureByteSize(int64_t width, int64_t height, int64_t bytesPerPixel);

struct TPixelPool {
    uint8_t* buffer = nullptr;
    int64_t capacity = 0;
    int64_t used = 0; // where the next picture's pixels start

    // Exactly that many bytes (none when the memory cannot be had).
    explicit TPixelPool(int64_t bytes = 0);
    ~TPixelPool();
    TPixelPool(const TPixelPool&) = delete;
    TPixelPool& operator=(const TPixelPool&) = delete;
    // Moving hands the block over and leaves the source empty, so that a
    // borrower's pool can be replaced or swapped without copying pixels.
    TPixelPool(TPixelPool&& other) noexcept;
    TPixelPool& operator=(TPixelPool&& other) noexcept;

    // Room for bytes more at used: the pool grows (to whole MiB) when it has
    // none, which frees the old block, so a pool grows only while no picture
    // holds space in it (used is 0); otherwise, or when the memory cannot be
    // had, the answer is false and the pool stays as it was.
    bool Reserve(int64_t bytes);
    int64_t Room() const { return capacity - used; }
};
