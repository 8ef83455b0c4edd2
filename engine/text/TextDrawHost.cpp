#include "text/TextDrawHost.h"

#include "data/store/TSprite.h"
#include "platform/Geometry.h"
#include "render/backend/TBuffer.h"
#include "render/backend/TFramebuffer.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TShader.h"
#include "render/math/Matrix4.h"
#include "render/pictures/TPictureIO.h"
#include "render/renderer/TRenderer.h"
#include "text/TextVertexRing.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <string_view>

TFontPicture::~TFontPicture() = default;
TTextDrawHost::~TTextDrawHost() = default;

namespace {

// A bitmap font's picture through the picture classes: its file decoded into
// pixels of its own, the packed atlas made a sprite on the renderer's pages,
// its cells drawn into the renderer's batch.
class TPictureFontPicture : public TFontPicture {
public:
    explicit TPictureFontPicture(const TSprite& sprite) : m_picture(sprite, false) {}
    bool HasTexture() const override { return m_picture.SpriteHandleRef() != nullptr; }
    bool LoadPixels() override {
        // Without a picture host no texture can be made from the pixels, and
        // the font would decode its picture again at every draw.
        if (GetPictureHost() == nullptr) return false;
        return m_picture.LoadFile(m_picture.GetPath(), 2);
    }
    const uint8_t* GetPixels() const override { return m_picture.GetPixelData(); }
    int32_t GetWidth() const override { return m_picture.GetPixelWidth(); }
    int32_t GetHeight() const override { return m_picture.GetPixelHeight(); }
    void SetPixelsAndCreateTexture(std::vector<uint8_t> pixels, int32_t width, int32_t height) override {
        // The sprite takes its own copy; the atlas pixels go with the vector.
        m_picture.LoadFromPixels(pixels.data(), width, height, 4);
    }
    void DrawInRect(const TRect& rect, int32_t x, int32_t y, uint32_t tint, float alpha) override {
        m_picture.SetPosition(wxPoint(x, y));
        m_picture.DrawInRect(rect, int32_t(tint), alpha);
    }

private:
    TPictureIO m_picture;
};

// An orthographic view over the current target in pixels, y down, with its
// own quad index buffer.
class TDefaultTextDrawHost : public TTextDrawHost {
public:
    const float* GetViewProjection() override {
        const float width = float(TargetWidth());
        const float height = float(TargetHeight());
        float ortho[16] = {};
        Matrix4Identity(ortho);
        if (width > 0 && height > 0) {
            ortho[0] = 2.0f / width;
            ortho[5] = -2.0f / height;
            ortho[12] = -1.0f;
            ortho[13] = 1.0f;
        }
        float view[16];
        Matrix4Translation(view, m_viewX, m_viewY, 0);
        float local[16];
        Matrix4Multiply(local, m_transform, view);
        Matrix4Multiply(m_viewProjection, local, ortho);
        return m_viewProjection;
    }
    void SetupProjection(float x, float y) override {
        m_viewX = x;
        m_viewY = y;
    }
    void EnsureQuadIndices(int32_t quads) override {
        TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
        if (graphics == nullptr) return;
        if (!m_indexBuffer || m_owner != graphics) {
            // A buffer of another back end is not ours to delete any more.
            if (m_owner != graphics) (void)m_indexBuffer.release();
            m_indexBuffer.reset(graphics->CreateBuffer(true, false, 0));
            m_owner = graphics;
            AddGraphicsReleaseHook(ReleaseTextDeviceObjects);
            m_indices.clear();
        }
        const size_t wanted = size_t(quads > 0 ? quads : 0) * 6;
        if (wanted > m_indices.size()) {
            const size_t had = m_indices.size() / 6;
            for (size_t q = had; q < wanted / 6; ++q) {
                const uint32_t c = uint32_t(q * 4);
                m_indices.insert(m_indices.end(), {c, c + 1, c + 2, c, c + 2, c + 3});
            }
            m_indexBuffer->UploadIndices(int32_t(m_indices.size() * sizeof(uint32_t)), m_indices.data());
        }
        m_indexBuffer->Bind();
    }
    int32_t TargetWidth() override {
        TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
        if (graphics == nullptr) return 0;
        if (graphics->GetRenderTarget() != nullptr) return graphics->GetRenderTarget()->GetWidth();
        return graphics->GetBackBufferWidth();
    }
    int32_t TargetHeight() override {
        TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
        if (graphics == nullptr) return 0;
        if (graphics->GetRenderTarget() != nullptr) return graphics->GetRenderTarget()->GetHeight();
        return graphics->GetBackBufferHeight();
    }
    TRect GetWindowViewport() override {
        TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
        if (graphics == nullptr) return TRect();
        return TRect(0, 0, graphics->GetBackBufferWidth(), graphics->GetBackBufferHeight());
    }
    int32_t GetMainTargetWidth() override {
        TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
        return graphics != nullptr ? graphics->GetBackBufferWidth() : 0;
    }
    void GetTransform(float out[16]) override { std::memcpy(out, m_transform, sizeof(m_transform)); }
    void SetTransform(const float transform[16]) override {
        std::memcpy(m_transform, transform, sizeof(m_transform));
    }
    TShader* BuiltinShader(const char* name) override {
        TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
        if (graphics == nullptr) return nullptr;
        if (m_shaderOwner != graphics) {
            // Shaders of another back end are not ours to delete any more.
            for (auto& [key, shader] : m_shaders)
                (void)shader.release();
            m_shaders.clear();
            m_shaderOwner = graphics;
            AddGraphicsReleaseHook(ReleaseTextDeviceObjects);
        }
        auto found = m_shaders.find(std::string_view(name));
        if (found == m_shaders.end()) found = m_shaders.emplace(name, graphics->CreateShader()).first;
        std::unique_ptr<TShader>& shader = found->second;
        if (!shader->IsValid() && !shader->LoadByName(name)) return nullptr;
        return shader.get();
    }
    std::unique_ptr<TFontPicture> CreateFontPicture(const TSprite& sprite) override {
        return std::make_unique<TPictureFontPicture>(sprite);
    }
    void BeginBatch() override {}
    void EndBatch() override {}

