#pragma once

// The dialog that edits one action in an action editor of its own.

#include "fieldcontrols/FieldDialogs.h"

class DlgEditAction : public ActionDialog {
public:
    DlgEditAction();
    TesEditor* GetEditor() override { return editor; }

private:
    TesEditor* editor; // in the content
};
