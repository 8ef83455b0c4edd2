#include "window/TesCheckBox.h"

#include "datalayer/TDataLink.h"

TesCheckBox::TesCheckBox(const std::string& label) : CheckBox(label) {
    Attach(this);
    SetFieldLabel(wxString::FromStdString(label));
    changeHandlers.push_back([this](bool) { OnChanged(); });
}

bool TesCheckBox::HandleEvent(Event* event) {
    if (HandleLinkEvent(event)) return true;
    return CheckBox::HandleEvent(event);
}

void TesCheckBox::Draw() {
    BeforeDraw();
    CheckBox::Draw();
}

bool TesCheckBox::ApplyToData() {
    return WriteFrame([this](const TDataLink& bound) {
        if (boolMode)
            bound.SetBoolValue(checked);
        else
            bound.SetIntValue(checked ? 1 : 0);
    });
}

bool TesCheckBox::UpdateFromData() {
    return RefreshFrame([this] {
        checked = boolMode ? link->object.GetBool(link->field) : link->object.GetInt(link->field) != 0;
    });
}
