/*
 * Builds the panel for a dialog's character and the larger one for a dialog part. The part's
 * constructor lays out texts on the left and condition, comparison, actions and follow-up on the
 * right, then registers each input control under its field. UpdateControls refreshes what depends
 * on the part's current data: headings, a label and the visibility of the alternative text.
 * Writing the main text runs OnTextChanged, which renames the part and its sub-dialog.
 */
#include "panels/DialogPanels.h"
#include "datalayer/EditCommand.h"

#include "data/schema/GameXmlIds.h"
#include "data/schema/TSDialog.h"
#include "datalayer/EditorTranslation.h"
#include "fieldcontrols/TesActionLinkCtrl.h"
#include "fieldcontrols/TesLangTextCtrl.h"
#include "fieldcontrols/TesLinkCtrl.h"
#include "lua/ObjectReferences.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "window/TesCheckBox.h"
#include "window/TesComboBox.h"
#include "window/TesLinkComboBox.h"
#include "window/TesRadioButton.h"
#include "window/TesSpinCtrl.h"

namespace {

constexpr int32_t kDialogCellFlag = 2;

// "<text> (ID:<id>)" of the object a field links; the text alone while the
// field links none.
std::string WithId(const char* key, const TTesObjRef& owner, int32_t field) {
    // With a linked object whose id is 57 and a translated key "Text", the result is "Text
    // (ID:57)". The id is that of the linked text object, not of the owner.
    const TTesObjRef linked = owner.GetLink(field);
    if (linked.IsEmpty()) return tr(key);
    return tr(key) + " (ID:" + std::to_string(linked.GetRef().objectId) + ")";
}

TesRadioButton* TippedRadio(const char* key, const char* tip, int32_t value, bool boolMode) {
    auto* radio = new TesRadioButton(tr(key));
    radio->SetTooltip(tr(tip));
    // Radios registered for the same field are told apart by this value, so it must be unique
    // within such a group.
    radio->choiceValue = value;
    radio->boolMode = boolMode;
    return radio;
}

bool Rename(const TTesObjRef& object, const wxString& name) {
    return TEditCommand::SetName(object, name).Run();
}

} // namespace

EditorDialogProperties::EditorDialogProperties() {
    auto* top = new AlignSizer(1);
    SetSizer(top);
    auto* grid = new GridSizer;
    top->AddSizer(grid, 0, 0);
    // The grid holds this one row, so currentRow is not moved on here as it is in the part's
    // panel.
    auto* label = new Label(tr("DialogCharacter"));
    label->SetTooltip(tr("DialogCharacterTip"));
    grid->Add(label, 0, kDialogCellFlag);
    character = new TesLinkComboBox;
    character->SetTooltip(tr("DialogCharacterTip"));
    grid->Add(character, 1, kDialogCellFlag);
    RegisterControl(character, xn::DialogCharacter);
}

