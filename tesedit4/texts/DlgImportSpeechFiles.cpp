/*
 * Lets the user choose how speech files are matched to texts, named and placed, shows the outcome
 * on a sample and runs the import. The controls are the only store of the settings: GetChoices
 * turns them into one value, which both the preview and the import work from. Changes to the
 * naming and placing controls lead to UpdatePreview. OnOkClick checks the settings and starts
 * RunImport inside a progress dialog; RunImport collects the files first and applies the result to
 * the project in a later callback. That callback may come after this dialog is gone, which the
 * shared alive flag tells it.
 */
#include "texts/DlgImportSpeechFiles.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorStartup.h"
#include "datalayer/EditorTranslation.h"
#include "fieldcontrols/TesLangTextCtrl.h"
#include "filedialog/FileDialog.h"
#include "platform/TConfigFile.h"
#include "platform/wxFileName.h"
#include "texts/TextMessageBox.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/Event.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ProgressDialog.h"
#include "ui/toolkit/TextBox.h"
#include "window/ComboBox.h"

#include <array>

namespace {

constexpr float kSpeechDialogWidth = 700;
constexpr float kSpeechDialogHeight = 800;
constexpr int32_t kSpeechPathWidth = 360;
constexpr int32_t kSpeechAffixWidth = 160;
// CreateControls reads the folder under this key and StoreImportDirectory writes it, so the two
// must keep using the same one.
constexpr const wchar_t* kImportDirectorySetting = L"LastOpened/SpeechFilesImportDir";

std::string SpeechUtf8(const wxString& text) {
    return text.ToUtf8();
}
wxString SpeechWide(const std::string& text) {
    return wxString::FromStdString(text);
}

std::string SelectedName(const ComboBox* box) {
    const ComboBoxItem* item = box->GetSelectedItem();
    return item != nullptr ? item->text : std::string();
}

// Each "%d" of a translated text in turn gets the next count.
std::string FillCounts(const std::string& format, std::initializer_list<int32_t> counts) {
    std::string text;
    auto next = counts.begin();
    for (size_t i = 0; i < format.size(); ++i) {
        // The extra ++i skips the 'd', and the loop's own step skips the '%'. With the counts 3
        // and 1, "%d of %d" becomes "3 of 1". Once the counts are used up, a further "%d" is
        // copied as plain text.
        if (format.compare(i, 2, "%d") == 0 && next != counts.end()) {
            text += std::to_string(*next++);
            ++i;
            continue;
        }
        text += format[i];
    }
    return text;
}

// Replaces the first "%s" only; the + 2 steps over its two characters. A translation without the
// placeholder comes back unchanged, so the name is then simply not shown.
std::string FillName(const std::string& format, const std::string& name) {
    const size_t at = format.find("%s");
    if (at == std::string::npos) return format;
    return format.substr(0, at) + name + format.substr(at + 2);
}

TextBox* MakeBox(int32_t width) {
    auto* box = new TextBox;
    box->SetSingleLine(true);
    box->SetPreferredWidth(width);
    return box;
}

Button* MakeBrowseButton() {
    auto* browse = new Button("...");
    browse->SetTooltip(tr("BrowsePath"));
    return browse;
}

// True for a text two levels below an action, where the action belongs to a scene directly or to
// something that itself belongs to a scene. The empty check comes first because the steps up may
// end before an action is reached.
bool IsActionPartText(const TTesObjRef& text) {
    const TTesObjRef action = text.GetParent().GetParent();
    if (action.IsEmpty() || action.GetRef().tableIndex != eActions) return false;
    const TTesObjRef owner = action.GetParent();
    return owner.GetRef().tableIndex == eScenes || owner.GetParent().GetRef().tableIndex == eScenes;
}

// One sound path in any language is enough. The pointer starts as null so that a text without a
// record list can be told apart and gives false.
bool HasSpeechFile(const TTesObjRef& text) {
    const TRecordList* records = nullptr;
    text.GetRecordListRef(xn::TextTextLanguages, records);
    if (records == nullptr) return false;
    for (const TTextRecord& record : *records)
        if (record.sound.HasText()) return true;
    return false;
}

// Returns the sound path of the first record in the given language. An empty text, a missing list
// and a language without a record all give an empty path, for which UpdatePreview puts in an
// example.
wxString ReadSpeechPath(const TTesObjRef& text, int32_t language) {
    const TRecordList* records = nullptr;
    if (!text.IsEmpty()) text.GetRecordListRef(xn::TextTextLanguages, records);
    if (records != nullptr)
        for (const TTextRecord& record : *records)
            if (record.language == language) return record.sound.ToWx();
    return wxString();
}

} // namespace

