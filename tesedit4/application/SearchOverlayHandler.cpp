/*
 * Wraps one content component in a panel that opens and closes with the focus of the panel and of
 * its anchor. The same three handlers are attached to both, so either one can show the panel, hide
 * it or react to Escape. Mouse moves record whether the pointer is over the close icon, and both
 * the click and the drawing use that record.
 */
#include "application/SearchOverlayHandler.h"

#include "ui/toolkit/Skin.h"
#include "ui/toolkit/UiDraw.h"
#include "ui/toolkit/UiScale.h"

namespace {

constexpr float kOverlayMargin = 10;
// Below the skin's folder, as the skin names its pictures.
constexpr const char* kCloseIcon = "png/workspaces/r_close.png";
constexpr float kCloseIconSize = 16;

} // namespace

SearchOverlayHandler::SearchOverlayHandler(Component* initial, float px, float py, float w, float h,
                                           Component* under)
    : Container("overlay"), CssSkinnedObject(this), content(initial), anchor(under) {
    content->SetParent(this);
    children.push_back(content);
    const float scale = UiScale();
    SetRect({px * scale, py * scale, w * scale, h * scale});
    UpdateSize();
    Hide();
    auto show = [this](Event*) {
        ShowUnderAnchor();
        return false;
    };
    auto hide = [this](Event*) { return HideUnlessFocused(); };
    // Escape in the box or the results puts them away, as the close icon does.
    auto escape = [this](Event* event) { return HideOnEscape(*event); };
    AddHandler(kEventFocus, show);
    AddHandler(kEventFocusLost, hide);
    AddHandler(kEventKeyDown, escape);
    // The anchor's handlers hold a pointer to this panel, so the panel must live for as long as
    // the anchor can send it events.
    if (anchor != nullptr) {
        anchor->AddHandler(kEventFocus, show);
        anchor->AddHandler(kEventFocusLost, hide);
        anchor->AddHandler(kEventKeyDown, escape);
    }
}

bool SearchOverlayHandler::HideOnEscape(const Event& event) {
    if (event.type != kEventKeyDown || event.key != kKeyEscape || !IsVisible()) return false;
    Hide();
    return true;
}

bool SearchOverlayHandler::HideUnlessFocused() {
    // When the focus moves from the box into the panel, the box reports a loss although the panel
    // is in use; this check keeps it open.
    if (!HasFocus()) Hide();
    return false;
}

void SearchOverlayHandler::ShowUnderAnchor() {
    if (anchor == nullptr) return;
    int32_t ax = 0;
    int32_t ay = 0;
    anchor->LocalToScreen(ax, ay, false);
    // An anchor at x 500 and 200 wide puts a panel 300 wide at 400, so both end at 700.
    SetPosition(int32_t(float(ax) + anchor->width - width), ay + int32_t(anchor->height));
    SetVisible(true);
}

void SearchOverlayHandler::UpdateSize() {
    Component::UpdateSize();
    content->SetRect({kOverlayMargin, kOverlayMargin, width - 2 * kOverlayMargin, height - 2 * kOverlayMargin});
    content->UpdateSize();
}

void SearchOverlayHandler::Layout() {
    content->Layout();
    needsLayout = false;
}

void SearchOverlayHandler::Relayout() {
    // The content is laid out first, then given its rectangle inside the margins again.
    Layout();
    UpdateSize();
}

bool SearchOverlayHandler::ProcessEvent(Event* event) {
    const float icon = kCloseIconSize * UiScale();
    if (event->type == kEventMove) {
        const float px = float(event->x);
        const float py = float(event->y);
        // The icon is drawn 5 pixels beyond the top right corner, and the hit area follows it. At
        // scale 1 and width 400 it spans x 389 to 405 and y from -5 to just under 12.
        closeHovered = px >= width - icon + 5 && px <= width + 5 && py >= -5 && py < icon - 4;
    }
    if (event->type == kEventLeftUp && closeHovered) {
        Hide();
        return true;
    }
    if (HideOnEscape(*event)) return true;
    return Container::ProcessEvent(event);
}

void SearchOverlayHandler::Draw() {
    const UiPoint offset = DrawOrigin();
    DrawBackground(true, false, false, false, -1, {offset.x, offset.y, width, height});
    {
        // The shift ends with this block, so the icon below is placed from the panel's origin and
        // not from the content's.
        DrawOffsetShift shift(content->x, content->y);
        content->Draw();
    }
    Skin* skin = CurrentSkin();
    if (skin == nullptr) return;
    const float icon = kCloseIconSize * UiScale();
    skin->DrawPicture(offset.x + width - icon + 5, offset.y - 5, kCloseIcon, closeHovered ? 0xFFFFFF : 0x999999);
}
