// The drawing primitives of the blocks canvas.

#include "blocks/BlockDrawing.h"

#include "application/EditorUiScale.h"
#include "orlin/analysis/bpType.h"
#include "platform/wxFileName.h"
#include "render/pictures/TPictureHost.h"
#include "render/pictures/TPictureIO.h"
#include "render/shapes/Polybezier.h"
#include "render/shapes/ShapeMesh.h"

#include <algorithm>
#include <cctype>

namespace {

// Turns the colours, pictures and wires of the blocks canvas into sprites and meshes. A nine-patch
// is first worked out as pairs of source and destination rectangles, without the renderer, and
// each pair then goes to the picture host as one sprite; a scaled picture goes as a single one. A
// wire is tessellated into a mesh the caller keeps, and later draws reuse it. Block pictures are
// loaded on first request and shared. The colour table here is indexed by kind code, so its order
// must not change.
constexpr PinColour kPinColours[] = {
    {0.0f, 0.0f, 0.0f},   {1.0f, 0.8f, 0.0f},   {1.0f, 1.0f, 1.0f},   {1.0f, 1.0f, 1.0f},
    {0.57f, 0.0f, 0.0f},  {0.11f, 0.89f, 0.68f}, {0.0f, 0.36f, 0.99f}, {0.64f, 1.0f, 0.24f},
    {0.86f, 0.9f, 0.24f}, {0.31f, 0.89f, 0.18f}, {0.93f, 0.63f, 0.0f}, {0.93f, 0.0f, 0.78f},
    {0.07f, 0.33f, 0.74f}, {0.53f, 0.4f, 0.78f}, {0.13f, 0.63f, 0.56f}, {0.0f, 0.0f, 0.0f},
    {1.0f, 0.8f, 0.0f},   {1.0f, 0.8f, 0.0f},   {1.0f, 0.8f, 0.0f},   {0.93f, 0.63f, 0.0f},
    {0.94f, 0.74f, 0.53f}, {0.07f, 0.33f, 0.74f}, {0.51f, 0.89f, 0.18f}, {1.0f, 0.8f, 0.0f},
};

// Expects a channel from 0 to 1 and drops the fraction: 0.57 gives 145.35, stored as 145.
uint32_t Byte(float channel) {
    return static_cast<uint32_t>(static_cast<uint8_t>(channel * 255.0f));
}

// Start and length of the three spans along one axis of the destination.
void DestSpans(float start, float size, float nearBorder, float farBorder, float scale, float starts[3],
               float lengths[3]) {
    // The far span is laid out from the far edge, so it ends exactly at start + size. With size
    // 100, borders 10 and 20 and scale 2, it starts at 60 and is 40 long, and the middle runs from
    // 20 to 60. When the unscaled borders exceed the size, the inner max gives 0 and the far
    // border counts only as size - nearBorder.
    const float farStart = start + size - scale * (size - nearBorder - std::max(size - nearBorder - farBorder, 0.0f));
    starts[0] = start;
    lengths[0] = nearBorder * scale;
    starts[1] = start + lengths[0];
    lengths[1] = std::max(farStart - starts[1], 0.0f);
    starts[2] = farStart;
    lengths[2] = start + size - farStart;
}

// The same three spans in picture pixels, unscaled: size 64 with borders 10 and 12 gives 0 to 10,
// 10 to 52 and 52 to 64.
void SourceSpans(float size, float nearBorder, float farBorder, float starts[3], float lengths[3]) {
    starts[0] = 0.0f;
    lengths[0] = nearBorder;
    starts[1] = nearBorder;
    lengths[1] = std::max(size - farBorder - nearBorder, 0.0f);
    starts[2] = size - farBorder;
    lengths[2] = farBorder;
}

// Indexed by BlockPictureId, so the names must stay in the order of that enumeration; a new
// picture needs its entry at the same place in both.
const char* const kPictureFiles[BlockPictureCount] = {
    "bbox.png", "bbox_error.png", "bboxwhite.png", "connect.png", "connect_free.png",
    "exec.png", "exec_con.png",   "bbox_select.png", "resizer.png",
};

} // namespace

PinColour PinTypeColour(int32_t kind) {
    if (kind < 0 || kind >= static_cast<int32_t>(std::size(kPinColours))) return {};
    return kPinColours[kind];
}

PinColour PinTypeColour(const bpType& type) {
    return PinTypeColour(static_cast<int32_t>(type.kind));
}

// Alpha is not packed. The colour {1.0, 0.8, 0.0} gives 255 + 204 * 256 + 0 = 52479.
uint32_t PackPinColour(const PinColour& colour) {
    return Byte(colour.r) + Byte(colour.g) * 256u + Byte(colour.b) * 65536u;
}

int32_t FindNoCase(std::string_view text, std::string_view pattern) {
    if (text.empty() || pattern.empty() || pattern.size() > text.size()) return -1;
    // Byte-wise in ASCII: the locale's tolower is a call per byte.
    const auto lower = LowerAscii;
    const char first = lower(pattern[0]);
    // The size check above keeps this unsigned subtraction from wrapping. It is the last place
    // where the whole pattern still fits, so text[i + j] stays inside the text: "val" in
    // "GetValue" is tried from 0 to 5 and found at 3.
    const size_t last = text.size() - pattern.size();
    for (size_t i = 0; i <= last; ++i) {
        if (lower(text[i]) != first) continue;
        size_t j = 1;
        while (j < pattern.size() && lower(text[i + j]) == lower(pattern[j])) ++j;
        if (j == pattern.size()) return static_cast<int32_t>(i);
    }
    return -1;
}

