// Sprite and line drawing. A sprite draws as one quad per part: (x, y, u, v)
// floats at top-left, top-right, bottom-right, bottom-left, at once through
// the vertex ring or appended to the open batch. Strong minification of a
// scaled sprite first shrinks the part in halving steps through a pool of
// power-of-two targets, so the final draw samples a small texture.

#include "render/renderer/TRenderer.h"

#include "render/backend/TBuffer.h"
#include "render/backend/TFramebuffer.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TShader.h"
#include "render/backend/TTexture.h"
#include "render/math/Matrix3.h"
#include "render/math/Matrix4.h"
#include "render/renderer/RenderOptions.h"
#include "render/renderer/RendererInternals.h"
#include "render/renderer/TTexturePage.h"

#include <algorithm>
#include <cstring>

namespace {

// Corners (x0, y0)-(x1, y1) through the transform with texture coordinates.
void QuadVertices(const float transform[9], float x0, float y0, float x1, float y1, float u0, float v0,
                  float u1, float v1, float out[16]) {
    // Each corner is transformed on its own, so rotation and shear work; the texture coordinates
    // pass through unchanged.
    const float corners[4][4] = {{x0, y0, u0, v0}, {x1, y0, u1, v0}, {x1, y1, u1, v1}, {x0, y1, u0, v1}};
    for (int i = 0; i < 4; ++i) {
        const Vec3 p = Matrix3TransformPoint(transform, Vec3{corners[i][0], corners[i][1], 1.0f});
        out[4 * i] = p.x;
        out[4 * i + 1] = p.y;
        out[4 * i + 2] = corners[i][2];
        out[4 * i + 3] = corners[i][3];
    }
}

// Strictly above n: 5 gives 8, but 8 gives 16. ShrinkTargetFor searches for targets strictly
// larger than the drawn area, and a target made here passes that same test next time. n must stay
// below 2^30, or the doubling overflows.
int32_t PowerOfTwoAbove(int32_t n) {
    int32_t power = 1;
    while (power <= n)
        power *= 2;
    return power;
}

// The part's own rectangle less its border pixels.
TRect DrawableRect(const TSpritePartHandle& part) {
    // The right and bottom edges are exclusive. A part from 0 to 256 with a right border pixel
    // gives a width of 255.
    TRect r(part.srcX, part.srcY, part.srcRight - part.srcX, part.srcBottom - part.srcY);
    return TrimBorders(r, part.borderFlags);
}

} // namespace

// A near border moves the origin as well as the size, a far border just the size: x 100 and width
// 50 with both become x 101 and width 48. A narrow rectangle can end at zero or less, so callers
// must check.
TRect TrimBorders(TRect r, uint8_t borderFlags) {
    if (borderFlags & kBorderLeft) {
        r.x += 1;
        r.width -= 1;
    }
    if (borderFlags & kBorderRight) r.width -= 1;
    if (borderFlags & kBorderTop) {
        r.y += 1;
        r.height -= 1;
    }
    if (borderFlags & kBorderBottom) r.height -= 1;
    return r;
}

// A part whose pageIndex lies outside the page list draws from its own framebuffer, measured by
// its page rectangle. For a page without a texture, both holder and texture stay null and the
// recorded page size is used.
TRenderer::PartTexture TRenderer::TextureOf(const TSpritePartHandle& part) const {
    PartTexture result;
    const std::vector<TTexturePage*>& pages = ::TextureList();
    if (part.pageIndex < 0 || size_t(part.pageIndex) >= pages.size()) {
        result.framebuffer = part.framebuffer;
        result.width = float(part.pageRight - part.pageX);
        result.height = float(part.pageBottom - part.pageY);
        return result;
    }
    const TTexturePage& page = *pages[size_t(part.pageIndex)];
    result.holder = page.texture;
    result.texture = page.texture != nullptr ? page.texture->texture : nullptr;
    // The texture's own size: with compression a page's texture is padded
    // beyond the page's recorded size.
    result.width = page.texture != nullptr ? float(page.texture->width) : page.width;
    result.height = page.texture != nullptr ? float(page.texture->height) : page.height;
    return result;
}

