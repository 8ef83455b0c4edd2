/*
 * Builds the rows of both kinds of condition at once; UpdateControls then shows and enables those
 * that fit the ConditionIsVariable flag. Each either-or choice is a pair of radio buttons
 * registered for the same field with different values. The pair that sets the flag itself is not
 * hidden, so the kind can be switched back.
 */
#include "panels/EditorCondition.h"

#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TTesObjFilter.h"
#include "fieldcontrols/TesObjLinksCtrl.h"
#include "data/store/TTessarline.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Label.h"
#include "window/TesCheckBox.h"
#include "window/TesRadioButton.h"

namespace {

constexpr float kFirstRadioWidth = 90;

// With boolMode set, the value stands for a boolean field's false or true; without it, for a
// number such as the operator's 0 or 1.
TesRadioButton* ChoiceRadio(const char* key, int32_t value, bool boolMode) {
    auto* radio = new TesRadioButton(tr(key));
    radio->choiceValue = value;
    radio->boolMode = boolMode;
    return radio;
}

// The minimum width of the first button lines up the second buttons of the rows below each other.
// The row is returned so that more can be added to it, as the negate box is to the operators' row.
AlignSizer* PairRow(AlignSizer* column, TesRadioButton* first, TesRadioButton* second) {
    auto* row = new AlignSizer(0);
    column->AddSizer(row);
    first->SetMinSize(kFirstRadioWidth, kUnsetSize);
    row->Add(first);
    row->Add(second);
    return row;
}

} // namespace

EditorCondition::EditorCondition(bool horizontalList) {
    SetSkinName("editor_condition");
    auto* top = new AlignSizer(0);
    SetSizer(top);
    auto* column = new AlignSizer(1);
    top->AddSizer(column, 0, 1);
    heading = new Label("");
    heading->SetSkinName("h1");
    column->Add(heading);
    auto* isVariable = ChoiceRadio("ConditionIsVariable", 1, true);
    auto* isCombined = ChoiceRadio("ConditionIsCombined", 0, true);
    PairRow(column, isVariable, isCombined);
    valueTrue = ChoiceRadio("ConditionValueTrue", 1, true);
    valueFalse = ChoiceRadio("ConditionValueFalse", 0, true);
    PairRow(column, valueTrue, valueFalse);
    section = new Label(tr("ConditionIsCombined"));
    section->SetSkinName("h2");
    column->Add(section);
    auto* listSizer = new AlignSizer(horizontalList ? 0 : 1);
    column->AddSizer(listSizer);
    conditions = new TesObjLinksCtrl;
    listSizer->Add(conditions, 0, 1);
    conditions->SetNegateField(xn::ConditionConditionsNegate);
    TTesObjFilter filter;
    // Without data, or if the path does not parse, the list is left without a filter.
    TTessarline* root = GetTessarline();
    if (root != nullptr && filter.Parse(root, "\\eConditions\\VConditionConditions\\eConditions"))
        conditions->SetObjFilter(&filter, root->GetGameObject());
    operatorAnd = ChoiceRadio("ConditionOperatorAnd", 0, false);
    operatorOr = ChoiceRadio("ConditionOperatorOr", 1, false);
    AlignSizer* operators = PairRow(column, operatorAnd, operatorOr);
    negate = new TesCheckBox(tr("ConditionNegateResult"));
    operators->Add(negate);
    RegisterControl(isVariable, xn::ConditionIsVariable);
    RegisterControl(isCombined, xn::ConditionIsVariable);
    RegisterControl(valueTrue, xn::ConditionValue);
    RegisterControl(valueFalse, xn::ConditionValue);
    RegisterControl(conditions, xn::ConditionConditions);
    RegisterControl(operatorAnd, xn::ConditionOperator);
    RegisterControl(operatorOr, xn::ConditionOperator);
    RegisterControl(negate, xn::ConditionReturnNegate);
}

// One flag drives the rows: with it set, the value pair is enabled and shown while the list,
// operators and negate box are disabled and hidden; otherwise it is the other way round. No field
// is written here.
void EditorCondition::UpdateControls() {
    const TTesObjRef condition = GetObject();
    const bool variable = condition.GetBool(xn::ConditionIsVariable);
    valueTrue->ApplyEnabled(variable);
    valueFalse->ApplyEnabled(variable);
    conditions->ApplyEnabled(!variable);
    operatorAnd->ApplyEnabled(!variable);
    operatorOr->ApplyEnabled(!variable);
    negate->ApplyEnabled(!variable);
    heading->SetText(condition.IsEmpty() ? std::string() : std::string(condition.GetName().c_str()));
    for (Component* row : std::initializer_list<Component*>{section, conditions, operatorAnd, operatorOr, negate})
        row->SetVisible(!variable);
    valueTrue->SetVisible(variable);
    valueFalse->SetVisible(variable);
    // Comes after the changes of visibility, so that the layout is made from the rows now shown.
    UpdateSize();
    SetNeedsLayout();
}
