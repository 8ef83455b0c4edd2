/*
 * Builds two pages for a character: one holds a list of linked interfaces, the other five picture
 * paths and a spacing number. Each constructor nests its controls in sizers and then registers
 * them under a field id from xn. Neither page reads or writes a field itself or handles an event,
 * so a control takes part in editing only through its registration.
 */
#include "panels/CharacterPanels.h"

#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TTesObjFilter.h"
#include "fieldcontrols/TesPathCtrl.h"
#include "panels/PanelRows.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "window/TesLinksCtrl.h"
#include "window/TesSpinCtrl.h"

namespace {

constexpr int32_t kPictureKind = 0;
constexpr int32_t kCellFlag = 2;

Label* WrappedLabel(const char* key) {
    auto* label = new Label(tr(key));
    label->SetWordWrap();
    return label;
}

// A labelled picture path in the next row of the grid.
TesPathCtrl* PictureRow(GridSizer* grid, const char* key, const char* tip) {
    grid->Add(TippedLabel(key, tip), 0, kCellFlag);
    auto* path = new TesPathCtrl(kPictureKind);
    path->SetKind(kPictureKind);
    grid->Add(path, 1, kCellFlag);
    // Both cells above go into the current row, so the step comes last. Two calls on one grid thus
    // give two rows; without the step the second pair would be aimed at the cells of the first.
    ++grid->currentRow;
    return path;
}

} // namespace

EditorCharacterInterfaces::EditorCharacterInterfaces() {
    auto* top = new AlignSizer(0);
    SetSizer(top);
    interfaces = new TesLinksCtrl;
    interfaces->SetTooltip(tr("CharacterInterfacesTip"));
    top->Add(interfaces, 0);
    auto* notes = new AlignSizer(1);
    top->AddSizer(notes, 1, 0);
    notes->Add(WrappedLabel("NoteCharacterInterfacesTip"), 0, 0);
    notes->Add(WrappedLabel("CharacterInterfacesDesc"), 1, 0);
    // Every interface of the project, whatever its kind.
    TTesObjFilter filter;
    // If the filter text does not parse, the list gets no filter but is still registered below, so
    // the page is built either way. The empty reference names no object to start from.
    if (filter.Parse(GetTessarline(), "\\eInterfaces")) interfaces->SetObjFilter(&filter, 1, TTesObjRef());
    RegisterControl(interfaces, xn::CharacterInterfaces);
}

EditorDialogArea::EditorDialogArea() {
    auto* top = new AlignSizer(0);
    SetSizer(top);
    auto* column = new AlignSizer(1);
    top->AddSizer(column, 0, 1);
    picture = new TesPathCtrl(kPictureKind);
    picture->SetKind(kPictureKind);
    column->Add(picture);
    column->Add(TippedLabel("DialogAreaActiveArrow", "DialogAreaActiveArrowTip"));
    auto* active = new GridSizer;
    column->AddSizer(active);
    // The four arrow paths stay local because no getter hands them out; picture and verticalSpace
    // are members for the sake of theirs.
    TesPathCtrl* activeUp = PictureRow(active, "DialogAreaActiveUp", "DialogAreaActiveUpTip");
    TesPathCtrl* activeDown = PictureRow(active, "DialogAreaActiveDown", "DialogAreaActiveDownTip");
    column->Add(TippedLabel("DialogAreaInactiveArrow", "DialogAreaInactiveArrowTip"));
    auto* inactive = new GridSizer;
    column->AddSizer(inactive);
    TesPathCtrl* inactiveUp = PictureRow(inactive, "DialogAreaInactiveUp", "DialogAreaInactiveUpTip");
    TesPathCtrl* inactiveDown = PictureRow(inactive, "DialogAreaInactiveDown", "DialogAreaInactiveDownTip");
    auto* spacing = new AlignSizer(0);
    column->AddSizer(spacing);
    spacing->Add(TippedLabel("DialogAreaVerticalSpace", "DialogAreaVerticalSpaceTip"));
    // The spacing runs from 0 to 100, so it cannot be set negative here.
    verticalSpace = new TesSpinCtrl(0, 100, 0);
    spacing->Add(verticalSpace);
    RegisterControl(picture, xn::CharacterDialogSprite);
    RegisterControl(activeUp, xn::CharacterDialogActiveScrollUp);
    RegisterControl(activeDown, xn::CharacterDialogActiveScrollDown);
    RegisterControl(inactiveUp, xn::CharacterDialogInactiveScrollUp);
    RegisterControl(inactiveDown, xn::CharacterDialogInactiveScrollDown);
    RegisterControl(verticalSpace, xn::CharacterDialogVerticalSpace);
}
