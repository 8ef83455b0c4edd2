#include "game/scenes/SavegameThumbnail.h"

#include "platform/Log.h"
#include "render/pictures/SwscaleFunctions.h"
#include "render/pictures/TPictureMEM.h"
#include "render/pictures/TPictureWebP.h"

#include <cstddef>
#include <cstring>
#include <future>
#include <system_error>

namespace {

// The pixels a thumbnail is made from, as the screenshot holds them.
struct TSourceView {
    const uint8_t* pixels = nullptr;
    int32_t width = 0, height = 0, bytesPerPixel = 0;
    bool rgbOrder = true;
    // The frame read back from the screen holds its bottom row first.
    bool bottomUp = false;

    size_t Bytes() const { return size_t(bytesPerPixel) * size_t(width) * size_t(height); }
    size_t RowBytes() const { return size_t(bytesPerPixel) * size_t(width); }
    // The picture's top row.
    const uint8_t* TopRow() const { return bottomUp ? pixels + RowBytes() * size_t(height - 1) : pixels; }
    // From one row to the next one down the picture.
    ptrdiff_t RowStep() const { return bottomUp ? -ptrdiff_t(RowBytes()) : ptrdiff_t(RowBytes()); }
};

TSourceView ViewOf(const TPictureMEM& screen) {
    return {screen.GetPixelData(), screen.GetPixelWidth(), screen.GetPixelHeight(), screen.GetBytesPerPixel(),
            screen.IsRgbOrder(), screen.IsBottomUp()};
}

bool Usable(const TSourceView& source, int32_t width, int32_t height) {
    return source.pixels != nullptr && source.width > 0 && source.height > 0 &&
           (source.bytesPerPixel == 3 || source.bytesPerPixel == 4) && width > 0 && height > 0;
}

// Planar output: libswscale writes planar RGB a third faster than packed
// RGB24 from the same filter, with the same values (it converts to its
// planes either way), and the planes pack straight into the encoder's words.
struct TScaler {
    SwsContext* context = nullptr;
    ~TScaler() {
        if (context != nullptr) Swscale()->sws_freeContext(context);
    }
};

// ScalePicture's source format and filters (Lanczos, bilinear when refused);
// each thread keeps its context while the sizes stay the same.
SwsContext* ScalerFor(const TSourceView& source, int32_t width, int32_t height) {
    const TSwscaleFunctions* swscale = Swscale();
    if (swscale == nullptr) return nullptr;
    thread_local TScaler scaler;
    const bool alpha = source.bytesPerPixel == 4;
    const AVPixelFormat from = alpha ? AV_PIX_FMT_RGBA : AV_PIX_FMT_RGB24;
    const AVPixelFormat to = alpha ? AV_PIX_FMT_GBRAP : AV_PIX_FMT_GBRP;
    for (int filter : {SWS_LANCZOS, SWS_BILINEAR}) {
        scaler.context =
            swscale->sws_getCachedContext(scaler.context, source.width, source.height, from, width, height,
                                          to, filter | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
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
bool ScaleToWords(const TSourceView& source, int32_t width, int32_t height, std::vector<uint32_t>& words) {
    SwsContext* context = ScalerFor(source, width, height);
    if (context == nullptr) return false;
    const bool alpha = source.bytesPerPixel == 4;
    const size_t area = size_t(width) * size_t(height);
    std::vector<uint8_t> planes(area * (alpha ? 4 : 3));
    uint8_t* g = planes.data();
    uint8_t* b = g + area;
    uint8_t* r = b + area;
    uint8_t* a = alpha ? r + area : nullptr;
    const uint8_t* from[1] = {source.TopRow()};
    const int fromStride[1] = {int(source.RowStep())};
    uint8_t* to[4] = {g, b, r, a};
    const int toStride[4] = {width, width, width, alpha ? width : 0};
    Swscale()->sws_scale(context, from, fromStride, 0, source.height, to, toStride);
    words.resize(area);
    for (size_t i = 0; i < area; ++i)
        words[i] = Word(r[i], g[i], b[i], a ? a[i] : 255, source.rgbOrder);
    return true;
}

// At the screenshot's own size ScalePicture copies the pixels unscaled.
void CopyToWords(const TSourceView& source, std::vector<uint32_t>& words) {
    words.resize(size_t(source.width) * size_t(source.height));
    size_t i = 0;
    const uint8_t* row = source.TopRow();
    for (int32_t y = 0; y < source.height; ++y, row += source.RowStep()) {
        const uint8_t* p = row;
        for (int32_t x = 0; x < source.width; ++x, p += source.bytesPerPixel)
            words[i++] = Word(p[0], p[1], p[2], source.bytesPerPixel == 4 ? p[3] : 255, source.rgbOrder);
    }
}

bool ToWords(const TSourceView& source, int32_t width, int32_t height, std::vector<uint32_t>& words) {
    if (width == source.width && height == source.height) {
        CopyToWords(source, words);
        return true;
    }
    return ScaleToWords(source, width, height, words);
}

// The last thumbnail, made or being made, and what it is made from: a copy
// of the screenshot, which the main thread may release or overwrite while a
// worker reads the copy. Main thread only; the worker touches nothing but
// the copy, and the copy changes only after the worker is done.
struct TLastThumbnail {
    std::vector<uint8_t> source;
    TSourceView view;
    int32_t width = 0, height = 0;
    std::vector<uint8_t> webp; // empty until made, or when making it failed
    std::future<std::vector<uint8_t>> pending;

    void Settle() {
        if (pending.valid()) webp = pending.get();
    }
    bool Matches(const TSourceView& screen, int32_t w, int32_t h) const {
        return w == width && h == height && screen.width == view.width && screen.height == view.height &&
               screen.bytesPerPixel == view.bytesPerPixel && screen.rgbOrder == view.rgbOrder &&
               screen.bottomUp == view.bottomUp &&
               source.size() == screen.Bytes() &&
               std::memcmp(source.data(), screen.pixels, source.size()) == 0;
    }
    void Remember(const TSourceView& screen, int32_t w, int32_t h) {
        source.assign(screen.pixels, screen.pixels + screen.Bytes());
        view = screen;
        view.pixels = source.data();
        width = w;
        height = h;
        webp.clear();
    }
};

TLastThumbnail& LastThumbnail() {
    static TLastThumbnail last;
    return last;
}

} // namespace

void PrepareSavegameThumbnail(const TPictureMEM& screen, int32_t width, int32_t height) {
    const TSourceView view = ViewOf(screen);
    if (!Usable(view, width, height)) return;
    TLastThumbnail& last = LastThumbnail();
    last.Settle();
    if (!last.webp.empty() && last.Matches(view, width, height)) return;
    last.Remember(view, width, height);
    try {
        last.pending = std::async(std::launch::async, [copy = last.view, width, height] {
            std::vector<uint32_t> words;
            std::vector<uint8_t> webp;
            if (ToWords(copy, width, height, words))
                TPictureWebP::EncodeArgb(words.data(), width, height, TPictureWebP::kFastestEffort, webp);
            return webp;
        });
    } catch (const std::system_error&) {
        // No thread to be had: the save makes the thumbnail itself.
    }
}

bool WriteSavegameThumbnail(const TPictureMEM& screen, int32_t width, int32_t height, const wxString& path) {
    const TSourceView view = ViewOf(screen);
    if (!Usable(view, width, height)) return false;
    TLastThumbnail& last = LastThumbnail();
    last.Settle();
    if (!last.webp.empty() && last.Matches(view, width, height))
        return TPictureWebP::SaveEncoded(path, last.webp);
    // Made here, with the writer's messages when something fails.
    last.Remember(view, width, height);
    std::vector<uint32_t> words;
    if (!ToWords(last.view, width, height, words)) return false;
    return TPictureWebP::SaveArgb(path, words.data(), width, height, TPictureWebP::kFastestEffort, last.webp);
}
