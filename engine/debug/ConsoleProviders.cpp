/*
 * Supplies the console's list boxes with their rows and paints them: recorded script errors, game
 * objects and sounds. A list asks its provider for the row count and texts, reports selections to
 * it and lets it draw, while the provider finds its list again through OwnerList, which can be
 * null. FilterObjectList fills a searchable provider's items and their match ranges together,
 * index by index, and DrawItem relies on that pairing to highlight what was found. Object rows
 * that carry a value get it drawn at the right edge, from glyph buffers kept for each row.
 */
#include "debug/ConsoleProviders.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/schema/TSCondition.h"
#include "debug/LuaExceptions.h"
#include "text/GLCharBuffer.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/CssFace.h"
#include "ui/toolkit/ItemStyle.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/TrackedSlots.h"
#include "render/renderer/TRenderer.h"
#include "ui/toolkit/UiDraw.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float kIconPadding = 24;
constexpr uint32_t kHighlightGlyphs = 0x6666FF;
constexpr uint32_t kMatchBox = 0x1EE5;

void MakeReadOnly(DataProvider& provider) {
    provider.dragEnabled = false;
    provider.editable = false;
    provider.filtered = false;
}

// An index out of range gives an empty string and not null, so callers can build a std::string
// from the result.
const char* NameOf(const TObjectVector& items, int64_t index) {
    if (index < 0 || size_t(index) >= items.size()) return "";
    return items[size_t(index)].GetName().c_str();
}

// Room for the icon left of the row texts, and the icon's place.
bool PadForIcon(const DataProvider& provider) {
    // The padding is set while drawing because a provider is created before its list and has no
    // owner in its constructor.
    ListBox* list = OwnerList(provider);
    if (list == nullptr) return false;
    list->paddingLeft = kIconPadding;
    return true;
}

void DrawIcon(const UiRect& row, const ItemStyle& style, const std::string& name) {
    Skin* skin = CurrentSkin();
    if (skin == nullptr || name.empty()) return;
    // The picture starts 20 left of the padded edge: with a left padding of 24 that is row.x + 4.
    skin->DrawPicture(row.x - 20 + style.paddingLeft, row.y + style.paddingTop, name, 0xFFFFFF);
}

void DrawText(TFreetypeFont& font, float x, float y, const std::string& text, size_t from, size_t to,
              GLCharBuffer* cache = nullptr) {
    // The bounds are byte offsets into the text. An empty piece draws nothing, so DrawMatches need
    // not test for a match at the very start or end of a name.
    if (to <= from) return;
    font.RenderString_i(x, y, text.data() + from, text.data() + to, 1.0f, nullptr, 0, cache, true, nullptr,
                        nullptr);
}

// Whether any of the row shows in the scroll pane around the list: a long
// list is as tall as all its rows, and the ones scrolled out of view need
// no drawing.
bool RowInView(const DataProvider& provider, const UiRect& row) {
    const ListBox* list = OwnerList(provider);
    const ScrollPane* pane = list != nullptr ? list->GetScrollPane() : nullptr;
    // Without a pane, or with one that is not placed yet, there is nothing to clip against and the
    // row counts as visible.
    if (pane == nullptr || pane->GetParent() == nullptr) return true;
    // The pane's position is relative to its parent, so the parent converts it. The call changes
    // both coordinates in place; only the top is used afterwards.
    auto top = int32_t(pane->y);
    auto left = int32_t(pane->x);
    pane->GetParent()->LocalToScreen(left, top, false);
    // Touching an edge is not enough. For a pane from 100 to 300, a row of height 20 at 80 is
    // skipped, at 81 drawn, at 299 drawn and at 300 skipped.
    return row.y + row.height > float(top) && row.y < float(top) + pane->height;
}

// Ranges that cover no byte (an empty search) highlight nothing.
bool HighlightsSomething(const std::vector<MatchRange>& ranges) {
    for (const MatchRange& range : ranges)
        if (range.end > range.start) return true;
    return false;
}

