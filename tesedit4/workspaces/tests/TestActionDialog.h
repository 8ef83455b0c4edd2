#pragma once

// An action dialog of the workspace tests: the real action editor in a
// plain dialog, for the searches that open an action through a link.

#include "fieldcontrols/FieldDialogs.h"
#include "panels/EditorActionProperties.h"

class TestActionDialog : public ActionDialog {
public:
    TestActionDialog() : ActionDialog("action") {
        editor = new EditorActionProperties("Dialog");
        GetContent()->AddChild(editor);
    }
    TesEditor* GetEditor() override { return editor; }

private:
    EditorActionProperties* editor;
};
