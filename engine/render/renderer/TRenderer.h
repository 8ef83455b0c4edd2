#pragma once

// The one 2D renderer of the player and of the editor. It letterboxes the
// game's render size into the window, owns the render-target slots (slot 0
// is the scene target) and the eight post targets, streams geometry through
// a ring of 50 vertex buffers, batches sprites and lines, draws primitives,
// composes each frame through the script passes with the pending full-screen
// transition, turns pixel blocks into sprites on texture pages and draws
// them. Its base part is the sprite cache. Main thread only.
//
// Colours are 0x00BBGGRR with a separate float alpha; everything reaches the
// device premultiplied and blends with (one, one minus source alpha).
//
// The renderer is the picture classes' host: while it lives, pictures
// decode into its pixel pools, queue on its preloader (whose threads its
// constructor starts), become sprites on its pages and draw through it. It
// also owns the screen capture and answers for the game window's mode.

#include "platform/Geometry.h"
#include "render/math/RenderMath.h"
#include "render/pictures/TPixelPool.h"
#include "render/renderer/TScreenCapture.h"
#include "render/renderer/TSpriteCache.h"
#include "render/renderer/TSpriteHandle.h"
#include "render/renderer/TUniformMemo.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class TBuffer;
class TFramebuffer;
class TGraphicsSubSystem;
class TMutex;
class TPictureBatch;
class TPicturePreloadQueue;
class TRendererPictureHost;
class TShader;
class TTexture;
class TRectPacker;
class ShapeMesh;
class TTexturePage;
class wxArrayString;
class wxString;
struct TPageTexture;
struct TPendingUpload;
struct VideoFrame;

// A line batch moved out of the renderer instead of being drawn.
struct CapturedBatch {
    TBuffer* buffer = nullptr; // the caller deletes it
    int32_t indexCount = 0;
    int32_t quadCount = 0;
};

class TRenderer : public TSpriteCache {
public:
    static constexpr int32_t kVertexRingSize = 50;
    static constexpr int32_t kStreamBufferBytes = 200000;
    static constexpr int32_t kPostTargetCount = 8;

    static constexpr int64_t kPreloadPoolBytes = 65536;

    // Makes no device object yet. Starts max(1, preloadThreads) preloader
    // threads, their queue suspended until the game has loaded, and becomes
    // the picture host.
    TRenderer(bool nearestNeighbour, int32_t preloadThreads, bool fullscreen, bool resizeable,
              bool textureCompression, wxSize windowSize);
    // Stops the preloader, deletes every device object, the pages and, unless
    // told otherwise, the back end, and stops being the picture host.
    ~TRenderer();
    TRenderer(const TRenderer&) = delete;
    TRenderer& operator=(const TRenderer&) = delete;
    // Whether the destructor deletes the global back end (true unless a
    // caller keeps the device, as tests that share one do).
    void SetOwnsGraphicsSubSystem(bool owns) { m_ownsGraphics = owns; }

