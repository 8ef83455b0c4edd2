/*
 * Draws the plug-ins as a searchable list of rows and shows a detail panel for the selected one.
 * The provider paints each row straight from the data in its PluginInfo, while the panel's own
 * widgets are made only when it is first shown. Selecting a row hides the panels, remembers the
 * chosen folder and shows that panel. A search stores which rows show and where their names match,
 * and the drawing code reads this by row index, so the filter has to run again when the panels
 * change.
 */
#include "plugins/PluginList.h"

#include <cctype>

#include "componenteditors/TesComponent.h"
#include "platform/Process.h"
#include "text/GLCharBuffer.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/CssFace.h"
#include "ui/toolkit/ItemStyle.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/TrackedSlots.h"
#include "ui/toolkit/UiDraw.h"
#include "ui/toolkit/UiScale.h"

namespace {

// An empty part counts as not contained. The folding works byte by byte, so in the C locale only
// ASCII letters match regardless of case.
bool ContainsIgnoringCase(const std::string& text, const std::string& part) {
    if (part.empty() || part.size() > text.size()) return false;
    for (size_t at = 0; at + part.size() <= text.size(); ++at) {
        size_t i = 0;
        // The casts matter: tolower is undefined for negative values, which the bytes of UTF-8
        // letters can be where char is signed.
        while (i < part.size() && std::tolower(static_cast<unsigned char>(text[at + i])) ==
                                      std::tolower(static_cast<unsigned char>(part[i])))
            ++i;
        if (i == part.size()) return true;
    }
    return false;
}

// Searching on from the end of each match: "aa" in "aaaa" is (0, 2), (2, 4).
std::vector<std::pair<size_t, size_t>> ExactMatches(const std::string& text, const std::string& part) {
    std::vector<std::pair<size_t, size_t>> ranges;
    // part must not be empty, or the search would find the same position forever. FilterPluginList
    // returns before it gets here with an empty text.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ranges.emplace_back(at, at + part.size());
    return ranges;
}

// The rows' measures, in units (pixels at UI scale 1).
constexpr float kRowPadding = 35;
constexpr float kIconSize = 70;
constexpr float kIconLeft = 5;
constexpr float kIconTop = 8;
constexpr float kTextColumn = 80;
constexpr float kLineGap = 5;

// Colours 0x00BBGGRR: the marks of the search's matches (red 229, green 30,
// blue 0) and the badges' backgrounds where the skin gives none.
constexpr uint32_t kMatchColour = 0x001EE5;
// In the order of kBadgeStyles; BadgeIndex gives the position in both.
constexpr uint32_t kBadgeFallback[5] = {0xEA7E3D, 0x43A02E, 0x8C8282, 0x3232C8, 0x5A5A5A};
constexpr uint32_t kWhite = 0xFFFFFF;

const char* const kBadgeStyles[5] = {"badge-available", "badge-installed", "badge-local-available",
                                     "badge-error", "badge-deactivated"};

float Units(float units) {
    return units * UiScale();
}

uint32_t HalfWay(uint32_t a, uint32_t b) {
    uint32_t mixed = 0;
    // Each channel is averaged by itself, so no carry reaches its neighbour: white and 0x001EE5
    // give 0x7F8EF2. The top byte stays 0.
    for (int shift = 0; shift < 24; shift += 8)
        mixed |= ((((a >> shift) & 0xFF) + ((b >> shift) & 0xFF)) / 2) << shift;
    return mixed;
}

void DrawText(TFreetypeFont& font, float x, float y, const std::string& text, size_t from, size_t to,
              GLCharBuffer* glyphs = nullptr) {
    font.RenderString_i(x, y, text.data() + from, text.data() + to, 1.0f, nullptr, 0, glyphs, true, nullptr,
                        nullptr);
}

// States and badges are ordered differently, hence the table: state 1 takes badge 2,
// "badge-local-available". States 2 and 5 share the installed badge, and state 0 or an unknown one
// takes the available badge.
size_t BadgeIndex(int32_t state) {
    switch (state) {
    case 1:
        return 2;
    case 2:
    case 5:
        return 1;
    case 3:
        return 4;
    case 4:
        return 3;
    default:
        return 0;
    }
}

} // namespace