DlgImportSpeechFiles::DlgImportSpeechFiles() : Dialog(tr("ImportSpeechFilesTitle")) {
    SetRectScaled(0, 0, kSpeechDialogWidth, kSpeechDialogHeight);
    CreateControls();
}

// A pending import callback holds its own share of this flag. Setting it to false tells the
// callback that the controls it would reach through this dialog no longer exist.
DlgImportSpeechFiles::~DlgImportSpeechFiles() {
    *alive = false;
}

void DlgImportSpeechFiles::BuildLayout() {
    auto* column = new AlignSizer(1);
    SetSizer(column);
    importDirectory = MakeBox(kSpeechPathWidth);
    importBrowse = MakeBrowseButton();
    subdirectories = new CheckBox(tr("ImportSpeechSearchSubDirs"));
    targetLanguage = new ComboBox;
    idAtBeginning = new RadioButton(tr("ImportSpeechIdAtBeginning"));
    idAtEnd = new RadioButton(tr("ImportSpeechIdAtEnd"));
    auto* source = new GridSizer;
    column->AddSizer(source, -1, 0);
    source->AddAt(new Label(tr("ImportSpeechFrom")), 0, 0);
    auto* fromRow = new AlignSizer(0);
    source->AddSizerAt(fromRow, 0, 1);
    fromRow->Add(importDirectory, -1, 0);
    fromRow->Add(importBrowse, -1, 0);
    source->AddAt(subdirectories, 1, 1);
    source->AddAt(new Label(tr("ImportSpeechToLanguage")), 2, 0);
    source->AddAt(targetLanguage, 2, 1);
    source->AddAt(new Label(tr("ImportSpeechTextId")), 3, 0);
    auto* idRow = new AlignSizer(0);
    source->AddSizerAt(idRow, 3, 1);
    idRow->Add(idAtBeginning, -1, 0);
    idRow->Add(idAtEnd, -1, 0);

    column->Add(new Label(tr("ImportSpeechFilename")), -1, 0);
    keepName = new RadioButton(tr("ImportSpeechKeepFilename"));
    column->Add(keepName, -1, 0);
    auto* referenceNameRow = new AlignSizer(0);
    column->AddSizer(referenceNameRow, -1, 0);
    referenceName = new RadioButton(tr("ImportSpeechUseFilenameOf"));
    nameReference = new ComboBox;
    referenceNameRow->Add(referenceName, -1, 0);
    referenceNameRow->Add(nameReference, -1, 0);
    auto* affixes = new GridSizer;
    column->AddSizer(affixes, -1, 0);
    prefix = MakeBox(kSpeechAffixWidth);
    suffix = MakeBox(kSpeechAffixWidth);
    affixes->AddAt(new Label(tr("ImportSpeechAddFilenamePrefix")), 0, 0);
    affixes->AddAt(prefix, 0, 1);
    affixes->AddAt(new Label(tr("ImportSpeechAddFilenameSuffix")), 1, 0);
    affixes->AddAt(suffix, 1, 1);

    column->Add(new Label(tr("ImportSpeechDirectory")), -1, 0);
    auto* directories = new GridSizer;
    column->AddSizer(directories, -1, 0);
    keepDirectory = new RadioButton(tr("ImportSpeechKeepDirectory"));
    targetDirectoryOption = new RadioButton(tr("ImportSpeechToDirectory"));
    referenceDirectory = new RadioButton(tr("ImportSpeechUseDirectoryOf"));
    targetDirectory = MakeBox(kSpeechPathWidth);
    targetBrowse = MakeBrowseButton();
    directoryReference = new ComboBox;
    directories->AddAt(keepDirectory, 0, 0);
    directories->AddAt(targetDirectoryOption, 1, 0);
    auto* targetRow = new AlignSizer(0);
    directories->AddSizerAt(targetRow, 1, 1);
    targetRow->Add(targetDirectory, -1, 0);
    targetRow->Add(targetBrowse, -1, 0);
    directories->AddAt(referenceDirectory, 2, 0);
    directories->AddAt(directoryReference, 2, 1);
    auto* replace = new GridSizer;
    column->AddSizer(replace, -1, 0);
    replaceDirectory = MakeBox(kSpeechAffixWidth);
    replacement = MakeBox(kSpeechAffixWidth);
    replace->AddAt(new Label(tr("ImportSpeechDirectory")), 0, 0);
    replace->AddAt(replaceDirectory, 0, 1);
    replace->AddAt(new Label(tr("ImportSpeechReplaceWith")), 1, 0);
    replace->AddAt(replacement, 1, 1);

    column->Add(new Label(tr("ImportSpeechPreview")), -1, 0);
    auto* preview = new GridSizer;
    column->AddSizer(preview, -1, 0);
    sampleFile = new Label("");
    existingCaption = new Label("");
    existingPath = new Label("");
    createdCaption = new Label("");
    createdPath = new Label("");
    preview->AddAt(new Label(tr("ImportSpeechImportedFile")), 0, 0);
    preview->AddAt(sampleFile, 0, 1);
    preview->AddAt(existingCaption, 1, 0);
    preview->AddAt(existingPath, 1, 1);
    preview->AddAt(createdCaption, 2, 0);
    preview->AddAt(createdPath, 2, 1);
    AddOkCancelRow(
        *column, [this] { OnOkClick(); }, [this] { Close(0); });

    // Each group starts with one option selected, since a click only moves the selection within
    // its group. This happens before ConnectControls, so no handler can run while the lists are
    // still empty.
    idAtEnd->SetSelected(true);
    keepName->SetSelected(true);
    keepDirectory->SetSelected(true);
}

