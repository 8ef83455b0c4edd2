/*
 * Shows the platforms with the state of their packages, the settings of the chosen one and the
 * rules for separate files, and closes with 1 once the package is there and the settings pass. The
 * constructor makes the controls first, then fills them from the game object. Edited settings move
 * from the grid into the option list when another platform is picked and again on the build click.
 * That click then waits for the package callback, which either shows a problem or closes. Laying
 * out the two panes also decides where drawing puts the package states.
 */
#include "jobs/DlgBuild.h"

#include "application/EditorUiScale.h"
#include "build/GameBuild.h"
#include "build/exporters/PlatformExporterFactory.h"
#include "data/schema/GameXmlIds.h"
#include "data/store/TTesObjRef.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/ValueWriters.h"
#include "fieldcontrols/TesPathCtrl.h"
#include "filedialog/FileDialog.h"
#include "platform/Log.h"
#include "platform/wxFileName.h"
#include "render/pictures/TPictureIO.h"
#include "render/renderer/TRenderer.h"
#include "text/TFreetypeFont.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/Bitmap.h"
#include "ui/toolkit/Buttons.h"
#include "ui/toolkit/CssContainer.h"
#include "ui/toolkit/EmptySpace.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/ItemStyle.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ListBox.h"
#include "ui/toolkit/ScrollBar.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/TextBox.h"
#include "ui/toolkit/UiScale.h"
#include "window/DockManager.h"
#include "window/Grid.h"
#include "workspaces/FastLayout.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace {

// The position is the platform number given to CreatePlatformExporter, so the order must match the
// factory's: Android is 3. Loops stop at the null name, which has to stay last.
const BuildPlatform kPlatforms[] = {
    {"Windows", "windows.png"},
    {"Mac", "mac.png"},
    {"Linux", "linux.png"},
    {"Android", "android.png"},
    {"Android Project", "android.png"},
    {"iOS", "ios.png"},
    {"HTML5", "html5.png"},
    {"TesFiles", "tes.png"},
    {nullptr, nullptr},
};

// Box i is tied to row i of the rules grid, so this order must follow the first entries of
// DefaultBuildRules.
const char* const kSeparateKeys[DlgBuild::kSeparateBoxes] = {
    "#ExportVideosSeparate",     "#ExportLanguagesSeparate",  "#ExportScenesSeparate",
    "#ExportCharactersSeparate", "#ExportInterfacesSeparate", "#ExportCompVideosSeparate",
};

constexpr float kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
constexpr float kIconSize = 40;
// Between the widest platform name and the package states.
constexpr float kNameGap = 20;
// Between the buttons, above the dock and before the "separate file" boxes.
constexpr float kButtonGap = 8;
constexpr float kRowGap = 6;
constexpr float kBoxIndent = 2;

// The rule with this path has a fixed pattern and no check: FillRulesGrid shows it read-only and
// BuildRules writes it as switched on.
constexpr const char* kGamePath = "\\eGame";
constexpr const char* kGamePattern = "<Main.tes>";

// Red goes in the lowest byte: Rgb(255, 102, 102) is 0x6666FF. The parts are not clamped, so each
// must be 0 to 255.
int32_t Rgb(int32_t red, int32_t green, int32_t blue) {
    return red | (green << 8) | (blue << 16);
}

// The path and the pattern of a rule; the pattern is empty without a ";".
bool SplitRule(const std::string& rule, std::string& path, std::string& pattern) {
    // Cuts at the first ";", so a later one stays in the pattern: "A;b;c" gives "A" and "b;c".
    // Without a ";" the whole rule is the path and the result is false.
    const size_t cut = rule.find(';');
    path = rule.substr(0, cut);
    pattern = cut == std::string::npos ? "" : rule.substr(cut + 1);
    return cut != std::string::npos;
}

// The game file's box in the dialog's 800 pixels (unscaled), beside its
// caption and its two buttons.
constexpr float kOutputWidth = 600;

