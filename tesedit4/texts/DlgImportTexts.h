#pragma once

// The choice of a PO or CSV file to import and of what to take from it: the
// original language's texts and speech files (a CSV file chosen by browsing
// only) and the translation's. OK checks that a file is named and something
// chosen; the caller imports once the dialog closed with 1. UI thread only.

#include "ui/toolkit/Dialog.h"

#include <string>

class CheckBox;
class TextBox;
class StaticBox;

class DlgImportTexts : public Dialog {
public:
    DlgImportTexts();

    void OnOkClick();
    // A path from the open dialog: written into the path box; the original
    // language's choices follow whether it is a CSV file.
    void TakeBrowsedPath(const std::string& chosen);

    std::string GetPath() const;
    // The original language's choices count for a CSV path only.
    bool SetsOriginalText() const;
    bool SetsOriginalSpeech() const;
    bool SetsTranslatedText() const;
    bool SetsTranslatedSpeech() const;

    TextBox* GetPathBox() const { return path; }
    CheckBox* GetOriginalText() const { return originalText; }
    CheckBox* GetOriginalSpeech() const { return originalSpeech; }
    CheckBox* GetTranslatedText() const { return translatedText; }
    CheckBox* GetTranslatedSpeech() const { return translatedSpeech; }
    bool OriginalChoicesEnabled() const;

private:
    void Browse();
    bool IsCsvPath() const;
    void ShowError(const char* key);

    TextBox* path = nullptr;
    StaticBox* originalBox = nullptr;
    CheckBox* originalText = nullptr;
    CheckBox* originalSpeech = nullptr;
    CheckBox* translatedText = nullptr;
    CheckBox* translatedSpeech = nullptr;
};
