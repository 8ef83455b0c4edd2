#pragma once

// Drawing and text helpers shared by the blocks canvas, the comment frame
// and the palette: the colour of a script type, a nine-patch stretched with
// scaled corners, a scaled picture, one connection's curve and the filters'
// case-blind search. Colours are packed with red in the low byte.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class bpType;
class ShapeMesh;
class TPictureIO;

struct PinColour {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;
    bool operator==(const PinColour&) const = default;
};

// By the type's kind code; kinds past the table are black.
PinColour PinTypeColour(int32_t kind);
PinColour PinTypeColour(const bpType& type);
// red + 256 × green + 65536 × blue, each truncated to a byte.
uint32_t PackPinColour(const PinColour& colour);

// ASCII letters in lower case, other bytes as they are.
inline char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}
// The first place of pattern in text, comparing bytes in lower case; -1
// when there is none or either is empty.
int32_t FindNoCase(std::string_view text, std::string_view pattern);

struct NinePatchCorners {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

// A rectangle in screen pixels (float: nine-patches and the resize frame
// are placed at scaled sizes).
struct FrameRect {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    bool operator==(const FrameRect&) const = default;
};

struct NinePatchPiece {
    FrameRect source;
    FrameRect dest;
};

// The nine pieces, row by row from the top: corners keep their picture size
// times scale, the middle takes what is left (nothing when the corners do
// not fit).
std::array<NinePatchPiece, 9> NinePatchPieces(int32_t pictureWidth, int32_t pictureHeight,
                                              const NinePatchCorners& corners, const FrameRect& dest, float scale);
// Nothing when the picture is null or cannot be made drawable.
void DrawNinePatch(TPictureIO* picture, const NinePatchCorners& corners, const FrameRect& dest, uint32_t colour,
                   float alpha, float scale);
void DrawScaledPicture(TPictureIO* picture, float x, float y, uint32_t colour, float alpha, float scale);

// The stroke of the curve that leaves the start and enters the end
// horizontally, into the mesh when it is empty; then the mesh is drawn.
void BuildConnectionCurve(float x1, float y1, float x2, float y2, ShapeMesh& mesh, float r, float g, float b,
                          float scale);
void DrawConnectionCurve(float x1, float y1, float x2, float y2, ShapeMesh& mesh, float r, float g, float b,
                         float scale);

// The editor's shared block pictures, loaded once per run from the skin.
enum BlockPictureId : int32_t {
    BlockPictureBody,
    BlockPictureError,
    BlockPictureTitle,
    BlockPictureConnected,
    BlockPictureFree,
    BlockPictureExec,
    BlockPictureExecConnected,
    BlockPictureSelect,
    BlockPictureResizer,
    BlockPictureCount,
};
TPictureIO* BlockPicture(BlockPictureId id);