// Adds a sizer to the column and returns it for the caller to fill; the column is what holds it in
// the layout.
AlignSizer* BuildDialogRow(AlignSizer* column, int32_t priority = 0) {
    auto* row = new AlignSizer(0);
    column->AddSizer(row, -1, priority);
    return row;
}

std::string ClearIcon() {
    return SkinImagePath() + (UiScale() == 1.0f ? "toolbar/clear.png" : "toolbar/clear.svg");
}

// A pane of the platforms row, as wide as the dialog decides each time the
// row is laid out: the row shares its width out only among items without a
// width of their own.
class SizedPane : public ScrollPane {
public:
    // The callback is kept for the pane's lifetime, so whatever it captures must live as long as
    // the pane.
    SizedPane(Component* child, std::function<float()> widthNow)
        : ScrollPane(child), widthNow(std::move(widthNow)) {}

    // The width is set after the base's layout, so the callback's answer is the one that stands
    // for the row. It is asked anew each time, since the scale, the dialog's width or the option
    // rows may have changed.
    void Layout() override {
        ScrollPane::Layout();
        minSize.width = widthNow();
    }

private:
    std::function<float()> widthNow;
};

} // namespace

const BuildPlatform* BuildPlatforms() {
    return kPlatforms;
}

// An unknown state gives an empty text, never null, because callers put the result straight into a
// std::string.
const char* PackageStateText(uint32_t state) {
    switch (state) {
    case PackageNotAvailable:
        return "not available on server";
    case PackageWillDownload:
        return "will be downloaded";
    case PackageOutOfDate:
        return "out of date";
    case PackageAvailable:
        return "locally available";
    default:
        return "";
    }
}

// The -1 for an unknown state becomes 0xFFFFFFFF when DrawItem casts it; the text drawn with it is
// empty then.
int32_t PackageStateColor(uint32_t state) {
    switch (state) {
    case PackageNotAvailable:
        return Rgb(255, 102, 102);
    case PackageWillDownload:
    case PackageOutOfDate:
        return Rgb(255, 255, 102);
    case PackageAvailable:
        return Rgb(102, 255, 102);
    default:
        return -1;
    }
}

// The list must already be sorted by key, since the place is found by binary search. A key that
// exists has its value replaced, a new one goes in where the order holds: "b" into "a", "c" lands
// between them.
void StringPairVectorInsertSorted(BuildSettingsList& list, const std::string& key, const std::string& value) {
    const auto at = std::lower_bound(list.begin(), list.end(), key,
                                     [](const auto& pair, const std::string& k) { return pair.first < k; });
    if (at != list.end() && at->first == key) {
        at->second = value;
        return;
    }
    list.insert(at, {key, value});
}

DlgBuild::DlgBuild()
    : Dialog(tr("BuildTitle")), optionGrid(new Grid), rulesGrid(new Grid), outputBox(new TextBox),
      iconControl(new TesPathCtrl(0)) {
    // The controls come first: filling the rules grid needs the separate boxes to exist. Without
    // an open project the fields and the rules grid stay empty.
    CreateControls();
    TTessarline* data = GetTessarline();
    if (data != nullptr) LoadValues(data->GetGameObject());
}

DlgBuild::~DlgBuild() {
    // The list holds a bare pointer to this dialog as its provider, so it is told to drop it
    // before the dialog's members go.
    if (platformList != nullptr) platformList->ForgetProvider(this);
}

