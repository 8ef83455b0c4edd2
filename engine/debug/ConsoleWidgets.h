#pragma once

// The widget classes the graphical console adds to the toolkit:
// SimpleBar, a container that paints its own skin behind its children (the
// statistics bar; the console lets events through to the game over it),
// and OverrideableComponent, a plain widget whose event handling, drawing
// and end are callables its creator supplies (the console's previews).

#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"
#include "ui/toolkit/TabBar.h"

#include <functional>

class SimpleBar : public Container, public CssSkinnedObject {
public:
    explicit SimpleBar(const char* skinName);
    void Draw() override;
    // Whether its children are plain labels whose texts stay inside their
    // own boxes, clear of where any other label draws: then the texts wait
    // and reach the device together after the backgrounds.
    bool LabelsApart();
};

class OverrideableComponent : public Component, public CssSkinnedObject {
public:
    OverrideableComponent();
    // Calls onDestroy once, before the callables are released.
    ~OverrideableComponent() override;
    // Calls onEvent when set; consumes every event either way.
    bool HandleEvent(Event* event) override;
    // Calls onDraw when set; draws nothing else.
    void Draw() override;

    std::function<void(Event*)> onEvent;
    std::function<void()> onDraw;
    std::function<void()> onDestroy;
};

// The console's column of tab buttons: as wide as its widest button, and
// never narrower than its minimum width (unscaled pixels; the UI scale
// applies), which the toolkit's bar alone would replace by its buttons'
// width at each layout.
class ConsoleTabBar : public TabBar {
public:
    ConsoleTabBar(const char* skinName, const char* buttonSkin, float minimumWidth);
    void Layout() override;

private:
    float minimumWidth; // scaled
};
