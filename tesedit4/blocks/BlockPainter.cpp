// Drawing one block: body, title, pins with their literal boxes, frames
// and errors, placed by the canvas's zoom.

#include "blocks/BlockPainter.h"

#include "blocks/BlockDrawing.h"
#include "blocks/BlockEditor.h"
#include "blocks/BlockGeneration.h"

#include "render/renderer/TRenderer.h"
#include "text/TFreetypeFont.h"

#include <cmath>

namespace {

// Paints a block back to front: body or comment fill, title strip, selection frame, error frame
// and text, then pins, add button and header. PaintBlock first brings the block's stored width and
// textScale in line with the zoom, then works out one screen rectangle that the later steps share.
// PaintPins walks the inputs down the left side and the outputs down the right with the same row
// step. The small helpers turn float positions into whole pixels and put up with a missing font or
// renderer. Painting is not a pure read: it writes to the block and to the fonts' colour fields.
constexpr uint32_t kWhite = 0xFFFFFF;
constexpr NinePatchCorners kBodyCorners{16, 16, 23, 23};
constexpr NinePatchCorners kTitleCorners{16, 16, 1, 1};

// Pin kinds whose unconnected input shows its literal.
bool ShowsLiteral(uint8_t kind) {
    return kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 8 || kind == 10 || kind == 11 ||
           kind == 12;
}

bool IsConnected(const std::vector<BlockConnection>& list, int32_t pin) {
    for (const BlockConnection& record : list)
        if (record.pin == pin) return true;
    return false;
}

// Rounds to the nearest pixel with halves going away from zero, so 2.5 gives 3 and -2.5 gives -3.
// Text positions pass through here, while Fill and Outline cut theirs off.
int32_t Near(float value) {
    return static_cast<int32_t>(std::round(value));
}

void Text(TFreetypeFont* font, float x, float y, const std::string& text) {
    if (font == nullptr || !font->IsLoaded() || text.empty()) return;
    font->RenderString(float(Near(x)), float(Near(y)), text, 1.0f, nullptr, true, nullptr, nullptr, 0, nullptr);
}

// In the colour, which the font keeps afterwards.
void Tinted(TFreetypeFont* font, uint32_t colour, float x, float y, const std::string& text) {
    if (font == nullptr) return;
    // Both fields change even when Text then draws nothing, as for an empty string; a later plain
    // Text call in this font does not set the colour back.
    font->previousColour = font->colour;
    font->colour = colour;
    Text(font, x, y, text);
}

int32_t Width(TFreetypeFont* font, const std::string& text) {
    // Zero for a missing or unloaded font, so the layout sums built on it stay defined.
    return font != nullptr && font->IsLoaded() ? font->TextWidth(text) : 0;
}

// The casts cut toward zero: a box at 10.9 starts at 10. Without a renderer nothing is drawn.
void Fill(float x, float y, float w, float h, uint32_t colour, float alpha) {
    if (TRenderer* renderer = GetRenderer())
        renderer->FillRect(TRect{int32_t(x), int32_t(y), int32_t(w), int32_t(h)}, colour, alpha);
}

void Outline(float x, float y, float w, float h, uint32_t colour, float alpha) {
    if (TRenderer* renderer = GetRenderer())
        renderer->DrawRectOutline(TRect{int32_t(x), int32_t(y), int32_t(w), int32_t(h)}, colour, alpha);
}

std::string TitleOf(const BlockEditor& block) {
    // A label wins over the configured name; classes and enums are titled by className, the other
    // kinds by funcName.
    if (!block.label.empty()) return block.label;
    const int32_t kind = block.Kind();
    return kind == BlockKindClass || kind == BlockKindEnum ? block.config.className : block.config.funcName;
}

void PaintPins(BlockEditor& block, float z, float x, float y, float w, TFreetypeFont* font) {
    // A block without a header has a title strip 30 units high, so its rows start below it at 32;
    // a header block has no strip and starts at 5.
    const float start = block.HasHeader() ? std::trunc(5.0f * z) : std::trunc(32.0f * z);
    float row = start;
    for (size_t i = 0; i < block.config.InputCount(); ++i) {
        const BlockPin& pin = block.config.InputAt(i);
        const bool connected = IsConnected(block.config.inConnections, int32_t(i));
        const bool exec = pin.Kind() == 2;
        const BlockPictureId icon = exec ? (connected ? BlockPictureExecConnected : BlockPictureExec)
                                         : (connected ? BlockPictureConnected : BlockPictureFree);
        DrawScaledPicture(BlockPicture(icon), std::trunc(x + 10 * z), std::trunc(y + row + 10 * z),
                          PackPinColour(PinTypeColour(pin.Kind())), 1.0f, z);
        if (!block.HasHeader()) Text(font, x + 30 * z, y + row + 7 * z, pin.name);
        if (!connected && ShowsLiteral(pin.Kind())) {
            const std::string literal = block.config.GetDefaultText(int32_t(i));
            const float tw = float(Width(font, literal));
            // The box ends at the block's left edge and leaves 5 units on both sides of the text.
            // With x 200, a text width of 40 and zoom 1 it spans 150 to 200, and the text starts
            // at 155.
            const float bx = std::trunc(x - tw - 10 * z);
            const float by = std::trunc(y + row + 5 * z);
            Fill(bx, by, std::trunc(tw + 10 * z), std::trunc(28 * z), 0x222222, 0.9f);
            Outline(bx, by, std::trunc(tw + 10 * z), std::trunc(28 * z), 0x555555, 0.9f);
            Text(font, x - tw - 5 * z, y + row + 10 * z, literal);
        }
        // The fraction is dropped at each step and so adds up: at zoom 0.75 the rows of a titled
        // block stand at 24, 46, 68 and 90, not at 24 + 3 * 22.5 = 91.5. Code that has to meet
        // these rows must step the same way.
        row = std::trunc(row + 30 * z);
    }
    // Outputs start again at the top, level with the inputs.
    row = start;
    for (size_t j = 0; j < block.config.OutputCount(); ++j) {
        const BlockPin& pin = block.config.OutputAt(j);
        const bool connected = IsConnected(block.config.outConnections, int32_t(j));
        const bool exec = pin.Kind() == 2;
        const BlockPictureId icon = exec ? (connected ? BlockPictureExecConnected : BlockPictureExec)
                                         : (connected ? BlockPictureConnected : BlockPictureFree);
        DrawScaledPicture(BlockPicture(icon), std::trunc(x + w - 35 * z), std::trunc(y + row + 10 * z),
                          PackPinColour(PinTypeColour(pin.Kind())), 1.0f, z);
        // Right-aligned by its measured width: the name ends 10 units left of the pin picture,
        // whatever its length.
        if (!block.HasHeader()) Text(font, x + w - 45 * z - float(Width(font, pin.name)), y + row + 7 * z, pin.name);
        row = std::trunc(row + 30 * z);
    }
}

} // namespace