void DlgBuild::CreateControls() {
    const float scale = UiScale();
    SetRectScaled(60, 60, 800, 700);
    auto* column = new AlignSizer(1);
    SetSizer(column);

    AlignSizer* output = BuildDialogRow(column);
    auto* outputLabel = new Label(tr("OutputBuildFile"));
    outputLabel->SetTooltip(tr("OutputBuildFileTip"));
    output->Add(outputLabel, -1, 0);
    // The path is not typed here: it changes through the browse and clear buttons or
    // SetOutputPath.
    outputBox->Disable();
    // Most of the row for the game file, its buttons after it: a short box
    // cut the path under the first of them. The box scales its width.
    outputBox->SetPreferredWidth(int32_t(kOutputWidth));
    output->Add(outputBox);
    auto* browse = new Bitmap(SkinImagePath() + "toolbar/open.png", "");
    browse->SetTooltip(tr("BrowsePath"));
    browse->clickHandlers.push_back([this] { OnBrowseOutput(); });
    output->Add(browse, -1, 0);
    auto* clear = new Bitmap(ClearIcon(), "");
    clear->SetTooltip(tr("ClearPath"));
    clear->clickHandlers.push_back([this] { OnClearOutput(); });
    output->Add(clear, -1, 0);

    AlignSizer* icon = BuildDialogRow(column);
    icon->Add(new Label(tr("#VGameIconFile")), -1, 0);
    icon->Add(iconControl);

    AlignSizer* platforms = BuildDialogRow(column);
    // Names and states must be there before the list asks for item texts or the panes for their
    // widths.
    FillPlatforms();
    // The dialog is the list's provider, not the list's to delete.
    platformList = new ListBox(nullptr);
    platformList->SetDataProvider(this);
    // The width callbacks read both panes and the option grid, so they may run only at layout,
    // once everything here has been made.
    platformPane = new SizedPane(platformList, [this] { return PlatformPaneWidth(); });
    platforms->Add(platformPane);
    // Label and value; the grid scales the widths, and they hold only for
    // columns the grid has. The labels' column grows to the longest label,
    // so that none runs into its value's cell.
    optionGrid->Resize(0, 2);
    optionGrid->SetColumnWidth(0, 100);
    optionGrid->SetColumnWidth(1, 200);
    optionGrid->FitColumnToTexts(0);
    // Rows taller than the list's height scroll, as the list does.
    optionPane = new SizedPane(
        optionGrid, [this] { return std::max(0.0f, ListAndOptionsWidth() - PlatformPaneWidth()); });
    platforms->Add(optionPane);

    auto* boxes = new Container("");
    auto* boxSizer = new GridSizer;
    // A box's frame starts on the pixel before it: at the pane's edge its
    // left line was cut off.
    boxSizer->padding.left = kBoxIndent * scale;
    boxes->SetSizer(boxSizer);
    // The boxes are stored by index, which FillRulesGrid later uses to pair each with its rule's
    // row.
    for (int32_t i = 0; i < kSeparateBoxes; ++i) {
        auto* box = new CheckBox(tr(kSeparateKeys[i]));
        separate.push_back(box);
        boxSizer->AddAt(box, i, 0);
    }
    // Object path, file name pattern, "separate" check.
    rulesGrid->Resize(0, 3);
    rulesGrid->SetColumnWidth(0, 300);
    rulesGrid->SetColumnWidth(1, 200);
    rulesGrid->SetColumnWidth(2, 100);
    rulesGrid->FitColumnToTexts(0);
    auto* dock = new DockManager;
    dock->RegisterWindow("1", "Simplified", new ScrollPane(boxes));
    // Its seven rows are taller than the dock at a larger scale.
    dock->RegisterWindow("2", "Advanced", new ScrollPane(rulesGrid));
    // The windows are registered before the layout that arranges them is restored.
    dock->RestoreLayout(FastLayout("?1,2]}", false));
    // The list's last row, cut where the list ends, keeps off the tabs.
    column->Add(new EmptySpace(10000, int32_t(kRowGap * scale)), -1, 0);
    column->Add(dock);

    AlignSizer* buttons = BuildDialogRow(column);
    buttons->Add(new EmptySpace(10000, 10));
    auto* build = new Button(tr("BuildGame"));
    build->clickHandlers.push_back([this] { OnOKClick(); });
    buttons->Add(build, -1, 0);
    buttons->Add(new EmptySpace(int32_t(kButtonGap * scale), 10), -1, 0);
    auto* close = new Button(tr("Close"));
    close->clickHandlers.push_back([this] { Close(0); });
    buttons->Add(close, -1, 0);
}

