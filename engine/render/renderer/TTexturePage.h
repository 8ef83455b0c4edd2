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
    // The sprite the page was made for, when it was made for one.
    TSpriteRef owner;
};

// The global page list (owned pages; the renderer deletes them).
std::vector<TTexturePage*>& TextureList();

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