    // --- Surface and render targets ---
    // The first set-up once the window and its context exist; false when the
    // device cannot start.
    bool InitSurface(const wxSize& surface, const wxSize& render, TRect& viewport);
    bool InitGraphics(const wxSize& surface, const wxSize& render, TRect& viewport);
    // (Re)computes the current slot for a window or render size.
    void SetSurface(const wxSize& surface, const wxSize& render, TRect& viewport);
    int32_t AddRenderTarget();
    void SetCurrentTarget(int32_t slot);
    int32_t CurrentTarget() const { return m_currentTarget; }
    TFramebuffer* CurrentFramebuffer() const;
    TFramebuffer* PostTarget(int32_t n) const;
    // The logical size drawing works in (the render size after widening).
    int32_t TargetWidth() const;
    int32_t TargetHeight() const;
    // The size of the slot's offscreen framebuffers.
    int32_t RenderWidth() const;
    int32_t RenderHeight() const;
    int32_t SurfaceWidth() const;
    int32_t SurfaceHeight() const;
    // Where the slot is shown inside the window.
    const TRect& Viewport() const;
    // Slot 0's: the window's viewport and the game's main render target,
    // whichever slot is current.
    const TRect& MainViewport() const { return m_slots[0].viewport; }
    int32_t MainTargetWidth() const { return m_slots[0].targetWidth; }
    bool FullscreenRequested() const { return m_fullscreen; }
    bool IsResizeable() const { return m_resizeable; }
    // The size asked for at start, then the last windowed size.
    const wxSize& WindowSize() const { return m_windowSize; }
    void SetNearestNeighbour(bool nearest) { m_nearestNeighbour = nearest; }
    bool NearestNeighbour() const { return m_nearestNeighbour; }
    bool TextureCompression() const { return m_textureCompression; }
    int32_t MaxTextureSize() const { return m_maxTextureSize; }
    bool GraphicsReady() const { return m_graphicsReady; }
    void PixelLayout(bool& rgbOrder, bool& bottomUp) const;
    void SetClearColor(uint32_t color);
    void SetLineStipple(bool enabled, uint32_t color1, uint32_t color2);
    void SetUnclippedParts(bool unclipped) { m_unclippedParts = unclipped; }
    // While on, a sprite source larger than the picture tiles the picture.
    void SetRepeatMode(bool on) { m_repeatMode = on; }
    bool RepeatMode() const { return m_repeatMode; }
    // Always false: the device reports its own errors.
    bool CheckGraphicsError(int32_t) const { return false; }
    // The queue through which pictures preload and cancel.
    TPicturePreloadQueue* PictureRegistry() const { return m_preloader.get(); }
    // The loaded shader object of a built-in shader the renderer keeps, by
    // file name ("text.bin", "outline.bin", "textured.bin", ...); null for
    // any other name.
    TShader* BuiltinShader(std::string_view name) const;

    // --- Window mode (the back end's window; nothing without one) ---
    // 0 windowed, 1 exclusive fullscreen at a display mode, 2 desktop
    // fullscreen; width -1 stands for the window's current size.
    void SetWindowMode(int32_t mode, int32_t width, int32_t height);
    // 0 windowed, 1 desktop fullscreen, 2 exclusive.
    int32_t GetWindowMode() const;
    void ToggleFullscreen();
    // False, and nothing changes, while fullscreen; otherwise the window
    // takes the size, centred, and WindowSize remembers it.
    bool SetWindowSize(int32_t width, int32_t height);
    bool IsFullscreen() const;

    // --- Buffers and pixel memory ---
    TBuffer* NextVertexBuffer();
    // Grow the shared index lists and leave their buffer bound.
    void EnsureQuadIndices(int32_t quads);
    void EnsureTriangleIndices(int32_t triangles);
    // Triangle k of a strip: vertices k, k + 1, k + 2.
    void EnsureStripIndices(int32_t triangles);
    // The pool of pictures decoded on the main thread.
    TPixelPool& SharedPictureBuffer() { return m_sharedPictureBuffer; }
    TPixelPool& EnsureLightMapBuffer(int64_t bytes);
    TPixelPool& LightMapBuffer() { return m_lightMapBuffer; }
    TPixelPool& PreviousLightMapBuffer() { return m_previousLightMapBuffer; }
    void SwapLightMapBuffers();

    // --- Screen capture of the current slot's viewport (sized by SetSurface) ---
    // With keep the capture stays held: plain captures and releases leave it.
    void CaptureScreen(bool keep) { m_screenCapture.CaptureScreen(keep, Viewport()); }
    TPictureIO& ScreenPicture() { return m_screenCapture.ScreenPicture(); }
    void ReleaseScreenCapture(bool force) { m_screenCapture.ReleaseScreenCapture(force); }
    bool IsScreenPictureHeld() const { return m_screenCapture.IsHeld(); }
    // False while SetSurface has made no capture buffers yet.
    bool CaptureScreenTo(TPictureIO& picture) { return m_screenCapture.CaptureScreenTo(picture, Viewport()); }
    // Null before SetSurface.
    const TPixelPool* ScreenCaptureBuffer() const { return m_screenCapture.ScreenBuffer(); }