void DlgBuild::FillPlatforms() {
    // Fills names, icons and states in step, so one platform number indexes them alike; skipping
    // an entry in one would shift the others.
    for (uint32_t number = 0; kPlatforms[number].name != nullptr; ++number) {
        names.emplace_back(kPlatforms[number].name);
        auto icon = std::make_unique<TPictureIO>();
        wxString path = wxString::FromStdString(SkinImagePath() + "../export/" + kPlatforms[number].icon);
        NormalizePath(path);
        icon->LoadFile(path, 0);
        icons.push_back(std::move(icon));
        std::unique_ptr<PlatformExporter> exporter(CreatePlatformExporter(number));
        // The state is read once, while the dialog is made. A platform without an exporter counts
        // as not available but keeps its row.
        states.push_back(exporter ? uint32_t(exporter->GetPackageState()) : uint32_t(PackageNotAvailable));
    }
}

// Brings the stored values into the controls and the option list; nothing is written to the game
// here except what the icon control does with the object it is given.
void DlgBuild::LoadValues(const TTesObjRef& game) {
    wxString output = wxString::FromCStr(game.GetString(xn::GameComposedFile).c_str());
    NormalizePath(output);
    outputBox->SetText(output.ToUtf8());
    iconControl->SetObject(game, xn::GameIconFile);
    ParseBuildSettings(options, game.GetString(xn::GameBuildOptions).c_str());
    // StringPairVectorInsertSorted searches by halves, and the stored text need not be in key
    // order, so the list is sorted before any edit reaches it.
    std::sort(options.begin(), options.end());
    TStringList rules;
    game.GetStrings(xn::GameBuildRules, rules);
    std::vector<std::string> stored;
    for (const TUtf8String& rule : rules)
        stored.emplace_back(rule.c_str());
    FillRulesGrid(stored);
    // Taken back from the filled grid rather than from the stored strings, so that filled-in
    // defaults do not look like an edit when compared with BuildRules later.
    openedRules = BuildRules();
}

// The rows follow the default rules, and one cursor walks the stored rules beside them, so those
// must keep the defaults' order. With defaults A, B, C and stored A, C, row A takes the first, B
// finds C waiting and stays unchecked with its default pattern, and C takes the second. A project
// without rules shows the defaults themselves.
void DlgBuild::FillRulesGrid(const std::vector<std::string>& storedRules) {
    const std::vector<std::string>& defaults = DefaultBuildRules();
    const std::vector<std::string>& stored = storedRules.empty() ? defaults : storedRules;
    size_t cursor = 0;
    rulesGrid->Clear();
    for (int32_t i = 0; i < int32_t(defaults.size()); ++i) {
        std::string path, pattern;
        SplitRule(defaults[size_t(i)], path, pattern);
        rulesGrid->AddRows(1);
        bool checked = false;
        if (cursor < stored.size()) {
            const std::string& rule = stored[cursor];
            // A leading "#" marks a rule that is switched off. It is cut before the paths are
            // compared, so the row still gets its stored pattern.
            const bool disabled = !rule.empty() && rule[0] == '#';
            std::string storedPath, storedPattern;
            if (SplitRule(disabled ? rule.substr(1) : rule, storedPath, storedPattern) &&
                storedPath == path) {
                pattern = storedPattern;
                checked = !disabled;
                // The cursor moves on only after a match; an unmatched rule is offered to the next
                // row.
                ++cursor;
            }
        }
        rulesGrid->SetCellText(i, 0, path);
        // The game file's row gets neither an editable cell nor a check, so it cannot be renamed
        // or turned off.
        if (path == kGamePath) {
            rulesGrid->SetCellText(i, 1, kGamePattern);
            continue;
        }
        rulesGrid->SetCellEditableText(i, 1, pattern);
        rulesGrid->SetCellCheck(i, 2, checked);
        if (i < kSeparateBoxes) {
            // A click on a box is copied into the grid's check, because BuildRules reads the grid
            // and not the boxes.
            separate[size_t(i)]->checked = checked;
            separate[size_t(i)]->changeHandlers.push_back(
                [this, i](bool on) { rulesGrid->SetCellCheck(i, 2, on); });
        }
    }
}

