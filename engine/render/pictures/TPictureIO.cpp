/*
 * Ties a picture to its GPU sprite and hands draws to the registered host. A draw goes through
 * EnsureLoaded, which leaves a sprite behind or stops it, and then passes the sprite on with a
 * plain struct of settings. The host counts the uses of its sprites, so a sprite is given back
 * with ReleaseUse before the pointer to it is dropped. The preload state is shared with the
 * preloader threads and is read and written under one process-wide mutex.
 */
#include "render/pictures/TPictureIO.h"

#include "files/TFile.h"
#include "platform/FileOperations.h"
#include "platform/TMutex.h"
#include "platform/wxString.h"
#include "render/pictures/LoadedPictures.h"
#include "render/pictures/TPictureFormat.h"
#include "render/pictures/TPicturePNG.h"
#include "render/pictures/TPicturePreloadQueue.h"
#include "render/pictures/TPictureWebP.h"

#include <algorithm>

namespace {

std::atomic<bool> namesWithFileTime{false};

// The identity matrix, which Draw passes on when its caller gives no matrix.
const float kNoTransform[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Null both when no host is registered and when the host runs no preloader, so callers need only
// one test.
TPicturePreloadQueue* PictureRegistryOf() {
    TPictureHost* host = GetPictureHost();
    return host != nullptr ? host->PictureRegistry() : nullptr;
}

} // namespace

void SetPictureNamesWithFileTime(bool on) {
    namesWithFileTime.store(on);
}

// The edges are worked out before result is written, so result may be a or b itself. Rectangles
// that only touch do not overlap: x 0 with width 10 against x 10 with width 5 gives left 10 and
// right 10, hence false.
bool IntersectRects(TRect& result, const TRect& a, const TRect& b) {
    const int32_t left = std::max(a.x, b.x), top = std::max(a.y, b.y);
    const int32_t right = std::min(a.x + a.width, b.x + b.width),
                  bottom = std::min(a.y + a.height, b.y + b.height);
    if (right <= left || bottom <= top) {
        result = TRect(left, top, 0, 0);
        return false;
    }
    result = TRect(left, top, right - left, bottom - top);
    return true;
}

TMutex& TPictureIO::PreloadStateMutex() {
    static TMutex mutex;
    return mutex;
}

TPictureIO::TPictureIO() = default;

TPictureIO::TPictureIO(const TSprite& sprite, bool hitMask) : m_hitMask(hitMask) {
    Assign(sprite);
}

// The picture leaves the loaded list first, so that ForgetPictureLoadFailures cannot reach it
// through the list while it is being taken apart.
TPictureIO::~TPictureIO() {
    RemoveFromLoadedPictures(this);
    ReleaseSprite();
    m_loadFailed.store(false);
    m_noTrim = false;
    SetSize(0, 0);
    FreePixels();
    m_sprite.reset();
}

// The test comes first because ReleaseTexture would throw away a sprite that is still right. After
// a real change the size is zero, which makes ReadSize read the new header.
void TPictureIO::Assign(const TSprite& other) {
    if (SameSource(*this, other)) return;
    ReleaseTexture();
    TSprite::Assign(other);
}

// For "a.png" at scale 0.5 with trimming allowed and a hit mask, the key is "a.png_0_0.50_1". The
// file time goes in only at scale 1. A setting that changes the sprite must be set before loading,
// since the key is built from the current values.
wxString TPictureIO::GetName() const {
    const wxString path = GetPath();
    if (namesWithFileTime.load() && m_scale == 1.0f)
        return wxString::Format(L"%s_%d_%d_%.2f_%d", path.wc_str(), int32_t(m_noTrim),
                                int32_t(GetFileModificationTime(path)), 1.0, int32_t(m_hitMask));
    // Asked on every load: only the numbers go through the formatter.
    return path + wxString::Format(L"_%d_%.2f_%d", int32_t(m_noTrim), double(m_scale), int32_t(m_hitMask));
}

void TPictureIO::SetPreloadState(int32_t state) {
    TMutexLocker lock(&PreloadStateMutex());
    m_preloadState = state;
}

int32_t TPictureIO::GetPreloadStateRaw() const {
    TMutexLocker lock(&PreloadStateMutex());
    return m_preloadState;
}

// Without threads nothing would move a stored state on, so it is reported as none. EnsureLoaded
// reads the raw state instead.
int32_t TPictureIO::GetPreloadState() const {
    TPicturePreloadQueue* queue = PictureRegistryOf();
    if (queue == nullptr || !queue->HasThreads()) return kPreloadNone;
    return GetPreloadStateRaw();
}

bool TPictureIO::ReleaseSprite() {
    // Done even without a sprite, because the picture may still be waiting in the queue. The
    // return value tells only whether there was a sprite.
    if (TPicturePreloadQueue* queue = PictureRegistryOf()) queue->Cancel(this);
    if (!m_sprite) return false;
    if (TPictureHost* host = GetPictureHost()) host->ReleaseUse(*m_sprite);
    m_sprite.reset();
    SetPreloadState(kPreloadNone);
    return true;
}

// Also clears the load failure, so the next load tries again, and the no-trim flag, which has to
// be set again afterwards. Scale, blend and hit mask stay.
void TPictureIO::ReleaseTexture() {
    ReleaseSprite();
    m_loadFailed.store(false);
    m_noTrim = false;
    SetSize(0, 0);
    FreePixels();
}

int32_t TPictureIO::GetTextureMemory() const {
    TPictureHost* host = GetPictureHost();
    return m_sprite && host != nullptr ? host->GetSpriteBytes(*m_sprite) : 0;
}

// Nothing is remembered for later: without a sprite the call has no effect. The sprite is shared,
// so other pictures with the same key change too.
void TPictureIO::SetLinearFilter(bool on) {
    if (TPictureHost* host = GetPictureHost(); m_sprite && host != nullptr)
        host->SetSpriteLinearFilter(*m_sprite, on);
}

// Each bit stands for a 4 × 4 block, lowest bit first. Point (37, 10) is column 9, row 2, so bit 1
// of the second byte in that row. A picture without a mask, or a point outside it, gives false.
bool TPictureIO::IsTransparentAt(const wxPoint& point) const {
    TPictureHost* host = GetPictureHost();
    if (!m_sprite || host == nullptr) return false;
    const TSpriteMask mask = host->GetSpriteMask(*m_sprite);
    if (mask.bits == nullptr) return false;
    // A mirrored picture shows column x of its pixels at width − 1 − x.
    const int32_t x = GetFlag2() ? mask.width - 1 - point.x : point.x;
    // Checked after mirroring and before the shifts, so a negative coordinate never becomes an
    // index into the mask.
    if (x < 0 || point.y < 0 || x >= mask.width || point.y >= mask.height) return false;
    const int32_t column = x >> 2, row = point.y >> 2;
    return (mask.bits[int64_t(row) * mask.rowBytes + column / 8] >> (column % 8) & 1) != 0;
}

void TPictureIO::SetFromFramebuffer(TFramebuffer* target) {
    TPictureHost* host = GetPictureHost();
    if (host == nullptr || target == nullptr) return;
    if (m_sprite) host->ReleaseUse(*m_sprite);
    m_sprite = host->SpriteFromFramebuffer(target);
    if (!m_sprite) return;
    int32_t w = 0, h = 0;
    host->GetSpriteSize(*m_sprite, w, h);
    SetPixelLayout(w, h, 4);
    SetSize(w, h);
}

void TPictureIO::Draw(const float* matrix, int32_t colour, TShader* shader, float alpha, float scale) {
    TPictureHost* host = GetPictureHost();
    // Success here guarantees m_sprite, which is dereferenced below. Loading can also set width,
    // so the struct is filled only afterwards.
    if (host == nullptr || !EnsureLoaded(false)) return;
    TSpriteDrawScaled draw;
    draw.matrix = matrix != nullptr ? matrix : kNoTransform;
    draw.mirrored = GetFlag2();
    draw.colour = colour;
    draw.shader = shader;
    draw.x = float(position.x);
    draw.y = float(position.y);
    draw.mirrorWidth = float(width);
    draw.scale = scale;
    draw.alpha = alpha;
    draw.blend = m_blend;
    host->DrawSpriteScaled(*m_sprite, draw);
}

void TPictureIO::DrawMatrix4(const float* matrix, int32_t colour, float alpha) {
    TPictureHost* host = GetPictureHost();
    if (host == nullptr || matrix == nullptr || !EnsureLoaded(false)) return;
    TSpriteDrawMatrix4 draw;
    draw.matrix = matrix;
    draw.mirrored = GetFlag2();
    draw.colour = colour;
    draw.x = float(position.x);
    draw.y = float(position.y);
    draw.mirrorWidth = float(width);
    draw.alpha = alpha;
    draw.blend = m_blend;
    host->DrawSpriteMatrix4(*m_sprite, draw);
}

void TPictureIO::DrawRect(const TSpriteDrawRect& draw) {
    TPictureHost* host = GetPictureHost();
    if (host == nullptr || !EnsureLoaded(false)) return;
    host->DrawSprite(*m_sprite, draw);
}

// Source and destination have the same size, so the part is drawn unscaled with its top left
// corner at the picture's position.
void TPictureIO::DrawInRect(const TRect& sourceRect, int32_t colour, float alpha) {
    TSpriteDrawRect draw;
    draw.srcX = float(sourceRect.x);
    draw.srcY = float(sourceRect.y);
    draw.srcWidth = draw.dstWidth = float(sourceRect.width);
    draw.srcHeight = draw.dstHeight = float(sourceRect.height);
    draw.dstX = float(position.x);
    draw.dstY = float(position.y);
    draw.mirrored = GetFlag2();
    draw.colour = colour;
    draw.alpha = alpha;
    draw.blend = m_blend;
    DrawRect(draw);
}

void TPictureIO::DrawPart(const TRect& destRect, int32_t colour, float alpha) {
    TSpriteDrawRect draw;
    draw.srcWidth = float(int32_t(float(width) * m_scale));
    draw.srcHeight = float(int32_t(float(height) * m_scale));
    draw.dstX = float(destRect.x);
    draw.dstY = float(destRect.y);
    draw.dstWidth = float(destRect.width) * m_scale;
    draw.dstHeight = float(destRect.height) * m_scale;
    draw.colour = colour;
    draw.alpha = alpha;
    draw.blend = m_blend;
    DrawRect(draw);
}

// Needs pixels still held by the picture; a load that does not keep them has already freed them.
// The encoder is closed whether or not the save worked.
bool TPictureIO::SaveImage(const wxString& path, bool asWebP) {
    std::unique_ptr<TPictureFormat> format;
    if (asWebP)
        format = std::make_unique<TPictureWebP>();
    else
        format = std::make_unique<TPicturePNG>();
    const bool saved = format->Save(path, *this, m_pixelWidth, m_pixelHeight, m_bytesPerPixel, HasAlpha());
    format->Close();
    return saved;
}