uint32_t BlockColour(const BlockEditor& block) {
    if (block.Kind() == BlockKindState) return 0x00FF44;
    const int32_t kind = block.config.InputCount() > 0 ? block.config.InputAt(0).Kind() : 0;
    const uint32_t colour = PackPinColour(PinTypeColour(kind));
    return colour == kWhite ? 0x999999 : colour;
}

void PaintBlock(BlockEditor& block, float z, int32_t px, int32_t py, TFreetypeFont* font, TFreetypeFont* symbols) {
    // Runs when the zoom differs from the one last painted, since text is measured in a font
    // loaded for the zoom.
    if (z != block.textScale) {
        if (block.widthFromText && font != nullptr && font->IsLoaded()) {
            const int32_t extra = block.Kind() == BlockKindGetMember ? 90 : 60;
            // Dividing by z brings the measured pixels back to unzoomed units, so z must not be
            // zero. A header 90 pixels wide at zoom 1.5 gives 60 + 60 = 120, or 150 for a member
            // read.
            block.width = int32_t(float(font->TextWidth(block.header)) / z + float(extra));
            // The output pins stand at the new right edge.
            if (block.editor != nullptr) block.editor->NoteChange();
        }
        block.textScale = z;
    }
    // Asked for after the measuring above, so that a width changed there can count in this same
    // painting.
    const BlockPoint size = block.GetSize();
    const float x = float(px);
    const float y = float(py);
    const float w = std::trunc(float(size.x) * z);
    const float h = std::trunc(float(size.y) * z);
    const float alpha = block.highlighted ? 0.6f : 0.5f;
    const uint32_t colour = BlockColour(block);
    const bool comment = block.Kind() == BlockKindComment;
    if (!comment) DrawNinePatch(BlockPicture(BlockPictureBody), kBodyCorners, {x, y, w, h}, kWhite, alpha, z);
    // Shared by the comment and selection frames. It starts 6 units outside the corner but is just
    // 5 units larger than the block: for x 100 and w 200 at zoom 1 it runs from 94 to 299.
    const FrameRect around{std::trunc(x - 6 * z), std::trunc(y - 6 * z), std::trunc(w + 5 * z), std::trunc(h + 5 * z)};
    if (comment) {
        // Keeps the low 24 bits, dropping whatever the stored colour has in its top byte.
        const uint32_t tint = uint32_t(block.config.color) & 0xFFFFFF;
        Fill(std::trunc(x - z), std::trunc(y - z), std::trunc(w - 5 * z), std::trunc(h - 5 * z), tint, 0.2f);
        DrawNinePatch(BlockPicture(BlockPictureSelect), kBodyCorners, around, tint, 0.5f, z);
        Text(font, x + 12 * z, y + 7 * z, block.config.funcName);
    } else if (!block.HasHeader()) {
        DrawNinePatch(BlockPicture(BlockPictureTitle), kTitleCorners, {x, y, w, std::trunc(30 * z)}, colour, alpha, z);
        Text(font, x + 12 * z, y + 7 * z, TitleOf(block));
    }
    // Black is the tint of a block without inputs, so the frame turns white for it.
    if (block.selected)
        DrawNinePatch(BlockPicture(BlockPictureSelect), kBodyCorners, around, colour == 0 ? kWhite : colour, 0.5f, z);
    const auto errors = BlockErrorMap().find(block.ObjectId());
    if (errors != BlockErrorMap().end() && !errors->second.empty()) {
        DrawNinePatch(BlockPicture(BlockPictureError), kBodyCorners, {x, y, w, h}, kWhite, alpha, z);
        // The gap of 10 is in screen pixels and does not grow with the zoom.
        Text(font, x, y + h + 10, errors->second.front());
    }
    // Comes after the frames, so that pins and literal boxes lie on top of them.
    PaintPins(block, z, x, y, w, font);
    if (HasAddButton(block.Kind()))
        Tinted(symbols, colour, x + std::trunc(w / 2) - 20 * z, y + h - 60 * z, "+");
    if (!block.HasHeader()) return;
    if (block.widthFromText) {
        // With an input present the header moves 20 units right to clear the first pin's picture.
        Tinted(font, kWhite, x + 10 * z + (block.config.InputCount() > 0 ? 20 * z : 0), y + 10 * z, block.header);
        return;
    }
    const double tw = Width(symbols, block.header);
    // The text starts 0.7 of its width left of the middle: with x 100, w 200 and a width of 40
    // that is 200 - 28 = 172.
    const double left = std::round(double(x) + std::trunc(double(w) / 2) - tw * 0.7);
    const int32_t line = symbols != nullptr ? symbols->GetLineHeight() : 0;
    Tinted(symbols, colour, float(left), y + std::trunc(h / 2) - float(line / 2), block.header);
}