    // --- Sprites: page textures and uploads ---
    bool CreateTexturePage(int32_t width, int32_t height, int32_t bytesPerTexel, TTexturePage& page);
    // The pages a game asks to have made at its start, of the maximum
    // texture size, as many as the budget allows (RenderOptions.h); those of
    // the game loaded before go first.
    void PreallocateTexturePages(int32_t count);
    // The pages made ahead go as soon as no tile lies on them any more.
    void ReleasePreallocatedPages();
    // The pages made ahead for the game loaded that are still there.
    int32_t PreallocatedPageCount() const;
    int32_t TextureCount() const;
    std::vector<TTexturePage*>& TextureList();
    // Replaces the reference by a new sprite filled from the pixels (rows top
    // first; 3 or 4 bytes a texel; rowBytes apart). Null pixels make a sprite
    // of one empty page (a render target's picture). False only when placement
    // fails; the reference then holds the new, empty sprite.
    bool UploadSprite(TSpriteRef& sprite, const uint8_t* pixels, int32_t width, int32_t height,
                      int32_t bytesPerTexel, int32_t rowBytes, bool noTrim);
    // For pictures drawn at a scale: the new sprite stays empty until the next
    // BeginFrame, which resamples the pixels (tightly packed) to the scale.
    bool QueueSpriteUpload(TSpriteRef& sprite, const uint8_t* pixels, int32_t width, int32_t height,
                           int32_t bytesPerTexel, float scale);
    void UploadPendingSprites();
    // Drops a pending upload, gives the parts back and empties the reference.
    void ReleaseSprite(TSpriteRef& sprite);
    void DestroyPageTexture(TPageTexture*& holder);
    // The page texture of the first part; null without one.
    TTexture* SpriteTexture(const TSpriteRef& sprite) const;
    void TextureStatistics(wxArrayString& lines) const;
    // Draws one page with its parts and free rectangles for the debug view;
    // false for a bad index or a free slot.
    bool DrawTexturePageInfo(int32_t index, wxPoint& position, uint32_t color, wxString& text,
                             const wxPoint& mouse, float alpha, float scale);
    // The bytes of the upload scratch buffer.
    int64_t UploadScratchSize() const;

    // --- Sprites: placement on pages ---
    bool PlaceSpritePixels(int32_t width, int32_t height, int32_t bytesPerTexel, TSpriteHandle& sprite,
                           bool noTrim, const uint8_t* pixels);
    TSpritePartHandle PlaceEmptySprite(int32_t width, int32_t height, int32_t bytesPerTexel);
    void ReleasePart(const TSpritePartHandle& part);
    void ReleaseSpriteParts(TSpriteRef& sprite);
    void ResetPagePackers();

    // --- The sprite cache by wide name ---
    TSpriteRef FindCachedSprite(const wxString& name) const;
    void CacheSprite(const wxString& name, const TSpriteRef& sprite);
    TSpriteCache& SpriteCache() { return *this; }
    bool UpdateSpriteCache() { return Update(); }
    bool UncacheSprite(const wxString& name);
    void DumpSpriteCache(wxArrayString& lines) const { Dump(lines); }
    void SetSpriteCacheSize(int32_t megabytes) { SetSize(megabytes); }
    int64_t CachedSpriteCount() const { return Count(); }
    void ClearSpriteCache() { Clear(); }

