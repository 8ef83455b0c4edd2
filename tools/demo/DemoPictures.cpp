/*
 * Draws the demo's pictures pixel by pixel and packs them as PNG files. Each Draw function starts
 * from a fully transparent TDemoImage, decides every pixel from its coordinates and stores it
 * through Set as a colour packed by Rgba. EncodePng then turns a finished image into the bytes of
 * a file, with zlib doing the compression and the checksums. The functions share no changing state
 * and use no random numbers, so a picture depends on its arguments alone.
 */
#include "DemoPictures.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Red lands in the top byte and alpha in the lowest, the order in which Set unpacks them:
// Rgba(250, 224, 110) is 0xFAE06EFF. Each part must lie in 0 to 255, or its bits run into its
// neighbours.
uint32_t Rgba(int r, int g, int b, int a = 255) {
    return static_cast<uint32_t>(r) << 24 | static_cast<uint32_t>(g) << 16 | static_cast<uint32_t>(b) << 8 |
           static_cast<uint32_t>(a);
}

// A straight blend, rounded to the nearest whole number: Mix(96, 200, 0.5) is 148. With t from 0
// to 1 the result stays between the two ends.
int Mix(int from, int to, double t) {
    return static_cast<int>(std::lround(from + (to - from) * t));
}

// Highest byte first, as PNG stores its numbers, whatever the byte order of the machine.
void AppendU32(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>(value >> shift & 0xFF));
}

// The length counts the data alone, while the checksum covers the type and the data. That is why
// the two are joined before crc32 runs.
void AppendChunk(std::string& out, const char* type, const std::string& data) {
    AppendU32(out, static_cast<uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    AppendU32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                               static_cast<uInt>(typed.size()))));
}

// Comparing squares avoids a root and keeps the test in whole numbers; a point exactly on the
// radius counts as inside.
bool InCircle(int x, int y, int cx, int cy, int radius) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
}

} // namespace

// Points outside the image are dropped, so callers may draw across its edges. A pixel is replaced,
// alpha included, and never blended with what was there.
void TDemoImage::Set(int x, int y, uint32_t value) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* pixel = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    for (int i = 0; i < 4; ++i)
        pixel[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// Sky over a lawn, with a sun.
TDemoImage DrawGarden(int width, int height) {
    TDemoImage image(width, height);
    // A height of 600 puts the horizon at row 400. Each shade runs over its own part, and neither
    // division meets a zero, since a branch runs only for rows its part has.
    const int horizon = height * 2 / 3;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (y < horizon) {
                const double t = static_cast<double>(y) / horizon;
                image.Set(x, y, Rgba(Mix(96, 200, t), Mix(156, 226, t), Mix(220, 240, t)));
            } else {
                const double t = static_cast<double>(y - horizon) / (height - horizon);
                image.Set(x, y, Rgba(Mix(110, 52, t), Mix(170, 110, t), Mix(70, 40, t)));
            }
            // Painted after the sky in the same pass, so the sun wins. At 800 × 600 it sits at
            // (640, 120) with a radius of 50.
            if (InCircle(x, y, width * 4 / 5, height / 5, height / 12)) image.Set(x, y, Rgba(250, 224, 110));
        }
    }
    return image;
}

// A standing figure on a transparent ground: head, body, legs.
TDemoImage DrawSavegameMenu(int width, int height, const std::vector<TDemoRect>& places) {
    // The garden must come first, because the places darken the pixels they find.
    TDemoImage image = DrawGarden(width, height);
    for (const TDemoRect& place : places)
        for (int y = place.y; y < place.y + place.height; ++y)
            for (int x = place.x; x < place.x + place.width; ++x) {
                // Set would drop such a pixel by itself, but the direct read of rgba below needs
                // the check too.
                if (x < 0 || y < 0 || x >= width || y >= height) continue;
                const bool rim = x < place.x + 2 || y < place.y + 2 || x >= place.x + place.width - 2 ||
                                 y >= place.y + place.height - 2;
                // Read from the image being changed: where two places overlap, the later one
                // halves colours that are already halved. A sky pixel of 96, 156, 220 becomes 48,
                // 78, 110.
                const uint8_t* under = &image.rgba[(static_cast<size_t>(y) * width + x) * 4];
                image.Set(x, y, rim ? Rgba(200, 160, 110) : Rgba(under[0] / 2, under[1] / 2, under[2] / 2));
            }
    return image;
}

