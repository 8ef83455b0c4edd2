// The renderer's life: construction (with the preloader and the picture
// host), the device objects, letterboxing and render-target slots, the vertex
// ring and index lists, the lent pixel buffers, the window mode and the
// sprite cache by wide name. Drawing, frames, uploads and page placement
// live in the TRenderer*.cpp files beside this one.

#include "render/renderer/TRenderer.h"
#include "render/renderer/RenderStats.h"

#include "files/GameFileHooks.h"
#include "platform/Log.h"
#include "platform/TMutex.h"
#include "platform/wxString.h"
#include "render/backend/TBuffer.h"
#include "render/backend/TFramebuffer.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TShader.h"
#include "render/backend/TShaderPicture.h"
#include "render/backend/TTexture.h"
#include "render/pictures/ShaderPictureFactory.h"
#include "render/pictures/TPictureIO.h"
#include "render/pictures/TPicturePreloadQueue.h"
#include "render/renderer/RenderOptions.h"
#include "render/renderer/RendererInternals.h"
#include "render/renderer/RendererPictureHost.h"
#include "render/renderer/TPictureBatch.h"
#include "render/renderer/TTexturePage.h"
#include "render/renderer/WindowMode.h"

#include <algorithm>
#include <span>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

TRenderer* Renderer = nullptr;

const uint32_t kQuadOrder[6] = {0, 1, 2, 0, 2, 3};

template <typename T> void DeleteAndClear(T*& object) {
    delete object;
    object = nullptr;
}

// The GL driver allocates a frame's binning memory anew each frame, a state
// record of some 32 KB for every change of texture or colour, and frees it
// when the frame is drawn. With the C library's first thresholds that memory
// goes back to the system after every frame and the next frame faults it in
// again page by page, which costs more than drawing the sprites. Blocks up to
// 32 MB (the most the library's own adaptation maps apart) come from the
// heap, and its free top is never given back: setting a threshold ends that
// adaptation, and a kept top of twice that let every project load of more
// than 64 MB give its memory back when the previous data went and fault all
// of it in again (a 38 MB XML project: 100 MB, a quarter of the load).
void KeepFreedHeapMapped() {
#ifdef __GLIBC__
    constexpr int kMmapThreshold = 32 << 20;
    constexpr int kNeverTrim = -1;
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kNeverTrim);
#endif
}
} // namespace

TRenderer* GetRenderer() {
    return Renderer;
}

TRenderer::TRenderer(bool nearestNeighbour, int32_t preloadThreads, bool fullscreen, bool resizeable,
                     bool textureCompression, wxSize windowSize)
    : m_sharedPictureBuffer(100000), m_lightMapBuffer(4096), m_previousLightMapBuffer(4096),
      m_preloader(std::make_unique<TPicturePreloadQueue>()),
      m_pictureHost(std::make_unique<TRendererPictureHost>(*this)), m_windowSize(windowSize),
      m_textureCompression(textureCompression), m_nearestNeighbour(nearestNeighbour),
      m_fullscreen(fullscreen), m_resizeable(resizeable), m_pictureBatch(std::make_unique<TPictureBatch>()) {
    SetReleaseHooks([this](TSpriteRef& sprite) { ReleaseSprite(sprite); }, [this] { ResetPagePackers(); });
    m_slots.emplace_back();
    Renderer = this;
    // The threads read the picture host the moment a picture is queued, so
    // it is in place before they start.
    SetPictureHost(m_pictureHost.get());
    RegisterPictureShaderFactory();
    SetComposedFileAvailableHook(ForgetPictureLoadFailures);
    m_preloader->StartThreads(std::max(preloadThreads, 1), kPreloadPoolBytes);
}