    // --- Sprite and line drawing ---
    // The part of the sprite inside source (picture pixels) into dest, then
    // through the 3 × 3 transform.
    void DrawSprite(const TSpriteRef& sprite, const float transform[9], const TRect& source,
                    const TRectF& dest, bool mirrored, float alpha, const uint32_t& color, TShader* shader,
                    bool additive);
    // The whole sprite at (x, y) and a scale, shrinking in steps first when
    // mipmapping asks for strong minification. Joins an open batch when
    // drawn with the built-in shader and not shrunk; else draws the batch
    // first, then itself at once.
    void DrawSpriteScaled(const TSpriteRef& sprite, const float transform[9], bool mirrored,
                          const uint32_t& color, TShader* shader, float x, float y, float mirrorWidth,
                          float scale, float alpha, bool additive);
    // The sprite's first part as one quad at (x, y) through a 4 × 4 matrix
    // in place of the renderer's own, with the built-in shader; the batch
    // is drawn first.
    void DrawSpriteMatrix4(const TSpriteRef& sprite, const float matrix[16], bool mirrored, uint32_t color,
                           float x, float y, float mirrorWidth, float alpha, bool additive);
    void DrawLine(const wxPoint& from, const wxPoint& to, uint32_t color, float alpha);
    void DrawPolyline(const std::vector<wxPoint>& points, uint32_t color, float alpha);
    int32_t ShrinkTargetCount() const { return int32_t(m_shrinkTargets.size()); }

    // --- Primitives ---
    void FillRect(const TRect& rect, uint32_t color, float alpha);
    void FillRectTransformed(const float matrix[9], const TRect& rect, uint32_t color, float alpha);
    void FillRectF(uint32_t color, float x, float y, float width, float height, float alpha);
    // Also scales by the colour's own alpha bits.
    void FillRectFWithColorAlpha(uint32_t color, float x, float y, float width, float height, float alpha);
    // Rectangles each of its own colour in one draw, in order: the pixels
    // FillRectF gives each in turn under the renderer's projection.
    struct FilledRect {
        float x, y, width, height;
        uint32_t color;
        float alpha;
    };
    void FillRects(const FilledRect* rects, int32_t count);
    // A vertical gradient from the top colour to the bottom one.
    void FillRectVertexColor(const TRect& rect, uint32_t topColor, uint32_t bottomColor, float topAlpha,
                             float bottomAlpha);
    void FillTriangle(const wxPoint& a, const wxPoint& b, const wxPoint& c, uint32_t color, float alpha);
    // One-pixel outline through the pixel centres (stippled when stipple is on).
    void DrawRectOutline(const TRect& rect, uint32_t color, float alpha);
    void DrawRectOutlineTransformed(const float matrix[9], const TRect& rect, uint32_t color, float alpha);
    // The closed polygon as an anti-aliased light grey line 5 pixels wide,
    // bevelled at the corners. Nothing for an empty list.
    void DrawPolygonOutline(const std::vector<wxPoint>& points);
    // The triangles DrawPolygonOutline draws, appended to mesh.
    static void TessellatePolygonOutline(const std::vector<wxPoint>& points, ShapeMesh& mesh);
    // The colour shader's projection with the script's "matrix1" applied first.
    void SetColorShaderTransform();
    // Opens the batch, or draws it and keeps it open.
    void FlushBatch();
    void EndBatch();
    // Moves the pending batch into the record instead of drawing it, and ends it.
    void CaptureBatch(CapturedBatch& record);
    void DrawCapturedLines(const CapturedBatch& record);
    bool IsBatching() const { return m_batching; }
    // Whether DrawLine waits in the open batch (unless stippled) instead of
    // drawing at once.
    bool DefersLines() const { return m_batching && !m_stippleEnabled; }
    // Whether the batch is open and holds nothing yet: a sprite of one page
    // drawn now waits in it without drawing anything first.
    bool BatchOpenAndEmpty() const { return m_batching && m_batchIndexCount == 0; }
    // Projection onto the render size (the surface once SetupSurfaceProjection
    // ran this frame), moved by a screen shake in render pixels.
    void SetupProjection(float shakeX, float shakeY);
    void SetupSurfaceProjection();
    const float* MvpMatrix() const { return m_mvp.data(); }
    // Replaces the projection until the next Setup…Projection or the next
    // call (the toolkit's dialogs fold in with it); pending batches are
    // drawn under the old one first.
    void SetMvpMatrix(const float matrix[16]);
    void PresentFrame();

