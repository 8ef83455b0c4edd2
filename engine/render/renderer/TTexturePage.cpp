#include "render/renderer/TTexturePage.h"

#include <algorithm>

namespace {

int32_t MaxTextureSize = 2048;

bool Transparent(const uint8_t* pixels, int64_t texel) {
    return pixels[texel * 4 + 3] == 0;
}

// Trims a box of an RGBA image (stride in texels; box texel (c, r) is
// image texel (columnOrigin + c, rowOrigin + r)) to its non-transparent
// texels. The top and left scans are skipped when the box's first texel is
// visible.
void TrimBox(int32_t& x, int32_t& y, int32_t& width, int32_t& height, int64_t stride, int32_t rowOrigin,
             int32_t columnOrigin, const uint8_t* pixels) {
    auto at = [&](int32_t column, int32_t row) {
        return (int64_t(rowOrigin) + row) * stride + int64_t(columnOrigin) + column;
    };
    auto rowEmpty = [&](int32_t row, int32_t from, int32_t count) {
        for (int32_t c = from; c < from + count; ++c)
            if (!Transparent(pixels, at(c, row))) return false;
        return true;
    };
    auto columnEmpty = [&](int32_t column, int32_t from, int32_t count) {
        for (int32_t r = from; r < from + count; ++r)
            if (!Transparent(pixels, at(column, r))) return false;
        return true;
    };
    if (width < 1 || height < 1) return;
    if (Transparent(pixels, at(0, 0))) {
        while (y < height && rowEmpty(y, 0, width))
            ++y;
        height -= y;
        if (height == 0) return;
        while (x < width && columnEmpty(x, y, height))
            ++x;
        width -= x;
    }
    if (width < 1 || height < 1) return;
    while (height > 0 && rowEmpty(y + height - 1, x, width))
        --height;
    while (width > 0 && columnEmpty(x + width - 1, y, height))
        --width;
}

} // namespace

int32_t MaxTextureSizeCopy() {
    return MaxTextureSize;
}

void SetMaxTextureSizeCopy(int32_t size) {
    MaxTextureSize = size;
}

std::vector<TTexturePage*>& TextureList() {
    // Never destroyed: a renderer kept to the end of the process (the fuzz
    // harness's) still holds its pages then; a renderer that goes deletes
    // them itself.
    static auto* pages = new std::vector<TTexturePage*>;
    return *pages;
}

TTexturePage::TTexturePage(int32_t w, int32_t h) : usedArea(w * h) {
    packer.Init(MaxTextureSize, MaxTextureSize, false);
}

float TTexturePage::Fill() const {
    const float area = width * height;
    // A page without extent is full while anything counts as used on it.
    if (area <= 0.0f) return usedArea > 0 ? 1.0f : 0.0f;
    return float(usedArea) / area;
}

void FindOpaqueBounds(int32_t& x, int32_t& y, int32_t& width, int32_t& height, const uint8_t* pixels) {
    TrimBox(x, y, width, height, width, 0, 0, pixels);
}

void FindOpaqueBoundsInRegion(int32_t& x, int32_t& y, int32_t& width, int32_t& height, int32_t stride,
                              int32_t rowOrigin, int32_t columnOrigin, const uint8_t* pixels) {
    // The region's own first texel decides whether its top and left need a
    // scan; the image's first texel says nothing about a region elsewhere.
    TrimBox(x, y, width, height, stride, rowOrigin, columnOrigin, pixels);
}

bool FindSharedRoom(int32_t& tw, int32_t& th, int32_t bytesPerTexel, bool noTrim, bool& rightEdge,
                    bool& bottomEdge, TSharedRoom& room) {
    const std::vector<TTexturePage*>& pages = TextureList();
    for (size_t i = 0; i < pages.size(); ++i) {
        const TTexturePage& page = *pages[i];
        if (page.texture == nullptr || page.bytesPerTexel != bytesPerTexel || page.Fill() >= 0.99f) continue;
        int32_t bestShort = 0, bestLong = 0;
        const TRect hit = page.packer.FindBestLongSide(tw + 1, th + 1, bestShort, bestLong);
        if (hit.height != 0) {
            room = {int32_t(i), hit};
            return true;
        }
        if (noTrim || page.Fill() >= 0.98f) continue;
        const TRect large = page.packer.LargestFreeRect();
        const double area = double(large.width) * double(large.height);
        if (large.height <= 100 || area <= 10000 || large.width <= 100 ||
            area <= double(tw) * double(th) * 0.3)
            continue;
        if (tw + 1 > large.width) rightEdge = false;
        if (th + 1 > large.height) bottomEdge = false;
        tw = std::min(tw, large.width - 1);
        th = std::min(th, large.height - 1);
        room = {int32_t(i), TRect(large.x, large.y, tw + 1, th + 1)};
        return true;
    }
    return false;
}

TTexture* PageTextureOf(const TSpritePartHandle& part) {
    const std::vector<TTexturePage*>& pages = TextureList();
    if (part.pageIndex < 0 || size_t(part.pageIndex) >= pages.size()) return nullptr;
    const TPageTexture* holder = pages[size_t(part.pageIndex)]->texture;
    return holder != nullptr ? holder->texture : nullptr;
}
