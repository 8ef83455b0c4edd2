#pragma once

// The colour gradient editor of a particle's life: a colour picker, a
// pipette button and a strip with the gradient's stops as small squares.
// A click on the strip selects a stop or adds one, a drag moves the
// selected stop between its neighbours (stop 0 stays at its time), Delete
// removes the selected stop and the picker or the pipette sets its colour.
// Colours are 0x00BBGGRR. UI thread only.

#include "animation/particles/ParticleCurves.h"
#include "ui/toolkit/Container.h"
#include "ui/toolkit/CssSkinnedObject.h"

#include <functional>
#include <vector>

class Bitmap;
class ColorPicker;

// What the pipette shares with the main frame: while on, the frame stores
// the colour of the screen pixel under the pointer on every pointer move.
struct PipetteSampling {
    bool on = false;
    uint32_t picked = 0;
};
PipetteSampling& Pipette();

class ColorCurveEditor : public Container, public CssSkinnedObject {
public:
    ColorCurveEditor();
    bool HandleEvent(Event* event) override;
    void Draw() override;
    void UpdateSize() override;

    // The strip: its start and the width stop times are spread over.
    int32_t StripStart() const;
    int32_t StripWidth() const;

    ColorPicker* picker;
    Bitmap* pipette;
    ColorCurve* curve = nullptr;
    int32_t hovered = -1;
    int32_t selected = -1;
    bool picking = false;
    std::vector<std::function<void()>> onChange;

private:
    bool WhilePicking(Event* event);
    void Notify();
    int32_t HitStop(int32_t x) const;
    void DragSelected(int32_t x);
    void PressStrip(int32_t x);
    void ShowStop(int32_t stop);
    void StartPicking();
    void StopPicking(bool keep);
    float ChildrenWidth() const;
};
