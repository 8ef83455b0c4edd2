#include "window/DockContainers.h"

#include "ui/toolkit/TabBar.h"
#include "ui/toolkit/UiDraw.h"
#include "ui/toolkit/UiScale.h"
#include "window/DockManager.h"

#include <algorithm>

namespace {

constexpr float kCornerWidth = 27;

// A leaf drawn on its own (the debug overlay) only names what it holds.
std::string DebugLabel(const DockableContainer& c) {
    return c.isHierarchy ? "DockingHierarchy" : "DockableContainer";
}

} // namespace

DockableContainer::DockableContainer() : Container("docktab"), CssSkinnedObject(this) {
    tabBar = new TabBar(0, "docktab", "dockbutton");
    AddChild(tabBar);
}

DockableContainer::~DockableContainer() {
    // The windows live on in their manager.
    for (Component* window : windows) {
        Detach(window);
        if (window->GetParent() == this) window->SetParent(nullptr);
    }
    windows.clear();
}

void DockableContainer::SetContainer(Component* window, const std::string& id, const std::string& title,
                                     int32_t spacing) {
    if (window == nullptr || tabBar == nullptr) return;
    AddChild(window);
    windows.push_back(window);
    ids.push_back(id);
    titles.push_back(title);
    const int32_t index = int32_t(windows.size()) - 1;
    tabBar->AddButton(new TabButton(title, tabBar->GetButtonSkin(), [this, index] { SelectTab(index); }, spacing));
    std::vector<Component*>& buttons = tabBar->GetChildren();
    if (!buttons.empty())
        if (auto* first = dynamic_cast<TabButton*>(buttons.front())) first->selected = true;
}

void DockableContainer::SelectTab(int32_t index) {
    if (index < 0 || size_t(index) >= ids.size() || tabBar == nullptr) return;
    if (manager != nullptr)
        for (size_t i = 0; i < manager->onTabActivated.size(); ++i)
            manager->onTabActivated[i](ids[size_t(index)]);
    currentTab = index;
    if (manager != nullptr) manager->UpdateSize();
    std::vector<Component*>& buttons = tabBar->GetChildren();
    for (Component* c : buttons)
        if (auto* button = dynamic_cast<TabButton*>(c)) button->selected = false;
    if (size_t(index) < buttons.size())
        if (auto* button = dynamic_cast<TabButton*>(buttons[size_t(index)])) button->selected = true;
}

void DockableContainer::SetCornerComponent(Component* corner) {
    if (corner == nullptr) return;
    cornerComponent = corner;
    AddChild(corner);
}

void DockableContainer::Arrange(float ax, float ay, float aw, float ah, UiRect&) {
    Component::UpdateSize();
    tabBar->UpdateSize();
    SetRect({ax, ay, aw, ah});
    tabBar->Layout();
    const UiSize barMin = tabBar->GetMinSize();
    const float tabH = barMin.height != kUnsetSize ? barMin.height : TabBar::kThickness * UiScale();
    float start = 0;
    if (cornerComponent != nullptr) {
        start = kCornerWidth * UiScale();
        cornerComponent->SetRect({0, 0, start, tabH});
        cornerComponent->UpdateSize();
    }
    tabBar->SetRect({start, 0, aw - start, tabH});
    tabBar->UpdateSize();
    for (Component* window : windows) {
        window->SetRect({0, tabH, aw, std::max(0.0f, ah - tabH)});
        window->Layout();
        window->UpdateSize();
        window->Hide();
    }
    // An empty leaf (a layout whose ids all failed) shows only its strip.
    if (currentTab >= 0 && size_t(currentTab) < windows.size()) windows[size_t(currentTab)]->SetVisible(true);
}

void DockableContainer::Draw() {
    const UiPoint& offset = DrawOffset();
    DrawBackground(true, false, false, false, -1, {offset.x, offset.y, width, tabBar->height});
    Container::Draw();
}

void DockableContainer::DrawDebug() {
    {
        DrawOffsetShift shift(tabBar->x, tabBar->y);
        tabBar->DrawDebug();
    }
    if (currentTab >= 0 && size_t(currentTab) < windows.size()) {
        Component* window = windows[size_t(currentTab)];
        DrawOffsetShift shift(0, window->y);
        window->DrawDebug();
        return;
    }
    UiDebugOutline(width, height);
    UiDebugText(DrawOffset().x + 5, DrawOffset().y + 5, DebugLabel(*this));
}

DockingHierarchy::DockingHierarchy() {
    SetSkinName("");
    isHierarchy = true;
    // A split node shows no tabs of its own.
    Detach(tabBar);
    delete tabBar;
    tabBar = nullptr;
}

