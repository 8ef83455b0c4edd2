/*
 * Builds the scene once in Open, then offers three ways to draw a frame of it: sprite by sprite,
 * grouped by picture inside a batch, or by hand through the back end. Frames runs one of them over
 * numbered frames, and CoversTheSprites reads the result back. The three share the places and take
 * each sprite's picture from the frame number, so the same frame number means the same work in
 * each. Open must have succeeded before the rest is used.
 */
#pragma once

// The sprite scene of the renderer's sprite benchmark, shared with the
// benchmarks that compare other drawing with its hand-written baseline:
// 2000 sprites of 16 × 16 cycling through 16 pictures in a 640 × 360 scene
// target, and the hand-batched draw of them (one vertex buffer, one upload,
// 16 indexed draws a frame through the back end's thin calls).

#include "BenchRenderer.h"
#include "PairedBench.h"

#include "render/backend/TBuffer.h"
#include "render/backend/TFramebuffer.h"
#include "render/backend/TGraphicsSubSystemGL.h"
#include "render/backend/TShader.h"
#include "render/backend/TTexture.h"
#include "render/renderer/TRenderer.h"
#include "render/renderer/TTexturePage.h"

#include <GL/glew.h>

#include <memory>
#include <vector>

namespace spritebench {

constexpr int kSprites = 2000;
constexpr int kPictures = 16;
inline const int kFrames = QuickSize(200, 20);
constexpr int kSize = 16;
const float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

struct SpriteScene {
    std::unique_ptr<GLTestContext> context;
    std::unique_ptr<TRenderer> renderer;
    std::vector<TSpriteRef> pictures;
    std::vector<TRectF> places;
    std::unique_ptr<TBuffer> vertexBuffer, indexBuffer;

    // Call it once, since it appends to pictures and places. When the renderer can't be opened
    // both stay empty, which the destructor relies on to leave a missing renderer alone.
    bool Open() {
        if (!OpenBenchRenderer(context, renderer)) return false;
        for (int p = 0; p < kPictures; ++p) {
            std::vector<uint8_t> pixels(kSize * kSize * 4, 255);
            // Only the first byte of each pixel tells the pictures apart (0, 16, up to 240). The
            // others stay 255, so the pictures are opaque and the coverage check can use one value
            // for them all.
            for (size_t i = 0; i < pixels.size(); i += 4)
                pixels[i] = uint8_t(p * 16);
            pictures.emplace_back();
            renderer->UploadSprite(pictures.back(), pixels.data(), kSize, kSize, 4, kSize * 4, true);
        }
        // 624 is 640 - 16 and 344 is 360 - 16, so every sprite lies wholly inside the target, at
        // whole pixels. Sprite 100 lands at x = 700 % 624 = 76, y = 1300 % 344 = 268.
        for (int i = 0; i < kSprites; ++i)
            places.push_back(TRectF{float(i * 7 % 624), float(i * 13 % 344), float(kSize), float(kSize)});
        TGraphicsSubSystem& graphics = context->GetGraphics();
        // A sprite takes 4 vertices of 16 bytes (64) and 6 indices of 4 bytes (24).
        vertexBuffer.reset(graphics.CreateBuffer(false, true, kSprites * 64));
        indexBuffer.reset(graphics.CreateBuffer(true, false, kSprites * 24));
        // Two triangles a quad: quad 1 gets 4, 5, 6 and 4, 6, 7. They depend only on the quad's
        // place in the vertex buffer, so one upload serves all frames.
        std::vector<uint32_t> indices;
        for (uint32_t q = 0; q < kSprites; ++q)
            for (uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u})
                indices.push_back(4 * q + k);
        indexBuffer->UploadIndices(int32_t(indices.size() * 4), indices.data());
        return true;
    }

    // The order matters: buffers and sprites go while the renderer still exists, the renderer
    // before the context, which is destroyed last as the first member.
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

    // Draws the same sprites as DrawOneByOne but picture by picture. Sprites overlap, so another
    // picture may end up on top; which pixels are covered stays the same.
    void DrawBatched(int frame) {
        renderer->FlushBatch();
        // The inner loop starts at the first sprite showing picture p: for p = 2 in frame 5, (2 -
        // 5 + 16) % 16 = 13, and PictureOf(13, 5) is 2. Adding kPictures keeps the remainder from
        // going negative.
        for (int p = 0; p < kPictures; ++p)
            for (int i = (p - frame % kPictures + kPictures) % kPictures; i < kSprites; i += kPictures)
                renderer->DrawSprite(pictures[size_t(p)], kIdentity, TRect(0, 0, kSize, kSize),
                                     places[size_t(i)], false, 1.0f, 0xFFFFFF, nullptr, false);
        renderer->EndBatch();
    }

    // The baseline: what the renderer's batch amounts to, written out.
    void DrawByHand(int frame, TShader& shader) {
        // The vertices are gathered in picture order, so that each picture's quads form one
        // unbroken run in the buffer.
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
        // Matches the quads above: position in the first 8 bytes of each 16-byte vertex, uv in the
        // next 8.
        graphics.SetVertexLayout2({shader.GetAttribLocation("position"), 0, 16, 2, 4, true},
                                  {shader.GetAttribLocation("uv"), 8, 16, 2, 4, true});
        graphics.SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, 0, 0);
        // Counts sprites, not indices. Each picture has 2000 / 16 = 125, so picture 2 starts at
        // sprite 250, index 1500, and draws 750 indices.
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
        // The rows read back run from the bottom up while places count from the top, hence 359 -
        // y. The match is exact, so the background's green must be 0.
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
            // Waits for the frame's drawing to end, so that a timed run includes it and not just
            // the queueing of calls.
            glFinish();
        }
        // OpenGL holds an error until it is read, so one look at the end covers all the frames; an
        // unread error from before the run fails it too.
        return glGetError() == GL_NO_ERROR;
    }
};

// The renderer's textured shader, through a second program object of the same text.
inline std::unique_ptr<TShader> TexturedShader(SpriteScene& scene) {
    std::unique_ptr<TShader> shader(scene.context->GetGraphics().CreateShader());
    shader->LoadByName("textured.bin");
    shader->SetFloat("depth", 0);
    return shader;
}

} // namespace spritebench
