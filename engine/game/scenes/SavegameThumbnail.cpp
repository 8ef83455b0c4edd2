#include "game/scenes/SavegameThumbnail.h"

#include "platform/Log.h"
#include "render/pictures/TPictureMEM.h"
#include "render/pictures/TPictureWebP.h"

extern "C" {
#include <libswscale/swscale.h>
}

#include <cstring>

namespace {

// Planar output: libswscale writes planar RGB a third faster than packed
// RGB24 from the same filter, with the same values (it converts to its
// planes either way), and the planes pack straight into the encoder's words.
struct TScaler {
    SwsContext* context = nullptr;
    ~TScaler() { sws_freeContext(context); }
};

// ScalePicture's source format and filters (Lanczos, bilinear when refused);
// the context is kept while the sizes stay the same, as every save asks.
SwsContext* ScalerFor(int32_t srcWidth, int32_t srcHeight, bool alpha, int32_t width, int32_t height) {
    static TScaler scaler;
    const AVPixelFormat from = alpha ? AV_PIX_FMT_RGBA : AV_PIX_FMT_RGB24;
    const AVPixelFormat to = alpha ? AV_PIX_FMT_GBRAP : AV_PIX_FMT_GBRP;
    for (int filter : {SWS_LANCZOS, SWS_BILINEAR}) {
        scaler.context = sws_getCachedContext(scaler.context, srcWidth, srcHeight, from, width, height, to,
                                              filter | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
        if (scaler.context != nullptr) return scaler.context;
    }
    if (GetLogLevel() >= 0) Log(0, L"Cannot initialize the conversion context");
    return nullptr;
}

// The words the WebP writer reads from a picture: the source's first byte
// is red in R, G, B order and blue otherwise; alpha 255 without a fourth.
uint32_t Word(uint8_t first, uint8_t green, uint8_t third, uint8_t alpha, bool rgbOrder) {
    const uint8_t red = rgbOrder ? first : third, blue = rgbOrder ? third : first;
    return uint32_t(alpha) << 24 | uint32_t(red) << 16 | uint32_t(green) << 8 | blue;
}

// Scaled by libswscale into planes G, B, R (and A), then packed.
bool ScaleToWords(const TPictureMEM& screen, int32_t width, int32_t height, std::vector<uint32_t>& words) {
    const bool alpha = screen.GetBytesPerPixel() == 4;
    const int32_t bytesPerPixel = alpha ? 4 : 3;
    SwsContext* context = ScalerFor(screen.GetPixelWidth(), screen.GetPixelHeight(), alpha, width, height);
    if (context == nullptr) return false;
    const size_t area = size_t(width) * size_t(height);
    std::vector<uint8_t> planes(area * (alpha ? 4 : 3));
    uint8_t* g = planes.data();
    uint8_t* b = g + area;
    uint8_t* r = b + area;
    uint8_t* a = alpha ? r + area : nullptr;
    const uint8_t* source[1] = {screen.GetPixelData()};
    const int sourceStride[1] = {bytesPerPixel * screen.GetPixelWidth()};
    uint8_t* target[4] = {g, b, r, a};
    const int targetStride[4] = {width, width, width, alpha ? width : 0};
    sws_scale(context, source, sourceStride, 0, screen.GetPixelHeight(), target, targetStride);
    words.resize(area);
    for (size_t i = 0; i < area; ++i)
        words[i] = Word(r[i], g[i], b[i], a ? a[i] : 255, screen.IsRgbOrder());
    return true;
}

// At the screenshot's own size ScalePicture copies the pixels unscaled.
void CopyToWords(const TPictureMEM& screen, std::vector<uint32_t>& words) {
    const int32_t bytesPerPixel = screen.GetBytesPerPixel();
    const size_t area = size_t(screen.GetPixelWidth()) * size_t(screen.GetPixelHeight());
    words.resize(area);
    const uint8_t* p = screen.GetPixelData();
    for (size_t i = 0; i < area; ++i, p += bytesPerPixel)
        words[i] = Word(p[0], p[1], p[2], bytesPerPixel == 4 ? p[3] : 255, screen.IsRgbOrder());
}

// The last thumbnail and what it was made from.
struct TLastThumbnail {
    std::vector<uint8_t> source;
    int32_t sourceWidth = 0, sourceHeight = 0, bytesPerPixel = 0;
    bool rgbOrder = true;
    int32_t width = 0, height = 0;
    std::vector<uint8_t> webp;

    static size_t SourceBytes(const TPictureMEM& screen) {
        return size_t(screen.GetBytesPerPixel()) * size_t(screen.GetPixelWidth()) *
               size_t(screen.GetPixelHeight());
    }
    bool Matches(const TPictureMEM& screen, int32_t w, int32_t h) const {
        return !webp.empty() && w == width && h == height && screen.GetPixelWidth() == sourceWidth &&
               screen.GetPixelHeight() == sourceHeight && screen.GetBytesPerPixel() == bytesPerPixel &&
               screen.IsRgbOrder() == rgbOrder && source.size() == SourceBytes(screen) &&
               std::memcmp(source.data(), screen.GetPixelData(), source.size()) == 0;
    }
    void Keep(const TPictureMEM& screen, int32_t w, int32_t h, std::vector<uint8_t>& bytes) {
        source.assign(screen.GetPixelData(), screen.GetPixelData() + SourceBytes(screen));
        sourceWidth = screen.GetPixelWidth();
        sourceHeight = screen.GetPixelHeight();
        bytesPerPixel = screen.GetBytesPerPixel();
        rgbOrder = screen.IsRgbOrder();
        width = w;
        height = h;
        webp.swap(bytes);
    }
};

TLastThumbnail& LastThumbnail() {
    static TLastThumbnail last;
    return last;
}

} // namespace

bool WriteSavegameThumbnail(const TPictureMEM& screen, int32_t width, int32_t height, const wxString& path) {
    const int32_t bytesPerPixel = screen.GetBytesPerPixel();
    if (screen.GetPixelData() == nullptr || screen.GetPixelWidth() <= 0 || screen.GetPixelHeight() <= 0 ||
        (bytesPerPixel != 3 && bytesPerPixel != 4) || width <= 0 || height <= 0)
        return false;
    TLastThumbnail& last = LastThumbnail();
    if (last.Matches(screen, width, height)) return TPictureWebP::SaveEncoded(path, last.webp);
    std::vector<uint32_t> words;
    if (width == screen.GetPixelWidth() && height == screen.GetPixelHeight())
        CopyToWords(screen, words);
    else if (!ScaleToWords(screen, width, height, words))
        return false;
    std::vector<uint8_t> webp;
    const bool saved =
        TPictureWebP::SaveArgb(path, words.data(), width, height, TPictureWebP::kFastestEffort, webp);
    if (!webp.empty()) last.Keep(screen, width, height, webp);
    return saved;
}