    // --- Frame composition and transitions ---
    // Opens a frame on the slot's scene target (0) or post target n.
    void BeginFrame(bool clear, int32_t target);
    // Opens a frame on the slot's scene target that keeps what the target
    // holds outside the areas (target pixels, y down): only they are
    // cleared, for a host that draws those parts of its window again.
    void BeginFrameKeeping(const std::vector<TRect>& areas);
    // Draws the pending transition, composes onto the back buffer, presents
    // when asked.
    void DrawFrame(bool present, bool composite);
    // Composes and presents the areas (target pixels, y down) alone, leaving
    // what the window shows elsewhere, for a frame begun with
    // BeginFrameKeeping; the whole frame where the back end cannot show a
    // part of it, a script pass draws, or the target is scaled to the window.
    void DrawFrameIn(const std::vector<TRect>& areas);
    // One step of a full-screen transition, drawn at once.
    void SetTransition(int32_t kind, float progress);
    int32_t TransitionKind() const { return m_transitionKind; }
    float TransitionProgress() const { return m_transitionProgress; }
    void SetFadeCenter(const wxPoint& center) { m_fadeCenter = center; }
    void SetFadeInCenter(const wxPoint& center) { m_fadeInCenter = center; }
    void SetFadeRadius(int32_t radius) { m_fadeRadius = radius; }
    bool IsFrameOpen() const { return m_frameOpen; }
    bool IsFrameComposited() const { return m_frameComposited; }

    // --- Video frames (the video player's pictures) ---
    // A frame for a video of that size; its fit rectangle against the
    // current target.
    VideoFrame* CreateVideoFrame(int32_t width, int32_t height, bool fit);
    // Converts one planar 4:2:0 frame (alpha null without an alpha plane)
    // into the frame's render target; leaves the target binding as it was.
    void DrawVideoFrameYUV(VideoFrame* frame, const uint8_t* const planes[4], const int32_t strides[4]);
    // Draws the frame's picture (or, given pixels, width × height RGBA
    // texels) into the current target: x -1 at the fit position, width -1
    // at the video's size, width -2 into the fit rectangle.
    void DrawVideoFrame(VideoFrame* frame, const uint8_t* pixels, uint32_t color, float x, float y, float width,
                        float height);
    void DestroyVideoFrame(VideoFrame* frame);

private:
    struct Slot {
        TFramebuffer* target = nullptr;
        int32_t targetWidth = 0;
        int32_t targetHeight = 0;
        TRect viewport;
        wxSize surface;
        int32_t renderWidth = 0;
        int32_t renderHeight = 0;
    };
    struct TexCoords {
        float u0, v0, u1, v1;
    };
    // What a part samples: a page texture (with its holder) or a target's colour.
    struct PartTexture {
        TTexture* texture = nullptr;
        TFramebuffer* framebuffer = nullptr;
        TPageTexture* holder = nullptr;
        float width = 1.0f;
        float height = 1.0f;
    };
    static constexpr int32_t kLineBatch = 0;
    static constexpr int32_t kSpriteBatch = 1;
    // Pictures of page textures with the built-in shader, kept apart in
    // m_pictureBatch, whose quads name their own texture, colour and blend.
    static constexpr int32_t kPictureBatch = 2;
    // Everything a batch draws with; a change flushes the batch.
    struct BatchState {
        int32_t kind = kLineBatch;
        TShader* shader = nullptr;
        TTexture* texture = nullptr;
        TFramebuffer* framebuffer = nullptr;
        std::array<float, 4> color{};
        bool additive = false;
        bool operator==(const BatchState&) const = default;
    };
    enum class Primitive { Quad, Triangles, Lines };

