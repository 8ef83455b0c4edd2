#pragma once

// Layout checks shared by the widget, panel and page tests: which visible
// siblings of a laid-out tree cover each other, and which widgets with a
// text cover another anywhere in the tree.

#include "text/TFreetypeFont.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/TextBox.h"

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

// A widget that shows a text of its own: a label, a button, a check box, a
// radio button or a text box, with what it shows ("" for none).
inline bool ShowsText(const Component& c, std::string& shown) {
    if (auto* label = dynamic_cast<const Label*>(&c)) return !(shown = label->GetText()).empty();
    if (auto* button = dynamic_cast<const Button*>(&c)) return !(shown = button->GetLabel()).empty();
    if (auto* box = dynamic_cast<const CheckBox*>(&c)) return !(shown = box->GetLabel()).empty();
    if (auto* radio = dynamic_cast<const RadioButton*>(&c)) return !(shown = radio->GetLabel()).empty();
    if (dynamic_cast<const TextBox*>(&c) != nullptr) return (shown = "text box"), true;
    return false;
}

struct TextWidget {
    UiRect rect;      // in the tree's root coordinates, cut to what its panes show
    std::string text; // what it shows
    std::string path;
    bool cut = false; // a label whose text is wider than its box
};

// A label that draws its text whole but is given less than its width.
inline bool LabelCut(const Component& c) {
    auto* label = dynamic_cast<const Label*>(&c);
    if (label == nullptr || label->clipsText || label->font == nullptr ||
        label->GetText().find('\n') != std::string::npos)
        return false;
    const float padding = label->paddingLeft + label->paddingRight;
    const std::vector<LabelLine>& lines = label->GetLines();
    if (lines.size() < 2)
        return float(label->font->TextWidth(label->GetText())) + padding > c.GetRect().width + 1.0f;
    // A wrapped label: each line within the width, the lines within the height.
    for (const LabelLine& line : lines)
        if (float(label->font->TextWidth(label->GetText().substr(size_t(line.offset), size_t(line.length)))) +
                padding >
            c.GetRect().width + 1.0f)
            return true;
    const float height = float(lines.size()) * float(label->font->GetLineHeight()) + label->paddingTop +
                         label->paddingBottom;
    return height > c.GetRect().height + 1.0f;
}

// The visible widgets with a text, in the root's coordinates; a widget a
// scroll pane has scrolled out of sight, or a pane has cut to nothing, is
// left out, one partly in sight keeps its part.
inline void CollectTextWidgets(const Container& container, float ox, float oy, UiRect clip,
                               const std::string& path, std::vector<TextWidget>& out) {
    const std::vector<Component*>& children = const_cast<Container&>(container).GetChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        const Component* c = children[i];
        if (!DrawnComponent(c)) continue;
        const UiRect r = c->GetRect();
        UiRect at{ox + r.x, oy + r.y, r.width, r.height};
        const float left = std::max(at.x, clip.x), top = std::max(at.y, clip.y);
        const float right = std::min(at.x + at.width, clip.x + clip.width);
        const float bottom = std::min(at.y + at.height, clip.y + clip.height);
        if (right <= left || bottom <= top) continue;
        const UiRect seen{left, top, right - left, bottom - top};
        const std::string where = path + "/" + std::to_string(i);
        std::string shown;
        if (ShowsText(*c, shown)) {
            out.push_back({seen, shown, where, LabelCut(*c)});
            continue;
        }
        auto* inner = dynamic_cast<const Container*>(c);
        if (inner == nullptr) continue;
        // A scroll pane's child stands at its scrolled offset already.
        CollectTextWidgets(*inner, at.x, at.y, seen, where, out);
    }
}

// "a / b" for each two visible widgets with text that cover each other, and
// each label whose text is wider than its box: "" when the tree reads well.
inline std::string TextWidgetFaults(const Container& root) {
    std::vector<TextWidget> widgets;
    CollectTextWidgets(root, 0, 0, {0, 0, root.GetRect().width, root.GetRect().height}, "", widgets);
    std::string found;
    for (const TextWidget& widget : widgets)
        if (widget.cut)
            found += "\"" + widget.text + "\" is cut by its box " + DescribeRect(widget.rect) + "\n";
    for (size_t i = 0; i < widgets.size(); ++i)
        for (size_t j = i + 1; j < widgets.size(); ++j)
            if (RectsOverlap(widgets[i].rect, widgets[j].rect))
                found += "\"" + widgets[i].text + "\" " + DescribeRect(widgets[i].rect) + " covers \"" +
                         widgets[j].text + "\" " + DescribeRect(widgets[j].rect) + " (" + widgets[i].path +
                         ", " + widgets[j].path + ")\n";
    return found;
}
