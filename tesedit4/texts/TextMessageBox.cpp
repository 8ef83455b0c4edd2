#include "texts/TextMessageBox.h"

#include "datalayer/EditorTranslation.h"
#include "ui/toolkit/Dialog.h"

void ShowTextMessageBox(BaseContainer* root, const std::string& text, const std::string& title, bool yesNo,
                        std::function<void(char)> handler) {
    SetDialogButtonTexts(tr("OK"), tr("ButtonYes"), tr("ButtonNo"));
    (new MessageDialog(text, title, yesNo))->ShowModal(root, std::move(handler));
}
