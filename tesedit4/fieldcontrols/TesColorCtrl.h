#pragma once

// One colour of an integer field (red in bits 0-7, green 8-15, blue 16-23,
// alpha 24-31) through the toolkit's colour picker. Every change the picker
// announces is one command. Without the alpha channel shown the stored
// alpha byte is written back as it was, so a colour edit never loses it.

#include "window/TesControl.h"

class ColorPicker;

class TesColorCtrl : public TesPanelCtrlBase {
public:
    TesColorCtrl();

    bool UpdateFromData() override;
    bool ApplyToData() override;
    void EnableAlpha();

    ColorPicker* GetPicker() const { return picker; }

private:
    ColorPicker* picker; // a child
};
