/*
 * Builds three property panels for an interface button: its general settings, its command settings
 * and its command group. Each constructor lays out the controls and registers them with the fields
 * they edit. In the first two, UpdateControls reads the button's current fields and enables only
 * the controls that apply to them.
 */
#include "panels/ButtonPanels.h"

#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TTesObjFilter.h"
#include "fieldcontrols/TesLangTextCtrl.h"
#include "fieldcontrols/TesLinkCtrl.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "window/TesCheckBox.h"
#include "window/TesComboBox.h"
#include "window/TesLinkComboBox.h"
#include "window/TesLinksCtrl.h"
#include "window/TesRadioButton.h"
#include "window/TesSpinCtrl.h"

namespace {

constexpr int32_t kGridCell = 2;
constexpr int32_t kCommandButton = 3;

// A label in column 0 of the grid's next row; the returned row sizer fills
// column 1.
AlignSizer* FormRow(GridSizer* grid, const char* labelKey) {
    // The label and the row sizer both go into the current row, so the row counter moves on only
    // after the second. The returned sizer is already placed in the grid; callers just add
    // controls to it.
    grid->Add(new Label(tr(labelKey)), 0, kGridCell);
    auto* row = new AlignSizer(0);
    grid->AddSizer(row, 1, kGridCell);
    ++grid->currentRow;
    return row;
}

// A label in column 0 of the grid's next row and its control in column 1.
void LabelledRow(GridSizer* grid, const char* labelKey, Component* control) {
    grid->Add(new Label(tr(labelKey)), 0, kGridCell);
    grid->Add(control, 1, kGridCell);
    ++grid->currentRow;
}

TesRadioButton* Radio(const char* key, int32_t value) {
    auto* radio = new TesRadioButton(tr(key));
    // The field value this radio button stands for. Buttons registered with the same field form
    // one choice.
    radio->choiceValue = value;
    return radio;
}

} // namespace

EditorButtonProperties::EditorButtonProperties() {
    auto* top = new AlignSizer(0);
    SetSizer(top);
    auto* grid = new GridSizer;
    top->AddSizer(grid, 0, 0);
    grid->Add(new Label(tr("ButtonType")), 0, kGridCell);
    // The type buttons get a grid of their own, so their two columns do not widen or shift those
    // of the form.
    auto* kinds = new GridSizer;
    grid->AddSizer(kinds, 1, kGridCell);
    ++grid->currentRow;
    const char* const keys[6] = {"ButtonTypePlaceholder", "ButtonTypeScrollUp", "ButtonTypeScrollDown",
                                 "ButtonTypeCommand", "ButtonTypeActionArea", "ButtonTypeCommandGroup"};
    // The place in the key list is also the stored type, so types[3] is the command button.
    // Reordering the keys would change what each button stores.
    for (int32_t type = 0; type < 6; ++type) types.push_back(Radio(keys[type], type));
    // Three rows of two: command and scroll up, group and scroll down,
    // action area and placeholder.
    const int32_t cells[6][2] = {{3, 1}, {5, 2}, {4, 0}};
    for (int32_t row = 0; row < 3; ++row)
        for (int32_t column = 0; column < 2; ++column)
            kinds->AddAt(types[size_t(cells[row][column])], row, column, kGridCell);
    AlignSizer* conditionRow = FormRow(grid, "ButtonCondition");
    condition = new TesLinkCtrl;
    conditionRow->Add(condition, 0);
    negate = new TesCheckBox(tr("ButtonNegateCondition"));
    negate->SetTooltip(tr("ButtonNegateConditionTip"));
    conditionRow->Add(negate, 1, 0);
    AlignSizer* valueRow = FormRow(grid, "Value");
    value = new TesLinkCtrl;
    valueRow->Add(value, 0);
    valueOperator = new TesComboBox;
    for (const char* op : {"=", "!=", "<=", "<", ">=", ">"}) valueOperator->Append(op);
    valueOperator->SetWidth(50);
    valueRow->Add(valueOperator, 1, 0);
    valueInt = new TesSpinCtrl(-10000, 10000, 0);
    // A button no value was compared for holds -1: no number to show.
    valueInt->SetMinusOneUnset();
    valueRow->Add(valueInt, 2, 0);
    animation = new TesLinkComboBox;
    animation->SetShowEmpty(true);
    animation->SetTooltip(tr("ButtonStdAnimationTip"));
    LabelledRow(grid, "ButtonStdAnimation", animation);
    // All six type buttons share one field. This order is separate from their places on screen and
    // from their stored values.
    for (int32_t type : {3, 0, 4, 1, 2, 5}) RegisterControl(types[size_t(type)], xn::ButtonType);
    RegisterControl(condition, xn::ButtonCondition);
    RegisterControl(negate, xn::ButtonConditionNegate);
    RegisterControl(animation, xn::ButtonAnimation);
    RegisterControl(value, xn::ButtonValue);
    RegisterControl(valueOperator, xn::ButtonValueOperator);
    RegisterControl(valueInt, xn::ButtonValueInt);
}

