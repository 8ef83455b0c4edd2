#pragma once

// One radio button of a field: it stands for choiceValue (SetRadioValue) of
// an int field, or (boolMode) for choiceValue != 0 of a bool field. Only the
// button the author checked writes; the others follow the field's notice.

#include "ui/toolkit/Buttons.h"
#include "window/TesControl.h"

#include <string>

class TesRadioButton : public RadioButton, public TesControl {
public:
    explicit TesRadioButton(const std::string& label);
    ~TesRadioButton() override = default;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void SetEnabled(bool on) override { ApplyEnabled(on); }
    bool ApplyToData() override;
    bool UpdateFromData() override;
    bool IsRadioControl() const override { return true; }

    bool boolMode = false;
};
