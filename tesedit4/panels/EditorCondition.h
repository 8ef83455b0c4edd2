#pragma once

// The panel of one condition: a variable condition shows its value, a
// combined one the conditions it joins, its operator and whether the result
// is negated; the rows of the other kind are hidden and keep their data.
// UI thread only.

#include "window/TesEditor.h"

#include <cstdint>

class AlignSizer;
class Label;
class TesCheckBox;
class TesObjLinksCtrl;
class TesRadioButton;

class EditorCondition : public TesEditor {
public:
    // horizontalList: the conditions list's sizer is a row, not a column.
    explicit EditorCondition(bool horizontalList);
    void UpdateControls() override;

    Label* GetHeading() const { return heading; }
    TesRadioButton* GetValueTrue() const { return valueTrue; }
    TesRadioButton* GetOperatorOr() const { return operatorOr; }
    TesRadioButton* GetOperatorAnd() const { return operatorAnd; }
    TesObjLinksCtrl* GetConditions() const { return conditions; }
    TesCheckBox* GetNegate() const { return negate; }

private:
    Label* heading = nullptr;
    Label* section = nullptr;
    TesRadioButton* valueTrue = nullptr;
    TesRadioButton* valueFalse = nullptr;
    TesObjLinksCtrl* conditions = nullptr;
    TesRadioButton* operatorAnd = nullptr;
    TesRadioButton* operatorOr = nullptr;
    TesCheckBox* negate = nullptr;
};
