/*
 * Shows a note with a tick box and remembers the wish not to see it again. The dialog writes one
 * settings key on OK, and NewGameNoteWanted reads the same key, so a caller asks it before opening
 * the dialog.
 */
#include "application_dialogs/DlgNewGameInfo.h"

#include "application/EditorUiScale.h"
#include "application/GuiLanguageTable.h"
#include "datalayer/EditorData.h"
#include "platform/TConfigFile.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/UiScale.h"

namespace {

constexpr const wchar_t* kHideKey = L"General/HideNewGameInfo";
constexpr float kNoteWidth = 600;

} // namespace

DlgNewGameInfo::DlgNewGameInfo(bool fromTemplate) : Dialog(TranslateText("TitleNewGameNote")) {
    auto* column = new AlignSizer(1);
    SetSizer(column);
    auto* row = new AlignSizer(0);
    column->AddSizer(row, -1, 0);
    row->Add(new Bitmap(SkinImagePath() + "tip50.png", ""), -1, 0);
    note = new Label(TranslateText(fromTemplate ? "MsgNewTemplateNote" : "MsgNewGameNote"));
    note->SetWordWrap();
    row->Add(note, -1, 1);
    hideNoteBox = new CheckBox(TranslateText("MsgNewGameNoteOff"));
    column->Add(hideNoteBox, -1, 0);
    auto* ok = new Button(TranslateText("OK"));
    ok->clickHandlers.push_back([this] { OnOkClick(); });
    column->Add(ok, -1, 0);
    FitToContent();
    // Set after FitToContent, so this width replaces the fitted one while the fitted height stays.
    width = kNoteWidth * UiScale();
}

DlgNewGameInfo::~DlgNewGameInfo() = default;

void DlgNewGameInfo::OnOkClick() {
    TConfigFile* settings = GetEditorSettings();
    // An unticked box writes nothing, so it never resets a stored choice. Without settings the
    // dialog still closes with 1.
    if (hideNoteBox->checked && settings != nullptr) {
        settings->SetBool(kHideKey, true);
        settings->Save();
    }
    Close(1);
}

bool NewGameNoteWanted() {
    // Without settings this stays false and the note is shown.
    bool hidden = false;
    if (const TConfigFile* settings = GetEditorSettings()) settings->GetBool(kHideKey, hidden);
    return !hidden;
}
