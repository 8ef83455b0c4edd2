#pragma once

// One colour of an integer field (red in bits 0-7, green 8-15, blue 16-23,
// alpha 24-31) through the toolkit's colour picker. Every change the picker
// announces is one command, written at once, and those of one opening of
// its popup (a drag over the square, a typed hex text) are one undo step;
// a colour as stored writes nothing. Without the alpha channel shown the
// stored alpha byte is written back as it was, so a colour edit never
// loses it.

#include "window/TesControl.h"
#include "window/TypedEntry.h"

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
    TypedEntry opening;
};
