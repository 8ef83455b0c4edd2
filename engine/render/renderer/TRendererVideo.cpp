// Video frames on the GPU: planar 4:2:0 planes go up as RGBA textures whose
// texels each carry four samples of a row, the conversion shader turns them
// into RGB in the frame's own render target, and the finished picture is
// drawn as a textured quad.

#include "render/renderer/VideoFrame.h"

#include "render/backend/TBuffer.h"
#include "render/backend/TFramebuffer.h"
#include "render/backend/TGraphicsSubSystem.h"
#include "render/backend/TShader.h"
#include "render/backend/TTexture.h"
#include "render/renderer/RendererInternals.h"
#include "render/renderer/TRenderer.h"

#include <algorithm>
#include <cstring>

namespace {

// Rounds up, for values of zero or more: 1918 samples at 4 to a texel take (1918 + 3) / 4 = 480
// texels.
int32_t CeilDiv(int32_t value, int32_t divisor) {
    return (value + divisor - 1) / divisor;
}

// Nearest filtering keeps the shader's pick of a byte inside a texel exact.
void EnsurePlaneTexture(TGraphicsSubSystem& graphics, std::unique_ptr<TTexture>& texture, int32_t width,
                        int32_t height) {
    // A texture of the right size is reused from frame to frame; another size replaces it.
    if (texture && texture->GetWidth() == width && texture->GetHeight() == height) return;
    texture.reset(graphics.CreateTexture());
    texture->Create(true, true, false, false, 4, width, height);
}

// The padded rows may lie in the frame's one scratch buffer, so each plane has to be uploaded
// before the next one is padded.
void UploadPlane(VideoFrame& frame, TTexture& texture, const uint8_t* plane, int32_t stride, int32_t samples) {
    texture.Upload(PadVideoPlane(frame, plane, stride, samples));
}

} // namespace

// The matrix is stored by columns: what Y, U and V each add to red, green and blue. For BT.709 at
// full range V adds 2 * (1 - 0.2126) = 1.5748 to red; limited range scales that by 255 / 224 to
// about 1.793.
void VideoColourMatrix(const VideoColourSpace& space, float matrix[9], float offset[3]) {
    // The luma weights of red and blue; green takes the rest.
    const float kr = space.bt709 ? 0.2126f : 0.299f, kb = space.bt709 ? 0.0722f : 0.114f;
    // The weights sum to 1, so the green factors below follow from the luma equation and need no
    // constants of their own.
    const float kg = 1.0f - kr - kb;
    // Limited range: luma 16-235 and chroma 16-240 stretch to the full scale.
    const float ys = space.fullRange ? 1.0f : 255.0f / 219.0f, cs = space.fullRange ? 1.0f : 255.0f / 224.0f;
    // clang-format off
    const float columns[9] = {
        ys, ys, ys,                                                        // Y
        0.0f, -2.0f * kb * (1.0f - kb) / kg * cs, 2.0f * (1.0f - kb) * cs, // U (Cb)
        2.0f * (1.0f - kr) * cs, -2.0f * kr * (1.0f - kr) / kg * cs, 0.0f, // V (Cr)
    };
    // clang-format on
    std::copy(columns, columns + 9, matrix);
    // These are the sample values of black and of neutral chroma on a 0 to 1 scale. Chroma is
    // centred on 128 in both ranges.
    offset[0] = space.fullRange ? 0.0f : 16.0f / 255.0f;
    offset[1] = offset[2] = 128.0f / 255.0f;
}

// Defined here because TTexture and TFramebuffer are complete types at this point, which the
// frame's owning pointers need to delete them.
VideoFrame::VideoFrame() = default;
VideoFrame::~VideoFrame() = default;

void FitVideoFrame(VideoFrame& frame, int32_t targetWidth, int32_t targetHeight, bool fit) {
    // Both sizes are divisors below, so a frame without an area keeps the edges it had.
    if (frame.width <= 0 || frame.height <= 0) return;
    const float tw = float(targetWidth), th = float(targetHeight);
    if (!fit) {
        // Centred at its own size. A larger frame overhangs the target: 1000 pixels on a width of
        // 800 start at 400 - 500 = -100 and end at 900.
        frame.fitLeft = float(targetWidth / 2 - frame.width / 2);
        frame.fitTop = float(targetHeight / 2 - frame.height / 2);
        frame.fitRight = frame.fitLeft + float(frame.width);
        frame.fitBottom = frame.fitTop + float(frame.height);
        return;
    }
    // The height the picture has at full target width. 1920 × 1080 on 800 × 600 gives 450, which
    // fits, so the picture runs from 75 to 525.
    const float h = tw / float(frame.width) * float(frame.height);
    if (th >= h) {
        frame.fitLeft = 0;
        frame.fitRight = tw;
        frame.fitTop = (th - h) * 0.5f;
        frame.fitBottom = th - frame.fitTop;
        return;
    }
    // At full width the picture is too tall, so the height decides: 400 × 400 on 1000 × 400
    // becomes 400 wide, from 300 to 700.
    const float w = th / float(frame.height) * float(frame.width);
    frame.fitTop = 0;
    frame.fitBottom = th;
    frame.fitLeft = (tw - w) * 0.5f;
    frame.fitRight = tw - frame.fitLeft;
}