    TPixelPool m_sharedPictureBuffer;
    TPixelPool m_lightMapBuffer;
    TPixelPool m_previousLightMapBuffer;
    std::unique_ptr<TPicturePreloadQueue> m_preloader;
    std::unique_ptr<TRendererPictureHost> m_pictureHost;
    std::vector<TFramebuffer*> m_shrinkTargets;
    std::vector<Slot> m_slots;
    wxSize m_windowSize;
    wxSize m_refusedRenderSize;
    bool m_textureCompression = false;
    bool m_pixelsRGBOrder = true;
    bool m_pixelsBottomUp = false;
    bool m_preallocatedPages = false;
    bool m_nearestNeighbour = false;
    bool m_fullscreen = false;
    bool m_resizeable = false;
    bool m_graphicsReady = false;
    bool m_ownsGraphics = true;
    int32_t m_transitionKind = 0;
    float m_transitionProgress = 0.0f;
    bool m_frameComposited = false;
    wxPoint m_fadeCenter;
    wxPoint m_fadeInCenter;
    int32_t m_fadeRadius = 0;
    int32_t m_maxTextureSize = 16348;
    TScreenCapture m_screenCapture;
    std::array<float, 3> m_clearColor{};
    bool m_frameOpen = false;
    bool m_sceneOffscreen = false;
    bool m_projectionReady = false;
    bool m_batching = false;
    bool m_batchNeedsSetup = false;
    int32_t m_batchIndexCount = 0;
    TBuffer* m_batchBuffer = nullptr;
    BatchState m_batch;
    std::unique_ptr<TPictureBatch> m_pictureBatch;
    bool m_unclippedParts = false;
    bool m_repeatMode = false;
    std::vector<float> m_batchVertices;
    // FillRects' scratch, kept for its capacity.
    std::vector<float> m_fillVertices;
    std::vector<uint32_t> m_quadIndices;
    std::vector<uint32_t> m_triangleIndices;
    std::vector<uint32_t> m_stripIndices;
    TBuffer* m_quadIndexBuffer = nullptr;
    TBuffer* m_triangleIndexBuffer = nullptr;
    TBuffer* m_stripIndexBuffer = nullptr;
    bool m_stippleEnabled = false;
    uint32_t m_stippleColor1 = 0;
    uint32_t m_stippleColor2 = 0;
    std::array<float, 16> m_mvp{};
    int32_t m_currentTarget = 0;
    std::array<TFramebuffer*, kPostTargetCount> m_postTargets{};
    std::array<TBuffer*, kVertexRingSize> m_vertexBuffers{};
    int32_t m_vertexRingIndex = 0;
    TShader* m_texturedShader = nullptr;
    TShader* m_colorShader = nullptr;
    TShader* m_color2Shader = nullptr;
    TShader* m_stippleShader = nullptr;
    TShader* m_particlesShader = nullptr;
    TShader* m_textShader = nullptr;
    TShader* m_outlineShader = nullptr;
    TShader* m_tunnelShader = nullptr;
    TShader* m_shiftShader = nullptr;
    // Resampling of queued uploads: "revAA.bin" and a second "textured.bin".
    TShader* m_revAAShader = nullptr;
    TShader* m_resampleShader = nullptr;
    // The video conversions, "yuv.bin" and "yuva.bin", made on first use.
    TShader* m_yuvShader = nullptr;
    TShader* m_yuvaShader = nullptr;
    // The picture batch's own program, made on first use (PictureShader):
    // "textured.bin" with the colour in the vertices instead of a uniform.
    TShader* m_pictureShader = nullptr;
    bool m_pictureShaderTried = false;
    // FillRects' own program, "color.bin" with the colour in the vertices.
    TShader* m_fillsShader = nullptr;
    bool m_fillsShaderTried = false;
    TBuffer* m_quadIndexBuffer6 = nullptr;
    TFramebuffer* m_composeTarget = nullptr;
    // What the colour shaders last got from the renderer: most fills and
    // lines of a frame share its projection, many fills their colour.
    // Forgotten whenever a shader is handed out or made anew.
    mutable TUniformMemo m_colorUniforms;
    mutable TUniformMemo m_color2Uniforms;
    // The renderer's own programs are never handed out: only the renderer
    // gives them uniforms, so their memos hold until the device goes.
    mutable TUniformMemo m_pictureUniforms;
    mutable TUniformMemo m_fillsUniforms;

