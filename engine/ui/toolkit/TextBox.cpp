#include "ui/toolkit/TextBox.h"

#include "platform/Clock.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/CallableLists.h"
#include "ui/toolkit/LangInterface.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/TextUtf8.h"
#include "ui/toolkit/UiScale.h"

#include <algorithm>
#include <array>

TextBox::TextBox() : Container("textbox"), CssSkinnedObject(this), textFont(font) {
    displayLines.push_back({0, 0, 0});
    lines.push_back({0, 0, 0, false});
    logicalToDisplayLine.push_back(0);
    carets.push_back({});
    sizeHint.width = 200;
    EnableDoubleClick();
    cursor = kCursorText;
    RestartBlink();
}

TextBox::~TextBox() = default;

Component* TextBox::FindComponentAt(float, float) {
    return this;
}

void TextBox::SetLangInterface(std::unique_ptr<LangInterface> service) {
    langInterface = std::move(service);
}

std::string TextBox::WordAt(int32_t px, int32_t py) {
    if (!langInterface) return {};
    return langInterface->WordAt(int32_t(PositionAt(px, py)));
}

void TextBox::SetText(const std::string& newText) {
    text = newText;
    RebuildLines();
}

void TextBox::SetMultiLine(bool on) {
    multiLine = on;
    if (on) singleLine = false;
    RebuildLines();
}

void TextBox::SetPreferredWidth(int32_t pixels) {
    preferredWidth = int32_t(float(pixels) * UiScale());
}

int32_t TextBox::LineHeight() const {
    return std::max(1, textFont ? textFont->GetLineHeight() : 1);
}

void TextBox::RestartBlink() {
    blinkStart = GetTicksMs();
}

int32_t TextBox::AvailableWidth() const {
    return int32_t(width - paddingLeft - float(gutterWidth) - paddingRight);
}

void TextBox::AppendDisplayLine(uint64_t start, uint64_t end) {
    const auto index = int32_t(displayLines.size());
    displayLines.push_back({start, end - start, int32_t(lines.size())});
    std::fill(offsetToDisplayLine.begin() + ptrdiff_t(start), offsetToDisplayLine.begin() + ptrdiff_t(end),
              index);
}

namespace {

// The advances of the ASCII characters in one font, measured once while
// the font stays the same: wrapping then adds table entries instead of
// measuring every byte. The control characters other than the tab and the
// line ends are left out: no font draws them, and asking for them at every
// first text box would report each one missing. A line holding one is
// measured character by character, as one with other characters is.
struct AsciiAdvances {
    const TFreetypeFont* font = nullptr;
    int32_t size = -1;
    int32_t spacing = 0;
    std::string path;
    std::array<int32_t, 128> width{};
    // By byte: the advance of a character wrapping adds straight from the
    // table, -1 for one it looks at on its own (a line end, a byte of a
    // longer sequence, a control character).
    std::array<int32_t, 256> run{};
};

bool InAdvanceTable(unsigned char c) {
    return (c >= 0x20 && c < 0x7f) || c == '\t' || c == '\n' || c == '\r';
}

const AsciiAdvances& AdvancesOf(TFreetypeFont& font) {
    static AsciiAdvances cached;
    if (cached.font == &font && cached.size == font.GetSize() && cached.spacing == font.letterSpacing &&
        cached.path == font.GetPath())
        return cached;
    cached.run.fill(-1);
    for (size_t c = 0; c < cached.width.size(); ++c) {
        const auto ch = char(c);
        const bool tabled = InAdvanceTable(static_cast<unsigned char>(c));
        cached.width[c] = tabled ? font.RunWidth(&ch, &ch + 1) : 0;
        if (tabled && ch != '\n') cached.run[c] = cached.width[c];
    }
    // An unloaded font measures nothing yet; ask again once it loads.
    cached.font = font.IsLoaded() ? &font : nullptr;
    cached.size = font.GetSize();
    cached.spacing = font.letterSpacing;
    cached.path = font.GetPath();
    return cached;
}

// The absolute offset of the first character of the line whose accumulated
// advance passes x; a line feed reached first, or the line's end, ends the
// search there.
uint64_t OffsetAtX(TFreetypeFont& font, const std::string& text, uint64_t start, uint64_t length, int32_t x) {
    const uint64_t end = start + length;
    if (x < 1) return start;
    const char* bytes = text.c_str();
    int32_t sum = 0;
    for (uint64_t p = start; p < end;) {
        if (bytes[p] == '\n') return p;
        const uint64_t n =
            std::min<uint64_t>(Utf8SequenceLength(static_cast<unsigned char>(bytes[p])), end - p);
        sum += font.RunWidth(bytes + p, bytes + p + n);
        if (sum > x) return p;
        p += n;
    }
    return end;
}

} // namespace

bool TextBox::LinesCurrent() const {
    const TFreetypeFont* laidOut = LinesFont();
    const LinesSource& made = linesSource;
    if (made.multiLine != multiLine || made.width != AvailableWidth() || made.font != laidOut || made.text != text)
        return false;
    return laidOut == nullptr || (made.fontSize == laidOut->GetSize() && made.letterSpacing == laidOut->letterSpacing &&
                                  made.fontPath == laidOut->GetPath());
}