const char* DlgBuild::GetItemText(int64_t index) {
    // An index outside the list gives an empty text. Otherwise the pointer leads into names, so it
    // holds only while names is unchanged.
    if (index < 0 || size_t(index) >= names.size()) return "";
    return names[size_t(index)].c_str();
}

void DlgBuild::OnSelectionChanged(const std::vector<uint64_t>& selection) {
    OnPlatformSelected(selection);
}

void DlgBuild::OnPlatformSelected(const std::vector<uint64_t>& selection) {
    // Anything but exactly one valid row is ignored, so clearing the selection keeps the last
    // platform and its settings.
    if (selection.size() != 1 || selection[0] >= names.size()) return;
    // The old platform's rows are saved while selectedPlatform still names it and its rows are
    // still in the grid. After the clear below, edits not yet stored would be lost.
    if (selectedPlatform >= 0) {
        std::unique_ptr<PlatformExporter> previous(CreatePlatformExporter(uint32_t(selectedPlatform)));
        if (previous) StoreOptionRows(*previous);
    }
    selectedPlatform = int32_t(selection[0]);
    optionGrid->Clear();
    int32_t row = 0;
    // Common settings first, then the platform's, with one row counter running through both.
    // StoreOptionRows counts in the same order, so the two must change together.
    AddOptionRows(CommonBuildSettings(), row);
    std::unique_ptr<PlatformExporter> exporter(CreatePlatformExporter(uint32_t(selectedPlatform)));
    if (exporter) AddOptionRows(exporter->GetSettingsTable(), row);
    optionGrid->SetNeedsLayout();
}

// The row counter is the caller's, so a second table goes on where the first ended. A null table
// adds nothing, and a null key ends a table.
void DlgBuild::AddOptionRows(const BuildSettingDef* table, int32_t& row) {
    for (const BuildSettingDef* def = table; def != nullptr && def->key != nullptr; ++def, ++row) {
        optionGrid->AddRows(1);
        optionGrid->SetCellText(row, 0, def->label);
        // A value in the option list wins over the default, even an empty one.
        const std::string value = HasBuildSetting(options, def->key) ? GetBuildSetting(options, def->key)
                                                                     : std::string(def->defaultValue);
        if (def->kind == 0 || def->kind == 1)
            optionGrid->SetCellEditableText(row, 1, value);
        else if (def->kind == 2)
            optionGrid->SetCellCheck(row, 1, value != "false");
        else
            optionGrid->SetCellText(row, 1, value);
    }
}

// The exporter must be of the platform whose rows the grid holds, as cells are found by counting
// alone. If the common table has 3 entries, the platform's first setting is read from row 3.
void DlgBuild::StoreOptionRows(PlatformExporter& exporter) {
    int32_t row = 0;
    for (const BuildSettingDef* table : {CommonBuildSettings(), exporter.GetSettingsTable()})
        for (const BuildSettingDef* def = table; def != nullptr && def->key != nullptr; ++def, ++row) {
            // Kinds 0 and 1 are text and kind 2 is a check. Other kinds were shown read-only, so
            // they are passed over, though their rows still count.
            if (def->kind == 0 || def->kind == 1)
                StringPairVectorInsertSorted(options, def->key, optionGrid->GetCellText(row, 1));
            else if (def->kind == 2)
                StringPairVectorInsertSorted(options, def->key,
                                             optionGrid->GetCellChecked(row, 1) ? "true" : "false");
        }
}

