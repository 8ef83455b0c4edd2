/*
 * Edits the editor's options in five tabbed pages and writes them to the settings on OK. The page
 * builders register their controls by key in maps, and LoadControls and CollectValues move values
 * between an OptionValues and those controls through the same keys. CreateControls must therefore
 * build the pages first, then fill the languages, then load the values. The interface language
 * goes its own way: SetSelectedLanguage switches it at once, while `languageFile` holds the file
 * name until ApplySettings stores it with the rest.
 */
#include "application_dialogs/DlgOptions.h"

#include "application/GuiLanguageTable.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorOptions.h"
#include "platform/Log.h"
#include "platform/TConfigFile.h"
#include "text/TextLanguages.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/ColorPicker.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/Spinner.h"
#include "ui/toolkit/StringVecDataProvider.h"
#include "ui/toolkit/UiScale.h"
#include "window/DockManager.h"
#include "workspaces/FastLayout.h"

namespace {

constexpr const char* kPagesLayout = "?1,2,3,5,6]}";

// Makes a page with a vertical sizer and hands that sizer back through `column`, so the caller can
// add its controls directly.
Container* Page(AlignSizer*& column) {
    auto* page = new Container("");
    column = new AlignSizer(1);
    page->SetSizer(column);
    return page;
}

Label* Text(const std::string& key, bool wrap = false) {
    auto* label = new Label(TranslateText(key));
    if (wrap) label->SetWordWrap();
    return label;
}

// An unknown key gives null instead of adding an entry to the map, which operator[] would do.
template <typename T> T* Find(const std::map<std::string, T*>& controls, const std::string& key) {
    auto found = controls.find(key);
    return found != controls.end() ? found->second : nullptr;
}

} // namespace

DlgOptions::DlgOptions() : Dialog("") {
    CreateControls();
}

DlgOptions::~DlgOptions() = default;

// These four lookups return null for a key that no page has added. LoadControls and CollectValues
// use the result without a test, so a key they name must be registered by one of the page
// builders, spelt the same.
CheckBox* DlgOptions::Check(const std::string& key) const { return Find(checks, key); }
RadioButton* DlgOptions::Radio(const std::string& key) const { return Find(radios, key); }
Spinner* DlgOptions::Spin(const std::string& key) const { return Find(spinners, key); }
ColorPicker* DlgOptions::Picker(const std::string& key) const { return Find(pickers, key); }

// The key serves twice, as the translation key of the caption and as the name in the map. It must
// be unique among the check boxes: a second box under the same key would take the first one's
// place in the map.
CheckBox* DlgOptions::AddCheck(const std::string& key, const char* tooltip) {
    auto* box = new CheckBox(TranslateText(key));
    if (tooltip != nullptr) box->SetTooltip(TranslateText(tooltip));
    checks[key] = box;
    return box;
}

// `group` lists the keys of all buttons that exclude each other, this one included. The handler
// holds its own copy of the list and looks the buttons up when it runs, so a button may name
// others that are added after it.
RadioButton* DlgOptions::AddRadio(const std::string& key, std::vector<std::string> group) {
    auto* button = new RadioButton(TranslateText(key));
    // A radio button turns itself on; the others of its group go off.
    button->selectHandlers.push_back([this, key, group](bool on) {
        // Calls for a button going off end here, so switching off the rest of the group cannot
        // start a chain of further changes.
        if (!on) return;
        for (const std::string& other : group)
            if (other != key && Radio(other) != nullptr) Radio(other)->SetSelected(false);
    });
    radios[key] = button;
    return button;
}

// The spinner starts at its lower limit; LoadControls sets the real value once all pages exist.
Spinner* DlgOptions::AddSpinner(const std::string& key, int32_t low, int32_t high) {
    auto* spinner = new Spinner(low, high, low);
    spinners[key] = spinner;
    return spinner;
}

ColorPicker* DlgOptions::AddPicker(const std::string& key) {
    auto* picker = new ColorPicker;
    pickers[key] = picker;
    return picker;
}

