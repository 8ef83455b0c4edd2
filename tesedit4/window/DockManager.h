#pragma once

// The docking area of workspace pages and dialogs. The manager owns the
// docking tree (DockContainers.h), every panel window registered with it
// (docked or not) and, as a child, one central content component that gets
// the area the docked panels leave free, or the whole manager when none is
// left (drawn under the panels, hit first). Ctrl+Tab released outside a
// text box hides and shows all panels. The arrangement is saved and
// restored as a layout text (DockLayoutText.cpp). UI thread only.

#include "ui/toolkit/Container.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class DockableContainer;
class DockingHierarchy;

class DockManager : public Container {
public:
    // How deeply a layout text may nest its arrays and objects (each split
    // level takes two); a deeper one is refused.
    static constexpr int32_t kMaxLayoutDepth = 32;

    DockManager();
    ~DockManager() override;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    // The layout pass.
    void UpdateSize() override;
    void ApplySkin() override;
    Component* FindComponentAt(float px, float py) override;
    void DrawDebug() override;

    // The manager owns the window from here on. A second window under an id
    // takes the id; the first stays owned (and is destroyed with the
    // manager) but no layout finds it any more.
    void RegisterWindow(const std::string& id, const std::string& title, Component* window);
    void SetContent(Component* c);
    Component* GetContent() const { return content; }
    // Brings the tab of the id to the front in the first leaf that holds it.
    void FindWindow(const std::string& id);
    DockableContainer* FindContainer(const std::string& id);
    Component* GetRegisteredWindow(const std::string& id) const;
    const std::string* GetRegisteredTitle(Component* window) const;

    std::string SaveLayout() const;
    // Replaces the tree by the text's. False, with one log line, when the
    // text is no layout (not JSON, not an object with a non-empty
    // "hierarchy" array, nested too deep): the tree is then empty and the
    // caller restores its default. Runs no layout pass.
    bool RestoreLayout(const std::string& text);

    void SetPanelsHidden(bool hidden);
    bool ArePanelsHidden() const { return panelsHidden; }
    DockingHierarchy* GetRoot() const { return root; }

    std::vector<std::function<void(std::string_view id)>> onTabActivated;
    std::vector<std::function<void()>> onLayoutChanged;

private:
    Component* content = nullptr;
    DockingHierarchy* root = nullptr; // owned
    std::map<std::string, Component*> windowsById; // owned
    std::map<Component*, std::string> titlesByWindow;
    // Windows whose id a later registration took; still owned.
    std::vector<Component*> replacedWindows;
    bool panelsHidden = false;

    void MakeRoot();
    void DestroyRoot();
    // Depth first from the root with an explicit stack, the last pushed
    // sub-container first; the leaf holding the id and its tab, or null.
    DockableContainer* Search(const std::string& id, int32_t& tab) const;
};
