#include "render/pictures/TPictureSVG.h"

#include "files/ComposedFileRegistry.h"
#include "files/TFile.h"
#include "platform/IsolatedRun.h"
#include "platform/LibraryFunctions.h"
#include "platform/Log.h"
#include "render/pictures/TPictureMEM.h"
#include "render/pictures/TPixelPool.h"

#include <librsvg/rsvg.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace {

// clang-format off
#define TES_SVG_FUNCTIONS(X)                    \
    X(rsvg_handle_new_from_data)                \
    X(rsvg_handle_set_dpi)                      \
    X(rsvg_handle_get_intrinsic_size_in_pixels) \
    X(rsvg_handle_get_intrinsic_dimensions)     \
    X(rsvg_handle_render_document)              \
    X(g_object_unref)                           \
    X(cairo_format_stride_for_width)            \
    X(cairo_image_surface_create_for_data)      \
    X(cairo_create)                             \
    X(cairo_scale)                              \
    X(cairo_destroy)                            \
    X(cairo_surface_flush)                      \
    X(cairo_surface_destroy)
// clang-format on

struct TSvgFunctions {
    TES_SVG_FUNCTIONS(TES_FUNCTION_POINTER)
};

// librsvg and the libraries it draws with, opened for the first SVG picture
// (platform/LibraryFunctions.h); null when they cannot be.
const TSvgFunctions* Svg() {
    static TSvgFunctions table;
    static const bool opened =
        OpenLibraryFunctions({"librsvg-2.so.2", "libcairo.so.2", "libgobject-2.0.so.0"}, "draw SVG pictures",
                             {TES_SVG_FUNCTIONS(TES_FUNCTION_SLOT)});
    return opened ? &table : nullptr;
}

// Texts beyond this are not pictures anyone draws.
constexpr int64_t kMaxSvgBytes = 64 << 20;

bool ValidSide(double side) {
    return std::isfinite(side) && side > 0 && std::ceil(side) <= kMaxPictureSide;
}

// The document's size in pixels: its width and height, or its view box.
bool DocumentSize(RsvgHandle* handle, double& width, double& height) {
    if (Svg()->rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) return true;
    gboolean hasWidth, hasHeight, hasViewBox;
    RsvgLength w, h;
    RsvgRectangle box;
    Svg()->rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &w, &hasHeight, &h, &hasViewBox, &box);
    if (!hasViewBox) return false;
    width = box.width;
    height = box.height;
    return true;
}

RsvgHandle* Parse(const std::string& text) {
    RsvgHandle* handle = Svg()->rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(text.data()),
                                                          gsize(text.size()), nullptr);
    if (handle != nullptr) Svg()->rsvg_handle_set_dpi(handle, 96.0);
    return handle;
}

struct TSvgSize {
    double width = 0;
    double height = 0;
};

// The reader's work, in its own process (below): what it parsed or drew is
// left in memory shared with the program.
bool ReadSize(const std::string& text, TSvgSize& size) {
    RsvgHandle* handle = Parse(text);
    if (handle == nullptr) return false;
    const bool sized = DocumentSize(handle, size.width, size.height);
    Svg()->g_object_unref(handle);
    return sized;
}

struct TSvgCanvas {
    uint8_t* pixels;
    int32_t width, height, stride;
    double scale;
    RsvgRectangle viewport;
};

bool Draw(const std::string& text, const TSvgCanvas& canvas) {
    RsvgHandle* handle = Parse(text);
    if (handle == nullptr) return false;
    const TSvgFunctions& svg = *Svg();
    cairo_surface_t* surface = svg.cairo_image_surface_create_for_data(
        canvas.pixels, CAIRO_FORMAT_ARGB32, canvas.width, canvas.height, canvas.stride);
    cairo_t* cairo = svg.cairo_create(surface);
    svg.cairo_scale(cairo, canvas.scale, canvas.scale);
    const bool drawn = svg.rsvg_handle_render_document(handle, cairo, &canvas.viewport, nullptr);
    svg.cairo_destroy(cairo);
    svg.cairo_surface_flush(surface);
    svg.cairo_surface_destroy(surface);
    svg.g_object_unref(handle);
    return drawn;
}

// librsvg takes its process down on some documents (a convolution kernel
// larger than it parses aborts it), and nothing bounds the time a document
// may take to draw: each parse and each drawing of a game's picture runs in
// a process of its own, and a document that ended one is not given to it
// again. The program's own data (its skins) is read in place.
constexpr TIsolatedLimits kReaderLimits{10000, int64_t(1) << 30};

// What the readers told of each text so far: that it ended one, or its
// size. A picture's header is read again and again (for its size, its
// preload, its drawing); only a drawing needs a reader each time.
struct TReaderMemory {
    std::mutex lock;
    std::unordered_set<size_t> refused;
    std::unordered_map<size_t, TSvgSize> sizes;
};

TReaderMemory& Memory() {
    static TReaderMemory memory;
    return memory;
}

size_t TextKey(const std::string& text) {
    return std::hash<std::string>{}(text);
}

bool RefusedBefore(size_t key) {
    std::lock_guard lock(Memory().lock);
    return Memory().refused.count(key) != 0;
}

bool KnownSize(size_t key, TSvgSize& size) {
    std::lock_guard lock(Memory().lock);
    const auto found = Memory().sizes.find(key);
    if (found == Memory().sizes.end()) return false;
    size = found->second;
    return true;
}

