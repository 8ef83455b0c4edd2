// The main frame's first look at every event: the window-wide keys (Tab,
// Ctrl+F, Ctrl+1..9, Ctrl+T, F5, Ctrl+Alt+Y), the shortcut table of the
// menus, the screen colour pick and the skin inspector.

#include "application/MainFrame.h"

#include "render/backend/TGraphicsSubSystem.h"
#include "ui/toolkit/UiScale.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScriptEditor.h"
#include "ui/toolkit/StaticBox.h"
#include "ui/toolkit/TabBar.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/UiDraw.h"
#include "window/ComboBox.h"
#include "window/TreeView.h"

#include <string>

namespace {

// Takes each window event before the widgets do. ProcessFrameEvent answers a resize itself,
// swallows everything else while a job runs, offers the rest to ProcessFrameKeys and hands what is
// left to the context menu or the widget tree; a true result means the event is used up. The
// colour pick and the inspector keep their state in function-local statics given out by reference,
// so a caller reads and sets them through the same call. DrawSkinInspector relies on the pointer
// position that the last move event stored.
constexpr uint32_t kInspectorPanel = 0x333333;
constexpr uint32_t kInspectorOwnRect = 0x0000FF;
constexpr float kInspectorLineHeight = 16;

// Tab stops are chosen by class: a widget that derives from none of these is passed over, though
// its children are still searched if it is a container. A new input widget must be added here.
bool TakesFocus(Component* component) {
    return dynamic_cast<TextBox*>(component) != nullptr || dynamic_cast<Slider*>(component) != nullptr ||
           dynamic_cast<RadioButton*>(component) != nullptr || dynamic_cast<ComboBox*>(component) != nullptr ||
           dynamic_cast<ListBox*>(component) != nullptr || dynamic_cast<TreeView*>(component) != nullptr ||
           dynamic_cast<Button*>(component) != nullptr || dynamic_cast<CheckBox*>(component) != nullptr ||
           dynamic_cast<Bitmap*>(component) != nullptr || dynamic_cast<TabButton*>(component) != nullptr;
}

// The first component of the subtree (backwards: the last) that takes the focus.
bool FocusInside(Container* container, bool backwards) {
    std::vector<Component*>& children = container->GetChildren();
    const auto n = int64_t(children.size());
    for (int64_t k = 0; k < n; ++k) {
        Component* child = children[size_t(backwards ? n - 1 - k : k)];
        if (!child->IsVisible()) continue;
        // A disabled widget falls through to the container test, so its inside is still searched;
        // a hidden one is skipped above with everything in it.
        if (TakesFocus(child) && child->IsEnabledInTree()) {
            child->RequestFocus();
            return true;
        }
        if (auto* inner = dynamic_cast<Container*>(child); inner != nullptr && FocusInside(inner, backwards))
            return true;
    }
    return false;
}

bool InScriptEditor(Component* focused) {
    return dynamic_cast<ScriptEditor*>(focused) != nullptr;
}

bool CtrlOnly(const Event& event) {
    return event.ctrl && !event.alt && !event.shift;
}

bool NoModifiers(const Event& event) {
    return !event.ctrl && !event.alt && !event.shift;
}

} // namespace

bool& ScreenColorPickActive() {
    static bool active = false;
    return active;
}

int32_t& ScreenPickedColor() {
    static int32_t color = 0;
    return color;
}

bool& SkinInspectorEnabled() {
    static bool enabled = false;
    return enabled;
}

Component*& InspectedComponent() {
    static Component* component = nullptr;
    return component;
}

