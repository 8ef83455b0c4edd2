/*
 * Stacks its controls in one column and binds those of the area action itself to their fields. The
 * action editor at the bottom is bound to no field: SetObject hands it the linked action directly,
 * then passes the area action on to the base class. The controls must exist before the
 * registrations at the end of the constructor.
 */
#include "panels/EditorAreaAction.h"

#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorTranslation.h"
#include "fieldcontrols/TesLinkCtrl.h"
#include "panels/EditorActionProperties.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/StaticBox.h"
#include "window/TesCheckBox.h"
#include "window/TesLinkComboBox.h"
#include "window/TesRadioButton.h"

EditorAreaAction::EditorAreaAction() {
    auto* top = new AlignSizer(1);
    SetSizer(top);
    auto* trigger = new AlignSizer(0);
    top->AddSizer(trigger, 0, 0);
    auto* label = new Label(tr("AreaActionCharacter"));
    label->SetTooltip(tr("AreaActionCharacterTip"));
    trigger->Add(label);
    character = new TesLinkComboBox;
    character->SetShowAny(true);
    character->SetTooltip(tr("AreaActionCharacterTip"));
    trigger->Add(character);
    // The choice on a row of its own: beside the character's box it was
    // squeezed under its other half.
    auto* choice = new AlignSizer(0);
    top->AddSizer(choice, 1, 0);
    onScene = new TesRadioButton(tr("AreaActionExecOnCurrentScene"));
    onScene->SetTooltip(tr("AreaActionExecOnCurrentSceneTip"));
    // The two radio buttons share one boolean field: this one stands for false and the next for
    // true, so both are registered for AreaActionExecuteAlways below.
    onScene->choiceValue = 0;
    onScene->boolMode = true;
    choice->Add(onScene);
    always = new TesRadioButton(tr("AreaActionExecAlways"));
    always->SetTooltip(tr("AreaActionExecAlwaysTip"));
    always->choiceValue = 1;
    always->boolMode = true;
    choice->Add(always);
    auto* conditionRow = new AlignSizer(0);
    top->AddSizer(conditionRow, 2, 0);
    conditionRow->Add(new Label(tr("Condition")));
    condition = new TesLinkCtrl;
    conditionRow->Add(condition);
    negate = new TesCheckBox(tr("ConditionNegate"));
    conditionRow->Add(negate);
    top->Add(new StaticLine, 3, 0);
    actionEditor = new EditorActionProperties("Area");
    top->Add(actionEditor, 4, 1);
    RegisterControl(character, xn::AreaActionCharacter);
    RegisterControl(onScene, xn::AreaActionExecuteAlways);
    RegisterControl(always, xn::AreaActionExecuteAlways);
    RegisterControl(condition, xn::AreaActionCondition);
    RegisterControl(negate, xn::AreaActionConditionNegate);
}

// The copy keeps one handle for both calls, even if the referenced one changes while the action
// editor is set. An empty area action has no link to follow, so the action editor is given an
// empty object too.
void EditorAreaAction::SetObject(const TTesObjRef& areaAction) {
    const TTesObjRef shown = areaAction;
    actionEditor->SetObject(shown.IsEmpty() ? TTesObjRef() : shown.GetLink(xn::AreaActionAction));
    TesEditor::SetObject(shown);
}
