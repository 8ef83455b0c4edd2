// A picture stretched into a rectangle by nine pieces: the corners keep their
// size, the edges stretch along one axis, the centre along both. Every width
// and height is clamped at 0 (a destination narrower than the borders,
// borders wider than the picture), so no piece is ever drawn mirrored.
#pragma once

#include "platform/Geometry.h"

#include <array>

class TPictureIO;

struct TNinePiece {
    TRect source;
    TRect dest;
};

// borders: x left, y top, width right, height bottom, in picture pixels.
// Pieces row by row from the top, each row left to right.
std::array<TNinePiece, 9> NinePartPieces(int32_t pictureWidth, int32_t pictureHeight, const TRect& borders,
                                         const TRect& dest);

// Draws the picture by those pieces, each stretched into its destination in
// the colour and opacity; nothing when the picture cannot be made drawable.
void DrawNinePart(TPictureIO& picture, const TRect& borders, const TRect& dest, int32_t colour = -1,
                  float alpha = 1.0f);
