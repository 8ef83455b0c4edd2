#include "structure_dialogs/DlgEditAction.h"

#include "panels/EditorActionProperties.h"
#include "ui/toolkit/AlignSizer.h"

DlgEditAction::DlgEditAction() : ActionDialog("") {
    auto* column = new AlignSizer(1);
    SetSizer(column);
    editor = new EditorActionProperties("Dialog");
    column->Add(editor, -1, 1);
}
