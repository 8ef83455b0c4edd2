#pragma once

// Texture pages: each is one GPU texture with a rectangle packer and fill
// accounting, listed in the global TextureList in creation order. A page
// whose texture holder is null is a free slot, reused by the next placement
// that needs a page; pages are never removed, so page indices in sprite
// parts stay valid. Where parts go is decided by the renderer's placement
// (TRenderer::PlaceSpritePixels); the pixel copying is the upload's.

#include "render/renderer/TRectPacker.h"
#include "render/renderer/TSpriteHandle.h"

#include <cstdint>
#include <vector>

class TTexture;

// What a page points to: its texture and the texture's real size.
struct TPageTexture {
    TTexture* texture = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerTexel = 4;
};

class TTexturePage {
public:
    // No texture; the packer's bin is the maximum texture size, whole bin free.
    TTexturePage(int32_t width, int32_t height);

    // usedArea / (width × height).
    float Fill() const;

    TPageTexture* texture = nullptr;
    float width = 0.0f;
    float height = 0.0f;
    int32_t usedArea = 0;
    int32_t bytesPerTexel = 4;
    TRectPacker packer;
    // The sprite the page was made for, when it was made for one. Weak: a
    // free slot keeps it until reused, and must not keep the sprite alive.
    std::weak_ptr<TSpriteHandle> owner;
    // Made ahead by TRenderer::PreallocateTexturePages for the game loaded.
    bool preallocated = false;
};

// Room for a tile of tw × th content texels on an existing page (the
// fallback when no page of its own can be made): the first page with a
// texture, the same texel size and a fill below 0.99 whose packer finds
// (tw + 1) × (th + 1) texels (the tile and a one-texel gap, as on a page of
// its own). Failing that, unless noTrim, a large free rectangle of a page
// under 0.98 takes a tile shrunk to fit, and the edge flag of a shrunk side
// clears. Changes nothing; false when no page has room.
struct TSharedRoom {
    int32_t pageIndex = -1;
    TRect placed; // what to place in the page's packer
};
bool FindSharedRoom(int32_t& tw, int32_t& th, int32_t bytesPerTexel, bool noTrim, bool& rightEdge,
                    bool& bottomEdge, TSharedRoom& room);

// The global page list (owned pages; the renderer deletes them).
std::vector<TTexturePage*>& TextureList();
// The texture of the part's page; null for a part without a page (one that
// shows a render target) or on a free page slot.
TTexture* PageTextureOf(const TSpritePartHandle& part);

// The maximum texture size the placement works with: 2048 until the
// renderer's graphics start, then the device's.
int32_t MaxTextureSizeCopy();
void SetMaxTextureSizeCopy(int32_t size);

// The smallest box holding every texel with non-zero alpha of a packed RGBA
// block. x and y start at 0, width and height at the full size; a fully
// transparent block ends with height 0.
void FindOpaqueBounds(int32_t& x, int32_t& y, int32_t& width, int32_t& height, const uint8_t* pixels);
// The same inside a region of a larger RGBA image (stride in texels): texel
// (column, row) of the region is image texel (columnOrigin + column,
// rowOrigin + row).
void FindOpaqueBoundsInRegion(int32_t& x, int32_t& y, int32_t& width, int32_t& height, int32_t stride,
                              int32_t rowOrigin, int32_t columnOrigin, const uint8_t* pixels);