EditorDialogPartProperties::EditorDialogPartProperties() {
    auto* top = new AlignSizer(0);
    SetSizer(top);
    auto* left = new AlignSizer(1);
    top->AddSizer(left, 0);
    textHeading = new Label(tr("DialogPartText"));
    left->Add(textHeading);
    text = new TesLangTextCtrlEx(0);
    left->Add(text);
    answerHeading = new Label(tr("DialogPartAnswer"));
    left->Add(answerHeading);
    answer = new TesLangTextCtrlEx(0);
    left->Add(answer);
    useAltText = new TesCheckBox(tr("DialogPartUseAltText"));
    useAltText->SetTooltip(tr("DialogPartAltAnswerTip"));
    left->Add(useAltText);
    altText = new TesLangTextCtrlEx(0);
    left->Add(altText);

    auto* right = new AlignSizer(1);
    top->AddSizer(right, 1, 0);
    right->Add(new Label(tr("OnlyShowDialogPartIf")));
    auto* condition = new TesLinkCtrl;
    right->Add(condition);
    auto* conditionRow = new AlignSizer(0);
    right->AddSizer(conditionRow);
    // The field behind this pair is a negation, so the values look reversed: "true" carries 0 (not
    // negated) and "false" carries 1 (negated). Swapping them would turn the meaning of the
    // condition around.
    auto* whenTrue = TippedRadio("DialogPartConditionTrue", "DialogPartConditionTrueTip", 0, true);
    auto* whenFalse = TippedRadio("DialogPartConditionFalse", "DialogPartConditionFalseTip", 1, true);
    conditionRow->Add(whenTrue);
    conditionRow->Add(whenFalse);
    auto* grid = new GridSizer;
    right->AddSizer(grid);
    grid->Add(new Label(tr("Value")), 0, kDialogCellFlag);
    auto* valueRow = new AlignSizer(0);
    grid->AddSizer(valueRow, 1, kDialogCellFlag);
    auto* value = new TesLinkCtrl;
    valueRow->Add(value, 0);
    auto* valueOperator = new TesComboBox;
    // The order fixes the positions in the box, from 0 for "=" to 5 for ">". Inserting or moving
    // an operator shifts the positions of those after it.
    for (const char* op : {"=", "!=", "<=", "<", ">=", ">"}) valueOperator->Append(op);
    valueOperator->SetWidth(50);
    valueRow->Add(valueOperator, 1, 0);
    auto* valueInt = new TesSpinCtrl(-10000, 10000, 0);
    valueRow->Add(valueInt, 2, 0);
    // The grid does not move on by itself after a label and its control; without this step the
    // next pair would be aimed at the same two cells.
    ++grid->currentRow;
    grid->Add(new Label(tr("StartAction")), 0, kDialogCellFlag);
    auto* action = new TesActionLinkCtrl;
    action->description = wxString::FromStdString(tr("#DialogActionDesc")).wc_str();
    grid->Add(action, 1, kDialogCellFlag);
    ++grid->currentRow;
    grid->Add(new Label(tr("StartLinkedAction")), 0, kDialogCellFlag);
    auto* linkedAction = new TesLinkCtrl;
    grid->Add(linkedAction, 1, kDialogCellFlag);
    // The three ways to go on are values 0, 1 and 2 of the single field xn::DialogPartReturn, for
    // which all three radios are registered below. Unlike the condition pair they do not use
    // boolMode, since two states would not be enough.
    auto* stay = TippedRadio("StayAtSameDialog", "StayAtSameDialogTip", 0, false);
    auto* back = TippedRadio("SwitchToPreviousDialog", "SwitchToPreviousDialogTip", 1, false);
    auto* exit = TippedRadio("ExitDialog", "ExitDialogTip", 2, false);
    for (TesRadioButton* radio : {stay, back, exit}) right->Add(radio);
    auto* remove = new TesCheckBox(tr("DeleteDialogPartEntry"));
    remove->SetTooltip(tr("DeleteDialogPartEntryTip"));
    right->Add(remove);

    RegisterControl(text, xn::DialogPartText);
    RegisterControl(answer, xn::DialogPartAnswerText);
    RegisterControl(useAltText, xn::DialogPartUseAltText);
    RegisterControl(altText, xn::DialogPartAltText);
    RegisterControl(condition, xn::DialogPartCondition);
    // Both radios are registered for the same field; their choiceValue of 0 or 1 says which of
    // them stands for the stored state.
    RegisterControl(whenTrue, xn::DialogPartConditionNegate);
    RegisterControl(whenFalse, xn::DialogPartConditionNegate);
    RegisterControl(action, xn::DialogPartAction);
    RegisterControl(linkedAction, xn::DialogPartLinkedAction);
    for (TesRadioButton* radio : {stay, back, exit}) RegisterControl(radio, xn::DialogPartReturn);
    RegisterControl(remove, xn::DialogPartRemove);
    RegisterControl(value, xn::DialogPartValue);
    RegisterControl(valueOperator, xn::DialogPartValueOperator);
    RegisterControl(valueInt, xn::DialogPartValueInt);
    for (TesLangTextCtrlEx* control : {text, answer, altText}) control->SetMode(0);
    // Only the main text carries this hook, so writing the answer or the alternative text starts
    // no renaming from here.
    text->SetAfterWrite([this](TTesObjRef part) { OnTextChanged(part); });
    text->SetWholeWritesMerge(true);
}

// Works from the part's present links and flags and writes no data.
void EditorDialogPartProperties::UpdateControls() {
    const TTesObjRef part = GetObject();
    textHeading->SetText(WithId("DialogPartText", part, xn::DialogPartText));
    answerHeading->SetText(WithId("DialogPartAnswer", part, xn::DialogPartAnswerText));
    // The alternative text is shown only while the part's flag is set. Its check box stays
    // visible, since it is the way to bring the text back.
    altText->SetVisible(part.GetBool(xn::DialogPartUseAltText));
    // The check box doubles as the heading of the alternative text, so it bears that text object's
    // id, even while the text is hidden.
    useAltText->SetLabel(WithId("DialogPartUseAltText", part, xn::DialogPartAltText));
    // Comes after the headings and the visibility have changed, because both can alter the room
    // the controls need.
    UpdateSize();
    SetNeedsLayout();
}

void EditorDialogPartProperties::OnTextChanged(const TTesObjRef& part) {
    if (part.IsEmpty()) return;
    // The label is worked out once, after the text was written, and used for both renames, so part
    // and sub-dialog get exactly the same name.
    const wxString name = GetDialogPartLabel(part);
    Rename(part, name);
    // The sub-dialog always bears its part's name.
    const TTesObjRef subDialog = part.GetLink(xn::DialogPartNextDialog);
    // A part that links no sub-dialog is a normal case; then only the part is renamed.
    if (!subDialog.IsEmpty()) Rename(subDialog, name);
}
