#pragma once

// A list whose rows may carry a check box; it is its own item source. A
// release over the check box column toggles the row's check.

#include "ui/toolkit/DataProvider.h"
#include "ui/toolkit/ListBox.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CheckBox;

// Releases left of this x (list pixels) toggle a check.
constexpr int32_t kCheckColumnWidth = 35;

class CheckListBox : public ListBox, public DataProvider {
public:
    CheckListBox();
    ~CheckListBox() override;

    bool HandleEvent(Event* event) override;
    void UpdateSize() override;

    uint64_t GetCount(bool measuring) override;
    const char* GetItemText(int64_t index) override;
    void MoveItem(int64_t, int64_t) override {}
    void SetItemText(int64_t index, const std::string& text) override;
    void OnSelectionChanged(const std::vector<uint64_t>& selection) override;
    void DrawItem(int64_t index, const UiRect& row, ItemStyle& style, bool hovered, bool selected,
                  int32_t textX, int32_t textY, GLCharBuffer& textCache) override;
    bool HasCustomDraw() override { return true; }

    void AddItem(const std::string& text);
    void AddCheckItem(const std::string& text);
    void AddPlainItem(const std::string& text);
    void RemoveItem(int64_t index);
    void Clear();
    bool IsEmpty() const { return texts.empty(); }
    bool IsChecked(int64_t index) const;
    // Out of range does nothing; runs no handler.
    void SetChecked(int64_t index, bool on);

    std::vector<std::function<void(int32_t)>> checkToggledHandlers;
    std::vector<std::function<void(int32_t)>> selectionHandlers;

private:
    CheckBox* checkBox; // owned; only draws and measures
    std::vector<std::string> texts;
    std::vector<bool> checked;
    std::vector<bool> hasCheckBox;

    void Append(const std::string& text, bool box);
};
