/*
 * Shows an action's parts as an indented, collapsible, searchable list and finds the link region
 * of a row that lies under the pointer. SetParts fills the arrays that share one row number
 * (objects, line texts, label regions, region objects), and SetLabelRegions then supplies the last
 * two. The rows member works out depth, collapse and search. Its depth belongs to a walk that
 * starts at Reset and advances through PrepareItem, so DrawItem relies on the calls before it and
 * OnItemEvent replays them. Label regions count characters, while search matches and elided
 * lengths count bytes.
 */
#include "objectlists/TActionDataProvider.h"

#include "data/schema/GameXmlIds.h"
#include "objectlists/SearchHighlight.h"
#include "render/renderer/TRenderer.h"
#include "text/TFreetypeFont.h"
#include "text/TextRegion.h"
#include "ui/toolkit/CssFace.h"
#include "ui/toolkit/ItemStyle.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/Skin.h"
#include "ui/toolkit/TextFitting.h"
#include "ui/toolkit/UiScale.h"

#include <algorithm>
#include <array>

namespace {

constexpr int32_t kPartIndent = 5;
constexpr int32_t kTreeIconReach = 19;
constexpr int32_t kAlarmCommand = 144;
// Colours as the renderer takes them, 0xBBGGRR.
constexpr uint32_t kDisabledText = 0x666666;     // red, green and blue 102
constexpr uint32_t kAlarmText = 0x0000CC;        // red 204
constexpr uint32_t kTreeIconTint = 0xFFFFFF;
// (197, 95, 20), (0, 110, 162), (175, 182, 53), (0, 115, 48), (221, 161, 43),
// (142, 51, 85) and (153, 153, 153) as red, green and blue.
constexpr std::array<uint32_t, 7> kDepthColours = {0x145FC5, 0xA26E00, 0x35B6AF, 0x307300,
                                                  0x2BA1DD, 0x55338E, 0x999999};

void DrawPartText(TFreetypeFont& font, float x, float y, const std::string& text, size_t from, size_t to,
              const std::vector<region>* regions, GLCharBuffer* cache) {
    if (to <= from) return;
    font.RenderString_i(x, y, text.data() + from, text.data() + to, 1.0f, regions, 0, cache, true, nullptr,
                        nullptr);
}

} // namespace

// Steps over whole characters: a lead byte, then its continuation bytes (10xxxxxx). In "aéb",
// where é takes two bytes, index 1 gives byte 1 and index 2 gives byte 3. An index of zero or less
// gives 0.
size_t Utf8CharOffset(const std::string& text, int32_t index) {
    size_t at = 0;
    for (int32_t passed = 0; at < text.size() && passed < index; ++passed) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
}

// A level outside the table takes its nearest end: level 9 gets the last of the seven colours,
// level -1 the first.
uint32_t ActionDepthColour(int32_t level) {
    return kDepthColours[size_t(std::clamp<int32_t>(level, 0, int32_t(kDepthColours.size()) - 1))];
}

TActionDataProvider::TActionDataProvider() {
    // The base constructor has just cleared this flag; here a collapsed block or a search can hide
    // rows.
    filtered = true;
}

// Missing or empty texts fall back to part names: three parts with one text show that text and two
// names. All label regions are emptied, so SetLabelRegions has to come after this call.
void TActionDataProvider::SetParts(const TObjectVector& parts, std::vector<std::string> texts) {
    texts.resize(parts.size());
    for (size_t i = 0; i < parts.size(); ++i)
        if (texts[i].empty()) texts[i] = parts[i].GetName().c_str();
    lineTexts = std::move(texts);
    rows.SetParts(parts, lineTexts);
    objects = parts;
    labelRegions.assign(parts.size(), {});
    regionObjects.assign(parts.size(), {});
    if (owner != nullptr) owner->ClearItemState(-1);
}

void TActionDataProvider::SetLineText(int64_t line, std::string text) {
    if (line < 0 || size_t(line) >= lineTexts.size()) return;
    lineTexts[size_t(line)] = std::move(text);
    // The whole set of texts goes to rows again, since they hold what the search reads. The label
    // regions stay as they were, so a text that shifts its labels needs new regions too.
    rows.SetParts(objects, lineTexts);
    if (owner != nullptr) owner->ClearItemState(line);
}

const char* TActionDataProvider::GetItemText(int64_t index) {
    if (index < 0 || size_t(index) >= lineTexts.size()) return "";
    return lineTexts[size_t(index)].c_str();
}

void TActionDataProvider::SetSearchText(const std::string& text) {
    searchText = text;
    rows.SetSearchText(text);
    if (owner != nullptr) owner->ClearItemState(-1);
    // Dragging rows of a filtered view would move them among hidden ones.
    dragEnabled = text.empty();
    if (!text.empty() && List() != nullptr) List()->ScrollToItem(0);
}