const char* PluginBadgeStyle(int32_t state) {
    return kBadgeStyles[BadgeIndex(state)];
}

const char* PluginStateWord(int32_t state) {
    static const char* const words[] = {"available", "locally available", "installed", "deactivated",
                                        "error",     "update available"};
    // An unknown state has no word, although PluginBadgeStyle still gives it the style for
    // available.
    return state >= 0 && state < 6 ? words[state] : "";
}

// The text is kept here as well as in the widget, so it can be set before the panel is built;
// MakeLabel takes it over then.
void PanelLabel::SetText(const std::string& value) {
    text = value;
    if (label != nullptr) label->SetText(value);
}

void PanelLabel::SetTooltip(const std::string& value) {
    tooltip = value;
    if (label != nullptr) label->SetTooltip(value);
}

void PanelButton::SetVisible(bool show) {
    visible = show;
    if (button != nullptr) button->SetVisible(show);
}

// The picture exists from the start, unlike the other widgets, because DrawItem reads it for the
// row even when the panel has not been opened.
PluginInfo::PluginInfo(const TTesObjRef& handle)
    : Container("plugininfo"), CssSkinnedObject(this), component(handle), picture(new Bitmap) {
    updateButton.visible = false;
    SetMinSize(Units(600), Units(400));
}

PluginInfo::~PluginInfo() {
    // Once built, the picture is a child and goes with the others.
    if (!built) delete picture;
}

void PluginInfo::ShowPanel() {
    Build();
    SetVisible(true);
}

void PluginInfo::UpdateSize() {
    // Builds a panel that became visible by a way other than ShowPanel before it is laid out; a
    // hidden one stays unbuilt.
    if (visible) Build();
    Container::UpdateSize();
}

namespace {

Label* MakeLabel(PanelLabel& spec, const char* skin) {
    spec.label = new Label(spec.text, "", skin);
    if (!spec.tooltip.empty()) spec.label->SetTooltip(spec.tooltip);
    return spec.label;
}

// The handlers are run from a copy: one of them may rebuild the page,
// which takes this panel with it.
Button* MakeButton(PanelButton& spec, const char* caption) {
    spec.button = new Button(caption);
    spec.button->SetVisible(spec.visible);
    // Refers to the spec in the panel and not to a copy, so handlers added after the build run
    // too. Once the copy is made, the loop no longer touches the spec.
    spec.button->clickHandlers.push_back([&spec] {
        const std::vector<std::function<void()>> handlers = spec.clickHandlers;
        for (const auto& handler : handlers)
            handler();
    });
    return spec.button;
}

} // namespace

void PluginInfo::Build() {
    if (built) return;
    // Set first, so that a layout reached from the calls below would not build a second time. It
    // also tells the destructor that the picture is no longer its to delete.
    built = true;
    auto* row = new AlignSizer(0);
    SetSizer(row);
    row->Add(picture);
    auto* column = new AlignSizer(1);
    row->AddSizer(column, -1, 1);
    auto* header = new AlignSizer(0);
    column->AddSizer(header);
    header->Add(MakeLabel(titleLabel, "plugintitle"));
    // All five buttons are made whatever the plug-in's state; the visible flag of each spec
    // decides which ones show.
    const std::pair<PanelButton*, const char*> buttons[] = {{&removeButton, "Remove"},
                                                            {&updateButton, "Update"},
                                                            {&installButton, "Install"},
                                                            {&deactivateButton, "Deactivate"},
                                                            {&activateButton, "Activate"}};
    for (const auto& [spec, caption] : buttons)
        header->Add(MakeButton(*spec, caption));
    column->Add(MakeLabel(infoLabel, "info"));
    Label* descriptionWidget = MakeLabel(descriptionLabel, "desc");
    descriptionWidget->SetWordWrap();
    column->Add(descriptionWidget);
    column->Add(MakeLabel(warningLabel, "warning"));
    Label* linkWidget = MakeLabel(linkLabel, "alink");
    // The link is read at the click, so a text set after the build is the one opened.
    linkWidget->clickHandlers.push_back([this] { OpenLinkLabelClick(linkLabel.text); });
    column->Add(linkWidget);
    // A panel without a project object ends with the link, as there is nothing whose settings
    // could be edited.
    if (component.IsEmpty()) return;
    settings = new TesComponent("EditorPlugin", component, nullptr, false, nullptr);
    column->Add(settings);
}