TRenderer::~TRenderer() {
    // Threads first: they decode into pictures that the steps below may
    // release. The queue's pointer is null while it goes, so pictures it
    // deletes on the way find no registry to cancel themselves from.
    m_preloader.reset();
    m_screenCapture.ReleaseScreenCapture(false);
    // The cache gives its sprites' page areas back while the pages exist;
    // its own destructor then finds nothing left to release.
    Clear();
    SetReleaseHooks([](TSpriteRef& sprite) { sprite.reset(); }, nullptr);
    for (TShader* shader : RuntimeShaderList())
        delete shader;
    RuntimeShaderList().clear();
    DropPendingUploads();
    DestroyDeviceObjects();
    UploadScratch() = TPixelPool();
    for (TTexturePage* page : TextureList()) {
        DestroyPageTexture(page->texture);
        delete page;
    }
    TextureList().clear();
    SetMaxTextureSizeCopy(2048);
    if (m_ownsGraphics) {
        TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
        SetGraphicsSubSystem(nullptr);
        delete graphics;
    }
    if (GetPictureHost() == m_pictureHost.get()) {
        SetPictureHost(nullptr);
        SetShaderPictureFactory(nullptr);
        SetComposedFileAvailableHook(nullptr);
    }
    if (Renderer == this) Renderer = nullptr;
}

void TRenderer::DestroyDeviceObjects() {
    DeleteAndClear(m_composeTarget);
    DeleteAndClear(m_quadIndexBuffer);
    DeleteAndClear(m_triangleIndexBuffer);
    DeleteAndClear(m_stripIndexBuffer);
    DeleteAndClear(m_quadIndexBuffer6);
    for (TBuffer*& buffer : m_vertexBuffers)
        DeleteAndClear(buffer);
    for (TShader** shader : {&m_texturedShader, &m_colorShader, &m_color2Shader, &m_stippleShader,
                             &m_particlesShader, &m_textShader, &m_outlineShader, &m_tunnelShader,
                             &m_shiftShader, &m_revAAShader, &m_resampleShader, &m_yuvShader, &m_yuvaShader,
                             &m_pictureShader, &m_fillsShader})
        DeleteAndClear(*shader);
    m_pictureShaderTried = m_fillsShaderTried = false;
    ForgetUniforms();
    for (Slot& slot : m_slots)
        DeleteAndClear(slot.target);
    for (TFramebuffer*& target : m_postTargets)
        DeleteAndClear(target);
    for (TFramebuffer*& target : m_shrinkTargets)
        DeleteAndClear(target);
    m_shrinkTargets.clear();
}

TGraphicsSubSystem& TRenderer::Graphics() const {
    return *GetGraphicsSubSystem();
}

bool TRenderer::InitSurface(const wxSize& surface, const wxSize& render, TRect& viewport) {
    if (!InitGraphics(surface, render, viewport)) return false;
    if (GetLogLevel() >= 2)
        Log(2, L"Initializing graphics interface. Surface size: %dx%d, render size: %dx%d", surface.width,
            surface.height, render.width, render.height);
    m_clearColor = {0.0f, 0.0f, 0.0f};
    SetSurface(surface, render, viewport);
    return true;
}

bool TRenderer::InitGraphics(const wxSize&, const wxSize&, TRect&) {
    if (m_texturedShader != nullptr) return true;
    TGraphicsSubSystem& graphics = Graphics();
    if (!graphics.Init()) return false;
    KeepFreedHeapMapped();
    m_composeTarget = graphics.CreateFramebuffer();
    if (m_slots[0].target == nullptr) m_slots[0].target = graphics.CreateFramebuffer();
    for (TFramebuffer*& target : m_postTargets)
        target = graphics.CreateFramebuffer();

    m_maxTextureSize = graphics.GetMaxTextureSize();
    SetMaxTextureSizeCopy(m_maxTextureSize);
    m_vertexRingIndex = 0;
    for (TBuffer*& buffer : m_vertexBuffers)
        buffer = graphics.CreateBuffer(false, true, kStreamBufferBytes);
    if (UploadScratch().capacity == 0) {
        const int64_t most = m_maxTextureSize;
        UploadScratch() = TPixelPool(most > 1000 ? 4000000 : most * most * 4);
        RenderStats::AddEntry(int32_t(UploadScratch().capacity), L"Texture Memory");
    }

    m_quadIndexBuffer6 = graphics.CreateBuffer(true, false, 24);
    m_quadIndexBuffer6->UploadIndices(sizeof(kQuadOrder), kQuadOrder);
    EnsureQuadIndices(9000);

    for (TShader** shader :
         {&m_texturedShader, &m_colorShader, &m_stippleShader, &m_color2Shader, &m_particlesShader,
          &m_textShader, &m_outlineShader, &m_shiftShader, &m_tunnelShader})
        *shader = graphics.CreateShader();
    ForgetUniforms();
    m_graphicsReady = true;
    return true;
}

