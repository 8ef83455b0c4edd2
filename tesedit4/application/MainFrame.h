#pragma once

// The editor's main frame: the window, its root container with the top bar
// (the workspace bar with the menu button and Game, the spacer the title is
// drawn over and that drags the window, the search box), the tab bar, the
// page host with the current workspace's page and the status row with the
// four colour-scheme buttons; the drop-down overlay with the File menu, the
// skin with its scheme class, the open project (loaded and saved
// synchronously) and the shortcut table (Ctrl+Z undo, Ctrl+Y redo, Ctrl+S
// save). A scheme change rebuilds the widget tree; the old tree goes at the
// next event, after the handler that asked for the change has returned.
// UI thread only.

#include "data/store/TTesObjRef.h"
#include "platform/wxString.h"
#include "window/TesWindow.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class BaseContainer;
class Component;
class Container;
class EmptySpace;
class GLCharBuffer;
class ItemStyle;
class MenuOverlayHandler;
class Skin;
class StatusBar;
class TDataLink;
class TabBar;
class TextBox;
class Toolbar;

struct ShortcutEntry {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    int32_t key = -1;
    std::function<void()> action;
};

struct SearchInfo;

// What a page shows when the author comes back to its workspace: the object
// and its owners up to (not including) the game object.
using ShowObjectsFunction =
    std::function<void(const std::vector<TTesObjRef>& chain, const SearchInfo* info, const std::string& text)>;

struct WorkspaceHistoryEntry {
    int32_t workspace = -2;
    TTesObjRef object;
    TTesObjRef selected;
};

// One tab: the workspace it shows, its page host (which owns the page), the
// object each workspace showed last, and its navigation history.
struct WorkspaceSlot {
    int32_t workspace = -2;
    Container* pageHost = nullptr;
    std::function<void()> onLeave;
    std::vector<WorkspaceHistoryEntry> history;
    // Counted back from the newest entry; 0 while not walking the history.
    int32_t historyPosition = 0;
    ShowObjectsFunction showObjects;
    std::map<int32_t, TTesObjRef> shownObjects;

    // Calls the on-leave function when it is set, then clears it.
    static void RunOnLeave(WorkspaceSlot& tab);
};

// The workspace shown in the current tab; -2 (home) at the start, -20 for
// none (the next SwitchWorkspace then always switches).
int32_t& CurrentWorkspace();

class TMainFrame : public TesWindow {
public:
    TMainFrame();
    ~TMainFrame() override;

    bool HandleEvent(Event* event) override;
    void OnFrame() override;
    bool ProcessFrameEvent(Event& event) override;
    BaseContainer* GetRoot() override { return root; }
    Component* GetCaptionFiller() override;

    // The first set-up: the UI scale (once per process), the skin and the
    // widget tree.
    void ApplyUISettings();
    // Applies the stored colour scheme and rebuilds the widget tree; the
    // workspace, the tabs and the project stay.
    void ReloadSkin();
    // Deletes the widget tree and the skin, while the renderer still exists;
    // the window stays.
    void ReleaseContent();
    // Loads the project into the data root and calls done with the result;
    // the undo history and the waiting notifications start afresh.
    void LoadGame(const wxString& path, const std::function<void(bool)>& done);
    bool SaveGame();
    // The File menu's Load and Save As: the desktop's chooser names the file;
    // a cancel changes nothing.
    void LoadChosenGame();
    bool SaveGameAs();
    // Shows the workspace in the current tab as its button would; nothing
    // when it is the current one.
    void SwitchWorkspace(int32_t workspace);
    // Hands the remembered object of the current workspace to its page and
    // checks only the current workspace's tool.
    void UpdateWorkspaceBar();
    // Remembers the object the page of the workspace shows now.
    void SetCurrentObject(int32_t workspace, const TTesObjRef& object);
    // Rebuilds the tab bar from the tabs.
    void UpdateTabs();
    // A new tab showing the home page, made the current one.
    void AddTab();
    void SelectTab(size_t index);
    void CloseTab(size_t index);
    size_t GetCurrentTab() const { return currentTab; }
    WorkspaceSlot& CurrentSlot() { return tabs[currentTab]; }
    // The tool bar of a workspace's button (the right one for -3, -4 and 39)
    // and the button's tool id; -1 when there is none.
    Toolbar* WorkspaceToolbar(int32_t workspace) const;
    int32_t WorkspaceButton(int32_t workspace) const;
    Toolbar* GetRightBar() const { return rightBar; }
    Component* GetPage() const { return page; }
    const wxString& GetProjectPath() const { return projectPath; }
    int32_t GetCurrentWorkspace() const { return CurrentWorkspace(); }
    const std::string& GetTitleText() const { return titleText; }
    // Whether the title is drawn: the window is wider than 1280 unscaled px.
    bool IsTitleShown() const;
    Toolbar* GetWorkspaceBar() const { return workspaceBar; }
    int32_t GetMenuButtonId() const { return menuButtonId; }
    MenuOverlayHandler* GetMenuOverlay() const { return menuOverlay; }
    Component* GetSchemeButton(int32_t scheme) const;
    TabBar* GetTabBar() const { return tabBar; }
    size_t PendingOldRoots() const { return oldRoots.size(); }
    const std::vector<WorkspaceSlot>& GetTabs() const { return tabs; }
    // Table links on the action parts and the scripts, for the search index.
    const std::vector<TDataLink*>& GetTableLinks() const { return tableLinks; }

    std::vector<ShortcutEntry> shortcuts;

private:
    BaseContainer* root = nullptr;
    // Earlier roots of rebuilds, deleted at the next event.
    std::vector<BaseContainer*> oldRoots;
    EmptySpace* spacer = nullptr;
    Toolbar* workspaceBar = nullptr;
    Toolbar* rightBar = nullptr;
    std::map<int32_t, int32_t> workspaceButtons;
    int32_t backButtonId = -1;
    int32_t forwardButtonId = -1;
    int32_t menuButtonId = -1;
    bool menuButtonClosed = false;
    MenuOverlayHandler* menuOverlay = nullptr;
    TextBox* searchBox = nullptr;
    TabBar* tabBar = nullptr;
    Container* content = nullptr;
    Component* page = nullptr;
    StatusBar* statusBar = nullptr;
    std::vector<Component*> schemeButtons;
    std::unique_ptr<ItemStyle> titleStyle;
    std::string titleText;
    std::unique_ptr<GLCharBuffer> titleBuffer;
    std::unique_ptr<Skin> skin;
    wxString projectPath;
    std::vector<WorkspaceSlot> tabs{WorkspaceSlot{}};
    size_t currentTab = 0;
    std::vector<TDataLink*> tableLinks;

    void Create();
    void MakeTableLinks();
    void AddTopBar(Container& column);
    void AddWorkspaceButtons(Toolbar& bar, std::initializer_list<int32_t> workspaces);
    // The click action of a workspace button.
    void ShowWorkspace(int32_t workspace);
    Container* HostOf(WorkspaceSlot& tab);
    void ShowCurrentHost();
    Component* MakeMenuContent();
    void OnMenuButton();
    void AddStatusRow(Container& column);
    void SetTitlePath(const wxString& path);
    void DrawTitle();
    void DeleteOldRoots();
    bool RunShortcut(const Event& event);
};

// The one main frame; null before start-up made it and after the teardown.
TMainFrame*& MainFrame();
