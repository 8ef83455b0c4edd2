#include "debug/ConsoleWidgets.h"

#include "ui/toolkit/UiDraw.h"

#include <algorithm>

SimpleBar::SimpleBar(const char* skinName) : Container(skinName), CssSkinnedObject(this) {}

void SimpleBar::Draw() {
    const UiPoint origin = DrawOffset();
    DrawBackground(true, false, false, false, -1, {origin.x, origin.y, width, height});
    Container::Draw();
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
    this->minimumWidth = minSize.width;
}

void ConsoleTabBar::Layout() {
    TabBar::Layout();
    minSize.width = std::max(minSize.width, minimumWidth);
}
