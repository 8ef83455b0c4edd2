#pragma once

// A popup opened at the pointer (BaseContainer::AddPositioned): it shows
// its panel as an overlay of the root, and once that panel leaves the
// overlays the root deletes the popup at its next event.

#include "ui/toolkit/Component.h"

class PositionedPopup : public Component {
public:
    explicit PositionedPopup(const char* skinName) : Component(skinName) {}

    // The overlay the popup shows; the root compares removed overlays with it.
    Component* GetPanel() const { return panel; }

protected:
    Component* panel = nullptr;
};
