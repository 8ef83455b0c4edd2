// Turning pixel blocks into sprites: page textures, the immediate upload of
// placed parts through the scratch buffer, the deferred upload of pictures
// drawn at a scale (resampled on the GPU at the next frame start), release,
// statistics and the page inspection view.

#include "render/renderer/TRenderer.h"

#include "platform/Log.h"
#include "platform/TMutex.h"
#include "platform/wxString.h"
#include "render/backend/TBuffer.h"
#include "render/backend/TFramebuffer.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TShader.h"
#include "render/backend/TTexture.h"
#include "render/math/Matrix3.h"
#include "render/renderer/RenderOptions.h"
#include "render/renderer/RendererInternals.h"
#include "render/renderer/TTexturePage.h"

#include <algorithm>
#include <cstring>
#include <memory>

// Two routes turn pixels into sprites. UploadSprite packs the pixels to RGBA, lets
// PlaceSpritePixels choose the places and copies each part to its page at once. QueueSpriteUpload
// only stores the pixels here beside a sprite without parts; UploadPendingSprites later resamples
// them on the GPU and gives that sprite one part on a page of its own. Parts refer to pages by
// index into the shared texture list, so a slot whose texture is gone stays in the list. An entry
// shares ownership of its sprite handle until it is uploaded, dropped or released.
struct TPendingUpload {
    TSpriteRef sprite;
    std::vector<uint8_t> pixels; // RGBA, rows top first, no gaps
    int32_t width;
    int32_t height;
    float scale;
};

namespace {

// The list is a function-local static, so it is built on first use and every caller shares the
// same one.
std::vector<TPendingUpload>& PendingUploads() {
    static std::vector<TPendingUpload> pending;
    return pending;
}

// Expects a non-negative n; multiples of 4 stay as they are. 13 gives 16 / 4 * 4 = 16, and 16
// gives 19 / 4 * 4 = 16 as well.
int32_t RoundUpTo4(int32_t n) {
    return (n + 3) / 4 * 4;
}

// RGBA rows without gaps: 3-byte texels gain alpha 255, 4-byte rows lose
// their padding.
std::vector<uint8_t> PackedRGBA(const uint8_t* pixels, int32_t width, int32_t height, int32_t bytesPerTexel,
                                int32_t rowBytes) {
    // The sizes are widened before multiplying so that a large picture does not overflow 32 bits.
    std::vector<uint8_t> packed(size_t(width) * size_t(height) * 4);
    for (int32_t row = 0; row < height; ++row) {
        // rowBytes is the source stride including padding. A 10 texel wide RGB picture may have a
        // stride of 32, while its packed row takes 40 bytes.
        const uint8_t* from = pixels + int64_t(row) * rowBytes;
        uint8_t* to = packed.data() + size_t(row) * size_t(width) * 4;
        if (bytesPerTexel == 4) {
            std::memcpy(to, from, size_t(width) * 4);
            continue;
        }
        // Whatever is not 4 bytes per texel is read as 3 here, so callers pass only those two
        // values.
        for (int32_t column = 0; column < width; ++column) {
            std::memcpy(to + column * 4, from + column * 3, 3);
            to[column * 4 + 3] = 255;
        }
    }
    return packed;
}

} // namespace

// Sprites whose entries are dropped here keep their size but get no part from the queue any more.
void DropPendingUploads() {
    PendingUploads().clear();
}

int64_t TRenderer::UploadScratchSize() const {
    return UploadScratch().capacity;
}

