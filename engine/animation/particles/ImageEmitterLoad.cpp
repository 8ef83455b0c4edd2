// The image emitter's picture: decoded once, read for its opaque pixels and
// dropped; the emitter keeps only the points (and their colours).
#include "animation/particles/Emitter.h"

#include "platform/wxFileName.h"
#include "platform/wxString.h"
#include "render/pictures/TPictureIO.h"

namespace {

// Decode only: no texture is made.
constexpr uint32_t kDecodePixelsOnly = 2;
constexpr uint8_t kOpaqueFrom = 128;

} // namespace

void ImageEmitter::LoadImage(const std::string& path, int32_t type) {
    imagePath = path;
    imageType = type;
    emissionPoints.clear();
    pointColors.clear();
    imageWidth = imageHeight = 0;
    wxString wide = wxString::FromUtf8(path.data(), path.size());
    NormalizePath(wide);
    if (wide.IsEmpty()) return;
    TPictureIO picture;
    if (!picture.LoadFile(wide, kDecodePixelsOnly)) return;
    imageWidth = picture.GetPixelWidth();
    imageHeight = picture.GetPixelHeight();
    if (type != kImageEmitterAlpha && type != kImageEmitterColor) return;
    for (int32_t row = 0; row < imageHeight; ++row) {
        uint8_t* p = picture.GetRow(row);
        for (int32_t column = 0; p != nullptr && column < imageWidth; ++column) {
            uint8_t r = 0, g = 0, b = 0, a = 255;
            p = picture.ReadPixel(p, r, g, b, a);
            if (a < kOpaqueFrom) continue;
            emissionPoints.push_back({static_cast<float>(column), static_cast<float>(row)});
            if (type == kImageEmitterColor)
                pointColors.push_back(uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24);
        }
    }
}
