#pragma once

// The editor's main frame: the window, its root container with the top bar
// (the workspace bar with the menu button and Game, the spacer the title is
// drawn over and that drags the window, the search box), the tab bar, the
// page host with the current workspace's page and the status row with the
// four colour-scheme buttons; the drop-down overlay with the File menu, the
// skin with its scheme class, the open project's life (ProjectLifecycle.cpp:
// loaded and saved in the background, the title, test runs of the player)
// and the shortcut table the menus' translated texts fill
// (MainFrameMenus.cpp). A scheme change rebuilds the widget tree; the old tree goes at the
// next event, after the handler that asked for the change has returned.
// UI thread only.

#include "application/NavigationHistory.h"
#include "application/WorkspacePages.h"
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
class Dialog;
class EmptySpace;
class GLCharBuffer;
class ItemStyle;
class Label;
class Menu;
class MenuBar;
class MenuOverlayHandler;
class ScrollPane;
class SearchOverlayHandler;
class SearchTreeView;
class TreeItem;
class Skin;
class StatusBar;
class TDataLink;
class TabBar;
class TextBox;
class Toolbar;

struct MenuEntry;

// A key of the shortcut table: a menu item's actions, or, for a key without
// a menu item, the click handlers of the entry shown for it.
struct ShortcutEntry {
    std::vector<std::function<void()>> actions;
    Component* fallback = nullptr;
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
    int32_t key = -1;
};

// The click handlers of a label entry; null for any other component.
std::vector<std::function<void()>>* ClickHandlersOf(Component* component);

// One tab: the workspace it shows, its page host (which owns the page), the
// object each workspace showed last, and its navigation history.
struct WorkspaceSlot {
    int32_t workspace = -2;
    Container* pageHost = nullptr;
    std::function<void()> onLeave;
    std::vector<HistoryEntry> history;
    // Counted back from the newest entry; 0 while not walking the history.
    int32_t historyPosition = 0;
    ShowObjectsFunction showObjects;
    std::map<int32_t, TTesObjRef> shownObjects;

    // Calls the on-leave function when it is set, then clears it.
    static void RunOnLeave(WorkspaceSlot& tab);
};

// The copy a scene run without saving writes: "_tmp_" and the project's
// name with the extension "keb", beside the project.
wxString TemporarySceneRunPath(const wxString& projectPath);

// The workspace shown in the current tab; -2 (home) at the start, -20 for
// none (the next SwitchWorkspace then always switches).
int32_t& CurrentWorkspace();

class TMainFrame : public TesWindow {
public:
    TMainFrame();
    ~TMainFrame() override;

    bool HandleEvent(Event* event) override;
    void OnFrame() override;
    bool CanDrawAreas(const std::vector<UiRect>& areas) override;
    void OnAreaFrame(const std::vector<UiRect>& areas) override;
    void OnPresented() override;
    bool ProcessFrameEvent(Event& event) override;
    BaseContainer* GetRoot() override { return root; }
    Component* GetCaptionFiller() override;

