#pragma once

// The two plain providers: texts, and texts with one untyped data pointer
// each (not owned). Indices are not checked: the list passes valid ones.

#include "ui/toolkit/DataProvider.h"

#include <functional>

class StringVecDataProvider : public DataProvider {
public:
    uint64_t GetCount(bool measuring) override;
    const char* GetItemText(int64_t index) override;
    void MoveItem(int64_t from, int64_t to) override;
    void SetItemText(int64_t index, const std::string& text) override;
    // With exactly one index selected, every selection handler with it.
    void OnSelectionChanged(const std::vector<uint64_t>& selection) override;

    // Resets the owner's row caches first; then the texts are copies of
    // the given ones.
    void SetItems(const std::vector<std::string>& texts);
    // The owner is not told: its user clears the list's selection and row
    // caches itself.
    void Add(const std::string& text);
    void Clear();
    const std::vector<std::string>& GetItems() const { return items; }

    std::vector<std::function<void(int32_t)>> selectionHandlers;

private:
    std::vector<std::string> items;
};

class StringVoidVecDataProvider : public DataProvider {
public:
    uint64_t GetCount(bool measuring) override;
    const char* GetItemText(int64_t index) override;
    // The text and its data pointer move together.
    void MoveItem(int64_t from, int64_t to) override;
    void SetItemText(int64_t index, const std::string& text) override;
    void OnSelectionChanged(const std::vector<uint64_t>&) override {}

    void Add(const std::string& text, void* data);
    void Clear();
    void* GetData(int32_t index) const { return data[size_t(index)]; }
    void SetData(int32_t index, void* pointer) { data[size_t(index)] = pointer; }

private:
    std::vector<std::string> texts;
    std::vector<void*> data;
};
