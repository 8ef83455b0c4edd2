#pragma once

// The picker of an action part's kind: with an empty search text the list
// shows the parts chosen most often (the usage history), with a text every
// part whose name contains it, in small letters with each occurrence
// highlighted; a group button opens a menu of its group's parts. Choosing
// counts the part in the history and closes the enclosing dialog.

#include "ui/toolkit/Container.h"
#include "ui/toolkit/DataProvider.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class AlignSizer;
class Bitmap;
class Button;
class Label;
class ListBox;
class Menu;
class TDefinitionNode;
class TextBox;

// The usage history of the whole editor process (kept in the editor
// options): counts one more use and keeps the entries ordered by count,
// highest first, equal counts in the order they had.
void RecordActionPartUse(int32_t id);
// The occurrences of needle in text, each search starting one character
// after the previous occurrence's start: half-open character ranges.
std::vector<std::pair<size_t, size_t>> FindOccurrences(const std::wstring& text, const std::wstring& needle);

class ActionCommandSelector : public Container, public DataProvider {
public:
    static constexpr size_t kHistoryRows = 15;

    ActionCommandSelector();
    ~ActionCommandSelector() override;

    void CreateControls();
    void UpdateList();
    void ShowHistory();
    void OnButtonOver(Button* button);
    void Choose(int32_t id);
    void FocusSearch();
    // The key handler of the list and the search box.
    bool OnKey(Event* event);
    bool OnDoubleClick(Event* event);

    // DataProvider
    uint64_t GetCount(bool) override { return shownNames.size(); }
    const char* GetItemText(int64_t index) override;
    void MoveItem(int64_t, int64_t) override {}
    void SetItemText(int64_t, const std::string&) override {}
    void OnSelectionChanged(const std::vector<uint64_t>&) override {}
    bool HasCustomDraw() override { return true; }
    void DrawItem(int64_t index, const UiRect& row, ItemStyle& style, bool hovered, bool selected, int32_t textX,
                  int32_t textY, GLCharBuffer& textCache) override;

    int32_t chosenId = 0;

    Label* GetHeading() const { return heading; }
    ListBox* GetList() const { return list; }
    TextBox* GetSearchBox() const { return searchBox; }
    Bitmap* GetClearButton() const { return clearButton; }
    const std::vector<Button*>& GetGroupButtons() const { return groupButtons; }
    Menu* GetGroupMenu() const { return groupMenu; }
    const std::vector<std::string>& GetShownNames() const { return shownNames; }
    const std::vector<int32_t>& GetShownIds() const { return shownIds; }
    const std::vector<std::vector<std::pair<size_t, size_t>>>& GetMatchRanges() const { return matchRanges; }
    // The group names the last built selector read, "custom" last.
    static const std::vector<std::wstring>& GroupNames();

private:
    Label* heading = nullptr;
    ListBox* list = nullptr;
    TextBox* searchBox = nullptr;
    Bitmap* clearButton = nullptr;
    AlignSizer* groupColumn = nullptr;
    std::vector<std::string> shownNames;
    std::vector<int32_t> shownIds;
    std::vector<std::vector<std::pair<size_t, size_t>>> matchRanges;
    std::vector<Button*> groupButtons;
    Menu* groupMenu = nullptr; // a child while it exists
    bool closesWithDialog = false;
    // The parts' names as searched, read once per selector: a selector
    // lives for one dialog, in which the language does not change.
    struct SearchName {
        std::wstring lower;
        std::string shown;
        int32_t id = 0;
    };
    std::vector<SearchName> searchNames;
    bool namesRead = false;

    void CloseDialog(bool ok);
    void CloseMenuWithDialog();
    void ReadSearchNames();
};
