#pragma once

// The panels that show an object list or an object tree: a header label, a
// toolbar (add, delete, move up, move down, search; for lists an optional
// sort and text-filter button), a search box and the control in a scroll
// pane, top to bottom. The panel only forwards button presses and search
// texts; the control makes every change. UI thread only.

#include "data/store/TTesObjRef.h"
#include "ui/toolkit/Container.h"

#include <cstdint>
#include <string>

class Label;
class TesObjListCtrl;
class TesObjTreeCtrl;
class TextBox;
class Toolbar;
class TTesObjFilter;
class SelectionContext;

class TesObjectList : public Container {
public:
    TesObjectList();
    ~TesObjectList() override;

    TesObjListCtrl* GetListCtrl() const { return list; }
    Toolbar* GetToolbar() const { return toolbar; }
    TextBox* GetSearchBox() const { return searchBox; }
    Label* GetHeader() const { return header; }

    // Shows the filter's objects below the owner; the flags "A" (no adding
    // or deleting) and "M" (no moving) set the buttons until the next
    // selection. False for a null filter or one the list refuses.
    bool SetFilter(const TTesObjFilter* filter, int32_t sortMode, const TTesObjRef& owner, const std::wstring& flags);
    bool SetFilter(const TTesObjFilter* filter, int32_t sortMode, const std::wstring& flags);
    void UpdateTools(bool canAdd, bool hasSelection);
    void AddSortTool();
    void SetFilterDialog(const std::wstring& kind);
    void OnFilterDialogClick();
    void SetTitle(const std::wstring& text);
    void ShowTitle(bool shown);
    SelectionContext* GetSelectionContext(int32_t which);
    void ToggleSearch();

    int32_t addTool = -1;
    int32_t deleteTool = -1;
    int32_t moveUpTool = -1;
    int32_t moveDownTool = -1;
    int32_t searchTool = -1;
    int32_t sortTool = 0;
    int32_t filterTool = 0;

private:
    std::wstring filterKind;
    Label* header = nullptr;
    Toolbar* toolbar = nullptr;
    TextBox* searchBox = nullptr;
    TesObjListCtrl* list = nullptr;

    void CreateControls();
};

class TesObjectTree : public Container {
public:
    TesObjectTree();
    ~TesObjectTree() override;

    TesObjTreeCtrl* GetTreeCtrl() const { return tree; }
    Toolbar* GetToolbar() const { return toolbar; }
    TextBox* GetSearchBox() const { return searchBox; }

    bool SetModel(const std::wstring& name);
    void SetObject(const TTesObjRef& object);
    void SetExpandAll(bool on);
    SelectionContext* GetSelectionContext(int32_t which);
    void EnableAllTools(bool on);
    void EnableAddTool(bool on);
    void EnableEditTools(bool on);
    void EnableRenameTool(bool) {}
    void ToggleSearch();

    int32_t addTool = -1;
    int32_t deleteTool = -1;
    int32_t moveUpTool = -1;
    int32_t moveDownTool = -1;
    int32_t searchTool = -1;

private:
    Label* header = nullptr;
    Toolbar* toolbar = nullptr;
    TesObjTreeCtrl* tree = nullptr;
    TextBox* searchBox = nullptr;
};

// The toolbar picture of a tool: the skin's picture folder, the name, and
// ".png" at a UI scale of exactly 1, else ".svg".
std::string ToolPicture(const std::string& name);
