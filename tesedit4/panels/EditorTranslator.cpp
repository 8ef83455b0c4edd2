/*
 * Lays out one text object with its id, its name and two language controls, and offers two ways
 * out to related objects. UpdateControls refreshes only the two labels, while the text controls
 * are registered with the base editor. ShowAction climbs from the text to its action and opens
 * that in a dialog, and ShowOwner hands the text itself to the main frame.
 */
#include "panels/EditorTranslator.h"

#include "application/MainFrame.h"
#include "data/schema/GameTables.h"
#include "datalayer/EditorTranslation.h"
#include "fieldcontrols/FieldDialogs.h"
#include "fieldcontrols/TesLangTextCtrl.h"
#include "panels/EditorActionProperties.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Label.h"

#include <string>

namespace {

constexpr float kActionDialogShare = 0.9f;
constexpr int32_t kCurrentLanguagePreview = 1;
constexpr int32_t kTranslationPreview = 3;

} // namespace

EditorTranslator::EditorTranslator() {
    SetSkinName("editor");
    auto* column = new AlignSizer(1);
    SetSizer(column);
    auto* header = new AlignSizer(0);
    column->AddSizer(header, -1, 0);
    auto* showAction = new Button(tr("#ShowAction"));
    auto* showOwner = new Button(">>");
    idLabel = new Label("ID", "", "id");
    header->Add(showAction, -1, 0);
    header->Add(showOwner, -1, 0);
    header->Add(idLabel, -1, 0);
    nameLabel = new Label("Name", "", "name");
    column->Add(nameLabel, -1, 0);
    auto* texts = new AlignSizer(0);
    column->AddSizer(texts);
    currentText = new TesLangTextCtrlEx(1);
    translation = new TesLangTextCtrlEx(1);
    texts->Add(currentText);
    texts->Add(translation);
    currentText->SetMode(kCurrentLanguagePreview);
    translation->SetMode(kTranslationPreview);
    RegisterControl(currentText, -1);
    RegisterControl(translation, -1);
    showAction->clickHandlers.push_back([this] { ShowAction(); });
    showOwner->clickHandlers.push_back([this] { ShowOwner(); });
    // Comes last because UpdateControls writes to both labels, which must exist by then.
    UpdateControls();
}

void EditorTranslator::UpdateControls() {
    const TTesObjRef text = GetObject();
    // No text chosen yet: no id, not "ID -1".
    idLabel->SetText(text.IsEmpty() ? std::string() : "ID " + std::to_string(text.GetRef().objectId));
    nameLabel->SetText(text.IsEmpty() ? std::string() : std::string(text.GetName().c_str()));
}

void EditorTranslator::ShowAction() {
    // The text's parent is taken as the part and the part's parent as the action. The table check
    // below rejects a text that hangs under something else.
    const TTesObjRef part = GetObject().GetParent();
    const TTesObjRef action = part.GetParent();
    BaseContainer* root = GetBaseContainer();
    if (action.IsEmpty() || action.GetRef().tableIndex != eActions || root == nullptr) return;
    ActionDialog* dialog = NewActionDialog();
    if (dialog == nullptr) return;
    // A root of 1000 by 800 gives a dialog of 900 by 720, placed at the root's origin.
    dialog->SetRect({0, 0, root->width * kActionDialogShare, root->height * kActionDialogShare});
    dialog->ShowModal(root, nullptr);
    TesEditor* editor = dialog->GetEditor();
    if (editor == nullptr) return;
    // The action is set before its part is selected, since the part belongs to the action being
    // shown.
    editor->SetObject(action);
    // An editor of another class still shows the action, just without a selected part.
    if (auto* actionEditor = dynamic_cast<EditorActionProperties*>(editor))
        actionEditor->SelectPart(part, false);
}

void EditorTranslator::ShowOwner() {
    // Without a main frame the button does nothing.
    if (MainFrame() != nullptr) MainFrame()->GoToObject(GetObject(), nullptr, std::string());
}
