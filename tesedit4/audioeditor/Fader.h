#pragma once

// The bus page's volume fader, in decibels from -96 to +12. Its travel is
// three linear pieces: +12 at the top, -12 at the middle, -36 at three
// quarters, -96 at the bottom. The fader holds its value; the owner sets it
// and stores on each onChange call. A wheel step (±1 dB) is a user change
// like a drag, so what the fader shows is always what was stored.

#include "ui/toolkit/Component.h"
#include "ui/toolkit/CssSkinnedObject.h"

#include <functional>
#include <vector>

class Fader : public Component, public CssSkinnedObject {
public:
    static constexpr double kMinimum = -96.0;
    static constexpr double kMaximum = 12.0;

    Fader();

    // The travel (0 top, 1 bottom) of a level, and the level of a travel
    // taken down to a quarter decibel (unclamped).
    static double TravelOf(double decibels);
    static double DecibelsAt(double travel);
    // The scale's marks from +12 down: 6 dB apart to -36, then 18 apart.
    static std::vector<int32_t> Marks();

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void UpdateSize() override;

    std::vector<std::function<void(double)>> onChange;
    double value = 0;

private:
    void Change(double decibels);
};
