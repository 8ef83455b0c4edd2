/*
 * Carries a colour between the picker and an integer field. A change in the picker goes through
 * ApplyToData as a command; the stored value comes back through UpdateFromData, also after a
 * failed write or when a step ends the opening.
 */
#include "fieldcontrols/TesColorCtrl.h"

#include "commands/CommandGroup.h"
#include "datalayer/EditCommand.h"
#include "datalayer/SchemaQueries.h"
#include "datalayer/TDataLink.h"
#include "lua/ObjectReferences.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/ColorPicker.h"

namespace {

constexpr uint32_t kAlphaBits = 0xFF000000u;

} // namespace

TesColorCtrl::TesColorCtrl() : TesPanelCtrlBase("tescolorctrl") {
    auto* sizer = new AlignSizer(0);
    SetSizer(sizer);
    picker = new ColorPicker;
    sizer->Add(picker, -1, 0);
    picker->changeHandlers.push_back([this] { ApplyToData(); });
    picker->closeHandlers.push_back([this] { opening.End(); });
    opening.onEndedByStep = [this] { UpdateFromData(); };
}

bool TesColorCtrl::UpdateFromData() {
    return RefreshFrame([this] { picker->SetColor(uint32_t(link->object.GetInt(link->field))); });
}

bool TesColorCtrl::ApplyToData() {
    if (IsUnbound()) return true;
    const uint32_t shown = picker->GetColor();
    const uint32_t stored = uint32_t(link->object.GetInt(link->field));
    // With alpha hidden the top byte comes from the field: 0xFF445566 shown over 0x80112233 stored
    // is written as 0x80445566.
    const uint32_t value = picker->showAlpha ? shown : (shown & ~kAlphaBits) | (stored & kAlphaBits);
    if (value == stored) return true;
    const bool inOpening = picker->IsPopupOpen();
    bool written = true;
    {
        // The colours of one opening are one step.
        const CommandGroup write(inOpening ? &opening.Writes() : nullptr);
        WriteFrame([value, &written](const TDataLink& bound) {
            written =
                TEditCommand::SetValue(bound.object, bound.field, TCommandValue::Int(int32_t(value))).Run();
        });
    }
    // The picker must not show a colour the field does not hold.
    if (!written) UpdateFromData();
    // The opening begins only after a write succeeded; closing the popup ends it.
    if (written && inOpening) opening.Begin();
    return true;
}

void TesColorCtrl::EnableAlpha() {
    picker->showAlpha = true;
}
