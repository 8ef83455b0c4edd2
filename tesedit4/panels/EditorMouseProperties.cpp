/*
 * Builds the mouse settings grid from a table and binds it to the game object. Each table entry
 * yields a label and an action link, and for some a set of three radio buttons; the results are
 * kept in rows at the same index as the table entry. The hold time is a separate control placed
 * between the table's rows. Binding comes last, after all controls are registered, and the two
 * lookups find controls again by field id.
 */
#include "panels/EditorMouseProperties.h"

#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "fieldcontrols/TesActionLinkCtrl.h"
#include "platform/wxString.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/TextBox.h"
#include "window/TesRadioButton.h"
#include "window/TesSpinCtrl.h"

namespace {

constexpr int32_t kMouseCellFlag = 2;
constexpr int32_t kLinkTextWidth = 200;
constexpr int32_t kHoldTextWidth = 100;
// Falls in the gap the table leaves between rows 7 and 9.
constexpr int32_t kHoldTimeRow = 8;

// Here row is the line in the grid, not the index in the table: the double click has index 2 but
// stands in row 3. Lookups and registration work with the index.
struct MouseRow {
    int32_t row;
    const char* label;
    int32_t actionField;
    const char* tip;
    const char* description;
    int32_t behaviourField; // -1: no buttons
};

// In the order of the grid's rows; rows 2 and 5 stay empty.
constexpr MouseRow kMouseRows[] = {
    {0, "LeftMouseButton", xn::GameLeftClickAction, "LeftButtonActionTip", "#LeftButtonActionDesc",
     xn::GameLeftClickBehaviour},
    {1, "RightMouseButton", xn::GameRightClickAction, "RightButtonActionTip", "#RightButtonActionDesc",
     xn::GameRightClickBehaviour},
    {3, "DoubleClick", xn::GameLeftDblClickAction, "DoubleClickActionTip", "#DoubleClickActionDesc", -1},
    {4, "MiddleMouseButton", xn::GameMiddleClickAction, "MiddleButtonActionTip", "#MiddleButtonActionDesc",
     xn::GameMiddleClickBehaviour},
    {6, "MouseWheelUp", xn::GameMouseWheelUpAction, "WheelUpActionTip", "#MouseWheelUpActionDesc", -1},
    {7, "MouseWheelDown", xn::GameMouseWheelDownAction, "WheelDownActionTip", "#MouseWheelDownActionDesc",
     -1},
    {9, "ButtonHoldPressed", xn::GameLeftHoldingAction, "HoldPressedActionTip", "#HoldPressedActionDesc", -1},
    {10, "ButtonHoldReleased", xn::GameLeftHoldAction, "HoldReleasedActionTip", "#HoldReleasedActionDesc",
     xn::GameLeftHoldBehaviour},
};

// The position of a key is the radio value of its button, 0 to 2.
constexpr const char* kBehaviourKeys[3] = {"MouseActionBehaviourDoNotSendCharacter",
                                           "MouseActionBehaviourSendCharacterToCursor",
                                           "MouseActionBehaviourSendCharacterToObjects"};

// Rows by their index in kMouseRows, in the registration order; the hold
// time goes between the double click and the hold release.
constexpr int32_t kLinkRegistrationOrder[] = {0, 1, 3, 4, 5, 2};
// Read as table indices, the two lists give left, right, middle, wheel up, wheel down and double
// click, then after the hold time the release and the press. A new table entry must be added to
// one of them, or its controls stay unbound.
constexpr int32_t kLateLinkRegistrationOrder[] = {7, 6};

} // namespace

EditorMouseProperties::EditorMouseProperties() {
    auto* grid = new GridSizer;
    SetSizer(grid);
    // The table and the rows array both have eight entries. The array's size is fixed in the
    // header, so a longer table needs it raised too, or this loop writes past its end.
    for (size_t i = 0; i < std::size(kMouseRows); ++i) {
        const MouseRow& spec = kMouseRows[i];
        LinkRow& row = rows[i];
        row.actionField = spec.actionField;
        row.behaviourField = spec.behaviourField;
        grid->AddAt(new Label(tr(spec.label)), spec.row, 0, kMouseCellFlag);
        row.link = new TesActionLinkCtrl;
        row.link->GetTextBox()->SetPreferredWidth(kLinkTextWidth);
        row.link->SetToolTip(tr(spec.tip));
        grid->AddAt(row.link, spec.row, 1, kMouseCellFlag);
        // For these rows the three button pointers remain null, which registration skips and the
        // lookup returns.
        if (spec.behaviourField < 0) continue;
        auto* buttons = new AlignSizer(0);
        grid->AddSizerAt(buttons, spec.row, 2, kMouseCellFlag);
        for (int32_t value = 0; value < 3; ++value) {
            auto* button = new TesRadioButton(tr(kBehaviourKeys[value]));
            button->SetSelected(true);
            // All three buttons of a row are later registered for the same field; this value tells
            // them apart.
            SetRadioValue(button, value);
            buttons->Add(button);
            row.buttons[value] = button;
        }
    }
    auto* holdLabel = new Label(tr("TimeUntilButtonHold"));
    holdLabel->SetTooltip(tr("TimeUntilButtonHoldTip"));
    grid->AddAt(holdLabel, kHoldTimeRow, 0, kMouseCellFlag);
    holdTime = new TesSpinCtrl(0, 10000, 0);
    holdTime->SetPreferredWidth(kHoldTextWidth);
    grid->AddAt(holdTime, kHoldTimeRow, 1, kMouseCellFlag);
    for (size_t i = 0; i < std::size(kMouseRows); ++i)
        rows[i].link->description = wxString::FromStdString(tr(kMouseRows[i].description)).wc_str();

    // The link goes first, then its buttons in value order.
    auto registerRow = [this](const LinkRow& row) {
        RegisterControl(row.link, row.actionField);
        for (TesRadioButton* button : row.buttons)
            if (button != nullptr) RegisterControl(button, row.behaviourField);
    };
    for (int32_t index : kLinkRegistrationOrder)
        registerRow(rows[index]);
    RegisterControl(holdTime, xn::GameHoldTime);
    for (int32_t index : kLateLinkRegistrationOrder)
        registerRow(rows[index]);
    TTessarline* data = GetTessarline();
    // Without loaded data the panel is bound to an empty reference. The object is set after the
    // registrations so that every control is already known when it arrives.
    SetObject(data != nullptr ? data->GetGameObject() : TTesObjRef());
}

// Compares field ids, so callers need not know the table's order; an unknown id falls through to
// null.
TesActionLinkCtrl* EditorMouseProperties::GetActionLink(int32_t fieldId) const {
    for (const LinkRow& row : rows)
        if (row.actionField == fieldId) return row.link;
    return nullptr;
}

TesRadioButton* EditorMouseProperties::GetBehaviourButton(int32_t fieldId, int32_t value) const {
    // Guards the array index below; 3 or -1 gives null before any row is looked at.
    if (value < 0 || value > 2) return nullptr;
    for (const LinkRow& row : rows)
        if (row.behaviourField == fieldId) return row.buttons[value];
    return nullptr;
}