DockingHierarchy::~DockingHierarchy() {
    for (DockableContainer* c : subContainers) {
        Detach(c);
        delete c;
    }
    subContainers.clear();
}

void DockingHierarchy::ApplySkin() {
    Component::ApplySkin();
    for (DockableContainer* c : subContainers)
        c->ApplySkin();
}

void DockingHierarchy::AddSubContainer(DockableContainer* c, DockableContainer* before) {
    if (c == nullptr) return;
    c->parentHierarchy = this;
    c->manager = manager;
    if (before == nullptr) {
        subContainers.push_back(c);
    } else {
        const auto at = std::find(subContainers.begin(), subContainers.end(), before);
        if (at == subContainers.end()) {
            // Not in the list: a toolkit child only, as the reader expects.
            AddChild(c);
            return;
        }
        subContainers.insert(at, c);
    }
    AddChild(c);
    std::stable_sort(subContainers.begin(), subContainers.end(),
                     [](const DockableContainer* a, const DockableContainer* b) { return a->alignment < b->alignment; });
}

void DockingHierarchy::Arrange(float ax, float ay, float aw, float ah, UiRect& freeArea) {
    Component::UpdateSize();
    for (Component* child : children)
        child->Component::UpdateSize();
    SetRect({ax, ay, aw, ah});
    const float length = vertical ? ah : aw;
    const float cross = vertical ? aw : ah;
    int32_t remaining = int32_t(length);
    int32_t staticSum = 0;
    int32_t proportionalSum = 0;
    int32_t proportionalCount = 0;
    for (const DockableContainer* c : subContainers) {
        if (c->staticSizing) {
            staticSum += c->prefSize;
            remaining -= c->prefSize;
        } else {
            proportionalSum += c->prefSize;
            ++proportionalCount;
        }
    }
    if (remaining < 0) remaining = 0;
    const float scale = float(staticSum) > length ? length / float(staticSum) : 1.0f;
    // Shares that add up to nothing would give no part any room (or divide
    // by zero in a drag): they count as equal shares then.
    const bool equalShares = proportionalSum == 0 && proportionalCount > 0;
    auto share = [&](const DockableContainer* c) { return equalShares ? 1 : c->prefSize; };
    const int32_t total = equalShares ? proportionalCount : proportionalSum;

    std::vector<UiRect> rects(subContainers.size(), UiRect{0, 0, 0, 0});
    auto place = [&](size_t i, float position, float size) {
        rects[i] = vertical ? UiRect{0, position, cross, size} : UiRect{position, 0, size, cross};
    };
    int32_t pos = 0;
    int32_t start = 0; // the row's shares before the current one, in percent
    for (size_t i = 0; i < subContainers.size(); ++i) {
        const DockableContainer* c = subContainers[i];
        float size = 0;
        if (c->staticSizing && c->alignment == 1) break;
        if (c->staticSizing) {
            size = float(c->prefSize) * scale;
        } else if (vertical) {
            size = float(int64_t(share(c)) * remaining / (total != 0 ? total : 100));
        } else {
            const bool nextProportional = i + 1 < subContainers.size() && !subContainers[i + 1]->staticSizing;
            const int32_t percent = equalShares ? 100 / proportionalCount : c->prefSize;
            const int32_t own = nextProportional ? percent : 100 - start;
            size = float(int64_t(own) * remaining / 100);
            start += percent;
        }
        place(i, float(pos), size);
        pos = int32_t(float(pos) + size);
    }
    int32_t end = int32_t(length);
    for (size_t i = subContainers.size(); i-- > 0;) {
        const DockableContainer* c = subContainers[i];
        if (c->alignment != 1) break;
        const float size = float(c->prefSize) * scale;
        end = int32_t(float(end) - size);
        place(i, float(end), size);
    }
    holdsFreeArea = false;
    if (subContainers.empty() || subContainers.front()->staticSizing) {
        const UiRect free = vertical ? UiRect{ax, ay + float(pos), aw, float(end - pos)}
                                     : UiRect{ax + float(pos), ay, float(end - pos), ah};
        if (free.width > 0 && free.height > 0) {
            holdsFreeArea = true;
            freeArea = free;
        }
    }
    for (size_t i = 0; i < subContainers.size(); ++i)
        subContainers[i]->Arrange(rects[i].x, rects[i].y, rects[i].width, rects[i].height, freeArea);
}

void DockingHierarchy::Draw() {
    for (DockableContainer* c : subContainers) {
        DrawOffsetShift shift(c->x, c->y);
        c->Draw();
    }
}

void DockingHierarchy::DrawDebug() {
    for (DockableContainer* c : subContainers) {
        DrawOffsetShift shift(c->x, c->y);
        c->DrawDebug();
    }
}
