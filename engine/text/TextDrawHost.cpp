#include "text/TextDrawHost.h"

#include "data/store/TSprite.h"
#include "platform/Geometry.h"
#include "platform/TMutex.h"
#include "render/backend/TBuffer.h"
#include "render/backend/TFramebuffer.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TShader.h"
#include "render/math/Matrix4.h"
#include "text/TextVertexRing.h"

#include <cstring>
#include <map>
#include <string>
#include <string_view>

TFontPicture::~TFontPicture() = default;
TTextDrawHost::~TTextDrawHost() = default;

namespace {

// Decoding pictures is the picture classes' work: until a host with them is
// registered a bitmap font's picture stays empty and draws nothing.
class TEmptyFontPicture : public TFontPicture {
public:
    bool HasTexture() const override { return false; }
    bool LoadPixels() override { return false; }
    const uint8_t* GetPixels() const override { return nullptr; }
    int32_t GetWidth() const override { return 0; }
    int32_t GetHeight() const override { return 0; }
    void SetPixelsAndCreateTexture(std::vector<uint8_t>, int32_t, int32_t) override {}
    void DrawInRect(const TRect&, int32_t, int32_t, uint32_t, float) override {}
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
        }
        auto found = m_shaders.find(std::string_view(name));
        if (found == m_shaders.end()) found = m_shaders.emplace(name, graphics->CreateShader()).first;
        std::unique_ptr<TShader>& shader = found->second;
        if (!shader->IsValid() && !shader->LoadByName(name)) return nullptr;
        return shader.get();
    }
    TMutex& GraphicsMutex() override { return m_mutex; }
    std::unique_ptr<TFontPicture> CreateFontPicture(const TSprite&) override {
        return std::make_unique<TEmptyFontPicture>();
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
    TMutex m_mutex;
};

// Never destroyed: its device objects must not outlive the back end at exit.
TDefaultTextDrawHost& DefaultHost() {
    static auto* host = new TDefaultTextDrawHost;
    return *host;
}

TTextDrawHost* g_host = nullptr;

} // namespace

TTextDrawHost& GetTextDrawHost() {
    return g_host != nullptr ? *g_host : DefaultHost();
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
