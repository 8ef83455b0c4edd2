#pragma once

// The editor's options on five tabbed pages (GUI language, display,
// settings, colours, player). OK writes every setting and updates the
// cache; Cancel writes nothing. A language switch takes effect at once for
// the running editor, but only OK stores it. UI thread only.

#include "application_dialogs/OptionSettings.h"
#include "ui/toolkit/Dialog.h"

#include <map>
#include <string>
#include <vector>

class CheckBox;
class ColorPicker;
class Container;
class Label;
class ListBox;
class RadioButton;
class Spinner;
class StringVecDataProvider;

class DlgOptions : public Dialog {
public:
    DlgOptions();
    ~DlgOptions() override;

    // Writes every setting in order and updates EditorSettings().
    void ApplySettings();
    void FillGuiLanguages();
    void SetSelectedLanguage();

    const wxString& GetCurrentLanguageFile() const { return languageFile; }
    const std::vector<std::string>& GetLanguageFiles() const { return languageFiles; }
    ListBox* GetLanguageList() const { return languageList; }
    Label* GetActiveLanguageLabel() const { return activeLanguage; }
    // A check box, radio button, spinner or picker by its key ("AskDelete").
    CheckBox* Check(const std::string& key) const;
    RadioButton* Radio(const std::string& key) const;
    Spinner* Spin(const std::string& key) const;
    ColorPicker* Picker(const std::string& key) const;
    // The values the controls hold now.
    OptionValues CollectValues() const;

private:
    wxString languageFile;
    std::vector<std::string> languageFiles;
    StringVecDataProvider* languages = nullptr;
    ListBox* languageList = nullptr;
    Label* activeLanguage = nullptr;
    std::map<std::string, CheckBox*> checks;
    std::map<std::string, RadioButton*> radios;
    std::map<std::string, Spinner*> spinners;
    std::map<std::string, ColorPicker*> pickers;

    void CreateControls();
    Container* LanguagePage();
    Container* DisplayPage();
    Container* SettingsPage();
    Container* ColoursPage();
    Container* PlayerPage();
    CheckBox* AddCheck(const std::string& key, const char* tooltip = nullptr);
    RadioButton* AddRadio(const std::string& key, std::vector<std::string> group);
    Spinner* AddSpinner(const std::string& key, int32_t low, int32_t high);
    ColorPicker* AddPicker(const std::string& key);
    void LoadControls(const OptionValues& values);
};
