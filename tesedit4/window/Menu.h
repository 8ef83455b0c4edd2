#pragma once

// A text entry that can hold further entries and opens them as a popup
// below itself (context menus and the main frame's menus), and the skinned
// strip at the top of the main frame. Every entry is a Menu of its own; the
// owner attaches click handlers to entries by their id, the index at which
// they were added. UI thread only.

#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CssContainer;
class FormSizer;
class GLCharBuffer;
class Menu;

struct MenuEntry {
    int32_t id = 0;
    Menu* item = nullptr; // a child of the popup
    std::vector<std::function<void()>> handlers;
    std::function<bool()> enableCondition;
    bool useEnableCondition = false;
};

class Menu : public Component, public CssSkinnedObject {
public:
    // Every '&' of the title is dropped; the tag is kept for the owner.
    Menu(const std::string& title, const std::string& helpText, int32_t tag);
    ~Menu() override;
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // Containers route events to their children through HandleEvent: an
    // entry of the popup hears its click there.
    bool HandleEvent(Event* event) override;
    void Draw() override;
    void UpdateSize() override;
    void Layout() override;

    int32_t Add(const std::string& text, const std::string& helpText);
    // Owners put groups apart with it; there is nothing to draw.
    void AddSeparator() {}
    // An id that no entry has gets one shared empty list or condition.
    std::vector<std::function<void()>>& Handlers(int32_t id);
    // Marks the entry's condition as in use: it is evaluated before each
    // draw and enables or disables the entry.
    std::function<bool()>& EnableCheck(int32_t id);
    void EnableItem(int32_t id, bool enable);

    const std::string& GetTitle() const { return title; }
    const std::string& GetHelpText() const { return helpText; }
    int32_t GetTag() const { return tag; }
    int32_t GetDepth() const { return depth; }
    Menu* GetParentMenu() const { return parentMenu; }
    const std::vector<MenuEntry>& GetEntries() const { return entries; }
    Container* GetPopup() const;
    bool IsOpen() const;
    // Shows the popup with its top left corner at the point of the root;
    // nothing for a menu without entries.
    void OpenAt(int32_t rootX, int32_t rootY);
    // Takes the popup off the screen; nothing when it is closed.
    void Close();

    std::vector<std::function<void(Menu*)>> destroyCallbacks;
    // Run after Escape closed the popup, whose focus went with it: the
    // owner gives the keyboard back where it belongs.
    std::vector<std::function<void()>> escapeHandlers;

private:
    // Owned; an overlay of the root while open, on the skin's background so
    // that nothing under it shows through the entries.
    CssContainer* popup = nullptr;
    FormSizer* popupSizer = nullptr;
    std::vector<MenuEntry> entries;
    int32_t tag = 0;
    int32_t depth = 0;
    std::string title;
    std::string helpText;
    Menu* parentMenu = nullptr;
    std::unique_ptr<GLCharBuffer> titleBuffer;

    void Open();
    void RunEntryHandlers(const Menu* item);
    MenuEntry* FindEntry(int32_t id);
};

class MenuBar : public Container, public CssSkinnedObject {
public:
    MenuBar();

    bool ProcessEvent(Event* event) override;
    void Draw() override;
    void Layout() override;
};