void TActionDataProvider::SetLabelRegions(int64_t row, std::vector<TLabelRegion> regions,
                                          TObjectVector objectsOfRegions) {
    if (row < 0 || size_t(row) >= labelRegions.size()) return;
    labelRegions[size_t(row)] = std::move(regions);
    regionObjects[size_t(row)] = std::move(objectsOfRegions);
}

int32_t TActionDataProvider::Measure(const char* begin, const char* end) const {
    if (end <= begin) return 0;
    // A measure set from outside wins over the font; with neither, widths are 0 and no region can
    // be hit.
    if (measureText) return measureText(begin, end);
    TFreetypeFont* font = UIFont();
    return font != nullptr ? font->MeasureWidth(begin, end) : 0;
}

// Walks the text from the left, adding up the widths of plain stretches and regions. With 10
// pixels a character and a region over characters 5 to 8, x from 50 to 79 hits it with start 50
// and width 30. The regions must be in text order. start and width are written only on a hit.
int32_t TActionDataProvider::RegionIndexAt(int64_t row, int32_t x, int32_t& start, int32_t& width) {
    if (row < 0 || size_t(row) >= labelRegions.size() || labelRegions[size_t(row)].empty()) return -1;
    const std::string text = GetItemText(row);
    size_t at = 0;
    int32_t left = 0;
    const std::vector<TLabelRegion>& regions = labelRegions[size_t(row)];
    for (size_t i = 0; i < regions.size(); ++i) {
        // Taking the larger offset keeps the walk from going back: a region that overlaps the one
        // before counts from where that one ended.
        const size_t regionStart = std::max(at, Utf8CharOffset(text, regions[i].start));
        const size_t regionEnd = std::max(regionStart, Utf8CharOffset(text, regions[i].end));
        left += Measure(text.data() + at, text.data() + regionStart);
        // x lies in the plain text before this region, and all later regions are further right.
        if (x < left) return -1;
        const int32_t regionWidth = Measure(text.data() + regionStart, text.data() + regionEnd);
        if (x < left + regionWidth) {
            start = left;
            width = regionWidth;
            return int32_t(i);
        }
        left += regionWidth;
        at = regionEnd;
    }
    return -1;
}

TTesObjRef TActionDataProvider::ObjectAtPosition(int64_t row, int32_t x) {
    int32_t start = 0;
    int32_t width = 0;
    return CellObject(row, x, start, width);
}

TTesObjRef TActionDataProvider::CellObject(int64_t row, int32_t x, int32_t& left, int32_t& width) {
    const int32_t index = RegionIndexAt(row, x, left, width);
    // The two lists come from the caller and may differ in length, so a region without an object
    // gives an empty handle. left and width are set even then.
    if (index < 0 || size_t(index) >= regionObjects[size_t(row)].size()) return TTesObjRef();
    return regionObjects[size_t(row)][size_t(index)];
}

int64_t TActionDataProvider::RegionAtPosition(int64_t row, int32_t x) {
    int32_t start = 0;
    int32_t width = 0;
    if (RegionIndexAt(row, x, start, width) < 0) return 0;
    // Start 50 and width 30 give 30 * 2^32 + 50. A hit cannot be mistaken for 0, because a region
    // of no width is never hit. The casts through uint32_t keep a sign from spreading into the
    // high half.
    return int64_t(uint32_t(start)) | (int64_t(uint32_t(width)) << 32);
}

void TActionDataProvider::MoveItem(int64_t from, int64_t to) {
    if (from < 0 || size_t(from) >= objects.size()) return;
    // Refresh is not called as in the base class: with no filter bound it would just empty the
    // rows.
    RunMoveCommand(from, to);
    if (rebuild) rebuild();
}

void TActionDataProvider::SetItemText(int64_t index, const std::string& text) {
    if (onPartText) onPartText(index, text);
}

void TActionDataProvider::PrepareItem(int64_t index) {
    rows.PrepareItem(int32_t(index));
}

bool TActionDataProvider::IsItemVisible(int64_t index) {
    return rows.IsItemVisible(int32_t(index));
}

bool TActionDataProvider::HasCustomDraw() {
    // Rewinds the walk as OnItemEvent does, so that depth is counted from the first row again.
    rows.Reset();
    return true;
}

