#pragma once

// A text box for one float field, shown "%f". The author's text is written
// while typing when it is a complete finite number; the refresh its own
// write causes leaves the typed text alone. Any other text writes nothing
// and takes the error look until the focus leaves, which shows the field;
// Return and Tab show it too.

#include "ui/toolkit/TextBox.h"
#include "window/TesControl.h"

class TesFloatCtrl : public TextBox, public TesControl {
public:
    TesFloatCtrl();
    ~TesFloatCtrl() override = default;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void SetEnabled(bool on) override { ApplyEnabled(on); }
    bool ApplyToData() override;
    bool UpdateFromData() override;

    bool ShowsError() const { return showsError; }

private:
    bool skipRefresh = false;
    bool showsError = false;

    void SetErrorLook(bool on);
    void ShowField();
};
