// Dragging the edge of a docked container: the edge across its parent's
// split axis that faces away from its alignment resizes it; the other edges
// only swallow the press. Static sizes never fall below 50 px, shares never
// below 50; in a column two proportional neighbours trade their shares.

#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/UiScale.h"
#include "window/DockContainers.h"
#include "window/DockManager.h"

#include <algorithm>

namespace {

constexpr float kEdgeMargin = 5;
constexpr int32_t kMinStatic = 50;
constexpr int32_t kMinShare = 50;
constexpr int32_t kTradeFloor = 10;

void SetRootCursor(Component& c, int32_t kind) {
    if (BaseContainer* root = c.GetBaseContainer()) root->SetCursor(kind);
}

int32_t ClampColumn(float req, float parentHeight) {
    const float s = UiScale();
    return std::min(std::max(int32_t(req), int32_t(kMinStatic * s)), int32_t(parentHeight - kMinStatic * s));
}

// Two proportional neighbours of a column trade shares; the first one
// trades with the one after it, every other with the one before.
void TradeShares(DockingHierarchy& parent, DockableContainer& c, float req) {
    std::vector<DockableContainer*>& subs = parent.subContainers;
    const auto at = std::find(subs.begin(), subs.end(), &c);
    if (at == subs.end() || subs.size() < 2) return;
    int64_t sum = 0;
    for (const DockableContainer* sub : subs)
        sum += sub->prefSize;
    // Nothing to trade, or no height to measure a share against.
    if (sum <= 2 * kTradeFloor || parent.height <= 0) return;
    int64_t wanted = int64_t(double(req) / double(parent.height) * double(sum));
    wanted = std::min(std::max(wanted, int64_t(kTradeFloor)), sum - kTradeFloor);
    const int32_t delta = c.prefSize - int32_t(wanted);
    const size_t index = size_t(at - subs.begin());
    DockableContainer& neighbour = index > 0 ? *subs[index - 1] : *subs[index + 1];
    neighbour.prefSize += delta;
    c.prefSize -= delta;
}

} // namespace

bool DockEdgeZone(const UiRect& rect, float px, float py, float margin, int32_t& axis, int32_t& side) {
    const bool top = py < rect.y + margin;
    const bool bottom = py > rect.y + rect.height - margin;
    const bool left = px < rect.x + margin;
    const bool right = px > rect.x + rect.width - margin;
    if (axis == -1) {
        if (top || bottom) {
            axis = 1;
            side = top ? 0 : 1;
            return true;
        }
        if (left || right) {
            axis = 0;
            side = left ? 0 : 1;
            return true;
        }
        return false;
    }
    const bool atStart = axis == 1 ? top : left;
    const bool atEnd = axis == 1 ? bottom : right;
    if (!atStart && !atEnd) return false;
    side = atStart ? 0 : 1;
    return true;
}

void DockableContainer::ResizeTo(float px, float py) {
    DockingHierarchy* parent = parentHierarchy;
    bool layout = true;
    if (parent == nullptr) {
        prefSize = std::max(int32_t(px), kMinStatic);
    } else if (!parent->vertical) {
        const float req = alignment == 0 ? px : parent->width - (px + x);
        if (staticSizing)
            prefSize = std::max(int32_t(req), kMinStatic);
        else if (parent->width > 0)
            prefSize = std::max(int32_t(int64_t(int32_t(req)) * 100 / int64_t(parent->width)), kMinShare);
    } else {
        const float req = alignment == 0 ? py : parent->height - (py + y);
        std::vector<DockableContainer*>& subs = parent->subContainers;
        const auto at = std::find(subs.begin(), subs.end(), this);
        DockableContainer* next = at != subs.end() && at + 1 != subs.end() ? *(at + 1) : nullptr;
        if (staticSizing) {
            prefSize = ClampColumn(req, parent->height);
        } else if (next != nullptr && next->staticSizing) {
            next->prefSize = ClampColumn(req, parent->height);
            layout = false;
        } else {
            TradeShares(*parent, *this, req);
        }
    }
    if (layout && manager != nullptr) manager->UpdateSize();
}

bool DockableContainer::HandleEdgeEvent(Event* event) {
    if (capturing != nullptr) return Container::HandleEvent(event);
    const bool inColumn = parentHierarchy != nullptr && parentHierarchy->vertical;
    const int32_t edgeAxis = inColumn ? 1 : 0;
    const int32_t edgeSide = alignment == 0 ? 1 : 0;
    const UiRect own{0, 0, width, height};
    const float px = float(event->x);
    const float py = float(event->y);
    int32_t axis = -1;
    int32_t side = 0;
    switch (event->type) {
    case kEventLeftDown:
        if (!DockEdgeZone(own, px, py, kEdgeMargin, axis, side)) return Container::HandleEvent(event);
        if (axis == edgeAxis && side == edgeSide) {
            CaptureMouse();
            resizing = true;
            pressPoint = {px, py};
        }
        return true;
    case kEventMove:
        if (resizing) {
            ResizeTo(px, py);
            return true;
        }
        if (!DockEdgeZone(own, px, py, kEdgeMargin, axis, side)) {
            SetRootCursor(*this, kCursorNone);
            Container::HandleEvent(event);
            return true;
        }
        if (axis == edgeAxis && side == edgeSide) SetRootCursor(*this, axis == 0 ? kCursorResizeEW : kCursorResizeNS);
        return true;
    case kEventLeftUp:
        if (!resizing) {
            Container::HandleEvent(event);
            return true;
        }
        ReleaseMouse();
        resizing = false;
        SetRootCursor(*this, kCursorNone);
        if (manager != nullptr)
            for (size_t i = 0; i < manager->onLayoutChanged.size(); ++i)
                manager->onLayoutChanged[i]();
        return true;
    case kEventLeave:
        SetRootCursor(*this, kCursorNone);
        Container::HandleEvent(event);
        return true;
    default:
        return Container::HandleEvent(event);
    }
}

bool DockableContainer::HandleEvent(Event* event) {
    if (event == nullptr) return false;
    return HandleEdgeEvent(event);
}
