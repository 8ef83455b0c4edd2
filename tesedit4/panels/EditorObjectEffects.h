#pragma once

// The second panel of a scene object: its scroll factors, its snoop
// animation with that animation's position, and whether the scene's light
// map affects it. Every row is a bound control. UI thread only.

#include "window/TesEditor.h"

class TesCheckBox;
class TesLinkCtrl;
class TesPointCtrl;
class TesSpinCtrl;

class EditorObjectEffects : public TesEditor {
public:
    EditorObjectEffects();

    TesSpinCtrl* GetScrollX() const { return scrollX; }
    TesSpinCtrl* GetScrollY() const { return scrollY; }
    TesLinkCtrl* GetSnoopAnimation() const { return snoopAnimation; }
    TesPointCtrl* GetSnoopPosition() const { return snoopPosition; }
    TesCheckBox* GetLightmap() const { return lightmap; }

private:
    TesSpinCtrl* scrollX = nullptr;
    TesSpinCtrl* scrollY = nullptr;
    TesLinkCtrl* snoopAnimation = nullptr;
    TesPointCtrl* snoopPosition = nullptr;
    TesCheckBox* lightmap = nullptr;
};