// Creates the list, its data provider and the active-language label, which FillGuiLanguages fills
// later; until then the label shows "-".
Container* DlgOptions::LanguagePage() {
    auto* page = new Container("");
    auto* row = new AlignSizer(0);
    page->SetSizer(row);
    auto* left = new AlignSizer(1);
    row->AddSizer(left, -1, 1);
    left->Add(Text("GuiLanguages"), -1, 0);
    languages = new StringVecDataProvider;
    languageList = new ListBox(languages);
    languageList->AddHandler(kEventDoubleClick, [this](Event*) {
        // A double click with no row selected returns false and changes nothing. The button below
        // is tied to the same condition, so both ways need a selected row.
        if (languageList->GetSelection() < 0) return false;
        SetSelectedLanguage();
        return true;
    });
    left->Add(new ScrollPane(languageList));
    auto* set = new Button(TranslateText("SetLanguage"));
    set->SetTooltip(TranslateText("SetLanguageTip"));
    set->enableCondition = [this] { return languageList->GetSelection() >= 0; };
    set->clickHandlers.push_back([this] { SetSelectedLanguage(); });
    left->Add(set, -1, 0);
    auto* right = new AlignSizer(1);
    row->AddSizer(right, -1, 1);
    right->Add(Text("ActiveGuiLanguage"), -1, 0);
    activeLanguage = new Label("-");
    right->Add(activeLanguage, -1, 0);
    return page;
}

Container* DlgOptions::DisplayPage() {
    AlignSizer* column = nullptr;
    Container* page = Page(column);
    column->Add(Text("NoteEditorProperties", true), -1, 0);
    column->Add(AddCheck("AutoZoomPaintBox"), -1, 0);
    column->Add(AddCheck("ShowActionPartSelector"), -1, 0);
    column->Add(AddCheck("ShowSelectionLabel", "ShowSelectionLabelTip"), -1, 0);
    column->Add(AddCheck("ShowVolumesInPercent"), -1, 0);
    return page;
}

Container* DlgOptions::SettingsPage() {
    AlignSizer* column = nullptr;
    Container* page = Page(column);
    column->Add(Text("ZoomStepSizeDesc", true), -1, 0);
    auto* grid = new GridSizer;
    column->AddSizer(grid, -1, 0);
    // Both buttons get the same group list, which is what makes them exclude each other.
    const std::vector<std::string> zoom = {"ZoomStepSizeDouble", "ZoomStepSizeBy"};
    grid->AddAt(AddRadio("ZoomStepSizeDouble", zoom), 0, 0);
    grid->AddAt(AddRadio("ZoomStepSizeBy", zoom), 1, 0);
    Spinner* zoomSpinner = AddSpinner("ZoomStepSize", 1, 100);
    // The step counts only when zooming by a step, so the spinner is enabled by that radio button.
    // Its key is registered just above, before this condition can run.
    zoomSpinner->enabledWhen = [this] { return Radio("ZoomStepSizeBy")->IsSelected(); };
    grid->AddAt(zoomSpinner, 1, 1);
    grid->AddAt(Text("ScrollStepSize"), 2, 0);
    grid->AddAt(AddSpinner("ScrollStepSize", 1, 100), 2, 1);
    grid->AddAt(Text("DirectionStepSize"), 3, 0);
    grid->AddAt(AddSpinner("DirectionStepSize", 1, 100), 3, 1);
    column->Add(AddCheck("AutoSetObjectCenter", "AutoSetObjectCenterTip"), -1, 0);
    column->Add(AddCheck("AutoCreateTextActionPart", "AutoCreateTextActionPartTip"), -1, 0);
    column->Add(AddCheck("ShowPathAsToolTip", "ShowPathAsToolTipTip"), -1, 0);
    column->Add(AddCheck("AskDelete"), -1, 0);
    column->Add(AddCheck("ActivateDebug", "ActivateDebugTip"), -1, 0);
    auto* dpiRow = new AlignSizer(0);
    column->AddSizer(dpiRow, -1, 0);
    dpiRow->Add(AddCheck("OverrideDPI"), -1, 0);
    Spinner* dpi = AddSpinner("DPI", 100, 400);
    // The spinner holds hundredths: its limits 100 and 400 appear as 1.00 and 4.00, and a stored
    // 125 appears as 1.25.
    dpi->SetDecimals(2);
    dpiRow->Add(dpi, -1, 0);
    auto* pauseRow = new AlignSizer(0);
    column->AddSizer(pauseRow, -1, 0);
    pauseRow->Add(Text("DefaultPause"), -1, 0);
    pauseRow->Add(AddSpinner("DefaultPause", 0, 10000), -1, 0);
    return page;
}