bool IsPlainAscii(const std::string& text) {
    for (const char c : text)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

// The number or text at a value row's right and where it starts.
ValueTail ValueTailOf(const TTesObjRef& value, const UiRect& row, TFreetypeFont& font) {
    ValueTail tail;
    tail.text = value.GetString(xn::ValueString).c_str();
    // A text wins over the number and is right-aligned with a margin of 10: in a row from 0 to
    // 200, a text 60 wide starts at 130. Numbers and the "R" of a random value start at a fixed 50
    // from the right edge, here 150, and so line up between rows.
    if (!tail.text.empty()) {
        tail.x = row.x + row.width - float(font.MeasureWidth(tail.text.data(), tail.text.data() + tail.text.size())) -
                 10;
        return tail;
    }
    tail.text = value.GetBool(xn::ValueRandom) ? std::string("R")
                                                : ValueNumberText(value.GetInt(xn::ValueInt), value.GetFloat(xn::ValueFloat));
    tail.x = row.x + row.width - 50;
    return tail;
}

// A variable condition shows its stored value; any other is evaluated each time its row is drawn,
// which the caller limits to rows in view.
void DrawConditionIcons(const TTesObjRef& condition, const UiRect& row, const ItemStyle& style) {
    bool value = false;
    bool linked = false;
    if (condition.GetBool(xn::ConditionIsVariable)) {
        value = condition.GetBool(xn::ConditionValue);
    } else {
        value = TSCondition(condition).Evaluate();
        linked = true;
    }
    DrawIcon(row, style, value ? "condition-true.png" : "condition-false.png");
    // Drawn second, at the same place, so that it lies over the true or false picture.
    if (linked) DrawIcon(row, style, "condition-linked.png");
}

} // namespace

// Null when the provider has no owner yet or the owner is not a list box; callers must test for
// it.
ListBox* OwnerList(const DataProvider& provider) {
    return dynamic_cast<ListBox*>(provider.GetOwner());
}

ExceptionsProvider::ExceptionsProvider() {
    MakeReadOnly(*this);
}

uint64_t ExceptionsProvider::GetCount(bool) {
    return LuaExceptions().size();
}

const char* ExceptionsProvider::GetItemText(int64_t index) {
    if (index < 0 || size_t(index) >= LuaExceptions().size()) return "";
    return LuaExceptions()[size_t(index)].message.c_str();
}

void ExceptionsProvider::OnSelectionChanged(const std::vector<uint64_t>& selection) {
    // An index of -1 arrives as the largest unsigned value, and the cast turns it back. Neither it
    // nor an empty selection reaches the callbacks, so the panes keep what they show. Of several
    // selected rows the first counts.
    if (selection.empty() || int64_t(selection.front()) == -1) return;
    for (size_t i = 0; i < selectionCallbacks.size(); ++i)
        selectionCallbacks[i](int32_t(selection.front()));
}

TesObjProvider::TesObjProvider() {
    MakeReadOnly(*this);
}

uint64_t TesObjProvider::GetCount(bool) {
    return items.size();
}

const char* TesObjProvider::GetItemText(int64_t index) {
    return NameOf(items, index);
}

void TesObjProvider::DrawItemOverlay(int64_t index, const UiRect& row, ItemStyle& style, bool, bool) {
    // The room is made before the mark is looked at, so the texts do not shift when a row becomes
    // marked.
    if (!PadForIcon(*this)) return;
    if (index == markedIndex) DrawIcon(row, style, "play.png");
}

SearchableTesObjProvider::SearchableTesObjProvider() {
    MakeReadOnly(*this);
}

// The buffers were made by NewTrackedBuffer, so each is handed to ReleaseTrackedBuffer and not
// simply left to its unique_ptr.
SearchableTesObjProvider::~SearchableTesObjProvider() {
    for (std::unique_ptr<GLCharBuffer>& cache : glyphCaches)
        ReleaseTrackedBuffer(cache);
}

// Gives the row's glyph buffer, emptied when the key differs from the one it was filled for; the
// key must therefore hold whatever changes the layout. The index must not be negative, since the
// cast would make it huge; both callers run only after ValueAt has accepted it. The result refers
// to the buffer itself, not to the vector's slot, so it stays valid when the vector grows.
GLCharBuffer& SearchableTesObjProvider::RowGlyphs(int64_t index, const std::string& key) {
    while (glyphCaches.size() <= size_t(index)) {
        glyphCaches.push_back(NewTrackedBuffer());
        glyphKeys.emplace_back();
    }
    GLCharBuffer& cache = *glyphCaches[size_t(index)];
    if (glyphKeys[size_t(index)] != key) {
        glyphKeys[size_t(index)] = key;
        // A count of zero marks the buffer as empty, so the next draw lays the text out again.
        cache.count = 0;
    }
    return cache;
}

void SearchableTesObjProvider::DrawValueTail(int64_t index, const ValueTail& tail, float y, TFreetypeFont& font) {
    // Uses the same buffer as DrawValueRow under a different key, so a row that changes between
    // the two ways of drawing is laid out again.
    DrawText(font, tail.x, y, tail.text, 0, tail.text.size(), &RowGlyphs(index, tail.text));
}