void TextBox::RebuildLines() {
    textFont = LinesFont();
    const uint64_t length = text.size();
    // Every byte up to where the lines stop gets its display line below.
    offsetToDisplayLine.resize(length);
    logicalToDisplayLine.clear();
    lines.clear();
    displayLines.clear();
    const int32_t available = AvailableWidth();
    const char* bytes = text.c_str();
    const AsciiAdvances* ascii = textFont != nullptr ? &AdvancesOf(*textFont) : nullptr;
    auto isBreak = [&](uint64_t p) { return p >= length || bytes[p] == '\n' || bytes[p] == '\0'; };
    uint64_t q = 0;
    uint64_t logicalStart = 0;
    // Without a font nothing is taken from a table: every character is
    // measured on its own, as nothing.
    static const std::array<int32_t, 256> kNoTable = [] {
        std::array<int32_t, 256> none{};
        none.fill(-1);
        return none;
    }();
    const std::array<int32_t, 256>& run = ascii != nullptr ? ascii->run : kNoTable;
    while (q < length && displayLines.size() < kMaxDisplayLines) {
        uint64_t p = q;
        uint64_t blank = q;
        uint64_t last = 1;
        int64_t sum = 0;
        bool overflow = false;
        while (!multiLine && !isBreak(p))
            ++p;
        while (multiLine) {
            // A run of tabled characters adds their advances; the text's
            // terminating zero ends a run at the end.
            const uint64_t from = p;
            for (int32_t advance;
                 sum < available && (advance = run[static_cast<unsigned char>(bytes[p])]) >= 0; ++p) {
                if (bytes[p] == ' ' || bytes[p] == '\t') blank = p;
                sum += advance;
            }
            if (p > from) last = 1;
            if (isBreak(p)) break;
            if (sum > available) {
                overflow = true;
                break;
            }
            if (sum == available) {
                // Exactly full in the middle of a word: the word goes on to
                // the next line from the last blank, as one that overflows.
                overflow = bytes[p] != ' ' && bytes[p] != '\t' && blank > q;
                break;
            }
            const char c = bytes[p];
            if (c == ' ' || c == '\t') blank = p;
            const uint64_t n =
                std::min<uint64_t>(Utf8SequenceLength(static_cast<unsigned char>(c)), length - p);
            sum += textFont != nullptr ? textFont->RunWidth(bytes + p, bytes + p + n) : 0;
            last = n;
            p += n;
        }
        if (multiLine && isBreak(p) && sum > available) overflow = true;
        // Without room for one character (a box not laid out yet) the step
        // back would go before the line's start.
        if (overflow) p = blank > q ? blank : (p >= q + last ? p - last : q);
        const bool atBreak = p < length && (bytes[p] == '\n' || bytes[p] == '\0');
        if (p < length && (bytes[p] == '\t' || bytes[p] == '\n' || bytes[p] == ' ')) ++p;
        if (p <= q) p = q + 1;
        AppendDisplayLine(q, p);
        if (atBreak) {
            lines.push_back({logicalStart, p - logicalStart, 0, false});
            logicalToDisplayLine.push_back(int32_t(displayLines.size()) - 1);
            logicalStart = p;
        }
        q = p;
    }
    std::fill(offsetToDisplayLine.begin() + ptrdiff_t(q), offsetToDisplayLine.end(), -1);
    if (length == 0 || bytes[length - 1] == '\n') {
        displayLines.push_back({length, 0, int32_t(lines.size())});
        lines.push_back({length, 0, 0, false});
        logicalToDisplayLine.push_back(int32_t(displayLines.size()) - 1);
    } else if (logicalStart < length) {
        // The last line ends with the text rather than a break.
        lines.push_back({logicalStart, length - logicalStart, 0, false});
        logicalToDisplayLine.push_back(int32_t(displayLines.size()) - 1);
    }
    linesSource.text = text;
    linesSource.width = available;
    linesSource.font = textFont;
    linesSource.fontSize = textFont != nullptr ? textFont->GetSize() : -1;
    linesSource.letterSpacing = textFont != nullptr ? textFont->letterSpacing : 0;
    linesSource.fontPath = textFont != nullptr ? textFont->GetPath() : std::string();
    linesSource.multiLine = multiLine;
}

void TextBox::NotifyEdit(int32_t position, int32_t delta) {
    TextEdit edit;
    edit.removed = delta < 0;
    edit.position = position;
    edit.delta = delta;
    const size_t at = std::min(size_t(std::max(position, 0)), text.size());
    const size_t count = std::min(size_t(delta < 0 ? -int64_t(delta) : delta), text.size() - at);
    edit.text = text.substr(at, count);
    RunCallables(editListeners, &edit);
}

void TextBox::Layout() {
    if (scrollPane) scrollPane->wheelStep = int32_t(lineHeight) + LineHeight();
    // A single line's height is known before the box is placed: measured
    // only when placed, a box shown anew would share out its column's
    // space on its first frame and move everything below it on the next.
    if (multiLine || minSizeFixed) return;
    ResolveSkins();
    if (FollowsSkinFont() && font) textFont = font;
    MeasureSingleLine();
}