void RememberSize(size_t key, const TSvgSize& size) {
    std::lock_guard lock(Memory().lock);
    Memory().sizes[key] = size;
}

// A reader that could not be started (the processes the user may run are
// all taken) says nothing of the text: the next read tries again.
void Refuse(size_t key, const wxString& name, const TIsolatedEnd& end) {
    if (end.kind != TIsolatedEnd::kNotStarted) {
        std::lock_guard lock(Memory().lock);
        if (!Memory().refused.insert(key).second) return;
    }
    if (GetLogLevel() < 0) return;
    if (end.kind == TIsolatedEnd::kKilled)
        Log(0, L"The SVG picture %s is not shown: reading it ended its reader with signal %d.", name.wc_str(),
            end.signal);
    else if (end.kind == TIsolatedEnd::kTimedOut)
        Log(0, L"The SVG picture %s is not shown: reading it took more than %d seconds.", name.wc_str(),
            kReaderLimits.milliseconds / 1000);
    else
        Log(0, L"The SVG picture %s is not shown: no process could be started to read it.", name.wc_str());
}

// True when the work was done; false when the library turned the document
// down (the loader says so), or, with a line the first time for the text
// and refused set, when its reader did not live through it.
bool RunReader(size_t key, const wxString& name, bool programs, const std::function<bool()>& work,
               int64_t extraBytes, bool& refused) {
    if (programs) return work();
    const TIsolatedEnd end =
        RunIsolated(work, {kReaderLimits.milliseconds, kReaderLimits.memoryBytes + extraBytes});
    if (end.kind == TIsolatedEnd::kDone) return true;
    refused = end.kind != TIsolatedEnd::kFailed;
    if (refused) Refuse(key, name, end);
    return false;
}

// Cairo's ARGB32 is premultiplied and, on this little-endian machine, B, G,
// R, A in memory: only red and blue change places for R, G, B, A.
void CopyRows(const uint8_t* surface, int32_t surfaceStride, int32_t width, int32_t height,
              TPictureMEM& picture) {
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* in = surface + int64_t(y) * surfaceStride;
        uint8_t* out = picture.GetRow(y);
        for (int32_t x = 0; x < width; ++x, in += 4, out += 4) {
            out[0] = picture.IsRgbOrder() ? in[2] : in[0];
            out[1] = in[1];
            out[2] = picture.IsRgbOrder() ? in[0] : in[2];
            out[3] = in[3];
        }
    }
}

} // namespace

TPictureSVG::~TPictureSVG() {
    Close();
}

bool TPictureSVG::ReadHeader(TFile& file, int32_t& width, int32_t& height) {
    Close();
    m_refused = false;
    file.Seek(0, 0);
    const int64_t size = file.GetSize();
    if (size <= 0 || size > kMaxSvgBytes || Svg() == nullptr) return false;
    m_text.resize(size_t(size));
    if (file.Read(m_text.data(), size) != size) return false;
    m_key = TextKey(m_text);
    m_refused = RefusedBefore(m_key);
    if (m_refused) return false;
    m_name = file.GetNameRef().IsEmpty() ? file.GetPathRef() : file.GetNameRef();
    m_programs = IsProgramDataFile(file.GetPathRef());
    TSharedBlock shared{sizeof(TSvgSize)};
    if (shared.Data() == nullptr) return false;
    auto* read = new (shared.Data()) TSvgSize;
    const std::string& text = m_text;
    const auto readSize = [&text, read] { return ReadSize(text, *read); };
    if (!KnownSize(m_key, *read)) {
        if (!RunReader(m_key, m_name, m_programs, readSize, 0, m_refused)) return false;
        RememberSize(m_key, *read);
    }
    m_width = read->width;
    m_height = read->height;
    if (!ValidSide(m_width) || !ValidSide(m_height)) return false;
    width = int32_t(std::ceil(m_width));
    height = int32_t(std::ceil(m_height));
    return true;
}

bool TPictureSVG::Decode(TFile&, TPictureMEM& picture) {
    if (m_text.empty() || picture.GetPixelData() == nullptr || picture.GetBytesPerPixel() != 4) return false;
    const double scale = picture.GetRasterScale();
    const double scaledWidth = std::ceil(m_width) * scale, scaledHeight = std::ceil(m_height) * scale;
    if (!ValidSide(scaledWidth) || !ValidSide(scaledHeight)) return false;
    const int32_t width = std::min(int32_t(scaledWidth), picture.GetPixelWidth());
    const int32_t height = std::min(int32_t(scaledHeight), picture.GetPixelHeight());
    const int32_t stride = Svg()->cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    const int64_t bytes = int64_t(stride) * height;
    TSharedBlock pixels{size_t(bytes)};
    if (pixels.Data() == nullptr) return false;
    const TSvgCanvas canvas{pixels.Data(), width, height, stride, scale, {0, 0, m_width, m_height}};
    const std::string& text = m_text;
    const auto draw = [&text, &canvas] { return Draw(text, canvas); };
    // The drawing's own surfaces may take a few times the picture's bytes.
    if (!RunReader(m_key, m_name, m_programs, draw, 4 * bytes, m_refused)) return false;
    std::memset(picture.GetPixelData(), 0, size_t(int64_t(picture.GetStride()) * picture.GetPixelHeight()));
    CopyRows(pixels.Data(), stride, width, height, picture);
    return true;
}

bool TPictureSVG::Close() {
    m_text.clear();
    m_text.shrink_to_fit();
    return true;
}
