#include "render/pictures/TPictureSVG.h"

#include "files/TFile.h"
#include "platform/LibraryFunctions.h"
#include "render/pictures/TPictureMEM.h"
#include "render/pictures/TPixelPool.h"

#include <librsvg/rsvg.h>

#include <cmath>
#include <cstring>
#include <vector>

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
    file.Seek(0, 0);
    const int64_t size = file.GetSize();
    if (size <= 0 || size > kMaxSvgBytes || Svg() == nullptr) return false;
    m_text.resize(size_t(size));
    if (file.Read(m_text.data(), size) != size) return false;
    m_handle = Svg()->rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(m_text.data()), gsize(size),
                                                nullptr);
    if (m_handle == nullptr) return false;
    Svg()->rsvg_handle_set_dpi(m_handle, 96.0);
    if (!DocumentSize(m_handle, m_width, m_height) || !ValidSide(m_width) || !ValidSide(m_height))
        return false;
    width = int32_t(std::ceil(m_width));
    height = int32_t(std::ceil(m_height));
    return true;
}

bool TPictureSVG::Decode(TFile&, TPictureMEM& picture) {
    if (m_handle == nullptr || picture.GetPixelData() == nullptr || picture.GetBytesPerPixel() != 4)
        return false;
    const double scale = picture.GetRasterScale();
    const double scaledWidth = std::ceil(m_width) * scale, scaledHeight = std::ceil(m_height) * scale;
    if (!ValidSide(scaledWidth) || !ValidSide(scaledHeight)) return false;
    const int32_t width = std::min(int32_t(scaledWidth), picture.GetPixelWidth());
    const int32_t height = std::min(int32_t(scaledHeight), picture.GetPixelHeight());
    // A handle was only made with the libraries open.
    const TSvgFunctions& svg = *Svg();
    const int32_t stride = svg.cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    std::vector<uint8_t> pixels(size_t(stride) * size_t(height));
    cairo_surface_t* surface =
        svg.cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_ARGB32, width, height, stride);
    cairo_t* cairo = svg.cairo_create(surface);
    svg.cairo_scale(cairo, scale, scale);
    const RsvgRectangle viewport{0, 0, m_width, m_height};
    const bool drawn = svg.rsvg_handle_render_document(m_handle, cairo, &viewport, nullptr);
    svg.cairo_destroy(cairo);
    svg.cairo_surface_flush(surface);
    svg.cairo_surface_destroy(surface);
    if (!drawn) return false;
    std::memset(picture.GetPixelData(), 0, size_t(int64_t(picture.GetStride()) * picture.GetPixelHeight()));
    CopyRows(pixels.data(), stride, width, height, picture);
    return true;
}

bool TPictureSVG::Close() {
    if (m_handle != nullptr) Svg()->g_object_unref(m_handle);
    m_handle = nullptr;
    m_text.clear();
    m_text.shrink_to_fit();
    return true;
}
