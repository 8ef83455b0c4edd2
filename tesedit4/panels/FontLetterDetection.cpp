/*
 * Cuts a font picture into letter rectangles by looking only at which pixels are used. The
 * leftmost used column gives the row markers, the rows around them give one common reach above and
 * below, and each band is then split at its empty columns. The file and picture overloads only
 * prepare the pixels, the row distance and the alpha choice for the overload that does this work.
 * Rectangles come out row by row and from left to right.
 */
#include "panels/FontLetterDetection.h"

#include "platform/wxString.h"
#include "render/pictures/TPictureIO.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A view on the caller's pixels, which must outlive it. Coordinates are not checked, so callers
// keep them inside the width and height.
class PixelGrid {
public:
    PixelGrid(const uint8_t* pixels, int32_t width, int32_t height, int32_t bytesPerPixel, int32_t rowBytes,
              bool alpha)
        : pixels(pixels), width(width), height(height), size(bytesPerPixel), rowBytes(rowBytes), alpha(alpha) {}

    bool Used(int32_t x, int32_t y) const {
        // Widened before multiplying, so the offset into a large picture does not overflow 32
        // bits.
        const uint8_t* p = pixels + size_t(y) * size_t(rowBytes) + size_t(x) * size_t(size);
        if (alpha) return p[3] != 0;
        // Without alpha the first pixel sets the background colour, so the top-left pixel itself
        // never counts as used.
        return std::memcmp(p, pixels, size_t(size)) != 0;
    }
    bool RowUsed(int32_t y, int32_t fromX) const {
        for (int32_t x = fromX; x < width; ++x)
            if (Used(x, y)) return true;
        return false;
    }
    // Both top and bottom are included, unlike the width and height limits used elsewhere.
    bool ColumnUsed(int32_t x, int32_t top, int32_t bottom) const {
        for (int32_t y = top; y <= bottom; ++y)
            if (Used(x, y)) return true;
        return false;
    }

    const uint8_t* pixels;
    int32_t width;
    int32_t height;
    int32_t size;
    int32_t rowBytes;
    bool alpha;
};

// The leftmost column holding a used pixel; -1 when none does. Read row by
// row, each only left of the best column so far: the rows lie apart in
// memory, a column's pixels do not.
int32_t FirstUsedColumn(const PixelGrid& grid) {
    // The width stands for nothing found yet. Once column 0 is reached no better result is
    // possible, and the outer loop ends.
    int32_t best = grid.width;
    for (int32_t y = 0; y < grid.height && best > 0; ++y)
        for (int32_t x = 0; x < best; ++x)
            if (grid.Used(x, y)) {
                best = x;
                break;
            }
    return best < grid.width ? best : -1;
}

// Keeps only the first row of each unbroken run in column x0. Used rows 2, 3, 4 and 9 give the
// starts 2 and 9.
std::vector<int32_t> MarkerStarts(const PixelGrid& grid, int32_t x0) {
    std::vector<int32_t> starts;
    bool inRun = false;
    for (int32_t y = 0; y < grid.height && int32_t(starts.size()) < kMaxFontLetterRows; ++y) {
        const bool used = grid.Used(x0, y);
        if (used && !inRun) starts.push_back(y);
        inRun = used;
    }
    return starts;
}

// Finds the largest reach over all rows. With a marker at 5 and used rows 3 to 9, top stops at 3
// and end at 10, so above becomes 3 and below 6. The search for the next row goes on at 11.
void MeasureBands(const PixelGrid& grid, int32_t x0, const std::vector<int32_t>& starts, int32_t& above,
                  int32_t& below) {
    above = 0;
    below = 0;
    int32_t y = 0;
    for (size_t i = 0; i < starts.size(); ++i) {
        const int32_t s = starts[i];
        int32_t top = y;
        while (top < grid.height && !grid.RowUsed(top, x0)) ++top;
        // A start that lies in rows already passed gives zero or less here, so it cannot raise the
        // maximum.
        above = std::max(above, s - top + 1);
        int32_t end = s;
        while (end < grid.height && grid.RowUsed(end, x0)) ++end;
        below = std::max(below, end - s + 1);
        y = end + 1;
        if (end + 1 >= grid.height) break;
    }
}

