/*
 * Builds the main form of a scene object in two columns and binds it to the object's fields, with
 * an optional mode that shows the name alone. Values typed into the fields go through the
 * registered controls. The two picker buttons take another path: they call an installed picker
 * function, whose answer is written back as an edit command on the object. UpdateControls adapts
 * the form to the object, disabling the buttons when there is none and hiding the centre row in
 * menu scenes.
 */
#include "panels/EditorObjectProperties.h"
#include "datalayer/EditCommand.h"

#include "application/EditorUiScale.h"
#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/SchemaQueries.h"
#include "fieldcontrols/TesLangTextCtrl.h"
#include "fieldcontrols/TesLinkCtrl.h"
#include "fieldcontrols/TesPathCtrl.h"
#include "fieldcontrols/TesPointCtrl.h"
#include "lua/ObjectReferences.h"
#include "platform/wxString.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "window/TesCheckBox.h"
#include "window/TesComboBox.h"
#include "window/TesDirectionCtrl.h"
#include "window/TesLinkComboBox.h"
#include "window/TesSpinCtrl.h"

namespace {

// The limit serves both the centre line and the comparison number, each from minus to plus 10000.
// The two modes tell the picker whether a point or only a height is wanted.
constexpr int32_t kObjectCell = 2;
constexpr int32_t kCenterLimit = 10000;
constexpr int32_t kOperatorWidth = 50;
constexpr float kDirectionSize = 60.0f;
constexpr int32_t kPointMode = 0;
constexpr int32_t kHeightMode = 1;

// One picker is shared by all panels. It is empty until one is installed, and a call to an empty
// function would throw, so Pick tests it first.
ScenePointPicker& Picker() {
    static ScenePointPicker picker;
    return picker;
}

} // namespace

// Replaces the picker for every panel, including those already open, since it is looked up at each
// click.
void SetScenePointPicker(ScenePointPicker picker) { Picker() = std::move(picker); }

// The centre is a single number, a height, so the command takes no x.
TEditCommand ObjectCenterCommand(const TTesObjRef& object, int32_t y) {
    return TEditCommand::SetValue(object, xn::ObjectCenter, TCommandValue::Int(y));
}

TEditCommand ObjectPositionCommand(const TTesObjRef& object, int32_t x, int32_t y) {
    return TEditCommand::SetValue(object, xn::ObjectPosition, TCommandValue::Point(wxPoint(x, y)));
}

namespace {

// The heading is returned with the grid because the name-only mode has to hide it as well.
struct Section {
    GridSizer* grid;
    Label* heading;
};

Section AddSection(AlignSizer& column, const char* headingKey) {
    auto* heading = new Label(tr(headingKey));
    heading->SetSkinName("objectlabel");
    column.Add(heading);
    // The panel's two columns share a narrow dock: the fields narrow to
    // their column rather than run under the other column's captions.
    auto* grid = new GridSizer;
    grid->narrowsToFit = true;
    column.AddSizer(grid);
    return {grid, heading};
}

// The clipping flag is copied from the grid, so narrowsToFit must be set before the first caption
// is added, as AddSection does.
Label* ObjectCaption(GridSizer& grid, int32_t row, const char* key, const char* tipKey = nullptr) {
    auto* caption = new Label(tr(key));
    if (tipKey != nullptr) caption->SetTooltip(tr(tipKey));
    // A narrowed grid shows what fits of its captions, never over a field.
    caption->clipsText = grid.narrowsToFit;
    grid.AddAt(caption, row, 0, kObjectCell);
    return caption;
}

Bitmap* PickerButton(const char* image, const char* tipKey) {
    // The image name is appended to the skin path as it is, with no separator added, and the same
    // picture serves for both arguments of the bitmap.
    const std::string path = SkinImagePath() + image;
    auto* button = new Bitmap(path, path);
    button->SetTooltip(tr(tipKey));
    return button;
}

} // namespace

