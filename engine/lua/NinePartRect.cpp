/*
 * Splits a picture and a destination rectangle into three spans per axis and pairs them into nine
 * source and destination rectangles. NinePartPieces is pure arithmetic and needs no loaded
 * picture; DrawNinePart feeds its result to the picture host. Both sides start from the same
 * borders but clamp them by different rules, in SourceSpans and DestSpans.
 */
#include "lua/NinePartRect.h"

#include "render/pictures/TPictureHost.h"
#include "render/pictures/TPictureIO.h"

#include <algorithm>

namespace {

// Three spans along one axis, as starts and lengths.
struct TSpans {
    // Index 0 is the near border (left or top), 1 the middle, 2 the far border.
    int32_t start[3];
    int32_t length[3];
};

// The picture's spans: the far border never reaches back over the near one.
TSpans SourceSpans(int32_t size, int32_t nearBorder, int32_t farBorder) {
    // Clamped first because std::clamp needs an upper bound not below 0. For size 10 with borders
    // 6 and 8, near takes 6, far gets the remaining 4 and the middle is 0, with starts 0, 6 and 6.
    size = std::max(0, size);
    const int32_t nearLength = std::clamp(nearBorder, 0, size);
    const int32_t farLength = std::clamp(farBorder, 0, size - nearLength);
    const int32_t middle = size - nearLength - farLength;
    return {{0, nearLength, nearLength + middle}, {nearLength, middle, farLength}};
}

// The destination's spans: the middle takes what the borders leave; the far
// border then gets the rest, never less than nothing.
TSpans DestSpans(int32_t start, int32_t size, int32_t nearBorder, int32_t farBorder) {
    // With borders 10 and 20, a size of 100 gives lengths 10, 70 and 20; a size of 25 gives 10, 0
    // and 15, so the far border is squeezed first.
    const int32_t nearLength = std::max(0, nearBorder);
    const int32_t middle = std::max(0, size - nearLength - std::max(0, farBorder));
    const int32_t farLength = std::max(0, size - nearLength - middle);
    return {{start, start + nearLength, start + nearLength + middle}, {nearLength, middle, farLength}};
}

} // namespace

std::array<TNinePiece, 9> NinePartPieces(int32_t pictureWidth, int32_t pictureHeight, const TRect& borders,
                                         const TRect& dest) {
    const TSpans sourceColumns = SourceSpans(pictureWidth, borders.x, borders.width);
    const TSpans sourceRows = SourceSpans(pictureHeight, borders.y, borders.height);
    const TSpans destColumns = DestSpans(dest.x, dest.width, borders.x, borders.width);
    const TSpans destRows = DestSpans(dest.y, dest.height, borders.y, borders.height);
    std::array<TNinePiece, 9> pieces;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Piece 5, for example, is row 1, column 2: the right edge.
            TNinePiece& piece = pieces[row * 3 + column];
            piece.source = TRect(sourceColumns.start[column], sourceRows.start[row], sourceColumns.length[column],
                                 sourceRows.length[row]);
            piece.dest = TRect(destColumns.start[column], destRows.start[row], destColumns.length[column],
                               destRows.length[row]);
        }
    }
    return pieces;
}

void DrawNinePart(TPictureIO& picture, const TRect& borders, const TRect& dest, int32_t colour, float alpha) {
    TPictureHost* host = GetPictureHost();
    // Must come before the loop, which reads the picture's size and dereferences its sprite
    // handle.
    if (!host || !picture.EnsureLoaded(false) || !picture.SpriteHandleRef()) return;
    for (const TNinePiece& piece : NinePartPieces(picture.width, picture.height, borders, dest)) {
        TSpriteDrawRect draw;
        draw.srcX = static_cast<float>(piece.source.x);
        draw.srcY = static_cast<float>(piece.source.y);
        draw.srcWidth = static_cast<float>(piece.source.width);
        draw.srcHeight = static_cast<float>(piece.source.height);
        draw.dstX = static_cast<float>(piece.dest.x);
        draw.dstY = static_cast<float>(piece.dest.y);
        draw.dstWidth = static_cast<float>(piece.dest.width);
        draw.dstHeight = static_cast<float>(piece.dest.height);
        draw.colour = colour;
        draw.alpha = alpha;
        draw.blend = picture.GetBlend();
        host->DrawSprite(*picture.SpriteHandleRef(), draw);
    }
}
