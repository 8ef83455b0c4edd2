#include "debug/ConsoleWidgets.h"

#include "ui/toolkit/UiDraw.h"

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
