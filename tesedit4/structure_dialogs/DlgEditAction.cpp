#include "structure_dialogs/DlgEditAction.h"

#include "fieldcontrols/ActionCommandSelector.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Label.h"
#include "window/TesEditor.h"

namespace {

class ActionNameEditor : public TesEditor {
public:
    ActionNameEditor() : name(new Label("")) {
        auto* column = new AlignSizer(1);
        SetSizer(column);
        column->Add(name, -1, 0);
    }
    void UpdateControls() override { name->SetText(GetObject().GetName().c_str()); }

private:
    Label* name;
};

} // namespace

DlgEditAction::DlgEditAction() : ActionDialog("") {
    auto* column = new AlignSizer(1);
    SetSizer(column);
    editor = new ActionNameEditor;
    column->Add(editor, -1, 0);
    selector = new ActionCommandSelector;
    column->Add(selector, -1, 1);
}