// Climbs to the topmost parent; a tree not yet put into a window ends at something other than a
// BaseContainer. component must not be null.
bool IsInWindow(Component* component) {
    Component* top = component;
    while (top->GetParent() != nullptr)
        top = top->GetParent();
    return dynamic_cast<BaseContainer*>(top) != nullptr;
}

void OpenLinkLabelClick(const std::string& link) {
    if (link.empty()) return;
    OpenWithDefaultApplication(wxString::FromStdString(link));
}

PluginProvider::PluginProvider() {
    dragEnabled = false;
    editable = false;
    // One style for each entry of kBadgeStyles, in its order, so that BadgeIndex fits this list
    // too.
    for (const char* name : kBadgeStyles) {
        badges.push_back(std::make_unique<ItemStyle>("badge"));
        badges.back()->SetSkinClass(name);
    }
}

// Buffers made by NewTrackedBuffer are given back to the tracking here; texts that were not drawn
// have none.
PluginProvider::~PluginProvider() {
    for (std::vector<DrawnText>* list : {&titleTexts, &infoTexts})
        for (DrawnText& drawn : *list)
            if (drawn.glyphs) ReleaseTrackedBuffer(drawn.glyphs);
    for (DrawnText& drawn : badgeTexts)
        if (drawn.glyphs) ReleaseTrackedBuffer(drawn.glyphs);
}

// A skin reload empties the registered buffers; a changed text empties its own.
GLCharBuffer& PluginProvider::Glyphs(DrawnText& drawn, const std::string& text) {
    if (!drawn.glyphs) drawn.glyphs = NewTrackedBuffer();
    if (drawn.text != text) {
        drawn.text = text;
        drawn.glyphs->count = 0;
    }
    return *drawn.glyphs;
}

// Rows may be drawn in any order: drawing row 7 first grows the list to 8 entries. The reference
// holds only until the list grows again.
PluginProvider::DrawnText& PluginProvider::RowText(std::vector<DrawnText>& list, size_t index) {
    if (list.size() <= index) list.resize(index + 1);
    return list[index];
}

void PluginProvider::StyleItems(ItemStyle& style) {
    style.paddingTop = Units(kRowPadding);
    style.paddingBottom = Units(kRowPadding);
}

ItemStyle& PluginProvider::Badge(int32_t state) {
    // The styles get their parent at first use, because the constructor has no list to give them.
    // While there is none they are returned unplaced, and the next call tries again.
    if (!badgesPlaced && list != nullptr) {
        for (const auto& badge : badges) {
            badge->SetParent(list);
            badge->UpdateSize();
        }
        badgesPlaced = true;
    }
    return *badges[BadgeIndex(state)];
}

// A row's texts and its badge are stacked inside the row's padding; fonts
// or badge paddings too large for it would reach the next row, whose
// background covers them when drawn in turn.
bool PluginProvider::RowTextsApart(const ItemStyle& style) {
    // Also no while a search is on, when DrawTitle paints marks over text it has already drawn.
    if (!searchText.empty() || style.font == nullptr) return false;
    TFreetypeFont* font = list != nullptr && list->font != nullptr ? list->font : style.font;
    const ItemStyle& badge = Badge(0);
    // The sum below uses badge 0 for all of them, so their line heights and vertical paddings must
    // agree. Badge 0 comes first in this loop, so its own font is tested for null before it is
    // read for the comparison.
    for (const auto& each : badges)
        if (each->font == nullptr || each->paddingTop != badge.paddingTop ||
            each->paddingBottom != badge.paddingBottom ||
            each->font->GetLineHeight() != badge.font->GetLineHeight())
            return false;
    // With all line heights 16, no badge padding and scale 1, the badge starts at 8 + 16 + 5 + 16
    // + 5 = 50 and ends at 69, inside a row of 86.
    const float badgeTop = Units(kIconTop) + float(style.font->GetLineHeight()) + Units(kLineGap) +
                           float(font->GetLineHeight()) + Units(kLineGap);
    const float badgeBottom =
        badgeTop + float(badge.font->GetLineHeight()) + Units(3) + badge.paddingTop + badge.paddingBottom;
    return badgeBottom <= float(style.font->GetLineHeight()) + style.paddingTop + style.paddingBottom;
}

