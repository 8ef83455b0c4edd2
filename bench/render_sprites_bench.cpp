// The 2D renderer's sprite drawing against a hand-written OpenGL loop.
//
// 2000 animated 16 × 16 sprites cycling through 16 frames (each frame a
// picture of its own, so a texture of its own), 200 frames into a 640 × 360
// scene target, glFinish after each frame. Three ways to draw them:
//   A: DrawSprite one by one, the renderer's immediate path;
//   B: the same calls inside the renderer's batch, grouped by frame picture
//      (a batch draws one texture, so the caller groups);
//   C: by hand: one vertex buffer with all quads, the same textured
//      shader, one upload and 16 indexed draws a frame, through the back
//      end's thin calls (each one OpenGL call, behind the same state cache).
// Printed: A/C and B/C (the goal is B/C at most 1.3). Needs a display: run
// the benchmark program under xvfb-run.

#include "GLTestContext.h"
#include "PairedBench.h"

#include "render/backend/TBuffer.h"
#include "render/backend/TFramebuffer.h"
#include "render/backend/TGraphicsSubSystemGL.h"
#include "render/backend/TShader.h"
#include "render/backend/TTexture.h"
#include "render/renderer/TRenderer.h"
#include "render/renderer/TTexturePage.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kSprites = 2000;
constexpr int kPictures = 16;
constexpr int kFrames = 200;
constexpr int kSize = 16;
const float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

struct SpriteScene {
    std::unique_ptr<GLTestContext> context;
    std::unique_ptr<TRenderer> renderer;
    std::vector<TSpriteRef> pictures;
    std::vector<TRectF> places;
    std::unique_ptr<TBuffer> vertexBuffer, indexBuffer;

    bool Open() {
        context = std::make_unique<GLTestContext>(640, 360);
        if (!context->IsReady()) return false;
        renderer = std::make_unique<TRenderer>(false, 1, false, false, false, wxSize(640, 360));
        renderer->SetOwnsGraphicsSubSystem(false);
        TRect viewport;
        if (!renderer->InitSurface(wxSize(640, 360), wxSize(640, 360), viewport)) return false;
        for (int p = 0; p < kPictures; ++p) {
            std::vector<uint8_t> pixels(kSize * kSize * 4, 255);
            for (size_t i = 0; i < pixels.size(); i += 4)
                pixels[i] = uint8_t(p * 16);
            pictures.emplace_back();
            renderer->UploadSprite(pictures.back(), pixels.data(), kSize, kSize, 4, kSize * 4, true);
        }
        for (int i = 0; i < kSprites; ++i)
            places.push_back(TRectF{float(i * 7 % 624), float(i * 13 % 344), float(kSize), float(kSize)});
        TGraphicsSubSystem& graphics = context->GetGraphics();
        vertexBuffer.reset(graphics.CreateBuffer(false, true, kSprites * 64));
        indexBuffer.reset(graphics.CreateBuffer(true, false, kSprites * 24));
        std::vector<uint32_t> indices;
        for (uint32_t q = 0; q < kSprites; ++q)
            for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
                indices.push_back(4 * q + k);
        indexBuffer->UploadIndices(int32_t(indices.size() * 4), indices.data());
        return true;
    }

    ~SpriteScene() {
        vertexBuffer.reset();
        indexBuffer.reset();
        for (TSpriteRef& picture : pictures)
            renderer->ReleaseSprite(picture);
        renderer.reset();
    }

    // The picture sprite i shows in frame f.
    static int PictureOf(int i, int frame) { return (i + frame) % kPictures; }

    void DrawOneByOne(int frame) {
        for (int i = 0; i < kSprites; ++i)
            renderer->DrawSprite(pictures[size_t(PictureOf(i, frame))], kIdentity, TRect(0, 0, kSize, kSize),
                                 places[size_t(i)], false, 1.0f, 0xFFFFFF, nullptr, false);
    }

    void DrawBatched(int frame) {
        renderer->FlushBatch();
        for (int p = 0; p < kPictures; ++p)
            for (int i = (p - frame % kPictures + kPictures) % kPictures; i < kSprites; i += kPictures)
                renderer->DrawSprite(pictures[size_t(p)], kIdentity, TRect(0, 0, kSize, kSize),
                                     places[size_t(i)], false, 1.0f, 0xFFFFFF, nullptr, false);
        renderer->EndBatch();
    }

