// The root's event routing: overlays first (topmost first), with modal
// blocking, then the ordinary children as any container routes them.

#include "ui/toolkit/BaseContainer.h"

namespace {

bool IsPress(int32_t type) {
    return type == kEventLeftDown || type == kEventMiddleDown || type == kEventRightDown;
}

bool IsPointerForOverlays(int32_t type) {
    return (type >= kEventLeftDown && type <= kEventRightUp) || type == kEventDoubleClick ||
           type == kEventMove;
}

} // namespace

bool BaseContainer::HandleEvent(Event* event) {
    // Focus and layout skip the overlays: layout reaches only the ordinary
    // children, while focus may still move to an overlay.
    if (event->type == kEventFocus || event->type == kEventFocusLost || event->type == kEventLayout)
        return Container::HandleEvent(event);
    FinishPendingDeletions();
    overlaysChanged = false;
    if (event->type == kEventMove) pointerPosition = event->GetPosition();
    for (size_t i = overlays.size(); i-- > 0;) {
        if (i >= overlays.size() || !overlays[i]->visible) continue;
        const bool isModal = modal[i];
        switch (OverlayTurn(event, i)) {
        case OverlayOutcome::Handled:
            return true;
        case OverlayOutcome::Next:
            continue;
        case OverlayOutcome::Children:
            return Container::HandleEvent(event);
        case OverlayOutcome::AfterTurn:
            if (overlaysChanged) return Container::HandleEvent(event);
            if (isModal) return true;
            continue;
        }
    }
    return Container::HandleEvent(event);
}

BaseContainer::OverlayOutcome BaseContainer::OverlayTurn(Event* event, size_t index) {
    Component* overlay = overlays[index];
    if (event->IsKeyboardEvent()) {
        // Keys always go to the focused component.
        if (focused == nullptr) return OverlayOutcome::AfterTurn;
        focused->HandleEvent(event);
        return OverlayOutcome::Handled;
    }
    if (IsPointerForOverlays(event->type)) return PointerTurn(event, index);
    if (event->type == kEventCapture) {
        capturing = event->source;
        return OverlayOutcome::AfterTurn;
    }
    if (event->type == kEventRelease) {
        capturing = nullptr;
        return OverlayOutcome::AfterTurn;
    }
    return overlay->HandleEvent(event) ? OverlayOutcome::Handled : OverlayOutcome::AfterTurn;
}

BaseContainer::OverlayOutcome BaseContainer::PointerTurn(Event* event, size_t index) {
    Component* overlay = overlays[index];
    if (capturing != nullptr) {
        PassTranslated(capturing, event);
        return OverlayOutcome::Handled;
    }
    if (overlay->pointerTransparent) return OverlayOutcome::Next;
    if (RectContains(event->GetPosition(), overlay->GetRect())) {
        if (hovered != overlay) {
            HoverOverlay(overlay);
            Event enter(kEventEnter, nullptr);
            overlay->HandleEvent(&enter);
        }
        // A press is preceded by a move to its point, as a pointer that
        // travels makes one: an overlay laid out under a pointer standing
        // still (a question asked again where the last was answered) had
        // entered no child, its children being entered by moves only, and
        // the press reached no button. Not a release: that of the press
        // that opened the overlay is no click on it.
        if (IsPress(event->type)) SendMoveAt(overlay, event->GetPosition());
        const bool answered = PassTranslated(overlay, event);
        // An overlay that removed itself meanwhile is no longer hovered.
        return hovered == overlay || answered ? OverlayOutcome::Handled : OverlayOutcome::AfterTurn;
    }
    if (!modal[index]) return overlaysChanged ? OverlayOutcome::Children : OverlayOutcome::Next;
    if (hovered == overlay) {
        Event leave(kEventLeave, nullptr);
        overlay->HandleEvent(&leave);
        hovered = nullptr;
        return OverlayOutcome::AfterTurn;
    }
    // Outside a modal overlay the event is swallowed.
    return overlaysChanged ? OverlayOutcome::Children : OverlayOutcome::Handled;
}
