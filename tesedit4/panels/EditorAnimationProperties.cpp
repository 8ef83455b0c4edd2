/*
 * Builds the panel that edits one animation and keeps its controls in step with what that
 * animation belongs to. The constructor first creates and lays out the controls, then registers
 * them, most under an animation field id of their own. The infinite box is the exception: it is
 * derived from the loop count when the panel updates and written back through a command.
 * UpdateControls reduces the animation and its parent to a handful of flags, and from those alone
 * and the loop count decides what is enabled and what is shown.
 */
#include "panels/EditorAnimationProperties.h"
#include "datalayer/EditCommand.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "fieldcontrols/TesLinkCtrl.h"
#include "lua/ObjectReferences.h"
#include "panels/PanelRows.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"
#include "window/TesCheckBox.h"
#include "window/TesComboBox.h"
#include "window/TesDirectionCtrl.h"
#include "window/TesLinkComboBox.h"
#include "window/TesRadioButton.h"
#include "window/TesSpinCtrl.h"

#include <cctype>
#include <string>

namespace {

constexpr float kAnimationDirectionSize = 60.0f;
// Shared upper limit of three spin controls: loops, pause and model speed.
constexpr int32_t kMostLoops = 1000000;

// The position in this array is the value its radio button stands for in AnimationReplay, so
// reordering the keys would change the meaning of stored animations. kReplayTips runs parallel to
// it, with null for a button without a tip.
constexpr const char* kReplayKeys[] = {"AnimationReplayNormal", "AnimationReplayReverse", "AnimationReplayRandom",
                                       "AnimationReplayPendulum"};
constexpr const char* kReplayTips[] = {nullptr, nullptr, "AnimationReplayRandomTip", "AnimationReplayPendulumTip"};

// What UpdateControls derives from the edited animation; all false
// without one.
struct AnimationKind {
    // The animation links to another one through AnimationMirror; UpdateControls then disables the
    // loop, pause, replay and action controls.
    bool mirrored = false;
    // Set only for an outfit that names a model file. It can be true together with skeleton, so
    // code that means the plain model case has to test threeD && !skeleton.
    bool threeD = false;
    bool skeleton = false;
    bool outfit = false;
    // The animation sits in one of the fields listed in KindOf, whatever its parent's table is.
    // role and turn exclude each other, because both compare the same parent field.
    bool role = false;
    bool turn = false;
    bool Model() const { return threeD || skeleton; }
};

bool NamesAFile(const TTesObjRef& object, int32_t field) {
    return !object.GetPathWx(field).IsEmpty();
}

// A scene object's model is a skeleton when its extension holds "json".
bool NamesASkeleton(const TTesObjRef& object) {
    // Only the text after the last dot counts, in any letter case: "hero.JSON" gives "json" and
    // matches, while a path without a dot never does. The cast to unsigned char is needed because
    // std::tolower is undefined for negative char values.
    std::string path = object.GetPathWx(xn::ObjectModel).ToUtf8();
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) return false;
    std::string extension = path.substr(dot + 1);
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    return extension.find("json") != std::string::npos;
}

// Classifies the animation by its parent's table, the field of the parent that holds it, and the
// parent's model data. A parentless animation gets table -1, which is meant to match neither
// table, so the parent's fields are not read.
AnimationKind KindOf(const TTesObjRef& animation) {
    AnimationKind kind;
    if (animation.IsEmpty()) return kind;
    const TTesObjRef parent = animation.GetParent();
    const int32_t table = parent.IsEmpty() ? -1 : parent.GetRef().tableIndex;
    const int32_t field = animation.GetParentField();
    kind.mirrored = !animation.GetLink(xn::AnimationMirror).IsEmpty();
    kind.outfit = table == eOutfits;
    kind.threeD = kind.outfit && NamesAFile(parent, xn::OutfitModel);
    // Two sources make a skeleton: an outfit with at least one entry in its model file list, or a
    // scene object whose model path passes NamesASkeleton.
    kind.skeleton = (kind.outfit && parent.GetListCount(xn::OutfitModelFiles) > 0) ||
                    (table == eObjects && NamesASkeleton(parent));
    kind.role = field == xn::OutfitWalkAnimations || field == xn::OutfitStandingAnimations ||
                field == xn::OutfitTalkAnimations || field == xn::CursorActiveAnimation ||
                field == xn::CursorInactiveAnimation;
    kind.turn = field == xn::OutfitTurnAnimations;
    return kind;
}

// Hands back the control with its own type, so that creating it, giving it a tip and storing it
// fit in one expression.
template <class Control> Control* Tipped(Control* control, const char* tip) {
    SetControlTip(control, tip);
    return control;
}

TesDirectionCtrl* MakeDirection() {
    auto* control = new TesDirectionCtrl;
    control->SetSkinName("directionctrl");
    control->SetMinSize(kAnimationDirectionSize, kAnimationDirectionSize);
    control->SetTooltip(tr("AnimationDirectionTip"));
    return control;
}