// The name-only form is built in full and then hidden, not left partly unbuilt. All member
// pointers are therefore valid in both modes, and the getters and UpdateControls need no null
// checks.
EditorObjectProperties::EditorObjectProperties(bool nameOnly) : nameOnly(nameOnly) {
    SetSkinName("objectsettings");
    auto* columns = new AlignSizer(0);
    SetSizer(columns);
    auto* first = new AlignSizer(1);
    columns->AddSizer(first);
    auto* second = new AlignSizer(1);
    columns->AddSizer(second);

    const Section properties = AddSection(*first, "ObjectProperties");
    GridSizer& grid1 = *properties.grid;
    ObjectCaption(grid1, 0, "ObjectName", "ObjectNameTip");
    name = new TesLangTextCtrl(false);
    grid1.AddAt(name, 0, 1, kObjectCell);
    positionLabel = ObjectCaption(grid1, 1, "ObjectPosition", "ObjectPositionTip");
    auto* positionRow = new AlignSizer(0);
    grid1.AddSizerAt(positionRow, 1, 1, kObjectCell);
    position = new TesPointCtrl;
    position->SetTooltip(tr("ObjectPositionTip"));
    positionRow->Add(position);
    positionButton = PickerButton("toolbar/selectpos.png", "ObjectSelectPositionTip");
    positionButton->clickHandlers.push_back([this] { OnSelectPositionClick(); });
    positionRow->Add(positionButton);
    // Row numbers are grid positions and may skip: the centre stands in row 4, the direction in
    // row 6.
    centerLabel = ObjectCaption(grid1, 4, "ObjectCenter", "ObjectCenterTip");
    auto* centerRow = new AlignSizer(0);
    grid1.AddSizerAt(centerRow, 4, 1, kObjectCell);
    center = new TesSpinCtrl(-kCenterLimit, kCenterLimit, 0);
    // Until the author or the picture's bottom sets it, a new object has no
    // centre line: its -1 (which the build's scaling also leaves alone).
    center->SetMinusOneUnset();
    centerRow->Add(center);
    centerButton = PickerButton("toolbar/selectcenter.png", "ObjectSelectCenterTip");
    centerButton->clickHandlers.push_back([this] { OnSelectCenterClick(); });
    centerRow->Add(centerButton);
    walkable = new TesCheckBox(tr("ObjectWalkable"));
    walkable->SetTooltip(tr("ObjectWalkableTip"));
    centerRow->Add(walkable);
    directionLabel = ObjectCaption(grid1, 6, "ObjectDirection", "ObjectDirectionTip");
    direction = new TesDirectionCtrl;
    direction->SetSkinName("directionctrl");
    direction->SetMinSize(kDirectionSize, kDirectionSize);
    direction->SetTooltip(tr("ObjectDirectionTip"));
    grid1.AddAt(direction, 6, 1, kObjectCell);

    const Section spriteSection = AddSection(*second, "ObjectSprite");
    GridSizer& grid2 = *spriteSection.grid;
    Label* spriteLabel = ObjectCaption(grid2, 0, "ObjectSprite");
    sprite = new TesPathCtrl(0);
    grid2.AddAt(sprite, 0, 1, kObjectCell);
    Label* modelLabel = ObjectCaption(grid2, 2, "VObjectModel");
    model = new TesPathCtrl(0);
    grid2.AddAt(model, 2, 1, kObjectCell);
    animationLabel = ObjectCaption(grid2, 3, "ObjectStdAnimation", "ObjectStdAnimationTip");
    animation = new TesLinkComboBox;
    animation->SetTooltip(tr("ObjectStdAnimationTip"));
    grid2.AddAt(animation, 3, 1, kObjectCell);

    const Section conditionSection = AddSection(*second, "ObjectCondition");
    GridSizer& grid3 = *conditionSection.grid;
    conditionLabel = ObjectCaption(grid3, 1, "ObjectCondition", "ObjectConditionTip");
    condition = new TesLinkCtrl;
    grid3.AddAt(condition, 1, 1, kObjectCell);
    negate = new TesCheckBox(tr("ObjectNegateCondition"));
    negate->SetTooltip(tr("ObjectNegateConditionTip"));
    grid3.AddAt(negate, 1, 2, kObjectCell);
    valueLabel = ObjectCaption(grid3, 2, "Value");
    value = new TesLinkCtrl;
    grid3.AddAt(value, 2, 1, kObjectCell);
    auto* compareRow = new AlignSizer(0);
    grid3.AddSizerAt(compareRow, 2, 2, kObjectCell);
    valueOperator = new TesComboBox;
    for (const char* op : {"=", "!=", "<=", "<", ">=", ">"}) valueOperator->Append(op);
    valueOperator->SetWidth(kOperatorWidth);
    compareRow->Add(valueOperator);
    number = new TesSpinCtrl(-kCenterLimit, kCenterLimit, 0);
    compareRow->Add(number);

    // Lists everything but the name field and its caption. A control added to this form must be
    // entered here, or it would remain visible in the name-only mode.
    hideable = {properties.heading, spriteSection.heading, conditionSection.heading,
                positionLabel, position, positionButton, centerLabel, center, centerButton, walkable,
                directionLabel, direction, spriteLabel, sprite, modelLabel, model, animationLabel, animation,
                conditionLabel, condition, negate, valueLabel, value, valueOperator, number};
    if (nameOnly)
        for (Component* hidden : hideable) hidden->SetVisible(false);

    // Hidden controls are registered too, so the binding is the same in both modes.
    RegisterControl(name, xn::ObjectName);
    RegisterControl(condition, xn::ObjectCondition);
    RegisterControl(negate, xn::ObjectConditionNegate);
    RegisterControl(animation, xn::ObjectAnimation);
    RegisterControl(direction, xn::ObjectDirection);
    RegisterControl(position, xn::ObjectPosition);
    RegisterControl(center, xn::ObjectCenter);
    RegisterControl(walkable, xn::ObjectIsWalkable);
    RegisterControl(model, xn::ObjectModel);
    RegisterControl(sprite, xn::ObjectSprite);
    RegisterControl(value, xn::ObjectValue);
    RegisterControl(valueOperator, xn::ObjectValueOperator);
    RegisterControl(number, xn::ObjectValueInt);
    // Called once by hand to set the buttons' first state; with no object bound yet, both picker
    // buttons end up disabled. It has to follow the creation of all controls, as it dereferences
    // them.
    UpdateControls();
}