// One layout for the name and the number: the blank between them is
// stretched to the number's place, so a value row costs one draw like a
// plain row. Rows whose name needs more than a plain left-to-right layout
// draw the two apart.
bool SearchableTesObjProvider::DrawValueRow(int64_t index, const std::string& name, const ValueTail& tail,
                                            float textX, float y, TFreetypeFont& font) {
    // False means that nothing has been drawn yet, and DrawItem then draws name and value
    // separately.
    if (!IsPlainAscii(name)) return false;
    std::vector<int32_t> advances;
    advances.reserve(name.size() + 1);
    int32_t nameWidth = 0;
    for (const char c : name) {
        advances.push_back(font.GetGlyph(uint32_t(uint8_t(c))).advance + font.letterSpacing);
        nameWidth += advances.back();
    }
    // The blank takes up whatever is left between the name's end and the value's place. With the
    // name at 10 and 80 wide and the value at 150, it is 150 - 10 - 80 = 60 wide. For a name too
    // long for the gap it turns negative, which pulls the value back to its place.
    advances.push_back(int32_t(std::floor(tail.x) - std::floor(textX)) - nameWidth);
    const std::string row = name + ' ' + tail.text;
    // The blank's width belongs to the key: when the list gets wider, the text stays the same but
    // the value moves, and the glyphs must be laid out again.
    const std::string key = row + '\n' + std::to_string(advances.back());
    font.RenderString_i(textX, y, row.data(), row.data() + row.size(), 1.0f, nullptr, 0, &RowGlyphs(index, key),
                        true, nullptr, &advances);
    return true;
}

uint64_t SearchableTesObjProvider::GetCount(bool) {
    return items.size();
}

const char* SearchableTesObjProvider::GetItemText(int64_t index) {
    return NameOf(items, index);
}

TTesObjRef SearchableTesObjProvider::SelectedObject() const {
    ListBox* list = OwnerList(*this);
    if (list == nullptr) return TTesObjRef();
    const int64_t index = list->GetSelection();
    // Checked against the items because the list can hold an index from before they were replaced.
    return index >= 0 && size_t(index) < items.size() ? items[size_t(index)] : TTesObjRef();
}

void SearchableTesObjProvider::NotifySelection(const TTesObjRef& object) {
    for (size_t i = 0; i < selectionCallbacks.size(); ++i) {
        const TTesObjRef copy = object;
        selectionCallbacks[i](copy);
    }
}

// Exactly one selected row passes its object on. No row or several pass an empty one, and the
// callbacks still run, so dependent lists can react to the loss of a selection.
void SearchableTesObjProvider::OnSelectionChanged(const std::vector<uint64_t>& selection) {
    TTesObjRef object;
    if (selection.size() == 1) object = SelectedObject();
    NotifySelection(object);
}

void SearchableTesObjProvider::DrawItem(int64_t index, const UiRect& row, ItemStyle& style, bool hovered,
                                        bool selected, int32_t textX, int32_t textY, GLCharBuffer& textCache) {
    // Tested before anything is drawn or measured, so in a long list the rows out of view cost
    // almost nothing.
    if (!RowInView(*this, row)) return;
    style.DrawBackground(true, hovered, selected, false, int32_t(index), row);
    TFreetypeFont* font = style.font;
    if (font == nullptr) return;
    // A style without a background colour leaves the font's present one in force.
    const uint32_t background = style.effectiveBackgroundColor != CssNoColor ? style.effectiveBackgroundColor
                                                                               : font->lcdBackground;
    font->lcdBackground = background;
    // The font is shared with other drawing, so its colour is saved here and must be put back on
    // each way out below.
    const uint32_t glyphs = font->colour;
    font->colour = style.GetTextColor() & 0xFFFFFF;
    // Two kinds of mark look alike: the single current row that MarkCurrent sets, and the set of
    // rows that the Interfaces tab fills.
    const bool marked = index == currentIndex || markedIndices.count(int32_t(index)) != 0;
    if (marked) font->colour = kHighlightGlyphs;
    const std::string text = GetItemText(index);
    const bool highlighted = size_t(index) < matchRanges.size() && HighlightsSomething(matchRanges[size_t(index)]);
    const TTesObjRef* value = ValueAt(index);
    // A row without a value ends here. Its whole text can use the list's own glyph cache; a
    // highlighted one is drawn in pieces and without a cache.
    if (value == nullptr) {
        if (highlighted)
            DrawMatches(index, text, float(textX), float(textY), row, *font, background);
        else
            DrawText(*font, float(textX), float(textY), text, 0, text.size(), &textCache);
        font->colour = glyphs;
        return;
    }
    const ValueTail tail = ValueTailOf(*value, row, *font);
    // A marked name has its own colour; the value beside it keeps the row's.
    if (!highlighted && !marked && DrawValueRow(index, text, tail, float(textX), float(textY), *font)) {
        font->colour = glyphs;
        return;
    }
    if (highlighted)
        DrawMatches(index, text, float(textX), float(textY), row, *font, background);
    else
        DrawText(*font, float(textX), float(textY), text, 0, text.size(), &textCache);
    font->colour = glyphs;
    DrawValueTail(index, tail, float(textY), *font);
}

