#pragma once

// A drawable picture: a TPictureMEM with its open file and decoder while it
// loads, its state in the background preloader and the GPU sprite it is
// drawn through, shared with every picture of the same cache key. Scene
// objects, interfaces, animations, fonts and the other owners of pictures
// hold TPictureIO members.
//
// Loading (TPictureIOLoad.cpp): the synchronous road on the main thread and
// the steps the preloader threads take (TPicturePreloadQueue.h). Everything
// else here runs on the main thread; a picture in the preloader's hands
// (state 2) is touched only through the preload state and cancelRequested.

#include "render/pictures/TPictureHost.h"
#include "render/pictures/TPictureMEM.h"

#include <atomic>
#include <cstdint>
#include <memory>

class TFile;
class TFramebuffer;
class TPictureFormat;
class TPicturePreloader;
class TShader;
class TMutex;
class wxString;

// Preload states (see TPicturePreloadQueue.h).
enum TPreloadState : int32_t {
    kPreloadNone = 0,
    kPreloadQueued = 1,
    kPreloadDecoding = 2,
    kPreloadDecoded = 3,
    kPreloadTaken = 4,
    kPreloadFinished = 5,
};

class TPictureIO : public TPictureMEM {
public:
    TPictureIO();
    TPictureIO(const TSprite& sprite, bool hitMask);
    ~TPictureIO() override;

    // Nothing happens for the same source; otherwise the texture goes and
    // the value is copied (not the size).
    void Assign(const TSprite& other) override;
    using TSprite::operator=;
    static bool SameSource(const TSprite& a, const TSprite& b) { return a == b; }

    // The sprite cache key: the expanded path and what changes the sprite
    // made from it.
    wxString GetName() const;

    // Sprites.
    bool ReleaseSprite();
    void ReleaseTexture();
    const TSpritePtr& SpriteHandleRef() const { return m_sprite; }
    int32_t GetTextureMemory() const;
    void SetLinearFilter(bool on);
    bool IsTransparentAt(const wxPoint& point) const;
    void SetFromFramebuffer(TFramebuffer* target);

    // Drawing; each loads the picture first and draws nothing when it cannot.
    void Draw(const float* matrix, int32_t colour, TShader* shader, float alpha, float scale);
    // The first sprite part through a 4 × 4 matrix in place of the view's.
    void DrawMatrix4(const float* matrix, int32_t colour, float alpha);
    void DrawInRect(const TRect& sourceRect, int32_t colour, float alpha);
    void DrawPart(const TRect& destRect, int32_t colour, float alpha);

    // Writes the pixels the picture holds as WebP or PNG.
    bool SaveImage(const wxString& path, bool asWebP);

    // Loading (main thread).
    bool EnsureLoaded(bool keepPixels);
    // Mode 0: a cached sprite or decode and make one; 1: the same keeping
    // the pixels; anything else: decode only. Pixels kept are the picture's
    // own, never a pool's.
    bool LoadFile(const wxString& path, uint32_t mode);
    bool Load(bool keepPixels);
    bool ReuseCachedSprite();
    bool ReadSize();
    bool ReadSizeFrom(TPictureIO& other);
    // Takes the decoder over; the caller keeps the bytes.
    bool LoadFromMemory(TPictureFormat* format, const uint8_t* data, int64_t size);
    // The caller keeps the buffer.
    bool LoadFromPixels(uint8_t* buffer, int32_t width, int32_t height, int32_t bytesPerPixel);

    // Loading steps any thread may take: they touch only the picture and its file.
    bool ReadHeader(TFile& file, std::unique_ptr<TPictureFormat>& format);
    bool DecodeFile();

    // The preloader's road.
    int64_t OpenForPreload(const wxString& path);
    bool ReadPixels(int32_t threadIndex);
    void CloseSource();
    void SetPreloadState(int32_t state);
    // 0 while the renderer runs no preloader threads.
    int32_t GetPreloadState() const;
    // The state as stored, under the preload-state mutex.
    int32_t GetPreloadStateRaw() const;
    void SetPreloader(TPicturePreloader* preloader) { m_preloader.store(preloader); }
    TPicturePreloader* GetPreloader() const { return m_preloader.load(); }
    bool IsCancelRequested() const { return m_cancelRequested.load(); }
    void SetCancelRequested(bool on) { m_cancelRequested.store(on); }

    // Plain settings.
    bool IsLoadFailed() const { return m_loadFailed.load(); }
    void SetLoadFailed(bool on) { m_loadFailed.store(on); }
    void SetNoTrim(bool on) { m_noTrim = on; }
    bool GetNoTrim() const { return m_noTrim; }
    void SetHitMask(bool on) { m_hitMask = on; }
    void SetBlend(bool on) { m_blend = on; }
    bool GetBlend() const { return m_blend; }
    void SetScale(float scale) { m_scale = scale; }
    float GetScale() const { return m_scale; }
    float GetRasterScale() const override { return m_scale; }
    void SetPriority(int32_t priority) { m_priority = priority; }
    int32_t GetPriority() const { return m_priority; }

    // The process-wide lock of every picture's preload state.
    static TMutex& PreloadStateMutex();

private:
    friend void ForgetPictureLoadFailures();

    void AddToLoadedPictures();
    void ReleasePreloadResult();
    bool MakeSprite();
    bool LoadSynchronously(bool keepPixels);
    bool WaitForPreloader();
    void DrawRect(const TSpriteDrawRect& draw);

    std::unique_ptr<TFile> m_file;
    std::unique_ptr<TPictureFormat> m_format;
    TSpritePtr m_sprite;
    std::atomic<bool> m_loadFailed{false};
    bool m_hitMask = false;
    int32_t m_priority = -1;
    int32_t m_preloadState = kPreloadNone;
    std::atomic<TPicturePreloader*> m_preloader{nullptr};
    bool m_noTrim = false;
    std::atomic<bool> m_cancelRequested{false};
    bool m_blend = false;
    float m_scale = 1.0f;
};

// Clears every picture's load failure (the composed-file layer calls it when
// a container that was missing could be read), so they are tried again.
void ForgetPictureLoadFailures();
// The editor puts the file's change time into cache keys; the player never does.
void SetPictureNamesWithFileTime(bool on);
// Sets a rectangle to the overlap of two; false (and zero size) when they
// do not overlap.
bool IntersectRects(TRect& result, const TRect& a, const TRect& b);
