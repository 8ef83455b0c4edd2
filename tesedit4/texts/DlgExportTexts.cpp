/*
 * Builds the form in which a text export is set up and checks the answers when OK is pressed. The
 * constructor fills the lists from the open project and connects the handlers; from then on the
 * chosen format drives the other controls through OnFormatChanged and kEnables. Paths go through
 * Normalised before they are split or tested, so the helpers look for '/' alone. OnOkClick
 * searches for files the export would replace and closes with 1 once none is found or the user
 * agrees. The getters read the live controls, so they need the dialog to exist still.
 */
#include "texts/DlgExportTexts.h"

#include "data/schema/GameTables.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorLanguages.h"
#include "datalayer/EditorTranslation.h"
#include "filedialog/FileDialog.h"
#include "platform/wxFileName.h"
#include "texts/TextExporter.h"
#include "texts/TextMessageBox.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/TextBox.h"
#include "window/ComboBox.h"

namespace {

constexpr float kExportDialogWidth = 700;
constexpr float kExportDialogHeight = 420;
constexpr int32_t kPathWidth = 420;
constexpr int32_t kListWidth = 300;

// Which controls each format enables: single file, per character, per
// scene, translation language, speech filter, separator.
constexpr bool kEnables[4][6] = {
    {true, true, false, true, true, false},
    {true, true, false, true, true, true},
    {true, true, false, false, true, false},
    {true, true, true, false, true, false},
};

std::string Normalised(const std::string& text) { return NormalizePathCopy(wxString::FromStdString(text)).ToUtf8(); }

// A dot counts only behind the last '/', so a dotted folder is not taken for an extension:
// "out.v2/texts" has its dot at 3 and its slash at 6 and gives false, while "out.v2/texts.po"
// gives true.
bool HasExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    return dot != std::string::npos && (path.rfind('/') == std::string::npos || dot > path.rfind('/'));
}

bool Exists(const wxString& file) { return wxFileName::FileExists(file); }

// Reads the languages anew on each call, empty without a project. The constructor fills both
// language lists in this order and the language getters use the list's index on a fresh vector,
// which is why they check it against the size.
TObjectVector GameLanguages() {
    TObjectVector languages;
    if (TTessarline* data = GetTessarline()) data->GetGameObject().GetLinkObjects(xn::GameLanguages, 0, languages);
    return languages;
}

// Turns a selection back into the object held in the entry's client data. No selection gives an
// empty reference; the "All" entries are appended without an object, so callers test the result
// with IsEmpty.
TTesObjRef ObjectOf(const ComboBox* box) {
    const int32_t selected = box->GetSelection();
    if (selected < 0) return TTesObjRef();
    return TTesObjRef(static_cast<TTessarlineObject*>(box->GetClientData(selected)));
}

// A combo box entry holds the object without a reference: the dialog lives
// shorter than the project it shows.
void* Data(const TTesObjRef& object) { return object.Get(); }

} // namespace

// The table is indexed by TFormat and must keep the enum's order. An index outside 0 to 3, such as
// -1 for no selection, gives an empty string instead of a read past the table.
const char* ExportFormatExtension(int32_t format) {
    static const char* const kExtensions[] = {"po", "csv", "html", "rtf"};
    return format >= 0 && format < 4 ? kExtensions[format] : "";
}

std::string WithExtension(const std::string& path, const std::string& extension) {
    const std::string normalised = Normalised(path);
    if (!HasExtension(normalised)) return normalised + "." + extension;
    // The + 1 keeps the dot: in "a/b.csv" it is at 3, so "a/b." remains and "po" makes it
    // "a/b.po".
    return normalised.substr(0, normalised.rfind('.') + 1) + extension;
}