// The parts that appear and disappear together in UpdateControls; the walkable box belongs to them
// because it stands in the same row.
std::vector<Component*> EditorObjectProperties::CenterRow() const {
    return {centerLabel, center, centerButton, walkable};
}

void EditorObjectProperties::UpdateControls() {
    const TTesObjRef object = GetObject();
    centerButton->SetEnabled(!object.IsEmpty());
    positionButton->SetEnabled(!object.IsEmpty());
    // Leaving here keeps the name-only form intact: the loop below would otherwise make the hidden
    // centre row visible again for any object outside a menu.
    if (nameOnly) return;
    const TTesObjRef parent = object.IsEmpty() ? TTesObjRef() : object.GetParent();
    // The table is checked before the flag is read, because SceneIsMenu is a field of scenes and
    // the parent might be something else. An object with no parent counts as not in a menu, so its
    // centre row stays visible.
    const bool menu = !parent.IsEmpty() && parent.GetRef().tableIndex == eScenes && parent.GetBool(xn::SceneIsMenu);
    for (Component* part : CenterRow()) part->SetVisible(!menu);
    // Showing or hiding the row changes the space the form needs, so size and layout are renewed
    // after the loop.
    UpdateSize();
    SetNeedsLayout();
}

// A height has no x, so -1 is passed in its place; the y is what the spinner shows now.
void EditorObjectProperties::OnSelectCenterClick() { Pick(kHeightMode, -1, center->GetValue()); }

// The picker starts from the point currently in the field.
void EditorObjectProperties::OnSelectPositionClick() {
    Pick(kPointMode, position->GetPoint().x, position->GetPoint().y);
}

// The pick writes to the object shown at the click, whatever is shown
// when the dialog closes.
void EditorObjectProperties::Pick(int32_t mode, int32_t x, int32_t y) {
    const TTesObjRef object = GetObject();
    // With no object or no installed picker, the click does nothing.
    if (object.IsEmpty() || !Picker()) return;
    // The callback holds its own copy of the object reference and the mode and does not capture
    // the panel, so it works even if the panel has been bound to something else meanwhile.
    Picker()(this, mode, object.GetParent(), object, true, mode == kPointMode, x, y,
             [object, mode](bool ok, int32_t px, int32_t py) {
                 // A cancelled pick runs no command and leaves the object unchanged. Otherwise the
                 // mode chooses the field: a pick of 120, 80 writes the position (120, 80) in
                 // point mode, but only the centre 80 in height mode.
                 if (!ok) return;
                 (mode == kPointMode ? ObjectPositionCommand(object, px, py)
                                     : ObjectCenterCommand(object, py))
                     .Run();
             });
}