void DlgBuild::DrawItem(int64_t index, const UiRect& row, ItemStyle& style, bool hovered, bool selected,
                        int32_t textX, int32_t textY, GLCharBuffer&) {
    // Names, icons and states have the same length, so this one check covers the three lookups
    // below.
    if (index < 0 || size_t(index) >= names.size()) return;
    const float scale = UiScale();
    // Room above and below the name for the platform's mark.
    style.paddingTop = 15 * scale;
    style.paddingBottom = 15 * scale;
    style.DrawBackground(true, hovered, selected, false, int32_t(index), row);
    // Within the row, whose height follows the font.
    const float icon = std::min(kIconSize * scale, row.height - 4 * scale);
    // The mark is at most 40 scaled pixels and centred in the row. At scale 1 a row 50 high gives
    // 40 with 5 above it, a row 40 high gives 36 with 2 above it.
    DrawIcon(*icons[size_t(index)], row.x + 5 * scale, row.y + 0.5f * (row.height - icon), icon);
    // Without a font the row keeps its background and mark but has no text.
    if (style.font == nullptr) return;
    TFreetypeFont& font = *style.font;
    // The states stand in one column after the widest name, or, where the
    // row has no room for both, each under its name, the two lines where
    // the one would be.
    const float nameX = float(textX) + (kIconSize + 10) * scale;
    // The widest name, not this row's, sets the state's place, so the states line up. At scale 1
    // with textX 10 and a widest name of 90, names start at 60 and states at 170.
    float nameY = float(textY), stateX = nameX + float(WidestText(font, names)) + kNameGap * scale;
    // The flag was set by PlatformPaneWidth at layout. For a line height of 16, the name moves up
    // 8 and the state stands 8 below textY, which keeps the pair centred on the single line's
    // place.
    if (!statesBesideNames) {
        nameY -= 0.5f * float(font.GetLineHeight());
        stateX = nameX;
    }
    const float stateY = statesBesideNames ? nameY : nameY + float(font.GetLineHeight());
    // Only the low 24 bits, the colour itself, are kept from the style's value.
    font.colour = style.GetTextColor() & 0xFFFFFF;
    DrawRowText(font, nameX, nameY, names[size_t(index)]);
    const uint32_t state = states[size_t(index)];
    font.colour = uint32_t(PackageStateColor(state));
    DrawRowText(font, stateX, stateY, PackageStateText(state));
}

void DlgBuild::DrawRowText(TFreetypeFont& font, float x, float y, const std::string& text) {
    font.RenderString_i(x, y, text.data(), text.data() + text.size(), 1.0f, nullptr, 0, nullptr, true,
                        nullptr, nullptr);
}

// An empty list gives 0.
int32_t DlgBuild::WidestText(TFreetypeFont& font, const std::vector<std::string>& texts) {
    int32_t widest = 0;
    for (const std::string& text : texts)
        widest = std::max(widest, font.TextWidth(text));
    return widest;
}

// The width inside the content's paddings, which the platform and option panes share.
float DlgBuild::ListAndOptionsWidth() const {
    const CssContainer& content = *GetContent();
    return content.width - content.paddingLeft - content.paddingRight;
}

