#include "structure_dialogs/DlgEditAction.h"

#include "ui/toolkit/AlignSizer.h"
#include "window/TesEditor.h"

DlgEditAction::DlgEditAction() : ActionDialog("") {
    auto* column = new AlignSizer(1);
    SetSizer(column);
    editor = new TesEditor;
    column->Add(editor, -1, 1);
}
