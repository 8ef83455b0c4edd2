// What the list's rows say and show: texts, folder rows that hide the rows
// below them, the search with its highlighted matches, and the state icons.

#include "objectlists/TesObjListCtrl.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/FieldValue.h"
#include "objectlists/FoldRegistry.h"
#include "objectlists/SearchHighlight.h"
#include "render/renderer/TRenderer.h"
#include "text/GLCharBuffer.h"
#include "text/TFreetypeFont.h"
#include "text/TextLanguages.h"
#include "ui/toolkit/CssFace.h"
#include "ui/toolkit/ItemStyle.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/TextFitting.h"
#include "ui/toolkit/TextLines.h"
#include "ui/toolkit/UiScale.h"

#include <algorithm>
#include <cctype>

namespace {

// Applies to rows without a highlight entry; DrawRowText draws a row that has one to the end of
// its text.
constexpr size_t kDrawnRowBytes = 100;
// The width of a value's number at the right of its row.
constexpr float kValueColumn = 50;
// The lowest byte is red and the highest is blue: 0x5D is the blue 93, 0xFF the green 255 and 0x00
// the red.
constexpr uint32_t kTextComplete = 0x5DFF00;    // red 0, green 255, blue 93
constexpr uint32_t kTextMissing = 0x006FFF;     // red 255, green 111, blue 0

// Works byte by byte, so the result is as long as the input and an offset found in it also fits
// the original text. The cast matters because tolower is undefined for negative char values.
std::string LowerAscii(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Every occurrence of the needle, case ignored, each search going on after
// the end of the one before.
std::vector<ListHighlight> FindMatches(const std::string& haystack, const std::string& needle) {
    std::vector<ListHighlight> found;
    // An empty needle would be found again at the same place for ever, since the search moves on
    // by the needle's length. As an example of the offsets, "an" in "Banana" gives {1, 3} and {3,
    // 5}, while "aa" in "aaa" gives {0, 2} alone.
    if (needle.empty()) return found;
    const std::string hay = LowerAscii(haystack);
    const std::string pin = LowerAscii(needle);
    for (size_t at = hay.find(pin); at != std::string::npos; at = hay.find(pin, at + pin.size()))
        found.push_back({at, at + pin.size()});
    return found;
}

const char* IconName(const char* svg, const char* png) {
    return UiScale() != 1.0f ? svg : png;
}

void DrawSkinIcon(float x, float y, const char* name) {
    if (Skin* skin = CurrentSkin()) skin->DrawPicture(x, y, name, 0xFFFFFF);
}

void DrawPlainText(TFreetypeFont& font, float x, float y, const std::string& text, size_t from, size_t to,
                   GLCharBuffer* cache) {
    // Callers may pass an empty range, as DrawRowText does for the gap between two touching
    // matches or the tail after a match at the very end.
    if (to <= from) return;
    font.RenderString_i(x, y, text.data() + from, text.data() + to, 1.0f, nullptr, 0, cache, true, nullptr, nullptr);
}

} // namespace

uint64_t TesObjListCtrl::GetCount(bool visibleOnly) {
    if (visibleOnly && matchCount != 0) return uint64_t(matchCount);
    return items.size();
}

// Returns false and leaves out untouched when the row has no object or is not a text.
// CompareLanguageText relies on this: its string starts empty and stays so for such rows. An empty
// language is looked up under the id -2.
bool TesObjListCtrl::TextOf(int64_t row, const TTesObjRef& language, std::string& out) const {
    const TTesObjRef object = GetObjectAt(row);
    if (object.IsEmpty() || object.GetRef().tableIndex != eTexts) return false;
    const int32_t id = language.IsEmpty() ? -2 : language.GetRef().objectId;
    out = GetTextEntryForLanguage(object, id).text.c_str();
    return true;
}

std::string TesObjListCtrl::CurrentLanguageText(int64_t row) const {
    const TTesObjRef object = GetObjectAt(row);
    if (object.IsEmpty() || object.GetRef().tableIndex != eTexts) return std::string();
    return GetTextEntryForLanguage(object, GetCurrentLanguage()).text.c_str();
}

std::string TesObjListCtrl::CompareLanguageText(int64_t row) const {
    std::string text;
    TextOf(row, compareLanguage, text);
    return text;
}

// In text mode the pointer leads into itemTextBuffer, which the next call overwrites, so a caller
// that needs the text for longer has to copy it. When rowLabels is filled it must hold a label for
// each item, as only items is checked for the range.
const char* TesObjListCtrl::GetItemText(int64_t index) {
    if (index < 0 || size_t(index) >= items.size() || items[size_t(index)].IsNull()) return "";
    const TTesObjRef& object = items[size_t(index)];
    if (textMode) {
        // ApplySearch marks the rows whose hit lies in the compare language; showing that text
        // here keeps the highlight offsets and the drawn words in step.
        const auto marked = matchedInCompareLanguage.find(index);
        itemTextBuffer = marked != matchedInCompareLanguage.end() && marked->second ? CompareLanguageText(index)
                                                                                  : CurrentLanguageText(index);
        // A row has room for one line: the text's first (a stored text
        // breaks its lines with "<br/>").
        itemTextBuffer = itemTextBuffer.substr(
            0, std::min(itemTextBuffer.find_first_of("\r\n"), itemTextBuffer.find("<br/>")));
        return itemTextBuffer.c_str();
    }
    if (!rowLabels.empty()) return rowLabels[size_t(index)].c_str();
    return object.GetName().c_str();
}

bool TesObjListCtrl::GameActionsList() const {
    return !parentObject.IsEmpty() && parentField == xn::GameActions;
}

bool TesObjListCtrl::NameIsFolder(int64_t row) const {
    return row >= 0 && size_t(row) < dashRows.size() && dashRows[size_t(row)] != 0;
}

// A list of game actions has no folder rows, whatever dashRows says, so nothing in it folds or is
// drawn as a folder.
bool TesObjListCtrl::IsFolderRow(int64_t row) const {
    return !GameActionsList() && NameIsFolder(row);
}

// The binary search needs collapsedRows in ascending order. OnItemEvent inserts at the lower bound
// and RebuildCollapsedRows appends in row order, which keeps it so.
bool TesObjListCtrl::IsRowCollapsed(int64_t row) const {
    return std::binary_search(collapsedRows.begin(), collapsedRows.end(), row);
}

// Takes the folding state from one row to the next, so rows have to be passed in order from 0.
// hiddenLevel is -1 while rows show, else the level of the folder hiding them. Example: a
// collapsed folder sets folderLevel to 1 and hiddenLevel to 1; a plain row after it changes
// nothing and stays hidden; the next open folder meets the equal level and resets hiddenLevel to
// -1.
void TesObjListCtrl::StepFolderPass(int64_t row) {
    const bool folder = NameIsFolder(row);
    if (folder) folderLevel = 1;
    if (collapsedRows.empty()) {
        if (hiddenLevel > folderLevel || (hiddenLevel == folderLevel && folder)) hiddenLevel = -1;
        return;
    }
    if (IsRowCollapsed(row) && (hiddenLevel == -1 || hiddenLevel == folderLevel))
        hiddenLevel = folderLevel;
    else if (hiddenLevel > folderLevel || (hiddenLevel == folderLevel && folder))
        hiddenLevel = -1;
}

void TesObjListCtrl::PrepareItem(int64_t index) {
    if (GameActionsList()) {
        folderLevel = 0;
        hiddenLevel = -1;
        lastPreparedIndex = index;
        return;
    }
    // The state is valid for the row right after the last one prepared. On any other jump it is
    // rebuilt from row 0, which costs a pass over all rows before this one; preparing rows in
    // ascending order avoids that.
    if (index != lastPreparedIndex + 1 || index == 0) {
        folderLevel = 0;
        hiddenLevel = -1;
        for (int64_t k = 0; k < index && size_t(k) < items.size(); ++k)
            StepFolderPass(k);
    }
    if (index >= 0 && size_t(index) < items.size()) StepFolderPass(index);
    lastPreparedIndex = index;
}

// Reads the folding state PrepareItem left behind, so PrepareItem must have been called for this
// same row just before. Folder rows show even when a search does not match them. Once
// searchVisible has entries, a row without one counts as hidden.
bool TesObjListCtrl::IsItemVisible(int64_t index) {
    if (hiddenLevel == -1 && searchVisible.empty()) return true;
    if (IsFolderRow(index)) return true;
    if (hiddenLevel != -1) return false;
    const auto found = searchVisible.find(index);
    return found != searchVisible.end() && found->second;
}

// Handles clicks on a folder row's arrow; the event carries the row number in amount. Returning
// false leaves the event to the caller, which happens for plain rows and for points right of the
// arrow. With folderLevel 1 and a scale of 1 that limit is x = 25.
bool TesObjListCtrl::OnItemEvent(Event* event) {
    const int64_t row = event->amount;
    if (row < 0) return false;
    for (int64_t k = 0; k < row; ++k)
        PrepareItem(k);
    if (size_t(row) >= items.size() || !IsFolderRow(row)) return false;
    if (float(event->x) >= float(folderLevel) * 5 + 20 * UiScale()) return false;
    // These events over the arrow are claimed without folding, so that one click, with its press
    // and release, toggles the folder once.
    if (event->type == kEventDoubleClick || event->type == kEventMove || event->type == kEventLeftUp) return true;
    const TObjectId& id = items[size_t(row)].GetRef();
    const auto at = std::lower_bound(collapsedRows.begin(), collapsedRows.end(), row);
    // Each change is made twice: collapsedRows goes by row number and serves the drawing, while
    // the registry goes by table and object id and so still fits after rows have moved.
    if (at != collapsedRows.end() && *at == row) {
        collapsedRows.erase(at);
        FoldRegistry::Erase(id.tableIndex, id.objectId);
    } else {
        collapsedRows.insert(at, row);
        FoldRegistry::Insert(id.tableIndex, id.objectId);
    }
    // With -2 the expected next row is -1, which matches no real row, so the next PrepareItem
    // starts over with the new folding.
    lastPreparedIndex = -2;
    SetNeedsLayout();
    return true;
}

// Must run again whenever items or dashRows change, and after dashRows is filled: the row numbers
// kept here would otherwise point at other rows. Folded ids in the registry that are not folder
// rows in this list are passed over.
void TesObjListCtrl::RebuildCollapsedRows() {
    collapsedRows.clear();
    lastPreparedIndex = -2;
    for (size_t row = 0; row < items.size(); ++row) {
        const TObjectId& id = items[row].GetRef();
        if (IsFolderRow(int64_t(row)) && FoldRegistry::Contains(id.tableIndex, id.objectId))
            collapsedRows.push_back(int64_t(row));
    }
}

const std::vector<ListHighlight>* TesObjListCtrl::RowHighlights(int64_t row) const {
    const auto found = highlights.find(row);
    return found == highlights.end() ? nullptr : &found->second;
}

void TesObjListCtrl::SetSearchText(const std::string& text) {
    searchText = text;
    searchVisible.clear();
    matchedInCompareLanguage.clear();
    highlights.clear();
    matchCount = 0;
    ClearItemState(-1);
    if (!text.empty() && scrollPane != nullptr) scrollPane->ScrollTo(0, 0);
    ApplySearch();
    SetNeedsLayout();
}

// Works out which rows show, what is highlighted and the two counts handed to onSearchCounts. It
// resets its results first, so it can be run again after items, languages or onlyMissing change.
void TesObjListCtrl::ApplySearch() {
    searchVisible.clear();
    matchedInCompareLanguage.clear();
    highlights.clear();
    matchCount = 0;
    lastPreparedIndex = -2;
    int32_t lacking = 0;
    const bool texts = !items.empty() && !items.front().IsEmpty() && items.front().GetRef().tableIndex == eTexts;
    if (searchText.empty()) {
        // Without a search a text list still hides texts that are empty in the current language.
        // Say one text lacks a translation, a second has one and a third is empty: matchCount is 2
        // and lacking 1, and with onlyMissing set the first alone shows. For other tables
        // searchVisible stays empty, which shows every row.
        if (texts) {
            for (size_t b = 0; b < items.size(); ++b) {
                const bool present = !CurrentLanguageText(int64_t(b)).empty();
                const bool lacks = CompareLanguageText(int64_t(b)).empty();
                searchVisible[int64_t(b)] = present && (!onlyMissing || lacks);
                if (present) ++matchCount;
                if (present && lacks) ++lacking;
            }
        }
        if (onSearchCounts) onSearchCounts(matchCount, lacking);
        return;
    }
    // A search that starts with a digit can also find a text by its id, so "12" finds text 12 even
    // if neither language contains those digits. Otherwise number is 0, which the test for at
    // least 1 rejects.
    const int32_t number = std::isdigit(static_cast<unsigned char>(searchText[0])) ? ParseDecimal(searchText.c_str()) : 0;
    for (size_t c = 0; c < items.size(); ++c) {
        const auto row = int64_t(c);
        const TTesObjRef& object = items[c];
        if (object.IsEmpty()) continue;
        bool matched = false;
        std::string matchedText;
        if (object.GetRef().tableIndex == eTexts) {
            const std::string current = CurrentLanguageText(row);
            const std::string compared = CompareLanguageText(row);
            if (!FindMatches(current, searchText).empty()) {
                matched = true;
                matchedText = current;
            } else if (!FindMatches(compared, searchText).empty()) {
                matched = true;
                matchedText = compared;
                matchedInCompareLanguage[row] = true;
            } else {
                matched = number >= 1 && number == object.GetRef().objectId;
            }
            // Counted among the matches only: the filter's label reads as
            // how many of the texts found still lack a translation.
            const bool lacks = compared.empty();
            if (matched && lacks) ++lacking;
            searchVisible[row] = matched && (!onlyMissing || lacks);
        } else {
            // The name decides the match, but the highlight offsets are taken from the text the
            // row shows, which may be a label of its own.
            matchedText = GetItemText(row);
            matched = !FindMatches(object.GetName().c_str(), searchText).empty();
            searchVisible[row] = matched;
        }
        if (!matched) continue;
        ++matchCount;
        // A text found by its id leaves matchedText empty and so gets an empty list. DrawRowText
        // then takes its path for matched rows and draws the text without a mark.
        highlights[row] = FindMatches(matchedText, searchText);
    }
    if (onSearchCounts) onSearchCounts(matchCount, lacking);
}

// Rows without highlights are cut, shortened to room and drawn through the text cache. Matched
// rows are drawn piece by piece without the cache, since each piece may have its own colour. For
// "Open door" with a match at {5, 9} that is the plain part 0 to 5, the marked part 5 to 9 and an
// empty tail.
void TesObjListCtrl::DrawRowText(int64_t index, const std::string& text, size_t from, float x, float y, float room,
                                 ItemStyle& style, GLCharBuffer& textCache) {
    TFreetypeFont* font = style.font;
    if (font == nullptr) return;
    const uint32_t textColour = style.GetTextColor() & 0xFFFFFF;
    font->colour = textColour;
    const std::vector<ListHighlight>* ranges = RowHighlights(index);
    if (ranges == nullptr) {
        // Long texts are cut on a whole character.
        const auto drawn = size_t(CutToWholeCharacters(text, int64_t(from), int64_t(text.size() - from),
                                                       int64_t(kDrawnRowBytes)));
        const std::string shown = text.substr(from, drawn);
        const std::string fitted = ElidedText(*font, shown, room);
        // A row wider than the list ends in an ellipsis; its own layout is
        // kept for the whole text.
        if (fitted != shown)
            DrawPlainText(*font, x, y, fitted, 0, fitted.size(), nullptr);
        else
            DrawPlainText(*font, x, y, text, from, from + drawn, &textCache);
        return;
    }
    TRenderer* renderer = GetRenderer();
    size_t at = from;
    for (const ListHighlight& range : *ranges) {
        // Offsets in a text row come from the whole text while the row shows its first line, so a
        // range may lie past the end. A folder row starts at 1, so a match on its first character
        // is dropped as well.
        if (range.start < at || range.end > text.size() || range.end <= range.start) continue;
        DrawPlainText(*font, x, y, text, at, range.start, nullptr);
        x += float(font->MeasureWidth(text.data() + at, text.data() + range.start));
        const auto width = float(font->MeasureWidth(text.data() + range.start, text.data() + range.end));
        // The mark is filled before its words are drawn, otherwise it would cover them.
        if (renderer != nullptr) renderer->FillRectF(kSearchHighlight, x, y, width, float(font->GetLineHeight()), kSearchHighlightOpacity);
        font->colour = LerpColor(kSearchHighlight, textColour, 0.5f);
        DrawPlainText(*font, x, y, text, range.start, range.end, nullptr);
        font->colour = textColour;
        x += width;
        at = range.end;
    }
    DrawPlainText(*font, x, y, text, at, text.size(), nullptr);
}

void TesObjListCtrl::DrawItem(int64_t index, const UiRect& row, ItemStyle& style, bool hovered, bool selected,
                              int32_t textX, int32_t textY, GLCharBuffer& textCache) {
    // OverlayWidth indexes items without a check of its own and relies on this one.
    if (index < 0 || size_t(index) >= items.size()) return;
    const std::string text = GetItemText(index);
    const float scale = UiScale();
    const float right = row.x + row.width - OverlayWidth(index);
    if (!IsFolderRow(index)) {
        style.DrawBackground(true, hovered, selected, false, int32_t(index), row);
        const float x = float(textX) + TextRowIndent(index, style);
        DrawRowText(index, text, 0, x, float(textY), right - x, style, textCache);
        return;
    }
    style.DrawBackground(true, false, true, false, int32_t(index), row);
    DrawSkinIcon(row.width + float(textX) - 25 * scale, float(textY) - 1, IconName("folder.svg", "folder.png"));
    DrawSkinIcon(float(textX) - 1 + float(folderLevel) * 5, float(textY) + 2 * scale,
                 IsRowCollapsed(index) ? "treeclosed.png" : "treeopen.png");
    // Drawing starts at 1 to leave out the first character of a folder's name. The room is reduced
    // by 25 for the folder picture at the right and by 15 for the arrow at the left, both scaled.
    DrawRowText(index, text, 1, float(textX) + 15 * scale, float(textY), right - 25 * scale - float(textX) - 15 * scale,
                style, textCache);
}

// What the overlay draws at the row's right end, which its text stays
// clear of: an object's picture and component marks, an action's disabled
// mark, a value's number.
float TesObjListCtrl::OverlayWidth(int64_t index) const {
    const TTesObjRef& object = items[size_t(index)];
    if (object.IsEmpty()) return 0;
    const float scale = UiScale();
    switch (object.GetRef().tableIndex) {
    case eObjects:
        // Must agree with the icons in DrawItemOverlay. An object with both a sprite and
        // components takes 40 at a scale of 1 and 60 at 1.5.
        return 20 * scale * float(int(!object.GetLink(xn::ObjectSprite).IsEmpty()) +
                                  int(object.GetListCount(xn::ObjectComponents) > 0));
    case eActions:
        return object.GetBool(xn::ActionDisabled) ? 20 * scale : 0;
    case eValues:
        return kValueColumn;
    default:
        return 0;
    }
}

// A text row's words start right of its status square and id, which the
// overlay draws at the row's start: a column as wide as five digits, wider
// only for the row whose id needs more.
float TesObjListCtrl::TextRowIndent(int64_t index, ItemStyle& style) const {
    const TTesObjRef object = GetObjectAt(index);
    if (object.IsEmpty() || object.GetRef().tableIndex != eTexts || style.font == nullptr) return 0;
    const std::string id = std::to_string(object.GetRef().objectId);
    const std::string column = id.size() > 5 ? id : std::string("00000");
    return 26 * UiScale() + float(style.font->MeasureWidth(column.data(), column.data() + column.size()));
}

void TesObjListCtrl::DrawItemOverlay(int64_t index, const UiRect& row, ItemStyle& style, bool, bool) {
    if (index < 0 || size_t(index) >= items.size()) return;
    const TTesObjRef& object = items[size_t(index)];
    if (object.IsEmpty()) return;
    const float scale = UiScale();
    const float right = row.x + row.width;
    const float y = row.y + style.paddingTop;
    switch (object.GetRef().tableIndex) {
    case eObjects: {
        // The icons fill from the right: the component mark takes the outer place when there is no
        // sprite, and moves 20 to the left, times the scale, when there is one.
        float iconX = right - 20 * scale;
        if (!object.GetLink(xn::ObjectSprite).IsEmpty()) {
            DrawSkinIcon(iconX, y, IconName("has_image.svg", "has_image.png"));
            iconX -= 20 * scale;
        }
        if (object.GetListCount(xn::ObjectComponents) > 0)
            DrawSkinIcon(iconX, y, IconName("has_comp.svg", "has_comp.png"));
        break;
    }
    case eActions:
        if (object.GetBool(xn::ActionDisabled)) DrawSkinIcon(right - 20 * scale, y, "disabled.png");
        break;
    case eConditions: {
        // Condition icons sit in the left padding, before the text, which is why OverlayWidth
        // reserves nothing for them.
        const float x = row.x + style.paddingLeft - 20 * scale;
        if (!object.GetBool(xn::ConditionIsVariable))
            DrawSkinIcon(x, y, "condition-linked.png");
        else if (object.GetBool(xn::ConditionValue))
            DrawSkinIcon(x, y, IconName("condition-true.svg", "condition-true.png"));
        else
            DrawSkinIcon(x, y, IconName("condition-false.svg", "condition-false.png"));
        break;
    }
    case eTexts: {
        std::string marked;
        TextOf(index, markLanguage, marked);
        // The square counts a text as complete when it is filled in both the mark language and the
        // current one.
        const bool complete = !marked.empty() && !CurrentLanguageText(index).empty();
        if (TRenderer* renderer = GetRenderer())
            renderer->FillRectF(complete ? kTextComplete : kTextMissing, row.x + 10 * scale, row.y + 8 * scale,
                                6 * scale, 6 * scale, 1.0f);
        if (style.font != nullptr) {
            style.font->colour = style.GetTextColor() & 0xFFFFFF;
            DrawPlainText(*style.font, row.x + 20 * scale, row.y + 6 * scale,
                          std::to_string(object.GetRef().objectId), 0, std::to_string(object.GetRef().objectId).size(),
                          nullptr);
        }
        break;
    }
    case eValues: {
        if (style.font == nullptr) break;
        const std::string value = object.GetBool(xn::ValueRandom) ? "R" : std::to_string(object.GetInt(xn::ValueInt));
        style.font->colour = style.GetTextColor() & 0xFFFFFF;
        DrawPlainText(*style.font, right - kValueColumn, y, value, 0, value.size(), nullptr);
        break;
    }
    default:
        break;
    }
}
