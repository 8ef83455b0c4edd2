/*
 * Runs a typed command string as an edit command and shows whether it worked. Both run buttons end
 * in Run, which executes the text, dispatches link events and writes the result. The plain one
 * leaves the dialog open; the closing one adds the text to the history and closes with 1, but only
 * after success.
 */
#include "structure_dialogs/DlgExecuteCommand.h"

#include "datalayer/EditCommand.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/LinkNotifications.h"
#include "platform/wxString.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/TextBox.h"
#include "window/ComboBox.h"

DlgExecuteCommand::DlgExecuteCommand() : Dialog("") {
    auto* rows = new AlignSizer(1);
    SetSizer(rows);
    commandText = new TextBox;
    history = new ComboBox;
    // Picking an old command only copies it into the text box; it runs when a button is pressed.
    history->selectionHandlers.push_back([this](int32_t index) {
        if (const ComboBoxItem* item = history->GetItem(index)) commandText->SetText(item->text);
    });
    showResultBox = new CheckBox("Show result in a message-box before closing this dialog");
    showResultBox->checked = true;
    detailsButton = new Button("Details >>");
    auto* doButton = new Button("&Do");
    auto* doAndClose = new Button("Do it && Close");
    auto* cancel = new Button(tr("Cancel"));
    const auto hasText = [this] { return !commandText->GetText().empty(); };
    doButton->enableCondition = hasText;
    doAndClose->enableCondition = hasText;
    detailsButton->clickHandlers.push_back([this] { OnDetails(); });
    doButton->clickHandlers.push_back([this] { OnDo(); });
    doAndClose->clickHandlers.push_back([this] { OnDoAndClose(); });
    cancel->clickHandlers.push_back([this] { Close(0); });
    resultLabel = new Label("Result");
    resultText = new TextBox;
    logLabel = new Label("Log");
    logText = new TextBox;

    auto* commandRow = new AlignSizer(0);
    rows->AddSizer(commandRow, -1, 0);
    commandRow->Add(new Label("Command", "Kommandostring: command [arguments] [flags [arguments]]", ""), -1, 0);
    commandRow->Add(commandText, -1, 0);
    commandRow->Add(history, -1, 0);
    rows->Add(showResultBox, -1, 0);
    auto* buttons = new AlignSizer(0);
    rows->AddSizer(buttons, -1, 0);
    for (Button* button : {detailsButton, doButton, doAndClose, cancel}) buttons->Add(button, -1, 0);
    for (Component* detail : {static_cast<Component*>(resultLabel), static_cast<Component*>(resultText),
                              static_cast<Component*>(logLabel), static_cast<Component*>(logText)}) {
        rows->Add(detail, -1, 0);
        detail->SetVisible(false);
    }
    SetRectScaled(0, 0, 620, 320);
}

// The result box stands for all four detail controls, which are shown and hidden together, so no
// separate flag is needed.
bool DlgExecuteCommand::DetailsShown() const { return resultText->IsVisible(); }

void DlgExecuteCommand::OnDetails() {
    const bool show = !DetailsShown();
    for (Component* detail : {static_cast<Component*>(resultLabel), static_cast<Component*>(resultText),
                              static_cast<Component*>(logLabel), static_cast<Component*>(logText)})
        detail->SetVisible(show);
    detailsButton->SetLabel(show ? "Details <<" : "Details >>");
    Layout();
}

bool DlgExecuteCommand::Run() {
    const std::string text = commandText->GetText();
    if (text.empty()) return false;
    const bool ran = TEditCommand::AuthorText(wxString::FromStdString(text)).Run();
    // Link events go out after a failed command too, and before its result is shown.
    DispatchLinkEvents();
    resultText->SetText(ran ? "OK" : "Failed");
    // The message needs the base container to show in; without one, the result text alone tells of
    // the failure.
    if (!ran && GetBaseContainer() != nullptr)
        (new MessageDialog("Can't execute command string, please check syntax.", "Can't execute", false))
            ->ShowModal(GetBaseContainer(), [](char) {});
    return ran;
}

bool DlgExecuteCommand::OnDo() {
    // Emptied first, so no earlier result stays on show if Run returns early on an empty command.
    resultText->SetText("");
    logText->SetText("");
    return Run();
}

void DlgExecuteCommand::OnDoAndClose() {
    // Taken before the run, so the history gets the text as it was when the command started.
    const std::string text = commandText->GetText();
    // After a failure the dialog stays open with the text in place, and nothing enters the
    // history.
    if (!Run()) return;
    // Index 0 puts the newest command on top; a text that is already listed is not looked for.
    history->Insert(text, 0, nullptr);
    Close(1);
}
