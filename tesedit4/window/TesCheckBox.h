#pragma once

// A check box bound to a bool field, or (boolMode off) to an int field
// written as 1 or 0 and shown checked for any value but 0.

#include "ui/toolkit/Buttons.h"
#include "window/TesControl.h"

#include <string>

class TesCheckBox : public CheckBox, public TesControl {
public:
    explicit TesCheckBox(const std::string& label);
    ~TesCheckBox() override = default;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void SetEnabled(bool on) override { ApplyEnabled(on); }
    bool ApplyToData() override;
    bool UpdateFromData() override;

    bool boolMode = true;
};