    // The baseline: what the renderer's batch amounts to, written out.
    void DrawByHand(int frame, TShader& shader) {
        std::vector<float> vertices;
        vertices.reserve(kSprites * 16);
        std::vector<int> counts(kPictures, 0);
        for (int p = 0; p < kPictures; ++p)
            for (int i = (p - frame % kPictures + kPictures) % kPictures; i < kSprites; i += kPictures) {
                const TRectF& r = places[size_t(i)];
                const float quad[16] = {r.x,
                                        r.y,
                                        0,
                                        0,
                                        r.x + r.width,
                                        r.y,
                                        1,
                                        0,
                                        r.x + r.width,
                                        r.y + r.height,
                                        1,
                                        1,
                                        r.x,
                                        r.y + r.height,
                                        0,
                                        1};
                vertices.insert(vertices.end(), quad, quad + 16);
                ++counts[size_t(p)];
            }
        TGraphicsSubSystem& graphics = context->GetGraphics();
        shader.Use();
        shader.SetMat4B("mvp_mat", renderer->MvpMatrix());
        shader.SetVec4("color", 1, 1, 1, 1);
        shader.SetInt("texel", 0);
        graphics.BindVertexBuffer(vertexBuffer.get());
        vertexBuffer->Upload(int32_t(vertices.size() * 4), vertices.data());
        graphics.BindIndexBuffer(indexBuffer.get());
        graphics.SetVertexLayout2({shader.GetAttribLocation("position"), 0, 16, 2, 4, true},
                                  {shader.GetAttribLocation("uv"), 8, 16, 2, 4, true});
        graphics.SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, 0, 0);
        int32_t first = 0;
        for (int p = 0; p < kPictures; ++p) {
            renderer->SpriteTexture(pictures[size_t(p)])->Bind(0);
            graphics.DrawIndexedTriangles(first * 6, counts[size_t(p)] * 6);
            first += counts[size_t(p)];
        }
    }

    // Every pixel a sprite covers, and only those, shows a picture (each
    // picture's green is 255).
    bool CoversTheSprites() {
        std::vector<uint8_t> expected(640 * 360, 0), pixels(640 * 360 * 4);
        for (const TRectF& r : places)
            for (int y = int(r.y); y < int(r.y + r.height); ++y)
                for (int x = int(r.x); x < int(r.x + r.width); ++x)
                    expected[size_t(y) * 640 + size_t(x)] = 255;
        renderer->CurrentFramebuffer()->ReadPixels(pixels.data());
        for (int y = 0; y < 360; ++y)
            for (int x = 0; x < 640; ++x)
                if (pixels[(size_t(359 - y) * 640 + size_t(x)) * 4 + 1] !=
                    expected[size_t(y) * 640 + size_t(x)])
                    return false;
        return true;
    }

    template <typename Draw> bool Frames(Draw draw) {
        for (int frame = 0; frame < kFrames; ++frame) {
            renderer->BeginFrame(true, 0);
            draw(frame);
            glFinish();
        }
        return glGetError() == GL_NO_ERROR;
    }
};

// The renderer's textured shader, through a second program object of the same text.
std::unique_ptr<TShader> TexturedShader(SpriteScene& scene) {
    std::unique_ptr<TShader> shader(scene.context->GetGraphics().CreateShader());
    shader->LoadByName("textured.bin");
    shader->SetFloat("depth", 0);
    return shader;
}

void BM_SpritesRendererAgainstHandWrittenGL(benchmark::State& state) {
    SpriteScene scene;
    if (!scene.Open()) {
        state.SkipWithError("no GL context (run under xvfb-run)");
        return;
    }
    std::unique_ptr<TShader> shader = TexturedShader(scene);
    auto covers = [&] { return scene.CoversTheSprites(); };
    const TPairSide byHand{
        "by hand", [&] { return scene.Frames([&](int f) { scene.DrawByHand(f, *shader); }); }, {}, covers};
    for (auto _ : state) {
        ComparePaired(
            state, "sprites one by one (A) / by hand (C)",
            {"one by one", [&] { return scene.Frames([&](int f) { scene.DrawOneByOne(f); }); }, {}, covers},
            byHand, 5);
        ComparePaired(
            state, "sprites batched (B) / by hand (C)",
            {"batched", [&] { return scene.Frames([&](int f) { scene.DrawBatched(f); }); }, {}, covers},
            byHand, 5);
    }
}
BENCHMARK(BM_SpritesRendererAgainstHandWrittenGL)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
