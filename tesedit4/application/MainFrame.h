#pragma once

// The editor's main frame as far as it exists yet: the window, its root
// container with a top bar (title and the caption filler that drags the
// window) over the content area that holds the current workspace's page,
// the skin, the open project (loaded and saved synchronously) and the
// shortcut table (Ctrl+Z undo, Ctrl+Y redo, Ctrl+S save). UI thread only.

#include "platform/wxString.h"
#include "window/TesWindow.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class BaseContainer;
class Component;
class Container;
class Skin;

struct ShortcutEntry {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    int32_t key = -1;
    std::function<void()> action;
};

class TMainFrame : public TesWindow {
public:
    TMainFrame();
    ~TMainFrame() override;

    bool HandleEvent(Event* event) override;
    void OnFrame() override;
    bool ProcessFrameEvent(Event& event) override;
    BaseContainer* GetRoot() override { return root; }
    Component* GetCaptionFiller() override { return captionFiller; }

    // The skin at scale 1 and the widget tree.
    void ApplyUISettings();
    // Deletes the widget tree and the skin, while the renderer still exists;
    // the window stays.
    void ReleaseContent();
    // Loads the project into the data root and calls done with the result;
    // the undo history and the waiting notifications start afresh.
    void LoadGame(const wxString& path, const std::function<void(bool)>& done);
    bool SaveGame();
    void SwitchWorkspace(int32_t workspace);
    const wxString& GetProjectPath() const { return projectPath; }
    int32_t GetCurrentWorkspace() const { return currentWorkspace; }

    std::vector<ShortcutEntry> shortcuts;

private:
    BaseContainer* root = nullptr;
    Component* captionFiller = nullptr;
    Container* content = nullptr;
    Component* page = nullptr;
    std::unique_ptr<Skin> skin;
    wxString projectPath;
    int32_t currentWorkspace = 0;

    bool RunShortcut(const Event& event);
};

// The one main frame; null before start-up made it and after the teardown.
TMainFrame*& MainFrame();
