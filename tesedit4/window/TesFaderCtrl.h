#pragma once

// The volume fader of the property panels: an int field holding a level in
// whole decibels from -96 to 0, shown on a decibel or a percentage scale
// and written when the button is released.
//
// The laws map the pointer's place p along the inner width (0 left, 1
// right) to a level and back. The place is clamped to the bar before the
// law, so a pointer left of the bar means -96 dB, never the logarithm of a
// negative number (which the clamp would have turned into full volume).

#include "ui/toolkit/Component.h"
#include "ui/toolkit/CssSkinnedObject.h"
#include "ui/toolkit/StaticBox.h"
#include "ui/toolkit/Tooltip.h"
#include "window/TesControl.h"

#include <cstdint>
#include <functional>
#include <vector>

constexpr double kFaderMinLevel = -96.0;

// The level for a place, rounded down to whole decibels, within -96..0.
double FaderLevelAt(double p, bool dbScale);
// The place of a level on the bar (0..1 for levels within -96..0).
double FaderPositionOf(double level, bool dbScale);
// A level kept within -96..0; not a number becomes 0.
double ClampFaderLevel(double level);
// 10 to the power level / 20, times 100, rounded: the percent label's value.
int32_t FaderPercentOf(double level);

// The fader: the knob follows the pointer while the left button is held,
// the change handlers hear each new level, the release writes it. The
// wheel and a double click only move the shown level (a double click shows
// 0 dB); neither writes.
class TesFaderCtrl : public TesControl, public Component, public CssSkinnedObject, public TooltipHolder {
public:
    explicit TesFaderCtrl(bool dbScale);
    ~TesFaderCtrl() override = default;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void Layout() override;
    void SetEnabled(bool on) override { ApplyEnabled(on); }
    bool ApplyToData() override;
    bool UpdateFromData() override;

    double GetLevel() const { return value; }
    // The place of x (fader pixels) along the inner width, unclamped.
    double PlaceAt(int32_t x) const;

    std::vector<std::function<void(double)>> changeHandlers;

private:
    double value = 0;
    bool dbScale;

    void Follow(int32_t x);
    void DrawScale(float left, float top, float innerWidth, float innerBottom);
};

// A plain slider (0..100) bound to an int field; it writes only when its
// owner calls ApplyToData and is refreshed only when bound.
class TesSliderCtrl : public Slider, public TesControl {
public:
    TesSliderCtrl();
    ~TesSliderCtrl() override = default;

    void Draw() override;
    void SetEnabled(bool on) override { ApplyEnabled(on); }
    bool ApplyToData() override;
    bool UpdateFromData() override;
};
