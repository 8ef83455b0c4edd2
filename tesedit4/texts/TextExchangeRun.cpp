/*
 * Opens the export and import dialogs and, once one closes with result 1, turns its values into a
 * single exporter or importer call on the open project. The count that comes back, negative for a
 * failure, becomes the text of the closing message box. The run functions read their choices
 * straight from the dialog, so it must still exist while they work; the result callbacks see to
 * that. Between two exports the output path is kept in the editor settings.
 */
#include "texts/TextExchangeRun.h"

#include <memory>

#include "data/schema/GameTables.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "platform/TConfigFile.h"
#include "platform/wxFileName.h"
#include "texts/CmdImportTexts.h"
#include "texts/DlgExportTexts.h"
#include "texts/DlgImportTexts.h"
#include "texts/TextExporterCSV.h"
#include "texts/TextExporterHtml.h"
#include "texts/TextExporterPO.h"
#include "texts/TextExporterRtf.h"
#include "texts/TextImport.h"
#include "texts/TextMessageBox.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/TextBox.h"

namespace {

const wchar_t* const kLastOutputPath = L"Settings/ExportTextsLastOutputPath";

// A translated text is no format string: only its first "%d" takes the number.
std::string WithCount(const char* key, int32_t count) {
    std::string text = tr(key);
    // With 12, "%d texts" becomes "12 texts". A translation without the mark comes back unchanged,
    // and other percent signs are left alone.
    const size_t at = text.find("%d");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(count));
    return text;
}

// RTF is absent because its exporter is called with other arguments; RunTextExport deals with it
// before coming here. Any other unlisted format gives null, which the caller must test.
std::unique_ptr<TextExporter> MakeExporter(int32_t format) {
    switch (format) {
    case DlgExportTexts::kPO:
        return std::make_unique<TextExporterPO>();
    case DlgExportTexts::kCSV:
        return std::make_unique<TextExporterCSV>();
    case DlgExportTexts::kHtml:
        return std::make_unique<TextExporterHtml>();
    default:
        return nullptr;
    }
}

void ShowMessage(BaseContainer& root, const std::string& text, const char* titleKey) {
    ShowTextMessageBox(&root, text, tr(titleKey), false);
}

} // namespace

// The sign is tested first, so a failure never shows a number. Zero is a success and is reported
// as such.
std::string ExportFinishedMessage(int32_t count, int32_t format) {
    if (count < 0) return tr("ExportTextsFinishedWithError");
    std::string text = WithCount("ExportTextsFinished%d", count);
    if (format == DlgExportTexts::kCSV) text += "\n\n" + tr("ExportTextsCSVWarning");
    return text;
}

std::string ImportFinishedMessage(int32_t count) {
    return count < 0 ? tr("ImportTextsFinishedWithError") : WithCount("ImportTextsFinished%d", count);
}

int32_t RunTextExport(const DlgExportTexts& dialog) {
    TTessarline* data = GetTessarline();
    if (!data) return -1;
    const wxString path = wxString::FromStdString(dialog.GetOutputPath());
    // The RTF exporter takes a character, a dialog and the file mode as two flags, but no
    // translation language or separator. It also gets its path with the rtf extension, while the
    // other formats get the path as entered.
    if (dialog.GetFormat() == DlgExportTexts::kRtf) {
        TextExporterRtf rtf;
        // A chosen dialog is handed on only together with a character; without one the exporter
        // gets an empty handle for both.
        const TTesObjRef character = dialog.GetCharacter();
        return rtf.Export(*data, wxString::FromStdString(WithExtension(dialog.GetOutputPath(), "rtf")),
                          dialog.GetActiveLanguage(), character,
                          character.IsEmpty() ? TTesObjRef() : dialog.GetDialog(), dialog.GetSpeechFilter(),
                          dialog.IsFileMode(DlgExportTexts::kFilePerCharacter),
                          dialog.IsFileMode(DlgExportTexts::kFilePerScene));
    }
    std::unique_ptr<TextExporter> exporter = MakeExporter(dialog.GetFormat());
    if (!exporter) return 0;
    // One file per character has no flag of its own: Export falls back to it when both mode flags
    // are false.
    return exporter->Export(*data, path, dialog.GetActiveLanguage(), dialog.GetTranslationLanguage(),
                            dialog.IsFileMode(DlgExportTexts::kSingleFile),
                            dialog.IsFileMode(DlgExportTexts::kFilePerScene), dialog.GetSpeechFilter(),
                            dialog.GetSeparator());
}

int32_t RunTextImport(const DlgImportTexts& dialog) {
    TTessarline* data = GetTessarline();
    if (!data) return -1;
    // The import happens inside the callable, so its changes are made under the command. Project
    // and dialog are captured by reference, so the callable must not be kept beyond this call.
    return RunImportAsCommand(*data, [&] {
        return ImportTexts(*data, wxString::FromStdString(dialog.GetPath()), dialog.SetsOriginalText(),
                           dialog.SetsOriginalSpeech(), dialog.SetsTranslatedText(),
                           dialog.SetsTranslatedSpeech());
    });
}

void OpenExportTextsDialog(BaseContainer& root, const TTesObjRef& object) {
    auto* dialog = new DlgExportTexts;
    // The value -2 stands for no object and matches neither table, so nothing is preset. A
    // character is preset alone, a dialog together with its parent as the character.
    const int32_t table = object.IsEmpty() ? -2 : object.GetRef().tableIndex;
    if (table == eCharacters || table == eDialogs)
        dialog->PresetFor(table == eCharacters ? object : object.GetParent(),
                          table == eDialogs ? object : TTesObjRef());
    TConfigFile* settings = GetEditorSettings();
    wxString last;
    // The remembered path is offered only if it has text and its directory still passes the check;
    // otherwise the box keeps what the dialog put there.
    if (settings && settings->GetString(kLastOutputPath, last) && last.HasText() && PathDirectoryExists(last))
        dialog->GetPathBox()->SetText(last.ToUtf8());
    // Any result but 1 leaves settings and project untouched. The callback holds root by
    // reference, so root must outlive the open dialog.
    dialog->ShowModal(&root, [dialog, &root](char result) {
        if (result != 1) return;
        // Stored before the export runs, so the path is remembered even if the export then fails.
        if (TConfigFile* store = GetEditorSettings())
            store->SetString(kLastOutputPath, wxString::FromStdString(dialog->GetPathBox()->GetText()));
        const int32_t count = RunTextExport(*dialog);
        ShowMessage(root, ExportFinishedMessage(count, dialog->GetFormat()), "ExportTextsTitle");
    });
}

void OpenImportTextsDialog(BaseContainer& root) {
    auto* dialog = new DlgImportTexts;
    dialog->ShowModal(&root, [dialog, &root](char result) {
        if (result != 1) return;
        ShowMessage(root, ImportFinishedMessage(RunTextImport(*dialog)), "ImportTextsTitle");
    });
}
