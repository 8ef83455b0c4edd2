#pragma once

// The path-list field: a toolbar with add and delete above a list of
// paths. Bound to a path-list field it writes the whole list as one setValue
// command after every change; owners that keep their own list fill it with
// SetPaths and hear each change through changeHandlers. Paths are added
// through the desktop's chooser (a folder chooser for kind 5) or by
// dropping files, stored relative to the project's folder, removed with the
// delete tool or the Delete key, and a row's context menu opens the file or
// its folder with the desktop. UI thread only.

#include "ui/toolkit/DataProvider.h"
#include "window/TesControl.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ListBox;
class Menu;
class Toolbar;

class TesPathsCtrl : public TesPanelCtrlBase, public DataProvider {
public:
    static constexpr int32_t kFolderKind = 5;

    TesPathsCtrl();
    ~TesPathsCtrl() override;

    bool HandleEvent(Event* event) override;
    void Draw() override;

    // 0 picture, 1 sound, 2 video, 3 model files, 5 folders.
    void SetKind(int32_t kind);
    int32_t GetKind() const { return kind; }
    // Replaces the list; writes nothing and tells no handler.
    void SetPaths(const std::vector<std::string>& newPaths);
    const std::vector<std::string>& GetPaths() const { return paths; }

    void OnAdd();
    void OnDelete();
    // Adds a chosen or dropped path when it lies in the project.
    void AddPath(const std::string& chosen);
    // The chooser's start folder and proposed name after the last path.
    void ChooserStart(std::string& folder, std::string& name) const;
    // The desktop opener's argument for a row's file or its folder.
    std::string FileArgument(size_t row) const;
    std::string FolderArgument(size_t row) const;

    bool UpdateFromData() override;
    bool ApplyToData() override;

    ListBox* GetListBox() const { return list; }
    Menu* GetContextMenu() const { return contextMenu; }

    // Run with 0 after every add, delete or drop.
    std::vector<std::function<void(int32_t)>> changeHandlers;

    // DataProvider
    uint64_t GetCount(bool measuring) override;
    const char* GetItemText(int64_t index) override;
    void MoveItem(int64_t, int64_t) override {}
    void SetItemText(int64_t, const std::string&) override {}
    void OnSelectionChanged(const std::vector<uint64_t>&) override {}

private:
    void Changed();
    void ShowContextMenu(size_t row, int32_t x, int32_t y);
    bool IsPathList() const;

    std::vector<std::string> paths;
    std::string filter;
    int32_t kind = 0;
    Toolbar* toolbar = nullptr;
    int32_t addTool = -1;
    int32_t deleteTool = -1;
    ListBox* list = nullptr;
    Menu* contextMenu = nullptr;
};