// Returns the plane as rows of whole texels, either the caller's own memory or the scratch buffer,
// which the next call may overwrite. The divisor counts picture pixels: 4 for luma and alpha, 8
// for chroma, whose four samples span eight pixels. A chroma row of a 1918 pixel wide frame takes
// 240 texels or 960 bytes: 959 samples and one fill byte.
const uint8_t* PadVideoPlane(VideoFrame& frame, const uint8_t* plane, int32_t stride, int32_t samplesPerTexel) {
    const int32_t n = samplesPerTexel;
    const int32_t rowBytes = CeilDiv(frame.width, n) * 4;
    // A matching stride alone is not enough: with a partly filled last texel the bytes after the
    // samples are unknown, so the rows are copied and filled.
    if (rowBytes == stride && frame.width % n == 0) return plane;
    // Sized once for a full-resolution plane. Chroma has half the rows and no longer ones, so it
    // fits too; the frame's size must not grow afterwards.
    if (!frame.scratch)
        frame.scratch = std::make_unique<uint8_t[]>(size_t(CeilDiv(frame.width, 4)) * 4 * size_t(frame.height));
    const bool chroma = n == 8;
    const int32_t rows = chroma ? frame.height / 2 : frame.height;
    const int32_t samples = chroma ? frame.width / 2 : frame.width;
    // 0x80 is neutral chroma, so the padding carries no tint; zero is the lowest luma and a fully
    // transparent alpha.
    const uint8_t fill = chroma ? 0x80 : 0;
    uint8_t* out = frame.scratch.get();
    for (int32_t row = 0; row < rows; ++row, plane += stride, out += rowBytes) {
        std::memcpy(out, plane, size_t(samples));
        std::memset(out + samples, fill, size_t(rowBytes - samples));
    }
    return frame.scratch.get();
}

// The caller owns the frame and gives it back through DestroyVideoFrame. Textures and target are
// not made here but by the first draw that needs them.
VideoFrame* TRenderer::CreateVideoFrame(int32_t width, int32_t height, bool fit) {
    auto* frame = new VideoFrame;
    frame->width = width;
    frame->height = height;
    frame->maxSide = std::min(std::max(width, height), m_maxTextureSize);
    FitVideoFrame(*frame, TargetWidth(), TargetHeight(), fit);
    return frame;
}

