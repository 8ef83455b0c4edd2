/*
 * Asks for a path with one text box above a row of two buttons. Enter in the box and the OK button
 * both run Confirm, which stores the text and closes with 1; Cancel closes with 0 and leaves the
 * stored path as it was.
 */
#include "application/PathBoxDialog.h"

#include "application/GuiLanguageTable.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/UiScale.h"

PathBoxDialog::PathBoxDialog(const std::string& title, const wxString& startPath) : Dialog(title), box(new TextBox) {
    auto* column = new AlignSizer(1);
    SetSizer(column);
    box->SetSingleLine(true);
    box->SetText(startPath.ToUtf8());
    box->AddHandler(kEventKeyDown, [this](Event* event) {
        // False passes other keys on, so typing still reaches the box.
        if (event->key != kKeyEnter) return false;
        Confirm();
        return true;
    });
    column->Add(box, -1, 0);
    auto* row = new AlignSizer(0);
    column->AddSizer(row, -1, 0);
    auto* ok = new Button(TranslateText("#OK"));
    ok->clickHandlers.push_back([this] { Confirm(); });
    row->Add(ok, -1, 0);
    auto* cancel = new Button(TranslateText("#Cancel"));
    cancel->clickHandlers.push_back([this] { Close(0); });
    row->Add(cancel, -1, 0);
}

void PathBoxDialog::ShowModal(BaseContainer* root, std::function<void(char)> handler) {
    // The size is set before the base class shows the dialog, the focus after it.
    width = 700 * UiScale();
    height = 200 * UiScale();
    Dialog::ShowModal(root, std::move(handler));
    box->SetFocus();
}

void PathBoxDialog::Confirm() {
    // Stored before Close, so a handler told of the 1 can already read GetPath.
    path = wxString::FromStdString(box->GetText());
    Close(1);
}