// Makes the buttons of one group exclusive by selecting the chosen one and clearing the rest. The
// enabled state and the preview both depend on the selection, so they are renewed after the loop.
void DlgImportSpeechFiles::ChooseOption(RadioButton* const* group, int32_t count, RadioButton* chosen) {
    for (int32_t i = 0; i < count; ++i)
        group[i]->SetSelected(group[i] == chosen);
    UpdateEnabled();
    UpdatePreview();
}

// Only the control belonging to a selected option can be edited. Disabled boxes keep their
// contents, and GetChoices still copies them; the mode fields say which of them count.
void DlgImportSpeechFiles::UpdateEnabled() {
    nameReference->SetEnabled(referenceName->IsSelected());
    targetDirectory->SetEnabled(targetDirectoryOption->IsSelected());
    targetBrowse->SetEnabled(targetDirectoryOption->IsSelected());
    directoryReference->SetEnabled(referenceDirectory->IsSelected());
}

void DlgImportSpeechFiles::ConnectControls() {
    RadioButton* const ids[] = {idAtBeginning, idAtEnd};
    RadioButton* const names[] = {keepName, referenceName};
    RadioButton* const places[] = {keepDirectory, targetDirectoryOption, referenceDirectory};
    // Each handler keeps its own copy of its group.
    auto connect = [this](auto group) {
        for (RadioButton* option : group)
            option->selectHandlers.push_back(
                [this, group, option](bool) { ChooseOption(group.data(), int32_t(group.size()), option); });
    };
    // The groups are passed as std::array because a plain array would reach the lambda's auto
    // parameter as a pointer to a local, without its size, and that local is gone when a handler
    // runs.
    connect(std::array<RadioButton*, 2>{ids[0], ids[1]});
    connect(std::array<RadioButton*, 2>{names[0], names[1]});
    connect(std::array<RadioButton*, 3>{places[0], places[1], places[2]});
    // Name and directory share one reference language, shown in two lists that are kept on the
    // same index. GetChoices reads only nameReference, so a change in directoryReference must be
    // carried over there before the preview is renewed.
    nameReference->selectionHandlers.push_back([this](int32_t index) {
        directoryReference->SetSelection(index);
        UpdatePreview();
    });
    directoryReference->selectionHandlers.push_back([this](int32_t index) {
        nameReference->Select(index);
        UpdatePreview();
    });
    targetLanguage->selectionHandlers.push_back([this](int32_t) { UpdatePreview(); });
    for (TextBox* box : {targetDirectory, prefix, suffix, replaceDirectory, replacement})
        box->changeListeners.push_back([this] { UpdatePreview(); });
    importBrowse->clickHandlers.push_back([this] { BrowseImportDirectory(); });
    targetBrowse->clickHandlers.push_back([this] { BrowseTargetDirectory(); });
    importDirectory->AddHandler(kEventDrop, [this](Event* event) {
        importDirectory->SetText(SpeechUtf8(event->payload));
        return true;
    });
}

