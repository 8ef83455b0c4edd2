/*
 * Keeps list rows in vectors and answers by index: one provider holds texts, the other adds a
 * parallel vector of pointers in which entry i belongs to text i. Item texts are returned as
 * pointers into the stored strings, so one should be used before its provider is next changed.
 */
#include "ui/toolkit/StringVecDataProvider.h"

uint64_t StringVecDataProvider::GetCount(bool) {
    return items.size();
}

const char* StringVecDataProvider::GetItemText(int64_t index) {
    return items[size_t(index)].c_str();
}

void StringVecDataProvider::MoveItem(int64_t from, int64_t to) {
    MoveByContract(items, from, to);
}

void StringVecDataProvider::SetItemText(int64_t index, const std::string& text) {
    items[size_t(index)] = text;
}

void StringVecDataProvider::OnSelectionChanged(const std::vector<uint64_t>& selection) {
    // An empty or multiple selection reaches no handler.
    if (selection.size() != 1) return;
    const int32_t index = int32_t(selection.front());
    for (size_t i = 0; i < selectionHandlers.size(); ++i)
        selectionHandlers[i](index);
}

void StringVecDataProvider::SetItems(const std::vector<std::string>& texts) {
    if (owner != nullptr) owner->ClearItemState(-1);
    // Passing the provider's own vector keeps the texts, though the owner's row state has been
    // cleared by then.
    if (&texts == &items) return;
    items = texts;
}

void StringVecDataProvider::Add(const std::string& text) {
    items.push_back(text);
}

void StringVecDataProvider::Clear() {
    items.clear();
}

uint64_t StringVoidVecDataProvider::GetCount(bool) {
    return texts.size();
}

const char* StringVoidVecDataProvider::GetItemText(int64_t index) {
    return texts[size_t(index)].c_str();
}

void StringVoidVecDataProvider::MoveItem(int64_t from, int64_t to) {
    MoveByContract(texts, from, to);
    // The same index pair is applied to both vectors; moving the texts alone would leave rows with
    // another row's pointer.
    MoveByContract(data, from, to);
}

void StringVoidVecDataProvider::SetItemText(int64_t index, const std::string& text) {
    texts[size_t(index)] = text;
}

void StringVoidVecDataProvider::Add(const std::string& text, void* pointer) {
    texts.push_back(text);
    data.push_back(pointer);
}

void StringVoidVecDataProvider::Clear() {
    texts.clear();
    data.clear();
}