DlgExportTexts::DlgExportTexts() : Dialog(tr("ExportTextsTitle")) {
    auto* column = new AlignSizer(1);
    SetSizer(column);
    auto* grid = new GridSizer;
    column->AddSizer(grid, -1, 0);
    formats = new ComboBox;
    // The entries must follow TFormat, because GetFormat returns the bare index and both kEnables
    // and ExportFormatExtension are indexed with it.
    for (const char* key : {"ExportTextsToPO", "ExportTextsToCSV", "ExportTextsToHtml", "ExportTextsToRtf"})
        formats->Append(tr(key));
    path = new TextBox;
    path->SetSingleLine(true);
    // Grid cells give their items no more than their minimum.
    path->SetPreferredWidth(kPathWidth);
    browse = new Button("...");
    browse->SetTooltip(tr("BrowsePath"));
    const char* const options[] = {"ExportSingleFile", "ExportFilePerCharacter", "ExportFilePerScene"};
    for (int32_t i = 0; i < 3; ++i)
        fileOptions[i] = new RadioButton(tr(options[i]));
    fileOptions[kSingleFile]->SetSelected(true);
    activeLanguages = new ComboBox;
    translationLanguages = new ComboBox;
    const std::string current = CurrentTextLanguage().GetName().c_str();
    int32_t activeIndex = 0;
    for (const TTesObjRef& language : GameLanguages()) {
        const std::string name = language.GetName().c_str();
        // The count before Append is the index this language is about to get. If no name matches
        // the current text language, the first entry is chosen.
        if (name == current) activeIndex = activeLanguages->GetCount();
        activeLanguages->Append(name);
        translationLanguages->Append(name);
    }
    activeLanguages->SetSelection(activeLanguages->GetCount() > 0 ? activeIndex : -1);
    speechFilters = new ComboBox;
    for (const char* key :
         {"ExportTextsExportAll", "ExportTextsExportWithoutSpeech", "ExportTextsExportWithSpeech", "ExportTextsEmpty"})
        speechFilters->Append(tr(key));
    characterDialogLabel = new Label(tr("ExportCharacterDialog"));
    characters = new ComboBox;
    characters->Append(tr("All"));
    if (TTessarline* data = GetTessarline()) {
        TObjectVector found;
        data->GetObjects(eCharacters, found, false);
        for (const TTesObjRef& character : found)
            characters->Append(character.GetName().c_str(), Data(character));
    }
    dialogs = new ComboBox;
    dialogs->Append(tr("All"));
    separators = new ComboBox;
    separators->AppendStrings({";", ",", ":"});

    grid->AddAt(new Label(tr("Export")), 0, 0);
    grid->AddAt(formats, 0, 1);
    grid->AddAt(new Label(tr("ExportOutputFile")), 1, 0);
    auto* pathRow = new AlignSizer(0);
    grid->AddSizerAt(pathRow, 1, 1);
    pathRow->Add(path, -1, 0);
    pathRow->Add(browse, -1, 0);
    grid->AddAt(new Label(tr("ExportTo")), 2, 0);
    auto* optionRow = new AlignSizer(0);
    grid->AddSizerAt(optionRow, 2, 1);
    for (RadioButton* option : fileOptions)
        optionRow->Add(option, -1, 0);
    grid->AddAt(characterDialogLabel, 3, 0);
    auto* characterRow = new AlignSizer(0);
    grid->AddSizerAt(characterRow, 3, 1);
    characterRow->Add(characters, -1, 0);
    characterRow->Add(dialogs, -1, 0);
    const std::pair<const char*, ComboBox*> rows[] = {{"ExportActiveLanguage", activeLanguages},
                                                      {"ExportTranslationLanguage", translationLanguages},
                                                      {"ExportTextsExport", speechFilters},
                                                      {"ExportTextsSeparator", separators}};
    int32_t row = 4;
    for (const auto& [key, box] : rows) {
        grid->AddAt(new Label(tr(key)), row, 0);
        grid->AddAt(box, row++, 1);
    }
    for (ComboBox* box : {formats, activeLanguages, translationLanguages, speechFilters, separators})
        box->SetWidth(kListWidth);
    for (ComboBox* box : {characters, dialogs})
        box->SetWidth(kListWidth / 2);
    AddOkCancelRow(*column, [this] { OnOkClick(); }, [this] { Close(0); });

    for (Component* hidden : {static_cast<Component*>(characterDialogLabel), static_cast<Component*>(characters),
                              static_cast<Component*>(dialogs)})
        hidden->SetVisible(false);
    separators->SetEnabled(false);
    formats->selectionHandlers.push_back([this](int32_t) { OnFormatChanged(); });
    characters->selectionHandlers.push_back([this](int32_t) { OnCharacterChanged(); });
    // Selecting one option clears the other two, which keeps the modes exclusive. The index is
    // captured by value because the handler runs long after the loop has ended.
    for (int32_t i = 0; i < 3; ++i)
        fileOptions[i]->selectHandlers.push_back([this, i](bool) {
            for (int32_t other = 0; other < 3; ++other)
                fileOptions[other]->SetSelected(other == i);
        });
    browse->clickHandlers.push_back([this] { Browse(); });
    SetRectScaled(0, 0, kExportDialogWidth, kExportDialogHeight);
}