Container* DlgOptions::ColoursPage() {
    AlignSizer* column = nullptr;
    Container* page = Page(column);
    column->Add(Text("ActiveColors"), -1, 0);
    column->Add(Text("ActiveColorsDesc", true), -1, 0);
    auto* active = new GridSizer;
    column->AddSizer(active, -1, 0);
    active->AddAt(Text("Color1"), 0, 0);
    // Both colour groups use the captions "Color1" and "Color2", so the pickers need keys of their
    // own to stay apart in the map.
    active->AddAt(AddPicker("ActiveColor1"), 0, 1);
    active->AddAt(Text("Color2"), 0, 2);
    active->AddAt(AddPicker("ActiveColor2"), 0, 3);
    active->AddAt(Text("ColorPoint"), 1, 0);
    active->AddAt(AddPicker("PointColor"), 1, 1);
    column->Add(Text("InactiveColors"), -1, 0);
    column->Add(Text("InactiveColorsDesc", true), -1, 0);
    auto* inactive = new GridSizer;
    column->AddSizer(inactive, -1, 0);
    inactive->AddAt(Text("Color1"), 0, 0);
    inactive->AddAt(AddPicker("InactiveColor1"), 0, 1);
    inactive->AddAt(Text("Color2"), 0, 2);
    inactive->AddAt(AddPicker("InactiveColor2"), 0, 3);
    return page;
}

Container* DlgOptions::PlayerPage() {
    AlignSizer* column = nullptr;
    Container* page = Page(column);
    column->Add(Text("PlayerOptionsDesc", true), -1, 0);
    column->Add(AddCheck("PlayerFullscreen"), -1, 0);
    column->Add(AddCheck("PlayerNoSound"), -1, 0);
    column->Add(AddCheck("PlayerNoVideos"), -1, 0);
    auto* row = new AlignSizer(0);
    column->AddSizer(row, -1, 0);
    row->Add(Text("PlayerLogLevel"), -1, 0);
    // The list is both the loop's source and each button's group, so a level added here joins the
    // row and the exclusion together. LoadControls and CollectValues name the levels one by one
    // and need the new one too.
    const std::vector<std::string> levels = {"PlayerLogLevelError", "PlayerLogLevelWarning", "PlayerLogLevelInfo"};
    for (const std::string& level : levels)
        row->Add(AddRadio(level, levels), -1, 0);
    return page;
}

void DlgOptions::CreateControls() {
    SetTitle(TranslateText("OptionsTitle"));
    auto* column = new AlignSizer(1);
    SetSizer(column);
    auto* manager = new DockManager;
    // Building the pages as arguments of these calls also fills the control maps that LoadControls
    // needs further down.
    manager->RegisterWindow("1", TranslateText("TabOptionsGuiLanguage"), LanguagePage());
    manager->RegisterWindow("2", TranslateText("TabOptionsDisplay"), DisplayPage());
    manager->RegisterWindow("3", TranslateText("TabOptionsSettings"), SettingsPage());
    manager->RegisterWindow("5", TranslateText("TabOptionsColors"), ColoursPage());
    manager->RegisterWindow("6", TranslateText("TabOptionsPlayer"), PlayerPage());
    manager->RestoreLayout(FastLayout(kPagesLayout, false));
    column->Add(manager);
    auto* buttons = new AlignSizer(0);
    column->AddSizer(buttons, -1, 0);
    auto* ok = new Button(TranslateText("OK"));
    // The values are collected and written before the dialog closes. Cancel skips that step and
    // only closes with 0.
    ok->clickHandlers.push_back([this] {
        ApplySettings();
        Close(1);
    });
    buttons->Add(ok, -1, 0);
    auto* cancel = new Button(TranslateText("Cancel"));
    cancel->clickHandlers.push_back([this] { Close(0); });
    buttons->Add(cancel, -1, 0);
    // Needs the list and label from LanguagePage. It also sets `languageFile`, which CollectValues
    // later hands on, so it has to run even if the user never opens that tab.
    FillGuiLanguages();
    // An empty configuration stands in when the editor has no settings, so the controls are still
    // loaded through ReadOptionValues. It is static and thus parsed once, however often the dialog
    // is opened.
    static const TConfigFile kNoSettings = TConfigFile::ParseText("", 0, false);
    const TConfigFile* settings = GetEditorSettings();
    LoadControls(ReadOptionValues(settings != nullptr ? *settings : kNoSettings, UiScale()));
    width = 700 * UiScale();
    height = 560 * UiScale();
}

