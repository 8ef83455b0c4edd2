/*
 * Cuts UTF-8 text into lines and draws them in a skin's font, for a plain label and for a row with
 * a second text at its right edge. A label's lines are byte ranges into its own string, so a
 * change of that string has to be followed by a new cut before drawing. SetText and UpdateSize
 * lead to WrapLines, which resolves the skin and cuts to the current width; Layout turns the line
 * count into a minimum height, and Draw renders line i through glyph buffer i. BoxesAtDrawOffset
 * repeats Draw's placement to report where the text falls.
 */
#include "ui/toolkit/Label.h"

#include "platform/Utf8.h"
#include "text/GLCharBuffer.h"
#include "text/TFreetypeFont.h"
#include "text/TextRun.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/CallableLists.h"
#include "ui/toolkit/TextsApart.h"
#include "ui/toolkit/ToolkitDrawing.h"
#include "ui/toolkit/TrackedSlots.h"
#include "ui/toolkit/UiDraw.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// One line from s; returns where the next one starts (text size at the end).
size_t CutLine(const std::string& text, size_t s, TFreetypeFont& font, bool wordWrap, int32_t available,
               std::vector<LabelLine>& lines) {
    const size_t size = text.size();
    // Starting at s means that a blank in the line's first byte is no break point, since the test
    // below asks for one after s.
    size_t p = s, lastBlank = s;
    int64_t sum = 0;
    bool overflow = false;
    for (;;) {
        const char b = p < size ? text[p] : '\0';
        if (b == '\n' || b == '\0') {
            // The last character may itself have gone over the width, and this branch is reached
            // before the width check below could see it.
            overflow = wordWrap && sum > available;
            break;
        }
        // Unwrapped text is cut at newlines and zero bytes alone, so nothing is measured and
        // stepping by bytes is enough: no byte of a multi-byte UTF-8 character equals either.
        if (!wordWrap) {
            if (IsBlank(b)) lastBlank = p;
            ++p;
            continue;
        }
        if (sum > available) {
            overflow = true;
            break;
        }
        if (IsBlank(b)) lastBlank = p;
        // Whole characters are measured; a sequence cut short by the end of the text is clamped so
        // that p stops at size.
        size_t n = size_t(Utf8LeadByteLength(static_cast<unsigned char>(b)));
        if (p + n > size) n = size - p;
        sum += font.MeasureWidth(text.data() + p, text.data() + p + n);
        p += n;
    }
    // With characters 10 wide and 35 available, "ab cdef" overflows after "ab c" (sum 40) and goes
    // back to the blank, so next is 3; "abcdef" has no blank and next is 4.
    size_t next = 0;
    if (!overflow) {
        next = p >= size ? size : p + 1; // past the newline
    } else if (lastBlank > s) {
        next = lastBlank + 1; // the blank stays on this line
    } else {
        next = p; // the overflowing character ends this line
    }
    lines.push_back({int64_t(s), int64_t(next - s)});
    return next;
}

} // namespace

// A line's length includes its newline or closing blank, so the ranges join up: "ab", a newline
// and "cd" give {0, 3} and {3, 2}. Empty text gives no line, which Layout counts as one.
void WrapTextLines(const std::string& text, TFreetypeFont& font, bool wordWrap, int32_t available,
                   std::vector<LabelLine>& lines) {
    lines.clear();
    if (text.empty()) return;
    size_t s = 0;
    for (;;) {
        const size_t next = CutLine(text, s, font, wordWrap, available, lines);
        if (lines.size() >= kMaxTextLines || next >= text.size()) break;
        // Without room for any character a line takes no byte and the same
        // start repeats until the line limit.
        s = next;
    }
    // A final newline opens one more, empty line that the loop never reaches: "ab" and a newline
    // give {0, 3} and {2, 0}. It is added even when the line limit ended the loop.
    if (text.back() == '\n') lines.push_back({int64_t(text.size()) - 1, 0});
}

// The byte at the cut is the first one left out. With a maximum of 500 and a three-byte character
// at 499 to 501, byte 500 is a continuation byte, so the cut moves back to 499.
int64_t CutToWholeCharacters(const std::string& text, int64_t offset, int64_t length, int64_t maximum) {
    if (length <= maximum) return length;
    int64_t cut = maximum;
    // Step back over continuation bytes to the lead byte of the cut
    // character, which then goes whole to the next draw (or none).
    while (cut > 0 && (static_cast<unsigned char>(text[size_t(offset + cut)]) & 0xC0) == 0x80)
        --cut;
    return cut;
}

