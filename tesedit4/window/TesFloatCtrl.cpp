/*
 * Ties a text box to a float field and keeps two flags between calls, one for the error look and
 * one for a refresh to be skipped. ApplyToData parses the text and either writes the number or
 * sets the error look. ShowField clears both flags, then has UpdateFromData replace the text with
 * the field's number.
 */
#include "window/TesFloatCtrl.h"

#include "datalayer/EditorTranslation.h"
#include "datalayer/TDataLink.h"
#include "window/FieldNumberText.h"
#include "window/TesTextCtrl.h"

#include <cstdio>

TesFloatCtrl::TesFloatCtrl() {
    Attach(this);
    SetSingleLine(true);
    commitListeners.push_back([this] { ShowField(); });
    changeListeners.push_back([this] {
        if (!IsUnbound() && link->field >= 0) OnChanged();
    });
}

void TesFloatCtrl::SetErrorLook(bool on) {
    if (showsError == on) return;
    showsError = on;
    SetSkinClass(on ? kFieldErrorSkinClass : "");
    if (IsResolved()) ApplySkinDefaults();
    ShowFieldMessage(on ? tr(kMsgNotANumber) : std::string());
}

bool TesFloatCtrl::HandleEvent(Event* event) {
    if (HandleLinkEvent(event)) return true;
    if (event->type == kEventFocusLost && showsError) ShowField();
    return TextBox::HandleEvent(event);
}

void TesFloatCtrl::ShowField() {
    SetErrorLook(false);
    // A skip still pending would be used up by the UpdateFromData below and leave the rejected
    // text in the box.
    skipRefresh = false;
    UpdateFromData();
}

void TesFloatCtrl::Draw() {
    BeforeDraw();
    TextBox::Draw();
}

bool TesFloatCtrl::ApplyToData() {
    if (IsUnbound() || link->field < 0) return true;
    double value = 0;
    const bool number = ParseFieldNumber(GetText(), value);
    SetErrorLook(!number);
    if (!number) return true;
    WriteFrame([this, value](const TDataLink& bound) {
        skipRefresh = true;
        bound.SetFloatValue(float(value));
    });
    // The write's own notices are ignored by the base, so the flag would
    // otherwise outlive them and swallow the next real refresh.
    skipRefresh = false;
    return true;
}

bool TesFloatCtrl::UpdateFromData() {
    return RefreshFrame([this] {
        if (skipRefresh) {
            skipRefresh = false;
            return;
        }
        if (link->field < 0) return;
        char buffer[64];
        // The longest finite float takes a sign, 39 digits, the point and 6 decimals, 47
        // characters, so 64 bytes hold it.
        std::snprintf(buffer, sizeof buffer, "%f", double(link->object.GetFloat(link->field)));
        SetText(buffer);
    });
}
