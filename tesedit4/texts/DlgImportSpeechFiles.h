#pragma once

// The set-up of the speech-file import: the folder to scan, the target and
// reference languages, where the id stands in the names, how the created
// files are named and placed, and a preview of one made-up file. OK starts
// the import behind a progress dialog and may be pressed again; Cancel closes.
// UI thread only, except the scan, which runs on the progress dialog's worker.

#include "data/store/TTesObjRef.h"
#include "texts/SpeechImport.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Dialog.h"

#include <memory>
#include <string>

class Button;
class CheckBox;
class ComboBox;
class Label;
class RadioButton;
class TextBox;

class DlgImportSpeechFiles : public Dialog {
public:
    DlgImportSpeechFiles();
    ~DlgImportSpeechFiles() override;

    void CreateControls();
    void OnOkClick();
    void UpdatePreview();
    void BrowseImportDirectory();
    void BrowseTargetDirectory();
    // A folder named by the chooser: checked and, when it can be stored
    // relative to the project, put into the target box; false (said in a
    // box) for one outside it or before the project is saved.
    bool TakeTargetDirectory(const std::string& chosen);
    // The typed target folder the same way; true when none is used.
    bool TakeTypedTargetDirectory();
    // The choices as they stand; the job works on this copy.
    TSpeechImportChoices GetChoices() const;
    // The scan on the worker, then its hand-over to the UI thread of the
    // root the life names: the entries written there, and the summary.
    void RunImport(const TSpeechImportChoices& choices, const std::shared_ptr<BaseContainer::TLife>& life);

    TextBox* GetImportDirectoryBox() const { return importDirectory; }
    Button* GetImportBrowseButton() const { return importBrowse; }
    CheckBox* GetSubdirectoriesBox() const { return subdirectories; }
    ComboBox* GetTargetLanguageBox() const { return targetLanguage; }
    RadioButton* GetIdAtBeginning() const { return idAtBeginning; }
    RadioButton* GetIdAtEnd() const { return idAtEnd; }
    RadioButton* GetKeepName() const { return keepName; }
    RadioButton* GetReferenceName() const { return referenceName; }
    ComboBox* GetNameReferenceBox() const { return nameReference; }
    TextBox* GetPrefixBox() const { return prefix; }
    TextBox* GetSuffixBox() const { return suffix; }
    RadioButton* GetKeepDirectory() const { return keepDirectory; }
    RadioButton* GetTargetDirectoryOption() const { return targetDirectoryOption; }
    RadioButton* GetReferenceDirectory() const { return referenceDirectory; }
    TextBox* GetTargetDirectoryBox() const { return targetDirectory; }
    ComboBox* GetDirectoryReferenceBox() const { return directoryReference; }
    TextBox* GetReplaceDirectoryBox() const { return replaceDirectory; }
    TextBox* GetReplacementBox() const { return replacement; }
    const TTesObjRef& GetSampleText() const { return sampleText; }
    std::string GetSampleFileLabel() const;
    std::string GetExistingCaption() const;
    std::string GetExistingPath() const;
    std::string GetCreatedCaption() const;
    std::string GetCreatedPath() const;

private:
    void BuildLayout();
    void FillLanguages();
    void ConnectControls();
    void PickSampleText();
    void ChooseOption(RadioButton* const* group, int32_t count, RadioButton* chosen);
    void UpdateEnabled();
    void ShowSettingsError(const char* key, Component* focus);
    void StoreImportDirectory();

    TTesObjRef sampleText;
    TextBox* importDirectory = nullptr;
    Button* importBrowse = nullptr;
    CheckBox* subdirectories = nullptr;
    ComboBox* targetLanguage = nullptr;
    RadioButton* idAtBeginning = nullptr;
    RadioButton* idAtEnd = nullptr;
    RadioButton* keepName = nullptr;
    RadioButton* referenceName = nullptr;
    ComboBox* nameReference = nullptr;
    TextBox* prefix = nullptr;
    TextBox* suffix = nullptr;
    RadioButton* keepDirectory = nullptr;
    RadioButton* targetDirectoryOption = nullptr;
    RadioButton* referenceDirectory = nullptr;
    TextBox* targetDirectory = nullptr;
    Button* targetBrowse = nullptr;
    ComboBox* directoryReference = nullptr;
    TextBox* replaceDirectory = nullptr;
    TextBox* replacement = nullptr;
    Label* sampleFile = nullptr;
    Label* existingCaption = nullptr;
    Label* existingPath = nullptr;
    Label* createdCaption = nullptr;
    Label* createdPath = nullptr;
    // Cleared by the destructor: a job's late hand-over must not reach a
    // dialog that is gone.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// Extras > "ImportSpeechFiles..." over the main window's root.
void OnMImportSpeechFilesClick(BaseContainer& root);