void UseSkinTextColor(const CssSkinnedObject& skin, TFreetypeFont& font) {
    const uint32_t colour = skin.GetTextColor();
    font.previousColour = font.colour;
    if (colour != kSkinColorUnset) font.colour = colour & 0xFFFFFF;
}

// --- Label ---

Label::Label(std::string initial) : Component("label"), CssSkinnedObject(this), text(std::move(initial)) {
    // The height stays unset until Layout computes it from the lines.
    sizeHint = {10, float(font->GetLineHeight())};
    minSize = {float(TextWidth()), kUnsetSize};
    WrapLines();
}

Label::Label(std::string initial, const std::string& tooltip, const char* skinName)
    : Label(std::move(initial)) {
    SetSkinName(skinName);
    SetTooltip(tooltip);
}

Label::~Label() {
    for (std::unique_ptr<GLCharBuffer>& buffer : glyphBuffers)
        ReleaseTrackedBuffer(buffer);
}

// WrapLines comes before the measuring because it may put the text in capitals, which changes its
// width. The size set here covers one line without padding; Layout replaces it with the full one.
void Label::SetText(const std::string& newText) {
    text = newText;
    measured.width = -1;
    WrapLines();
    if (minSizeFixed) return;
    minSize = {float(TextWidth()), float(font->GetLineHeight())};
}

// A width of -1 marks the measurement as void. The font's revision is compared as well as its
// pointer, since the same font object can change its measures.
int32_t Label::TextWidth() {
    const bool stands = measured.width != -1 && measured.font == font &&
                        measured.revision == font->Revision() &&
                        measured.letterSpacing == font->letterSpacing;
    if (stands) return measured.width;
    measured = {font, font->Revision(), font->letterSpacing, font->TextWidth(text)};
    return measured.width;
}

// Takes unscaled pixels: 100 at a scale of 1.5 is kept as 150. Layout then uses this instead of
// the measured width.
void Label::SetTextWidth(int32_t pixels) {
    textWidth = int32_t(float(pixels) * UiScale());
}

void Label::WrapLines() {
    // The skin comes first, as the capitals setting, the paddings and the font used below depend
    // on it.
    ResolveSkin();
    if (face.uppercase != 0)
        for (char& c : text)
            if (c >= 'a' && c <= 'z') {
                // Changes the stored text itself, so GetText returns the capitals. Letters outside
                // a to z keep their bytes.
                c = char(c - 'a' + 'A');
                measured.width = -1;
            }
    if (width == 0) return;
    // The buffers hold glyphs of the lines about to be replaced, so they are emptied before the
    // new cut.
    for (std::unique_ptr<GLCharBuffer>& buffer : glyphBuffers)
        buffer->count = 0;
    const int32_t available = int32_t(width - paddingLeft - paddingRight);
    WrapTextLines(text, *font, wordWrap, available, lines);
}

void Label::Layout() {
    if (minSizeFixed) return;
    const float lineHeightPx = float(lineHeight + font->GetLineHeight());
    // An empty label still takes the height of one line. Three lines of a 16 pixel font with a
    // lineHeight of 4 and paddings of 5 need 20 * 3 + 10 = 70.
    const float count = lines.empty() ? 1.0f : float(lines.size());
    minSize.height = lineHeightPx * count + paddingTop + paddingBottom;
    const float textSize = textWidth != -1 ? float(textWidth) : float(TextWidth());
    minSize.width = textSize + paddingLeft + paddingRight;
}

void Label::Draw() {
    Tick();
    // Asked again at every draw, so the enabled state follows the condition. The function must be
    // set before the flag, as calling an empty std::function throws.
    if (hasEnableCondition) SetEnabled(enableCondition());
    ApplyInheritedTextColor(parent, *font, 0);
    // A label without click handlers never shows the hover look.
    const bool hovered = !clickHandlers.empty() && IsHovered();
    const UiPoint& offset = DrawOrigin();
    const UiRect rect{offset.x, offset.y, width, height};
    DrawBackground(enabled, hovered, false, false, -1, rect);
    DrawBackgroundAt(false, rect);
    UseSkinTextColor(*this, *font);
    // The list of buffers grows but does not shrink, so the indexing below holds after the text
    // loses lines.
    while (glyphBuffers.size() < lines.size())
        glyphBuffers.push_back(NewTrackedBuffer());
    if (!font->IsLoaded()) return;
    ClipScope clip(*this);
    if (clipsText && width < minSize.width && parent != nullptr) parent->PushClipRect(GetRect());
    const float step = float(font->GetLineHeight() + lineHeight);
    for (size_t i = 0; i < lines.size(); ++i) {
        const LabelLine& line = lines[i];
        // What lies beyond the limit in a line is not drawn at all.
        const int64_t drawn = CutToWholeCharacters(text, line.offset, line.length, kMaxDrawnBytes);
        const char* begin = text.data() + line.offset;
        font->RenderString_i(offset.x + paddingLeft, offset.y + paddingTop + float(i) * step, begin,
                             begin + drawn, 1.0f, nullptr, 0, glyphBuffers[i].get(), false, nullptr, nullptr);
    }
}

