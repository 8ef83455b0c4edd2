// The script editor's frame, line numbers, marked lines, annotations,
// coloured text, gutter icons and the hint box. Only the display lines in
// view are drawn; lines above it only move the annotation cursor on.

#include "text/TFreetypeFont.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/ScriptEditor.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/UiDraw.h"

#include <algorithm>

namespace {

constexpr uint32_t kFrameColor = 0x111111;
constexpr uint32_t kLineNumberColor = 0xAAAAAA;
constexpr uint32_t kHintColor = 0xFFCC88;
constexpr int32_t kAnnotationBarHeight = 4;
constexpr int32_t kIconX = 5;
constexpr int32_t kIconMargin = 20;

// Keeps the low 24 bits of the skin's value; without a skin the colour is 0.
uint32_t ScriptColor(const char* name) {
    const Skin* skin = CurrentSkin();
    return skin != nullptr ? skin->GetStyleColor(name) & 0xFFFFFF : 0;
}

// Characters (not bytes) from begin to at: the font's colour regions count
// characters.
int32_t CharactersBetween(const std::string& text, uint64_t begin, uint64_t at) {
    int32_t count = 0;
    // UTF-8 continuation bytes have the top bits 10 and are not counted, so the two bytes of "é"
    // add one.
    for (uint64_t p = begin; p < at && p < text.size(); ++p)
        if ((static_cast<unsigned char>(text[p]) & 0xC0) != 0x80) ++count;
    return count;
}

} // namespace

// Paints from back to front: background, lines, caret and selection, children, then gutter icons
// and the hint, which therefore cover the children. The clip pushed at the start has to be popped
// at the end, so an early return between the two would leave it in place.
void ScriptEditor::Draw() {
    const UiPoint origin = DrawOrigin();
    const auto originX = int32_t(origin.x);
    const auto originY = int32_t(origin.y);
    PushClip();
    UiFillRect(originX, originY, int32_t(width), int32_t(height), ScriptColor("background"), 1.0f);
    UiOutlineRect(originX, originY, int32_t(width), int32_t(height), kFrameColor, 1.0f);
    // The editor's own scroll offset counts only when no scroll pane holds it.
    const int32_t offset = scrollPane ? 0 : scrollOffset;
    if (textFont != nullptr && textFont->IsLoaded()) {
        textFont->lcdBackground = ScriptColor("background");
        textFont->colour = ScriptColor("foreground");
        DrawLines(originX, originY, offset);
        DrawCaretAndSelection();
    }
    DrawChildren();
    if (textFont != nullptr && textFont->IsLoaded()) {
        DrawGutterIcons(originX, originY, offset);
        DrawHint(originX, originY, offset);
    }
    if (BaseContainer* root = GetBaseContainer()) root->PopClipRect();
}

void ScriptEditor::DrawLines(int32_t originX, int32_t originY, int32_t offset) {
    if (lines.empty() || displayLines.empty()) return;
    const int32_t h = LineHeight();
    const int32_t digitWidth = textFont->TextWidth("0");
    size_t annotation = 0;
    size_t region = 0;
    // No logical line has been entered yet. Since lines is not empty here, the first display line
    // always raises this to 0, which makes the later lookups by logical valid.
    int32_t logical = -1;
    int32_t y = offset + 2;
    for (const TextDisplayLine& line : displayLines) {
        const uint64_t lineEnd = line.start + line.length;
        const bool numbered =
            size_t(logical + 1) < lines.size() &&
            (logical == -1 || line.start >= lines[size_t(logical)].start + lines[size_t(logical)].length);
        // Counted before the visibility test, so that numbers stay right when the top of the text
        // is scrolled out of view.
        if (numbered) ++logical;
        // The row lies wholly above the view. The region cursor needs no step here, because
        // DrawLineText moves it past finished regions itself.
        if (y <= -h) {
            while (annotation < annotations.size() && annotations[annotation].end <= lineEnd)
                ++annotation;
            y += h;
            continue;
        }
        if (y >= int32_t(height)) break;
        const TextLine& logicalLine = lines[size_t(logical)];
        if (logicalLine.marked)
            UiFillRect(originX + gutterWidth, originY + y, int32_t(width) - gutterWidth, h, logicalLine.markColor,
                       1.0f);
        DrawAnnotationsOnLine(line, annotation, originX + gutterWidth, originY + y);
        if (numbered) {
            const std::string number = std::to_string(logical + 1);
            // The number is drawn by changing the font's own colour, so the foreground colour must
            // be put back before the line's text is drawn.
            const uint32_t saved = textFont->colour;
            textFont->colour = kLineNumberColor;
            // Right-aligned with one digit's width left free before the text. With digits 8 wide
            // and a gutter of 54, "12" starts at 54 - 8 × 3 = 30 and ends at 46.
            textFont->RenderString(float(originX + gutterWidth - digitWidth * int32_t(number.size() + 1)),
                                   float(originY + y), number, 1.0f, nullptr, true, nullptr, nullptr, 0, nullptr);
            textFont->colour = saved;
        }
        DrawLineText(line, region, originX + gutterWidth, originY + y);
        y += h;
    }
}

