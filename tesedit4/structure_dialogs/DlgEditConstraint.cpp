/*
 * Keeps one filter condition and a set of controls in step, in both directions. UpdateControls
 * writes the condition into the controls and TransferDataFromControls reads it back. The type of
 * the chosen field decides which value control is enabled and which value is stored. SetTable has
 * to come before SetConstraint, because a field can be selected only once it is in the combo box.
 */
#include "structure_dialogs/DlgEditConstraint.h"

#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/SchemaQueries.h"
#include "platform/Log.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/Spinner.h"
#include "ui/toolkit/StringVecDataProvider.h"
#include "window/ComboBox.h"
#include "window/TesComboBox.h"

namespace {

// Field type numbers as GetFieldType returns them. They also serve as bit positions in the mask
// for FillFieldList: types 0 and 1 give binary 11, which is 3.
constexpr int32_t kBoolField = 0;
constexpr int32_t kIntField = 1;
constexpr uint32_t kBoolOrIntMask = (1u << kBoolField) | (1u << kIntField);

// The combo box holds what FillFieldList gives: each field's name with its
// id as the item's client data.
void FillFieldComboBox(const TTessarline& root, ComboBox& combo, int32_t tableIndex, uint32_t mask) {
    StringVoidVecDataProvider fields;
    FillFieldList(root, fields, tableIndex, mask);
    for (int32_t i = 0; i < int32_t(fields.GetCount(false)); ++i)
        combo.Append(fields.GetItemText(i), fields.GetData(i));
}

} // namespace

DlgEditConstraint::DlgEditConstraint() : Dialog("") {
    CreateControls();
    UpdateControls();
}

void DlgEditConstraint::CreateControls() {
    auto* rows = new AlignSizer(1);
    SetSizer(rows);
    auto* grid = new GridSizer;
    rows->AddSizer(grid, -1, 0);
    fieldCombo = new ComboBox;
    fieldCombo->selectionHandlers.push_back([this](int32_t) { OnDataFieldChanged(); });
    operatorCombo = new ComboBox;
    operatorCombo->Append("=", IntClientData(TObjFilterCondition::kEqual));
    operatorCombo->SetSelection(0);
    boolBox = new CheckBox;
    intSpinner = new Spinner(0, 100, 0);
    grid->AddAt(new Label("Data field"), 0, 0, 2);
    grid->AddAt(fieldCombo, 0, 1, 2);
    grid->AddAt(new Label("Operator"), 1, 0, 2);
    grid->AddAt(operatorCombo, 1, 1, 2);
    grid->AddAt(new Label("Value"), 2, 0, 2);
    auto* values = new AlignSizer(0);
    grid->AddSizerAt(values, 2, 1, 2);
    values->Add(boolBox, -1, 0);
    values->Add(intSpinner, -1, 0);
    auto* buttons = new AlignSizer(0);
    rows->AddSizer(buttons, -1, 0);
    okButton = new Button(tr("OK"));
    // The button's condition and the transfer in its click handler both go through CanConfirm, so
    // the dialog closes with 1 only after the condition was taken over.
    okButton->enableCondition = [this] { return CanConfirm(); };
    okButton->clickHandlers.push_back([this] {
        if (TransferDataFromControls()) Close(1);
    });
    cancelButton = new Button(tr("Cancel"));
    cancelButton->clickHandlers.push_back([this] { Close(0); });
    buttons->Add(okButton, -1, 0);
    buttons->Add(cancelButton, -1, 0);
    SetRectScaled(0, 0, 360, 200);
}

// Clearing first drops the former table's fields. If there is no data root the combo box stays
// empty, and OK stays disabled. The held constraint is kept and its field is selected again if the
// new table lists it.
void DlgEditConstraint::SetTable(int32_t table) {
    fieldCombo->Clear();
    if (const TTessarline* root = GetTessarline())
        FillFieldComboBox(*root, *fieldCombo, table, kBoolOrIntMask);
    UpdateControls();
}

void DlgEditConstraint::SetConstraint(const TObjFilterCondition& given) {
    constraint = given;
    // The filter knows "!=" too, which this editor does not offer: a
    // constraint handed in with it shows it and keeps it.
    if (constraint.op == TObjFilterCondition::kNotEqual && operatorCombo->GetCount() == 1)
        operatorCombo->Append("!=", IntClientData(TObjFilterCondition::kNotEqual));
    // Must follow the append above, since UpdateControls selects an operator only if its value is
    // below the item count. The test for a count of 1 keeps a second call from adding the item
    // twice.
    UpdateControls();
}

bool DlgEditConstraint::CanConfirm() const {
    return fieldCombo->GetSelection() >= 0 && operatorCombo->GetSelection() >= 0;
}

int32_t DlgEditConstraint::ChosenField() const {
    const int32_t item = fieldCombo->GetSelection();
    return item < 0 ? -1 : ClientDataInt(fieldCombo->GetClientData(item));
}

void DlgEditConstraint::UpdateControls() {
    // The operator value serves as the item index here, while the transfer reads the item's client
    // data, so items must stand in the order of their operator values. With one item, a value of 1
    // selects nothing.
    operatorCombo->SetSelection(constraint.op < operatorCombo->GetCount() ? constraint.op : -1);
    int32_t chosen = -1;
    for (int32_t i = 0; i < fieldCombo->GetCount() && chosen < 0; ++i)
        if (ClientDataInt(fieldCombo->GetClientData(i)) == constraint.fieldId) chosen = i;
    fieldCombo->SetSelection(chosen);
    // For a field that is not in the list, the value controls keep what they show.
    if (chosen >= 0) {
        const int32_t type = GetFieldType(constraint.fieldId);
        if (type == kBoolField) boolBox->checked = constraint.boolValue;
        if (type == kIntField) intSpinner->SetValue(constraint.intValue);
    }
    OnDataFieldChanged();
}

void DlgEditConstraint::OnDataFieldChanged() {
    const int32_t field = ChosenField();
    // Without a field the type is -1, which matches neither constant, so both value controls are
    // disabled.
    const int32_t type = field < 0 ? -1 : GetFieldType(field);
    boolBox->SetEnabled(type == kBoolField);
    intSpinner->SetEnabled(type == kIntField);
}

// Tests before it writes, so a false result leaves the constraint untouched. Only the value member
// of the field's type is set: an INT field with 25 in the spinner gives valueType 1 and intValue
// 25, and boolValue stays as it was.
bool DlgEditConstraint::TransferDataFromControls() {
    if (!CanConfirm()) return false;
    constraint.fieldId = ChosenField();
    constraint.op = ClientDataInt(operatorCombo->GetClientData(operatorCombo->GetSelection()));
    const int32_t type = GetFieldType(constraint.fieldId);
    if (type == kBoolField) {
        constraint.valueType = 0;
        constraint.boolValue = boolBox->checked;
    } else if (type == kIntField) {
        constraint.valueType = 1;
        constraint.intValue = intSpinner->GetValue();
    }
    return true;
}

TObjFilterCondition DlgEditConstraint::GetConstraint() {
    // Reads the controls once more, so the result is what they show at this call, not a copy kept
    // from the click on OK.
    if (!TransferDataFromControls() && GetLogLevel() >= 0)
        Log(0, L"Invalid function call. Dialog has not been closed with 'OK'.");
    return constraint;
}
