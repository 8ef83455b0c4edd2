/*
 * Lets the user pick an action part from a list or a group menu and keeps count of the picks. The
 * list reads its rows from parallel vectors that are refilled as a whole, from the usage history
 * when the search text is empty and from the matching part names otherwise. The list's Enter and
 * double-click and the menu entries end in one function, which stores the id, counts the use and
 * then closes the dialog two levels up. The group names are shared by all selectors and are
 * replaced whenever one is built.
 */
#include "fieldcontrols/ActionCommandSelector.h"

#include "datalayer/EditorOptions.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TDefinitionNode.h"
#include "fieldcontrols/FieldIcons.h"
#include "render/renderer/TRenderer.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/CssFace.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/ItemStyle.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/TextBox.h"
#include "window/Menu.h"

#include <algorithm>
#include <cstdio>

namespace {

// Red is the lowest byte: 229 + 30 * 256 = 7909.
constexpr uint32_t kMatchFill = 7909; // red 229, green 30, blue 0
constexpr float kMatchOpacity = 0.5f;
constexpr float kGroupButtonHeight = 30;
constexpr float kUnsetWidth = kUnsetSize;
const wchar_t* const kCustomGroup = L"custom";

// A function-local static, so it is built on first use and outlives the selectors; callers get a
// reference to the one list, not a copy.
std::vector<std::wstring>& SharedGroupNames() {
    static std::vector<std::wstring> names;
    return names;
}

// The result can be null when there is no such node, so callers test it before walking the
// children.
TDefinitionNode* Definitions(const char* name) {
    return FindDefinitionNode(name, ActionPartNodes(), false);
}

// Both the search text and the part names pass through here, which is what makes the search ignore
// case.
std::wstring Lower(const std::string& utf8) {
    wxString text = wxString::FromStdString(utf8);
    text.MakeLower();
    return text.wc_str();
}

std::string Utf8(const std::wstring& text) {
    return wxString(text.c_str()).ToUtf8();
}

// The byte offset of a character position in a UTF-8 text.
size_t ByteOffset(const std::string& text, size_t characters) {
    // Steps over one lead byte and then its continuation bytes (10xxxxxx) per character. In "aéb"
    // position 2 gives byte 3, as é takes two bytes. A position past the end gives the text's
    // size.
    size_t at = 0;
    for (size_t seen = 0; at < text.size() && seen < characters; ++seen) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
}

// Draws the bytes from up to, but not including, to. An empty or reversed range draws nothing, so
// callers need not test for a missing piece.
void DrawPiece(TFreetypeFont& font, float x, float y, const std::string& text, size_t from, size_t to) {
    if (to <= from) return;
    font.RenderString_i(x, y, text.data() + from, text.data() + to, 1.0f, nullptr, 0, nullptr, true, nullptr, nullptr);
}

} // namespace