// Searches the siblings after from, then climbs: the container just searched becomes from in its
// own parent, so it is not entered twice. There is no wrap-around; past the root the result is
// false and the focus stays where it was. A null from searches the whole container.
bool TMainFrame::FocusNext(Container* container, Component* from, bool backwards) {
    while (container != nullptr) {
        std::vector<Component*>& children = container->GetChildren();
        const auto n = int64_t(children.size());
        int64_t start = backwards ? n - 1 : 0;
        // From at index 2 of 5 starts at 3 forwards and at 1 backwards. From at index 0 backwards
        // gives -1, so the loop below does not run and the search climbs; the index has to be
        // signed for this.
        for (int64_t i = 0; from != nullptr && i < n; ++i)
            if (children[size_t(i)] == from) start = backwards ? i - 1 : i + 1;
        for (int64_t i = start; i >= 0 && i < n; i += backwards ? -1 : 1) {
            Component* child = children[size_t(i)];
            if (!child->IsVisible()) continue;
            if (TakesFocus(child) && child->IsEnabledInTree()) {
                child->RequestFocus();
                return true;
            }
            if (auto* inner = dynamic_cast<Container*>(child); inner != nullptr && FocusInside(inner, backwards))
                return true;
        }
        from = container;
        container = container->GetParent();
    }
    return false;
}

// All three modifiers must match exactly: Ctrl+Shift+S does not run an entry for Ctrl+S. The first
// match wins and uses up the key even when it has no action to run.
bool TMainFrame::RunShortcut(const Event& event) {
    for (const ShortcutEntry& entry : shortcuts) {
        if (entry.key != event.key || entry.ctrl != event.ctrl || entry.shift != event.shift ||
            entry.alt != event.alt)
            continue;
        // A copy: an action may rebuild the tree, and the table with it.
        std::vector<std::function<void()>> actions = entry.actions;
        if (actions.empty() && entry.fallback != nullptr)
            if (auto* clicks = ClickHandlersOf(entry.fallback)) actions = *clicks;
        for (const auto& action : actions)
            if (action) action();
        // Return at once: after an action has rebuilt the table, neither entry nor the loop may be
        // used again.
        return true;
    }
    return false;
}

void TMainFrame::AddTabFromCurrent() {
    // Copies, taken before AddTab: it may move the elements of tabs, and currentTab is read afresh
    // below to reach the new tab.
    const std::map<int32_t, TTesObjRef> shown = tabs[currentTab].shownObjects;
    std::vector<HistoryEntry> newest;
    if (!tabs[currentTab].history.empty()) newest.push_back(tabs[currentTab].history.back());
    AddTab();
    tabs[currentTab].shownObjects = shown;
    tabs[currentTab].history = newest;
    if (!newest.empty()) {
        // While this is set AddToHistory returns at once, so the jump adds no second entry to the
        // copied history.
        historyNavigating = true;
        GoToObject(newest[0].selected.IsEmpty() ? newest[0].object : newest[0].selected, nullptr, std::string());
        historyNavigating = false;
    }
    UpdateHistoryButtons();
    UpdateTabs();
}

bool TMainFrame::ProcessFrameKeys(const Event& event) {
    Component* focused = root->GetFocusedComponent();
    // Both press and release of Tab are used up here, but the focus moves only on release. This
    // stands before the overlay test, so Tab also works while a modal overlay is open.
    if ((event.type == kEventKeyDown || event.type == kEventKeyUp) && event.key == kKeyTab && !event.ctrl &&
        !event.alt && !InScriptEditor(focused)) {
        if (event.type == kEventKeyUp && focused != nullptr) FocusNext(focused->GetParent(), focused, event.shift);
        return true;
    }
    if (event.type != kEventKeyDown || root->HasModalOverlay()) return false;
    // The keys below do not return: the event still goes on to the shortcut table and, if no entry
    // matches, to the widgets.
    const int32_t k = event.key;
    if (k == kKeyA + ('F' - 'A') && CtrlOnly(event) && !InScriptEditor(focused) && searchBox != nullptr)
        searchBox->RequestFocus();
    // Ctrl+1 gives index 0 and Ctrl+9 index 8; with three tabs Ctrl+4 gives 3 and does nothing.
    if (k >= kKey0 + 1 && k <= kKey9 && CtrlOnly(event)) {
        const auto index = size_t(k - kKey0 - 1);
        if (index < tabs.size()) SelectTab(index);
    }
    if (k == kKeyA + ('T' - 'A') && CtrlOnly(event)) AddTabFromCurrent();
    // F5 while no player is stopped (the debugger's own keys take it while
    // one is): a test run under the debugger of the last saved file.
    if (k == kKeyF1 + 4 && NoModifiers(event)) RunDebugGame();
    if (k == kKeyA + ('Y' - 'A') && event.ctrl && event.alt) SkinInspectorEnabled() = !SkinInspectorEnabled();
    return RunShortcut(event);
}

