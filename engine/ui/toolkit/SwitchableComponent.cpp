/*
 * Each forwarded call allows for a null current component: events come back unhandled, drawing and
 * sizing do nothing, and the cursor and hit test fall back to the switchable itself. The shown
 * component gets its rectangle and parent in UpdateSize, so after a switch it depends on the
 * update that SwitchTo requests from the parent.
 */
#include "ui/toolkit/SwitchableComponent.h"

#include "ui/toolkit/Container.h"
#include "ui/toolkit/DeferredDeletion.h"
#include "tween/TTween.h"

namespace {

constexpr double kSwitchDuration = 0.001;

} // namespace

SwitchableComponent::SwitchableComponent(Component* first, bool ownsCurrent)
    : Component("switchable"), current(first), ownsCurrent(ownsCurrent) {}

SwitchableComponent::~SwitchableComponent() {
    if (current == nullptr) return;
    // A component that is not owned outlives this object, so it is detached as well as one about
    // to be deleted.
    current->SetParent(nullptr);
    if (ownsCurrent) delete current;
}

bool SwitchableComponent::HandleEvent(Event* event) {
    return current != nullptr && current->HandleEvent(event);
}

void SwitchableComponent::Draw() {
    if (current != nullptr) current->Draw();
}

void SwitchableComponent::UpdateSize() {
    if (current == nullptr) return;
    current->SetRect(GetRect());
    // Renewed at each update, because the switchable's own parent can be set or changed after
    // construction.
    current->SetParent(parent);
    current->UpdateSize();
}

void SwitchableComponent::ApplySkin() {
    if (current != nullptr) current->ApplySkin();
}

void SwitchableComponent::SetSize(int32_t newWidth, int32_t newHeight) {
    if (current == nullptr) return;
    UpdateSize();
    current->SetSize(newWidth, newHeight);
}

bool SwitchableComponent::ProcessEvent(Event* event) {
    return current != nullptr && current->ProcessEvent(event);
}

int32_t SwitchableComponent::GetCursor(const CursorPicture*& picture) {
    if (current == nullptr) return Component::GetCursor(picture);
    return current->GetCursor(picture);
}

Component* SwitchableComponent::FindComponentAt(float px, float py) {
    return current != nullptr ? current->FindComponentAt(px, py) : this;
}

void SwitchableComponent::DrawDebug() {
    if (current != nullptr) current->DrawDebug();
}

void SwitchableComponent::SwitchTo(Component* c) {
    if (parent != nullptr) {
        // Sent before current changes, while the outgoing component is still in place and
        // attached.
        Event lost(kEventFocusLost, nullptr);
        parent->ProcessEvent(&lost);
    }
    GetTransitionTween().Init(EaseQuadInOut, false, false, 0, 1, kSwitchDuration);
    // Switching to the component already shown must not queue it for deletion, as it stays
    // current.
    if (ownsCurrent && current != nullptr && current != c) {
        // It may be the one whose handler asked for the switch.
        current->SetParent(nullptr);
        DeleteLater(current);
    }
    current = c;
    if (parent != nullptr) {
        parent->UpdateSize();
        parent->UpdateSize();
    }
}
