#include "window/TesComboBox.h"

#include "data/store/FieldValue.h"
#include "datalayer/TDataLink.h"
#include "platform/wxFileName.h"

TesComboBox::TesComboBox() {
    Attach(this);
    selectionHandlers.push_back([this](int32_t index) {
        if (useClientData && ClientDataInt(GetClientData(index)) == kNotAValueItem) {
            UpdateFromData();
            return;
        }
        OnChanged();
    });
}

bool TesComboBox::HandleEvent(Event* event) {
    if (HandleLinkEvent(event)) return true;
    return ComboBox::HandleEvent(event);
}

void TesComboBox::Draw() {
    BeforeDraw();
    ComboBox::Draw();
}

bool TesComboBox::ApplyToData() {
    const ComboBoxItem* item = GetSelectedItem();
    if (IsUnbound() || item == nullptr) return true;
    const int32_t type = link->object.GetFieldType(link->field);
    if (type == kTypeInt && useClientData && ClientDataInt(item->clientData) == kNotAValueItem) return true;
    return WriteFrame([this, type, item](const TDataLink& bound) {
        const wxString text = wxString::FromStdString(item->text);
        if (type == kTypeString)
            bound.SetStringValue(text);
        else if (type == kTypePath)
            bound.SetPathValue(wxFileName(text));
        else if (type == kTypeInt)
            bound.SetIntValue(useClientData ? ClientDataInt(item->clientData) : GetSelection());
    });
}

bool TesComboBox::UpdateFromData() {
    return RefreshFrame([this] {
        const TTesObjRef& object = link->object;
        const int32_t type = object.GetFieldType(link->field);
        if (type == kTypeInt) {
            const int32_t v = object.GetInt(link->field);
            if (!useClientData) {
                SetSelection(v);
                return;
            }
            for (int32_t i = 0; i < GetCount(); ++i) {
                if (ClientDataInt(GetClientData(i)) != v) continue;
                SetSelection(i);
                return;
            }
            return;
        }
        if (type != kTypeString && type != kTypePath) return;
        const std::string text =
            type == kTypePath ? object.GetPathWx(link->field).ToUtf8() : std::string(object.GetString(link->field).c_str());
        for (int32_t i = 0; i < GetCount(); ++i) {
            if (GetItem(i)->text != text) continue;
            SetSelection(i);
            return;
        }
    });
}