// The blue part grows with the row from 100 towards 160: halfway down it is 130. The trough is
// part of the picture, and the bar is a separate image to lie over it.
TDemoImage DrawLoadingScreen(int width, int height, const TDemoRect& trough) {
    TDemoImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool inTrough = x >= trough.x && x < trough.x + trough.width && y >= trough.y &&
                                  y < trough.y + trough.height;
            image.Set(x, y, inTrough ? Rgba(20, 20, 40) : Rgba(40, 50, 100 + 60 * y / height));
        }
    return image;
}

TDemoImage DrawLoadingBar(int width, int height) {
    TDemoImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.Set(x, y, Rgba(240, 220, 120));
    return image;
}

TDemoImage DrawFigure(int width, int height) {
    TDemoImage image(width, height);
    // The head's radius. A width of 40 gives 10, so the head is centred at (20, 11) and its top
    // touches row 1.
    const int head = width / 4;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The order of the tests settles overlaps: the head covers the body where they meet.
            // At a width of 40 the body spans columns 9 to 31 and the legs are centred on 15 and
            // 25.
            if (InCircle(x, y, width / 2, head + 1, head))
                image.Set(x, y, Rgba(236, 196, 160));
            else if (y > 2 * head && y < height * 2 / 3 && x > width / 5 && x < width * 4 / 5)
                image.Set(x, y, Rgba(190, 50, 50));
            else if (y >= height * 2 / 3 &&
                     (std::abs(x - width * 3 / 8) < width / 10 || std::abs(x - width * 5 / 8) < width / 10))
                image.Set(x, y, Rgba(50, 60, 110));
        }
    }
    return image;
}

// An arrow pointing up-left, white with a black edge; the tip is the hotspot.
TDemoImage DrawArrowCursor(int size) {
    TDemoImage image(size, size);
    for (int y = 0; y < size; ++y) {
        // Keeping x at or below y leaves a triangle whose sharp corner is pixel (0, 0), where the
        // hotspot is.
        for (int x = 0; x <= y && x < size; ++x) {
            const bool edge = x == 0 || x == y || y == size - 1;
            image.Set(x, y, edge ? Rgba(0, 0, 0) : Rgba(255, 255, 255));
        }
    }
    return image;
}

// A wooden bar with a lighter frame.
TDemoImage DrawInventoryBar(int width, int height) {
    TDemoImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The frame is three pixels wide and opaque; the wood inside has alpha 230, so a
            // little of what lies behind shows through.
            const bool frame = x < 3 || y < 3 || x >= width - 3 || y >= height - 3;
            image.Set(x, y, frame ? Rgba(200, 160, 110) : Rgba(110, 72, 40, 230));
        }
    }
    return image;
}

namespace {

// The letters of the demo's command names, 5 × 7 each, '#' for ink.
struct TGlyph {
    // Each row must hold five characters, since DrawLabel indexes them without looking for the end
    // of the string.
    char letter;
    const char* rows[7];
};
constexpr TGlyph kGlyphs[] = {
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
    {'k', {"#....", "#....", "#..#.", "#.#..", "##...", "#.#..", "#..#."}},
    {'s', {".....", ".....", ".####", "#....", ".###.", "....#", "####."}},
};
constexpr int kGlyphWidth = 5, kGlyphHeight = 7, kGlyphScale = 2, kGlyphGap = 2;

// Upper and lower case are different letters here: 'U' has a glyph and 'u' has none. The result
// points into the constant table, or is null for a letter not in it.
const TGlyph* GlyphOf(char letter) {
    for (const TGlyph& glyph : kGlyphs)
        if (glyph.letter == letter) return &glyph;
    return nullptr;
}

// The label in the middle of the image, each letter drawn twice its size; a
// letter without a glyph leaves a gap.
void DrawLabel(TDemoImage& image, const std::string& label, uint32_t ink) {
    const int step = kGlyphWidth * kGlyphScale + kGlyphGap;
    // The gap after the last letter is taken off again. "Take" is 4 × 12 - 2 = 46 pixels wide, so
    // on a 64 × 32 button it starts at (9, 9). A label wider than the image gets a negative left,
    // and Set clips it.
    const int width = int(label.size()) * step - kGlyphGap;
    const int left = (image.width - width) / 2, top = (image.height - kGlyphHeight * kGlyphScale) / 2;
    for (size_t i = 0; i < label.size(); ++i) {
        const TGlyph* glyph = GlyphOf(label[i]);
        if (glyph == nullptr) continue;
        // Dividing by the scale maps each 2 × 2 square of pixels to one cell of the glyph.
        for (int y = 0; y < kGlyphHeight * kGlyphScale; ++y)
            for (int x = 0; x < kGlyphWidth * kGlyphScale; ++x)
                if (glyph->rows[y / kGlyphScale][x / kGlyphScale] == '#')
                    image.Set(left + int(i) * step + x, top + y, ink);
    }
}

} // namespace

