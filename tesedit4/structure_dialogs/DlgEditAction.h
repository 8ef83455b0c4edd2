#pragma once

// The dialog that edits one action. Until the action editor exists its
// editor is a plain TesEditor, which holds the object it is given.

#include "fieldcontrols/FieldDialogs.h"

class DlgEditAction : public ActionDialog {
public:
    DlgEditAction();
    TesEditor* GetEditor() override { return editor; }

private:
    TesEditor* editor; // in the content
};
