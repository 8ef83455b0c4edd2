// The box's background, its display lines, the placeholder, the selection
// and the blinking caret.

#include "platform/Clock.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/CallableLists.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/RedrawRequests.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/TextLines.h"
#include "ui/toolkit/UiDraw.h"

#include <algorithm>
#include <vector>

namespace {

// Paints the box in layers each frame: background, display lines, placeholder, then selection and
// carets, and last the draw listeners. Everything is placed from the draw origin plus gutter,
// padding and, when no scroll pane encloses the box, its own scroll offset. Selection and caret
// positions come from measuring the text between a display line's start and a byte offset, so the
// display lines must match the text. Blinking keeps itself going: drawing the carets requests the
// redraw for their next change of look.
constexpr uint64_t kBlinkPeriodMs = 1000;
constexpr uint64_t kBlinkOnMs = 499;

} // namespace

bool TextBox::CaretBlinkOn(UiRect carets) {
    // A new period starts only once the old one has passed, so a box drawn again after a long
    // pause begins with its carets showing.
    if (GetTicksMs() - blinkStart > kBlinkPeriodMs) RestartBlink();
    const uint64_t since = GetTicksMs() - blinkStart;
    // The caret's next change of look is the next drawing it needs, of the
    // carets alone: of the whole box, a long script's page drew hundreds of
    // thousands of pixels twice a second.
    RectIntersect(carets, ShownArea());
    // At 200 ms into the period the carets show and the next change is 500 - 200 = 300 ms away; at
    // 700 ms they are dark and it is 1001 - 700 = 301 ms away, just past the period so that the
    // restart above triggers.
    RequestAreaRedraw(carets, uint32_t(since <= kBlinkOnMs ? kBlinkOnMs + 1 - since : kBlinkPeriodMs + 1 - since));
    return IsEnabledInTree() && since <= kBlinkOnMs;
}

void TextBox::Draw() {
    Tick();
    if (enabledWhen) SetEnabled(enabledWhen());
    const UiPoint origin = DrawOrigin();
    DrawBackground(IsEnabledInTree(), false, false, HasFocus(), -1, {origin.x, origin.y, width, height});
    // Nothing can be measured without a loaded font, but the listeners still run. This return
    // comes before PushClip, so it has no clip to pop.
    if (textFont == nullptr || !textFont->IsLoaded()) {
        RunCallables(drawListeners);
        return;
    }
    PushClip();
    UseSkinTextColor(*this, *textFont);
    const int32_t h = LineHeight();
    const float left = origin.x + float(gutterWidth) + paddingLeft;
    // An enclosing scroll pane moves the whole box, so adding scrollOffset as well would shift the
    // text twice.
    const float top = origin.y + paddingTop + float(scrollPane ? 0 : scrollOffset) + 2;
    const char* bytes = text.c_str();
    for (size_t k = 0; k < displayLines.size(); ++k) {
        const TextDisplayLine& line = displayLines[k];
        // A long line is drawn up to a whole character near the limit.
        const int64_t drawn = CutToWholeCharacters(text, int64_t(line.start), int64_t(line.length),
                                                   int64_t(kMaxDrawnLineBytes));
        textFont->RenderString_i(left, top + float(k) * float(h), bytes + line.start,
                                 bytes + line.start + drawn, 1.0f, nullptr, 0, nullptr, true, nullptr,
                                 nullptr);
    }
    if (!HasFocus() && text.empty() && !placeholder.empty())
        textFont->RenderString(left, origin.y + paddingTop, placeholder, 1.0f, nullptr, true, nullptr,
                               nullptr, 0, nullptr);
    DrawCaretAndSelection();
    RunCallables(drawListeners);
    // Undoes the PushClip above; the listeners run before it and so draw inside the box's clip.
    if (BaseContainer* root = GetBaseContainer()) root->PopClipRect();
}

void TextBox::DrawSelectionOnLines(const TextCaret& caret, int32_t originX, int32_t originY) {
    // The ends are ordered in locals, so a drag in progress keeps its own start and end.
    const uint64_t s = std::min(caret.selectionStart, caret.selectionEnd);
    const uint64_t e = std::max(caret.selectionStart, caret.selectionEnd);
    const int32_t i0 = DisplayLineAt(s);
    const int32_t i1 = DisplayLineAt(e);
    const int32_t h = LineHeight();
    const char* bytes = text.c_str();
    for (int32_t j = i0; j <= i1; ++j) {
        const TextDisplayLine& line = displayLines[size_t(j)];
        const uint64_t lineEnd = std::min<uint64_t>(line.start + line.length, text.size());
        auto widthTo = [&](uint64_t offset) {
            offset = std::clamp(offset, line.start, lineEnd);
            return textFont->MeasureWidth(bytes + line.start, bytes + offset);
        };
        // For a selection of 3 to 12 over lines starting at 0, 5 and 10, the first bar runs from
        // offset 3 to that line's end, the second covers its whole line and the third runs from
        // the line's left edge to offset 12.
        const int32_t x0 = j == i0 ? widthTo(s) : 0;
        const int32_t x1 = j == i1 ? widthTo(e) : widthTo(lineEnd);
        UiFillRect(originX + x0, originY + j * h, x1 - x0, h, selectionColor, selectionOpacity);
    }
}

void TextBox::DrawCaretAndSelection() {
    if (!HasFocus() || textFont == nullptr) return;
    const UiPoint origin = DrawOrigin();
    const int32_t px = ignorePadding ? 0 : int32_t(paddingLeft);
    const int32_t py = ignorePadding ? 0 : int32_t(paddingTop);
    const int32_t offset = scrollPane ? 0 : scrollOffset;
    const int32_t originX = int32_t(origin.x) + gutterWidth + px;
    const int32_t originY = int32_t(origin.y) + offset + py;
    const int32_t h = LineHeight();
    // With no display line to measure against, a steady caret is drawn at the text origin.
    if (displayLines.empty()) {
        UiOutlineRect(originX, originY, 1, h, CaretColor(), 1.0f);
        return;
    }
    // Two passes: all caret places are gathered first, because the blink needs one area bounding
    // them all before the first is drawn.
    const char* bytes = text.c_str();
    std::vector<UiPoint> at;
    at.reserve(carets.size());
    UiRect area;
    for (const TextCaret& caret : carets) {
        const int32_t i = DisplayLineAt(caret.position);
        const TextDisplayLine& line = displayLines[size_t(i)];
        // A caret beyond a replaced text measures no further than its line.
        const uint64_t end = std::min<uint64_t>({caret.position, line.start + line.length, text.size()});
        const int32_t x = textFont->MeasureWidth(bytes + line.start, bytes + std::max(end, line.start));
        at.push_back({float(originX + x), float(originY + i * h)});
        // A pixel either side: the outline may reach into its neighbours.
        const UiRect caretRect{at.back().x - 1, at.back().y - 1, 3, float(h) + 2};
        area = at.size() == 1 ? caretRect : RectBounds(area, caretRect);
    }
    const bool blinkOn = CaretBlinkOn(area);
    for (size_t k = 0; k < carets.size(); ++k) {
        if (blinkOn) UiOutlineRect(int32_t(at[k].x), int32_t(at[k].y), 1, h, CaretColor(), 1.0f);
        const TextCaret& caret = carets[k];
        // Outside the blink test, so the selection stays visible while the caret is dark.
        if (caret.selectionStart != caret.selectionEnd) DrawSelectionOnLines(caret, originX, originY);
    }
}