// The label is drawn after the plate, which would otherwise cover it, in the same dark colour as
// the rim.
TDemoImage DrawCommandButton(int width, int height, bool active, const std::string& label) {
    TDemoImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool rim = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
            const uint32_t plate = active ? Rgba(240, 220, 120) : Rgba(150, 120, 80);
            image.Set(x, y, rim ? Rgba(60, 40, 20) : plate);
        }
    }
    DrawLabel(image, label, Rgba(60, 40, 20));
    return image;
}

TDemoImage DrawItemSlot(int width, int height) {
    TDemoImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool rim = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
            image.Set(x, y, rim ? Rgba(200, 160, 110) : Rgba(70, 45, 25));
        }
    }
    return image;
}

// A pale blue mesh on a ring with a brown handle, on a transparent ground.
TDemoImage DrawNet(int width, int height) {
    TDemoImage image(width, height);
    // A third of the shorter side: 30 × 60 gives a radius of 10 and a centre at (15, 11). The ring
    // is tested before the handle, so the handle shows only below it.
    const int r = std::min(width, height) / 3;
    const int cx = width / 2, cy = r + 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int dx = x - cx, dy = y - cy;
            if (dx * dx + dy * dy <= r * r)
                image.Set(x, y, Rgba(90, 200, 255));
            else if (std::abs(dx) <= 1 && y > cy)
                image.Set(x, y, Rgba(120, 70, 20));
        }
    }
    return image;
}

// A butterfly seen from above, its wings opened by the share from 0 (folded)
// to 1 (spread): a dark body and two orange wings on a transparent ground.
TDemoImage DrawButterfly(int width, int height, double open) {
    TDemoImage image(width, height);
    const int cx = width / 2;
    // Half a width of 32 is 16, so open = 0.5 gives wings reaching 8 pixels from the middle. With
    // open = 0 the span is 1, which the body covers, and no wing shows.
    const int span = std::max(1, static_cast<int>(std::lround(cx * open)));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int dx = std::abs(x - cx);
            if (dx <= 1)
                image.Set(x, y, Rgba(40, 30, 30));
            else if (dx <= span && y > height / 8 && y < height * 7 / 8)
                image.Set(x, y, Rgba(240, 130, 30));
        }
    }
    return image;
}

// Seen from the side, flying right: two pale wings above an orange body
// with dark stripes and a dark head at its front. No colour of it is near
// white or gold, and its blends with the sky are neither.
TDemoImage DrawBee(int width, int height) {
    TDemoImage image(width, height);
    const double cx = (width - 1) / 2.0, cy = height * 0.62;
    const double rx = width * 0.42, ry = height * 0.34;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Dividing by the two radii turns the body's ellipse into a unit circle, so one
            // comparison with 1 decides.
            const double bx = (x - cx) / rx, by = (y - cy) / ry;
            const bool body = bx * bx + by * by <= 1.0;
            const bool wing = InCircle(x, y, width * 2 / 5, height / 4, height / 4) ||
                              InCircle(x, y, width * 3 / 5, height / 4, height / 5);
            // The head is cut from the body's right fifth, then come stripes three pixels wide; a
            // wing shows only where there is no body.
            if (body && x >= width * 4 / 5)
                image.Set(x, y, Rgba(50, 35, 20));
            else if (body)
                image.Set(x, y, (x / 3) % 2 == 0 ? Rgba(225, 110, 20) : Rgba(50, 35, 20));
            else if (wing)
                image.Set(x, y, Rgba(150, 175, 205));
        }
    }
    return image;
}

