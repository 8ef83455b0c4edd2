/*
 * Captions the toolkit's buttons before it opens a message box, and appends a row with OK and
 * Cancel to a dialog's sizer.
 */
#include "texts/TextMessageBox.h"

#include "datalayer/EditorTranslation.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Dialog.h"

void ShowTextMessageBox(BaseContainer* root, const std::string& text, const std::string& title, bool yesNo,
                        std::function<void(char)> handler) {
    SetDialogButtonTexts(tr("OK"), tr("ButtonYes"), tr("ButtonNo"));
    (new MessageDialog(text, title, yesNo))->ShowModal(root, std::move(handler));
}

// Both callbacks move into the buttons' click handlers, so whatever they capture by reference has
// to live as long as the buttons.
void AddOkCancelRow(AlignSizer& column, std::function<void()> onOk, std::function<void()> onCancel) {
    auto* buttons = new AlignSizer(0);
    column.AddSizer(buttons, -1, 0);
    auto* ok = new Button(tr("OK"));
    auto* cancel = new Button(tr("Cancel"));
    buttons->Add(ok, -1, 0);
    buttons->Add(cancel, -1, 0);
    ok->clickHandlers.push_back(std::move(onOk));
    cancel->clickHandlers.push_back(std::move(onCancel));
}
