// Where a sprite's pixels live. Transparent borders are trimmed first; a
// sprite smaller than the maximum texture size Q gets one page of exactly
// its size; a larger one is cut into tiles of at most Q with a one-pixel
// border shared between neighbours, each on a page of its own. Only when no
// page texture can be made does a tile go into free room of an existing
// page, and failing that into a new page of Q × Q.

#include "render/renderer/TRenderer.h"

#include "platform/Log.h"
#include "platform/TMutex.h"
#include "render/renderer/RendererInternals.h"
#include "render/renderer/TTexturePage.h"

#include <algorithm>
#include <cstdint>

namespace {

void WarnPreallocatedExhausted() {
    if (GetLogLevel() > 0)
        Log(1, L"Preallocated textures are used but no free texture was found. You should increase the "
               L"preallocated textures.");
}

// A count that would fall below zero (a part given back twice, or one the
// page never counted) is a fault elsewhere: the page counts as empty, and
// the log says so.
void TakeBackArea(TTexturePage& page, int32_t pageIndex, int32_t texels) {
    if (texels <= page.usedArea) {
        page.usedArea -= texels;
        return;
    }
    if (GetLogLevel() > 0)
        Log(1, L"Texture page %d gives back %d texels but holds %d: it counts as empty", pageIndex, texels,
            page.usedArea);
    page.usedArea = 0;
}

struct TileSpan {
    int32_t size;    // texels of the tile's texture
    bool edge;       // the tile reaches the picture's far edge
    int32_t nearPad; // a border pixel on the near side
};

// One axis of a tile cut from free space starting at f, fsize wide, in a
// picture total wide.
TileSpan TileAxis(int32_t f, int32_t fsize, int32_t total, int32_t q) {
    TileSpan span{std::min(fsize + 3, q), false, 1};
    span.edge = f + span.size >= total;
    if (span.edge) span.size -= 1;
    if (f == 0) {
        span.size -= 1;
        span.nearPad = 0;
    }
    span.size -= 1;
    return span;
}

} // namespace

int32_t TRenderer::TakePageSlot() {
    std::vector<TTexturePage*>& pages = TextureList();
    for (size_t i = 0; i < pages.size(); ++i) {
        if (pages[i]->texture != nullptr) continue;
        TTexturePage* fresh = new TTexturePage(0, 0);
        delete pages[i];
        pages[i] = fresh;
        return int32_t(i);
    }
    pages.push_back(new TTexturePage(0, 0));
    return int32_t(pages.size()) - 1;
}

bool TRenderer::PlaceSpritePixels(int32_t width, int32_t height, int32_t bytesPerTexel, TSpriteHandle& sprite,
                                  bool noTrim, const uint8_t* pixels) {
    int32_t x = 0, y = 0, w = width, h = height;
    if (bytesPerTexel == 4 && width > 0 && height > 0 && !noTrim) FindOpaqueBounds(x, y, w, h, pixels);
    sprite.byteSize = 0;
    if (w <= 0 || h <= 0) return true;

    TMutexLocker lock(&PageLock());
    const int32_t q = MaxTextureSizeCopy();
    if (w < q && h < q) {
        const int32_t index = TakePageSlot();
        TTexturePage& page = *TextureList()[size_t(index)];
        page.usedArea = w * h;
        page.owner = sprite.weak_from_this();
        if (!CreateTexturePage(w, h, bytesPerTexel, page)) return false;
        page.packer.Place(TRect(0, 0, w + 1, h + 1));
        page.bytesPerTexel = bytesPerTexel;
        page.width = float(w);
        page.height = float(h);
        TSpritePartHandle part;
        part.srcX = x;
        part.srcY = y;
        part.srcRight = x + w;
        part.srcBottom = y + h;
        part.pageRight = w;
        part.pageBottom = h;
        part.pageIndex = index;
        sprite.AddPart(part);
    } else {
        TRectPacker covered;
        covered.Init(w, h, true);
        while (!covered.freeRects.empty()) {
            // A copy: placing the tile in covered rewrites its free list.
            const TRect free = covered.freeRects.front();
            if (PlaceTile(free, x, y, w, h, bytesPerTexel, noTrim, sprite, covered)) continue;
            for (const std::shared_ptr<TSpritePartHandle>& part : sprite.parts)
                ReleasePart(*part);
            sprite.parts.clear();
            sprite.byteSize = 0;
            return false;
        }
    }
    int64_t bytes = 0;
    for (const std::shared_ptr<TSpritePartHandle>& part : sprite.parts)
        bytes += int64_t(part->pageRight - part->pageX) * (part->pageBottom - part->pageY) * bytesPerTexel;
    // The count is 32-bit: a picture of more than 2 GiB of texels saturates it.
    sprite.byteSize = int32_t(std::min<int64_t>(bytes, INT32_MAX));
    return true;
}

