/*
 * Stacks an action editor panel over a Close button and hides the zoom button of the panel's part
 * editor, if it has one. GetEditor hands out that same panel as a TesEditor, so whoever calls it
 * works on the editor the dialog shows, not on a copy.
 */
#include "structure_dialogs/DlgEditAction.h"

#include "datalayer/EditorTranslation.h"
#include "panels/EditorActionPartProperties.h"
#include "panels/EditorActionProperties.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Buttons.h"

DlgEditAction::DlgEditAction() : ActionDialog("") {
    auto* column = new AlignSizer(1);
    SetSizer(column);
    editor = new EditorActionProperties("Dialog");
    // The action is open here already: no icon to open it once more.
    if (EditorActionPartProperties* parts = editor->GetPartEditor(); parts != nullptr && parts->GetZoomButton())
        parts->GetZoomButton()->SetVisible(false);
    column->Add(editor, -1, 0);
    auto* buttons = new AlignSizer(0);
    column->AddSizer(buttons, -1, 0);
    closeButton = new Button(tr("Close"));
    closeButton->clickHandlers.push_back([this] { Close(1); });
    buttons->Add(closeButton, -1, 0);
}

TesEditor* DlgEditAction::GetEditor() {
    return editor;
}
