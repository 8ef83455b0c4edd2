#pragma once

// The panel of one game value: its name as a title, a fixed initial number
// or a random range (the hidden form's number stays in the data), and a
// text. Used by every page with a values list. UI thread only.

#include "window/TesEditor.h"

class Label;
class TesCheckBox;
class TesSpinCtrl;
class TesTextCtrl;

class EditorValue : public TesEditor {
public:
    EditorValue();
    void UpdateControls() override;

    Label* GetTitle() const { return title; }
    TesSpinCtrl* GetInitial() const { return initial; }
    TesCheckBox* GetRandom() const { return random; }
    TesSpinCtrl* GetMinimum() const { return minimum; }
    TesSpinCtrl* GetMaximum() const { return maximum; }
    TesTextCtrl* GetText() const { return text; }
    Label* GetInitialCaption() const { return initialCaption; }

private:
    Label* initialCaption = nullptr;
    Label* minimumCaption = nullptr;
    Label* maximumCaption = nullptr;
    TesSpinCtrl* initial = nullptr;
    TesCheckBox* random = nullptr;
    TesSpinCtrl* minimum = nullptr;
    TesSpinCtrl* maximum = nullptr;
    TesTextCtrl* text = nullptr;
    Label* title = nullptr;
};
