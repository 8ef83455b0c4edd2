#pragma once

// The dialog that edits one action in an action editor of its own. The
// editor makes every change through its own commands while the dialog is
// open; the dialog has no result but Close, which closes with 1.

#include "fieldcontrols/FieldDialogs.h"

class Button;
class EditorActionProperties;

class DlgEditAction : public ActionDialog {
public:
    DlgEditAction();
    TesEditor* GetEditor() override;
    EditorActionProperties* GetActionEditor() const { return editor; }
    Button* GetCloseButton() const { return closeButton; }

private:
    EditorActionProperties* editor; // in the content
    Button* closeButton;            // in the content
};
