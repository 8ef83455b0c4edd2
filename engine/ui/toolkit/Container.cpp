#include "ui/toolkit/Container.h"

#include "platform/Log.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/CssSkinnedObject.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/SwitchableComponent.h"
#include "ui/toolkit/UiDraw.h"

#include <algorithm>

namespace {

// A press on such a child leaves the focus to whoever inside takes it.
bool KeepsFocusInside(Component* child) {
    if (dynamic_cast<SwitchableComponent*>(child) != nullptr) return true;
    auto* container = dynamic_cast<Container*>(child);
    return container != nullptr && !container->GetChildren().empty();
}

} // namespace

Container::Container(const char* skinName) : Component(skinName) {}

Container::~Container() {
    std::vector<Component*> owned;
    owned.swap(children);
    for (Component* child : owned)
        delete child;
    delete sizer;
}

bool Container::PassTranslated(Component* child, Event* event) {
    // The saved values come back, not the sum: the child may be gone, and
    // a fractional position would otherwise cost a pixel on the way back.
    SavedEventPoint saved(*event);
    event->x = int32_t(float(event->x) - child->x);
    event->y = int32_t(float(event->y) - child->y);
    return child->HandleEvent(event);
}

bool Container::HandleEvent(Event* event) {
    if (scrollPane == nullptr) {
        // A true from the container's own callbacks only ends their walk:
        // the children see the event all the same, with the type as left.
        RunHandlers(event);
        return RouteEvent(event);
    }
    // A scrolled child sees the point where the scroll puts its children;
    // the caller gets its point back.
    SavedEventPoint saved(*event);
    event->x -= childOffsetX;
    event->y -= childOffsetY;
    RunHandlers(event);
    return RouteEvent(event);
}

bool Container::RouteEvent(Event* event) {
    switch (event->type) {
    case kEventFocus:
        return RouteFocusRequest(event);
    case kEventFocusLost:
        if (focused != nullptr) focused->HandleEvent(event);
        focused = nullptr;
        return false;
    case kEventKeyDown:
    case kEventKeyDownOther:
    case kEventKeyUp:
    case kEventText:
        if (focused != nullptr) focused->HandleEvent(event);
        return false;
    case kEventLeftDown:
    case kEventLeftUp:
    case kEventMiddleDown:
    case kEventMiddleUp:
    case kEventRightDown:
    case kEventRightUp:
    case kEventDoubleClick:
        return RouteButton(event);
    case kEventMove:
        return RouteMove(event);
    case kEventLeave:
        if (hovered != nullptr) hovered->HandleEvent(event);
        hovered = nullptr;
        return false;
    case kEventWheelUp:
    case kEventWheelDown:
        return hovered != nullptr && hovered->HandleEvent(event);
    case kEventLayout:
        for (size_t i = 0; i < children.size(); ++i)
            children[i]->HandleEvent(event);
        return false;
    case kEventCapture:
        capturing = event->source;
        if (parent != nullptr) {
            Event capture(kEventCapture, this);
            parent->ProcessEvent(&capture);
        }
        return false;
    case kEventRelease:
        capturing = nullptr;
        if (parent != nullptr) {
            Event release(kEventRelease, this);
            parent->ProcessEvent(&release);
        }
        return false;
    case kEventHovered25:
    case kEventDragOver:
    case kEventDrop:
        if (hovered != nullptr) hovered->HandleEvent(event);
        return false;
    default:
        return false;
    }
}

bool Container::RouteFocusRequest(Event* event) {
    if (event->source == this) return true;
    Component* old = focused;
    focused = event->source;
    if (old != nullptr && old != event->source) {
        Event lost(kEventFocusLost, nullptr);
        old->ProcessEvent(&lost);
    }
    if (parent != nullptr && parent->GetFocused() != this) {
        Event request(kEventFocus, this);
        parent->ProcessEvent(&request);
    }
    return false;
}

bool Container::RouteButton(Event* event) {
    if (capturing != nullptr) {
        PassTranslated(capturing, event);
        return true;
    }
    if (hovered == nullptr) {
        if (event->type == kEventLeftDown) RequestFocus();
        return false;
    }
    if (event->type == kEventLeftDown && !KeepsFocusInside(hovered)) hovered->RequestFocus();
    if (hovered == nullptr) return true;
    const bool handled = PassTranslated(hovered, event);
    return hovered == nullptr || handled;
}

void Container::SwitchHovered(Component* child) {
    if (child == hovered) return;
    if (hovered != nullptr) {
        Event leave(kEventLeave, nullptr);
        hovered->HandleEvent(&leave);
    }
    hovered = child;
    if (child != nullptr) {
        Event enter(kEventEnter, nullptr);
        child->HandleEvent(&enter);
    }
}

bool Container::RouteMove(Event* event) {
    if (capturing != nullptr) {
        PassTranslated(capturing, event);
        return true;
    }
    const UiPoint point = event->GetPosition();
    Component* hit = nullptr;
    for (Component* child : children) {
        if (child->visible && RectContains(point, child->GetRect())) {
            hit = child;
            break;
        }
    }
    SwitchHovered(hit);
    bool handled = false;
    if (hovered != nullptr) handled = PassTranslated(hovered, event);
    if (hovered != nullptr && !RectContains(point, hovered->GetRect())) {
        Component* left = hovered;
        Event leave(kEventLeave, nullptr);
        left->HandleEvent(&leave);
        if (hovered == left) hovered = nullptr;
    }
    return handled;
}

