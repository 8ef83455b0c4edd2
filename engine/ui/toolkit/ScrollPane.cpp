#include "ui/toolkit/ScrollPane.h"

#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/ScrollBar.h"
#include "ui/toolkit/UiDraw.h"

#include <algorithm>

ScrollPane::ScrollPane() : Container("scrollpane"), CssSkinnedObject(this) {}

ScrollPane::ScrollPane(Component* c) : ScrollPane() {
    SetChild(c);
}

ScrollPane::~ScrollPane() {
    if (!verticalShown) delete verticalBar;
    if (!horizontalShown) delete horizontalBar;
}

void ScrollPane::DeleteBars() {
    delete verticalBar;
    delete horizontalBar;
    verticalBar = nullptr;
    horizontalBar = nullptr;
}

void ScrollPane::SetChild(Component* c) {
    // The bars may be in the list: it is emptied before they go. The old
    // child is the caller's again.
    children.clear();
    ForgetPointersTo(child);
    if (child != nullptr && child->GetParent() == this) {
        child->SetParent(nullptr);
        child->SetScrollPane(nullptr);
    }
    DeleteBars();
    child = c;
    horizontalShown = false;
    verticalShown = false;
    if (c == nullptr) return;
    c->SetScrollPane(this);
    minSize = c->minSize;
    sizeHint = c->sizeHint;
    verticalBar = new ScrollBar(ScrollBar::kVertical);
    horizontalBar = new ScrollBar(ScrollBar::kHorizontal);
    verticalBar->positionChanged.push_back([this] { SyncOffsets(); });
    horizontalBar->positionChanged.push_back([this] { SyncOffsets(); });
    verticalBar->SetParent(this);
    horizontalBar->SetParent(this);
    c->SetParent(this);
    children.push_back(c);
}

void ScrollPane::SyncOffsets() {
    if (child == nullptr) return;
    child->childOffsetY = -verticalBar->position;
    child->childOffsetX = -horizontalBar->position;
}

void ScrollPane::GetScrollOffset(int32_t& px, int32_t& py) const {
    px = child != nullptr ? child->childOffsetX : 0;
    py = child != nullptr ? child->childOffsetY : 0;
}

void ScrollPane::ScrollAxis(ScrollBar& bar, int32_t target, float page, float total, int32_t& childOffset) {
    bar.page = int32_t(page);
    bar.position = target;
    bar.total = int32_t(total);
    bar.ClampPosition();
    childOffset = -bar.position;
    Event layout(kEventLayout, nullptr);
    HandleEvent(&layout);
}

void ScrollPane::ScrollTo(int32_t px, int32_t py) {
    if (child == nullptr) return;
    // Each axis measures the child first, so its minimum is current.
    if (px != -1) {
        child->Layout();
        ScrollAxis(*horizontalBar, px, width, child->minSize.width, child->childOffsetX);
    }
    if (py != -1) {
        child->Layout();
        ScrollAxis(*verticalBar, py, height, child->minSize.height, child->childOffsetY);
    }
}

void ScrollPane::ShowBar(ScrollBar* bar, bool& shown) {
    if (!shown) children.insert(children.begin(), bar);
    shown = true;
    bar->SetRect(GetRect());
}

void ScrollPane::HideBar(ScrollBar* bar, bool& shown) {
    if (!shown) return;
    children.erase(std::remove(children.begin(), children.end(), bar), children.end());
    ForgetPointersTo(bar);
    bar->position = 0;
    bar->ClampPosition();
    SyncOffsets();
    shown = false;
}

void ScrollPane::LayOutChild(Event* event) {
    if (child == nullptr) return;
    child->SetRect(GetRect());
    child->HandleEvent(event);
    child->Layout();
    if (const CssSkinnedObject* childSkin = child->GetSkinned())
        SetMargins(childSkin->marginLeft, childSkin->marginTop, childSkin->marginRight,
                   childSkin->marginBottom);

    const UiSize childMin = child->minSize;
    if (childMin.height != kUnsetSize && childMin.height > height) {
        ShowBar(verticalBar, verticalShown);
        verticalBar->width = verticalBar->minSize.width;
        verticalBar->x = x + width - verticalBar->width;
        verticalBar->page = int32_t(height);
        verticalBar->total = int32_t(childMin.height);
    } else {
        HideBar(verticalBar, verticalShown);
    }

    const bool hintWider = child->sizeHint.width != kUnsetSize && child->sizeHint.width > width;
    // The vertical bar stands over the child's right edge: a child that
    // needs more than the room beside it scrolls sideways too.
    const float room = verticalShown ? width - verticalBar->width : width;
    const bool minWider = childMin.width != kUnsetSize && childMin.width > room;
    if (!hintWider && !minWider) {
        HideBar(horizontalBar, horizontalShown);
        if (verticalShown) child->width -= verticalBar->width;
        return;
    }
    ShowBar(horizontalBar, horizontalShown);
    horizontalBar->height = horizontalBar->minSize.height;
    horizontalBar->y = y + height - horizontalBar->height;
    horizontalBar->page = int32_t(width);
    horizontalBar->total = int32_t(hintWider ? child->sizeHint.width : childMin.width);
    if (verticalShown) child->width -= verticalBar->width;
    child->height -= horizontalBar->height;
}

