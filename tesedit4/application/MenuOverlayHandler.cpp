/*
 * Keeps one content component inset in a panel that stays hidden until it is opened under an
 * anchor. Opening positions, shows and focuses the panel. Losing the focus hides it at once, while
 * CloseWhenLeft just sets closePending, which the next Draw acts on. UpdateSize hands the panel's
 * size down to the content; Layout carries the content's minimum size up.
 */
#include "application/MenuOverlayHandler.h"

#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/UiDraw.h"

#include <algorithm>

namespace {

constexpr float kMargin = 10;

} // namespace

MenuOverlayHandler::MenuOverlayHandler(Component* initial, float px, float py, float w, float h)
    : Container("overlaymenu"), CssSkinnedObject(this) {
    // The content has to be in place before UpdateSize below, which gives it its first rectangle.
    SetContent(initial);
    SetRect({px, py, w * UiScale(), h * UiScale()});
    UpdateSize();
    Hide();
    AddHandler(kEventFocusLost, [this](Event*) {
        if (HasFocus()) return false;
        closePending = false;
        Hide();
        return false;
    });
}

void MenuOverlayHandler::SetContent(Component* component) {
    content = component;
    if (content == nullptr) return;
    content->SetParent(this);
    children.push_back(content);
}

bool MenuOverlayHandler::ProcessEvent(Event* event) {
    if (event->type == kEventFocusLost) Hide();
    if (RunHandlers(event)) return true;
    return RouteEvent(event);
}

void MenuOverlayHandler::UpdateSize() {
    Component::UpdateSize();
    if (content == nullptr) return;
    // A panel 300 wide gives the content x 10 and width 280.
    content->SetRect({kMargin, kMargin, width - 2 * kMargin, height - 2 * kMargin});
    content->UpdateSize();
}

void MenuOverlayHandler::Layout() {
    if (content == nullptr) return;
    content->Layout();
    const UiSize inner = content->GetMinSize();
    // The reverse of UpdateSize: content needing 100 × 40 makes the panel ask for 120 × 60.
    minSize = {inner.width + 2 * kMargin, inner.height + 2 * kMargin};
    needsLayout = false;
}

void MenuOverlayHandler::OpenBelow(Component& anchor) {
    int32_t ax = 0;
    int32_t ay = 0;
    anchor.LocalToScreen(ax, ay, false);
    // A close left pending from an earlier opening would hide the panel again at its first draw.
    closePending = false;
    // An anchor near the window's right edge: the drop-down moves left so
    // all of it shows.
    if (BaseContainer* base = GetBaseContainer(); base != nullptr && float(ax) + width > base->width)
        ax = std::max(0, int32_t(base->width - width));
    SetPosition(ax, ay + int32_t(anchor.height));
    SetVisible(true);
    RequestFocus();
}

void MenuOverlayHandler::ToggleBelow(Component& anchor) {
    if (IsVisible()) {
        Hide();
        return;
    }
    OpenBelow(anchor);
}

void MenuOverlayHandler::Close() {
    closePending = false;
    Hide();
}

void MenuOverlayHandler::CloseWhenLeft() {
    if (IsVisible()) closePending = true;
}

void MenuOverlayHandler::Draw() {
    // Deciding here, not in CloseWhenLeft, lets the pointer travel from the opener onto the panel.
    if (closePending && !IsHovered()) {
        Close();
        return;
    }
    const UiPoint& offset = DrawOrigin();
    DrawBackground(true, false, false, false, -1, {offset.x, offset.y, width, height});
    if (content == nullptr) return;
    DrawOffsetShift shift(content->x, content->y);
    content->Draw();
}
