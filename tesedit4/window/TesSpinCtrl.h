#pragma once

// A spinner bound to an int field, or to a float field shown as a scaled
// integer (with one decimal 0.5 shows as 5). The scaled value is rounded to
// the nearest integer: truncating the single-precision product would show
// 0.53 with two decimals as 52 and write 0.52 back on the next step.
//
// While the spinner has the focus the field's changes are not shown (the
// author's typing stays); losing the focus shows the field again. A typed
// value outside the range, or a text that is no number, writes nothing:
// the box takes the error look and the status line says why. An int field's
// unset -1 shows as an empty box where the range admits no -1, or where the
// field's rules make -1 its unset value (SetMinusOneUnset). Return and Tab
// show the field's value as leaving the box does.

#include "ui/toolkit/Spinner.h"
#include "window/TesControl.h"

#include <cstdint>

int32_t SpinValueOfField(double field, int32_t decimals);
float FieldValueOfSpin(int32_t value, int32_t decimals);

class TesSpinCtrl : public Spinner, public TesControl {
public:
    // The bounds in either order and the initial value, as the spinner takes them.
    TesSpinCtrl(int32_t a, int32_t b, int32_t initial);
    ~TesSpinCtrl() override = default;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void SetEnabled(bool on) override { ApplyEnabled(on); }
    bool ApplyToData() override;
    bool UpdateFromData() override;
    bool ShowsError() const { return showsError; }
    // The bound field's -1 is "not set" although the range admits it (a
    // centre line above the picture is a value, -1 is none).
    void SetMinusOneUnset() { minusOneUnset = true; }

private:
    bool showsError = false;
    bool minusOneUnset = false;
    // While a typed character or deletion is handled: its write joins the
    // typed entry.
    bool typing = false;

    // The typed text as a value within the range; false (with the error
    // look and its message) when it is none.
    bool TypedValueFits();
    // The field's value in the box, also while the box has the focus.
    bool ShowField();
    void SetError(const char* messageKey);
};
