/*
 * Supplies the renderer's shared locks, scratch pool and depth as function-local statics, one of
 * each for the program, next to helpers for vertex layouts, colours and projection. The layout
 * helpers fix byte offsets within interleaved vertices, so code that fills vertex buffers has to
 * pack them the same way. OrthoMatrix also depends on the current graphics subsystem, whose
 * orientation it reads at each call.
 */
#include "render/renderer/RendererInternals.h"

#include "platform/TMutex.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TShader.h"
#include "render/math/Matrix4.h"
#include "render/pictures/TPixelPool.h"
#include "render/renderer/TRenderer.h"

#include <algorithm>

TMutex& GraphicsMutex() {
    static TMutex lock;
    return lock;
}

TMutex& PageLock() {
    static TMutex lock;
    return lock;
}

TPixelPool& UploadScratch() {
    static TPixelPool scratch;
    return scratch;
}

float& RenderDepth() {
    static float depth = 0.0f;
    return depth;
}

void SetQuadLayout(TGraphicsSubSystem& graphics, TShader& shader) {
    // A vertex takes 16 bytes: x and y at offset 0, u and v at offset 8.
    const TVertexAttribute position{shader.GetAttribLocation("position"), 0, 16, 2, 4, true};
    const TVertexAttribute uv{shader.GetAttribLocation("uv"), 8, 16, 2, 4, true};
    graphics.SetVertexLayout2(uv, position);
}

void SetPositionLayout(TGraphicsSubSystem& graphics, int32_t location) {
    graphics.SetVertexLayout1({location, 0, 8, 2, 4, true});
}

void SetColorLayout(TGraphicsSubSystem& graphics, TShader& shader) {
    // A vertex takes 12 bytes: two floats, then the four colour bytes at offset 8, in the order
    // PackedVertexColor lays them out on a little-endian machine.
    const TVertexAttribute position{shader.GetAttribLocation("position"), 0, 12, 2, 4, true};
    // Bytes 0 to 255; the shader divides by 255.
    const TVertexAttribute color{shader.GetAttribLocation("color"), 8, 12, 4, 1, true};
    graphics.SetVertexLayout2(color, position);
}

// Red is the lowest byte: 0x000000FF at alpha 0.5 gives 0.5, 0, 0, 0.5. The top byte of color is
// ignored.
void PremultipliedColor(uint32_t color, float alpha, float out[4]) {
    out[0] = float(color & 0xFF) / 255.0f * alpha;
    out[1] = float((color >> 8) & 0xFF) / 255.0f * alpha;
    out[2] = float((color >> 16) & 0xFF) / 255.0f * alpha;
    out[3] = alpha;
}

// Red 0x000000FF at alpha 0.5 gives 127 in the red and alpha bytes, 0x7F00007F. Alpha has to lie
// within 0 to 1, as a larger product would spill into the next channel's bits.
uint32_t PackedVertexColor(uint32_t color, float alpha) {
    auto channel = [&](uint32_t value, int shift) { return uint32_t(float(value) * alpha) << shift; };
    return channel(color & 0xFF, 0) | channel((color >> 8) & 0xFF, 8) | channel((color >> 16) & 0xFF, 16) |
           channel(255, 24);
}

// The offsets stand in elements 12 and 13. With left 0, right 800, bottom 600 and top 0, x runs
// from -1 to 1 and y = 0 lands at 1, the upper edge. Left and right must differ, and so must
// bottom and top, since their differences are divisors.
void OrthoMatrix(float out[16], float left, float right, float bottom, float top) {
    float ortho[16] = {};
    ortho[0] = 2.0f / (right - left);
    ortho[5] = 2.0f / (top - bottom);
    ortho[10] = 1.0f;
    ortho[12] = -(right + left) / (right - left);
    ortho[13] = -(top + bottom) / (top - bottom);
    ortho[15] = 1.0f;
    const TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    // Tested first and returns, so a back end that reports both orientations gets the shift
    // without the flip.
    if (graphics != nullptr && graphics->IsHalfPixel()) {
        float shift[16];
        Matrix4Translation(shift, -0.5f, -0.5f, 0.0f);
        Matrix4Multiply(out, shift, ortho);
        return;
    }
    if (graphics != nullptr && graphics->IsFlipY()) {
        float flip[16];
        Matrix4Scale(flip, 1.0f, -1.0f, 1.0f);
        Matrix4Multiply(out, ortho, flip);
        return;
    }
    std::copy(ortho, ortho + 16, out);
}
