#pragma once

// A spinner bound to an int field, or to a float field shown as a scaled
// integer (with one decimal 0.5 shows as 5). The scaled value is rounded to
// the nearest integer: truncating the single-precision product would show
// 0.53 with two decimals as 52 and write 0.52 back on the next step.
//
// While the author's entry runs in the box the field's changes are not
// shown (the typing stays); once it ends (Return, Tab, the focus leaving,
// an undo or a redo) the box shows the field again. A typed value outside
// the range, or a text that is no number, writes nothing (EntrySpinner). An
// int field's unset -1 shows as an empty box where the range admits no -1,
// or where the field's rules make -1 its unset value (SetMinusOneUnset).

#include "window/EntrySpinner.h"
#include "window/TesControl.h"

#include <cstdint>

class TesSpinCtrl : public EntrySpinner, public TesControl {
public:
    // The bounds in either order and the initial value, as the spinner takes them.
    TesSpinCtrl(int32_t a, int32_t b, int32_t initial);
    ~TesSpinCtrl() override = default;

    bool HandleEvent(Event* event) override;
    void Draw() override;
    void SetEnabled(bool on) override { ApplyEnabled(on); }
    bool ApplyToData() override;
    bool UpdateFromData() override;
    // The bound field's -1 is "not set" although the range admits it (a
    // centre line above the picture is a value, -1 is none).
    void SetMinusOneUnset() { minusOneUnset = true; }

protected:
    void ShowEntryEnd() override;

private:
    bool minusOneUnset = false;

    // The field's value in the box, also while the box has the focus.
    bool ShowField();
};