TextBoxes Label::BoxesAtDrawOffset() const {
    // The member's name hides the free function, hence the leading colons; without them the call
    // would look up this method.
    TextBoxes boxes = ::BoxesAtDrawOffset(*this, *this);
    if (font == nullptr || !font->IsLoaded()) return boxes;
    const UiPoint& offset = DrawOrigin();
    const float step = float(font->GetLineHeight() + lineHeight);
    for (size_t i = 0; i < lines.size(); ++i) {
        // The cut, the step and the paddings must stay equal to those in Draw, or the boxes leave
        // the text.
        const int64_t drawn = CutToWholeCharacters(text, lines[i].offset, lines[i].length, kMaxDrawnBytes);
        ScreenBox box;
        const std::string line = text.substr(size_t(lines[i].offset), size_t(drawn));
        if (!TextQuadBox(*font, offset.x + paddingLeft, offset.y + paddingTop + float(i) * step, line, box.data()))
            continue;
        // The first box seeds the union, so that the default values of an unset box do not stretch
        // it.
        if (!boxes.hasText) boxes.text = box;
        boxes.text = {std::min(boxes.text[0], box[0]), std::min(boxes.text[1], box[1]),
                      std::max(boxes.text[2], box[2]), std::max(boxes.text[3], box[3])};
        boxes.hasText = true;
    }
    return boxes;
}

bool Label::HandleEvent(Event* event) {
    TooltipHolder::HandleEvent(event);
    // A greyed entry is not offered: its click does nothing.
    if (event->type == kEventLeftUp && IsEnabledInTree()) RunCallables(clickHandlers);
    // Wheel events count as unhandled, though the tooltip has seen them.
    return event->type != kEventWheelUp && event->type != kEventWheelDown;
}

// --- LabelWithRightText ---

LabelWithRightText::LabelWithRightText(const std::string& left, const std::string& right)
    : Component("label"), CssSkinnedObject(this), leftText(left), rightText(right),
      leftBuffer(NewTrackedBuffer()), rightBuffer(NewTrackedBuffer()) {
    sizeHint = {10, float(font->GetLineHeight())};
    minSize = {float(font->TextWidth(leftText)), kUnsetSize};
}

LabelWithRightText::~LabelWithRightText() {
    ReleaseTrackedBuffer(leftBuffer);
    ReleaseTrackedBuffer(rightBuffer);
}

void LabelWithRightText::Layout() {
    if (minSizeFixed) return;
    minSize.height = float(lineHeight + font->GetLineHeight()) + paddingTop + paddingBottom;
    // Keeps at least 20 scaled pixels between the texts: widths of 60 and 40 at scale 1 need 120
    // plus padding.
    minSize.width = float(font->TextWidth(leftText) + font->TextWidth(rightText)) + 20 * UiScale() +
                    paddingLeft + paddingRight;
}

void LabelWithRightText::Draw() {
    Tick();
    if (hasEnableCondition) SetEnabled(enableCondition());
    ApplyInheritedTextColor(parent, *font, 0);
    const bool hovered = !clickHandlers.empty() && IsHovered();
    const UiPoint& offset = DrawOrigin();
    const UiRect rect{offset.x, offset.y, width, height};
    DrawBackground(enabled, hovered, false, false, -1, rect);
    DrawBackgroundAt(false, rect);
    if (!font->IsLoaded()) return;
    const float top = offset.y + paddingTop;
    font->RenderString(offset.x + paddingLeft, top, leftText, 1.0f, leftBuffer.get(), false, nullptr, nullptr,
                       0, nullptr);
    // Switched after the left text is drawn, so the skin's colour applies to the right one alone.
    font->previousColour = font->colour;
    if (GetColorProperty() != kSkinColorUnset) font->colour = GetColorProperty() & 0xFFFFFF;
    const float right = offset.x + width - float(font->TextWidth(rightText)) - paddingLeft;
    font->RenderString(right, top, rightText, 1.0f, rightBuffer.get(), false, nullptr, nullptr, 0, nullptr);
}

bool LabelWithRightText::HandleEvent(Event* event) {
    TooltipHolder::HandleEvent(event);
    // A greyed entry is not offered: its click does nothing.
    if (event->type == kEventLeftUp && IsEnabledInTree()) RunCallables(clickHandlers);
    return true;
}