// The three lists get the same languages in the same order, which is what lets one index be copied
// between the two reference lists. Without languages nothing is selected.
void DlgImportSpeechFiles::FillLanguages() {
    for (const TTesObjRef& language : ::GameLanguages())
        for (ComboBox* box : {targetLanguage, nameReference, directoryReference})
            box->Append(language.GetName().c_str());
    if (targetLanguage->GetCount() == 0) return;
    for (ComboBox* box : {targetLanguage, nameReference, directoryReference})
        box->Select(0);
}

void DlgImportSpeechFiles::PickSampleText() {
    TTessarline* data = GetTessarline();
    if (data == nullptr) return;
    TObjectVector texts;
    data->GetObjects(eTexts, texts, false);
    if (texts.empty()) return;
    // The first text is the fallback; the loop replaces it with the first action part text that
    // has a speech file, so that the preview can show a real path. Without a project or texts the
    // sample stays empty.
    sampleText = texts.front();
    for (const TTesObjRef& text : texts)
        if (IsActionPartText(text) && HasSpeechFile(text)) {
            sampleText = text;
            return;
        }
}

// The order is fixed: the controls must exist before handlers are attached, and the languages and
// the sample text must be there before the closing UpdatePreview reads them.
void DlgImportSpeechFiles::CreateControls() {
    BuildLayout();
    ConnectControls();
    FillLanguages();
    wxString remembered;
    // The remembered folder is filled in only if it still exists; otherwise the box stays empty
    // and OK will ask for one.
    if (TConfigFile* settings = GetEditorSettings();
        settings != nullptr && settings->GetString(kImportDirectorySetting, remembered) &&
        remembered.HasText() && DirExists(remembered))
        importDirectory->SetText(SpeechUtf8(remembered));
    PickSampleText();
    UpdateEnabled();
    UpdatePreview();
}

// Takes a copy of all settings, so that an import in progress is not affected by later edits.
// Languages are passed by name, and an empty list gives an empty name. Where no other option of a
// group is selected, the result is End for the id and Keep for name and directory.
TSpeechImportChoices DlgImportSpeechFiles::GetChoices() const {
    TSpeechImportChoices choices;
    choices.importDirectory = SpeechWide(importDirectory->GetText());
    choices.searchSubdirectories = subdirectories->checked;
    choices.targetLanguage = SpeechWide(SelectedName(targetLanguage));
    choices.referenceLanguage = SpeechWide(SelectedName(nameReference));
    choices.idPosition = idAtBeginning->IsSelected() ? TSpeechIdPosition::Beginning : TSpeechIdPosition::End;
    choices.nameMode = referenceName->IsSelected() ? TSpeechNameMode::Reference : TSpeechNameMode::Keep;
    choices.prefix = SpeechWide(prefix->GetText());
    choices.suffix = SpeechWide(suffix->GetText());
    choices.directoryMode = targetDirectoryOption->IsSelected() ? TSpeechDirectoryMode::Target
                            : referenceDirectory->IsSelected()  ? TSpeechDirectoryMode::Reference
                                                                : TSpeechDirectoryMode::Keep;
    choices.targetDirectory = SpeechWide(targetDirectory->GetText());
    choices.replaceDirectory = SpeechWide(replaceDirectory->GetText());
    choices.replacement = SpeechWide(replacement->GetText());
    return choices;
}

