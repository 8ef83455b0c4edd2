/*
 * Keeps a code editor's derived data in step with its text. A change of the whole text goes
 * through ResetText into RebuildLines, which picks the font, lets the language service parse,
 * rebuilds the lines, refreshes the function outline, sizes the gutter and, when highlight rules
 * exist, makes new style regions. Between rebuilds NotifyEdit shifts region and annotation bounds,
 * so that colours and marks stay on their text. Events pass the filter first, then the text box,
 * then the language service, while wheel events end in Zoom.
 */
#include "ui/toolkit/ScriptEditor.h"

#include "platform/wxString.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/FunctionDataProvider.h"
#include "ui/toolkit/LangInterface.h"
#include "ui/toolkit/RegexMatches.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/Skin.h"

#include <algorithm>

namespace {

constexpr int32_t kGutterMargin = 30;
constexpr uint32_t kLineFeedCharacter = 13;

// A bound after the edit position moves with the edit; a deletion never
// takes it below the position (bounds inside the removed range collapse
// onto it).
void ShiftBound(uint64_t& bound, int32_t position, int32_t delta) {
    // A bound exactly at the position stays. With a region 5–9, inserting two bytes at 5 gives
    // 5–11, while inserting them at 9 leaves 5–9. The signed casts keep a negative delta from
    // wrapping around.
    if (int64_t(bound) <= position) return;
    // With position 10 and delta -4, a bound of 20 becomes 16 and a bound of 12 becomes 10, not 8.
    bound = uint64_t(std::max<int64_t>(int64_t(bound) + delta, position));
}

} // namespace

void HighlightRule::Apply(const std::string& text, uint32_t color, std::vector<StyleRegion>& regions) const {
    // Matches arrive in text order, so the search for a place need not go back before the previous
    // insertion.
    size_t insertFrom = 0;
    ForEachMatch(pattern, text, [&](const MatchSlots& slot) {
        const StyleRegion found{uint64_t(slot[0]), uint64_t(slot[1]), color};
        // The strict comparison passes over equal starts. With regions starting at 0, 5 and 9, a
        // match at 5 goes in before the 9.
        auto at = std::find_if(regions.begin() + ptrdiff_t(insertFrom), regions.end(),
                               [&](const StyleRegion& r) { return r.start > found.start; });
        insertFrom = size_t(regions.insert(at, found) - regions.begin()) + 1;
    });
}

TFreetypeFont& ScriptEditorFont() {
    // Created on the first call and never deleted, so the reference stays valid even while static
    // objects are destroyed at exit.
    static auto* font = new TFreetypeFont;
    return *font;
}

std::string& ScriptEditorFontPath() {
    static std::string path;
    return path;
}

ScriptEditor::ScriptEditor() : outline(new FunctionDataProvider) {
    outline->editor = this;
    ignorePadding = true;
    multiLine = true;
    ScriptEditor::RebuildLines();
}

ScriptEditor::~ScriptEditor() {
    if (outline == nullptr) return;
    // The link back is cleared before the delete, so the outline has no editor to report to while
    // it is destroyed.
    outline->editor = nullptr;
    delete outline;
}

void ScriptEditor::ForgetOutline(const FunctionDataProvider* gone) {
    if (outline == gone) outline = nullptr;
}

void ScriptEditor::GoToOffset(uint64_t offset) {
    carets.assign(1, {offset, offset, offset, 0});
    // An offset outside the table, or one with a negative entry, still places the caret but does
    // not scroll.
    if (offset < offsetToDisplayLine.size() && offsetToDisplayLine[offset] >= 0)
        CenterLine(offsetToDisplayLine[offset]);
    RequestFocus();
    if (langInterface) langInterface->OnCursorMoved();
}

uint32_t ScriptEditor::CaretColor() const {
    const Skin* skin = CurrentSkin();
    return skin != nullptr ? skin->GetStyleColor("caret") : 0;
}

void ScriptEditor::Layout() {
    const int32_t h = LineHeight();
    if (scrollPane != nullptr) scrollPane->wheelStep = 3 * (lineHeight + h);
    Component::UpdateSize();
    minSize.width = kUnsetSize;
    // Counts display lines, so a wrapped line adds one row for each of its pieces.
    minSize.height = float(displayLines.size()) * float(h + lineHeight) + paddingTop + paddingBottom;
}

void ScriptEditor::NotifyEdit(int32_t position, int32_t delta) {
    for (StyleRegion& r : styleRegions) {
        ShiftBound(r.start, position, delta);
        ShiftBound(r.end, position, delta);
    }
    for (TextAnnotation& a : annotations) {
        ShiftBound(a.start, position, delta);
        ShiftBound(a.end, position, delta);
    }
    TextBox::NotifyEdit(position, delta);
}

TFreetypeFont* ScriptEditor::LinesFont() const {
    return ScriptEditorFont().IsLoaded() ? &ScriptEditorFont() : font;
}

void ScriptEditor::RebuildLines() {
    // Chosen anew on each rebuild, so an editor takes up the shared font at its first rebuild
    // after that font loads. It must come before UpdateGutterWidth, which measures with it.
    textFont = LinesFont();
    if (langInterface) langInterface->Parse();
    TextBox::RebuildLines();
    if (langInterface && langInterface->WantsFunctionOutline() && outline != nullptr)
        outline->SetEntries(ScanLuaOutline(text));
    UpdateGutterWidth();
    // Without rules the existing style regions stay as they are; with rules they are all replaced.
    if (highlightRules.empty()) return;
    styleRegions.clear();
    const Skin* skin = CurrentSkin();
    for (const HighlightRule& rule : highlightRules)
        rule.Apply(text, skin != nullptr ? skin->GetStyleColor(rule.colorName) : 0, styleRegions);
    RemoveOverlappingRegions();
}