std::array<NinePatchPiece, 9> NinePatchPieces(int32_t pictureWidth, int32_t pictureHeight,
                                              const NinePatchCorners& corners, const FrameRect& dest, float scale) {
    float sx[3], sw[3], sy[3], sh[3], dx[3], dw[3], dy[3], dh[3];
    SourceSpans(float(pictureWidth), float(corners.left), float(corners.right), sx, sw);
    SourceSpans(float(pictureHeight), float(corners.top), float(corners.bottom), sy, sh);
    DestSpans(dest.x, dest.w, float(corners.left), float(corners.right), scale, dx, dw);
    DestSpans(dest.y, dest.h, float(corners.top), float(corners.bottom), scale, dy, dh);
    std::array<NinePatchPiece, 9> pieces;
    // Source and destination take the same row and column, so piece 4 is the stretched centre and
    // pieces 0, 2, 6 and 8 are the corners.
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            pieces[row * 3 + column] = {{sx[column], sy[row], sw[column], sh[row]},
                                        {dx[column], dy[row], dw[column], dh[row]}};
    return pieces;
}

void DrawNinePatch(TPictureIO* picture, const NinePatchCorners& corners, const FrameRect& dest, uint32_t colour,
                   float alpha, float scale) {
    TPictureHost* host = GetPictureHost();
    // The order matters: the sprite handle is looked at only after EnsureLoaded has succeeded, and
    // the picture's width and height are read only past this line.
    if (host == nullptr || picture == nullptr || !picture->EnsureLoaded(false) || !picture->SpriteHandleRef()) return;
    for (const NinePatchPiece& piece : NinePatchPieces(picture->width, picture->height, corners, dest, scale)) {
        TSpriteDrawRect draw;
        draw.srcX = piece.source.x;
        draw.srcY = piece.source.y;
        draw.srcWidth = piece.source.w;
        draw.srcHeight = piece.source.h;
        draw.dstX = piece.dest.x;
        draw.dstY = piece.dest.y;
        draw.dstWidth = piece.dest.w;
        draw.dstHeight = piece.dest.h;
        draw.colour = static_cast<int32_t>(colour);
        draw.alpha = alpha;
        draw.blend = picture->GetBlend();
        host->DrawSprite(*picture->SpriteHandleRef(), draw);
    }
}

void DrawScaledPicture(TPictureIO* picture, float x, float y, uint32_t colour, float alpha, float scale) {
    TPictureHost* host = GetPictureHost();
    if (host == nullptr || picture == nullptr || !picture->EnsureLoaded(false) || !picture->SpriteHandleRef()) return;
    TSpriteDrawRect draw;
    draw.srcWidth = float(picture->width);
    draw.srcHeight = float(picture->height);
    draw.dstX = x;
    draw.dstY = y;
    draw.dstWidth = float(picture->width) * scale;
    draw.dstHeight = float(picture->height) * scale;
    draw.colour = static_cast<int32_t>(colour);
    draw.alpha = alpha;
    draw.blend = picture->GetBlend();
    host->DrawSprite(*picture->SpriteHandleRef(), draw);
}

void BuildConnectionCurve(float x1, float y1, float x2, float y2, ShapeMesh& mesh, float r, float g, float b,
                          float scale) {
    // A filled mesh is kept as it is, even if the points, colour or scale differ now. The caller
    // has to empty it when any of them changes, or the old curve is drawn again.
    if (mesh.Count() > 0) return;
    const double bend = 100.0 * scale;
    // The inner control points lie level with their ends, which makes the curve horizontal there.
    // At scale 0.5 a wire from (0, 0) to (300, 80) gets (50, 0) and (250, 80). The bend does not
    // depend on the distance, so a wire running back to the left still leaves its start to the
    // right.
    const ShapePoint points[4] = {{x1, y1}, {x1 + bend, y1}, {x2 - bend, y2}, {x2, y2}};
    TessellationOptions tessellation;
    tessellation.tessellateOnly = true;
    tessellation.mesh = &mesh;
    PolylineOptions line;
    line.tessellation = &tessellation;
    PolybezierOptions options;
    options.polyline = &line;
    // The options point at one another and at locals of this function. The stroke is 6 wide at
    // scale 2 but never thinner than 3, so wires stay visible when zoomed out.
    PolybezierOneStyle(points, 4, &options, ShapeColor{r, g, b, 1.0f}, std::max(3.0 * scale, 3.0));
}

void DrawConnectionCurve(float x1, float y1, float x2, float y2, ShapeMesh& mesh, float r, float g, float b,
                         float scale) {
    BuildConnectionCurve(x1, y1, x2, y2, mesh, r, g, b, scale);
    mesh.Draw();
}

TPictureIO* BlockPicture(BlockPictureId id) {
    // Kept for the whole run: freed at exit they would outlive the renderer.
    static TPictureIO* pictures[BlockPictureCount] = {};
    // BlockPictureCount is a size, not a picture, and is refused like any other id outside the
    // array.
    if (id < 0 || id >= BlockPictureCount) return nullptr;
    if (pictures[id] == nullptr) {
        // The pointer is stored before the file is read, so each picture gets one load attempt
        // here. Callers share the object and must not delete it.
        pictures[id] = new TPictureIO();
        pictures[id]->LoadFile(
            NormalizePathCopy(wxString::FromStdString(SkinImagePath() + "../behaviours/" + kPictureFiles[id])), 0);
    }
    return pictures[id];
}