bool TRenderer::PlaceTile(const TRect& free, int32_t x, int32_t y, int32_t width, int32_t height,
                          int32_t bytesPerTexel, bool noTrim, TSpriteHandle& sprite, TRectPacker& covered) {
    const int32_t q = MaxTextureSizeCopy();
    const TileSpan across = TileAxis(free.x, free.width, width, q);
    const TileSpan down = TileAxis(free.y, free.height, height, q);
    int32_t tw = across.size, th = down.size;
    bool rightEdge = across.edge, bottomEdge = down.edge;

    std::vector<TTexturePage*>& pages = TextureList();
    int32_t index = TakePageSlot();
    TTexturePage* page = pages[size_t(index)];
    page->usedArea = tw * th;
    TRect placed;
    if (CreateTexturePage(tw, th, bytesPerTexel, *page)) {
        placed = TRect(0, 0, tw + 1, th + 1);
        page->bytesPerTexel = bytesPerTexel;
        page->width = float(tw);
        page->height = float(th);
    } else {
        TSharedRoom room;
        if (FindSharedRoom(tw, th, bytesPerTexel, noTrim, rightEdge, bottomEdge, room)) {
            index = room.pageIndex;
            page = pages[size_t(index)];
            page->usedArea += tw * th;
            placed = room.placed;
        } else {
            if (m_preallocatedPages) WarnPreallocatedExhausted();
            page->usedArea = tw * th;
            if (!CreateTexturePage(q, q, bytesPerTexel, *page)) return false;
            placed = TRect(0, 0, tw + 1, th + 1);
            page->bytesPerTexel = bytesPerTexel;
            page->width = page->height = float(q);
        }
    }
    page->packer.Place(placed);

    TSpritePartHandle part;
    part.pageX = placed.x;
    part.pageY = placed.y;
    part.pageXf = float(placed.x);
    part.pageYf = float(placed.y);
    part.pageRight = placed.x + placed.width - 1;
    part.pageBottom = placed.y + placed.height - 1;
    part.pageIndex = index;
    const int32_t usedW = placed.width - (rightEdge ? 1 : 2) - across.nearPad;
    const int32_t usedH = placed.height - (bottomEdge ? 1 : 2) - down.nearPad;
    covered.Place(TRect(free.x, free.y, usedW, usedH));
    part.srcX = x + free.x - across.nearPad;
    part.srcY = y + free.y - down.nearPad;
    part.srcRight = x + free.x + usedW + (rightEdge ? 0 : 1);
    part.srcBottom = y + free.y + usedH + (bottomEdge ? 0 : 1);
    if (!rightEdge) part.borderFlags |= kBorderRight;
    if (!bottomEdge) part.borderFlags |= kBorderBottom;
    if (free.x != 0) part.borderFlags |= kBorderLeft;
    if (free.y != 0) part.borderFlags |= kBorderTop;
    sprite.AddPart(part);
    return true;
}

TSpritePartHandle TRenderer::PlaceEmptySprite(int32_t width, int32_t height, int32_t bytesPerTexel) {
    TSpritePartHandle part;
    const int32_t q = MaxTextureSizeCopy();
    if (m_preallocatedPages && std::max(width, height) > q) WarnPreallocatedExhausted();
    const int32_t index = TakePageSlot();
    TTexturePage& page = *TextureList()[size_t(index)];
    page.usedArea = width * height;
    if (!CreateTexturePage(width, height, bytesPerTexel, page)) return part;
    page.packer.Place(TRect(0, 0, width, height));
    page.bytesPerTexel = bytesPerTexel;
    page.width = float(width);
    page.height = float(height);
    part.srcRight = width;
    part.srcBottom = height;
    part.pageRight = width;
    part.pageBottom = height;
    part.pageIndex = index;
    return part;
}

void TRenderer::ReleasePart(const TSpritePartHandle& part) {
    std::vector<TTexturePage*>& pages = TextureList();
    if (part.pageIndex < 0 || size_t(part.pageIndex) >= pages.size()) return;
    TTexturePage& page = *pages[size_t(part.pageIndex)];
    const TRect r(part.pageX, part.pageY, part.pageRight - part.pageX + 1, part.pageBottom - part.pageY + 1);
    page.packer.Release(r);
    // The part's rectangle holds its border column and row; the page counted
    // the picture's texels alone when the part was placed, and takes back as
    // many: more would empty a shared page while parts still live on it.
    TakeBackArea(page, part.pageIndex, (r.width - 1) * (r.height - 1));
    if (page.Fill() > 0.0f || page.texture == nullptr) return;
    // A sprite may be let go between its draw and the batch's: the batch
    // draws before its texture goes.
    if (BatchSamples(page.texture->texture)) FlushBatch();
    DestroyPageTexture(page.texture);
}

void TRenderer::ReleaseSpriteParts(TSpriteRef& sprite) {
    if (sprite) {
        for (const std::shared_ptr<TSpritePartHandle>& part : sprite->parts)
            ReleasePart(*part);
        sprite->parts.clear();
    }
    sprite.reset();
}

void TRenderer::ResetPagePackers() {
    for (TTexturePage* page : TextureList())
        page->packer.ClearLists();
}
