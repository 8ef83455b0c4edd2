#pragma once

// The GPU form of a picture: a shared sprite handle whose parts each show a
// rectangle of the picture from a rectangle of a texture page. Pictures, the
// sprite cache and the drawing code share one handle; the use count (not the
// shared pointer's own count) is what the sprite cache watches. Handles are
// made with std::make_shared only, and every live handle is listed for the
// texture-page inspection view.
//
// Rectangles: right and bottom are one past the last pixel.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TFramebuffer;

// Which sides of a part carry a border pixel: a copy of the neighbouring
// tile's first pixel, kept for filtering and never drawn.
enum TSpriteBorder : uint8_t {
    kBorderLeft = 1,
    kBorderRight = 2,
    kBorderTop = 4,
    kBorderBottom = 8,
};

// One part: a rectangle of the source picture and where it lies on its page.
struct TSpritePartHandle {
    int32_t srcX = 0;
    int32_t srcY = 0;
    int32_t srcRight = 0;
    int32_t srcBottom = 0;
    float pageXf = 0.0f;
    float pageYf = 0.0f;
    int32_t pageX = 0;
    int32_t pageY = 0;
    int32_t pageRight = 0;
    int32_t pageBottom = 0;
    // Index into TextureList(); -1: no page, the part shows framebuffer's colour.
    int32_t pageIndex = -1;
    TFramebuffer* framebuffer = nullptr;
    uint8_t borderFlags = 0;
};

class TSpriteHandle;
using TSpriteRef = std::shared_ptr<TSpriteHandle>;

class TSpriteHandle : public std::enable_shared_from_this<TSpriteHandle> {
public:
    TSpriteHandle();
    ~TSpriteHandle();
    TSpriteHandle(const TSpriteHandle&) = delete;
    TSpriteHandle& operator=(const TSpriteHandle&) = delete;

    // A cached sprite moves between the cache's used and unused states when
    // its count passes between 1 and 2 (the cache's own use is one of them).
    void AddUse();
    void ReleaseUse();
    int32_t GetUseCount() const { return useCount; }
    int32_t GetByteSize() const { return byteSize; }
    // Appends a shared copy of the record.
    void AddPart(const TSpritePartHandle& part);

    // GPU bytes of all parts.
    int32_t byteSize = 0;
    std::vector<std::shared_ptr<TSpritePartHandle>> parts;
    // One bit per 4 × 4 block of the picture, for click tests (the picture side makes it).
    std::unique_ptr<uint8_t[]> hitMask;
    int32_t hitMaskRowBytes = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool cached = false;
    std::string cacheName; // UTF-8
    int32_t useCount = 1;
};

// byteSize of the sprite, 0 for an empty reference.
int32_t SpriteByteSize(const TSpriteRef& sprite);

// Every live handle in creation order (main thread only).
const std::vector<TSpriteHandle*>& LiveSpriteHandles();