// The page texture wins over the framebuffer. With neither, nothing is bound and the earlier
// binding stays.
void TRenderer::BindPartTexture(const PartTexture& texture) const {
    if (texture.texture != nullptr)
        texture.texture->Bind(0);
    else if (texture.framebuffer != nullptr)
        texture.framebuffer->BindColorTexture(0);
}

// source is in the picture's pixels and dest is where that source lands before transform is
// applied. A null shader, or one that is not valid, falls back to the textured shader.
void TRenderer::DrawSprite(const TSpriteRef& sprite, const float transform[9], const TRect& source,
                           const TRectF& dest, bool mirrored, float alpha, const uint32_t& color,
                           TShader* shader, bool additive) {
    if (!sprite) return;
    const bool given = shader != nullptr && shader->IsValid();
    TShader& drawShader = given ? *shader : *m_texturedShader;
    // A shader from outside is not among those the projection methods update, so it gets the
    // matrix here, before its parts are drawn.
    if (given) {
        shader->Use();
        SetMvpOf(*shader, m_mvp.data());
        shader->BindTextures();
    }
    if (m_repeatMode)
        DrawSpriteTiled(sprite, transform, source, dest, alpha, color, drawShader, additive);
    else
        for (const std::shared_ptr<TSpritePartHandle>& part : sprite->parts)
            DrawPart(*part, transform, source, dest, mirrored, alpha, color, drawShader, additive);
    // An additive draw or a hook may have left another blend; primitives such as FillRect set none
    // of their own and rely on this one.
    if (given) Graphics().SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, 0, 0);
}

