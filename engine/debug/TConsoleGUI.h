#pragma once

// The player's graphical debug console: a statistics bar across the top of
// the screen and a "Console" dialog with sixteen tabs of views onto the
// running game, built with the UI toolkit over the game and drawn last in
// every frame. The game control holds one, offers it every window event
// first (HandleSdlEvent: Tab shows and hides it) and draws it each frame.
// Nothing of it (skin, fonts, widgets) exists until it is first shown.
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class BaseContainer;
class Component;
class Label;
class SimpleBar;
class TabButton;
class TConfigFile;
union SDL_Event;

struct ConsoleHotkey {
    int8_t key = 0;
    TabButton* button = nullptr;
};

class TConsoleGUI {
public:
    TConsoleGUI();
    ~TConsoleGUI();
    TConsoleGUI(const TConsoleGUI&) = delete;
    TConsoleGUI& operator=(const TConsoleGUI&) = delete;

    // True when the console consumed the event; a double click's second
    // release gets type 0.
    bool HandleSdlEvent(SDL_Event& event);
    // After the frame's event loop: the user events the console took out of
    // the queue go back into it.
    void FlushDeferredEvents();
    void Draw();

    bool IsShown() const { return shown; }
    bool IsBuilt() const { return statsBar != nullptr; }
    BaseContainer* GetRoot() const { return root; }
    // Runs a tab's builder as its button or key would (0 to 15).
    void SelectTab(int32_t tab);
    int32_t GetCurrentTab() const { return currentTab; }
    // The current tab's view, or null before the window is built.
    Component* GetCurrentView() const;
    const std::vector<TabButton*>& GetTabButtons() const { return tabButtons; }

    std::function<void()> refresh;
    bool refreshEnabled = false;
    std::vector<ConsoleHotkey> hotkeys;
    BaseContainer* root = nullptr;
    std::unique_ptr<TConfigFile> settings;
    uint32_t width = 0;
    uint32_t height = 0;
    SimpleBar* statsBar = nullptr;
    bool shown = false;
    bool alwaysShowStats = false;
    Label* frameTimeLabel = nullptr;
    Label* videoMemoryLabel = nullptr;
    Label* cpuLoadLabel = nullptr;
    std::vector<std::string> luaHistory;
    int32_t luaHistoryPos = 0;

private:
    struct Window;
    std::unique_ptr<Window> window;
    std::vector<TabButton*> tabButtons;
    int32_t currentTab = -1;
    std::vector<SDL_Event> deferredEvents;

    void Build();
    void BuildLayout();
    void BuildDialog();
    void FitToScreen(bool always);
    void UpdateStatistics();
    void DrawStatsBarAlone();
    void DrawPointer();
    bool TabToggle(const SDL_Event& event);
    bool Consumed();
};

// The folder of the player's executable with a trailing "/", set by the
// console's constructor; the console's skin paths start there.
const std::string& ConsoleBaseDirUtf8();
// "skins/<skin number>/png/" under it.
std::string SkinPngDirectory();
// The executable's folder with "." and ".." resolved.
std::string GetConsoleBaseDir();