void DlgImportSpeechFiles::UpdatePreview() {
    const TSpeechImportChoices choices = GetChoices();
    const std::string sample =
        choices.idPosition == TSpeechIdPosition::Beginning ? "117_comment.mp3" : "comment_117.mp3";
    sampleFile->SetText(sample);
    // This local string hides the radio button member of the same name for the rest of the method.
    const std::string referenceName = SpeechUtf8(choices.referenceLanguage);
    int32_t referenceId = 0;
    if (TTessarline* data = GetTessarline()) referenceId = SpeechLanguageId(*data, choices.referenceLanguage);
    wxString existing = ReadSpeechPath(sampleText, referenceId);
    // If the sample text has no path in the reference language, an example is made up: for a
    // language named "German" it is "speech/German/comment_door.mp3".
    if (existing.IsEmpty()) existing = SpeechWide("speech/" + referenceName + "/comment_door.mp3");
    existingPath->SetText(SpeechUtf8(existing));
    existingCaption->SetText(FillName(tr("ImportSpeechExistingFile%s"), referenceName));
    createdPath->SetText(
        SpeechUtf8(SpeechTargetPath(wxString(), SpeechWide(sample), existing, choices, true)));
    createdCaption->SetText(FillName(tr("ImportSpeechCreatedFile%s"), SpeechUtf8(choices.targetLanguage)));
}

void DlgImportSpeechFiles::BrowseImportDirectory() {
    TFolderDialog chooser;
    const std::string start =
        importDirectory->GetText().empty() ? SpeechUtf8(GetCwd()) : importDirectory->GetText();
    chooser.defaultPath = SpeechUtf8(NormalizePathCopy(SpeechWide(start)));
    if (chooser.Show()) importDirectory->SetText(SpeechUtf8(NormalizePathCopy(SpeechWide(chooser.path))));
}

void DlgImportSpeechFiles::BrowseTargetDirectory() {
    TFolderDialog chooser;
    const std::string start =
        targetDirectory->GetText().empty() ? SpeechUtf8(GetCwd()) : targetDirectory->GetText();
    chooser.defaultPath = SpeechUtf8(NormalizePathCopy(SpeechWide(start)));
    if (chooser.Show()) TakeTargetDirectory(chooser.path);
}

// Stores the folder relative to the working directory, and only if CheckProjectRelativePath
// accepts it; otherwise the box keeps its text and the caller gets false. UpdatePreview is called
// directly, so the new preview does not depend on whether SetText informs the change listeners.
bool DlgImportSpeechFiles::TakeTargetDirectory(const std::string& chosen) {
    const wxString relative = RelativeToWorkingDirectory(NormalizePathCopy(SpeechWide(chosen)), GetCwd());
    if (!CheckProjectRelativePath(relative)) return false;
    targetDirectory->SetText(SpeechUtf8(NormalizePathCopy(relative)));
    UpdatePreview();
    return true;
}

// A typed folder takes the chosen one's road: the project keeps its files
// relative to itself, so that it still finds them when it is moved.
bool DlgImportSpeechFiles::TakeTypedTargetDirectory() {
    // There is nothing to convert if another directory option is selected or the box is empty, and
    // both count as success.
    if (!targetDirectoryOption->IsSelected() || targetDirectory->GetText().empty()) return true;
    if (TakeTargetDirectory(targetDirectory->GetText())) return true;
    targetDirectory->SetFocus();
    return false;
}

void DlgImportSpeechFiles::ShowSettingsError(const char* key, Component* focus) {
    ShowTextMessageBox(GetBaseContainer(), tr(key), tr("ImportSpeechSettingsError"), false);
    focus->SetFocus();
}

void DlgImportSpeechFiles::StoreImportDirectory() {
    TConfigFile* settings = GetEditorSettings();
    if (settings == nullptr) return;
    StoreEditorSetting(*settings, kImportDirectorySetting, SpeechWide(importDirectory->GetText()));
    settings->Save();
}