bool TMainFrame::ProcessFrameEvent(Event& event) {
    // No handler of an old tree runs any more.
    DeleteOldRoots();
    if (root == nullptr) return false;
    if (event.type == kEventLayout) {
        // A resize reaches no widget: the tree is laid out again and the
        // title follows the new width.
        root->SetNeedsLayout();
        RefreshTitle();
        return true;
    }
    // A job holds the data root: nothing else may run until it is done.
    if (jobRunning) return true;
    if (event.type == kEventMove && ScreenColorPickActive()) PickScreenColor(event);
    if (ProcessFrameKeys(event)) return true;
    LayOutPending();
    if (event.type == kEventDoubleClick) {
        Component* under = root->FindComponentAt(float(event.x), float(event.y));
        // A widget that does not want double clicks gets the second click as a plain release, so
        // fast clicking still counts.
        if (under == nullptr || !under->WantsDoubleClick()) event.type = kEventLeftUp;
    }
    if (SkinInspectorEnabled()) InspectedComponent() = root->FindComponentAt(float(event.x), float(event.y));
    if (event.type == kEventRightDown) return OpenContextMenu(event);
    if (event.type == kEventMove) {
        lastPointerX = float(event.x);
        lastPointerY = float(event.y);
    }
    return root->ProcessEvent(&event);
}

void TMainFrame::PickScreenColor(const Event& event) {
    TGraphicsSubSystem* graphics = GetGraphicsSubSystem();
    if (graphics == nullptr) return;
    uint8_t pixel[4] = {};
    // The frame buffer counts rows from the bottom.
    const int32_t y = int32_t(ScreenSize().height) - 1 - int32_t(event.y);
    if (!graphics->ReadPixels(int32_t(event.x), y, 1, 1, pixel)) return;
    // The first byte goes lowest: 0x10, 0x20, 0x30 give 0x302010. The fourth is dropped.
    ScreenPickedColor() = int32_t(pixel[0]) | int32_t(pixel[1]) << 8 | int32_t(pixel[2]) << 16;
}

void TMainFrame::DrawSkinInspector() {
    if (!SkinInspectorEnabled() || root == nullptr) return;
    // Looked up again: what the last event found may be gone since.
    Component* inspected = root->FindComponentAt(lastPointerX, lastPointerY);
    InspectedComponent() = inspected;
    if (inspected == nullptr) return;
    std::vector<std::string> path;
    // Walking up and inserting in front puts the root first and the inspected component last.
    for (Component* c = inspected; c != nullptr; c = c->GetParent())
        path.insert(path.begin(), c->GetSkinName().empty() ? std::string("-") : c->GetSkinName());
    // Three levels give a panel 16 * 3 + 8 = 56 high.
    UiFillRect(0, 0, 300, int32_t(kInspectorLineHeight * float(path.size()) + 8), kInspectorPanel, 1.0f);
    for (size_t i = 0; i < path.size(); ++i)
        UiDebugText(4, 4 + kInspectorLineHeight * float(i), path[i]);
    int32_t sx = 0;
    int32_t sy = 0;
    inspected->LocalToScreen(sx, sy, false);
    UiOutlineRect(sx, sy, int32_t(inspected->width), int32_t(inspected->height), kInspectorOwnRect, 1.0f);
}
