#include "window/EntrySpinner.h"

#include "commands/CommandGroup.h"
#include "datalayer/EditorTranslation.h"
#include "ui/toolkit/CallableLists.h"
#include "window/FieldNumberText.h"
#include "window/TesTextCtrl.h"

#include <algorithm>
#include <cmath>

namespace {

double DecimalScale(int32_t decimals) {
    return std::pow(10.0, double(std::max(decimals, 0)));
}

} // namespace

int32_t SpinValueOfField(double field, int32_t decimals) {
    const double scaled = std::round(field * DecimalScale(decimals));
    if (!std::isfinite(scaled)) return 0;
    return int32_t(std::clamp(scaled, double(INT32_MIN), double(INT32_MAX)));
}

float FieldValueOfSpin(int32_t value, int32_t decimals) {
    return float(double(value) / DecimalScale(decimals));
}

EntrySpinner::EntrySpinner(int32_t a, int32_t b, int32_t initial) : Spinner(a, b, initial) {
    valueHandlers.push_back([this](int32_t value) { OnValue(value); });
    // Typing has written every value that fits: Return and Tab end the
    // entry as leaving the box does, and drop a refused text with its
    // message.
    commitListeners.assign(1, [this] { EndEntry(); });
    entry.onEndedByStep = [this] { ShowEntryEnd(); };
}

void EntrySpinner::SetError(const char* messageKey) {
    const bool on = messageKey != nullptr;
    if (showsError != on) {
        showsError = on;
        SetSkinClass(on ? kFieldErrorSkinClass : "");
        if (IsResolved()) ApplySkinDefaults();
    }
    ShowFieldMessage(on ? tr(messageKey) : std::string());
}

bool EntrySpinner::TypedValueFits() {
    double typed = 0;
    if (!ParseFieldNumber(GetText(), typed)) {
        SetError(kMsgNotANumber);
        return false;
    }
    const int32_t scaled = SpinValueOfField(typed, GetDecimals());
    if (scaled < GetMinimum() || scaled > GetMaximum()) {
        SetError(kMsgNumberOutOfRange);
        return false;
    }
    if (showsError) SetError(nullptr);
    return true;
}

void EntrySpinner::ShowValue(int32_t v) {
    SetValue(v);
    if (!entry.IsOpen()) UpdateText(true);
}

void EntrySpinner::ShowEntryEnd() {
    if (showsError) SetError(nullptr);
    UpdateText(true);
}

// An entry that ends refused, or at the value it began with, is no edit.
void EntrySpinner::CloseEntry() {
    if (entry.IsOpen() && (showsError || GetValue() == entryStart)) {
        entry.TakeBack();
        SetValue(entryStart);
    }
    entry.End();
}

void EntrySpinner::EndEntry() {
    CloseEntry();
    ShowEntryEnd();
}

void EntrySpinner::OnValue(int32_t value) {
    if (!TypedValueFits()) return;
    if (!typing) {
        RunCallables(entryHandlers, value);
        return;
    }
    // A typed value's write joins the entry's earlier ones.
    const CommandGroup write(&entry.Writes());
    RunCallables(entryHandlers, value);
}

bool EntrySpinner::HandleEvent(Event* event) {
    if (event->type == kEventFocusLost) {
        EndEntry();
        // Not the spinner's own commit: the entry's values were written on
        // their way, and leaving writes nothing more.
        return TextBox::HandleEvent(event);
    }
    // Characters and the keys that delete them edit the typed entry, as
    // does a drag over the arrows until its release.
    const bool typed = event->type == kEventText && (!event->ctrl || event->alt);
    const bool deletes =
        event->type == kEventKeyDown && (event->key == kKeyBackspace || event->key == kKeyDelete);
    const bool drags = event->type == kEventMove && ArrowsHeld();
    if (typed || deletes || drags) {
        if (!entry.IsOpen()) entryStart = GetValue();
        entry.Begin();
        typing = true;
        const bool handled = Spinner::HandleEvent(event);
        typing = false;
        return handled;
    }
    // The second quick release at one point comes as a double click.
    const bool released = (event->type == kEventLeftUp || event->type == kEventDoubleClick) && ArrowsHeld();
    const bool handled = Spinner::HandleEvent(event);
    if (released) CloseEntry();
    return handled;
}
