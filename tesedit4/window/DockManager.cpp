#include "window/DockManager.h"

#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/UiDraw.h"
#include "window/DockContainers.h"

#include <vector>

DockManager::DockManager() : Container("dockmanager") {
    MakeRoot();
}

DockManager::~DockManager() {
    DestroyRoot();
    for (auto& [id, window] : windowsById)
        delete window;
    windowsById.clear();
    for (Component* window : replacedWindows)
        delete window;
    replacedWindows.clear();
    titlesByWindow.clear();
}

void DockManager::MakeRoot() {
    root = new DockingHierarchy;
    root->manager = this;
    AddChild(root);
}

void DockManager::DestroyRoot() {
    if (root == nullptr) return;
    Detach(root);
    delete root;
    root = nullptr;
}

void DockManager::RegisterWindow(const std::string& id, const std::string& title, Component* window) {
    if (window == nullptr) return;
    auto at = windowsById.find(id);
    if (at != windowsById.end() && at->second != window) replacedWindows.push_back(at->second);
    windowsById[id] = window;
    titlesByWindow[window] = title;
}

Component* DockManager::GetRegisteredWindow(const std::string& id) const {
    const auto at = windowsById.find(id);
    return at != windowsById.end() ? at->second : nullptr;
}

const std::string* DockManager::GetRegisteredTitle(Component* window) const {
    const auto at = titlesByWindow.find(window);
    return at != titlesByWindow.end() ? &at->second : nullptr;
}

void DockManager::SetContent(Component* c) {
    if (c == nullptr) return;
    content = c;
    c->SetParent(this);
    children.insert(children.begin(), c);
}

DockableContainer* DockManager::Search(const std::string& id, int32_t& tab) const {
    std::vector<DockableContainer*> stack;
    if (root != nullptr) stack.push_back(root);
    while (!stack.empty()) {
        DockableContainer* c = stack.back();
        stack.pop_back();
        if (c->isHierarchy) {
            for (DockableContainer* sub : static_cast<DockingHierarchy*>(c)->subContainers)
                stack.push_back(sub);
            continue;
        }
        for (size_t i = 0; i < c->ids.size(); ++i)
            if (c->ids[i] == id) {
                tab = int32_t(i);
                return c;
            }
    }
    return nullptr;
}

void DockManager::FindWindow(const std::string& id) {
    int32_t tab = 0;
    if (DockableContainer* leaf = Search(id, tab)) leaf->SelectTab(tab);
}

DockableContainer* DockManager::FindContainer(const std::string& id) {
    int32_t tab = 0;
    return Search(id, tab);
}

void DockManager::UpdateSize() {
    Component::UpdateSize();
    if (root == nullptr) return;
    root->Layout();
    UiRect freeArea{0, 0, width, height};
    root->SetVisible(!panelsHidden);
    if (!panelsHidden) root->Arrange(0, 0, width, height, freeArea);
    if (content != nullptr) {
        content->SetRect(freeArea);
        content->Layout();
        content->UpdateSize();
    }
}

void DockManager::Draw() {
    if (content != nullptr && content->visible) {
        DrawOffsetShift shift(content->x, content->y);
        content->Draw();
    }
    if (panelsHidden || root == nullptr) return;
    for (DockableContainer* c : root->subContainers) {
        DrawOffsetShift shift(c->x, c->y);
        c->Draw();
    }
}

void DockManager::ApplySkin() {
    if (content != nullptr) content->ApplySkin();
    for (auto& [id, window] : windowsById)
        window->ApplySkin();
    if (root != nullptr) root->ApplySkin();
}

Component* DockManager::FindComponentAt(float px, float py) {
    if (content != nullptr && content->visible && RectContains({px, py}, content->GetRect()))
        return content->FindComponentAt(px - content->x, py - content->y);
    return Container::FindComponentAt(px, py);
}

void DockManager::DrawDebug() {
    UiDebugOutline(width, height);
    UiDebugText(DrawOrigin().x + 5, DrawOrigin().y + 5, "Dockable Container");
    if (root != nullptr) root->DrawDebug();
    if (content != nullptr) {
        DrawOffsetShift shift(content->x, content->y);
        content->DrawDebug();
    }
}

void DockManager::SetPanelsHidden(bool hidden) {
    panelsHidden = hidden;
    UpdateSize();
}

bool DockManager::HandleEvent(Event* event) {
    if (event != nullptr && event->type == kEventKeyUp && event->key == kKeyTab && event->ctrl && !event->alt &&
        content != nullptr) {
        Component* focus = GetBaseContainer() != nullptr ? GetBaseContainer()->GetFocusedComponent() : GetFocusedComponent();
        if (dynamic_cast<TextBox*>(focus) == nullptr) SetPanelsHidden(!panelsHidden);
    }
    return Container::HandleEvent(event);
}
