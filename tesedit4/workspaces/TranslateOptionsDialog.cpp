#include "workspaces/TranslateOptionsDialog.h"

#include "datalayer/EditorData.h"
#include "datalayer/EditorStartup.h"
#include "datalayer/EditorTranslation.h"
#include "platform/TConfigFile.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ScrollPane.h"
#include "workspaces/MaskedTextBox.h"
#include "workspaces/TranslationBatch.h"

namespace {

constexpr float kPromptMinHeight = 50;
constexpr int32_t kOptionsFieldWidth = 420;

TextBox* OneLineBox(TextBox* box, const std::string& text) {
    box->SetSingleLine(true);
    box->SetPreferredWidth(kOptionsFieldWidth);
    box->SetText(text);
    return box;
}

void StoreSetting(TConfigFile& settings, const wchar_t* key, const std::string& value) {
    StoreEditorSetting(settings, key, wxString::FromStdString(value));
}

} // namespace

TranslateOptionsDialog::TranslateOptionsDialog() : Dialog(tr("#Options")) {
    FitToContent();
    const TTranslateSettings current = ReadTranslateSettings(GetEditorSettings());
    auto* column = new AlignSizer(1);
    SetSizer(column);
    auto* form = new GridSizer;
    column->AddSizer(form, -1, 0);
    keyBox = OneLineBox(new MaskedTextBox, current.key);
    modelBox = OneLineBox(new TextBox, current.model);
    promptBox = new TextBox;
    promptBox->SetMultiLine(true);
    promptBox->SetPreferredWidth(kOptionsFieldWidth);
    promptBox->SetText(current.prompt);
    auto* promptPane = new ScrollPane(promptBox);
    promptPane->SetMinSize(kUnsetSize, kPromptMinHeight);
    form->AddAt(new Label("OpenAI Api Key"), 0, 0);
    form->AddAt(keyBox, 0, 1);
    form->AddAt(new Label("Model"), 1, 0);
    form->AddAt(modelBox, 1, 1);
    form->AddAt(new Label("Prompt"), 2, 0);
    form->AddAt(promptPane, 2, 1);
    auto* buttons = new AlignSizer(0);
    column->AddSizer(buttons, -1, 0);
    okButton = new Button(tr("OK"));
    cancelButton = new Button(tr("Cancel"));
    buttons->Add(okButton, -1, 0);
    buttons->Add(cancelButton, -1, 0);
    okButton->clickHandlers.push_back([this] {
        Store();
        Close(1);
    });
    cancelButton->clickHandlers.push_back([this] { Close(1); });
}

void TranslateOptionsDialog::Store() {
    TConfigFile* settings = GetEditorSettings();
    if (settings == nullptr) return;
    StoreSetting(*settings, L"Translate/Key", keyBox->GetText());
    StoreSetting(*settings, L"Translate/Model", modelBox->GetText());
    StoreSetting(*settings, L"Translate/Prompt", PromptToStored(promptBox->GetText()));
}