void DlgExportTexts::OnFormatChanged() {
    const int32_t format = GetFormat();
    // Guards the index into kEnables, which has a row for each format from 0 to 3; without a valid
    // selection the controls stay as they are.
    if (format < 0 || format > 3) return;
    const bool* enables = kEnables[format];
    for (int32_t i = 0; i < 3; ++i)
        fileOptions[i]->SetEnabled(enables[i]);
    translationLanguages->SetEnabled(enables[3]);
    speechFilters->SetEnabled(enables[4]);
    separators->SetEnabled(enables[5]);
    const std::string normalised = Normalised(path->GetText());
    // Only an extension that is already there is exchanged: on a change to CSV "texts/out.po"
    // becomes "texts/out.csv", while "texts/out" stays as typed and an empty box does not turn
    // into ".csv".
    if (!normalised.empty() && HasExtension(normalised))
        path->SetText(WithExtension(normalised, ExportFormatExtension(format)));
    for (Component* row : {static_cast<Component*>(characterDialogLabel), static_cast<Component*>(characters),
                           static_cast<Component*>(dialogs)})
        row->SetVisible(format == kRtf);
}

// Rebuilds the dialog list for the chosen character and always ends on "All", so a caller that
// wants a certain dialog must select it after this has run. Clearing first keeps the previous
// character's dialogs, whose pointers sit in the entries, from staying behind.
void DlgExportTexts::OnCharacterChanged() {
    dialogs->Clear();
    dialogs->Append(tr("All"));
    TTesObjRef character = ObjectOf(characters);
    if (!character.IsEmpty()) {
        TObjectVector found;
        character.GetLinkObjects(xn::CharacterDialogs, 0, found);
        for (const TTesObjRef& dialog : found)
            dialogs->Append(dialog.GetName().c_str(), Data(dialog));
    }
    dialogs->SetSelection(0);
}

void DlgExportTexts::ShowError(const char* key) {
    ShowTextMessageBox(GetBaseContainer(), tr(key), tr("ExportTextsSettingsError"), false);
    path->SetFocus();
}

// The extension is set before the name is checked, so for HTML a chosen "index" becomes
// "index.html" and is refused too. FirstExistingOutput counts an index page as a separate output
// of the HTML export, and the two must not share a name. A refused path leaves the box unchanged.
bool DlgExportTexts::TakeBrowsedPath(const std::string& chosen) {
    const std::string withExtension = WithExtension(chosen, ExportFormatExtension(GetFormat()));
    const size_t slash = withExtension.rfind('/');
    const std::string name = slash == std::string::npos ? withExtension : withExtension.substr(slash + 1);
    if (GetFormat() == kHtml && name == "index.html") {
        ShowError("ExportTextsOutputFileIsIndex");
        return false;
    }
    path->SetText(withExtension);
    return true;
}

void DlgExportTexts::Browse() {
    const std::string extension = ExportFormatExtension(GetFormat());
    const std::string filter = tr("ExportTextsExportFiles") + " (*." + extension + ")|*." + extension;
    const wxString current = wxString::FromStdString(Normalised(path->GetText()));
    const std::string file = FileBaseName(current).empty() ? std::string() : Normalised(path->GetText());
    const size_t slash = file.rfind('/');
    // Splits at the last slash: "texts/out.po" opens the folder "texts" with the name "out.po"
    // filled in. A bare name goes in with an empty folder.
    TFileDialog chooser(true, tr("ExportTextsSelectOutputFile"), filter,
                        slash == std::string::npos ? std::string() : file.substr(0, slash),
                        slash == std::string::npos ? file : file.substr(slash + 1));
    if (chooser.Show()) TakeBrowsedPath(chooser.path);
}