// Column x0 is used in every band because the marker's first row lies in it, so the first run
// starts there. Anything touching the marker without an empty column between belongs to that run
// and is left out.
void CutBand(const PixelGrid& grid, int32_t x0, int32_t top, int32_t bottom, TRectList& out) {
    bool first = true;
    int32_t x = x0;
    while (x < grid.width) {
        if (!grid.ColumnUsed(x, top, bottom)) {
            ++x;
            continue;
        }
        const int32_t start = x;
        while (x < grid.width && grid.ColumnUsed(x, top, bottom)) ++x;
        // The band's first run holds the row's marker.
        if (first) {
            first = false;
            continue;
        }
        // x is already one past the run, while bottom is still inside the band. Columns 10 to 14
        // in rows 2 to 11 give a rectangle 5 wide and 10 high.
        out.push_back(TRect(start, top, x - start, bottom - top + 1));
    }
}

// Whether any pixel of a four-byte picture is fully transparent.
bool HasTransparentPixel(const TPictureMEM& picture) {
    const int32_t width = picture.GetPixelWidth();
    for (int32_t y = 0; y < picture.GetPixelHeight(); ++y) {
        const uint8_t* row = picture.GetRow(y);
        for (int32_t x = 0; x < width; ++x)
            if (row[4 * x + 3] == 0) return true;
    }
    return false;
}

} // namespace

TRectList DetectFontLetters(const uint8_t* pixels, int32_t width, int32_t height, int32_t bytesPerPixel,
                            int32_t rowBytes, bool alpha) {
    TRectList letters;
    if (pixels == nullptr || width <= 0 || height <= 0 || bytesPerPixel <= 0) return letters;
    // Alpha is honoured only with four bytes a pixel, as Used reads the fourth byte.
    const PixelGrid grid(pixels, width, height, bytesPerPixel, rowBytes, alpha && bytesPerPixel == 4);
    const int32_t x0 = FirstUsedColumn(grid);
    if (x0 < 0) return letters;
    const std::vector<int32_t> starts = MarkerStarts(grid, x0);
    int32_t above = 0;
    int32_t below = 0;
    MeasureBands(grid, x0, starts, above, below);
    // All bands share one reach, so letters of different rows get equal heights unless the
    // picture's edge cuts a band short. A start at 5 with reaches 3 and 6 spans rows 2 to 11.
    for (int32_t s : starts)
        CutBand(grid, x0, std::max(0, s - above), std::min(s + below, height - 1), letters);
    return letters;
}

TRectList DetectFontLetters(const TPictureMEM& picture) {
    const uint8_t* pixels = picture.GetPixelData();
    const int32_t height = picture.GetPixelHeight();
    if (pixels == nullptr || height <= 0) return {};
    // Measured between two rows, since rows may be padded. A single row has no neighbour, so its
    // pixel bytes serve instead.
    const int32_t rowBytes = height > 1 ? int32_t(picture.GetRow(1) - picture.GetRow(0))
                                        : picture.GetPixelWidth() * picture.GetBytesPerPixel();
    // The decoders hand out four bytes a pixel, alpha included, for opaque
    // pictures too: one without a transparent pixel is told by its colours.
    const bool alpha = picture.GetBytesPerPixel() == 4 && HasTransparentPixel(picture);
    return DetectFontLetters(pixels, picture.GetPixelWidth(), height, picture.GetBytesPerPixel(), rowBytes, alpha);
}

TRectList DetectFontLettersInFile(const wxString& path) {
    std::string name = path.ToUtf8();
    std::replace(name.begin(), name.end(), '\\', '/');
    // The search resumes at the same position after each erase, so three slashes in a row also
    // shrink to one.
    for (size_t at = name.find("//"); at != std::string::npos; at = name.find("//", at)) name.erase(at, 1);
    if (name.empty()) return {};
    TPictureIO picture;
    // Decoding only: the pixels are read here, no texture is made.
    if (!picture.LoadFile(wxString::FromUtf8(name.c_str(), name.size()), 2)) return {};
    return DetectFontLetters(picture);
}