void TActionDataProvider::DrawItem(int64_t index, const UiRect& row, ItemStyle& style, bool hovered, bool selected,
                                   int32_t textX, int32_t textY, GLCharBuffer& textCache) {
    const TTesObjRef part = GetObjectAt(index);
    if (part.IsEmpty()) return;
    const float s = UiScale();
    style.DrawBackground(true, hovered, selected, false, int32_t(index), row);
    const bool opens = rows.OpensBlock(int32_t(index));
    // An opener belongs to the level outside its block.
    const int32_t depth = std::max(0, rows.Depth() - (opens ? 1 : 0));
    TRenderer* renderer = GetRenderer();
    // At scale 1 the bars are 3 pixels wide and 5 apart: level 0 covers 3 to 6, level 1 covers 8
    // to 11.
    for (int32_t k = 0; k < depth && renderer != nullptr; ++k)
        renderer->FillRectF(ActionDepthColour(k), row.x + float(3 + 5 * k) * s, row.y, 3 * s, row.height, 1.0f);
    TFreetypeFont* font = style.font;
    if (font == nullptr) return;
    const bool disabled = part.GetBool(xn::ActionPartDisabled);
    uint32_t textColour = style.GetTextColor() & 0xFFFFFF;
    // Disabled is tested first, so a disabled alarm part is grey, not red.
    if (disabled)
        textColour = kDisabledText;
    else if (part.GetInt(xn::ActionPartCommand) == kAlarmCommand)
        textColour = kAlarmText;
    font->colour = textColour;
    const std::string whole = GetItemText(index);
    // An opener's text moves 10 more units right to leave room for its tree icon. With textX 20,
    // depth 1 and scale 2, a plain row starts at 30 and an opener at 50.
    float x = float(textX) + float(depth * kPartIndent) * s + (opens ? 10 * s : 0);
    const float y = float(textY);
    // A part wider than the list ends in an ellipsis; its colours and
    // matches keep to what shows.
    const size_t kept = ElidedLength(*font, whole, row.x + row.width - x);
    const bool elided = kept < whole.size();
    const std::string text = elided ? whole.substr(0, kept) + kEllipsis : whole;
    // Label regions count characters but kept counts bytes, so the characters are counted by
    // skipping continuation bytes. A label from 4 to 10 with 6 characters kept is coloured from 4
    // to 6.
    const auto keptChars = int32_t(std::count_if(whole.begin(), whole.begin() + std::ptrdiff_t(kept),
                                                 [](char c) { return (uint8_t(c) & 0xC0) != 0x80; }));
    std::vector<region> colours;
    if (!disabled && size_t(index) < labelRegions.size())
        for (const TLabelRegion& label : labelRegions[size_t(index)])
            if (label.start < keptChars)
                colours.push_back({label.start, std::min(label.end, keptChars), int32_t(label.colour & 0xFFFFFF), -1,
                                   nullptr});
    DrawPartText(*font, x, y, text, 0, text.size(), colours.empty() ? nullptr : &colours,
                 elided ? nullptr : &textCache);
    const uint32_t background = font->lcdBackground;
    size_t at = 0;
    for (const auto& [start, end] : rows.Matches(int32_t(index))) {
        // Matches that overlap the last one drawn, reach into the cut part or are empty are left
        // out. Offsets up to kept mean the same bytes in text and whole.
        if (size_t(start) < at || size_t(end) > kept || end <= start) continue;
        x += float(font->MeasureWidth(text.data() + at, text.data() + start));
        const auto width = float(font->MeasureWidth(text.data() + start, text.data() + end));
        if (renderer != nullptr) renderer->FillRectF(kSearchHighlight, x, y, width, float(font->GetLineHeight()), kSearchHighlightOpacity);
        font->lcdBackground = LerpColor(kSearchHighlight, background, 0.5f);
        font->colour = textColour;
        // The match is drawn again over its marking, without regions, so it has the row's plain
        // colour even inside a link.
        DrawPartText(*font, x, y, text, size_t(start), size_t(end), nullptr, nullptr);
        font->lcdBackground = background;
        x += width;
        at = size_t(end);
    }
    if (!opens) return;
    if (Skin* skin = CurrentSkin())
        skin->DrawPicture(float(textX) - 1 + float(depth * kPartIndent) * s, y + 2 * s,
                          rows.IsCollapsed(int32_t(index)) ? "treeclosed.png" : "treeopen.png", kTreeIconTint);
}

bool TActionDataProvider::OnItemEvent(Event* event) {
    if (event == nullptr) return false;
    const auto row = int32_t(event->amount);
    if (row < 0 || row >= rows.Count()) return false;
    rows.Reset();
    // Depth has no row argument: the rows before this one must be walked to bring it to the
    // clicked row.
    for (int32_t earlier = 0; earlier < row; ++earlier) rows.PrepareItem(earlier);
    if (!rows.OpensBlock(row) || event->x > rows.Depth() * kPartIndent + kTreeIconReach) return false;
    switch (event->type) {
    case kEventLeftDown:
        rows.OnPointerDown(row, event->x);
        if (owner != nullptr) owner->ClearItemState(-1);
        return true;
    // The press alone changes the fold; the rest of the click on the icon is reported as handled
    // and does nothing.
    case kEventLeftUp:
    case kEventDoubleClick:
    case kEventMove:
        return true;
    default:
        return false;
    }
}