void ShowAll(std::initializer_list<Component*> parts, bool shown) {
    for (Component* part : parts) part->SetVisible(shown);
}

} // namespace

// Index of the first item whose text equals the given one exactly, including case, or -1 when
// there is none.
int32_t FindComboItem(const TesComboBox& box, const std::string& text) {
    for (int32_t i = 0; i < box.GetCount(); ++i)
        if (box.GetItem(i)->text == text) return i;
    return -1;
}

EditorAnimationProperties::EditorAnimationProperties() {
    CreateControls();
    RegisterControls();
}

void EditorAnimationProperties::CreateControls() {
    auto* column = new AlignSizer(1);
    SetSizer(column);
    auto* grid = new GridSizer;
    column->AddSizer(grid);
    AddValueRows(*grid);
    AddPlayRows(*column);
}

void EditorAnimationProperties::AddValueRows(GridSizer& grid) {
    // Row 0 shows either the index combo with its label or the skeleton's
    // file and name combos without one.
    // A nested sizer adopts its components once it stands in the grid.
    auto* first = new AlignSizer(0);
    grid.AddSizerAt(first, 0, 0, kPanelGridCell);
    modelAnimIndexLabel = TippedLabel("AnimationModelAnimIndex", "AnimationModelAnimIndexTip");
    first->Add(modelAnimIndexLabel);
    modelFile = new TesComboBox;
    first->Add(modelFile);
    auto* second = new AlignSizer(0);
    grid.AddSizerAt(second, 0, 1, kPanelGridCell);
    modelAnimIndex = Tipped(new TesComboBox, "AnimationModelAnimIndexTip");
    second->Add(modelAnimIndex);
    modelName = new TesComboBox;
    second->Add(modelName);
    modelSpeedLabel = TippedLabel("AnimationModelAnimSpeed", "AnimationModelAnimSpeedTip");
    grid.AddAt(modelSpeedLabel, 1, 0, kPanelGridCell);
    modelSpeed = Tipped(new TesSpinCtrl(0, kMostLoops, 0), "AnimationModelAnimSpeedTip");
    grid.AddAt(modelSpeed, 1, 1, kPanelGridCell);
    pauseLabel = TippedLabel("AnimationPause", nullptr);
    grid.AddAt(pauseLabel, 2, 0, kPanelGridCell);
    pause = Tipped(new TesSpinCtrl(0, kMostLoops, 0), "AnimationPauseTip");
    grid.AddAt(pause, 2, 1, kPanelGridCell);
    loopsLabel = TippedLabel("AnimationLoops", nullptr);
    grid.AddAt(loopsLabel, 3, 0, kPanelGridCell);
    loops = Tipped(new TesSpinCtrl(0, kMostLoops, 0), "AnimationLoopsTip");
    grid.AddAt(loops, 3, 1, kPanelGridCell);
    infinite = new CheckBox(tr("AnimationInfinite"));
    // The box has no field of its own and is therefore missing from RegisterControls; this handler
    // is its only way to write.
    infinite->changeHandlers.push_back([this](bool) { WriteInfinite(); });
    grid.AddAt(infinite, 3, 2, kPanelGridCell);
}

// Every nested sizer is hung into its parent before it receives components, the same order the
// value rows need for adoption.
void EditorAnimationProperties::AddPlayRows(AlignSizer& column) {
    auto* play = new AlignSizer(1);
    column.AddSizer(play);
    auto* sides = new AlignSizer(0);
    play->AddSizer(sides);
    auto* left = new AlignSizer(1);
    sides->AddSizer(left);
    for (size_t i = 0; i < replay.size(); ++i) {
        replay[i] = Tipped(new TesRadioButton(tr(kReplayKeys[i])), kReplayTips[i]);
        // All four buttons are registered for the same field, so this value is what tells them
        // apart.
        SetRadioValue(replay[i], int32_t(i));
        left->Add(replay[i]);
    }
    randomPause = Tipped(new TesCheckBox(tr("AnimationRandomPause")), "AnimationRandomPauseTip");
    left->Add(randomPause);
    individualPause = Tipped(new TesCheckBox(tr("AnimationUseIndividualPause")), "AnimationUseIndividualPauseTip");
    left->Add(individualPause);
    auto* right = new AlignSizer(1);
    sides->AddSizer(right);
    directionLabel = TippedLabel("AnimationDirection", "AnimationDirectionTip");
    right->Add(directionLabel);
    direction = MakeDirection();
    right->Add(direction);
    endDirectionLabel = TippedLabel("AnimationDirection", "AnimationDirectionTip");
    right->Add(endDirectionLabel);
    endDirection = MakeDirection();
    right->Add(endDirection);
    move = Tipped(new TesCheckBox(tr("AnimationMove")), "AnimationMoveTip");
    move->SetVisible(false);
    play->Add(move);
    auto* links = new GridSizer;
    play->AddSizer(links);
    action = AddPanelRow(*links, 0, "AnimationAction", new TesLinkCtrl);
    // Added by hand instead of through AddPanelRow, because UpdateControls has to reach the label
    // to hide it with its combo.
    mirrorLabel = TippedLabel("AnimationMirror", nullptr);
    links->AddAt(mirrorLabel, 1, 0, kPanelGridCell);
    mirror = new TesLinkComboBox;
    links->AddAt(mirror, 1, 1, kPanelGridCell);
    mirrorCopied = AddPanelRow(*links, 2, nullptr, new TesCheckBox(tr("AnimationMirrorCopied")));
}