// What the platform rows take from the pane's left, the vertical bar
// included whether it shows or not: the names and their marks, and the
// states beside the names or under them.
float DlgBuild::PlatformListWidth(bool statesBeside) {
    // Resolved here because a layout may come before any row has been drawn. Without a font
    // nothing can be measured and the width is 0.
    rowStyle.SetParent(platformList);
    rowStyle.ResolveSkin();
    if (rowStyle.font == nullptr) return 0;
    // All the states are measured, not only the one on screen, so scrolling never needs a wider
    // pane.
    std::vector<std::string> shown;
    for (const uint32_t state : states)
        shown.emplace_back(PackageStateText(state));
    const float scale = UiScale();
    const auto nameWidth = float(WidestText(*rowStyle.font, names));
    const auto stateWidth = float(WidestText(*rowStyle.font, shown));
    // With names 90 wide and states 140 at scale 1, the texts take 250 side by side and 140 when
    // stacked.
    const float texts =
        statesBeside ? nameWidth + kNameGap * scale + stateWidth : std::max(nameWidth, stateWidth);
    const ScrollBar* bar = platformPane->GetVerticalBar();
    // The 10 beside the mark's size matches the offset used in DrawItem; change both together or
    // the texts no longer fit. Rounding up keeps a fraction of a pixel from being cut.
    return std::ceil(platformList->paddingLeft + rowStyle.paddingLeft + (kIconSize + 10) * scale + texts +
                     rowStyle.paddingRight + platformList->paddingRight +
                     (bar != nullptr ? bar->GetMinSize().width : 0));
}

// What the option grid's columns take, the labels' column fitted to the
// platform's rows.
float DlgBuild::OptionGridWidth() {
    // The labels' column is fitted to its texts, so the grid is laid out before its widths are
    // read.
    optionGrid->Layout();
    const ScrollBar* bar = optionPane->GetVerticalBar();
    return float(optionGrid->GetColumnWidth(0) + optionGrid->GetColumnWidth(1)) + optionGrid->paddingLeft +
           optionGrid->paddingRight + (bar != nullptr ? bar->GetMinSize().width : 0);
}

// The states go under the names only where the option grid would not keep
// its columns beside them.
float DlgBuild::PlatformPaneWidth() {
    // Besides giving the width, this sets the flag DrawItem reads. With 780 to share and 330 for
    // the one-line rows, 450 remain: a grid of 320 keeps the states beside the names, one of 500
    // sends them underneath. The stacked width is capped at the shared width, so the option pane's
    // share does not go below 0.
    const float beside = PlatformListWidth(true);
    statesBesideNames = ListAndOptionsWidth() - beside >= OptionGridWidth();
    return statesBesideNames ? beside : std::min(PlatformListWidth(false), ListAndOptionsWidth());
}

void DlgBuild::DrawIcon(TPictureIO& icon, float x, float y, float size) {
    TRenderer* renderer = GetRenderer();
    // A picture that cannot be loaded, or a missing renderer, leaves the mark out; the row's texts
    // are still drawn.
    if (renderer == nullptr || !icon.EnsureLoaded(false)) return;
    renderer->DrawSprite(icon.SpriteHandleRef(), kIdentity, TRect(0, 0, icon.GetWidth(), icon.GetHeight()),
                         TRectF{x, y, size, size}, false, 1.0f, 0xFFFFFF, nullptr, false);
}

std::string DlgBuild::GetOutputPath() const {
    return outputBox->GetText();
}

void DlgBuild::SetOutputPath(const std::string& path) {
    outputBox->SetText(path);
}

void DlgBuild::OnBrowseOutput() {
    TFileDialog chooser(true, tr("#TitleSetOutputBuildFile"), "*.tes|*.tes", outputBox->GetText(), "");
    // A cancelled chooser leaves the current path as it was.
    if (chooser.Show()) outputBox->SetText(chooser.path);
}

void DlgBuild::OnClearOutput() {
    outputBox->SetText("");
}

void DlgBuild::ShowProblem(const std::string& text) {
    // Logged before the box is made, so the reason is kept even when there is no root to show it
    // over.
    if (GetLogLevel() >= 0)
        Log(0, L"build dialog: %ls", wxString::FromUtf8(text.data(), text.size()).wc_str());
    // The toolkit keeps one set of captions for every box; a box shown
    // before any other would have none.
    SetDialogButtonTexts(tr("OK"), tr("ButtonYes"), tr("ButtonNo"));
    auto* box = new MessageDialog(text, tr("#BuildSettingsError"), false);
    // The dialog's own container is preferred; the global root serves when the dialog is not in
    // one.
    BaseContainer* root = GetBaseContainer() != nullptr ? GetBaseContainer() : GlobalRootContainer();
    if (root != nullptr) box->ShowModal(root, nullptr);
}