void TextBox::MeasureSingleLine() {
    const float preferred = preferredWidth == int32_t(kUnsetSize) ? sizeHint.width : float(preferredWidth);
    sizeHint.width = preferred;
    minSize.width = preferred;
    sizeHint.height = std::max(float(LineHeight()) + paddingBottom + paddingTop, float(minHeight));
    minSize.height = sizeHint.height;
}

void TextBox::UpdateSize() {
    Container::UpdateSize();
    selectionStyle.SetParent(this);
    selectionStyle.UpdateSize();
    if (selectionStyle.face.color != CssNoColor) selectionColor = selectionStyle.face.color & 0xFFFFFF;
    selectionOpacity = selectionStyle.face.opacity;
    if (minSizeFixed) {
        if (multiLine && !LinesCurrent()) RebuildLines();
        return;
    }
    if (!multiLine) {
        MeasureSingleLine();
        return;
    }
    if (!LinesCurrent()) RebuildLines();
    minSize.width = preferredWidth == int32_t(kUnsetSize) ? sizeHint.width : float(preferredWidth);
    minSize.height =
        float(displayLines.size()) * (float(LineHeight()) + float(lineHeight)) + paddingTop + paddingBottom;
}

template <class Line> static int32_t LineHolding(const std::vector<Line>& list, uint64_t offset) {
    // Lines are sorted by start and do not overlap: only the last one that
    // starts at or before offset can hold it.
    auto it = std::upper_bound(list.begin(), list.end(), offset,
                               [](uint64_t value, const Line& line) { return value < line.start; });
    if (it != list.begin() && offset < (it - 1)->start + (it - 1)->length)
        return int32_t(it - 1 - list.begin());
    return list.empty() ? 0 : int32_t(list.size()) - 1;
}

int32_t TextBox::LogicalLineAt(uint64_t offset) const {
    return LineHolding(lines, offset);
}

int32_t TextBox::DisplayLineAt(uint64_t offset) const {
    return LineHolding(displayLines, offset);
}

int32_t TextBox::IndexedDisplayLine(uint64_t offset) const {
    return offset < offsetToDisplayLine.size() ? offsetToDisplayLine[offset] : -1;
}

int32_t TextBox::DisplayLineOfLogical(int32_t logical) const {
    if (logical < 0 || size_t(logical) >= logicalToDisplayLine.size()) return 0;
    return logicalToDisplayLine[size_t(logical)];
}

int32_t TextBox::GetCaretLine() const {
    return std::max(0, IndexedDisplayLine(carets.front().position));
}

void TextBox::ApplyScroll(int32_t offset) {
    scrollOffset = std::min(offset, 0);
    if (scrollPane) scrollPane->ScrollTo(-1, -scrollOffset);
}

void TextBox::CenterLine(int32_t line) {
    const int32_t h = LineHeight();
    ApplyScroll((int32_t(height * 0.5f) / h - line) * h);
}

void TextBox::EnsureLineVisible(int32_t line) {
    const int32_t h = LineHeight();
    // Inside a pane the pane's viewport is what shows.
    const float viewHeight = scrollPane ? scrollPane->height : height;
    int32_t current = scrollOffset;
    if (scrollPane) {
        int32_t px = 0, py = 0;
        scrollPane->GetScrollOffset(px, py);
        current = -py;
    }
    const int32_t top = -line * h;
    const int32_t bottom = (int32_t(viewHeight) / h) * h + top - 2 * h;
    ApplyScroll(std::min(std::max(std::min(current, bottom), top), 0));
}

void TextBox::ScrollToCaretLine() {
    const uint64_t position = carets.front().position;
    const int32_t line = IndexedDisplayLine(position);
    if (line >= 0) {
        EnsureLineVisible(line);
    } else if (position == text.size()) {
        EnsureLineVisible(int32_t(displayLines.size()) - 1);
    }
}

void TextBox::SetLineMark(int32_t logical, uint32_t color) {
    if (logical < 0 || size_t(logical) >= lines.size()) return;
    lines[size_t(logical)].markColor = color;
    lines[size_t(logical)].marked = true;
}

void TextBox::ClearLineMarks() {
    for (TextLine& line : lines) {
        line.markColor = 0;
        line.marked = false;
    }
}

size_t TextBox::PositionAt(int32_t px, int32_t py) {
    if (displayLines.empty()) return 0;
    const int32_t h = LineHeight();
    const int32_t padTop = ignorePadding ? 0 : int32_t(paddingTop);
    const int32_t padLeft = ignorePadding ? 0 : int32_t(paddingLeft);
    const int32_t y = py - padTop - (scrollPane ? 0 : scrollOffset);
    const int32_t x = px - gutterWidth - padLeft;
    const size_t index = std::min(size_t(std::max(y, 0) / h), displayLines.size() - 1);
    const TextDisplayLine& line = displayLines[index];
    if (!textFont) return size_t(line.start);
    return size_t(OffsetAtX(*textFont, text, line.start, line.length, x));
}