// The counterpart of CollectValues: an option added to one must be added to the other, or it is
// shown but not stored, or stored without having been shown.
void DlgOptions::LoadControls(const OptionValues& values) {
    const TEditorOptions& o = values.cached;
    // Pairs each check box key with its value. Some values live in the cached editor options and
    // others directly in OptionValues, and CollectValues splits them the same way.
    const std::pair<const char*, bool> boxes[] = {
        {"AutoZoomPaintBox", o.AutoZoomPaintBox},
        {"ShowActionPartSelector", o.ShowActionPartSelector},
        {"ShowSelectionLabel", values.ShowSelectionLabel},
        {"ShowVolumesInPercent", o.ShowVolumesInPercent},
        {"AutoSetObjectCenter", o.AutoSetObjectCenter},
        {"AutoCreateTextActionPart", o.AutoCreateTextActionPart},
        {"ShowPathAsToolTip", o.ShowPathAsToolTip},
        {"AskDelete", o.AskDelete},
        {"ActivateDebug", values.Debug},
        {"OverrideDPI", values.OverrideDpi},
        {"PlayerFullscreen", values.PlayerFullscreen},
        {"PlayerNoSound", values.PlayerNoSound},
        {"PlayerNoVideos", values.PlayerNoVideos},
    };
    for (const auto& [key, on] : boxes)
        Check(key)->checked = on;
    Radio("ZoomStepSizeDouble")->SetSelected(o.ZoomStepSizeDouble);
    // Set as the opposite of the first button, so exactly one of the two is meant to be on after
    // loading.
    Radio("ZoomStepSizeBy")->SetSelected(!o.ZoomStepSizeDouble);
    Spin("ZoomStepSize")->SetValue(o.ZoomStepSize);
    Spin("ScrollStepSize")->SetValue(o.ScrollStepSize);
    Spin("DirectionStepSize")->SetValue(o.DirectionStepSize);
    Spin("DPI")->SetValue(values.DpiHundredths);
    Spin("DefaultPause")->SetValue(values.DefaultPause);
    Picker("ActiveColor1")->SetColor(o.ActiveColor1);
    Picker("ActiveColor2")->SetColor(o.ActiveColor2);
    Picker("PointColor")->SetColor(o.PointColor);
    Picker("InactiveColor1")->SetColor(o.InactiveColor1);
    Picker("InactiveColor2")->SetColor(o.InactiveColor2);
    // Any other level, such as kNone, leaves all three buttons off, and CollectValues turns that
    // state back into kNone.
    Radio("PlayerLogLevelError")->SetSelected(values.LogLevel == PlayerLogLevel::kError);
    Radio("PlayerLogLevelWarning")->SetSelected(values.LogLevel == PlayerLogLevel::kWarning);
    Radio("PlayerLogLevelInfo")->SetSelected(values.LogLevel == PlayerLogLevel::kInfo);
}