    // The first set-up: the UI scale (once per process), the skin and the
    // widget tree.
    void InitUserInterface();
    // Applies the stored colour scheme and rebuilds the widget tree; the
    // workspace, the tabs and the project stay.
    void ReloadSkin();
    // Deletes the widget tree and the skin, while the renderer still exists;
    // the window stays.
    void ReleaseContent();
    // --- The project's life; completions run on the UI thread, a cancelled
    // question ends a chain without calling the rest ---
    // True at once without unsaved changes; else Yes saves through Save As,
    // No goes on, Cancel gives false.
    void CanCloseGame(std::function<void(bool)> done);
    // Asks to close, then for a file, then loads it; continuation on success.
    void LoadGame(std::function<void()> continuation);
    // Loads in the background. On success the project path (absolute,
    // normalised), title, recent files, tree state, working directory and
    // a fresh change state follow; on failure everything stays as it was.
    void LoadGame(const wxString& path, std::function<void(bool)> done);
    void SaveGame(const wxString& path, std::function<void(bool)> done);
    // To the project path, or through Save As for a never-saved project.
    void SaveCurrentGame(std::function<void(bool)> done);
    void SaveGameAs(std::function<void(bool)> done);
    void SaveGameAsSequence(std::function<void(bool)> done);
    void UpdateTitle(const wxString& path, bool modified);
    void RefreshTitle();
    void OnExitClick();
    // The project commands of the main menu.
    void OnMNewgameClick();
    // Asks to close, shows the note (unless noteShown or switched off), asks
    // for the new file, makes the new game (from the template when asked)
    // and saves it once; the continuation runs after that save, saved or not.
    void NewGame(bool useTemplate, bool noteShown, std::function<void()> continuation);
    void OnMLoadgameClick();
    void OnMSavegameClick();
    void OnMSavegameAsClick();
    void OnMSavegameAsSeqClick();
    // Team files: the open project becomes the master, is saved, and a team
    // file copy of it is written; a member's copy is merged back into the
    // open master.
    void OnMExportteamfileClick();
    void OnMImportteamfileClick();
    // The text exchange with translators; a character or dialog preselects
    // its recording script.
    void OpenExportTextsDialog(const TTesObjRef& object);
    void OnMImportTextsClick();
    void OnMSaveAndRunGameClick();
    // Starts the player on the project, from the scene visited last when
    // fromScene is set; a player that cannot start is reported.
    void RunGame(bool fromScene = false);
    // The run tool bar's commands: save, then run from the scene visited
    // last; save as the next numbered file, then run; run from the scene on
    // a copy saved beside the project, which keeps its path and title.
    void SaveAndRunScene();
    void SaveSequenceAndRun(bool fromScene);
    void RunSceneWithoutSave();
    // The player's log folder of this game and the editor's own, opened on
    // the desktop; a missing one is reported first.
    void OpenGameLogFolder();
    void OpenEditorLogFolder();
    // The documentation's main page, the maker's site and its forum, on the
    // hosts the settings name.
    void OpenHelp();
    void ShowWebsite();
    void ShowForum();
    void PrepareNextSequencePath();
    // Appends to the current tab's history, except while an entry is replayed.
    void AddToHistory(const TTesObjRef& object);
    // Walk the current tab's history; the shown entry adds none.
    void NavigateBack() override;
    void NavigateForward() override;
    // Shows the object in the workspace of its owner chain's root, then
    // hands the chain (object first) to the current tab's page.
    void GoToObject(const TTesObjRef& object, const SearchInfo* info, const std::string& text);
    bool IsHistoryNavigating() const { return historyNavigating; }
    bool IsJobRunning() const { return jobRunning; }
    const wxString& GetNextSequencePath() const { return nextSequencePath; }
    std::string ExtraPlayerOptions;
    // The player's arguments of the last run that was tried.
    std::vector<std::string> lastRunArguments;

    // Asks the update service whether a newer editor exists: at most about
    // once an hour unless forced, never after "Never ask again" unless
    // forced, and not at all while no service is configured. A newer build
    // is offered; "Update" installs it when its signature verifies.
    void CheckForUpdate(bool forced);
    void OnUpdateReply(const std::string& body);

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
    Toolbar* GetRunBar() const { return runBar; }
    MenuOverlayHandler* GetSaveMenu() const { return saveMenu; }
    Component* GetPage() const { return page; }
    StatusBar* GetStatusBar() const { return statusBar; }
    const wxString& ProjectFilePath() const { return projectPath; }
    // A test run of the project under this editor's debugger (F5, the
    // profiler): none while the debugger cannot take one.
    void RunDebugGame();
    int32_t GetCurrentWorkspace() const { return CurrentWorkspace(); }
    const std::string& GetTitleText() const { return titleText; }
    // Whether the title is drawn: the window is wider than 1280 unscaled px.
    bool IsTitleShown() const;
    Toolbar* GetWorkspaceBar() const { return workspaceBar; }
    int32_t GetMenuButtonId() const { return menuButtonId; }
    int32_t GetBackButtonId() const { return backButtonId; }
    int32_t GetForwardButtonId() const { return forwardButtonId; }
    MenuOverlayHandler* GetMenuOverlay() const { return menuOverlay; }
    Component* GetSchemeButton(int32_t scheme) const;
    TabBar* GetTabBar() const { return tabBar; }
    size_t PendingOldRoots() const { return oldRoots.size(); }
    const std::vector<WorkspaceSlot>& GetTabs() const { return tabs; }
    // Table links on the action parts and the scripts, for the search index.
    const std::vector<TDataLink*>& GetTableLinks() const { return tableLinks; }

