/*
 * Binds a number box to an int or float field. An entry runs ApplyToData, which compares in the
 * box's own integer units and writes only a difference; the way back goes through ShowField, which
 * UpdateFromData and ShowEntryEnd share. Fields of other types are neither set nor shown as a
 * number.
 */
#include "window/TesSpinCtrl.h"

#include "data/store/FieldValue.h"
#include "datalayer/TDataLink.h"

TesSpinCtrl::TesSpinCtrl(int32_t a, int32_t b, int32_t initial) : EntrySpinner(a, b, initial) {
    Attach(this);
    entryHandlers.push_back([this](int32_t) { ApplyToData(); });
}

bool TesSpinCtrl::HandleEvent(Event* event) {
    if (HandleLinkEvent(event)) return true;
    return EntrySpinner::HandleEvent(event);
}

void TesSpinCtrl::Draw() {
    BeforeDraw();
    Spinner::Draw();
}

// Calls ShowField directly, past the open-entry check of UpdateFromData, so the field's value
// replaces what was typed.
void TesSpinCtrl::ShowEntryEnd() {
    if (ShowsError()) SetError(nullptr);
    ShowField();
}

bool TesSpinCtrl::ApplyToData() {
    if (IsUnbound() || !TypedValueFits()) return true;
    const int32_t type = link->object.GetFieldType(link->field);
    // Only what the author changed is a command.
    if (type == kTypeInt && link->object.GetInt(link->field) == GetValue()) return true;
    // Compared in the box's precision, so a stored float with more digits than the box holds is
    // not rewritten when nothing was changed.
    if (type == kTypeFloat && SpinValueOfField(link->object.GetFloat(link->field), GetDecimals()) == GetValue())
        return true;
    return WriteFrame([this, type](const TDataLink& bound) {
        if (type == kTypeInt)
            bound.SetIntValue(GetValue());
        else if (type == kTypeFloat)
            bound.SetFloatValue(FieldValueOfSpin(GetValue(), GetDecimals()));
    });
}

bool TesSpinCtrl::UpdateFromData() {
    // A notice must not overwrite text that is still being typed.
    if (HasFocus() && Entry().IsOpen()) return true;
    return ShowField();
}

bool TesSpinCtrl::ShowField() {
    return RefreshFrame([this] {
        const int32_t type = link->object.GetFieldType(link->field);
        if (type == kTypeInt)
            SetValue(link->object.GetInt(link->field));
        else if (type == kTypeFloat)
            SetValue(SpinValueOfField(link->object.GetFloat(link->field), GetDecimals()));
        // This has to come before the clearing below, or it would put the -1 back.
        UpdateText(true);
        // A field never set holds -1; where the box admits no -1, or the
        // field's rules say so, that is no value the author gave, and the
        // box stays empty.
        if (type == kTypeInt && GetValue() == -1 && (GetMinimum() > -1 || minusOneUnset)) SetText("");
    });
}
