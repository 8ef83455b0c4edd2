#include "ui/toolkit/BaseContainer.h"

#include "ui/toolkit/DeferredDeletion.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/PositionedPopup.h"
#include "ui/toolkit/UiDraw.h"

#include <algorithm>

namespace {

// Live roots, oldest first. A call on a root that is gone finds it missing
// here and does nothing, whichever roots came and went before it.
std::vector<BaseContainer*>& LiveRoots() {
    static std::vector<BaseContainer*> roots;
    return roots;
}

bool IsLiveRoot(const BaseContainer* root) {
    const std::vector<BaseContainer*>& roots = LiveRoots();
    return std::find(roots.begin(), roots.end(), root) != roots.end();
}

// The root whose destructor lets its overlays go: what they close while
// they die still leaves its lists.
const BaseContainer* rootLettingGo = nullptr;

bool TakesRemovals(const BaseContainer* root) {
    return IsLiveRoot(root) || root == rootLettingGo;
}

template <class T> bool Contains(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

template <class T> void Erase(std::vector<T*>& list, const T* item) {
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

} // namespace

BaseContainer* GlobalRootContainer() {
    const std::vector<BaseContainer*>& roots = LiveRoots();
    return roots.empty() ? nullptr : roots.back();
}

BaseContainer::BaseContainer() : Container("basecontainer") {
    needsLayout = true;
    LiveRoots().push_back(this);
    life->root = this;
}

BaseContainer::~BaseContainer() {
    {
        const std::lock_guard<std::mutex> lock(life->mutex);
        life->root = nullptr;
    }
    Erase(LiveRoots(), this);
    RunDeferredDeletions(nullptr);
    // Forced deletions first: whatever else lists them must not reach them.
    std::vector<Component*> doomed;
    doomed.swap(toDelete);
    for (Component* c : doomed) {
        RemoveChild(c);
        Erase(closing, c);
        if (c->GetParent() == this) c->SetParent(nullptr);
        delete c;
    }
    // Only the root's own references go: an overlay or closing component
    // that its owner still holds survives the root, without a parent. One
    // at a time out of the lists: an overlay may own another (a dialog the
    // popup of its open menu), which it closes and frees as it dies.
    const BaseContainer* outer = rootLettingGo;
    rootLettingGo = this;
    while (!overlays.empty() || !closing.empty()) {
        std::vector<Component*>& list = overlays.empty() ? closing : overlays;
        Component* c = list.back();
        list.pop_back();
        if (&list == &overlays && !modal.empty()) modal.pop_back();
        if (c == nullptr) continue;
        if (c->GetParent() == this) c->SetParent(nullptr);
        c->Release();
    }
    rootLettingGo = outer;
    // The root owns its positioned popups from AddPositioned on.
    std::vector<PositionedPopup*> popups;
    popups.swap(positioned);
    popups.insert(popups.end(), popupsToDelete.begin(), popupsToDelete.end());
    popupsToDelete.clear();
    for (PositionedPopup* popup : popups) {
        if (popup->GetParent() == this) popup->SetParent(nullptr);
        delete popup;
    }
    runOnce.clear();
    drawCallbacks.clear();
    clipStack.clear();
}

void BaseContainer::UpdateSize() {
    needsLayout = true;
    Container::UpdateSize();
    // A dialog's content changes too (rows shown for a new object): it is
    // arranged again with the rest, in the place it has.
    for (Component* overlay : std::vector<Component*>(overlays))
        if (auto* dialog = dynamic_cast<Dialog*>(overlay)) dialog->UpdateSize();
}

void BaseContainer::SetSize(int32_t newWidth, int32_t newHeight) {
    needsLayout = true;
    width = float(newWidth);
    height = float(newHeight);
    UpdateSize();
}

bool BaseContainer::ProcessEvent(Event* event) {
    return BaseContainer::HandleEvent(event);
}

void BaseContainer::RemoveChild(Component* child) {
    for (size_t i = overlays.size(); i-- > 0;) {
        if (overlays[i] != child) continue;
        overlays.erase(overlays.begin() + ptrdiff_t(i));
        modal.erase(modal.begin() + ptrdiff_t(i));
    }
    Container::RemoveChild(child);
    ForgetRootPointers(child);
}

size_t BaseContainer::OverlayIndex(const Component* c) const {
    return size_t(std::find(overlays.begin(), overlays.end(), c) - overlays.begin());
}

bool BaseContainer::HasOverlay(const Component* c) const {
    return OverlayIndex(c) < overlays.size();
}

bool BaseContainer::HasModalOverlay() const {
    for (size_t i = 0; i < overlays.size(); ++i)
        if (modal[i] && overlays[i]->visible) return true;
    return false;
}

UiRect BaseContainer::DialogArea() const {
    // A band the whole height (a root not laid out yet) keeps nothing.
    const float top = reservedTop < height ? reservedTop : 0.0f;
    return {0, top, width, height - top};
}

bool BaseContainer::IsBelowModal(const Component* c) const {
    const Component* layer = c;
    while (layer != nullptr && layer->GetParent() != this) layer = layer->GetParent();
    if (layer == nullptr) return false;
    // An ordinary child lies below every overlay.
    const size_t own = OverlayIndex(layer);
    for (size_t i = own < overlays.size() ? own + 1 : 0; i < overlays.size(); ++i)
        if (modal[i] && overlays[i]->visible) return true;
    return false;
}

void BaseContainer::SendMoveAt(Component* c, const UiPoint& point) {
    Event move(kEventMove, nullptr);
    move.x = int32_t(point.x - c->x);
    move.y = int32_t(point.y - c->y);
    c->ProcessEvent(&move);
}

void BaseContainer::HoverOverlay(Component* c) {
    if (hovered == c) return;
    if (hovered != nullptr) {
        Event leave(kEventLeave, nullptr);
        hovered->HandleEvent(&leave);
    }
    hovered = c;
}

void BaseContainer::AddOverlay(Component* c) {
    if (c == nullptr || HasOverlay(c)) return;
    if (c->x + c->width > width) c->x = width - c->width;
    if (c->y + c->height > height) c->y = height - c->height;
    overlays.push_back(c);
    modal.push_back(false);
    c->AddRef();
    c->SetParent(this);
    overlaysChanged = true;
    c->UpdateSize();
    if (c->pointerTransparent || !RectContains(pointerPosition, c->GetRect())) return;
    HoverOverlay(c);
    SendMoveAt(c, pointerPosition);
}

void BaseContainer::AddModalOverlay(Component* c) {
    // A second add would give the root a reference it never took.
    if (c == nullptr || HasOverlay(c)) return;
    c->SetParent(this);
    overlays.push_back(c);
    modal.push_back(true);
    overlaysChanged = true;
    // A press that opened the dialog (a double click in a list) leaves its
    // component holding the pointer: the rest of that click, and every
    // click after it, must reach the dialog, not give the focus back below.
    capturing = nullptr;
    c->RequestFocus();
    if (!RectContains(pointerPosition, c->GetRect())) return;
    HoverOverlay(c);
    c->UpdateSize();
    SendMoveAt(c, pointerPosition);
}

void BaseContainer::RemoveOverlay(Component* c) {
    if (!TakesRemovals(this)) return;
    const bool heldFocus = focused == c;
    ForgetRootPointers(c);
    for (size_t i = 0; i < positioned.size(); ++i) {
        if (positioned[i]->GetPanel() != c) continue;
        popupsToDelete.push_back(positioned[i]);
        positioned.erase(positioned.begin() + ptrdiff_t(i));
        break;
    }
    const size_t index = OverlayIndex(c);
    if (index >= overlays.size()) return;
    modal.erase(modal.begin() + ptrdiff_t(index));
    overlays.erase(overlays.begin() + ptrdiff_t(index));
    overlaysChanged = true;
    c->SetParent(nullptr);
    c->Release();
    if (heldFocus) FocusTopDialog();
}

void BaseContainer::FocusTopDialog() {
    for (size_t i = overlays.size(); i-- > 0;) {
        Component* overlay = overlays[i];
        if (!overlay->visible || overlay->pointerTransparent || dynamic_cast<Dialog*>(overlay) == nullptr)
            continue;
        overlay->RequestFocus();
        return;
    }
}

void BaseContainer::AddClosing(Component* c) {
    if (!IsLiveRoot(this) || Contains(closing, c)) return;
    closing.push_back(c);
    c->AddRef();
}

void BaseContainer::RemoveClosing(Component* c) {
    if (!TakesRemovals(this) || !Contains(closing, c)) return;
    c->SetParent(nullptr);
    Erase(closing, c);
    c->Release();
}

void BaseContainer::DeferDelete(Component* c) {
    if (c == nullptr || Contains(toDelete, c)) return;
    c->AddRef();
    toDelete.push_back(c);
}

void BaseContainer::AddPositioned(PositionedPopup* popup) {
    popup->SetParent(this);
    popup->SetPosition(int32_t(pointerPosition.x), int32_t(pointerPosition.y));
    popup->Layout();
    Event press(kEventLeftDown, nullptr);
    popup->HandleEvent(&press);
    positioned.push_back(popup);
}

void BaseContainer::CloseAllPositioned() {
    popupsToDelete.insert(popupsToDelete.end(), positioned.begin(), positioned.end());
    positioned.clear();
}

void BaseContainer::AddDrawCallback(const void* key, std::function<void()> callback) {
    RemoveDrawCallback(key);
    drawCallbacks.emplace_back(key, std::move(callback));
}

void BaseContainer::RemoveDrawCallback(const void* key) {
    drawCallbacks.erase(std::remove_if(drawCallbacks.begin(), drawCallbacks.end(),
                                       [key](const auto& entry) { return entry.first == key; }),
                        drawCallbacks.end());
}

void BaseContainer::CallAfter(std::function<void()> callback) {
    std::lock_guard<std::mutex> lock(runOnceMutex);
    runOnce.push_back(std::move(callback));
}

bool BaseContainer::CallAfterIfAlive(const std::shared_ptr<TLife>& life, std::function<void()> callback) {
    if (life == nullptr) return false;
    const std::lock_guard<std::mutex> lock(life->mutex);
    if (life->root == nullptr) return false;
    life->root->CallAfter(std::move(callback));
    return true;
}

void BaseContainer::FinishPendingDeletions() {
    // The parent forgets its pointers to each as it is destroyed.
    RunDeferredDeletions([this](Component* c) { ForgetRootPointers(c); });
    while (!toDelete.empty()) {
        Component* c = toDelete.front();
        toDelete.erase(toDelete.begin());
        ForgetRootPointers(c);
        delete c;
    }
    while (!popupsToDelete.empty()) {
        PositionedPopup* popup = popupsToDelete.front();
        popupsToDelete.erase(popupsToDelete.begin());
        ForgetRootPointers(popup->GetPanel());
        delete popup;
    }
}
