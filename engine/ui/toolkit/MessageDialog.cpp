// The two ready-made modal dialogs: a message with OK or Yes and No, and a
// message with up to four option buttons.

#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/Label.h"

namespace {

// Captions for MessageDialog's buttons; OptionDialog gets its own from its caller.
struct ButtonTexts {
    std::string ok, yes, no;
};

// One set for the whole process, with all three captions empty until SetDialogButtonTexts fills
// them.
ButtonTexts& DialogButtonTexts() {
    static ButtonTexts texts;
    return texts;
}

// Steps shared by both: the fitted frame, the wrapped text and the empty
// button row, which is returned.
AlignSizer* BuildMessageLayout(Dialog& dialog, const std::string& message, const std::string& title) {
    dialog.SetSkinName("messagedialog");
    dialog.SetRectScaled(0, 0, 600, 600);
    dialog.FitToContent();
    dialog.SetTitle(title);
    auto* column = new AlignSizer(1);
    dialog.SetSizer(column);
    auto* text = new Label(message);
    column->Add(text, -1, 0);
    text->SetWordWrap();
    auto* row = new AlignSizer(0);
    column->AddSizer(row, -1, 0);
    return row;
}

// The handlers passed in capture the dialog by raw pointer, so a button must not be clicked after
// its dialog is gone.
Button* AddButton(AlignSizer& row, const std::string& caption, std::function<void()> onClick) {
    auto* button = new Button(caption);
    button->clickHandlers.push_back(std::move(onClick));
    row.Add(button, -1, 0);
    return button;
}

} // namespace

// Replaces all three captions together. They are read only in MessageDialog's constructor, so a
// dialog shows them only if it is built after this call.
void SetDialogButtonTexts(const std::string& ok, const std::string& yes, const std::string& no) {
    DialogButtonTexts() = {ok, yes, no};
}

// OK and Yes both close with 1 and No with 0.
MessageDialog::MessageDialog(const std::string& message, const std::string& title, bool yesNo) : Dialog("") {
    const ButtonTexts captions = DialogButtonTexts();
    AlignSizer* row = BuildMessageLayout(*this, message, title);
    if (yesNo) {
        AddButton(*row, captions.yes, [this] { Close(1); });
        AddButton(*row, captions.no, [this] { Close(0); });
    } else {
        AddButton(*row, captions.ok, [this] { Close(1); });
    }
}

void MessageDialog::ShowModal(BaseContainer* root, std::function<void(char)> handler) {
    // Set at each showing, so the size follows the UI scale of that moment: at a scale of 1.5 it
    // is 600 by 300.
    width = 400 * UiScale();
    height = 200 * UiScale();
    Dialog::ShowModal(root, std::move(handler));
}

OptionDialog::OptionDialog(const std::string& message, const std::string& title, const std::string& option1,
                           const std::string& option2, const std::string& option3, const std::string& option4)
    : Dialog("") {
    AlignSizer* row = BuildMessageLayout(*this, message, title);
    const std::string* options[] = {&option1, &option2, &option3, &option4};
    for (int32_t i = 0; i < 4; ++i) {
        // A skipped option leaves the others' numbers alone: with option2 empty, option3's button
        // still sets choice to 2.
        if (options[i]->empty()) continue;
        AddButton(*row, *options[i], [this, i] {
            // Stored before Close, so that whatever Close sets off already finds it. Every option
            // closes with 1; only choice tells them apart.
            choice = i;
            Close(1);
        });
    }
}

void OptionDialog::ShowModal(BaseContainer* root, std::function<void(char)> handler) {
    width = 600 * UiScale();
    height = 600 * UiScale();
    Dialog::ShowModal(root, std::move(handler));
}