OptionValues DlgOptions::CollectValues() const {
    OptionValues values;
    TEditorOptions& o = values.cached;
    o.AutoZoomPaintBox = Check("AutoZoomPaintBox")->checked;
    o.ShowActionPartSelector = Check("ShowActionPartSelector")->checked;
    values.ShowSelectionLabel = Check("ShowSelectionLabel")->checked;
    o.ShowVolumesInPercent = Check("ShowVolumesInPercent")->checked;
    o.ZoomStepSizeDouble = Radio("ZoomStepSizeDouble")->IsSelected();
    // Read even while the spinner is disabled, so a chosen step is kept when zooming by doubling
    // is selected.
    o.ZoomStepSize = Spin("ZoomStepSize")->GetValue();
    o.ScrollStepSize = Spin("ScrollStepSize")->GetValue();
    o.DirectionStepSize = Spin("DirectionStepSize")->GetValue();
    o.AutoSetObjectCenter = Check("AutoSetObjectCenter")->checked;
    o.AutoCreateTextActionPart = Check("AutoCreateTextActionPart")->checked;
    o.ShowPathAsToolTip = Check("ShowPathAsToolTip")->checked;
    o.AskDelete = Check("AskDelete")->checked;
    values.Debug = Check("ActivateDebug")->checked;
    values.OverrideDpi = Check("OverrideDPI")->checked;
    values.DpiHundredths = Spin("DPI")->GetValue();
    values.DefaultPause = Spin("DefaultPause")->GetValue();
    o.ActiveColor1 = Picker("ActiveColor1")->GetColor();
    o.ActiveColor2 = Picker("ActiveColor2")->GetColor();
    o.PointColor = Picker("PointColor")->GetColor();
    o.InactiveColor1 = Picker("InactiveColor1")->GetColor();
    o.InactiveColor2 = Picker("InactiveColor2")->GetColor();
    values.PlayerFullscreen = Check("PlayerFullscreen")->checked;
    values.PlayerNoSound = Check("PlayerNoSound")->checked;
    values.PlayerNoVideos = Check("PlayerNoVideos")->checked;
    // The buttons are asked in the order error, warning, info, and the first one found on decides.
    values.LogLevel = Radio("PlayerLogLevelError")->IsSelected()     ? PlayerLogLevel::kError
                      : Radio("PlayerLogLevelWarning")->IsSelected() ? PlayerLogLevel::kWarning
                      : Radio("PlayerLogLevelInfo")->IsSelected()    ? PlayerLogLevel::kInfo
                                                                     : PlayerLogLevel::kNone;
    // Comes from the member and not from the list's selection: a row that was selected but never
    // set does not change the stored language.
    values.LanguageFile = languageFile;
    return values;
}

void DlgOptions::ApplySettings() {
    TConfigFile* settings = GetEditorSettings();
    // Without settings nothing is stored, and OK still closes the dialog with 1.
    if (settings == nullptr) return;
    WriteOptionValues(*settings, CollectValues(), EditorSettings());
}

// Lists the languages found for the editor's xml folder and marks the stored one as active. If no
// listed file has the stored name, the label reads "English" while `languageFile` keeps that name.
void DlgOptions::FillGuiLanguages() {
    std::string active = "English";
    languageFile = L"language.2.english.xml";
    if (const TConfigFile* settings = GetEditorSettings())
        settings->GetString(L"General/LanguageFile", languageFile, L"language.2.english.xml");
    languageFiles.clear();
    std::vector<std::string> names;
    for (const GuiLanguage& language : ListGuiLanguages(EditorFilePath(L"xml"))) {
        // languageFiles and names grow together, so a row number in the list is also the index of
        // its file; SetSelectedLanguage depends on that.
        languageFiles.push_back(language.file);
        names.push_back(language.display);
        if (language.file == languageFile.ToUtf8()) active = language.display;
    }
    languages->SetItems(names);
    languageList->ClearSelection();
    activeLanguage->SetText(active);
}

void DlgOptions::SetSelectedLanguage() {
    const int64_t n = languageList->GetSelection();
    // The row has to exist in both parallel lists before either is indexed. No selection, a
    // negative number, ends here as well.
    if (n < 0 || size_t(n) >= languageFiles.size() || size_t(n) >= languages->GetItems().size()) return;
    const std::string file = languageFiles[size_t(n)];
    const std::string display = languages->GetItems()[size_t(n)];
    const std::string path = (EditorFilePath(L"xml/") + wxString::FromStdString(file)).ToUtf8();
    // A failed load returns before the label and `languageFile` change, so OK then still stores
    // the previous language.
    if (!LoadLanguageFile(path.c_str())) {
        if (GetLogLevel() >= 0)
            Log(0, L"Can't set '%ls' as active language", wxString::FromStdString(display).wc_str());
        return;
    }
    // These calls hand over texts translated anew after the load, since the class names, dialog
    // buttons and comment label would otherwise keep the strings set for the earlier language.
    TranslateInterfaceClassNames();
    SetDialogButtonTexts(TranslateText("#OK"), TranslateText("#ButtonYes"), TranslateText("#ButtonNo"));
    activeLanguage->SetText(display);
    SetCommentSetEntryLabel(wxString::FromStdString(TranslateText("CommentSetEntry")));
    // Only remembered here; the name reaches the settings when OK runs ApplySettings.
    languageFile = wxString::FromStdString(file);
}