// Collects the paths the export may write and returns the first that exists; OnOkClick only asks
// whether there is one. The list has to follow the names the export really uses, or a file would
// be replaced without a question.
std::string DlgExportTexts::FirstExistingOutput(const std::string& normalised) const {
    const wxString base = wxString::FromStdString(normalised);
    const std::string extension = ExportFormatExtension(GetFormat());
    std::vector<wxString> candidates = {base};
    if (GetFormat() == kHtml) candidates.push_back(ReplaceFileName(base, "index", "html"));
    TTessarline* data = GetTessarline();
    if (data && IsFileMode(kFilePerCharacter)) {
        // The files the export writes for a file per character.
        const std::string name = FileBaseName(base);
        // For "texts/out.po" the base name "out" leads to "out_narrator" and "out_objects". Both
        // are checked even if the project has no characters.
        candidates.push_back(ReplaceFileName(base, name + "_narrator", std::string()));
        candidates.push_back(ReplaceFileName(base, name + "_objects", std::string()));
        TObjectVector found;
        data->GetObjects(eCharacters, found, false);
        for (const TTesObjRef& character : found)
            candidates.push_back(TextExporter::CharacterFilePath(character, base, extension));
        candidates.push_back(TextExporter::CharacterFilePath(TTesObjRef(), base, extension));
    }
    // Scene files take their name from the scene, passed through FileNamePart, and not from the
    // output file.
    if (data && IsFileMode(kFilePerScene)) {
        TObjectVector found;
        data->GetObjects(eScenes, found, false);
        for (const TTesObjRef& scene : found)
            candidates.push_back(ReplaceFileName(base, FileNamePart(scene.GetName().c_str()), std::string()));
    }
    for (const wxString& candidate : candidates)
        if (Exists(candidate)) return candidate.ToUtf8();
    return std::string();
}

// An empty path is refused, RTF closes without a look at the disk, and the other formats close at
// once only if no output exists. Otherwise the decision falls in the message box's callback: 1
// closes the dialog, and another answer leaves it open with its settings.
void DlgExportTexts::OnOkClick() {
    if (path->GetText().empty()) {
        ShowError("ExportTextsOutputFileEmpty");
        return;
    }
    if (GetFormat() == kRtf || FirstExistingOutput(Normalised(path->GetText())).empty()) {
        Close(1);
        return;
    }
    ShowTextMessageBox(GetBaseContainer(), tr("ExportOutputFileAlreadyExists"), tr("ExportTextsSettingsError"), true,
                       [this](char answer) {
                           if (answer == 1) Close(1);
                       });
}

int32_t DlgExportTexts::GetFormat() const { return formats->GetSelection(); }

std::string DlgExportTexts::GetOutputPath() const { return Normalised(path->GetText()); }

bool DlgExportTexts::IsFileMode(int32_t mode) const { return fileOptions[mode]->IsSelected(); }

void DlgExportTexts::SetFileMode(int32_t mode, bool on) { fileOptions[mode]->SetSelected(on); }

TTesObjRef DlgExportTexts::GetActiveLanguage() const {
    const TObjectVector languages = GameLanguages();
    const int32_t index = activeLanguages->GetSelection();
    return index >= 0 && size_t(index) < languages.size() ? languages[size_t(index)] : TTesObjRef();
}

TTesObjRef DlgExportTexts::GetTranslationLanguage() const {
    const TObjectVector languages = GameLanguages();
    const int32_t index = translationLanguages->GetSelection();
    return index >= 0 && size_t(index) < languages.size() ? languages[size_t(index)] : TTesObjRef();
}

int32_t DlgExportTexts::GetSpeechFilter() const { return speechFilters->GetSelection(); }

wchar_t DlgExportTexts::GetSeparator() const {
    const ComboBoxItem* item = separators->GetSelectedItem();
    // The entries are single ASCII characters, so the first byte is the whole separator. Without a
    // selected entry ';' is used.
    return item && !item->text.empty() ? wchar_t(item->text[0]) : L';';
}

TTesObjRef DlgExportTexts::GetCharacter() const { return ObjectOf(characters); }

TTesObjRef DlgExportTexts::GetDialog() const { return ObjectOf(dialogs); }

// The order matters: the dialog list holds a character's dialogs only after OnCharacterChanged has
// filled it, so the character is selected before the second loop searches for the dialog. An empty
// dialog matches nothing and leaves that list's selection alone.
void DlgExportTexts::PresetFor(const TTesObjRef& character, const TTesObjRef& dialog) {
    formats->Select(kRtf);
    // SetFileMode changes a single button, so the old mode is cleared here before the new one is
    // set.
    SetFileMode(kSingleFile, false);
    SetFileMode(kFilePerCharacter, true);
    for (int32_t i = 0; i < characters->GetCount(); ++i)
        if (characters->GetClientData(i) == character.Get()) characters->Select(i);
    for (int32_t i = 0; i < dialogs->GetCount(); ++i)
        if (!dialog.IsEmpty() && dialogs->GetClientData(i) == dialog.Get()) dialogs->SetSelection(i);
}