// With the entries (5, 3), (8, 2), (9, 2), a use of 9 raises its count to 3 and gives (5, 3), (9,
// 3), (8, 2): it passes 8 but stays behind 5, which reached 3 earlier. A new id starts with 1 at
// the end, behind the others used once.
void RecordActionPartUse(int32_t id) {
    auto& history = EditorSettings().UsedActionParts;
    auto known = std::find_if(history.begin(), history.end(), [id](const auto& entry) { return entry.first == id; });
    if (known == history.end())
        history.emplace_back(id, 1);
    else
        ++known->second;
    // Stable: equal counts keep their order from run to run.
    std::stable_sort(history.begin(), history.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
}

std::vector<std::pair<size_t, size_t>> FindOccurrences(const std::wstring& text, const std::wstring& needle) {
    std::vector<std::pair<size_t, size_t>> found;
    // An empty needle would be found at every position, so it counts as no occurrence.
    if (needle.empty()) return found;
    // Advancing by one character, not by the needle's length, lets occurrences overlap: "ana" in
    // "banana" gives (1, 4) and (3, 6). DrawItem relies on the starts being in ascending order.
    for (size_t at = text.find(needle); at != std::wstring::npos; at = text.find(needle, at + 1))
        found.emplace_back(at, at + needle.size());
    return found;
}

const std::vector<std::wstring>& ActionCommandSelector::GroupNames() {
    return SharedGroupNames();
}

ActionCommandSelector::ActionCommandSelector() : Container("actioncommandselector") {
    CreateControls();
    chosenId = 0;
}

ActionCommandSelector::~ActionCommandSelector() {
    // The list holds a pointer to this object as its data provider, so it is detached before
    // shownNames and the other members it reads through that pointer are destroyed.
    if (list != nullptr) list->SetDataProvider(nullptr);
}

// Called once by the constructor. The controls must exist before ShowHistory runs at the end,
// since that fills the rows and touches the list.
void ActionCommandSelector::CreateControls() {
    auto* row = new AlignSizer(0);
    SetSizer(row);
    auto* column = new AlignSizer(1);
    row->AddSizer(column, 0, 0);
    groupColumn = new AlignSizer(1);
    row->AddSizer(groupColumn, 1, 0);
    heading = new Label(tr("SelectActionPartHistory"));
    column->Add(heading, 0, 0);
    list = new ListBox(nullptr);
    column->Add(new ScrollPane(list), 1, 0);
    auto* searchRow = new AlignSizer(0);
    column->AddSizer(searchRow, 2, 0);
    searchBox = new TextBox;
    searchBox->SetSingleLine(true);
    // One line high: the list takes the height a dialog gives beyond it.
    searchBox->SetMinSize(kUnsetSize, kGroupButtonHeight);
    // Each change of the text rebuilds the rows; the clear button below calls the same function
    // after emptying the box.
    searchBox->changeListeners.push_back([this] { UpdateList(); });
    searchRow->Add(searchBox, 0, 0);
    clearButton = new Bitmap(ScaledIconPath("toolbar/clear"), "");
    clearButton->enableCondition = [this] { return !searchBox->GetText().empty(); };
    clearButton->clickHandlers.push_back([this] {
        searchBox->SetText("");
        UpdateList();
    });
    clearButton->SetTooltip(tr("SelectActionPartClearTip"));
    searchRow->Add(clearButton, 1, 0);
    list->AddHandler(kEventKeyDown, [this](Event* event) { return OnKey(event); });
    list->AddHandler(kEventDoubleClick, [this](Event* event) { return OnDoubleClick(event); });
    list->EnableDoubleClick();
    searchBox->AddHandler(kEventKeyDown, [this](Event* event) { return OnKey(event); });

    // The names are shared, so they are cleared first; otherwise each new selector would append
    // the groups again.
    std::vector<std::wstring>& groups = SharedGroupNames();
    groups.clear();
    if (TDefinitionNode* node = Definitions("Groups"))
        for (const TDefinitionNode& group : node->children) groups.push_back(wxString::FromStdString(group.name).wc_str());
    // The definitions may list the custom group themselves: one button.
    if (std::find(groups.begin(), groups.end(), kCustomGroup) == groups.end()) groups.emplace_back(kCustomGroup);
    // The custom group gets a button only if at least one part belongs to it, as its menu would
    // otherwise be empty.
    bool anyCustom = false;
    if (TDefinitionNode* parts = Definitions("ActionParts"))
        for (const TDefinitionNode& part : parts->children)
            anyCustom = anyCustom || std::string(part.GetString("group", "")) == "custom";
    int32_t position = 2;
    for (const std::wstring& name : groups) {
        const bool custom = name == kCustomGroup;
        if (custom && !anyCustom) continue;
        auto* button = new Button(custom ? std::string("Custom") : tr("Group" + Utf8(name)));
        button->SetMinSize(kUnsetWidth, kGroupButtonHeight);
        // The handler passes its own button, and OnButtonOver turns that pointer back into an
        // index in groupButtons and from there into a group name.
        button->clickHandlers.push_back([this, button] { OnButtonOver(button); });
        groupColumn->Add(button, position++, 0);
        groupButtons.push_back(button);
    }
    list->SetDataProvider(this);
    dragEnabled = false;
    editable = false;
    ShowHistory();
}

// Clearing matchRanges as well makes DrawItem draw these rows plain, in their normal spelling. The
// row limit applies to the entries looked at, not to those shown: if 2 of the first 15 ids no
// longer have a definition, 13 rows appear.
void ActionCommandSelector::ShowHistory() {
    shownNames.clear();
    shownIds.clear();
    matchRanges.clear();
    TDefinitionNode* parts = Definitions("ActionParts");
    const auto& history = EditorSettings().UsedActionParts;
    for (size_t i = 0; i < history.size() && i < kHistoryRows; ++i) {
        if (parts == nullptr) break;
        // A 32-bit id takes at most 11 characters with its sign, plus the terminator.
        char idText[16];
        std::snprintf(idText, sizeof idText, "%d", history[i].first);
        TDefinitionNode* part = parts->FindChildByAttribute("id", idText);
        if (part == nullptr) continue;
        shownNames.push_back(tr(part->name));
        shownIds.push_back(part->GetInt("id", 0));
    }
    list->ClearItemState(-1);
}

// The three vectors are parallel during a search: index i is the same part in shownNames, shownIds
// and matchRanges, so they must be cleared and filled together.
void ActionCommandSelector::UpdateList() {
    const std::wstring search = Lower(searchBox->GetText());
    shownNames.clear();
    shownIds.clear();
    matchRanges.clear();
    // A selection is a row index, and after the refill the same index may stand for another part,
    // which Enter would then choose.
    list->ClearSelection();
    if (search.empty()) {
        heading->SetText(tr("SelectActionPartHistory"));
        ShowHistory();
        return;
    }
    heading->SetText(tr("SelectActionPartSearch"));
    ReadSearchNames();
    for (const SearchName& name : searchNames) {
        if (name.lower.find(search) == std::wstring::npos) continue;
        shownNames.push_back(name.shown);
        shownIds.push_back(name.id);
        // Character positions in the lower-case wide text; DrawItem converts them to byte offsets
        // in the UTF-8 name.
        matchRanges.push_back(FindOccurrences(name.lower, search));
    }
    list->ClearItemState(-1);
}

void ActionCommandSelector::ReadSearchNames() {
    if (namesRead) return;
    // Set before the lookup, so a selector that finds no definitions does not search for them
    // again.
    namesRead = true;
    if (TDefinitionNode* parts = Definitions("ActionParts"))
        for (const TDefinitionNode& part : parts->children) {
            SearchName name;
            name.lower = Lower(tr(part.name));
            // Made from the lower-case text, not from the translated name, so that match positions
            // fit the shown text even where lowering a letter changes its length.
            name.shown = Utf8(name.lower);
            name.id = part.GetInt("id", 0);
            searchNames.push_back(std::move(name));
        }
}

// The pointer refers into shownNames and is valid until the rows are next refilled. An index out
// of range gives an empty text.
const char* ActionCommandSelector::GetItemText(int64_t index) {
    return index >= 0 && size_t(index) < shownNames.size() ? shownNames[size_t(index)].c_str() : "";
}

// Draws the name piece by piece from left to right: at is the first byte not yet drawn, advance
// the width drawn so far. For "banana" and "ana" the ranges (1, 4) and (3, 6) give a plain "b", a
// highlighted "ana" and a highlighted "na".
void ActionCommandSelector::DrawItem(int64_t index, const UiRect& row, ItemStyle& style, bool hovered, bool selected,
                                     int32_t textX, int32_t textY, GLCharBuffer&) {
    if (index < 0 || size_t(index) >= shownNames.size()) return;
    style.DrawBackground(true, hovered, selected, false, int32_t(index), row);
    TFreetypeFont* font = style.font;
    if (font == nullptr) return;
    const uint32_t colour = style.GetTextColor() & 0xFFFFFF;
    font->colour = colour;
    const std::string& text = shownNames[size_t(index)];
    const float x = float(textX);
    const float y = float(textY);
    // History rows have no ranges, so the whole name is drawn in one piece.
    if (size_t(index) >= matchRanges.size() || matchRanges[size_t(index)].empty()) {
        DrawPiece(*font, x, y, text, 0, text.size());
        return;
    }
    TRenderer* renderer = GetRenderer();
    size_t at = 0;
    float advance = 0;
    for (const auto& [startChar, endChar] : matchRanges[size_t(index)]) {
        // An occurrence that overlaps the previous one starts where that one ended, so no letter
        // is drawn or measured twice.
        const size_t start = std::max(at, ByteOffset(text, startChar));
        const size_t end = ByteOffset(text, endChar);
        if (end <= at) continue;
        if (at < start) {
            DrawPiece(*font, x + advance, y, text, at, start);
            advance += float(font->MeasureWidth(text.data() + at, text.data() + start));
        }
        const float width = float(font->MeasureWidth(text.data() + start, text.data() + end));
        // The fill comes before the text, so that the letters lie on top of it.
        if (renderer != nullptr)
            renderer->FillRect(TRect(int32_t(x + advance + 1), int32_t(row.y), int32_t(width), int32_t(row.height)),
                               kMatchFill, kMatchOpacity);
        // Matched letters take a colour halfway between the highlight and the text colour; the
        // font keeps its colour between calls, so it is set back right after.
        font->colour = LerpColor(kMatchFill, colour, 0.5f) & 0xFFFFFF;
        DrawPiece(*font, x + advance, y, text, start, end);
        font->colour = colour;
        advance += width;
        at = end;
    }
    // The rest after the last match, which is empty when the match ends the name.
    DrawPiece(*font, x + advance, y, text, at, text.size());
}

void ActionCommandSelector::OnButtonOver(Button* button) {
    const auto found = std::find(groupButtons.begin(), groupButtons.end(), button);
    if (found == groupButtons.end()) return;
    // A missing "Custom" button leaves the index of the custom group unused.
    const size_t index = size_t(found - groupButtons.begin());
    const std::vector<std::wstring>& groups = SharedGroupNames();
    if (index >= groups.size()) return;
    const std::string group = Utf8(groups[index]);
    // One group's menu at a time: the one shown before goes, popup and all.
    delete groupMenu;
    groupMenu = new Menu("", "", 0);
    if (TDefinitionNode* parts = Definitions("ActionParts"))
        for (const TDefinitionNode& part : parts->children) {
            if (group != part.GetString("group", "")) continue;
            const int32_t entry = groupMenu->Add(tr(part.name), "");
            // Copied into the handler, which therefore does not depend on the definition node when
            // the entry is clicked.
            const int32_t id = part.GetInt("id", 0);
            groupMenu->Handlers(entry).push_back([this, id] { Choose(id); });
        }
    // Escape closes the menu alone; the next one is the search box's.
    groupMenu->escapeHandlers.push_back([this] { FocusSearch(); });
    AddChild(groupMenu);
    // Only its popup is shown; the menu itself is no strip to click.
    groupMenu->visible = false;
    CloseMenuWithDialog();
    // The layout comes before the popup's width is read, as the placement below depends on that
    // width.
    groupMenu->Layout();
    // Beside the button column, level with the button: on its right, so
    // that the menu covers neither the parts used most often nor a group
    // button; on the left where the window has no room on the right.
    int32_t left = 0;
    int32_t top = 0;
    button->LocalToScreen(left, top, false);
    const int32_t popupWidth = int32_t(groupMenu->GetPopup()->width);
    const int32_t right = left + int32_t(button->width);
    const BaseContainer* root = GetBaseContainer();
    const bool roomOnRight = root == nullptr || float(right + popupWidth) <= root->width;
    // With a window 700 wide, a button from 500 to 600 and a popup 200 wide, the right side would
    // need 800, so the popup opens at 300. It never starts left of 0.
    const int32_t x = roomOnRight ? right : std::max(0, left - popupWidth);
    groupMenu->OpenAt(x, top);
}

// Called when a menu opens, not from the constructor, because the selector has no parent yet while
// it is being built. The flag keeps later menus from adding a second handler; without a dialog it
// stays false and the next menu tries again.
void ActionCommandSelector::CloseMenuWithDialog() {
    if (closesWithDialog) return;
    Container* parent = GetParent();
    auto* dialog = parent != nullptr ? dynamic_cast<Dialog*>(parent->GetParent()) : nullptr;
    if (dialog == nullptr) return;
    closesWithDialog = true;
    // The popup is the root's, not the dialog's: the dialog's close button
    // leaves it open unless it is closed here.
    dialog->closeHandlers.push_back([this] {
        // Reads the member at closing time, so it closes the menu opened last, not the one that
        // was there when the handler was added.
        if (groupMenu != nullptr) groupMenu->Close();
    });
}

// The dialog is the parent of the selector's parent. In any other nesting nothing is closed.
void ActionCommandSelector::CloseDialog(bool ok) {
    Container* parent = GetParent();
    auto* dialog = parent != nullptr ? dynamic_cast<Dialog*>(parent->GetParent()) : nullptr;
    if (dialog != nullptr) dialog->Close(ok ? 1 : 0);
}

// The id is stored before the dialog closes, so that code run by the closing can already read it.
// An id of 0 means no choice: it is not counted, and the dialog closes with 0 instead of 1.
void ActionCommandSelector::Choose(int32_t id) {
    chosenId = id;
    if (id != 0) RecordActionPartUse(id);
    CloseDialog(id != 0);
}

void ActionCommandSelector::FocusSearch() {
    if (searchBox != nullptr) searchBox->SetFocus();
}

bool ActionCommandSelector::OnKey(Event* event) {
    switch (event->key) {
    case kKeyEscape:
        chosenId = 0;
        CloseDialog(false);
        return true;
    case kKeyEnter: {
        // The selected row wins. Without a selection Enter chooses only when a single row is left,
        // so an ambiguous search does nothing.
        const int64_t selected = list->GetSelection();
        if (selected >= 0 && size_t(selected) < shownIds.size())
            Choose(shownIds[size_t(selected)]);
        else if (shownIds.size() == 1)
            Choose(shownIds.front());
        return false;
    }
    case kKeyDown:
    case kKeyUp:
        // Moves from the search box into the list. Once the list has the focus this branch changes
        // nothing.
        if (shownIds.empty() || !searchBox->HasFocus()) return false;
        list->SetFocus();
        list->ClearSelection();
        // Down enters at the first row and Up at the last: with 4 rows that is index 3. The empty
        // case has returned above, so the index cannot become -1.
        list->SelectItem(event->key == kKeyDown ? 0 : int64_t(shownIds.size()) - 1, true);
        return false;
    default:
        return false;
    }
}

bool ActionCommandSelector::OnDoubleClick(Event*) {
    const int64_t selected = list->GetSelection();
    // A double click without a selected row chooses nothing.
    if (selected >= 0 && size_t(selected) < shownIds.size()) Choose(shownIds[size_t(selected)]);
    return true;
}