void DlgBuild::OnOKClick() {
    // A second click while a package is being checked would start another check and take another
    // reference, so it is dropped.
    if (pendingPackage) return;
    if (outputBox->GetText().empty()) {
        ShowProblem(tr("#BuildOutputFileEmpty"));
        outputBox->RequestFocus();
        return;
    }
    if (selectedPlatform < 0) {
        ShowProblem(tr("#NoPlatformSelected"));
        return;
    }
    // A bare pointer because the callback below carries it; OnPackageChecked takes ownership and
    // deletes it.
    PlatformExporter* exporter = CreatePlatformExporter(uint32_t(selectedPlatform));
    if (exporter == nullptr) return;
    // The grid's edits go into the option list now, since CheckSettings reads that list and not
    // the grid.
    StoreOptionRows(*exporter);
    // Held until the package is settled: a download may end it much later.
    AddRef();
    // Set before the call, so that a callback coming at once still has the last word and leaves it
    // false.
    pendingPackage = true;
    exporter->UpdatePackage([this, exporter](bool available) {
        pendingPackage = false;
        OnPackageChecked(available, exporter);
        // Must stay last: it gives back the reference taken above and may delete the dialog, after
        // which no member can be touched.
        Component::Release();
    });
}

void DlgBuild::OnPackageChecked(bool available, PlatformExporter* exporter) {
    // Owned from the first line, so each return below deletes the exporter.
    std::unique_ptr<PlatformExporter> owned(exporter);
    if (!available) {
        const std::string format = tr("#PlatformNotAvailable%s");
        const std::string name = selectedPlatform >= 0 ? kPlatforms[selectedPlatform].name : "";
        std::string text = format;
        // Only the first "%s" is replaced, by plain text search; a translation without one is
        // shown as it stands.
        const size_t at = text.find("%s");
        if (at != std::string::npos) text.replace(at, 2, name);
        ShowProblem(text);
        return;
    }
    std::string message;
    // Refused settings leave the dialog open with the exporter's message, so the author can
    // correct them and click again.
    if (!owned->CheckSettings(options, message)) {
        ShowProblem(message);
        return;
    }
    // The one place that closes with 1, the confirmed result; the Close button gives 0.
    Close(1);
}

bool DlgBuild::SameRules(const TStringList& a, const TStringList& b) {
    // Both ends are given, so lists of different lengths compare as unequal instead of being read
    // past the shorter one. Order counts too.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const TUtf8String& x, const TUtf8String& y) { return x.Equals(y); });
}

// Writes the rows back in the form FillRulesGrid reads: path P with pattern Q gives "P;Q" when
// checked and "#P;Q" when not, so a rule that is off keeps its pattern.
TStringList DlgBuild::BuildRules() const {
    TStringList rules;
    for (int32_t row = 0; row < rulesGrid->GetRowCount(); ++row) {
        const std::string path = rulesGrid->GetCellText(row, 0);
        const std::string rule = path + ";" + rulesGrid->GetCellText(row, 1);
        // The game file's row has no check to read, so its path alone turns it on.
        const bool on = path == kGamePath || rulesGrid->GetCellChecked(row, 2);
        rules.push_back(TUtf8String::FromCStr((on ? rule : "#" + rule).c_str()));
    }
    return rules;
}

void DlgBuild::StoreBuildRules(const TTesObjRef& game) const {
    const TStringList rules = BuildRules();
    TStringList stored;
    game.GetStrings(xn::GameBuildRules, stored);
    // Equal rules run no command, leaving the project unchanged. A project that stored none
    // differs from the filled grid, so its defaults are written even if nothing was edited.
    if (!SameRules(rules, stored)) RunSetStringListCommand(game, xn::GameBuildRules, rules);
}
