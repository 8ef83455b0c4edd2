/*
 * Builds the form for one interface and binds its controls to the object's fields. The constructor
 * fills two grids, one above the other, and then registers the controls, after which the base
 * editor handles the exchange with the object. UpdateControls only decides which of the dependent
 * fields can be edited, reading the bound object rather than the controls.
 */
#include "panels/EditorInterfaceProperties.h"

#include "data/schema/GameXmlIds.h"
#include "fieldcontrols/TesActionLinkCtrl.h"
#include "fieldcontrols/TesPathCtrl.h"
#include "fieldcontrols/TesPointCtrl.h"
#include "panels/PanelRows.h"
#include "ui/toolkit/AlignSizer.h"
#include "window/TesCheckBox.h"
#include "window/TesComboBox.h"
#include "window/TesLinkComboBox.h"
#include "window/TesSpinCtrl.h"

namespace {

// The order matters: UpdateControls takes placements 0 to 3 as the docked edges, 4 as absolute and
// 5 as relative.
constexpr const char* kDisplacements[] = {"InterfaceDisplacementTop",      "InterfaceDisplacementBottom",
                                          "InterfaceDisplacementLeft",     "InterfaceDisplacementRight",
                                          "InterfaceDisplacementAbsolute", "InterfaceDisplacementRelative"};

// Until the first binding the box shows its tip as its only item.
TesLinkComboBox* TippedLinkBox(const char* tip) {
    auto* box = new TesLinkComboBox;
    box->Append(tr(tip));
    box->SetSelection(0);
    return box;
}

// The caption is part of the box itself, which is why its rows are added without a label key.
TesCheckBox* TippedCheckBox(const char* key, const char* tip) {
    auto* box = new TesCheckBox(tr(key));
    box->SetTooltip(tr(tip));
    return box;
}

} // namespace

EditorInterfaceProperties::EditorInterfaceProperties() {
    auto* column = new AlignSizer(1);
    SetSizer(column);
    // The row numbers run on across both grids: 0 to 5 lie in the first, 6 to 10 in the second.
    auto* first = new GridSizer;
    column->AddSizer(first);
    auto* second = new GridSizer;
    column->AddSizer(second);
    sprite = AddPanelRow(*first, 0, "InterfaceSprite", new TesPathCtrl(0), "InterfaceSpriteTip");
    sprite->SetKind(0);
    interfaceClass = AddPanelRow(*first, 1, "InterfaceInterfaceClass", TippedLinkBox("InterfaceInterfaceClassTip"),
                                 "InterfaceInterfaceClassTip");
    SetControlTip(interfaceClass, "InterfaceInterfaceClassTip");
    showAlways = AddPanelRow(*first, 2, nullptr, TippedCheckBox("InterfaceShowAlways", "InterfaceShowAlwaysTip"));
    standardCommand =
        AddPanelRow(*first, 3, "InterfaceStdCmd", TippedLinkBox("InterfaceStdCmdTip"), "InterfaceStdCmdTip");
    drawActionText =
        AddPanelRow(*first, 4, nullptr, TippedCheckBox("InterfaceDrawActionText", "InterfaceDrawActionTextTip"));
    font = AddPanelRow(*first, 5, "InterfaceFont", new TesLinkComboBox, "InterfaceFontTip");
    SetControlTip(font, "InterfaceFontTip");
    displacement = AddPanelRow(*second, 6, "InterfaceDisplacement", new TesComboBox);
    for (const char* key : kDisplacements) displacement->Append(tr(key));
    offset = AddPanelRow(*second, 7, "InterfaceOffset", new TesPointCtrl, "InterfaceOffsetTip");
    SetControlTip(offset, "InterfaceOffsetTip");
    size = AddPanelRow(*second, 8, "InterfaceSize", new TesSpinCtrl(0, 2000, 0), "InterfaceSizeTip");
    SetControlTip(size, "InterfaceSizeTip");
    // This row is assembled by hand because its cell holds two things, the spinner and a label
    // after it.
    auto* scrollRow = new AlignSizer(0);
    second->AddAt(new Label(tr("InterfaceItemScroll")), 9, 0, kPanelGridCell);
    second->AddSizerAt(scrollRow, 9, 1, kPanelGridCell);
    // The step may be negative, down to -100.
    scrollStep = new TesSpinCtrl(-100, 100, 0);
    SetControlTip(scrollStep, "InterfaceItemScrollTip");
    scrollRow->Add(scrollStep);
    scrollRow->Add(new Label(tr("InterfaceItemScrollPos")));
    leaveAction = AddPanelRow(*second, 10, "InterfaceLeaveAction", new TesActionLinkCtrl, "InterfaceLeaveActionTip");
    leaveAction->description = std::wstring(wxString::FromStdString(tr("#InterfaceLeaveAction")).wc_str());
    // The controls must exist before this point, and each is tied to exactly one field. A control
    // added to the form without such a line would show up but stay unbound.
    RegisterControl(sprite, xn::InterfaceSprite);
    RegisterControl(interfaceClass, xn::InterfaceInterfaceClass);
    RegisterControl(showAlways, xn::InterfaceShowAlways);
    RegisterControl(standardCommand, xn::InterfaceStandardCommand);
    RegisterControl(drawActionText, xn::InterfaceDrawActionText);
    RegisterControl(font, xn::InterfaceActionTextFont);
    RegisterControl(displacement, xn::InterfaceDisplacement);
    RegisterControl(offset, xn::InterfaceOffset);
    RegisterControl(size, xn::InterfaceSize);
    RegisterControl(scrollStep, xn::InterfaceScrollStepSize);
    RegisterControl(leaveAction, xn::InterfaceLeaveAction);
}

void EditorInterfaceProperties::UpdateControls() {
    const TTesObjRef object = GetObject();
    // With no object the placement becomes -1, which matches neither test below, so offset and
    // size are both disabled.
    const int32_t placement = object.IsEmpty() ? -1 : object.GetInt(xn::InterfaceDisplacement);
    // The emptiness test comes first so that the field is not read from an empty reference.
    font->ApplyEnabled(!object.IsEmpty() && object.GetBool(xn::InterfaceDrawActionText));
    offset->ApplyEnabled(placement == 4 || placement == 5);
    // The cast folds two bounds into one: -1 turns into 4294967295 and fails like 4 or 5, while 0
    // to 3 pass. Offset and size are therefore never enabled together.
    size->ApplyEnabled(uint32_t(placement) <= 3);
}
