#pragma once

// The studio dialog as far as the animation editor needs it until the
// application dialogs have their own: OK closes with 1, Cancel
// (and every other close) with 0; the studio gives back the centre it was
// shown with. UI thread only.

#include "canvas/AnimationDialogs.h"

class DlgAnimationStudio : public AnimationStudioDialog {
public:
    DlgAnimationStudio();
    void SetAnimation(TEditableAnimation* shown) override;
    void Restore() override;
    void GetCentre(float& x, float& y) const override;

private:
    TEditableAnimation* animation = nullptr; // not owned
    int32_t frame = -1;
    float centreX = 0;
    float centreY = 0;
};
