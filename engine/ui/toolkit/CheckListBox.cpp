/*
 * Shows a list of texts with optional check marks, acting as the data provider of its own ListBox
 * base. Texts, check states and box flags sit in three parallel lists, where one index means the
 * same row. One CheckBox serves as a stamp: it is never a child and holds no row's state, but
 * DrawItem paints its skin on each row that has a box. HandleEvent flips a row's state on a click
 * in the check column.
 */
#include "ui/toolkit/CheckListBox.h"

#include "text/TFreetypeFont.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/CallableLists.h"

namespace {

constexpr float kBoxIndent = 5.0f;

} // namespace

CheckListBox::CheckListBox() : ListBox(nullptr), checkBox(new CheckBox("")) {
    dragEnabled = false;
    editable = false;
    filtered = false;
    // The provider is this very object, so the base must not count it as its own to delete.
    ownsProvider = false;
    SetDataProvider(this);
    // A quick second click is a second toggle, not a double click.
    wantsDoubleClicks = false;
}

CheckListBox::~CheckListBox() {
    // Never a child: the list must not hear of its end.
    checkBox->SetParent(nullptr);
    delete checkBox;
}

uint64_t CheckListBox::GetCount(bool) {
    // The argument makes no difference: the count covers the whole list.
    return texts.size();
}

const char* CheckListBox::GetItemText(int64_t index) {
    if (index < 0 || size_t(index) >= texts.size()) return "";
    // Points into the stored string, so it holds only until that text is changed or removed.
    return texts[size_t(index)].c_str();
}

void CheckListBox::SetItemText(int64_t index, const std::string& text) {
    if (index < 0 || size_t(index) >= texts.size()) return;
    texts[size_t(index)] = text;
    ClearItemState(-1);
}

void CheckListBox::OnSelectionChanged(const std::vector<uint64_t>&) {
    // Handlers get 0 whatever is selected; they have to ask the list for the rows.
    RunCallables(selectionHandlers, 0);
}

void CheckListBox::Append(const std::string& text, bool box) {
    texts.push_back(text);
    // The three lists grow together, and a new row starts unchecked.
    checked.push_back(false);
    hasCheckBox.push_back(box);
}

void CheckListBox::AddItem(const std::string& text) {
    Append(text, true);
    ClearItemState(-1);
}

void CheckListBox::AddCheckItem(const std::string& text) {
    Append(text, true);
}

void CheckListBox::AddPlainItem(const std::string& text) {
    Append(text, false);
}

void CheckListBox::RemoveItem(int64_t index) {
    ClearItemState(-1);
    if (index < 0 || size_t(index) >= texts.size()) return;
    // All three lists lose the same index, so a later row keeps its check as it moves up: removing
    // row 1 turns row 2 into row 1.
    texts.erase(texts.begin() + index);
    checked.erase(checked.begin() + index);
    hasCheckBox.erase(hasCheckBox.begin() + index);
}

void CheckListBox::Clear() {
    ClearItemState(-1);
    texts.clear();
    checked.clear();
    hasCheckBox.clear();
}

bool CheckListBox::IsChecked(int64_t index) const {
    return index >= 0 && size_t(index) < checked.size() && checked[size_t(index)];
}

void CheckListBox::SetChecked(int64_t index, bool on) {
    if (index < 0 || size_t(index) >= checked.size()) return;
    // Runs no handlers, unlike a click.
    checked[size_t(index)] = on;
}

bool CheckListBox::HandleEvent(Event* event) {
    if (event->type == kEventLeftUp && event->x < kCheckColumnWidth) {
        const int64_t row = ItemAt(event->y);
        // A negative row means no item was hit, and it must be ruled out before it is used as an
        // index.
        if (row >= 0 && hasCheckBox[size_t(row)]) {
            checked[size_t(row)] = !checked[size_t(row)];
            RunCallables(checkToggledHandlers, int32_t(row));
        }
    }
    // The base still gets the click after a toggle.
    return ListBox::HandleEvent(event);
}

void CheckListBox::UpdateSize() {
    ListBox::UpdateSize();
    // Not being a child, the box gets its parent and size update from here.
    checkBox->SetParent(this);
    checkBox->UpdateSize();
}

void CheckListBox::DrawItem(int64_t index, const UiRect& row, ItemStyle& style, bool hovered, bool selected,
                            int32_t textX, int32_t textY, GLCharBuffer&) {
    const bool enabled = IsEnabledInTree();
    style.DrawBackground(enabled, hovered, selected, false, int32_t(index), row);
    const std::string& text = texts[size_t(index)];
    // Rows without a box are indented as well, so all texts line up: textX 4 with padding 20
    // starts at 29.
    style.font->RenderString_i(float(textX) + checkBox->paddingLeft + kBoxIndent, float(textY), text.data(),
                               text.data() + text.size(), 1.0f, nullptr, 0, nullptr, true, nullptr, nullptr);
    if (!hasCheckBox[size_t(index)]) return;
    const UiRect box{row.x + kBoxIndent, row.y, row.width, row.height};
    checkBox->DrawBackground(enabled, hovered, selected, false, -1, box);
    if (checked[size_t(index)]) checkBox->DrawBackgroundAt(false, box);
}
