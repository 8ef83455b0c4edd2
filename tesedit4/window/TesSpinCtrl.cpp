#include "window/TesSpinCtrl.h"

#include "data/store/FieldValue.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TDataLink.h"
#include "lua/TCommandQueue.h"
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

TesSpinCtrl::TesSpinCtrl(int32_t a, int32_t b, int32_t initial) : Spinner(a, b, initial) {
    Attach(this);
    valueHandlers.push_back([this](int32_t) { ApplyToData(); });
    // Typing has written every value that fits; Return and Tab show the
    // field as leaving it does, and drop a refused text with its message.
    commitListeners.assign(1, [this] {
        if (showsError) SetError(nullptr);
        ShowField();
        EndTypedEntry();
    });
}

void TesSpinCtrl::SetError(const char* messageKey) {
    const bool on = messageKey != nullptr;
    if (showsError != on) {
        showsError = on;
        SetSkinClass(on ? kFieldErrorSkinClass : "");
        if (IsResolved()) ApplySkinDefaults();
    }
    ShowFieldMessage(on ? tr(messageKey) : std::string());
}

bool TesSpinCtrl::TypedValueFits() {
    double typed = 0;
    if (!ParseFieldNumber(GetText(), typed)) {
        SetError(kMsgNotANumber);
        return false;
    }
    const double scaled = std::round(typed * DecimalScale(GetDecimals()));
    if (scaled < double(GetMinimum()) || scaled > double(GetMaximum())) {
        SetError(kMsgNumberOutOfRange);
        return false;
    }
    if (showsError) SetError(nullptr);
    return true;
}

bool TesSpinCtrl::HandleEvent(Event* event) {
    if (HandleLinkEvent(event)) return true;
    if (event->type == kEventFocusLost) {
        if (showsError) SetError(nullptr);
        UpdateFromData();
        EndTypedEntry();
    }
    // Characters and the keys that delete them edit the typed entry; an
    // arrow step is a step of its own.
    const bool edits =
        event->type == kEventText ||
        (event->type == kEventKeyDown && (event->key == kKeyBackspace || event->key == kKeyDelete));
    if (!edits) return Spinner::HandleEvent(event);
    typing = true;
    const bool handled = Spinner::HandleEvent(event);
    typing = false;
    return handled;
}

void TesSpinCtrl::Draw() {
    BeforeDraw();
    Spinner::Draw();
}

bool TesSpinCtrl::ApplyToData() {
    if (IsUnbound() || !TypedValueFits()) return true;
    const int32_t type = link->object.GetFieldType(link->field);
    // Only what the author changed is a command: the spinner reports its
    // value again when the focus leaves, unchanged.
    if (type == kTypeInt && link->object.GetInt(link->field) == GetValue()) return true;
    if (type == kTypeFloat && SpinValueOfField(link->object.GetFloat(link->field), GetDecimals()) == GetValue())
        return true;
    TCommandQueue* queue = CommandQueue();
    // A write drops the undone commands first: its own start where the current one ends.
    const size_t before = queue != nullptr ? size_t(queue->CurrentIndex() + 1) : 0;
    WriteFrame([this, type](const TDataLink& bound, int32_t mark) {
        if (type == kTypeInt)
            bound.SetIntValue(GetValue(), mark, L"");
        else if (type == kTypeFloat)
            bound.SetFloatValue(FieldValueOfSpin(GetValue(), GetDecimals()), mark, L"");
    });
    if (typing) JoinTypedStep(before);
    return true;
}

bool TesSpinCtrl::UpdateFromData() {
    if (HasFocus()) return true;
    return ShowField();
}

bool TesSpinCtrl::ShowField() {
    return RefreshFrame([this] {
        const int32_t type = link->object.GetFieldType(link->field);
        if (type == kTypeInt)
            SetValue(link->object.GetInt(link->field));
        else if (type == kTypeFloat)
            SetValue(SpinValueOfField(link->object.GetFloat(link->field), GetDecimals()));
        UpdateText(true);
        // A field never set holds -1; where the box admits no -1, or the
        // field's rules say so, that is no value the author gave, and the
        // box stays empty.
        if (type == kTypeInt && GetValue() == -1 && (GetMinimum() > -1 || minusOneUnset)) SetText("");
    });
}