void TRenderer::SetSurface(const wxSize& surface, const wxSize& render, TRect& viewport) {
    Slot& slot = Current();
    int32_t rw = render.width, rh = render.height;
    const int32_t sw = surface.width, sh = surface.height;
    const double surfaceRatio = double(sh) / double(sw);
    if (double(rh) / double(rw) > surfaceRatio) {
        if (IsAspectRatioUnlocked()) {
            rw = int32_t(double(rh) / surfaceRatio);
            viewport = TRect(0, 0, sw, sh);
        } else {
            const int32_t vw = int32_t(double(rw) * double(sh) / double(rh));
            viewport = TRect((sw - vw) / 2, 0, vw, sh);
        }
    } else if (IsAspectRatioUnlocked()) {
        rh = int32_t(double(rw) * surfaceRatio);
        viewport = TRect(0, 0, sw, sh);
    } else {
        const int32_t vh = int32_t(double(rh) * double(sw) / double(rw));
        viewport = TRect(0, (sh - vh) / 2, sw, vh);
    }

    if (slot.target == nullptr || !slot.target->IsValid()) {
        if (m_quadIndexBuffer6 != nullptr) m_quadIndexBuffer6->UploadIndices(sizeof(kQuadOrder), kQuadOrder);
        slot.renderWidth = 0;
    }
    slot.viewport = viewport;
    slot.surface = surface;
    Graphics().SetBackBufferSize(sw, sh);

    if (rw != slot.renderWidth || rh != slot.renderHeight) {
        if (rw > m_maxTextureSize || rh > m_maxTextureSize) {
            // The old targets stay, and so do the sizes that describe them.
            if (!(wxSize(rw, rh) == m_refusedRenderSize) && GetLogLevel() >= 1)
                Log(1, L"Maximum texture size (%dx%d) is too low for widescreen support.", m_maxTextureSize,
                    m_maxTextureSize);
            m_refusedRenderSize = wxSize(rw, rh);
        } else {
            m_refusedRenderSize = wxSize();
            CreateSlotTargets(slot, rw, rh);
        }
    }
    m_screenCapture.SetViewportSize(viewport.width, viewport.height);
    if (m_graphicsReady) LoadBuiltinShaders();

    if (!m_graphicsReady) return;
    float ortho[16];
    OrthoMatrix(ortho, float(viewport.x), float(viewport.width), float(viewport.height), float(viewport.y));
    for (TShader* shader : {m_texturedShader, m_colorShader, m_color2Shader, m_stippleShader, m_textShader,
                            m_outlineShader, m_tunnelShader})
        SendMvp(*shader, ortho);
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    m_particlesShader->SetMat4B("p_mat", ortho);
    m_particlesShader->SetMat4B("mv_mat", identity);
    m_particlesShader->SetMat4B("t_mat", identity);
}

void TRenderer::CreateSlotTargets(Slot& slot, int32_t width, int32_t height) {
    TGraphicsSubSystem& graphics = Graphics();
    auto recreate = [&](TFramebuffer*& target, bool depthStencil) {
        delete target;
        target = graphics.CreateFramebuffer();
        target->Create(m_nearestNeighbour, false, depthStencil, width, height, false);
    };
    // The compose target is left unsized: nothing draws into it or reads
    // it, and storage at the render size (colour, depth and stencil) is
    // 16 MB at 1920x1080 that the driver clears at every start and resize.
    recreate(slot.target, false);
    if (&slot == &m_slots[0])
        for (int32_t n = 1; n <= std::min(RenderBufferCount(), kPostTargetCount); ++n)
            recreate(m_postTargets[size_t(n - 1)], false);
    slot.renderWidth = slot.targetWidth = width;
    slot.renderHeight = slot.targetHeight = height;
}