    // --- The project search (MainFrameSearch.cpp) ---
    // Hands the search box's text to the search thread and shows "#Searching".
    void StartSearch();
    // Searches for what links to the object: "ref:(table,id)" in the box.
    void FindReferences(const TTesObjRef& object);
    // "ldef:" or "lref:" with a dotted Lua name, as the script field asks.
    void SearchLuaDefinition(const std::string& name);
    void SearchLuaReferences(const std::string& name);
    // Moves finished results into the tree; true when it did.
    bool TakeSearchResults();
    // Goes to what a result item stands for.
    void OnSearchResultActivated(TreeItem* item);
    TextBox* GetSearchBox() const { return searchBox; }
    SearchOverlayHandler* GetSearchOverlay() const { return searchOverlay; }
    SearchTreeView* GetResultTree() const { return resultTree; }

    // --- Context menus and object archives (MainFrameContextMenus.cpp) ---
    // A right press: the menu of the object under the pointer, which uses
    // the press; else the widgets get the press first, then a workspace
    // button's reset menu or the empty place's menu opens.
    bool OpenContextMenu(Event& event);
    // The menu shown last; null before the first.
    Menu* GetContextMenu() const { return contextMenu; }
    void CopyObjectIdToClipboard(const TTesObjRef& object);
    void CopyLuaPathToClipboard(const TTesObjRef& object);
    // Asks for the archive, then writes the objects; nothing without objects.
    void ExportObjectsToArchive(std::vector<TTesObjRef> objects);
    // Asks for the archive, unpacks it into the project's folder and hands
    // its template to paste.
    void ImportObjectsFromArchive(std::function<bool(const wxString&)> paste);

    std::vector<ShortcutEntry> shortcuts;

private:
    // The opened project's scripts, block declarations and plug-ins.
    void PrepareLoadedScripts(const wxString& path);
    Menu* contextMenu = nullptr;
    void ShowContextMenu(Menu* menu, const Event& event);
    // Null where the component is no workspace button.
    Menu* MakeWorkspaceButtonMenu(Component& under);
    void AddCommonObjectEntries(Menu& menu, const TTesObjRef& object);
    BaseContainer* root = nullptr;
    // Earlier roots of rebuilds, deleted at the next event.
    std::vector<BaseContainer*> oldRoots;
    EmptySpace* spacer = nullptr;
    MenuBar* topBar = nullptr;
    Toolbar* workspaceBar = nullptr;
    Toolbar* rightBar = nullptr;
    Toolbar* runBar = nullptr;
    MenuOverlayHandler* saveMenu = nullptr;
    std::map<int32_t, int32_t> workspaceButtons;
    int32_t backButtonId = -1;
    int32_t forwardButtonId = -1;
    // Set while Back or Forward replays an entry.
    bool historyNavigating = false;
    int32_t menuButtonId = -1;
    bool menuButtonClosed = false;
    MenuOverlayHandler* menuOverlay = nullptr;
    // The menu entry of the next numbered save, named after its file.
    Label* sequenceSaveLabel = nullptr;
    int32_t sequenceSaveItemId = -1;
    TextBox* searchBox = nullptr;
    SearchOverlayHandler* searchOverlay = nullptr;
    SearchTreeView* resultTree = nullptr;
    ScrollPane* resultPane = nullptr;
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
    wxString titlePath;
    wxString nextSequencePath;
    bool titleModified = false;
    bool jobRunning = false;
    // The window list outlives a frame: what a load leaves for the next pass
    // holds this weakly and finds the frame gone.
    std::shared_ptr<bool> lifetime = std::make_shared<bool>(true);
    std::vector<WorkspaceSlot> tabs{WorkspaceSlot{}};
    size_t currentTab = 0;
    std::vector<TDataLink*> tableLinks;