void EditorButtonProperties::UpdateControls() {
    // Negating means something only while a condition is linked.
    negate->ApplyEnabled(!GetObject().GetLink(xn::ButtonCondition).IsEmpty());
}

EditorCommandProperties::EditorCommandProperties() {
    auto* top = new AlignSizer(0);
    SetSizer(top);
    auto* grid = new GridSizer;
    top->AddSizer(grid, 0, 0);
    nameText = new TesLangTextCtrl(false);
    LabelledRow(grid, "CommandName", nameText);
    cursor = new TesLinkComboBox;
    cursor->SetShowEmpty(true);
    LabelledRow(grid, "CommandCursor", cursor);
    draggable = new TesCheckBox(tr("CommandDraggable"));
    // The check box brings its own text, so column 0 stays empty and the row is advanced by hand.
    grid->Add(draggable, 1, kGridCell);
    ++grid->currentRow;
    AlignSizer* useRow = FormRow(grid, "CommandUse");
    // Listed in screen order, with the values running 2, 1, 0. Unlike types in the panel above,
    // uses cannot be indexed by the stored value.
    uses = {Radio("CommandUseObjects", 2), Radio("CommandUseCharacters", 1), Radio("CommandUseBoth", 0)};
    for (TesRadioButton* radio : uses) useRow->Add(radio);
    ownCharacter = new TesCheckBox(tr("CommandUseOwnCharacter"));
    useRow->Add(ownCharacter);
    AlignSizer* typeRow = FormRow(grid, "CommandType");
    commandTypes = {Radio("CommandTypeNormal", 0), Radio("CommandTypeCombined", 1), Radio("CommandTypeGive", 2)};
    for (TesRadioButton* radio : commandTypes) typeRow->Add(radio);
    conjunction = new TesLangTextCtrl(false);
    LabelledRow(grid, "CommandConjunction", conjunction);
    RegisterControl(nameText, xn::ButtonName);
    RegisterControl(cursor, xn::ButtonCursor);
    RegisterControl(draggable, xn::ButtonDraggable);
    for (TesRadioButton* radio : uses) RegisterControl(radio, xn::ButtonUse);
    RegisterControl(ownCharacter, xn::ButtonUseOnCurrentCharacter);
    for (TesRadioButton* radio : commandTypes) RegisterControl(radio, xn::ButtonCommandType);
    RegisterControl(conjunction, xn::ButtonConjunction);
}

void EditorCommandProperties::UpdateControls() {
    const TTesObjRef button = GetObject();
    // With no button, or one of another type, command is false and every control of this panel is
    // disabled.
    const bool command = !button.IsEmpty() && button.GetInt(xn::ButtonType) == kCommandButton;
    nameText->ApplyEnabled(command);
    cursor->ApplyEnabled(command);
    draggable->ApplyEnabled(command);
    for (TesRadioButton* radio : uses) radio->ApplyEnabled(command);
    for (TesRadioButton* radio : commandTypes) radio->ApplyEnabled(command);
    const int32_t use = button.GetInt(xn::ButtonUse);
    // Applies only where characters can be the target: 0 is both and 1 is characters. For a
    // command button with use 2, objects only, the box is disabled.
    ownCharacter->ApplyEnabled(command && (use == 0 || use == 1));
    const int32_t type = button.GetInt(xn::ButtonCommandType);
    // The conjunction belongs to combined (1) and give (2) commands; a normal command (0) has no
    // use for it.
    conjunction->ApplyEnabled(command && (type == 1 || type == 2));
}

EditorCommandGroup::EditorCommandGroup() {
    auto* top = new AlignSizer(0);
    SetSizer(top);
    commands = new TesLinksCtrl;
    commands->SetTooltip(tr("CommandGroupCommandsTip"));
    top->Add(commands, 0);
    // A second column beside the list holds the explanatory texts, one below the other.
    auto* notes = new AlignSizer(1);
    top->AddSizer(notes, 1, 0);
    auto* note = new Label(tr("NoteCommandGroup"));
    note->SetWordWrap();
    notes->Add(note, 0, 0);
    notes->Add(new Label(tr("CommandGroupDesc")), 1, 0);
    // Only command buttons of the game's interfaces can be grouped.
    TTesObjFilter filter;
    // The 3 in the path is the same type value as kCommandButton, and the two must change
    // together. The filter is set only if the path parses; otherwise the list control is left
    // without this restriction.
    if (filter.Parse(GetTessarline(), "\\eGame\\VGameInterfaces\\eInterfaces\\VInterfaceButtons\\eButtons(VButtonType=3)"))
        commands->SetObjFilter(&filter, 1, TTesObjRef());
    // Registered whether or not the filter could be set, so the group's field is tied to the
    // control in both cases.
    RegisterControl(commands, xn::ButtonGroup);
}