// Fills in only page.texture; the page's own size and texel size are left to the caller. On a bad
// texel size the texture is set to null, which the rest of the code reads as a slot without a
// texture.
bool TRenderer::CreateTexturePage(int32_t width, int32_t height, int32_t bytesPerTexel, TTexturePage& page) {
    if (bytesPerTexel != 3 && bytesPerTexel != 4) {
        page.texture = nullptr;
        if (GetLogLevel() >= 0) Log(0, L"Unsupported texture format. Bytes per texel: %d", bytesPerTexel);
        return false;
    }
    if (m_textureCompression) {
        width = RoundUpTo4(width);
        height = RoundUpTo4(height);
    }
    // The holder owns the texture, and DestroyPageTexture deletes both. It records the padded
    // size, which can be larger than the size that was asked for.
    auto* holder = new TPageTexture;
    holder->texture = Graphics().CreateTexture();
    // No compressor exists here: with compression on, pages keep their
    // padded sizes but stay plain RGBA, so the pixels can be uploaded.
    holder->texture->Create(m_nearestNeighbour, m_nearestNeighbour, false, false, bytesPerTexel, width,
                            height);
    holder->width = width;
    holder->height = height;
    holder->bytesPerTexel = bytesPerTexel;
    page.texture = holder;
    return true;
}

void TRenderer::PreallocateTexturePages(int32_t count) {
    // Runs before the lock below because it takes PageLock itself. Pages from an earlier call thus
    // lose their mark first, and the empty ones give their textures back.
    ReleasePreallocatedPages();
    if (count <= 0) return;
    const int32_t q = MaxTextureSizeCopy();
    const int64_t pageBytes = int64_t(q) * q * 4;
    // A negative budget counts as 0 and a page size of 0 cannot divide. With a budget of 256 MiB
    // and q = 4096 a page takes 64 MiB, so 4 pages are allowed and a request for 6 is cut to 4.
    const int64_t allowed = std::max<int64_t>(PreallocatedTextureBudget(), 0) / std::max<int64_t>(pageBytes, 1);
    if (count > allowed) {
        if (GetLogLevel() > 0)
            Log(1, L"The game asks for %d preallocated textures of %dx%d; the texture budget of %lld MiB "
                   L"allows %lld.",
                count, q, q, static_cast<long long>(PreallocatedTextureBudget() >> 20),
                static_cast<long long>(allowed));
        count = static_cast<int32_t>(allowed);
    }
    // Checked a second time because the budget may have cut the count to 0; the flag must then
    // stay false.
    if (count <= 0) return;
    m_preallocatedPages = true;
    // Free slots first (those of an earlier game's pages among them), so a
    // player loading game after game does not lengthen the list each time.
    TMutexLocker lock(&PageLock());
    for (int32_t i = 0; i < count; ++i) {
        // The slot is looked up again on each turn, since TakePageSlot returns an index into the
        // list and not a page.
        TTexturePage& page = *TextureList()[size_t(TakePageSlot())];
        page.bytesPerTexel = 4;
        page.width = page.height = float(q);
        page.preallocated = true;
        CreateTexturePage(q, q, 4, page);
    }
}

void TRenderer::ReleasePreallocatedPages() {
    m_preallocatedPages = false;
    TMutexLocker lock(&PageLock());
    for (TTexturePage* page : TextureList()) {
        if (!page->preallocated) continue;
        // A page that still holds tiles goes with its last one (ReleasePart).
        page->preallocated = false;
        // Only the texture is destroyed. The page stays in the list, because removing it would
        // shift the indices that the parts of other sprites hold.
        if (page->usedArea <= 0) DestroyPageTexture(page->texture);
    }
}

// A page counts only while it has both the mark and a texture.
int32_t TRenderer::PreallocatedPageCount() const {
    int32_t count = 0;
    for (const TTexturePage* page : ::TextureList())
        count += page->preallocated && page->texture != nullptr;
    return count;
}

// Counts slots, including those whose texture has been destroyed.
int32_t TRenderer::TextureCount() const {
    return int32_t(::TextureList().size());
}

std::vector<TTexturePage*>& TRenderer::TextureList() {
    return ::TextureList();
}

// Takes the pointer by reference so that the page's own field becomes null. That null marks the
// slot as unused for the statistics and the inspection view, and makes a second call harmless.
void TRenderer::DestroyPageTexture(TPageTexture*& holder) {
    if (holder == nullptr) return;
    delete holder->texture;
    delete holder;
    holder = nullptr;
}

