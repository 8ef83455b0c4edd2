#pragma once

// Edits one constraint of a filter-path step: which BOOL or INT field of the
// step's table is compared, with "=", against which value. The filter-path
// editor opens it to add a constraint or to change the selected one and
// reads GetConstraint in its result callback when it closed with OK.

#include "datalayer/TTesObjFilter.h"
#include "ui/toolkit/Dialog.h"

#include <cstdint>

class Button;
class CheckBox;
class ComboBox;
class Spinner;

class DlgEditConstraint : public Dialog {
public:
    DlgEditConstraint();

    // The BOOL and INT fields of the table; call before the dialog shows.
    void SetTable(int32_t table);
    // Every member of the given constraint; after SetTable.
    void SetConstraint(const TObjFilterCondition& given);
    // The held constraint with the controls taken over; unchanged (and an
    // error logged) while no field or operator is chosen.
    TObjFilterCondition GetConstraint();
    bool CanConfirm() const;
    void UpdateControls();

    ComboBox* fieldCombo = nullptr;
    ComboBox* operatorCombo = nullptr;
    CheckBox* boolBox = nullptr;
    Spinner* intSpinner = nullptr;
    Button* okButton = nullptr;
    Button* cancelButton = nullptr;

private:
    TObjFilterCondition constraint;

    void CreateControls();
    void OnDataFieldChanged();
    int32_t ChosenField() const;
    bool TransferDataFromControls();
};
