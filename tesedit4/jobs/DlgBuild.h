#pragma once

// The dialog a build is prepared in: the platform list with each player
// package's state (read once, as the dialog opens), the output file, the
// game icon, the chosen platform's settings and the build rules with their
// six "separate file" boxes. It builds nothing itself: Build makes sure the
// platform's package is there (downloading it when needed) and that the
// platform accepts the settings, then closes with 1; Close closes with 0.
// Problems are shown in a message box and leave the dialog open. Its owner
// stores the rules after either result (StoreBuildRules; after Close only
// when the author changed them) and takes the platform, the output path and
// the options on 1. UI thread only.

#include "build/BuildSettings.h"
#include "build/PlatformExporter.h"
#include "data/store/FieldValue.h"
#include "ui/toolkit/DataProvider.h"
#include "ui/toolkit/Dialog.h"
#include "ui/toolkit/ItemStyle.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Bitmap;
class CheckBox;
class Grid;
class ListBox;
class ScrollPane;
class TesPathCtrl;
class TPictureIO;
class TextBox;
class TFreetypeFont;
class TTesObjRef;

struct BuildPlatform {
    const char* name;
    const char* icon;
};

// The platforms by number; ends with a null name.
const BuildPlatform* BuildPlatforms();
// The row's text of a package state and its colour (0xBBGGRR); an empty
// text for a value outside the four states.
const char* PackageStateText(uint32_t state);
int32_t PackageStateColor(uint32_t state);
// Inserts keeping the key order; an equal key has its value replaced.
void StringPairVectorInsertSorted(BuildSettingsList& list, const std::string& key, const std::string& value);

class DlgBuild : public Dialog, public DataProvider {
public:
    static constexpr int32_t kRuleRows = 7;
    static constexpr int32_t kSeparateBoxes = 6;

    DlgBuild();
    ~DlgBuild() override;

    // DataProvider of the platform list.
    uint64_t GetCount(bool) override { return names.size(); }
    const char* GetItemText(int64_t index) override;
    void MoveItem(int64_t, int64_t) override {}
    void SetItemText(int64_t, const std::string&) override {}
    void OnSelectionChanged(const std::vector<uint64_t>& selection) override;
    bool HasCustomDraw() override { return true; }
    void DrawItem(int64_t index, const UiRect& row, ItemStyle& style, bool hovered, bool selected,
                  int32_t textX, int32_t textY, GLCharBuffer& textCache) override;

    void OnPlatformSelected(const std::vector<uint64_t>& selection);
    void OnBrowseOutput();
    void OnClearOutput();
    void OnOKClick();
    void OnPackageChecked(bool available, PlatformExporter* exporter);
    // The rules as the grid holds them, in their stored form.
    TStringList BuildRules() const;
    // The rules into the game's GameBuildRules, by one command of the
    // owner's step, when they differ from the stored ones.
    void StoreBuildRules(const TTesObjRef& game) const;
    // Whether the author changed the rules since the dialog opened.
    bool RulesEdited() const { return !SameRules(BuildRules(), openedRules); }
    static bool SameRules(const TStringList& a, const TStringList& b);
    // The option grid into the options, for the exporter whose rows it shows.
    void StoreOptionRows(PlatformExporter& exporter);

    int32_t GetSelectedPlatform() const { return selectedPlatform; }
    const BuildSettingsList& GetOptions() const { return options; }
    std::string GetOutputPath() const;
    void SetOutputPath(const std::string& path);
    const std::vector<uint32_t>& GetPackageStates() const { return states; }
    const TPictureIO* GetPlatformIcon(size_t platform) const { return icons[platform].get(); }
    Grid* GetOptionGrid() const { return optionGrid; }
    Grid* GetRulesGrid() const { return rulesGrid; }
    CheckBox* GetSeparateBox(int32_t row) const { return separate[size_t(row)]; }
    ListBox* GetPlatformList() const { return platformList; }
    // Whether the list's rows have room for the states beside the names,
    // as its last layout found.
    bool StatesBesideNames() const { return statesBesideNames; }

private:
    std::vector<std::string> names;
    std::vector<uint32_t> states;
    // Parallel to the names; a mark that fails to load stays empty.
    std::vector<std::unique_ptr<TPictureIO>> icons;
    BuildSettingsList options;
    Grid* optionGrid;
    Grid* rulesGrid;
    int32_t selectedPlatform = -1;
    TextBox* outputBox;
    TesPathCtrl* iconControl;
    ListBox* platformList = nullptr;
    ScrollPane* platformPane = nullptr;
    ScrollPane* optionPane = nullptr;
    // The platform list's row skin, for the rows' width before they are drawn.
    ItemStyle rowStyle{"listboxitem"};
    bool statesBesideNames = true;
    std::vector<CheckBox*> separate;
    bool pendingPackage = false;
    TStringList openedRules;

    void CreateControls();
    void FillPlatforms();
    void LoadValues(const TTesObjRef& game);
    void FillRulesGrid(const std::vector<std::string>& stored);
    void AddOptionRows(const BuildSettingDef* table, int32_t& row);
    void ShowProblem(const std::string& text);
    float ListAndOptionsWidth() const;
    float PlatformListWidth(bool statesBeside);
    float OptionGridWidth();
    float PlatformPaneWidth();
    static int32_t WidestText(TFreetypeFont& font, const std::vector<std::string>& texts);
    static void DrawRowText(TFreetypeFont& font, float x, float y, const std::string& text);
    static void DrawIcon(TPictureIO& icon, float x, float y, float size);
};