bool TRenderer::UploadSprite(TSpriteRef& sprite, const uint8_t* pixels, int32_t width, int32_t height,
                             int32_t bytesPerTexel, int32_t rowBytes, bool noTrim) {
    // A fresh handle replaces whatever the caller's reference held, and this happens even when
    // placing fails later.
    sprite = std::make_shared<TSpriteHandle>();
    sprite->width = width;
    sprite->height = height;
    std::vector<uint8_t> packed;
    // UploadPart computes row offsets as width * 4 with no stride of its own, so anything else is
    // repacked first. The packed vector must outlive the upload loop, as pixels now points into
    // it.
    if (pixels != nullptr && (bytesPerTexel == 3 || rowBytes != width * 4)) {
        packed = PackedRGBA(pixels, width, height, bytesPerTexel, rowBytes);
        pixels = packed.data();
        bytesPerTexel = 4;
        rowBytes = width * 4;
    }
    TMutexLocker lock(&GraphicsMutex());
    // Without pixels the sprite still gets its place on a page, but nothing is written to the
    // texture.
    if (pixels == nullptr) {
        sprite->AddPart(PlaceEmptySprite(width, height, bytesPerTexel));
        return true;
    }
    if (!PlaceSpritePixels(width, height, bytesPerTexel, *sprite, noTrim, pixels)) return false;
    for (const std::shared_ptr<TSpritePartHandle>& part : sprite->parts)
        UploadPart(*part, pixels, width, height);
    return true;
}

// Expects gap-free RGBA rows of the whole picture, not just of this part. The src rectangle of the
// part selects the texels and the page rectangle says where they go.
void TRenderer::UploadPart(TSpritePartHandle& part, const uint8_t* pixels, int32_t width, int32_t height) {
    TTexture* texture = PageTextureOf(part);
    if (texture == nullptr) return;
    // The pending batch may still sample a picture let go from this place.
    if (BatchSamples(texture)) FlushBatch();
    const int32_t w = part.pageRight - part.pageX, h = part.pageBottom - part.pageY;
    int32_t padW = 0, padH = 0;
    // Page and source rectangles grow by the same amount so they keep mapping one to one. A part
    // 13 wide gets padW = 3; w itself keeps the unpadded 13 for the copy below.
    if (m_textureCompression) {
        padW = RoundUpTo4(w) - w;
        padH = RoundUpTo4(h) - h;
        part.pageRight += padW;
        part.srcRight += padW;
        part.pageBottom += padH;
        part.srcBottom += padH;
    }
    TPixelPool& scratch = UploadScratch();
    // The pool grows to whole MiB, so the scratch buffer does too.
    if (!scratch.Reserve(int64_t(h + 4) * int64_t(w + 4) * 4)) {
        if (GetLogLevel() >= 0) Log(0, L"No memory to upload a texture part of %dx%d.", w, h);
        return;
    }
    // The part's texels go exactly onto its page rectangle: on a shared page
    // the texels left of and above it belong to other parts.
    const bool whole = part.srcX == 0 && part.srcY == 0 && w == width && h == height;
    // A part that covers the full picture already has contiguous rows, so the caller's pixels go
    // up without a copy.
    if (whole && padW == 0 && padH == 0) {
        texture->UploadRect(part.pageX, part.pageY, w, h, pixels);
        return;
    }
    const size_t rowBytes = size_t(w + padW) * 4;
    uint8_t* to = scratch.buffer;
    // The buffer is reused between uploads. Clearing it makes the padding and any texels outside
    // the picture transparent instead of leftovers of an earlier part.
    std::memset(to, 0, rowBytes * size_t(h + padH));
    // The source rectangle may reach past the picture. With width 100, srcX 96 and w 8 only 4
    // texels per row are copied and the other 4 stay zero. A negative copyH skips the loop, and a
    // negative copyW is raised to 0 in the copy.
    const int32_t copyW = std::min(w, width - part.srcX), copyH = std::min(h, height - part.srcY);
    for (int32_t row = 0; row < copyH; ++row)
        std::memcpy(to + size_t(row) * rowBytes, pixels + (int64_t(part.srcY + row) * width + part.srcX) * 4,
                    size_t(std::max(copyW, 0)) * 4);
    texture->UploadRect(part.pageX, part.pageY, w + padW, h + padH, to);
}

