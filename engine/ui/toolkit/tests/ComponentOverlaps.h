#pragma once

// Layout checks shared by the widget and panel tests: which visible
// siblings of a laid-out tree cover each other.

#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"

#include <algorithm>
#include <string>
#include <vector>

inline bool RectsOverlap(const UiRect& a, const UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

inline std::string DescribeRect(const UiRect& r) {
    return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " +
           std::to_string(int(r.width)) + "x" + std::to_string(int(r.height)) + ")";
}

inline bool DrawnComponent(const Component* c) {
    return c->IsVisible() && c->GetRect().width > 0 && c->GetRect().height > 0;
}

// What the component paints, in its parent's coordinates: its rectangle,
// the row below it that a one-pixel bottom border is drawn on, and what its
// visible children paint.
inline UiRect PaintedRect(const Component& c) {
    UiRect r = c.GetRect();
    const CssSkinnedObject* skin = c.GetSkinned();
    if (skin != nullptr && skin->face.borderBottomColor != CssNoColor && skin->face.borderBottomWidth == 1.0f)
        r.height += 1;
    auto* container = dynamic_cast<Container*>(const_cast<Component*>(&c));
    if (container == nullptr) return r;
    for (const Component* child : container->GetChildren()) {
        if (!DrawnComponent(child)) continue;
        UiRect inner = PaintedRect(*child);
        inner.x += c.GetRect().x;
        inner.y += c.GetRect().y;
        const float right = std::max(r.x + r.width, inner.x + inner.width);
        const float bottom = std::max(r.y + r.height, inner.y + inner.height);
        r.x = std::min(r.x, inner.x);
        r.y = std::min(r.y, inner.y);
        r.width = right - r.x;
        r.height = bottom - r.y;
    }
    return r;
}

// "first / second" for each pair of visible siblings that overlap, through
// every container of the tree; with painted, by what each paints rather
// than by its rectangle.
inline void CollectOverlaps(Container* container, const std::string& path, std::string& found,
                            bool painted = false) {
    const std::vector<Component*>& children = container->GetChildren();
    const auto extent = [painted](const Component* c) { return painted ? PaintedRect(*c) : c->GetRect(); };
    for (size_t i = 0; i < children.size(); ++i) {
        if (!DrawnComponent(children[i])) continue;
        for (size_t j = i + 1; j < children.size(); ++j)
            if (DrawnComponent(children[j]) && RectsOverlap(extent(children[i]), extent(children[j])))
                found += path + ": child " + std::to_string(i) + " " + DescribeRect(extent(children[i])) +
                         " covers child " + std::to_string(j) + " " + DescribeRect(extent(children[j])) +
                         "\n";
        if (auto* inner = dynamic_cast<Container*>(children[i]))
            CollectOverlaps(inner, path + "/" + std::to_string(i), found, painted);
    }
}

// The same walk from the whole tree's root: "" when nothing overlaps.
inline std::string OverlapsIn(Container* container, const std::string& name, bool painted = false) {
    std::string found;
    CollectOverlaps(container, name, found, painted);
    return found;
}