    Slot& Current() { return m_slots[size_t(m_currentTarget)]; }
    const Slot& Current() const { return m_slots[size_t(m_currentTarget)]; }
    TGraphicsSubSystem& Graphics() const;
    void LoadBuiltinShaders();
    void CreateSlotTargets(Slot& slot, int32_t width, int32_t height);
    void EnsurePostTargets();
    void DestroyDeviceObjects();
    // The memo of one of the colour shaders or the renderer's own programs,
    // else null.
    TUniformMemo* UniformsOf(const TShader* shader) const;
    // The projection for the shader's next draw, unless it has it already.
    void SetMvpOf(TShader& shader, const float matrix[16]);
    // Sends the projection whatever the shader holds (a setter makes the
    // shader current, and the loops that give every shader the projection
    // leave the last one current).
    void SendMvp(TShader& shader, const float matrix[16]);
    void ForgetUniforms() const;

    // Immediate geometry through the ring, and the batch.
    void DrawQuad(const float vertices[16], TShader& shader);
    void DrawPositions(TShader& shader, const float* positions, int32_t count, Primitive primitive);
    void UseColorShader(uint32_t color, float alpha, bool setDepth, bool setMvp);
    void SetPremultiplied(TShader& shader, const char* name, uint32_t color, float alpha);
    void DrawOutline(const float segments[16], uint32_t color, float alpha);
    void OpenBatch();
    void DrawBatch();
    void BindBatchTexture();
    void AppendToBatch(const BatchState& state, const float* values, int32_t count, int32_t indices);
    // A quad of a page texture with the built-in shader into the batch of pictures.
    void AppendPictureToBatch(TTexture* texture, const float quad[16], const float color[4], bool additive);
    void DrawPictureBatch();
    TShader* PictureShader();
    TShader* FillsShader();
    // Empties the pending batch without drawing it.
    void ResetBatch();
    // Whether the pending batch samples the texture.
    bool BatchSamples(const TTexture* texture) const;

    // Sprites.
    PartTexture TextureOf(const TSpritePartHandle& part) const;
    void BindPartTexture(const PartTexture& texture) const;
    // One draw per whole or partial copy of the picture under the source.
    void DrawSpriteTiled(const TSpriteRef& sprite, const float transform[9], const TRect& source,
                         const TRectF& dest, float alpha, uint32_t color, TShader& shader, bool additive);
    void DrawPart(const TSpritePartHandle& part, const float transform[9], const TRect& source,
                  const TRectF& dest, bool mirrored, float alpha, uint32_t color, TShader& shader,
                  bool additive);
    void DrawQuadNow(const float vertices[16], TShader& shader, const PartTexture& texture, bool additive);
    void DrawPartScaled(const TSpritePartHandle& part, const float transform[9], bool mirrored,
                        uint32_t color, TShader* shader, float x, float y, float mirrorWidth, float scale,
                        float alpha, bool additive);
    TFramebuffer* Shrink(const TSpritePartHandle& part, const PartTexture& page, float m, TexCoords& coords);
    TFramebuffer* ShrinkTargetFor(int32_t hw, int32_t hh, const TFramebuffer* previous);
    void UploadPart(TSpritePartHandle& part, const uint8_t* pixels, int32_t width, int32_t height);
    void UploadPending(TPendingUpload& upload);
    void DrawResampled(TShader& shader, TFramebuffer& target);
    int32_t TakePageSlot();
    bool PlaceTile(const TRect& free, int32_t x, int32_t y, int32_t width, int32_t height,
                   int32_t bytesPerTexel, bool noTrim, TSpriteHandle& sprite, TRectPacker& covered);

    // Frame.
    void DrawTransition(const float vertices[16], const float projection[16]);
    void DrawTunnel(const float vertices[16], const float projection[16]);
    void ComposePasses(bool composite);
    void FinishFrame(bool present);
    // The halves of BeginFrame around the target's clearing.
    void OpenFrame(int32_t target);
    void StartDrawing();
    void FillWholeTarget(float alpha);
    TShader* RuntimeShader(int32_t index) const;
};

// The one renderer, null when there is none (its constructor sets it).
TRenderer* GetRenderer();

// Held while a sprite is placed and uploaded, by the frame drawing and by
// the glyph atlases around their texture work, which picture loading shares.
TMutex& GraphicsMutex();