void DlgImportSpeechFiles::OnOkClick() {
    if (importDirectory->GetText().empty()) {
        ShowSettingsError("ImportSpeechNoImportDirectory", importDirectory);
        return;
    }
    // The folder is stored before the remaining checks, so it is remembered even if one of them
    // refuses the settings.
    StoreImportDirectory();
    if (!replaceDirectory->GetText().empty() && replacement->GetText().empty()) {
        ShowSettingsError("ImportSpeechNoReplaceDirWith", replacement);
        return;
    }
    // With name and directory both taken from the reference language and nothing added or
    // replaced, a new file would get the very path of the reference file:
    // "speech/German/comment_door.mp3" would lead to itself. A prefix, a suffix or a replaced
    // folder is enough to tell the two apart.
    if (referenceName->IsSelected() && referenceDirectory->IsSelected() && prefix->GetText().empty() &&
        suffix->GetText().empty() && replaceDirectory->GetText().empty()) {
        ShowSettingsError("ImportSpeechInvalidImportName", prefix);
        return;
    }
    // This must come before GetChoices, because it rewrites a typed folder to its relative form
    // and the import has to work with that form.
    if (!TakeTypedTargetDirectory()) return;
    BaseContainer* root = GetBaseContainer();
    if (root == nullptr) return;
    const TSpeechImportChoices choices = GetChoices();
    // The work function gets the choices by value and the root's life object instead of the bare
    // root pointer, so neither depends on this method's locals.
    auto* progress = new ProgressDialog(
        tr("Loading"), [this, choices, life = root->GetLife()] { RunImport(choices, life); });
    progress->ShowModal(root, [](char) {});
}

// Collecting only gathers the result here; changes to the project and messages wait for the
// callback, which CallAfterIfAlive ties to the life of the root window. Without a project or a
// life object the import ends without a message.
void DlgImportSpeechFiles::RunImport(const TSpeechImportChoices& choices,
                                     const std::shared_ptr<BaseContainer::TLife>& life) {
    TTessarline* data = GetTessarline();
    if (data == nullptr || !life) return;
    auto result = std::make_shared<TSpeechImportResult>(CollectSpeechImports(*data, choices, GetCwd()));
    // The result is shared because the callback runs after this method has returned. The dialog
    // may be gone by then, so its members may be touched only behind a check of the token.
    BaseContainer::CallAfterIfAlive(life, [this, result, life, token = alive] {
        BaseContainer* root = life->root;
        // On this error the callback returns before ApplySpeechImports, so none of the collected
        // assignments reach the project.
        if (result->keepDirectoryError) {
            ShowTextMessageBox(root, tr("#ImportSpeechKeepDirectoryError"), tr("#ImportSpeechSettingsError"),
                               false);
            if (*token) importBrowse->SetFocus();
            return;
        }
        // The project is fetched again, since the one used for collecting may have been closed
        // before the callback runs.
        if (TTessarline* current = GetTessarline()) ApplySpeechImports(*current, result->assignments);
        // The number of counts must fit the placeholders in the key: 12 imported and 0 failed use
        // the text with one "%d", 10 and 2 the text with two.
        const std::string summary =
            result->failed == 0
                ? FillCounts(tr("ImportSpeechSummary%d"), {result->imported})
                : FillCounts(tr("ImportSpeechSummary%d%d"), {result->imported, result->failed});
        ShowTextMessageBox(root, summary, tr("ImportSpeechFilesTitle"), false);
    });
}

// This and the next four getters return what UpdatePreview last wrote into the labels; they
// compute nothing themselves.
std::string DlgImportSpeechFiles::GetSampleFileLabel() const {
    return sampleFile->GetText();
}
std::string DlgImportSpeechFiles::GetExistingCaption() const {
    return existingCaption->GetText();
}
std::string DlgImportSpeechFiles::GetExistingPath() const {
    return existingPath->GetText();
}
std::string DlgImportSpeechFiles::GetCreatedCaption() const {
    return createdCaption->GetText();
}
std::string DlgImportSpeechFiles::GetCreatedPath() const {
    return createdPath->GetText();
}

// The close callback is empty because the result code carries no information here: the import is
// started by OK while the dialog is still open.
void OnMImportSpeechFilesClick(BaseContainer& root) {
    auto* dialog = new DlgImportSpeechFiles;
    dialog->ShowModal(&root, [](char) {});
}
