#pragma once

// The compass of a direction field: whole degrees, 0 right, 90 up, 180
// left, 270 down, -1 for none. A press or drag inside the compass picks the
// direction; the release writes it once.

#include "ui/toolkit/Component.h"
#include "ui/toolkit/CssSkinnedObject.h"
#include "ui/toolkit/Tooltip.h"
#include "window/TesControl.h"

#include <cstdint>
#include <optional>

// Fixed pixel radii (not scaled): within kDirectionClearRadius a press
// clears the direction, beyond kDirectionInnerRadius the angle snaps to the
// 16 compass points, from kDirectionOuterRadius on nothing changes.
constexpr double kDirectionClearRadius = 5.0;
constexpr double kDirectionInnerRadius = 22.0;
constexpr double kDirectionOuterRadius = 33.0;

// The angle in degrees (0 to below 360) of a pointer offset from the centre,
// screen y pointing down.
double PointerAngle(int32_t dx, int32_t dy);
// The direction an angle gives: snapped to 22.5 degrees on the outer ring,
// then to the step (1 to 180; ties go up), else its whole degrees.
int32_t SnapDirection(double angle, bool outerRing, int32_t step);
// The direction for a pointer offset: -1 near the centre, none (no change)
// outside the compass.
std::optional<int32_t> DirectionAt(int32_t dx, int32_t dy, int32_t step);

class TesDirectionCtrl : public Component, public TesControl, public TooltipHolder, public CssSkinnedObject {
public:
    TesDirectionCtrl();
    ~TesDirectionCtrl() override = default;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void UpdateSize() override;
    // Only the control's own wish: a disabled compass still draws its picture.
    void SetEnabled(bool on) override { enabledWanted = on; }
    bool ApplyToData() override;
    bool UpdateFromData() override;

    int32_t GetDirection() const { return direction; }
    // The compass centre on both axes, in control pixels.
    int32_t Centre() const;

private:
    int32_t direction = 0;

    void FollowPointer(int32_t dx, int32_t dy);
    void UpdateCursor(double d);
};