// A soft white dot: opaque in the middle, fading to clear at the edge.
TDemoImage DrawSpark(int size) {
    TDemoImage image(size, size);
    // Half a pixel short of size / 2, which makes the dot symmetrical: for size 16 the middle is
    // 7.5.
    const double middle = (size - 1) / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double distance = std::hypot(x - middle, y - middle) / (size / 2.0);
            // The corners lie farther out than the radius: for size 16 their distance is about
            // 1.33. Without the clamp their alpha would be negative and spoil the packed colour.
            const double strength = std::max(0.0, 1.0 - distance);
            image.Set(x, y, Rgba(255, 255, 255, static_cast<int>(std::lround(255 * strength))));
        }
    }
    return image;
}

TDemoImage DrawKite(int size) {
    TDemoImage image(size, size);
    const int middle = size / 2, bar = size * 7 / 20;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The sum of the two distances bounds a diamond. For size 40 its middle is 20 and the
            // cross bar lies on row 14.
            if (std::abs(x - middle) + std::abs(y - middle) > middle) continue;
            const bool spar = x == middle || y == bar;
            image.Set(x, y, spar ? Rgba(110, 60, 30, 255) : Rgba(230, 40, 200, 255));
        }
    return image;
}

// 2 * x + 1 - size is twice the column's distance from the centre line, which keeps the test in
// whole numbers. For size 64 the band covers columns 24 to 39, 16 pixels.
TDemoImage DrawCubeFace(int size) {
    TDemoImage image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            image.Set(x, y, std::abs(2 * x + 1 - size) < size / 4 ? Rgba(40, 60, 160) : Rgba(240, 190, 40));
    return image;
}

TDemoImage DrawTree(int width, int height) {
    TDemoImage image(width, height);
    const int crown = width / 2;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The remainders vary red and green by up to 24 in a fixed pattern, which gives the
            // crown a leafy grain that is the same on each run.
            if (InCircle(x, y, width / 2, crown, crown - 1))
                image.Set(x, y, Rgba(40 + (x + y) % 7 * 4, 120 + x % 5 * 6, 50));
            else if (y >= crown && std::abs(x - width / 2) <= width / 10)
                image.Set(x, y, Rgba(110, 72, 40));
        }
    }
    return image;
}

TDemoImage DrawSnoopRing(int size) {
    TDemoImage image(size, size);
    const double middle = (size - 1) / 2.0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double distance = std::hypot(x - middle, y - middle);
            // The ring is four pixels thick: for size 40 it takes the distances from 16 to 20.
            if (distance <= size / 2.0 && distance >= size / 2.0 - 4) image.Set(x, y, Rgba(255, 255, 120));
        }
    }
    return image;
}

// An odd width gives its extra column to the white half: of 5 columns, 2 are shaded.
TDemoImage DrawHalfShade(int width, int height, int r, int g, int b) {
    TDemoImage image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.Set(x, y, x < width / 2 ? Rgba(r, g, b) : Rgba(255, 255, 255));
    return image;
}

// PNG wants one filter byte before each row, and the rows compressed as one stream. A 2 × 1 image
// thus packs 9 bytes.
std::string EncodePng(const TDemoImage& image) {
    std::string rows;
    const size_t stride = static_cast<size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        rows.push_back('\0'); // no filter
        rows.append(reinterpret_cast<const char*>(&image.rgba[y * stride]), stride);
    }
    // An upper bound to reserve; compress2 replaces it with the size it used, and the string is
    // then cut to that.
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
              reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()),
              Z_BEST_COMPRESSION);
    packed.resize(packedSize);
    std::string header;
    AppendU32(header, static_cast<uint32_t>(image.width));
    AppendU32(header, static_cast<uint32_t>(image.height));
    // The explicit length keeps the zero bytes, at the first of which a plain C string would end.
    header += std::string("\x08\x06\x00\x00\x00", 5);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    // The order is fixed by the format: the header first, the end chunk last.
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", packed);
    AppendChunk(png, "IEND", std::string());
    return png;
}

// The left square is tile 1 of the map that PathMapText writes, and the right one is tile 2. The
// stone's two tones make its mirrored copy look different.
TDemoImage DrawPathTiles(int tile) {
    TDemoImage image(2 * tile, tile);
    for (int y = 0; y < tile; ++y)
        for (int x = 0; x < tile; ++x) {
            const bool edge = x == 0 || y == 0 || x == tile - 1 || y == tile - 1;
            image.Set(x, y, edge ? Rgba(90, 80, 70) : x < tile / 2 ? Rgba(150, 140, 130) : Rgba(200, 190, 170));
            image.Set(tile + x, y, Rgba(170, 150, 110));
        }
    return image;
}
