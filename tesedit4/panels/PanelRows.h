#pragma once

// Row helpers of the property panels laid out as label-and-control grids.

#include "datalayer/EditorTranslation.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "window/TesControl.h"

#include <cstdint>
#include <string>
#include <type_traits>

constexpr int32_t kPanelGridCell = 2;

// The tip on a control that shows one; path and action-link controls keep
// their own and ignore it.
template <class Control> void SetControlTip(Control* control, const char* tip) {
    if (tip == nullptr) return;
    if constexpr (requires { control->SetTooltip(std::string()); }) control->SetTooltip(tr(tip));
}

// A row label; a null tip leaves it without one.
inline Label* TippedLabel(const char* key, const char* tip) {
    auto* label = new Label(tr(key));
    if (tip != nullptr) label->SetTooltip(tr(tip));
    return label;
}

// A field control's steps are named after the label its row shows.
template <class Control> void NameAfterLabel(Control* control, const std::string& label) {
    if constexpr (std::is_base_of_v<TesControl, Control>)
        control->SetFieldLabel(wxString::FromStdString(label));
}

// The label in column 0 and the control in column 1 of the row; no label
// key leaves column 0 empty.
template <class Control>
Control* AddPanelRow(GridSizer& grid, int32_t row, const char* key, Control* control, const char* labelTip = nullptr) {
    if (key != nullptr) {
        NameAfterLabel(control, tr(key));
        auto* label = new Label(tr(key));
        if (labelTip != nullptr) label->SetTooltip(tr(labelTip));
        grid.AddAt(label, row, 0, kPanelGridCell);
    }
    grid.AddAt(control, row, 1, kPanelGridCell);
    return control;
}