void TRenderer::LoadBuiltinShaders() {
    // A shader whose compile failed is made again here, without uniforms.
    ForgetUniforms();
    const std::pair<TShader*, const char*> shaders[] = {
        {m_texturedShader, "textured.bin"},   {m_colorShader, "color.bin"},
        {m_stippleShader, "stipple.bin"},     {m_color2Shader, "color2.bin"},
        {m_particlesShader, "particles.bin"}, {m_textShader, "text.bin"},
        {m_outlineShader, "outline.bin"},     {m_tunnelShader, "tunnel.bin"}};
    for (const auto& [shader, name] : shaders)
        shader->LoadByNameOnFirstUse(name);
}

TShader* TRenderer::BuiltinShader(std::string_view name) const {
    const std::pair<TShader*, std::string_view> shaders[] = {
        {m_texturedShader, "textured.bin"},   {m_colorShader, "color.bin"},
        {m_stippleShader, "stipple.bin"},     {m_color2Shader, "color2.bin"},
        {m_particlesShader, "particles.bin"}, {m_textShader, "text.bin"},
        {m_outlineShader, "outline.bin"},     {m_tunnelShader, "tunnel.bin"}};
    for (const auto& [shader, file] : shaders) {
        if (file != name) continue;
        // Its new holder may set any uniform.
        if (TUniformMemo* memo = UniformsOf(shader)) memo->Forget();
        return shader;
    }
    return nullptr;
}

TUniformMemo* TRenderer::UniformsOf(const TShader* shader) const {
    if (shader == nullptr) return nullptr;
    if (shader == m_colorShader) return &m_colorUniforms;
    if (shader == m_color2Shader) return &m_color2Uniforms;
    if (shader == m_pictureShader) return &m_pictureUniforms;
    if (shader == m_fillsShader) return &m_fillsUniforms;
    return nullptr;
}

void TRenderer::SetMvpOf(TShader& shader, const float matrix[16]) {
    if (TUniformMemo* memo = UniformsOf(&shader)) {
        memo->Set(shader, "mvp_mat", matrix, 16);
        return;
    }
    shader.SetMat4B("mvp_mat", matrix);
}

void TRenderer::SendMvp(TShader& shader, const float matrix[16]) {
    shader.SetMat4B("mvp_mat", matrix);
    if (TUniformMemo* memo = UniformsOf(&shader)) memo->Note("mvp_mat", matrix, 16);
}

void TRenderer::ForgetUniforms() const {
    m_colorUniforms.Forget();
    m_color2Uniforms.Forget();
    m_pictureUniforms.Forget();
    m_fillsUniforms.Forget();
}

int32_t TRenderer::AddRenderTarget() {
    Slot slot;
    slot.target = Graphics().CreateFramebuffer();
    m_slots.push_back(slot);
    return int32_t(m_slots.size()) - 1;
}

void TRenderer::SetCurrentTarget(int32_t slot) {
    if (slot < 0 || size_t(slot) >= m_slots.size()) return;
    m_currentTarget = slot;
}

TFramebuffer* TRenderer::CurrentFramebuffer() const {
    return Current().target;
}

TFramebuffer* TRenderer::PostTarget(int32_t n) const {
    return n >= 1 && n <= kPostTargetCount ? m_postTargets[size_t(n - 1)] : nullptr;
}

int32_t TRenderer::TargetWidth() const {
    return Current().targetWidth;
}

int32_t TRenderer::TargetHeight() const {
    return Current().targetHeight;
}

int32_t TRenderer::RenderWidth() const {
    return Current().renderWidth;
}

int32_t TRenderer::RenderHeight() const {
    return Current().renderHeight;
}

int32_t TRenderer::SurfaceWidth() const {
    return Current().surface.width;
}

int32_t TRenderer::SurfaceHeight() const {
    return Current().surface.height;
}

const TRect& TRenderer::Viewport() const {
    return Current().viewport;
}

void TRenderer::PixelLayout(bool& rgbOrder, bool& bottomUp) const {
    rgbOrder = m_pixelsRGBOrder;
    bottomUp = m_pixelsBottomUp;
}

