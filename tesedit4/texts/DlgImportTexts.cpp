/*
 * Builds the dialog's controls and turns their state into answers for the caller. A browsed path
 * goes through TakeBrowsedPath, which also switches the original language's controls by the file's
 * extension; OK checks the path box and the check boxes and closes with 1 only when both pass. The
 * getters read the controls live, and the two for the original language test the path again, so a
 * tick there counts for nothing while the path is not CSV.
 */
#include "texts/DlgImportTexts.h"

#include "datalayer/EditorTranslation.h"
#include "filedialog/FileDialog.h"
#include "platform/wxFileName.h"
#include "texts/TextMessageBox.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/StaticBox.h"
#include "ui/toolkit/TextBox.h"

namespace {

constexpr int32_t kImportPathWidth = 420;

// Returns the box for the caller to place and hands the two check boxes back through the reference
// parameters, so both language groups share one layout yet fill their own members.
StaticBox* MakeChoiceBox(const char* caption, CheckBox*& text, CheckBox*& speech) {
    auto* box = new StaticBox(tr(caption));
    auto* rows = new AlignSizer(1);
    box->SetSizer(rows);
    text = new CheckBox(tr("ImportText"));
    speech = new CheckBox(tr("ImportSpeechFile"));
    rows->Add(text, -1, 0);
    rows->Add(speech, -1, 0);
    return box;
}

} // namespace

DlgImportTexts::DlgImportTexts() : Dialog(tr("ImportTextsTitle")) {
    auto* column = new AlignSizer(1);
    SetSizer(column);
    auto* fileRow = new AlignSizer(0);
    column->AddSizer(fileRow, -1, 0);
    fileRow->Add(new Label(tr("ImportFile")), -1, 0);
    path = new TextBox;
    path->SetSingleLine(true);
    path->SetPreferredWidth(kImportPathWidth);
    fileRow->Add(path, -1, 0);
    auto* browse = new Button("...");
    browse->SetTooltip(tr("BrowsePath"));
    fileRow->Add(browse, -1, 0);
    originalBox = MakeChoiceBox("ImportOriginalLanguage", originalText, originalSpeech);
    column->Add(originalBox, -1, 0);
    column->Add(MakeChoiceBox("ImportTranslationLanguage", translatedText, translatedSpeech), -1, 0);
    AddOkCancelRow(*column, [this] { OnOkClick(); }, [this] { Close(0); });
    // No path is chosen yet, so the original language's controls start disabled; afterwards
    // TakeBrowsedPath switches them.
    for (Component* original : {static_cast<Component*>(originalBox), static_cast<Component*>(originalText),
                                static_cast<Component*>(originalSpeech)})
        original->SetEnabled(false);
    browse->clickHandlers.push_back([this] { Browse(); });
}

// Compares what follows the last dot without regard to case: "lines.v2.CSV" yields "CSV" and
// passes, while a path without a dot fails.
bool DlgImportTexts::IsCsvPath() const {
    const std::string text = GetPath();
    const size_t dot = text.rfind('.');
    return dot != std::string::npos && wxString::FromStdString(text.substr(dot + 1)).CmpNoCase(L"csv") == 0;
}

void DlgImportTexts::TakeBrowsedPath(const std::string& chosen) {
    path->SetText(chosen);
    const bool csv = IsCsvPath();
    for (Component* original : {static_cast<Component*>(originalBox), static_cast<Component*>(originalText),
                                static_cast<Component*>(originalSpeech)})
        original->SetEnabled(csv);
}

void DlgImportTexts::Browse() {
    TFileDialog chooser(false, tr("ImportTextsSelectFile"), tr("ImportTextsSelectFileWildcard"), std::string(),
                        std::string());
    if (chooser.Show()) TakeBrowsedPath(chooser.path);
}

void DlgImportTexts::ShowError(const char* key) {
    ShowTextMessageBox(GetBaseContainer(), tr(key), tr("ImportTextsSettingsError"), false);
}

bool DlgImportTexts::OriginalChoicesEnabled() const { return originalBox->IsEnabledInTree(); }

void DlgImportTexts::OnOkClick() {
    if (path->GetText().empty()) {
        ShowError("ImportTextsFileEmpty");
        path->SetFocus();
        return;
    }
    // A tick alone is not enough: a box ticked for a CSV file stays ticked after browsing to a PO
    // file, but is disabled then and must not count as a choice.
    const bool original = OriginalChoicesEnabled() && (originalText->checked || originalSpeech->checked);
    if (original || translatedText->checked || translatedSpeech->checked) {
        Close(1);
        return;
    }
    ShowError("ImportTextsNoSelection");
}

std::string DlgImportTexts::GetPath() const {
    return NormalizePathCopy(wxString::FromStdString(path->GetText())).ToUtf8();
}

bool DlgImportTexts::SetsOriginalText() const { return IsCsvPath() && originalText->checked; }
bool DlgImportTexts::SetsOriginalSpeech() const { return IsCsvPath() && originalSpeech->checked; }
bool DlgImportTexts::SetsTranslatedText() const { return translatedText->checked; }
bool DlgImportTexts::SetsTranslatedSpeech() const { return translatedSpeech->checked; }
