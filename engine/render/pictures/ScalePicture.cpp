// Scaling a picture to a new size with libswscale (Lanczos, bilinear when
// Lanczos is refused); the savegame thumbnails scale the screen capture.
// Setting up a Lanczos context costs a third of a thumbnail's scaling, and
// every save of a game asks for the same sizes: each thread keeps its last
// context and reuses it while the sizes and format stay the same.

#include "platform/Log.h"
#include "render/pictures/SwscaleFunctions.h"
#include "render/pictures/TPictureMEM.h"
#include "render/pictures/TPixelPool.h"

#include <algorithm>
#include <cstring>

namespace {

struct TCachedScaler {
    SwsContext* context = nullptr;
    // A context was only made with the library open.
    ~TCachedScaler() {
        if (context != nullptr) Swscale()->sws_freeContext(context);
    }
};

// The thread's context for these sizes, format and filter; null when
// libswscale refuses them or cannot be opened.
SwsContext* MakeContext(int32_t srcWidth, int32_t srcHeight, int32_t dstWidth, int32_t dstHeight,
                        AVPixelFormat format, int flags) {
    const TSwscaleFunctions* swscale = Swscale();
    if (swscale == nullptr) return nullptr;
    thread_local TCachedScaler cached;
    // libswscale forces full chroma interpolation for RGB sources and keeps
    // the flag in the context; asked without it, the cache never matches.
    // Asking for it gives the same pixels.
    // Frees the previous context when the parameters differ, also on failure.
    cached.context =
        swscale->sws_getCachedContext(cached.context, srcWidth, srcHeight, format, dstWidth, dstHeight,
                                      format, flags | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
    return cached.context;
}

} // namespace

bool ScalePicture(TPictureMEM& dst, const TPictureMEM& src, wxSize size, int32_t, bool bottomUp) {
    dst.SetSize(std::max(size.width, 1), std::max(size.height, 1));
    dst.FreePixels();
    if (src.GetPixelData() == nullptr) return false;
    const int32_t bytesPerPixel = src.GetBytesPerPixel() == 4 ? 4 : 3;
    const int64_t bytes = PictureByteSize(dst.width, dst.height, bytesPerPixel);
    if (bytes < 0) {
        dst.LogInvalidSize();
        return false;
    }
    if (!dst.AllocateBytes(bytes)) return false;
    dst.SetAlpha(true);
    dst.SetPixelLayout(dst.width, dst.height, bytesPerPixel);
    dst.m_bottomUp = bottomUp;
    dst.m_rgbOrder = src.m_rgbOrder;
    if (dst.width == src.GetPixelWidth() && dst.height == src.GetPixelHeight()) {
        std::memcpy(dst.m_pixels, src.m_pixels, size_t(bytes));
        return true;
    }
    // Every source row is scaled, the last one included.
    const int32_t srcWidth = std::max(src.GetPixelWidth(), 1), srcHeight = std::max(src.GetPixelHeight(), 1);
    const AVPixelFormat format = bytesPerPixel == 4 ? AV_PIX_FMT_RGBA : AV_PIX_FMT_RGB24;
    SwsContext* context = MakeContext(srcWidth, srcHeight, dst.width, dst.height, format, SWS_LANCZOS);
    if (context == nullptr)
        context = MakeContext(srcWidth, srcHeight, dst.width, dst.height, format, SWS_BILINEAR);
    if (context == nullptr) {
        if (GetLogLevel() >= 0) Log(0, L"Cannot initialize the conversion context");
        dst.FreePixels();
        return false;
    }
    const uint8_t* srcPlanes[1] = {src.m_pixels};
    const int srcStrides[1] = {bytesPerPixel * src.GetPixelWidth()};
    uint8_t* dstPlanes[1] = {dst.m_pixels};
    const int dstStrides[1] = {bytesPerPixel * dst.width};
    Swscale()->sws_scale(context, srcPlanes, srcStrides, 0, srcHeight, dstPlanes, dstStrides);
    return true;
}
