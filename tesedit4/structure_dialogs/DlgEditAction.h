#pragma once

// The dialog that edits one action. Until the action editor exists its
// editor is a plain TesEditor that shows the action's name, and below it an
// action-part selector whose choice closes the dialog (the choice is counted
// in the usage history; no part is made yet).

#include "fieldcontrols/FieldDialogs.h"

class ActionCommandSelector;

class DlgEditAction : public ActionDialog {
public:
    DlgEditAction();
    TesEditor* GetEditor() override { return editor; }
    ActionCommandSelector* GetSelector() const { return selector; }

private:
    TesEditor* editor;               // in the content
    ActionCommandSelector* selector; // in the content
};