    void Create();
    void NewGameAsked(bool useTemplate, bool noteShown, std::function<void()> continuation);
    void CreateNewGame(const wxString& path, bool useTemplate, std::function<void()> continuation);
    void ShowSplash();
    void OnUpdateChoice(bool answered, int32_t option);
    void MakeTableLinks();
    void AddTopBar(Container& column);
    void AddWorkspaceButtons(Toolbar& bar, std::initializer_list<int32_t> workspaces);
    // The click action of a workspace button.
    void ShowWorkspace(int32_t workspace);
    Container* HostOf(WorkspaceSlot& tab);
    void ShowCurrentHost();
    // Back and Forward as the current tab's history position allows.
    void UpdateHistoryButtons();
    void RunPlayerOn(const wxString& path, bool fromScene, bool debug = false);
    // The frame's own keys before the shortcut table; true when one was used.
    bool ProcessFrameKeys(const Event& event);
    // Ctrl+T: a tab with the current one's shown objects and newest place.
    void AddTabFromCurrent();
    void AddWindowButtons(Toolbar& bar);
    Toolbar* MakeRunBar();
    Component* MakeSaveMenuContent();
    void OpenSaveMenu(Toolbar& bar);
    void OpenLogFolder(const wxString& folder);
    Component* MakeMenuContent();
    Component* MakeMenuEntry(const MenuEntry& entry);
    std::function<void()> RegisteredAction(const std::string& key);
    std::function<bool()> RegisteredCheck(const std::string& key);
    void OnMenuButton();
    void AddStatusRow(Container& column);
    void AddSearchOverlay();
    void ShowSearching(const std::string& query);
    void ShowMessage(const std::string& textKey, const std::string& titleKey, const std::string& detail = "");
    bool TitleFits(const std::string& text) const;
    void DrawTitle();
    // Lays the tree out when something asked for it since the last layout:
    // at each frame, and before each input is routed, so that an input that
    // comes before the next frame (a click right after the one that showed
    // a tool's row) finds the widgets where that frame draws them.
    void LayOutPending();
    void DeleteOldRoots();
    bool RunShortcut(const Event& event);
    void PickScreenColor(const Event& event);
    void DrawSkinInspector();
    float lastPointerX = 0;
    float lastPointerY = 0;

public:
    // Gives the focus to the next focusable component after from (before it,
    // backwards) in the container, then further up; true when one took it.
    static bool FocusNext(Container* container, Component* from, bool backwards);
};

// Set by the colour editors' screen pick: while set, pointer moves read the
// colour under the pointer into ScreenPickedColor (red in the low byte).
bool& ScreenColorPickActive();
int32_t& ScreenPickedColor();
// Ctrl+Alt+Y: the skin of the component under the pointer is shown.
bool& SkinInspectorEnabled();
Component*& InspectedComponent();

// The one main frame; null before start-up made it and after the teardown.
TMainFrame*& MainFrame();

// The dialog every new widget tree shows centred over its root (the
// editor's splash); none until the program registers its maker.
void SetSplashMaker(std::function<Dialog*()> maker);
// The options dialog and the about box the File drop-down opens, and the
// note a new project shows first; none until the program registers them.
void SetOptionsMaker(std::function<Dialog*()> maker);
void SetAboutMaker(std::function<Dialog*()> maker);
// The new project's note says what the project starts with: a template's
// content or nothing.
using NewGameNoteFactory = std::function<Dialog*(bool fromTemplate)>;
void SetNewGameNoteMaker(NewGameNoteFactory maker);
// Shows a made dialog centred over the root, modal (the root owns it and
// takes no other input until it closes) or not; false without a maker.
bool ShowMadeDialog(const std::function<Dialog*()>& maker, BaseContainer* root, bool modal = false);
const std::function<Dialog*()>& OptionsMaker();
const std::function<Dialog*()>& AboutMaker();
const NewGameNoteFactory& NewGameNoteMaker();