// Needs regions ordered by start, as HighlightRule::Apply leaves them. The first of two
// overlapping regions wins: of 4–10 from an earlier rule and 4–6 from a later one, only 4–10 is
// kept.
void ScriptEditor::RemoveOverlappingRegions() {
    std::vector<StyleRegion> kept;
    for (const StyleRegion& r : styleRegions) {
        if (kept.empty() || r.start > kept.back().end) kept.push_back(r);
    }
    styleRegions = std::move(kept);
}

void ScriptEditor::UpdateGutterWidth() {
    std::string digits = "00";
    // Adds a digit each time the line count passes a power of ten: 10 lines measure "00", 11 to
    // 100 lines "000", 101 lines "0000".
    for (uint64_t power = 10; power < lines.size(); power *= 10)
        digits += '0';
    gutterWidth = (textFont != nullptr ? textFont->TextWidth(digits) : 0) + kGutterMargin;
}

void ScriptEditor::ResetText(const std::string& value) {
    if (scrollPane != nullptr) scrollPane->ScrollTo(-1, 0);
    if (langInterface) langInterface->Reset();
    annotations.clear();
    gutterEntries.clear();
    styleRegions.clear();
    text = value;
    RebuildLines();
    RebuildLines();
}

// Fills the first free slot among the line's entries. When both slots are taken, a further entry
// is made for the same line, and the stable sort keeps it after the older ones.
void ScriptEditor::AddLineIcon(int32_t line, const std::string& name) {
    for (GutterEntry& entry : gutterEntries) {
        if (entry.line != line) continue;
        if (entry.icon.empty()) {
            entry.icon = name;
            return;
        }
        if (entry.secondIcon.empty()) {
            entry.secondIcon = name;
            return;
        }
    }
    gutterEntries.push_back({line, name, ""});
    std::stable_sort(gutterEntries.begin(), gutterEntries.end(),
                     [](const GutterEntry& a, const GutterEntry& b) { return a.line < b.line; });
}

void ScriptEditor::RemoveGutterIcon(const std::string& name) {
    if (name.empty()) {
        gutterEntries.clear();
        return;
    }
    for (GutterEntry& entry : gutterEntries) {
        if (entry.icon == name) entry.icon.clear();
        if (entry.secondIcon == name) entry.secondIcon.clear();
    }
    // An entry that still has one icon stays, even if only its second slot is filled.
    std::erase_if(gutterEntries, [](const GutterEntry& e) { return e.icon.empty() && e.secondIcon.empty(); });
}

std::string ScriptEditor::AnnotationTextAt(float px, float py) {
    const uint64_t o = PositionAt(int32_t(px), int32_t(py));
    for (const TextAnnotation& a : annotations) {
        // The first annotation ending past the offset decides, so the list must be in text order.
        // With 5–9 and 20–25, offset 7 gives the first text; offset 12 reaches the second, which
        // starts later, and gives an empty string.
        if (a.end > o) return a.start <= o ? a.text : std::string();
    }
    return {};
}

bool ScriptEditor::Zoom(Event* event) {
    if (!event->ctrl) return false;
    const bool up = event->type == kEventWheelUp;
    // At a size limit nothing changes and fontSizeChanged is not called.
    if ((up && fontSize >= kMaxScriptFontSize) || (!up && fontSize <= kMinScriptFontSize)) return false;
    fontSize += up ? 1 : -1;
    if (fontSizeChanged) fontSizeChanged(fontSize);
    const Skin* skin = CurrentSkin();
    // The font is reloaded before ResetText, whose rebuild measures with it. Size 17 at a skin
    // scale of 1.5 loads at 25.5.
    if (!ScriptEditorFontPath().empty())
        ScriptEditorFont().Load(wxString::FromStdString(ScriptEditorFontPath()), 0xffffff, false, 0, false,
                                float(fontSize) * (skin != nullptr ? skin->GetScale() : 1.0f), 0, wxPoint(0, 0),
                                0);
    // Going through ResetText means that a zoom step also clears annotations and gutter icons.
    ResetText(std::string(text));
    SetNeedsLayout();
    return true;
}

bool ScriptEditor::HandleEvent(Event* event) {
    if (eventFilter && !eventFilter(event)) return false;
    // The text box acts first, so the service's callbacks below run after its handling; its result
    // is not used.
    TextBox::HandleEvent(event);
    switch (event->type) {
    case kEventKeyUp:
        if (langInterface && event->key == kKeyF1 + 10) langInterface->OnKeyUp();
        break;
    case kEventLeftUp:
        if (langInterface) langInterface->OnMouseUp();
        break;
    case kEventEnter:
        cursor = kCursorText;
        break;
    case kEventLeave:
        cursor = kCursorNone;
        break;
    case kEventText:
        if (langInterface)
            langInterface->OnChar(uint32_t(event->key) == '\n' ? kLineFeedCharacter : uint32_t(event->key));
        break;
    case kEventWheelUp:
    case kEventWheelDown:
        return Zoom(event);
    default:
        break;
    }
    // Caps the offset at 0, so the first line cannot sit lower than its unscrolled place. Wheel
    // events return before this.
    scrollOffset = std::min(scrollOffset, 0);
    return true;
}