// Returns a sprite without parts, so SpriteTexture gives null for it until UploadPendingSprites
// has run. The pixels are copied, so the caller may free its own at once. Rows must have no gaps,
// with 3 or 4 bytes per texel.
bool TRenderer::QueueSpriteUpload(TSpriteRef& sprite, const uint8_t* pixels, int32_t width, int32_t height,
                                  int32_t bytesPerTexel, float scale) {
    sprite = std::make_shared<TSpriteHandle>();
    sprite->width = width;
    sprite->height = height;
    if (pixels == nullptr) return true;
    TPendingUpload pending{sprite, {}, width, height, scale};
    if (bytesPerTexel == 3)
        pending.pixels = PackedRGBA(pixels, width, height, 3, width * 3);
    else
        pending.pixels.assign(pixels, pixels + size_t(width) * size_t(height) * 4);
    PendingUploads().push_back(std::move(pending));
    return true;
}

void TRenderer::UploadPendingSprites() {
    std::vector<TPendingUpload> pending;
    // Swapping empties the shared list before any work starts. A sprite queued meanwhile waits for
    // the next call and cannot disturb this loop.
    pending.swap(PendingUploads());
    for (TPendingUpload& upload : pending)
        UploadPending(upload);
}

// Draws the texture the caller has bound to unit 0 over the whole target, with the shader's other
// uniforms already set. The target stays bound afterwards, so the caller has to put the earlier
// one back.
void TRenderer::DrawResampled(TShader& shader, TFramebuffer& target) {
    float projection[16];
    OrthoMatrix(projection, 0, 1, 1, 0);
    shader.Use();
    shader.SetMat4B("mvp_mat", projection);
    shader.SetFloat("depth", 0.0f);
    target.Bind();
    // One and zero make the source replace the target, alpha included, so the old content of the
    // target does not matter.
    Graphics().SetBlendMode(kBlendOne, kBlendZero, 0, 0);
    // Four corners of x, y, u, v in the unit square of the projection. v runs against y: the
    // corner at y = 0 reads v = 1.
    const float vertices[16] = {0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0};
    DrawQuad(vertices, shader);
}