void PluginProvider::DrawItem(int64_t index, const UiRect& row, ItemStyle& style, bool hovered, bool selected,
                              int32_t textX, int32_t, GLCharBuffer&) {
    if (index < 0 || size_t(index) >= panels.size() || style.font == nullptr) return;
    style.DrawBackground(list == nullptr || list->IsEnabledInTree(), hovered, selected, false, int32_t(index),
                         row);
    const PluginInfo& panel = *panels[size_t(index)];
    // Without a loaded image the icon's place stays empty; the text column does not move.
    if (panel.picture->GetImageWidth() > 0)
        panel.picture->DrawImageIn(
            {row.x + Units(kIconLeft), row.y + Units(kIconTop), Units(kIconSize), Units(kIconSize)});
    const float x = float(textX) + Units(kTextColumn);
    const float titleY = row.y + Units(kIconTop);
    DrawTitle(size_t(index), style, x, titleY);
    TFreetypeFont* font = list != nullptr && list->font != nullptr ? list->font : style.font;
    const float line = float(font->GetLineHeight());
    const float infoY = titleY + float(style.font->GetLineHeight()) + Units(kLineGap);
    // The colour is kept in the font, which may be the very one DrawTitle has just used, so it is
    // set again before drawing.
    font->colour = (list != nullptr ? list->GetTextColor() : style.GetTextColor()) & 0xFFFFFF;
    const std::string info =
        std::string((panel.author + L" - " + panel.date + L" - V" + panel.version).ToUtf8());
    DrawText(*font, x, infoY, info, 0, info.size(), &Glyphs(RowText(infoTexts, size_t(index)), info));
    DrawBadge(panel.state, x, infoY + line + Units(kLineGap));
}

void PluginProvider::DrawTitle(size_t index, ItemStyle& style, float x, float y) {
    TFreetypeFont& font = *style.font;
    const uint32_t colour = style.GetTextColor() & 0xFFFFFF;
    font.colour = colour;
    const std::string title = GetItemText(int64_t(index));
    DrawText(font, x, y, title, 0, title.size(), &Glyphs(RowText(titleTexts, index), title));
    // The second test covers rows beyond those the last filter saw.
    if (searchText.empty() || index >= matches.size()) return;
    const auto height = int32_t(font.GetLineHeight());
    for (const auto& [start, end] : matches[index]) {
        // The ranges were taken from the plug-in's name, but the text drawn is the title label's.
        // One that reaches past the title must not be measured; as the ranges ascend, the later
        // ones would not fit either.
        if (end > title.size()) break;
        // Measured from the start of the title, so the mark lies over the text already drawn: for
        // the range (2, 4) the width of bytes 0 to 2 is the offset.
        const float left = x + float(font.MeasureWidth(title.data(), title.data() + start));
        const auto width = int32_t(font.MeasureWidth(title.data() + start, title.data() + end));
        UiFillRect(int32_t(left), int32_t(y), width, height, kMatchColour, 0.5f);
        font.colour = HalfWay(colour, kMatchColour);
        // Drawn without a kept buffer, since these pieces change with the search.
        DrawText(font, left, y, title, start, end);
        font.colour = colour;
    }
}