// Needs the pointers that CreateControls fills in, so it must run after it.
void EditorAnimationProperties::RegisterControls() {
    RegisterControl(modelFile, xn::AnimationModelFile);
    RegisterControl(modelName, xn::AnimationModelName);
    RegisterControl(modelAnimIndex, xn::AnimationModelAnimIndex);
    RegisterControl(pause, xn::AnimationPause);
    RegisterControl(modelSpeed, xn::AnimationModelAnimSpeed);
    RegisterControl(loops, xn::AnimationNumberOfLoops);
    for (TesRadioButton* button : replay) RegisterControl(button, xn::AnimationReplay);
    RegisterControl(randomPause, xn::AnimationLoopRandom);
    RegisterControl(individualPause, xn::AnimationUseIndividualPause);
    RegisterControl(direction, xn::AnimationDirection);
    RegisterControl(endDirection, xn::AnimationEndDirection);
    RegisterControl(move, xn::AnimationMove);
    RegisterControl(action, xn::AnimationAction);
    RegisterControl(mirror, xn::AnimationMirror);
    RegisterControl(mirrorCopied, xn::AnimationMirrorCopied);
}

void EditorAnimationProperties::SetObject(const TTesObjRef& object) {
    // Set before the base class takes the object, so that anything the base call sets off already
    // finds the exclusion in place.
    mirror->SetExcludeSelf(true);
    TesEditor::SetObject(object);
}

// Endless looping is stored as 0 loops; leaving it sets exactly one.
void EditorAnimationProperties::WriteInfinite() {
    const TTesObjRef object = GetObject();
    // Without an animation there is nothing to write to: the box only
    // takes its mark back.
    if (object.IsEmpty()) {
        infinite->checked = false;
        return;
    }
    TEditCommand::SetValue(object, xn::AnimationNumberOfLoops, TCommandValue::Int(infinite->checked ? 0 : 1))
        .Run();
}

void EditorAnimationProperties::UpdateControls() {
    const TTesObjRef object = GetObject();
    const AnimationKind kind = KindOf(object);
    // -1 stands for "no animation" and keeps the infinite box unticked, since only a count of 0
    // ticks it.
    const int32_t loopCount = object.IsEmpty() ? -1 : object.GetInt(xn::AnimationNumberOfLoops);
    infinite->checked = loopCount == 0;
    const bool plain = !kind.Model() && !kind.mirrored;
    modelFile->SetEnabled(kind.skeleton);
    modelName->SetEnabled(kind.skeleton);
    modelAnimIndex->SetEnabled(kind.threeD && !kind.skeleton);
    modelSpeed->SetEnabled(kind.threeD && !kind.skeleton);
    // With 0 loops the number is locked and the infinite box is the way out: unticking it writes
    // 1, and the next update enables the spin control again.
    loops->SetEnabled(loopCount != 0 && !kind.mirrored);
    pause->SetEnabled(plain);
    replay[0]->SetEnabled(!kind.mirrored);
    replay[1]->SetEnabled(!kind.mirrored);
    // A skeleton keeps only the first two replay modes, normal and reverse. Disabling the others
    // does not change a value that is already stored.
    replay[2]->SetEnabled(!kind.mirrored && !kind.skeleton);
    replay[3]->SetEnabled(!kind.mirrored && !kind.skeleton);
    randomPause->SetEnabled(plain);
    individualPause->SetEnabled(plain);
    move->SetEnabled(plain);
    action->SetEnabled(!kind.mirrored);

    // This condition and the next one cannot both hold, which lets the file and name combos share
    // row 0 with the index combo. An outfit with both a model file and a file list counts as a
    // skeleton here. Without any model, both groups are hidden.
    ShowAll({modelFile, modelName}, kind.skeleton);
    ShowAll({modelAnimIndexLabel, modelAnimIndex, modelSpeedLabel, modelSpeed}, kind.threeD && !kind.skeleton);
    ShowAll({pauseLabel, pause, randomPause, individualPause}, !kind.Model());
    ShowAll({loopsLabel, loops, infinite}, !kind.role && !kind.turn);
    move->SetVisible(!kind.outfit && !kind.Model());
    // For outfits this leaves out just one case, a model file without a skeleton. An outfit with
    // no model shows the mirror and direction controls, and so does one with a skeleton.
    ShowAll({mirrorLabel, mirror, mirrorCopied, directionLabel, direction},
            kind.outfit && (kind.skeleton || !kind.Model()));
    ShowAll({endDirectionLabel, endDirection}, kind.turn);
    // Comes last because the calls above change which controls are visible, and the layout has to
    // follow that.
    UpdateSize();
    SetNeedsLayout();
}
