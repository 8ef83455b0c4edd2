/*
 * Lays out two grids side by side and binds their controls to the character's fields, the left one
 * row by row and the right one mostly from a table. The two pick buttons both end in Pick, which
 * hands a scene and the current point to the installed picker function and lets its callback write
 * the answer as an edit command. A picked point is written to the character and not set in the
 * control here.
 */
#include "panels/EditorCharacterProperties.h"
#include "datalayer/EditCommand.h"

#include "application/EditorUiScale.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/SchemaQueries.h"
#include "fieldcontrols/TesLangTextCtrl.h"
#include "fieldcontrols/TesLinkCtrl.h"
#include "fieldcontrols/TesPathCtrl.h"
#include "fieldcontrols/TesPointCtrl.h"
#include "lua/ObjectReferences.h"
#include "panels/EditorActionPartProperties.h"
#include "panels/PanelRows.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Bitmap.h"
#include "window/TesCheckBox.h"
#include "window/TesDirectionCtrl.h"
#include "window/TesLinkComboBox.h"
#include "window/TesSpinCtrl.h"

namespace {

constexpr int32_t kSoundKind = 1;

Bitmap* PickButton() {
    const std::string picture = SkinImagePath() + "toolbar/selectpos.png";
    return new Bitmap(picture, picture);
}

struct LinkBoxRow {
    const char* key;
    int32_t field;
};

// An entry's position is its row in the right grid, so adding or moving an entry shifts the rows
// below it without further changes.
constexpr LinkBoxRow kCharacterLinkBoxes[] = {
    {"Font", xn::CharacterFont},
    {"FontDialogInactive", xn::CharacterInactiveDialogFont},
    {"FontDialogActive", xn::CharacterActiveDialogFont},
    {"FontDialogInactiveUsed", xn::CharacterInactiveUsedDialogFont},
    {"FontDialogActiveUsed", xn::CharacterActiveUsedDialogFont},
    {"DialogCursor", xn::CharacterDialogCursor},
    {"CommentSet", xn::CharacterCurrentCommentSet},
};

} // namespace