void ScrollPane::Wheel(Event* event) {
    const int32_t step = wheelStep * event->amount;
    if (event->alt && horizontalShown) {
        horizontalBar->position -= step;
        horizontalBar->ClampPosition();
    } else if (verticalShown) {
        verticalBar->position -= step;
        verticalBar->ClampPosition();
    }
    SyncOffsets();
}

bool ScrollPane::RouteInParentSpace(Event* event) {
    // The children live in the pane's parent's coordinates.
    SavedEventPoint saved(*event);
    event->x = int32_t(float(event->x) + x);
    event->y = int32_t(float(event->y) + y);
    Container::HandleEvent(event);
    return true;
}

bool ScrollPane::HandleEvent(Event* event) {
    if (event->IsKeyboardEvent()) {
        if (child != nullptr) child->HandleEvent(event);
        return true;
    }
    switch (event->type) {
    case kEventWheelUp:
    case kEventWheelDown:
        // The hovered child or bar may take the wheel first.
        if (Container::HandleEvent(event)) return true;
        if (child != nullptr) Wheel(event);
        return true;
    case kEventLayout:
        LayOutChild(event);
        return true;
    case kEventLeftDown:
    case kEventLeftUp:
    case kEventMiddleDown:
    case kEventMiddleUp:
    case kEventRightDown:
    case kEventRightUp:
    case kEventDoubleClick:
    case kEventMove:
    case kEventEnter:
    case kEventLeave:
        return RouteInParentSpace(event);
    default:
        return Container::HandleEvent(event);
    }
}

void ScrollPane::Layout() {
    if (verticalBar != nullptr) verticalBar->ResolveSkin();
    if (horizontalBar != nullptr) horizontalBar->ResolveSkin();
    if (child != nullptr) child->Layout();
}

void ScrollPane::UpdateSize() {
    Event layout(kEventLayout, nullptr);
    HandleEvent(&layout);
    ResolveSkin();
    if (verticalBar != nullptr) verticalBar->UpdateSize();
    if (horizontalBar != nullptr) horizontalBar->UpdateSize();
    if (child != nullptr) child->UpdateSize();
}

void ScrollPane::Draw() {
    if (child == nullptr) return;
    const UiSize before = child->minSize;
    Layout();
    const UiSize after = child->minSize;
    const bool changed =
        int32_t(before.width) != int32_t(after.width) || int32_t(before.height) != int32_t(after.height);
    if (changed || (after.height != kUnsetSize && after.height > height && !verticalShown)) {
        Event layout(kEventLayout, nullptr);
        HandleEvent(&layout);
    }
    {
        ClipScope clip(*this);
        PushClipRect(GetRect());
        child->Draw();
    }
    for (ScrollBar* bar : {verticalBar, horizontalBar}) {
        const bool shown = bar == verticalBar ? verticalShown : horizontalShown;
        if (!shown) continue;
        DrawOffsetShift shift(bar->x - x, bar->y - y);
        bar->Draw();
    }
}

void ScrollPane::LocalToScreen(int32_t& px, int32_t& py, bool flag) {
    // The pane's own position is not added: its children share its
    // parent's coordinates.
    if (child != nullptr && !child->ScrollsOwnContent()) {
        px += child->childOffsetX;
        py += child->childOffsetY;
    }
    if (parent != nullptr) parent->LocalToScreen(px, py, flag);
}

void ScrollPane::PushClipRect(UiRect rect) {
    if (parent == nullptr || child == nullptr) return;
    rect.x = std::max(child->x, rect.x + float(child->childOffsetX));
    rect.y = std::max(child->y, rect.y + float(child->childOffsetY));
    parent->PushClipRect(rect);
}

Component* ScrollPane::FindComponentAt(float px, float py) {
    return child != nullptr ? child->FindComponentAt(px, py) : this;
}

void ScrollPane::DrawDebug() {
    if (child != nullptr) child->DrawDebug();
}
