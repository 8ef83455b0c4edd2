/*
 * Shows a stored point as a combo box selection and writes the chosen item's point back. Both
 * directions search pointChoices, so AddPoint must have filled it before a refresh or a write can
 * find an entry. When nothing fits, both leave things as they are and still answer true.
 */
#include "window/TesComboBoxPoint.h"

#include "datalayer/TDataLink.h"

TesComboBoxPoint::TesComboBoxPoint() {
    Attach(this);
    selectionHandlers.push_back([this](int32_t) { OnChanged(); });
}

bool TesComboBoxPoint::HandleEvent(Event* event) {
    if (HandleLinkEvent(event)) return true;
    return ComboBox::HandleEvent(event);
}

void TesComboBoxPoint::Draw() {
    BeforeDraw();
    ComboBox::Draw();
}

bool TesComboBoxPoint::ApplyToData() {
    for (const PointChoice& choice : pointChoices) {
        if (choice.index != GetSelection()) continue;
        if (choice.isOther) return true;
        return WriteFrame(
            [&choice](const TDataLink& bound) { bound.SetPointValue(wxPoint(choice.x, choice.y)); });
    }
    return true;
}

bool TesComboBoxPoint::UpdateFromData() {
    return RefreshFrame([this] {
        const wxPoint& p = link->object.GetPoint(link->field);
        for (const PointChoice& choice : pointChoices) {
            if (choice.x != p.x || choice.y != p.y) continue;
            // Puts back the other-entry's own text, which an earlier unlisted point may have
            // replaced.
            ShowOther(nullptr);
            SetSelection(choice.index);
            return;
        }
        for (const PointChoice& choice : pointChoices) {
            if (!choice.isOther) continue;
            ShowOther(&p);
            SetSelection(choice.index);
            return;
        }
    });
}

void TesComboBoxPoint::ShowOther(const wxPoint* point) {
    for (const PointChoice& choice : pointChoices) {
        if (!choice.isOther || !otherText) continue;
        const ComboBoxItem* item = GetItem(choice.index);
        if (item == nullptr) return;
        // Taken before the first SetString replaces the text; later calls find it filled and do
        // not mistake a point's text for the label.
        if (otherLabel.empty()) otherLabel = item->text;
        SetString(choice.index, point != nullptr ? otherText(*point) : otherLabel);
        return;
    }
}