    void Release() {
        m_indexBuffer.reset();
        m_indices.clear();
        m_owner = nullptr;
        m_shaders.clear();
        m_shaderOwner = nullptr;
    }

    TDefaultTextDrawHost() { Matrix4Identity(m_transform); }

private:
    float m_viewProjection[16] = {};
    float m_transform[16] = {};
    float m_viewX = 0;
    float m_viewY = 0;
    std::unique_ptr<TBuffer> m_indexBuffer;
    TGraphicsSubSystem* m_owner = nullptr;
    std::vector<uint32_t> m_indices;
    std::map<std::string, std::unique_ptr<TShader>, std::less<>> m_shaders;
    TGraphicsSubSystem* m_shaderOwner = nullptr;
};

// Never destroyed: its device objects must not outlive the back end at exit.
TDefaultTextDrawHost& DefaultHost() {
    static auto* host = new TDefaultTextDrawHost;
    return *host;
}

// The renderer's own projection, quad indices, targets, shaders and batch.
// It holds no renderer: it is chosen only while one exists with its device
// objects, and asks for it at every call.
class TRendererTextHost : public TTextDrawHost {
public:
    TRendererTextHost() { Matrix4Identity(m_transform); }

    // The saved transform, when one is set, comes before the renderer's view.
    const float* GetViewProjection() override {
        const float* mvp = Renderer().MvpMatrix();
        float identity[16];
        Matrix4Identity(identity);
        if (std::equal(m_transform, m_transform + 16, identity)) return mvp;
        Matrix4Multiply(m_viewProjection, m_transform, mvp);
        return m_viewProjection;
    }
    void SetupProjection(float x, float y) override { Renderer().SetupProjection(x, y); }
    void EnsureQuadIndices(int32_t quads) override { Renderer().EnsureQuadIndices(quads); }
    int32_t TargetWidth() override { return Renderer().TargetWidth(); }
    int32_t TargetHeight() override { return Renderer().TargetHeight(); }
    TRect GetWindowViewport() override { return Renderer().MainViewport(); }
    int32_t GetMainTargetWidth() override { return Renderer().MainTargetWidth(); }
    void GetTransform(float out[16]) override { std::memcpy(out, m_transform, sizeof(m_transform)); }
    void SetTransform(const float transform[16]) override {
        std::memcpy(m_transform, transform, sizeof(m_transform));
    }
    TShader* BuiltinShader(const char* name) override {
        TShader* shader = Renderer().BuiltinShader(name);
        if (shader != nullptr && shader->IsValid()) return shader;
        // The renderer keeps no effects shader: the stand-in makes that one.
        return DefaultHost().BuiltinShader(name);
    }
    std::unique_ptr<TFontPicture> CreateFontPicture(const TSprite& sprite) override {
        return std::make_unique<TPictureFontPicture>(sprite);
    }
    void BeginBatch() override { Renderer().FlushBatch(); }
    void EndBatch() override { Renderer().EndBatch(); }

private:
    static TRenderer& Renderer() { return *GetRenderer(); }

    float m_viewProjection[16] = {};
    float m_transform[16] = {};
};

TRendererTextHost& RendererHost() {
    static TRendererTextHost host;
    return host;
}

TTextDrawHost* g_host = nullptr;

} // namespace

TTextDrawHost& GetTextDrawHost() {
    if (g_host != nullptr) return *g_host;
    const TRenderer* renderer = GetRenderer();
    if (renderer != nullptr && renderer->GraphicsReady()) return RendererHost();
    return DefaultHost();
}

TTextDrawHost& DefaultTextDrawHost() {
    return DefaultHost();
}

void SetTextDrawHost(TTextDrawHost* host) {
    g_host = host;
}

void ReleaseTextDeviceObjects() {
    DefaultHost().Release();
    ReleaseTextVertexRing();
}