// Works in two passes: the picture is drawn at double size with the revAA shader, then that result
// is drawn at the final size. The texture of the second pass becomes the page itself.
void TRenderer::UploadPending(TPendingUpload& upload) {
    const int32_t w = upload.width, h = upload.height;
    const int32_t scaledW = int32_t(float(w) * upload.scale), scaledH = int32_t(float(h) * upload.scale);
    // The doubled intermediate must fit as well: with a limit of 4096 a picture 2049 wide is
    // refused at any scale, since it needs 4098. A 10 texel side at scale 0.05 truncates to 0 and
    // is refused too. The sprite then stays without parts, and no graphics state has been touched.
    if (scaledW < 1 || scaledH < 1 || scaledW > m_maxTextureSize || scaledH > m_maxTextureSize ||
        2 * w > m_maxTextureSize || 2 * h > m_maxTextureSize) {
        if (GetLogLevel() >= 1)
            Log(1, L"A picture of %dx%d cannot be drawn at scale %f.", w, h, upload.scale);
        return;
    }
    TGraphicsSubSystem& graphics = Graphics();
    // Both passes change the render target, so the current one is kept to be bound again; null
    // stands for the back buffer.
    TFramebuffer* remembered = graphics.GetRenderTarget();
    std::unique_ptr<TTexture> picture(graphics.CreateTexture());
    picture->Create(true, true, false, false, 4, w, h);
    picture->Upload(upload.pixels.data());
    picture->SetSampling(true, kWrapClampToEdge, 0, 0, 0, 0);
    std::unique_ptr<TFramebuffer> doubled(graphics.CreateFramebuffer());
    std::unique_ptr<TFramebuffer> scaled(graphics.CreateFramebuffer());

    // Each shader is loaded on first use and kept in a member for later pictures.
    if (m_revAAShader == nullptr) {
        m_revAAShader = graphics.CreateShader();
        m_revAAShader->LoadByName("revAA.bin");
    }
    doubled->Create(false, false, false, 2 * w, 2 * h, false);
    picture->Bind(0);
    m_revAAShader->Use();
    m_revAAShader->SetInt("tex", 0);
    m_revAAShader->SetVec2("resolution", float(w), float(h));
    m_revAAShader->SetVec2("bias", 0, 0);
    DrawResampled(*m_revAAShader, *doubled);
    // The picture has been read, so unit 0 is freed before the doubled result is bound there.
    graphics.UnbindTexture(0);

    if (m_resampleShader == nullptr) {
        m_resampleShader = graphics.CreateShader();
        m_resampleShader->LoadByName("textured.bin");
    }
    scaled->Create(false, false, false, scaledW, scaledH, false);
    doubled->BindColorTexture(0);
    m_resampleShader->Use();
    m_resampleShader->SetInt("texel", 0);
    m_resampleShader->SetVec4("color", 1, 1, 1, 1);
    DrawResampled(*m_resampleShader, *scaled);

    // The colour texture is taken out of the framebuffer, which is destroyed at the end of this
    // function, and from then on belongs to the page holder.
    auto* holder = new TPageTexture{scaled->TakeColorTexture(), scaledW, scaledH, 4};
    graphics.UnbindTexture(0);
    if (remembered != nullptr)
        remembered->Bind();
    else
        graphics.BindBackBuffer();

    auto* page = new TTexturePage(scaledW, scaledH);
    page->texture = holder;
    page->bytesPerTexel = 4;
    page->width = float(scaledW);
    page->height = float(scaledH);
    // The page has to be in the list before the part is filled in, because the part's index is the
    // last position of the list.
    TextureList().push_back(page);
    TSpritePartHandle part;
    part.srcRight = part.pageRight = scaledW;
    part.srcBottom = part.pageBottom = scaledH;
    part.pageIndex = int32_t(TextureList().size()) - 1;
    upload.sprite->AddPart(part);
    upload.sprite->byteSize = scaledW * scaledH * 4;
}

// Drops a queued upload first, so that the next UploadPendingSprites does not create a page for a
// sprite already let go. Each queued handle is newly made, so at most one entry matches.
void TRenderer::ReleaseSprite(TSpriteRef& sprite) {
    std::vector<TPendingUpload>& pending = PendingUploads();
    const auto at = std::find_if(pending.begin(), pending.end(),
                                 [&](const TPendingUpload& p) { return p.sprite == sprite; });
    if (sprite && at != pending.end()) pending.erase(at);
    ReleaseSpriteParts(sprite);
}

TTexture* TRenderer::SpriteTexture(const TSpriteRef& sprite) const {
    // Covers sprites that are still queued as well as null references. For a sprite split into
    // several parts only the page of the first is returned.
    if (!sprite || sprite->parts.empty()) return nullptr;
    return PageTextureOf(*sprite->parts.front());
}

void TRenderer::TextureStatistics(wxArrayString& lines) const {
    int32_t usedPages = 0, freePages = 0;
    int64_t needed = 0, used = 0;
    for (const TTexturePage* page : ::TextureList()) {
        if (page->texture == nullptr) {
            ++freePages;
            continue;
        }
        ++usedPages;
        const int64_t bytes = int64_t(page->width) * int64_t(page->height) * page->bytesPerTexel;
        needed += bytes;
        // The page's bytes are weighted by its filled share. A 1024x1024 page of 4 bytes per texel
        // needs 4096 KB; with a usedArea of 262144 it adds 1024 KB, a ratio of 25 %.
        used +=
            int64_t(double(bytes) * (double(page->usedArea) / (double(page->width) * double(page->height))));
    }
    lines.Add(wxString::Format(L"Total Number Of Used Textures: %d (Unused: %d)", usedPages, freePages));
    lines.Add(wxString::Format(L"Total Needed Texture Size: %i KB", int32_t(needed >> 10)));
    lines.Add(wxString::Format(L"Total Used Texture Size: %i KB", int32_t(used >> 10)));
    // No page in use has no meaningful ratio: it reads 0.
    const int32_t ratio = needed > 0 ? int32_t(double(used) / double(needed) * 100.0) : 0;
    lines.Add(wxString::Format(L"Average Fill Ratio: %d %%", ratio));
    lines.Add(wxString());
}