EditorCharacterProperties::EditorCharacterProperties() {
    SetSkinName("charactereditor");
    auto* sides = new AlignSizer(0);
    SetSizer(sides);
    auto* left = new GridSizer;
    sides->AddSizer(left);
    auto* right = new GridSizer;
    sides->AddSizer(right);
    auto* name = AddPanelRow(*left, 0, "CharacterName", new TesLangTextCtrl(false));
    auto* sound = AddPanelRow(*left, 1, "WalkingSound", new TesPathCtrl(kSoundKind));
    sound->SetKind(kSoundKind);
    auto* outfit = AddPanelRow(*left, 2, "Outfit", new TesLinkComboBox);
    auto* startObject = AddPanelRow(*left, 3, "CharacterStandsAt", new TesLinkCtrl);
    auto* startScene = AddPanelRow(*left, 4, "#or", new TesLinkCtrl);
    // A sizer of its own puts the point and its pick button into one cell of the grid; the caption
    // column stays empty here.
    auto* startRow = new AlignSizer(0);
    left->AddSizerAt(startRow, 5, 1, kPanelGridCell);
    startPos = new TesPointCtrl;
    startRow->Add(startPos);
    startPick = PickButton();
    startRow->Add(startPick);
    // This caption is built by hand, since the cell beside it holds a column of several controls:
    // the point with its button, and the direction below them.
    auto* destLabel = new Label(tr("CharacterActionDestPos"));
    destLabel->SetTooltip(tr("CharacterActionDestPosTip"));
    left->AddAt(destLabel, 6, 0, kPanelGridCell);
    auto* destColumn = new AlignSizer(1);
    left->AddSizerAt(destColumn, 6, 1, kPanelGridCell);
    auto* destRow = new AlignSizer(0);
    destColumn->AddSizer(destRow);
    destPos = new TesPointCtrl;
    destRow->Add(destPos);
    destPick = PickButton();
    destRow->Add(destPick);
    auto* direction = new TesDirectionCtrl;
    direction->SetSkinName("directionctrl");
    direction->SetMinSize(60, 60);
    destColumn->Add(direction);
    auto* scale = AddPanelRow(*left, 7, nullptr, new TesCheckBox(tr("ScaleCharacter")));
    auto* factor = AddPanelRow(*left, 8, "ScaleFactor", new TesSpinCtrl(0, 1000, 0), "ScaleFactorTip");
    auto* snoop = AddPanelRow(*left, 9, "CharacterSnoopAnimation", new TesLinkCtrl);
    auto* snoopPos = AddPanelRow(*left, 10, "CharacterSnoopAnimationPos", new TesPointCtrl);
    std::vector<TesLinkComboBox*> boxes;
    int32_t row = 0;
    // The row number runs on past the table: seven boxes take rows 0 to 6, the audio bus row 7 and
    // the check box row 8.
    for (const LinkBoxRow& entry : kCharacterLinkBoxes) boxes.push_back(AddPanelRow(*right, row++, entry.key, new TesLinkComboBox));
    auto* bus = AddPanelRow(*right, row++, "VCharacterAudioBus", new TesLinkCtrl);
    // Under the captions, whose column is wide enough for its words: the
    // boxes' column beside them cut it.
    auto* harmonize = new TesCheckBox(tr("HarmonizeWalkAnimations"));
    right->AddAt(harmonize, row, 0, kPanelGridCell);
    startPick->clickHandlers.push_back([this] { OnSelectCharacterStartPosClick(); });
    destPick->clickHandlers.push_back([this] { OnSelectActionDestPosClick(); });
    SetControlTip(destPos, "CharacterActionDestPos");
    destPick->SetTooltip(tr("CharacterSelectActionDestPosTip"));
    SetControlTip(scale, "ScaleCharacterTip");
    SetControlTip(factor, "ScaleFactorTip");
    SetControlTip(harmonize, "HarmonizeWalkAnimationsTip");
    RegisterControl(name, xn::CharacterName);
    RegisterControl(sound, xn::CharacterWalkingSound);
    RegisterControl(outfit, xn::CharacterCurrentOutfit);
    RegisterControl(startObject, xn::CharacterStartObject);
    RegisterControl(startScene, xn::CharacterStartScene);
    RegisterControl(startPos, xn::CharacterStartPos);
    RegisterControl(destPos, xn::CharacterActionDestPosition);
    RegisterControl(direction, xn::CharacterActionDestDirection);
    RegisterControl(scale, xn::CharacterScale);
    RegisterControl(factor, xn::CharacterScaleFactor);
    RegisterControl(snoop, xn::CharacterSnoopAnimation);
    RegisterControl(snoopPos, xn::CharacterSnoopAnimationOffsetPos);
    // The boxes were pushed in table order, so the same index finds a box and its field.
    for (size_t i = 0; i < boxes.size(); ++i) RegisterControl(boxes[i], kCharacterLinkBoxes[i].field);
    RegisterControl(bus, xn::CharacterAudioBus);
    RegisterControl(harmonize, xn::CharacterHarmonizeWalkAnimations);
}

void EditorCharacterProperties::OnSelectCharacterStartPosClick() {
    Pick(GetObject().GetLink(xn::CharacterStartScene), startPos);
}

// The destination lies on the scene that owns the start object, which is its parent. Without a
// start object the picker gets an empty scene.
void EditorCharacterProperties::OnSelectActionDestPosClick() {
    const TTesObjRef startObject = GetObject().GetLink(xn::CharacterStartObject);
    Pick(startObject.IsEmpty() ? TTesObjRef() : startObject.GetParent(), destPos);
}

// The handle taken now names the character in the command even when the
// panel shows another one by the time the picker closes.
void EditorCharacterProperties::Pick(const TTesObjRef& scene, TesPointCtrl* point) {
    const TTesObjRef character = GetObject();
    const auto& pickPoint = ActionPartPickers().pickPoint;
    // Nothing opens for an empty panel or while no picker function is set.
    if (character.IsEmpty() || !pickPoint) return;
    // Field and starting point come from the control passed in, so one function serves both the
    // start position and the destination.
    const int32_t field = point->fieldId;
    const wxPoint start = point->GetPoint();
    // The callback holds the handle and the field number but no pointer to the panel or the
    // control, so writing the point needs neither of them to be alive.
    pickPoint(this, scene, TTesObjRef(), false, false, start.x, start.y,
              [character, field](bool ok, int32_t x, int32_t y) {
                  if (!ok) return;
                  TEditCommand::SetValue(character, field, TCommandValue::Point(wxPoint(x, y))).Run();
              });
}
