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

namespace {

constexpr float kIconPadding = 24;
constexpr uint32_t kHighlightGlyphs = 0x6666FF;
constexpr uint32_t kMatchBox = 0x1EE5;

void MakeReadOnly(DataProvider& provider) {
    provider.dragEnabled = false;
    provider.editable = false;
    provider.filtered = false;
}

const char* NameOf(const TObjectVector& items, int64_t index) {
    if (index < 0 || size_t(index) >= items.size()) return "";
    return items[size_t(index)].GetName().c_str();
}

// Room for the icon left of the row texts, and the icon's place.
bool PadForIcon(const DataProvider& provider) {
    ListBox* list = OwnerList(provider);
    if (list == nullptr) return false;
    list->paddingLeft = kIconPadding;
    return true;
}

void DrawIcon(const UiRect& row, const ItemStyle& style, const std::string& name) {
    Skin* skin = CurrentSkin();
    if (skin == nullptr || name.empty()) return;
    skin->DrawPicture(row.x - 20 + style.paddingLeft, row.y + style.paddingTop, name, 0xFFFFFF);
}

void DrawText(TFreetypeFont& font, float x, float y, const std::string& text, size_t from, size_t to,
              GLCharBuffer* cache = nullptr) {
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
    if (pane == nullptr || pane->GetParent() == nullptr) return true;
    auto top = int32_t(pane->y);
    auto left = int32_t(pane->x);
    pane->GetParent()->LocalToScreen(left, top, false);
    return row.y + row.height > float(top) && row.y < float(top) + pane->height;
}

// Ranges that cover no byte (an empty search) highlight nothing.
bool HighlightsSomething(const std::vector<MatchRange>& ranges) {
    for (const MatchRange& range : ranges)
        if (range.end > range.start) return true;
    return false;
}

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
    if (linked) DrawIcon(row, style, "condition-linked.png");
}

} // namespace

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
    if (!PadForIcon(*this)) return;
    if (index == markedIndex) DrawIcon(row, style, "play.png");
}

SearchableTesObjProvider::SearchableTesObjProvider() {
    MakeReadOnly(*this);
}

SearchableTesObjProvider::~SearchableTesObjProvider() {
    for (std::unique_ptr<GLCharBuffer>& cache : numberCaches)
        ReleaseTrackedBuffer(cache);
}

void SearchableTesObjProvider::DrawValueText(int64_t index, const TTesObjRef& value, const UiRect& row,
                                             ItemStyle& style) {
    if (style.font == nullptr) return;
    const float y = row.y + style.paddingTop;
    const std::string string = value.GetString(xn::ValueString).c_str();
    if (!string.empty()) {
        const float w = float(style.font->MeasureWidth(string.data(), string.data() + string.size()));
        DrawText(*style.font, row.x + row.width - w - 10, y, string, 0, string.size());
        return;
    }
    const std::string text = value.GetBool(xn::ValueRandom)
                                 ? std::string("R")
                                 : ValueNumberText(value.GetInt(xn::ValueInt), value.GetFloat(xn::ValueFloat));
    // Every frame draws every number: each row keeps its laid-out glyphs
    // until its text changes.
    while (numberCaches.size() <= size_t(index)) {
        numberCaches.push_back(NewTrackedBuffer());
        numberTexts.emplace_back();
    }
    GLCharBuffer& cache = *numberCaches[size_t(index)];
    if (numberTexts[size_t(index)] != text) {
        numberTexts[size_t(index)] = text;
        cache.count = 0;
    }
    DrawText(*style.font, row.x + row.width - 50, y, text, 0, text.size(), &cache);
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
    return index >= 0 && size_t(index) < items.size() ? items[size_t(index)] : TTesObjRef();
}

void SearchableTesObjProvider::NotifySelection(const TTesObjRef& object) {
    for (size_t i = 0; i < selectionCallbacks.size(); ++i) {
        const TTesObjRef copy = object;
        selectionCallbacks[i](copy);
    }
}

void SearchableTesObjProvider::OnSelectionChanged(const std::vector<uint64_t>& selection) {
    TTesObjRef object;
    if (selection.size() == 1) object = SelectedObject();
    NotifySelection(object);
}

void SearchableTesObjProvider::DrawItem(int64_t index, const UiRect& row, ItemStyle& style, bool hovered,
                                        bool selected, int32_t textX, int32_t textY, GLCharBuffer& textCache) {
    if (!RowInView(*this, row)) return;
    style.DrawBackground(true, hovered, selected, false, int32_t(index), row);
    TFreetypeFont* font = style.font;
    if (font == nullptr) return;
    const uint32_t background = style.effectiveBackgroundColor != kCssNoColor ? style.effectiveBackgroundColor
                                                                               : font->lcdBackground;
    font->lcdBackground = background;
    const uint32_t glyphs = font->colour;
    font->colour = style.GetTextColor() & 0xFFFFFF;
    if (index == currentIndex || markedIndices.count(int32_t(index)) != 0) font->colour = kHighlightGlyphs;
    const std::string text = GetItemText(index);
    if (size_t(index) >= matchRanges.size() || !HighlightsSomething(matchRanges[size_t(index)])) {
        DrawText(*font, float(textX), float(textY), text, 0, text.size(), &textCache);
        font->colour = glyphs;
        return;
    }
    float x = float(textX);
    size_t at = 0;
    TRenderer* renderer = GetRenderer();
    for (const MatchRange& range : matchRanges[size_t(index)]) {
        if (range.start < at || range.end > text.size() || range.end == range.start) continue;
        DrawText(*font, x, float(textY), text, at, range.start);
        x += float(font->MeasureWidth(text.data() + at, text.data() + range.start));
        const float matched = float(font->MeasureWidth(text.data() + range.start, text.data() + range.end));
        if (renderer != nullptr) renderer->FillRectF(kMatchBox, x, row.y, matched, row.height, 0.5f);
        font->lcdBackground = LerpColor(kMatchBox, background, 0.5f);
        DrawText(*font, x, float(textY), text, range.start, range.end);
        font->lcdBackground = background;
        x += matched;
        at = range.end;
    }
    DrawText(*font, x, float(textY), text, at, text.size());
    font->colour = glyphs;
}

void SearchableTesObjProvider::DrawItemOverlay(int64_t index, const UiRect& row, ItemStyle& style, bool, bool) {
    if (index < 0 || size_t(index) >= items.size() || !RowInView(*this, row)) return;
    const TTesObjRef& object = items[size_t(index)];
    const int32_t table = object.IsEmpty() ? -1 : object.GetRef().tableIndex;
    if (table == eConditions) {
        if (PadForIcon(*this)) DrawConditionIcons(object, row, style);
    } else if (table == eValues) {
        DrawValueText(index, object, row, style);
    }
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
    if (!PadForIcon(*this) || index < 0 || size_t(index) >= rows.size()) return;
    DrawIcon(row, style, rows[size_t(index)].icon);
}

void FilterObjectList(const TObjectVector& objects, SearchableTesObjProvider& provider, const TextBox* search) {
    if (ListBox* list = OwnerList(provider)) list->ClearItemState(-1);
    provider.items.clear();
    provider.matchRanges.clear();
    const std::string& text = search != nullptr ? search->GetText() : std::string();
    for (const TTesObjRef& object : objects) {
        const char* name = object.GetName().c_str();
        if (!text.empty() && !ContainsNoCase(name, text.c_str())) continue;
        provider.items.push_back(object);
        provider.matchRanges.emplace_back();
        FindMatchRanges(name, text, provider.matchRanges.back());
    }
}
