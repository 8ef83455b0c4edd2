#pragma once

// A rotary control for any bounded value: 320 degrees clockwise from 20
// degrees past straight down, straight up the range's middle. The knob holds
// its value; the owner sets value, range and caption, and stores on each
// onChange call. A wheel step (±0.1) is a user change like a drag.

#include "ui/toolkit/Component.h"
#include "ui/toolkit/CssSkinnedObject.h"

#include <functional>
#include <string>
#include <vector>

class Knob : public Component, public CssSkinnedObject {
public:
    Knob();

    // The share of the travel (0 to 1) of a pointer at (x, y) of the widget.
    static double TravelAt(float x, float y);
    // The share of the travel the value stands at; 0 for an empty range.
    double Travel() const;
    // The read-out under the knob.
    std::string ValueText() const;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void Layout() override;

    std::string caption;
    std::vector<std::function<void(double)>> onChange;
    double value = 50;
    double maxValue = 1;
    double minValue = 0;

private:
    void Change(double candidate);
};