// Null means that the row has no value to show. Otherwise the pointer leads into items and is good
// only until they change.
const TTesObjRef* SearchableTesObjProvider::ValueAt(int64_t index) const {
    if (index < 0 || size_t(index) >= items.size()) return nullptr;
    const TTesObjRef& object = items[size_t(index)];
    if (object.IsEmpty() || object.GetRef().tableIndex != eValues) return nullptr;
    return &object;
}

// Draws the name in pieces from left to right, with x moving on by each piece's width. For "Red
// Door" and the range 4 to 6 it draws "Red ", then the box with "Do" on it, then "or".
void SearchableTesObjProvider::DrawMatches(int64_t index, const std::string& text, float x, float y,
                                           const UiRect& row, TFreetypeFont& font, uint32_t background) {
    size_t at = 0;
    TRenderer* renderer = GetRenderer();
    for (const MatchRange& range : matchRanges[size_t(index)]) {
        // Ranges that are empty, overlap the part already drawn or run past the text are skipped;
        // their characters come out with the next plain piece.
        if (range.start < at || range.end > text.size() || range.end == range.start) continue;
        DrawText(font, x, y, text, at, range.start);
        x += float(font.MeasureWidth(text.data() + at, text.data() + range.start));
        const float matched = float(font.MeasureWidth(text.data() + range.start, text.data() + range.end));
        if (renderer != nullptr) renderer->FillRectF(kMatchBox, x, row.y, matched, row.height, 0.5f);
        // The font's background becomes the same half-and-half mix as the box just painted, so the
        // 0.5 in both calls must agree. It is set back after the match for the plain text that
        // follows.
        font.lcdBackground = LerpColor(kMatchBox, background, 0.5f);
        DrawText(font, x, y, text, range.start, range.end);
        font.lcdBackground = background;
        x += matched;
        at = range.end;
    }
    DrawText(font, x, y, text, at, text.size());
}

void SearchableTesObjProvider::DrawItemOverlay(int64_t index, const UiRect& row, ItemStyle& style, bool, bool) {
    if (index < 0 || size_t(index) >= items.size() || !RowInView(*this, row)) return;
    const TTesObjRef& object = items[size_t(index)];
    // Padding comes last in the test, so lists without conditions keep their texts at the left
    // edge.
    if (!object.IsEmpty() && object.GetRef().tableIndex == eConditions && PadForIcon(*this))
        DrawConditionIcons(object, row, style);
}

SoundDataProvider::SoundDataProvider() {
    MakeReadOnly(*this);
}

uint64_t SoundDataProvider::GetCount(bool) {
    return rows.size();
}

const char* SoundDataProvider::GetItemText(int64_t index) {
    if (index < 0 || size_t(index) >= rows.size()) return "";
    return rows[size_t(index)].text.c_str();
}

void SoundDataProvider::DrawItemOverlay(int64_t index, const UiRect& row, ItemStyle& style, bool, bool) {
    // The padding is set for each sound row, with or without an icon, so the texts stay aligned;
    // DrawIcon skips an empty name.
    if (!PadForIcon(*this) || index < 0 || size_t(index) >= rows.size()) return;
    DrawIcon(row, style, rows[size_t(index)].icon);
}

void FilterObjectList(const TObjectVector& objects, SearchableTesObjProvider& provider, const TextBox* search) {
    // The list keeps its row state by index, and after the refill the same index can stand for
    // another object, so the state is cleared first.
    if (ListBox* list = OwnerList(provider)) list->ClearItemState(-1);
    provider.items.clear();
    provider.matchRanges.clear();
    // The conditional yields a temporary string in both cases, and the reference keeps it alive to
    // the end of the function.
    const std::string& text = search != nullptr ? search->GetText() : std::string();
    for (const TTesObjRef& object : objects) {
        const char* name = object.GetName().c_str();
        if (!text.empty() && !ContainsNoCase(name, text.c_str())) continue;
        provider.items.push_back(object);
        // Each kept object gets its range list, even an empty one, so both vectors share their
        // indexes. Of Door, Key and Indoor the search "door" keeps Door as row 0 and Indoor as row
        // 1, each with its ranges at the same index.
        provider.matchRanges.emplace_back();
        FindMatchRanges(name, text, provider.matchRanges.back());
    }
}
