/*
 * Shows the actions of an area in a list and edits the selected one in the panel beside it. The
 * constructor couples the two selection contexts, so SetObject repoints the list and sets the
 * panel itself only when the area is empty.
 */
#include "panels/EditorActionArea.h"

#include "datalayer/EditorData.h"
#include "datalayer/TTesObjFilter.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjectList.h"
#include "panels/EditorAreaAction.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/UiGeometry.h"

EditorActionArea::EditorActionArea() {
    auto* top = new AlignSizer(1);
    SetSizer(top);
    auto* row = new AlignSizer(0);
    top->AddSizer(row, 0, 1);
    list = new TesObjectList;
    list->SetMinSize(250, kUnsetSize);
    row->Add(list, 0, 0);
    areaAction = new EditorAreaAction;
    row->Add(areaAction, 1, 1);
    list->SetTitle(L"AreaActions");
    list->ShowTitle(true);
    SelectionContext::SetItem(list->GetSelectionContext(0), areaAction->GetSelectionContext(0), false, true);
}

void EditorActionArea::SetObject(const TTesObjRef& area) {
    const TTesObjRef shown = area;
    TTesObjFilter filter;
    // If the path does not parse, the list keeps its earlier source.
    if (filter.Parse(GetTessarline(), "\\eActionAreas\\VActionAreaActions\\eAreaActions"))
        list->GetListCtrl()->SetSource(&filter, 1, shown);
    if (shown.IsEmpty()) areaAction->SetObject(TTesObjRef());
    TesEditor::SetObject(shown);
}
