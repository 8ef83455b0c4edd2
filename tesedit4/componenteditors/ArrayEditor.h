#pragma once

// The editor of one JSON array inside a component's settings: a toolbar
// with add and delete over a list with one row per element. Integers,
// numbers, texts and points are typed in place; flags toggle and
// enumeration values are chosen from a popup by a double click. The array
// is looked up by its key on every access, so members added to the document
// later cannot leave it pointing at moved memory. An element of another
// JSON type shows "?" and is replaced when typed over. UI thread only.

#include "ui/toolkit/DataProvider.h"
#include "window/TesControl.h"

#include "platform/RapidJson.h"

#include <functional>
#include <string>
#include <vector>

class EnumDef;
class ListBox;
class ScrollPane;
class StringVecDataProvider;
class Toolbar;

class ArrayEditor : public TesPanelCtrlBase, public DataProvider {
public:
    ArrayEditor(rapidjson::Document* document, int32_t kind, EnumDef* enumDef, std::string key);
    ~ArrayEditor() override;

    bool HandleEvent(Event* event) override;

    void OnAdd();
    void OnDelete();
    // The double click of flags and enumeration values.
    void OnDoubleClick();
    // Sets the enumeration element at row to the member at index.
    void ChooseEnumMember(int64_t row, int32_t index);

    uint64_t GetCount(bool measuring) override;
    const char* GetItemText(int64_t index) override;
    void MoveItem(int64_t, int64_t) override {}
    void SetItemText(int64_t index, const std::string& text) override;
    void OnSelectionChanged(const std::vector<uint64_t>&) override {}

    ListBox* GetListBox() const { return list; }
    ScrollPane* GetEnumPane() const { return enumPane; }
    std::vector<std::function<void(int32_t)>> onChange;

private:
    rapidjson::Value& Array();
    void Changed();

    rapidjson::Document* document; // not owned
    int32_t kind;
    EnumDef* enumDef; // not owned
    std::string key;
    Toolbar* toolbar = nullptr;
    int32_t addToolId = -1;
    int32_t deleteToolId = -1;
    ListBox* list = nullptr;
    ScrollPane* enumPane = nullptr; // owned; an overlay of the root while shown
    ListBox* enumList = nullptr;
    StringVecDataProvider* enumItems = nullptr; // owned
    std::string text;
};
