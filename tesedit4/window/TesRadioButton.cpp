/*
 * Ties a radio button to a field: ApplyToData writes the choice of a selected button, and
 * UpdateFromData sets the mark from the field.
 */
#include "window/TesRadioButton.h"

#include "datalayer/TDataLink.h"

TesRadioButton::TesRadioButton(const std::string& label) : RadioButton(label) {
    Attach(this);
    selectHandlers.push_back([this](bool) { OnChanged(); });
}

bool TesRadioButton::HandleEvent(Event* event) {
    if (HandleLinkEvent(event)) return true;
    return RadioButton::HandleEvent(event);
}

void TesRadioButton::Draw() {
    BeforeDraw();
    RadioButton::Draw();
}

bool TesRadioButton::ApplyToData() {
    // A button that lost its mark writes nothing; otherwise it could put its own value over the
    // new choice.
    if (!IsSelected()) return true;
    return WriteFrame([this](const TDataLink& bound) {
        if (boolMode)
            bound.SetBoolValue(choiceValue != 0);
        else
            bound.SetIntValue(choiceValue);
    });
}

bool TesRadioButton::UpdateFromData() {
    return RefreshFrame([this] {
        // With choiceValue 0 and a false field both sides are false, so the button is selected.
        if (boolMode)
            SetSelected((choiceValue != 0) == link->object.GetBool(link->field));
        else
            SetSelected(link->object.GetInt(link->field) == choiceValue);
    });
}
