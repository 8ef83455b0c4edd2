#pragma once

// The set-up of a text export: format, output file, one file or a file per
// character or scene, the character and dialog of a recording script, the
// two languages, which texts, and the CSV separator. OK checks the path and
// asks before a file is overwritten (never for RTF); the caller reads the
// controls once the dialog closed with 1. It exports nothing itself.
// UI thread only.

#include "data/store/TTesObjRef.h"
#include "ui/toolkit/Dialog.h"

#include <cstdint>
#include <string>

class Button;
class ComboBox;
class Label;
class RadioButton;
class TextBox;

class DlgExportTexts : public Dialog {
public:
    enum TFormat : int32_t { kPO = 0, kCSV = 1, kHtml = 2, kRtf = 3 };
    enum TFileMode : int32_t { kSingleFile = 0, kFilePerCharacter = 1, kFilePerScene = 2 };

    DlgExportTexts();

    void OnOkClick();
    // The format list's change: enables, the path's extension, row 3.
    void OnFormatChanged();
    void OnCharacterChanged();
    // A path from the save dialog, as browsing takes it; false (with the
    // message shown) for an HTML path named "index.html".
    bool TakeBrowsedPath(const std::string& chosen);

    int32_t GetFormat() const;
    std::string GetOutputPath() const;
    bool IsFileMode(int32_t mode) const;
    void SetFileMode(int32_t mode, bool on);
    TTesObjRef GetActiveLanguage() const;
    TTesObjRef GetTranslationLanguage() const;
    int32_t GetSpeechFilter() const;
    wchar_t GetSeparator() const;
    TTesObjRef GetCharacter() const;
    TTesObjRef GetDialog() const;
    // The command's presets for a character or a dialog.
    void PresetFor(const TTesObjRef& character, const TTesObjRef& dialog);

    ComboBox* GetFormatList() const { return formats; }
    TextBox* GetPathBox() const { return path; }
    RadioButton* GetFileOption(int32_t mode) const { return fileOptions[mode]; }
    ComboBox* GetActiveLanguageList() const { return activeLanguages; }
    ComboBox* GetTranslationLanguageList() const { return translationLanguages; }
    ComboBox* GetSpeechFilterList() const { return speechFilters; }
    ComboBox* GetSeparatorList() const { return separators; }
    ComboBox* GetCharacterList() const { return characters; }
    ComboBox* GetDialogList() const { return dialogs; }
    Label* GetCharacterDialogLabel() const { return characterDialogLabel; }

private:
    void Browse();
    // The first file the export would overwrite, or empty.
    std::string FirstExistingOutput(const std::string& normalised) const;
    void ShowError(const char* key);

    ComboBox* formats = nullptr;
    TextBox* path = nullptr;
    Button* browse = nullptr;
    RadioButton* fileOptions[3] = {};
    ComboBox* activeLanguages = nullptr;
    ComboBox* translationLanguages = nullptr;
    ComboBox* speechFilters = nullptr;
    Label* characterDialogLabel = nullptr;
    ComboBox* characters = nullptr;
    ComboBox* dialogs = nullptr;
    ComboBox* separators = nullptr;
};

// The format's file extension without the dot.
const char* ExportFormatExtension(int32_t format);
// The path with '/' separators and its extension set to the given one
// (appended when it has none).
std::string WithExtension(const std::string& path, const std::string& extension);