void TRenderer::SetClearColor(uint32_t color) {
    m_clearColor = {float(color & 0xFF) / 255.0f, float((color >> 8) & 0xFF) / 255.0f,
                    float((color >> 16) & 0xFF) / 255.0f};
}

void TRenderer::SetLineStipple(bool enabled, uint32_t color1, uint32_t color2) {
    m_stippleEnabled = enabled;
    m_stippleColor1 = color1;
    m_stippleColor2 = color2;
}

TBuffer* TRenderer::NextVertexBuffer() {
    m_vertexRingIndex = (m_vertexRingIndex + 1) % kVertexRingSize;
    return m_vertexBuffers[size_t(m_vertexRingIndex)];
}

namespace {

// Appends the indices of the missing groups and uploads the whole list when
// it grew (or the buffer is new); the buffer ends up bound either way.
void EnsureIndices(TGraphicsSubSystem& graphics, std::vector<uint32_t>& indices, TBuffer*& buffer,
                   int32_t groups, std::span<const uint32_t> pattern, uint32_t stride) {
    const size_t wanted = size_t(std::max(groups, 0)) * pattern.size();
    const bool grew = indices.size() < wanted;
    for (uint32_t group = uint32_t(indices.size() / pattern.size()); indices.size() < wanted; ++group)
        for (uint32_t offset : pattern)
            indices.push_back(group * stride + offset);
    const bool fresh = buffer == nullptr;
    if (fresh) buffer = graphics.CreateBuffer(true, true, 200000);
    if (grew || fresh) buffer->UploadIndices(int32_t(indices.size() * sizeof(uint32_t)), indices.data());
    graphics.BindIndexBuffer(buffer);
}

// Fixed arrays: every text and quad draw asks, and a list built per call
// would allocate each time.
constexpr uint32_t kQuadPattern[] = {0, 1, 2, 0, 2, 3};
constexpr uint32_t kTrianglePattern[] = {0, 1, 2};

} // namespace

void TRenderer::EnsureQuadIndices(int32_t quads) {
    EnsureIndices(Graphics(), m_quadIndices, m_quadIndexBuffer, quads, kQuadPattern, 4);
}

void TRenderer::EnsureTriangleIndices(int32_t triangles) {
    EnsureIndices(Graphics(), m_triangleIndices, m_triangleIndexBuffer, triangles, kTrianglePattern, 3);
}

void TRenderer::EnsureStripIndices(int32_t triangles) {
    EnsureIndices(Graphics(), m_stripIndices, m_stripIndexBuffer, triangles, kTrianglePattern, 1);
}

TPixelPool& TRenderer::EnsureLightMapBuffer(int64_t bytes) {
    if (bytes > 0 && m_lightMapBuffer.capacity < bytes) {
        // The old block goes before the new one is taken, not after.
        m_lightMapBuffer = TPixelPool();
        m_lightMapBuffer = TPixelPool(bytes);
    }
    return m_lightMapBuffer;
}

void TRenderer::SwapLightMapBuffers() {
    std::swap(m_lightMapBuffer, m_previousLightMapBuffer);
}

void TRenderer::SetWindowMode(int32_t mode, int32_t width, int32_t height) {
    ::SetWindowMode(Graphics().GetWindow(), mode, width, height);
}

int32_t TRenderer::GetWindowMode() const {
    return ::GetWindowMode(Graphics().GetWindow());
}

void TRenderer::ToggleFullscreen() {
    ::ToggleFullscreen(Graphics().GetWindow());
}

bool TRenderer::SetWindowSize(int32_t width, int32_t height) {
    return ::SetWindowSize(Graphics().GetWindow(), width, height, m_windowSize);
}

bool TRenderer::IsFullscreen() const {
    return ::IsFullscreen(Graphics().GetWindow());
}

TSpriteRef TRenderer::FindCachedSprite(const wxString& name) const {
    return Find(name.ToUtf8());
}

void TRenderer::CacheSprite(const wxString& name, const TSpriteRef& sprite) {
    Add(name.ToUtf8(), sprite);
}

bool TRenderer::UncacheSprite(const wxString& name) {
    return Remove(name.ToUtf8());
}