bool TRenderer::DrawTexturePageInfo(int32_t index, wxPoint& position, uint32_t color, wxString& text,
                                    const wxPoint& mouse, float alpha, float scale) {
    const std::vector<TTexturePage*>& pages = ::TextureList();
    // On false, position and text are left unchanged.
    if (index < 0 || size_t(index) >= pages.size() || pages[size_t(index)]->texture == nullptr) return false;
    const TTexturePage& page = *pages[size_t(index)];
    const float w = page.width, h = page.height;
    const int32_t x = position.x, y = position.y;

    // A temporary sprite whose single part spans the page lets the normal DrawSprite path show the
    // texture.
    TSpriteRef whole = std::make_shared<TSpriteHandle>();
    TSpritePartHandle part;
    part.srcRight = part.pageRight = int32_t(w);
    part.srcBottom = part.pageBottom = int32_t(h);
    part.pageIndex = index;
    whole->AddPart(part);
    FillRect(TRect(x - 1, y - 1, int32_t((w + 2) / scale), int32_t((h + 2) / scale)), color, alpha);
    const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const uint32_t white = 0xFFFFFFFF;
    DrawSprite(whole, identity, TRect(0, 0, int32_t(w), int32_t(h)),
               TRectF{float(x), float(y), float(int32_t(w / scale)), float(int32_t(h / scale))}, false, 1.0f,
               white, nullptr, false);

    // Maps page texels to the screen. A larger scale shrinks the view: with x = 100 and scale 2, a
    // rectangle at 64 with width 32 lands at 132 with width 16.
    auto onScreen = [&](const TRect& r) {
        return TRect(int32_t(float(r.x) / scale) + x, int32_t(float(r.y) / scale) + y,
                     int32_t(float(r.width) / scale), int32_t(float(r.height) / scale));
    };
    for (const TSpriteHandle* sprite : LiveSpriteHandles()) {
        // The temporary sprite is among the live handles and would otherwise cover the whole page
        // with its own marking.
        if (sprite == whole.get()) continue;
        for (const std::shared_ptr<TSpritePartHandle>& p : sprite->parts) {
            if (p->pageIndex != index) continue;
            const TRect r =
                onScreen(TRect(p->pageX, p->pageY, p->pageRight - p->pageX, p->pageBottom - p->pageY));
            // Sprites with a use count of 1 get a plain fill, the others a fainter fill with an
            // outline, so the two can be told apart.
            if (sprite->GetUseCount() == 1) {
                FillRect(r, 0xCCCCCC, 0.5f);
                continue;
            }
            FillRect(r, 0x0000FF, 0.2f);
            DrawRectOutline(r, 0xFF00FF, 1.0f);
        }
    }
    // Free rectangles of the packer are outlined; one under the mouse is filled instead, which
    // shows its extent where several overlap.
    for (const TRect& free : page.packer.freeRects) {
        const TRect r = onScreen(free);
        if (r.Contains(mouse))
            FillRect(r, 0xFF00FFFF, 0.4f);
        else
            DrawRectOutline(r, 0x00FFFF, 0.6f);
    }

    position = wxPoint(x + 300, y + int32_t(h));
    const double fill = double(page.usedArea) / (double(w) * double(h));
    // Multiplied in 64 bits and only then shifted to KB, so large pages do not overflow.
    const int32_t kilobytes = int32_t((int64_t(page.bytesPerTexel) * int64_t(w) * int64_t(h)) >> 10);
    text = wxString::Format(L"Ratio: %d%%, Memory Size: %i/%i KB, Byte/Texel: %d", int32_t(fill * 100.0),
                            int32_t(fill * kilobytes), kilobytes, page.bytesPerTexel);
    return true;
}