void Container::DrawChildren(const BaseContainer* clipped) {
    if (clipped == nullptr) clipped = RootDrawingAreas();
    // Re-read after every child: drawing may change the list.
    for (size_t i = 0; i < children.size(); ++i) {
        Component* child = children[i];
        if (!child->visible) continue;
        DrawOffsetShift shift(child->x, child->y);
        const UiPoint& at = DrawOrigin();
        if (clipped != nullptr && !clipped->ClipShows({at.x, at.y, child->width, child->height})) continue;
        child->Draw();
    }
}

void Container::Draw() {
    if (scrollPane == nullptr) {
        DrawChildren();
        return;
    }
    ClipScope clip(*this);
    if (parent != nullptr) parent->PushClipRect(GetRect());
    DrawOffsetShift shift{float(childOffsetX), float(childOffsetY)};
    // A long scrolled column (hundreds of panels) draws only the children
    // its pane shows.
    DrawChildren(GetBaseContainer());
}

void Container::ResolveSkins() {
    if (NeedsSkin()) GetSkinned()->ResolveSkin();
    for (Component* child : children)
        if (child->NeedsSkin()) child->GetSkinned()->ResolveSkin();
}

void Container::Layout() {
    sizerMeasured = false;
    if (sizer == nullptr || minSizeFixed) return;
    ResolveSkins();
    sizer->CalcMin();
    minSize = {sizer->minSize.width, sizer->minSize.height};
    sizerMeasured = true;
}

void Container::UpdateSize() {
    ArrangeSizer(false);
}

void Container::LayoutThenArrange() {
    // An override of Layout may leave the sizer unmeasured.
    sizerMeasured = false;
    Layout();
    ArrangeSizer(true);
}

void Container::ArrangeSizer(bool justMeasured) {
    ResolveSkins();
    if (sizer != nullptr) {
        bool measured = justMeasured && sizerMeasured;
        if (scrollPane != nullptr) {
            // A scrolled child grows with its content.
            if (!measured) {
                sizerMeasured = false;
                Layout();
                measured = sizerMeasured;
            }
            if (sizeHint.width != kUnsetSize && sizeHint.width > width)
                width = sizeHint.width;
            else if (minSize.width != kUnsetSize && minSize.width >= width)
                width = minSize.width;
            if (minSize.height != kUnsetSize && minSize.height >= height) height = minSize.height;
        }
        if (measured)
            sizer->ArrangeMeasured();
        else
            sizer->Arrange();
    }
    Event layout(kEventLayout, nullptr);
    ProcessEvent(&layout);
}

void Container::ApplySkin() {
    Component::ApplySkin();
    for (size_t i = 0; i < children.size(); ++i)
        children[i]->ApplySkin();
}

void Container::SetSize(int32_t newWidth, int32_t newHeight) {
    width = float(newWidth);
    height = float(newHeight);
    UpdateSize();
}

bool Container::ProcessEvent(Event* event) {
    return HandleEvent(event);
}

void Container::ForgetPointersTo(const Component* child) {
    if (capturing == child) capturing = nullptr;
    if (focused == child) focused = nullptr;
    if (hovered == child) hovered = nullptr;
}

// Called as the child is deleted: its place in the list goes with it.
void Container::RemoveChild(Component* child) {
    Detach(child);
}

int32_t Container::GetCursor(const CursorPicture*& picture) {
    if (hovered != nullptr) {
        const CursorPicture* childPicture = nullptr;
        const int32_t kind = hovered->GetCursor(childPicture);
        if (kind != kCursorNone) {
            picture = childPicture;
            return kind;
        }
    }
    return Component::GetCursor(picture);
}

Component* Container::FindComponentAt(float px, float py) {
    // A scrolled container's children sit where the scroll puts them, as
    // the event routing sees them.
    if (scrollPane != nullptr) {
        px -= float(childOffsetX);
        py -= float(childOffsetY);
    }
    for (size_t i = children.size(); i-- > 0;) {
        Component* child = children[i];
        if (child->visible && RectContains({px, py}, child->GetRect()))
            return child->FindComponentAt(px - child->x, py - child->y);
    }
    return this;
}

Component* Container::GetFocusedComponent() {
    return focused != nullptr ? focused->GetFocusedComponent() : this;
}

void Container::DrawDebug() {
    if (sizer != nullptr) {
        sizer->DrawDebug();
        return;
    }
    const UiPoint& offset = DrawOrigin();
    UiDebugOutline(width, height);
    UiDebugText(offset.x + 5, offset.y + 5, "Empty");
    for (size_t i = 0; i < children.size(); ++i) {
        DrawOffsetShift shift(children[i]->x, children[i]->y);
        children[i]->DrawDebug();
    }
}

void Container::SetSizer(Sizer* newSizer) {
    sizer = newSizer;
    if (newSizer != nullptr) newSizer->owner = this;
}

bool Container::HasChild(const Component* child) const {
    return std::find(children.begin(), children.end(), child) != children.end();
}

void Container::AddChild(Component* child) {
    children.push_back(child);
    child->SetParent(this);
}

void Container::AddToSizer(Component* child, int32_t priority) {
    auto* align = dynamic_cast<AlignSizer*>(sizer);
    if (align == nullptr) {
        if (GetLogLevel() >= 0) Log(0, L"AddToSizer on a container without an AlignSizer");
        return;
    }
    align->Add(child, int32_t(children.size()), priority);
    SetNeedsLayout();
}

void Container::Detach(Component* child) {
    children.erase(std::remove(children.begin(), children.end(), child), children.end());
    ForgetPointersTo(child);
}