// Tiling by geometry rather than by the texture's wrap mode: the picture
// shares its atlas page with others, so wrapped coordinates would sample them.
void TRenderer::DrawSpriteTiled(const TSpriteRef& sprite, const float transform[9], const TRect& s,
                                const TRectF& d, float alpha, uint32_t color, TShader& shader, bool additive) {
    // The tile size is the far edge of the furthest part. A border trimmed at the left or top is
    // part of the offsets and still counts; one trimmed at the right or bottom does not.
    int32_t pw = 0, ph = 0;
    for (const std::shared_ptr<TSpritePartHandle>& part : sprite->parts) {
        pw = std::max(pw, part->srcRight);
        ph = std::max(ph, part->srcBottom);
    }
    if (pw <= 0 || ph <= 0 || s.width <= 0 || s.height <= 0) return;
    // A source of more copies than any screen shows is a fault of its maker.
    constexpr int64_t kMaxTiles = 1 << 16;
    // The 2 allows for a cut copy at each end: a source from -5 to 95 over a picture 30 wide
    // touches 5 tiles, and 100 / 30 + 2 is 5. The product is 64-bit so that huge sources cannot
    // overflow it.
    if ((int64_t(s.width) / pw + 2) * (int64_t(s.height) / ph + 2) > kMaxTiles) return;
    const float sx = d.width / float(s.width), sy = d.height / float(s.height);
    // A status bar's pattern is hundreds of tiles of one page: one draw for
    // all of them instead of one each. A shader of another kind may want its
    // hooks and its picture size before every quad, which only the quad by
    // quad path gives it.
    const bool batched = !m_batching && &shader == m_texturedShader && !shader.GetNativeHook() &&
                         shader.GetDrawCallbackName().empty();
    if (batched) OpenBatch();
    // Plain division rounds towards zero, so -5 / 30 would give tile 0 and lose the copy to the
    // left; this gives -1. The divisor must be positive, which the test above ensures.
    const auto floorDiv = [](int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    for (int32_t ty = floorDiv(s.y, ph); ty * ph < s.y + s.height; ++ty) {
        const int32_t top = std::max(s.y, ty * ph), bottom = std::min(s.y + s.height, (ty + 1) * ph);
        for (int32_t tx = floorDiv(s.x, pw); tx * pw < s.x + s.width; ++tx) {
            // With a source from -5 to 95 and a picture 30 wide, tile -1 spans -30 to 0 and is cut
            // to -5 to 0. Its picture rectangle then starts at -5 + 30 = 25 and is 5 wide.
            const int32_t left = std::max(s.x, tx * pw), right = std::min(s.x + s.width, (tx + 1) * pw);
            const TRect tile(left - tx * pw, top - ty * ph, right - left, bottom - top);
            const TRectF place{d.x + float(left - s.x) * sx, d.y + float(top - s.y) * sy, float(right - left) * sx,
                               float(bottom - top) * sy};
            for (const std::shared_ptr<TSpritePartHandle>& part : sprite->parts)
                DrawPart(*part, transform, tile, place, false, alpha, color, shader, additive);
        }
    }
    if (batched) EndBatch();
}

void TRenderer::DrawPart(const TSpritePartHandle& part, const float transform[9], const TRect& s,
                         const TRectF& d, bool mirrored, float alpha, uint32_t color, TShader& shader,
                         bool additive) {
    // The rectangle with its border pixels still on, good for a cheap first rejection. A source
    // that touches nothing but a border passes this test and is dropped further down, since the
    // neighbouring part draws that column.
    const TRect own(part.srcX, part.srcY, part.srcRight - part.srcX, part.srcBottom - part.srcY);
    if (!own.Intersects(s)) return;
    // Borders come off the part before the source clips it: a source edge
    // inside the part must not lose a column of its own.
    TRect r = DrawableRect(part);
    // Here the source itself, less the part's border sides, takes the place of the part's
    // rectangle, so texture coordinates may run beyond the part.
    if (m_unclippedParts)
        r = TrimBorders(s, part.borderFlags);
    else
        r.Intersect(s);
    // Also guards the divisions below: a rectangle that still has a size means the source has one
    // too.
    if (r.width <= 0 || r.height <= 0) return;

    const float sw = float(s.width), sh = float(s.height);
    // Maps source pixels to the destination: with a source 100 wide shown 200 wide at x 10, pixel
    // 25 lands at 25 / 100 × 200 + 10 = 60. GetBottom() and GetRight() name the last pixel inside,
    // hence the + 1.
    const float y0 = float(r.y - s.y) / sh * d.height + d.y;
    const float y1 = float(r.GetBottom() - s.y + 1) / sh * d.height + d.y;
    float x0 = float(r.x - s.x) / sw * d.width + d.x;
    float x1 = float(r.GetRight() - s.x + 1) / sw * d.width + d.x;
    // Measures from the destination's right edge instead: the same pixel 25 lands at 10 + 200 - 50
    // = 160. x1 is now left of x0 while the texture coordinates stay, and that flips the picture.
    if (mirrored) {
        x0 = d.x + d.width - float(r.x - s.x) / sw * d.width;
        x1 = d.x + d.width - float(r.GetRight() - s.x + 1) / sw * d.width;
    }
    const PartTexture texture = TextureOf(part);
    // Offset within the part, then the part's place on its page. A part at srcX 100 and page x 40,
    // drawn from 101, starts at 41 texels; dividing by the texture's width gives u0.
    const float lx = float(r.x - part.srcX), ly = float(r.y - part.srcY);
    const float u0 = (lx + part.pageXf) / texture.width;
    const float u1 = (lx + float(r.width) + part.pageXf) / texture.width;
    const float v0 = (ly + part.pageYf) / texture.height;
    const float v1 = (ly + float(r.height) + part.pageYf) / texture.height;
    float vertices[16];
    QuadVertices(transform, x0, y0, x1, y1, u0, v0, u1, v1, vertices);

    float premultiplied[4];
    PremultipliedColor(color, alpha, premultiplied);
    // Nothing reaches the device on this path: DrawBatch later binds the texture and sends the
    // colour and blend kept in the state.
    if (m_batching) {
        BatchState state;
        state.kind = kSpriteBatch;
        state.shader = &shader;
        state.texture = texture.texture;
        state.framebuffer = texture.texture != nullptr ? nullptr : texture.framebuffer;
        std::copy(premultiplied, premultiplied + 4, state.color.begin());
        state.additive = additive;
        AppendToBatch(state, vertices, 16, 6);
        return;
    }
    shader.Use();
    BindPartTexture(texture);
    shader.SetVec4v("color", premultiplied);
    shader.SetInt("texel", 0);
    // The size is that of the whole page texture, not of the part. Without a page texture the
    // uniform keeps its last value.
    if (texture.holder != nullptr)
        shader.SetVec2("resolution", float(texture.holder->width), float(texture.holder->height));
    DrawQuadNow(vertices, shader, texture, additive);
}

// The native hook runs before the blend and the vertex buffer are set, so it cannot change either
// for this quad. Shader and texture must already be bound.
void TRenderer::DrawQuadNow(const float vertices[16], TShader& shader, const PartTexture& texture,
                            bool additive) {
    if (shader.GetNativeHook()) shader.GetNativeHook()();
    TGraphicsSubSystem& graphics = Graphics();
    graphics.SetBlendMode(kBlendOne, additive ? kBlendOne : kBlendOneMinusSrcAlpha, 0, 0);
    // A named callback takes the place of DrawQuad: it receives the vertices and the page texture,
    // or 1 × 1 and null for a framebuffer. With no hook installed, nothing is drawn.
    if (!shader.GetDrawCallbackName().empty()) {
        const TShaderDrawCallbackHook hook = GetShaderDrawCallbackHook();
        if (hook == nullptr) return;
        if (texture.holder != nullptr)
            hook(shader.GetDrawCallbackName(), vertices, texture.holder->width, texture.holder->height,
                 texture.texture);
        else
            hook(shader.GetDrawCallbackName(), vertices, 1, 1, nullptr);
        return;
    }
    DrawQuad(vertices, shader);
}

// 64 bytes are four corners of four floats. The blend is left to the caller, because Shrink needs
// a different one from DrawQuadNow.
void TRenderer::DrawQuad(const float vertices[16], TShader& shader) {
    TGraphicsSubSystem& graphics = Graphics();
    TBuffer* buffer = NextVertexBuffer();
    graphics.BindVertexBuffer(buffer);
    buffer->Upload(64, vertices);
    graphics.BindIndexBuffer(m_quadIndexBuffer6);
    SetQuadLayout(graphics, shader);
    graphics.DrawIndexedTriangles(0, 6);
}

void TRenderer::DrawSpriteScaled(const TSpriteRef& sprite, const float transform[9], bool mirrored,
                                 const uint32_t& color, TShader* shader, float x, float y, float mirrorWidth,
                                 float scale, float alpha, bool additive) {
    if (!sprite || sprite->parts.empty()) return;
    for (const std::shared_ptr<TSpritePartHandle>& part : sprite->parts)
        DrawPartScaled(*part, transform, mirrored, color, shader, x, y, mirrorWidth, scale, alpha, additive);
}

// Draws the whole part, with no source rectangle to clip it. Position and scale are applied first
// and transform after them.
void TRenderer::DrawPartScaled(const TSpritePartHandle& part, const float transform[9], bool mirrored,
                               uint32_t color, TShader* shader, float x, float y, float mirrorWidth,
                               float scale, float alpha, bool additive) {
    const float y0 = float(part.srcY) * scale + y, y1 = float(part.srcBottom) * scale + y;
    float x0 = float(part.srcX) * scale + x, x1 = float(part.srcRight) * scale + x;
    // With mirrorWidth 100, scale 2 and x 5, a part from 10 to 40 runs from 185 to 125. The
    // reversed order flips the picture, as in DrawPart.
    if (mirrored) {
        x0 = (mirrorWidth - float(part.srcX)) * scale + x;
        x1 = (mirrorWidth - float(part.srcRight)) * scale + x;
    }
    // The part's own rectangle of its page (the whole texture on a page of
    // its own, a piece of a shared one).
    PartTexture texture = TextureOf(part);
    TexCoords coords{part.pageXf / texture.width, part.pageYf / texture.height,
                     (part.pageXf + float(part.srcRight - part.srcX)) / texture.width,
                     (part.pageYf + float(part.srcBottom - part.srcY)) / texture.height};

    // The larger of the two diagonal terms decides, so the axis that shrinks less sets the number
    // of halvings.
    const float m = std::max(transform[0], transform[4]) * scale;
    // A part drawn from a framebuffer has no holder and is never shrunk. Within these limits
    // Shrink needs one to four halvings.
    const bool shrinks =
        texture.holder != nullptr && IsMipmappingOn() && !m_nearestNeighbour && m > 0.04f && m < 0.48f;
    const bool given = shader != nullptr && shader->IsValid();
    float vertices[16];
    // The built-in shader's pictures join the open batch; a picture with a
    // shader of its own (whose uniforms its object sets before each draw) or
    // one drawn from a shrunk copy (whose target the next shrink reuses)
    // draws at once, after what the batch holds.
    if (m_batching && !given && !shrinks) {
        QuadVertices(transform, x0, y0, x1, y1, coords.u0, coords.v0, coords.u1, coords.v1, vertices);
        float premultiplied[4];
        PremultipliedColor(color, alpha, premultiplied);
        // Pictures on a page go to the picture batch, where different textures can share one
        // batch. What is left has no page texture and joins a sprite batch by its framebuffer; the
        // change of kind draws the pending pictures first.
        if (texture.texture != nullptr) {
            AppendPictureToBatch(texture.texture, vertices, premultiplied, additive);
            return;
        }
        BatchState state;
        state.kind = kSpriteBatch;
        state.shader = m_texturedShader;
        state.texture = texture.texture;
        state.framebuffer = texture.texture != nullptr ? nullptr : texture.framebuffer;
        PremultipliedColor(color, alpha, state.color.data());
        state.additive = additive;
        AppendToBatch(state, vertices, 16, 6);
        return;
    }
    // Pending quads must go out before Shrink switches the render target, and before this picture
    // so that it lies above them. A new batch is open afterwards.
    if (m_batching) FlushBatch();
    if (shrinks) {
        // Shrink rewrites coords to the area it filled in the target. The corner positions stay,
        // so the size on screen does not change. The fresh PartTexture also drops the holder,
        // which no longer describes what is sampled.
        TFramebuffer* shrunk = Shrink(part, texture, m, coords);
        texture = PartTexture();
        texture.framebuffer = shrunk;
    }

    TShader& drawShader = given ? *shader : *m_texturedShader;
    drawShader.Use();
    if (given) {
        SetMvpOf(*shader, m_mvp.data());
        shader->BindTextures();
    }
    BindPartTexture(texture);
    QuadVertices(transform, x0, y0, x1, y1, coords.u0, coords.v0, coords.u1, coords.v1, vertices);
    SetPremultiplied(drawShader, "color", color, alpha);
    drawShader.SetInt("texel", 0);
    DrawQuadNow(vertices, drawShader, texture, additive);
}

// Draws the sprite's first part and no other, under a full 4 × 4 matrix in place of the
// projection. An open batch is flushed first so that earlier pictures stay beneath.
void TRenderer::DrawSpriteMatrix4(const TSpriteRef& sprite, const float matrix[16], bool mirrored, uint32_t color,
                                  float x, float y, float mirrorWidth, float alpha, bool additive) {
    if (!sprite || sprite->parts.empty() || matrix == nullptr) return;
    if (m_batching) FlushBatch();
    const TSpritePartHandle& part = *sprite->parts.front();
    const float top = float(part.srcY) + y, bottom = float(part.srcBottom) + y;
    float left = float(part.srcX) + x, right = float(part.srcRight) + x;
    if (mirrored) {
        left = (mirrorWidth - float(part.srcX)) + x;
        right = (mirrorWidth - float(part.srcRight)) + x;
    }
    // The part's own rectangle of its page: on a shared page the whole
    // texture would be another picture's too.
    const PartTexture texture = TextureOf(part);
    const float u0 = part.pageXf / texture.width, v0 = part.pageYf / texture.height;
    const float u1 = (part.pageXf + float(part.srcRight - part.srcX)) / texture.width;
    const float v1 = (part.pageYf + float(part.srcBottom - part.srcY)) / texture.height;
    const float vertices[16] = {left, top, u0, v0, right, top, u1, v0, right, bottom, u1, v1, left, bottom, u0, v1};
    TShader& shader = *m_texturedShader;
    shader.Use();
    SetMvpOf(shader, matrix);
    BindPartTexture(texture);
    SetPremultiplied(shader, "color", color, alpha);
    shader.SetInt("texel", 0);
    DrawQuadNow(vertices, shader, texture, additive);
    // DrawPart does not send a matrix to the textured shader when it draws directly, so the
    // projection must be back before this returns.
    SetMvpOf(shader, m_mvp.data());
}

// Halves the part repeatedly, each step reading the one before. Returns the last target and sets
// coords to the filled area in it. The render target and the textured shader's matrix are put back
// before returning.
TFramebuffer* TRenderer::Shrink(const TSpritePartHandle& part, const PartTexture& page, float m,
                                TexCoords& coords) {
    TGraphicsSubSystem& graphics = Graphics();
    TFramebuffer* remembered = graphics.GetRenderTarget();
    // Integer halves, held at 1 so that a part one pixel wide or high still has something to draw.
    int32_t hw = std::max(1, (part.srcRight - part.srcX) / 2),
            hh = std::max(1, (part.srcBottom - part.srcY) / 2);
    TFramebuffer* previous = nullptr;
    int32_t previousHw = 0, previousHh = 0;
    for (;;) {
        // Naming the previous target keeps it out of the search: a step must not read from the
        // texture it draws to.
        TFramebuffer* target = ShrinkTargetFor(hw, hh, previous);
        float projection[16];
        OrthoMatrix(projection, 0.0f, float(target->GetWidth()), float(target->GetHeight()), 0.0f);
        // Row 0 of a target is its bottom: flipping y keeps the shrunk
        // picture's top row at v = 0, as on a page.
        if (!graphics.UpsideDown()) {
            float flip[16];
            Matrix4Scale(flip, 1.0f, -1.0f, 1.0f);
            Matrix4MultiplyInPlace(projection, flip);
        }
        m_texturedShader->Use();
        m_texturedShader->SetMat4B("mvp_mat", projection);
        m_texturedShader->SetVec4("color", 1, 1, 1, 1);
        m_texturedShader->SetInt("texel", 0);
        target->Bind();

        TexCoords from{0, 0, 0, 0};
        if (previous != nullptr) {
            previous->BindColorTexture(0);
            // The step before filled one texel more than its half size in each direction, and the
            // target is larger than that, so just this share of it is read.
            from.u1 = float(previousHw + 1) / float(previous->GetWidth());
            from.v1 = float(previousHh + 1) / float(previous->GetHeight());
        } else {
            BindPartTexture(page);
            const float stretchX = float((hw + 1) / hw), stretchY = float((hh + 1) / hh);
            from = {coords.u0, coords.v0, coords.u0 + (coords.u1 - coords.u0) * stretchX,
                    coords.v0 + (coords.v1 - coords.v0) * stretchY};
        }
        const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        float vertices[16];
        // A part 200 wide has halves of 100, 50 and 25, and the steps draw 101, 51 and 26 texels.
        QuadVertices(identity, 0, 0, float(hw + 1), float(hh + 1), from.u0, from.v0, from.u1, from.v1,
                     vertices);
        // Replaces the target's contents instead of blending, so what an earlier picture left in a
        // reused target does not show through. DrawQuadNow sets the normal blend again for the
        // final draw.
        graphics.SetBlendMode(kBlendOne, kBlendZero, 0, 0);
        DrawQuad(vertices, *m_texturedShader);

        previous = target;
        previousHw = hw;
        previousHh = hh;
        hw = std::max(1, hw / 2);
        hh = std::max(1, hh / 2);
        // m is the scale still to be applied after this step. Starting at 0.1 it becomes 0.2, 0.4
        // and 0.8, so the third step is the last. The test stands at the end, so there is at least
        // one step and previous is never null after the loop.
        m *= 2.0f;
        if (m >= 0.48f) break;
    }
    // A null target stood for the back buffer, which has its own way of being bound.
    if (remembered != nullptr)
        remembered->Bind();
    else
        graphics.BindBackBuffer();
    // The last step drew (hw + 1) × (hh + 1) texels; all of them are the picture.
    coords = {0.0f, 0.0f, float(previousHw + 1) / float(previous->GetWidth()),
              float(previousHh + 1) / float(previous->GetHeight())};
    m_texturedShader->Use();
    m_texturedShader->SetMat4B("mvp_mat", m_mvp.data());
    return previous;
}

// Takes the first pooled target with room, however much larger it is. The returned target is still
// in the pool, so its contents last only until another shrink picks it.
TFramebuffer* TRenderer::ShrinkTargetFor(int32_t hw, int32_t hh, const TFramebuffer* previous) {
    for (TFramebuffer* target : m_shrinkTargets)
        if (target != previous && target->GetWidth() > hw + 1 && target->GetHeight() > hh + 1) return target;
    TFramebuffer* target = Graphics().CreateFramebuffer();
    // Half sizes of 100 × 60 ask for 101 × 61 and get 128 × 64.
    target->Create(false, false, false, PowerOfTwoAbove(hw + 1), PowerOfTwoAbove(hh + 1), false);
    m_shrinkTargets.push_back(target);
    return target;
}

void TRenderer::DrawLine(const wxPoint& from, const wxPoint& to, uint32_t color, float alpha) {
    TGraphicsSubSystem& graphics = Graphics();
    // Stippled lines do not join a batch; they are drawn at once even while one is open, and color
    // is ignored in favour of the two stipple colours.
    if (m_stippleEnabled) {
        m_stippleShader->Use();
        SetPremultiplied(*m_stippleShader, "color1", m_stippleColor1, alpha);
        SetPremultiplied(*m_stippleShader, "color2", m_stippleColor2, alpha);
        const float positions[4] = {float(from.x), float(from.y), float(to.x), float(to.y)};
        DrawPositions(*m_stippleShader, positions, 2, Primitive::Lines);
        return;
    }
    const uint32_t packed = PackedVertexColor(color, alpha);
    float vertices[6] = {float(from.x), float(from.y), 0.0f, float(to.x), float(to.y), 0.0f};
    // The third float of each vertex carries the packed colour's bits. They are copied as bytes
    // because a conversion to float would change them.
    std::memcpy(&vertices[2], &packed, 4);
    std::memcpy(&vertices[5], &packed, 4);
    if (m_batching) {
        BatchState state;
        state.kind = kLineBatch;
        state.shader = m_color2Shader;
        // Six floats and two vertices a line; lines are drawn without indices, so the last
        // argument counts vertices here.
        AppendToBatch(state, vertices, 6, 2);
        return;
    }
    m_color2Shader->Use();
    SetMvpOf(*m_color2Shader, m_mvp.data());
    TBuffer* buffer = NextVertexBuffer();
    graphics.BindVertexBuffer(buffer);
    buffer->Upload(int32_t(sizeof(vertices)), vertices);
    SetColorLayout(graphics, *m_color2Shader);
    graphics.DrawLines(0, 2);
}

// Joins neighbouring points and leaves the shape open: four points give three lines. Starting at 1
// means that an empty list or a single point draws nothing.
void TRenderer::DrawPolyline(const std::vector<wxPoint>& points, uint32_t color, float alpha) {
    for (size_t i = 1; i < points.size(); ++i)
        DrawLine(points[i - 1], points[i], color, alpha);
}
