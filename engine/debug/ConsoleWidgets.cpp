/*
 * Implements the console's own widgets: a bar that batches its labels' texts when that cannot
 * change the picture, a component driven by callables, and a tab bar with a lower limit on its
 * width.
 */
#include "debug/ConsoleWidgets.h"

#include "text/TextRun.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/TextsApart.h"
#include "ui/toolkit/UiDraw.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

SimpleBar::SimpleBar(const char* skinName) : Container(skinName), CssSkinnedObject(this) {}

void SimpleBar::Draw() {
    const UiPoint origin = DrawOrigin();
    DrawBackground(true, false, false, false, -1, {origin.x, origin.y, width, height});
    if (LabelsApart()) {
        // The labels' texts wait and reach the device together after the
        // labels' backgrounds: the same pixels, as none comes near another
        // label or its own edge.
        TextRunScope texts;
        DrawChildren();
        return;
    }
    Container::Draw();
}

bool SimpleBar::LabelsApart() {
    if (scrollPane != nullptr) return false;
    std::vector<TextBoxes> labels;
    for (Component* child : children) {
        if (!child->visible) continue;
        // Compares the exact type, since a class derived from Label could draw something its boxes
        // do not tell.
        if (typeid(*child) != typeid(Label)) return false;
        // Shifts the draw offset as drawing the child would, so all boxes are in the same
        // coordinates and can be compared.
        DrawOffsetShift shift(child->x, child->y);
        labels.push_back(static_cast<Label*>(child)->BoxesAtDrawOffset());
    }
    return TextsApart(labels);
}

OverrideableComponent::OverrideableComponent() : Component(""), CssSkinnedObject(this) {}

OverrideableComponent::~OverrideableComponent() {
    if (onDestroy) onDestroy();
    onDestroy = nullptr;
    onDraw = nullptr;
    onEvent = nullptr;
}

bool OverrideableComponent::HandleEvent(Event* event) {
    if (onEvent) onEvent(event);
    return true;
}

void OverrideableComponent::Draw() {
    if (onDraw) onDraw();
}

ConsoleTabBar::ConsoleTabBar(const char* skinName, const char* buttonSkin, float minimumWidth)
    : TabBar(1, skinName, buttonSkin) {
    SetMinSize(minimumWidth, kUnsetSize);
    // Read back after SetMinSize has applied the UI scale, so Layout compares scaled widths: a
    // minimum of 120 widens buttons of 90 and leaves buttons of 150 alone.
    this->minimumWidth = minSize.width;
}

void ConsoleTabBar::Layout() {
    TabBar::Layout();
    minSize.width = std::max(minSize.width, minimumWidth);
}
