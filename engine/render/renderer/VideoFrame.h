#pragma once

// The GPU side of one playing video: the plane textures a planar 4:2:0
// frame is uploaded into, the render target the conversion shader writes
// the RGB picture to, and where the picture goes when it is fitted into the
// current render target. Made by TRenderer::CreateVideoFrame, freed by
// TRenderer::DestroyVideoFrame; main thread only.

#include <cstdint>
#include <memory>

class TFramebuffer;
class TTexture;

// How a stream's samples stand for colours, as its decoder reports them.
struct VideoColourSpace {
    bool fullRange = false; // samples 0-255; else luma 16-235 and chroma 16-240
    bool bt709 = false;     // the HD matrix; else BT.601's
};

// The conversion of samples (0 … 1, as the plane textures give them) to RGB:
// rgb = matrix × (yuv − offset), the matrix column by column as GL takes it.
void VideoColourMatrix(const VideoColourSpace& space, float matrix[9], float offset[3]);

struct VideoFrame {
    VideoFrame();
    ~VideoFrame();
    VideoFrame(const VideoFrame&) = delete;
    VideoFrame& operator=(const VideoFrame&) = delete;

    int32_t width = 0;
    int32_t height = 0;
    float fitLeft = 0, fitTop = 0, fitRight = 0, fitBottom = 0;
    float uMax = 1, vMax = 1;
    int32_t maxSide = 0;
    // The colours of the frames uploaded next (the caller sets them).
    VideoColourSpace colours;
    std::unique_ptr<TTexture> pictureTexture;
    std::unique_ptr<TFramebuffer> target;
    std::unique_ptr<TTexture> uTexture;
    std::unique_ptr<TTexture> vTexture;
    std::unique_ptr<TTexture> yTexture;
    std::unique_ptr<TTexture> alphaTexture;
    // Staging rows for planes whose rows need padding, made on first use.
    std::unique_ptr<uint8_t[]> scratch;
};

// The fit rectangle of a video of that size in a target of that size: with
// fit the largest rectangle of the video's aspect ratio, centred; without it
// the video's own size, centred.
void FitVideoFrame(VideoFrame& frame, int32_t targetWidth, int32_t targetHeight, bool fit);

// Rows of one plane ready for an upload where each RGBA texel carries four
// samples: the plane itself when its rows already have the padded length,
// else the frame's scratch buffer with every row copied and padded (0x80 for
// chroma, 0 otherwise). samplesPerTexel is 4 for luma and alpha (full-size
// plane), 8 for chroma (half width and height).
const uint8_t* PadVideoPlane(VideoFrame& frame, const uint8_t* plane, int32_t stride, int32_t samplesPerTexel);