void TRenderer::DrawVideoFrameYUV(VideoFrame* frame, const uint8_t* const planes[4], const int32_t strides[4]) {
    // A height of 1 would leave the chroma planes with 1 / 2 = 0 rows.
    if (frame == nullptr || frame->width <= 0 || frame->height < 2) return;
    TGraphicsSubSystem& graphics = Graphics();
    // Both programs are loaded on the first call and then shared by all video frames of this
    // renderer.
    for (auto& [shader, name] : {std::pair{&m_yuvShader, "yuv.bin"}, std::pair{&m_yuvaShader, "yuva.bin"}})
        if (*shader == nullptr) {
            *shader = graphics.CreateShader();
            (*shader)->LoadByName(name);
        }
    // Read before the frame's own target is bound, so that the end of the method can put it back.
    TFramebuffer* previous = graphics.GetRenderTarget();
    const int32_t width = frame->width, height = frame->height;
    if (!frame->target) {
        frame->target.reset(graphics.CreateFramebuffer());
        frame->target->Create(false, false, false, width, height, false);
    }
    EnsurePlaneTexture(graphics, frame->yTexture, CeilDiv(width, 4), height);
    EnsurePlaneTexture(graphics, frame->uTexture, CeilDiv(width, 8), height / 2);
    EnsurePlaneTexture(graphics, frame->vTexture, CeilDiv(width, 8), height / 2);
    // The fourth plane is optional; its presence picks the shader and decides whether unit 3 is
    // used.
    const bool alpha = planes[3] != nullptr;
    if (alpha) EnsurePlaneTexture(graphics, frame->alphaTexture, CeilDiv(width, 4), height);

    frame->target->Bind();
    TShader& shader = alpha ? *m_yuvaShader : *m_yuvShader;
    shader.Use();
    shader.SetInt("texy", 0);
    shader.SetInt("texu", 1);
    shader.SetInt("texv", 2);
    // An upload binds its texture on unit 0, so the units are bound after.
    UploadPlane(*frame, *frame->yTexture, planes[0], strides[0], 4);
    UploadPlane(*frame, *frame->uTexture, planes[1], strides[1], 8);
    UploadPlane(*frame, *frame->vTexture, planes[2], strides[2], 8);
    if (alpha) {
        shader.SetInt("texa", 3);
        UploadPlane(*frame, *frame->alphaTexture, planes[3], strides[3], 4);
        frame->alphaTexture->Bind(3);
    }
    frame->yTexture->Bind(0);
    frame->uTexture->Bind(1);
    frame->vTexture->Bind(2);
    float matrix[9], offset[3];
    VideoColourMatrix(frame->colours, matrix, offset);
    shader.SetMat3("yuvMatrix", matrix);
    shader.SetVec3v("yuvOffset", offset);
    // Sizes in samples with the padding included: a width of 1918 gives 480 * 4 = 1920 for luma
    // and 240 * 4 = 960 for chroma.
    shader.SetVec2("size", float(CeilDiv(width, 4) * 4), float(height));
    shader.SetVec2("uvSize", float(CeilDiv(width, 8) * 4), float(height / 2));
    float ortho[16];
    OrthoMatrix(ortho, 0, float(width), float(height), 0);
    shader.SetMat4("mvp_mat", ortho);

    // OpenGL targets are bottom-up: the picture goes in upside down so that
    // sampling the target from the top reads it the right way round.
    const float w = float(width), h = float(height);
    const bool upsideDown = graphics.UpsideDown();
    const float top = upsideDown ? 0.0f : 1.0f, bottom = 1.0f - top;
    // Each corner is x, y, u, v: 16 bytes, with the texture coordinate at offset 8, and 64 bytes
    // for all four. The attributes below rely on this layout.
    const float vertices[16] = {0, 0, 0, top, w, 0, 1, top, w, h, 1, bottom, 0, h, 0, bottom};
    TBuffer* buffer = NextVertexBuffer();
    graphics.BindVertexBuffer(buffer);
    buffer->Upload(64, vertices);
    graphics.BindIndexBuffer(m_quadIndexBuffer6);
    const TVertexAttribute position{shader.GetAttribLocation("position"), 0, 16, 2, 4, true};
    const TVertexAttribute texcoord{shader.GetAttribLocation("texcoord"), 8, 16, 2, 4, true};
    graphics.SetVertexLayout2(texcoord, position);
    // The picture replaces the target's content, alpha included; blending would let the last frame
    // show through transparent parts. Premultiplied blending is set again after the draw.
    graphics.SetBlendMode(kBlendOne, kBlendZero, 0, 0);
    graphics.DrawIndexedTriangles(0, 6);
    graphics.SetBlendMode(kBlendOne, kBlendOneMinusSrcAlpha, 0, 0);

    for (int32_t unit = 0; unit < (alpha ? 4 : 3); ++unit)
        graphics.UnbindTexture(unit);
    // A null target stands for the back buffer.
    if (previous != nullptr)
        previous->Bind();
    else
        graphics.BindBackBuffer();
}

// Negative sizes and positions act as codes. An x of -1 takes left and top from the fitted
// placement and ignores y. A width of -1 draws at the frame's own size, and -2 takes the fitted
// right and bottom edges; both ignore the height.
void TRenderer::DrawVideoFrame(VideoFrame* frame, const uint8_t* pixels, uint32_t color, float x, float y,
                               float width, float height) {
    if (frame == nullptr) return;
    if (x == -1.0f) {
        x = frame->fitLeft;
        y = frame->fitTop;
    }
    float right = x + width, bottom = y + height;
    if (width == -1.0f) {
        right = x + float(frame->width);
        bottom = y + float(frame->height);
    } else if (width == -2.0f) {
        right = frame->fitRight;
        bottom = frame->fitBottom;
    }
    TGraphicsSubSystem& graphics = Graphics();
    TShader& shader = *m_texturedShader;
    shader.Use();
    if (pixels != nullptr) {
        if (!frame->pictureTexture) {
            frame->pictureTexture.reset(graphics.CreateTexture());
            frame->pictureTexture->Create(false, false, false, false, 4, frame->width, frame->height);
        }
        frame->pictureTexture->UploadRect(0, 0, frame->width, frame->height, pixels);
    }
    // Once pixels have been uploaded, their texture wins over the converted target, also on later
    // calls without pixels, which show the last upload again.
    if (frame->pictureTexture)
        frame->pictureTexture->Bind(0);
    else if (frame->target)
        frame->target->BindColorTexture(0);
    else
        return;
    // This call's corners are already computed, so the new placement serves the next draw.
    FitVideoFrame(*frame, TargetWidth(), TargetHeight(), true);
    float premultiplied[4];
    // The top byte is the alpha: 0x80FFFFFF is white at 128 / 255, about 0.5.
    PremultipliedColor(color & 0xFFFFFF, float(color >> 24) / 255.0f, premultiplied);
    shader.SetVec4v("color", premultiplied);
    shader.SetInt("texel", 0);
    shader.SetFloat("depth", RenderDepth());
    shader.SetMat4("mvp_mat", MvpMatrix());
    const float vertices[16] = {x,     y,      0, 0,          right, y,      frame->uMax, 0,
                                right, bottom, frame->uMax, frame->vMax, x, bottom, 0,           frame->vMax};
    DrawQuad(vertices, shader);
}

void TRenderer::DestroyVideoFrame(VideoFrame* frame) {
    delete frame;
}