void PluginProvider::DrawBadge(int32_t state, float x, float y) {
    ItemStyle& badge = Badge(state);
    TFreetypeFont* font = badge.font;
    if (font == nullptr) return;
    const std::string word = PluginStateWord(state);
    // The text sits 2 units in from the padding on the left and top, which leaves 4 on the right
    // and 1 below. A word 40 wide gives a box of 46 without padding at scale 1.
    const UiRect box{x, y, float(font->TextWidth(word)) + Units(6) + badge.paddingLeft + badge.paddingRight,
                     float(font->GetLineHeight()) + Units(3) + badge.paddingTop + badge.paddingBottom};
    badge.DrawBackground(true, false, false, false, -1, box);
    // Background and text colour are taken from the same source: a skin that gives no background
    // does not get to set the text colour on the fallback either.
    const bool skinned = badge.IsResolved() && badge.effectiveBackgroundColor != CssNoColor;
    if (!skinned)
        UiFillRect(int32_t(box.x), int32_t(box.y), int32_t(box.width), int32_t(box.height),
                   kBadgeFallback[BadgeIndex(state)], 1.0f);
    font->colour = skinned ? badge.GetTextColor() & 0xFFFFFF : kWhite;
    // Kept by state and not by badge, because states 2 and 5 share a badge but show different
    // words. An unknown state has no slot and is drawn without one.
    GLCharBuffer* glyphs = state >= 0 && state < 6 ? &Glyphs(badgeTexts[state], word) : nullptr;
    DrawText(*font, x + badge.paddingLeft + Units(2), y + badge.paddingTop + Units(2), word, 0, word.size(),
             glyphs);
}

uint64_t PluginProvider::GetCount(bool) {
    return panels.size();
}

const char* PluginProvider::GetItemText(int64_t index) {
    // The strings are held here so that the returned pointer outlives the call. It is good until
    // the same row is asked for again or the number of panels changes.
    texts.resize(panels.size());
    if (index < 0 || size_t(index) >= panels.size()) return "";
    texts[size_t(index)] = panels[size_t(index)]->titleLabel.GetText();
    return texts[size_t(index)].c_str();
}

void PluginProvider::OnSelectionChanged(const std::vector<uint64_t>& selection) {
    // Only the first selected row counts, and an index beyond the panels leaves the shown panel as
    // it is.
    if (selection.empty() || selection.front() >= panels.size()) return;
    for (PluginInfo* panel : panels)
        panel->Hide();
    PluginInfo* chosen = panels[size_t(selection.front())];
    // Kept outside the provider, so the choice survives a rebuilt page and can be compared by
    // IsSelectedPluginFolder.
    LastSelectedPlugin() = chosen->folder;
    chosen->ShowPanel();
    // A page still being built is laid out when it is shown.
    Container* parent = chosen->GetParent();
    if (parent != nullptr && IsInWindow(parent)) parent->UpdateSize();
}

bool PluginProvider::IsItemVisible(int64_t index) {
    if (searchText.empty()) return true;
    const auto found = visible.find(index);
    if (found != visible.end()) return found->second;
    // A row the last filter did not see counts as hidden, and that answer is remembered until the
    // next filter.
    visible[index] = false;
    return false;
}

void FilterPluginList(PluginProvider& provider, const std::string& text) {
    provider.searchText = text;
    // Without a search every row shows, and the list need not ask each.
    provider.filtered = !text.empty();
    // Emptied before the early return below, so clearing the search leaves no old matches behind.
    provider.visible.clear();
    provider.matches.clear();
    if (provider.list != nullptr) provider.list->ClearItemState(-1);
    if (text.empty()) return;
    for (size_t i = 0; i < provider.panels.size(); ++i) {
        const std::string name = provider.panels[i]->name.ToUtf8();
        const bool shown = ContainsIgnoringCase(name, text);
        provider.visible[int64_t(i)] = shown;
        // Rows are found regardless of case but marked only where the case agrees: "map" shows
        // "Map Tools" unmarked, while "Map" marks (0, 3). Hidden rows get an empty list, so that
        // positions in matches stay equal to row indices.
        provider.matches.push_back(shown ? ExactMatches(name, text)
                                         : std::vector<std::pair<size_t, size_t>>());
    }
}

// One value for the whole process, empty until a row is selected. Callers get a reference, and
// OnSelectionChanged writes through it.
std::string& LastSelectedPlugin() {
    static std::string folder;
    return folder;
}

bool IsSelectedPluginFolder(const std::string& folder) {
    return folder == LastSelectedPlugin();
}
