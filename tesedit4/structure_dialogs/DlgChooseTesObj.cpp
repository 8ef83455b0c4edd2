/*
 * Wraps one object list in a dialog and reports the row picked in it. SetFilter fills the list and
 * then selects a given object. A double click on a selection closes with 1 just as OK does, and
 * Cancel closes with 0. The selection stays in the list itself, so GetSelectedObject and
 * HasSelection simply ask it. RegisterStructureDialogs hands over the factories for this and two
 * other dialogs.
 */
#include "structure_dialogs/DlgChooseTesObj.h"

#include "datalayer/EditorTranslation.h"
#include "datalayer/TTesObjFilter.h"
#include "objectlists/TesObjListCtrl.h"
#include "structure_dialogs/DlgEditAction.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/ScrollPane.h"

DlgChooseTesObj::DlgChooseTesObj() : ObjectChooser(tr("ChooseTesObjAdv")) {
    CreateControls();
}

void DlgChooseTesObj::CreateControls() {
    auto* column = new AlignSizer(1);
    SetSizer(column);
    list = new TesObjListCtrl;
    // A chooser changes no data: no renaming, dragging or edit keys.
    list->editable = false;
    list->dragEnabled = false;
    list->AddHandler(kEventKeyUp, [](Event*) { return true; });
    list->AddHandler(kEventDoubleClick, [this](Event*) {
        if (HasSelection()) Close(1);
        return true;
    });
    column->Add(new ScrollPane(list), -1, 0);
    auto* buttons = new AlignSizer(0);
    column->AddSizer(buttons, -1, 0);
    auto* ok = new Button(tr("OK"));
    auto* cancel = new Button(tr("Cancel"));
    ok->enableCondition = [this] { return HasSelection(); };
    ok->clickHandlers.push_back([this] { Close(1); });
    cancel->clickHandlers.push_back([this] { Close(0); });
    buttons->Add(ok, -1, 0);
    buttons->Add(cancel, -1, 0);
}

// A one-step filter without a start object is listed from the data root,
// so that a table of its own (the filter editor's owners) is on offer.
void DlgChooseTesObj::SetFilter(const TTesObjFilter* filter, int32_t sortMode, const TTesObjRef& start,
                                const TTesObjRef& preselected) {
    // A null or empty filter does not count as one step and goes to SetSource, as does a one-step
    // path that comes with a start object. A path of two steps goes there even when start is
    // empty.
    const bool oneStep = filter != nullptr && !filter->isEmpty && filter->Root()->Depth() < 2;
    if (oneStep && start.IsEmpty())
        list->SetTableSource(filter, sortMode);
    else
        list->SetSource(filter, sortMode, start);
    list->SelectObject(preselected);
}

TTesObjRef DlgChooseTesObj::GetSelectedObject() const {
    TTesObjRef chosen;
    list->GetSelectedObject(chosen);
    return chosen;
}

bool DlgChooseTesObj::HasSelection() const {
    return list->GetSelection() != -1;
}

void RegisterStructureDialogs() {
    // The factories carry no names, so their order alone tells the three dialogs apart.
    SetFieldDialogFactories({[] { return new DlgChooseTesObjAdv; }, [] { return new DlgChooseTesObj; },
                             [] { return new DlgEditAction; }});
}