void ScriptEditor::DrawAnnotationsOnLine(const TextDisplayLine& line, size_t& cursor, int32_t x, int32_t y) {
    const uint64_t lineEnd = line.start + line.length;
    const int32_t h = LineHeight();
    const char* bytes = text.c_str();
    bool keep = false;
    // Relies on annotations ordered by start, since the loop stops at the first one that begins at
    // or after the line's end.
    for (size_t i = cursor; i < annotations.size(); ++i) {
        const TextAnnotation& a = annotations[i];
        if (a.start >= lineEnd) break;
        if (a.end > line.start) {
            const uint64_t from = std::clamp<uint64_t>(std::max(a.start, line.start), 0, text.size());
            const uint64_t to = std::clamp<uint64_t>(std::min(a.end, lineEnd), from, text.size());
            const int32_t left = textFont->MeasureWidth(bytes + line.start, bytes + from);
            const int32_t covered = textFont->MeasureWidth(bytes + from, bytes + to);
            if (a.style == 0)
                UiFillRect(x + left, y, covered, h, a.color, 1.0f);
            else
                UiFillRect(x + left, y + h - kAnnotationBarHeight, covered, kAnnotationBarHeight, a.color, 1.0f);
        }
        // One reaching past this line stays at the cursor for the next.
        if (a.end > lineEnd) keep = true;
        // The cursor moves only over finished annotations at its front. Once one reaches into the
        // next line, those after it are visited again there, and the test against line.start skips
        // the ones already past.
        if (!keep && i == cursor) ++cursor;
    }
}

void ScriptEditor::DrawLineText(const TextDisplayLine& line, size_t& regionCursor, int32_t x, int32_t y) {
    const uint64_t lineEnd = std::min<uint64_t>(line.start + line.length, text.size());
    // Lines are drawn in text order and regions are sorted, so a region that ends by this line's
    // start is not needed again in this pass.
    while (regionCursor < styleRegions.size() && styleRegions[regionCursor].end <= line.start)
        ++regionCursor;
    // One buffer reused by all calls to save allocations; its contents matter only until this call
    // returns.
    static std::vector<region> spans;
    spans.clear();
    for (size_t i = regionCursor; i < styleRegions.size() && styleRegions[i].start < lineEnd; ++i) {
        const StyleRegion& r = styleRegions[i];
        if (r.end <= line.start) continue;
        const uint64_t from = std::max(r.start, line.start);
        const uint64_t to = std::min(r.end, lineEnd);
        // Spans count characters from the line's start. In "é = 1" starting at byte 10, the "=" is
        // byte 13, yet its span is 2–3, because "é" takes two bytes.
        const int32_t start = CharactersBetween(text, line.start, from);
        spans.push_back({start, start + CharactersBetween(text, from, to), int32_t(r.color & 0xFFFFFF)});
    }
    const char* bytes = text.c_str();
    textFont->RenderString_i(float(x), float(y), bytes + line.start, bytes + lineEnd, 1.0f,
                             spans.empty() ? nullptr : &spans, 0, nullptr, true, nullptr, nullptr);
}

void ScriptEditor::DrawGutterIcons(int32_t originX, int32_t originY, int32_t offset) {
    Skin* skin = CurrentSkin();
    if (skin == nullptr) return;
    const int32_t h = LineHeight();
    for (const GutterEntry& entry : gutterEntries) {
        // Entries hold logical lines, so wrapped lines above an entry push its icon further down.
        const int32_t y = offset + DisplayLineOfLogical(entry.line) * h;
        // The margin keeps icons that are partly in view: with a height of 300, rows from -20 to
        // 320 are drawn.
        if (y < -kIconMargin || y > int32_t(height) + kIconMargin) continue;
        if (!entry.icon.empty()) skin->DrawPicture(float(originX + kIconX), float(originY + y), entry.icon, 0xffffff);
        // Drawn at the same place as the first icon, and so on top of it.
        if (!entry.secondIcon.empty())
            skin->DrawPicture(float(originX + kIconX), float(originY + y), entry.secondIcon, 0xffffff);
    }
}

void ScriptEditor::DrawHint(int32_t originX, int32_t originY, int32_t offset) {
    if (hintText.empty() || displayLines.empty()) return;
    const int32_t h = LineHeight();
    // The hint follows the first caret only, and carets must not be empty here.
    const uint64_t caret = carets.front().position;
    int32_t i = IndexedDisplayLine(caret);
    // A caret without a display line puts the hint at the last one.
    if (i < 0) i = int32_t(displayLines.size()) - 1;
    const TextDisplayLine& line = displayLines[size_t(i)];
    const char* bytes = text.c_str();
    // Keeps the measured stretch inside the chosen line, also when the caret was not found on it.
    const uint64_t upTo = std::clamp<uint64_t>(caret, line.start, std::min<uint64_t>(line.start + line.length, text.size()));
    const int32_t x = originX + gutterWidth + textFont->MeasureWidth(bytes + line.start, bytes + upTo);
    const int32_t y = originY + offset + (i + 1) * h;
    UiFillRect(x, y, textFont->TextWidth(hintText) + 10, h, kHintColor, 1.0f);
    textFont->RenderString(float(x), float(y), hintText, 1.0f, nullptr, true, nullptr, nullptr, 0, nullptr);
}
