/*
 * Builds the form that edits the project's game object, as three scrolling columns of labelled
 * rows and check boxes. The constructor lays out the columns while collecting the controls by
 * field, then registers them in one fixed order and sets the game object. The language list and
 * the loading sprite stay outside that registration and are given their objects separately.
 * UpdateControls and the change listeners of the two name boxes both lead to CheckName, which
 * either marks the box and shows the popup or restores the box and hides it. Both boxes share that
 * one popup, which is created on first need and released in the destructor.
 */
#include "panels/EditorGameProperties.h"

#include "application/LanguageDeletion.h"
#include "data/schema/GameXmlIds.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TTesObjFilter.h"
#include "fieldcontrols/TesActionLinkCtrl.h"
#include "fieldcontrols/TesLinkCtrl.h"
#include "fieldcontrols/TesObjLinksCtrl.h"
#include "fieldcontrols/TesPathCtrl.h"
#include "fieldcontrols/TesPathsCtrl.h"
#include "fieldcontrols/TesPointCtrl.h"
#include "objectlists/TesObjListCtrl.h"
#include "objectlists/TesObjectList.h"
#include "panels/PanelRows.h"
#include "platform/wxString.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/BaseContainer.h"
#include "ui/toolkit/CssContainer.h"
#include "ui/toolkit/CssStyle.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "ui/toolkit/ScrollPane.h"
#include "ui/toolkit/Tooltip.h"
#include "window/TesCheckBox.h"
#include "window/TesComboBox.h"
#include "window/TesComboBoxPoint.h"
#include "window/TesLinkComboBox.h"
#include "window/TesSpinCtrl.h"
#include "window/TesTextCtrl.h"

#include <utility>
#include <vector>

namespace {

constexpr int32_t kGameCellFlag = 2;
constexpr int32_t kImageKind = 0;
constexpr int32_t kVideoKind = 2;
constexpr int32_t kFoldersKind = 5;
// Red 255 and red 85, opaque: the toolkit keeps red in the low byte and
// the opacity in the high one (an alpha of 0 would leave the box unfilled).
constexpr uint32_t kForbiddenBorder = 0xFF0000FF;
constexpr uint32_t kForbiddenBackground = 0xFF000055;
// Folder names of the player's user data may hold none of these.
constexpr char kForbiddenNameCharacters[] = {'<', '>', ':', '"', '/', '\\', '|', '?', '*'};

// One entry of the resolution list: the text shown, and the size in pixels that becomes the
// entry's point.
struct Resolution {
    const char* text;
    int32_t width;
    int32_t height;
};

// The position in this table is also the entry's index in the combo box, so an entry may be
// inserted anywhere as long as "---" stays first: the filling loop marks index 0 as the special
// entry. Each text must agree with its two numbers, since nothing derives one from the other.
constexpr Resolution kResolutions[] = {
    {"---", 0, 0},
    {"320 x 200", 320, 200},
    {"320 x 240", 320, 240},
    {"640 x 480", 640, 480},
    {"800 x 600", 800, 600},
    {"1024 x 768", 1024, 768},
    {"1280 x 720", 1280, 720},
    {"1280 x 1024", 1280, 1024},
    {"1366 x 768", 1366, 768},
    {"1680 x 1050", 1680, 1050},
    {"1920 x 1080", 1920, 1080},
    {"1920 x 1200", 1920, 1200},
    {"2560 x 1080", 2560, 1080},
    {"2560 x 1440", 2560, 1440},
    {"2560 x 1600", 2560, 1600},
    {"3840 x 1080", 3840, 1080},
    {"3840 x 1440", 3840, 1440},
    {"3840 x 2160", 3840, 2160},
};

// A resolution as the list writes it.
std::string ResolutionText(int32_t width, int32_t height) {
    // Uses the same pattern as the texts of kResolutions, so 640 and 360 give "640 x 360" and an
    // unlisted size looks like a listed one.
    return std::to_string(width) + " x " + std::to_string(height);
}

// Where a row's tip goes.
enum class Tip { Both, LabelOnly, ControlOnly, None };

// The sequence in which the constructor calls RegisterControl, independent of where a row stands
// on the form: the first field here belongs to a check box of the third column. A new row needs
// its field in this list as well; without it the control is built and shown but not registered,
// and nothing reports it.
constexpr int32_t kRegistrationOrder[] = {
    xn::GameCommentWithStandardCommand,
    xn::GameFirstScene,
    xn::GameStandardLanguage,
    xn::GameDialogTextAlignment,
    xn::GameWindowResolution,
    xn::GameStartAction,
    xn::GameCommandBehaviour,
    xn::GameCompanyName,
    xn::GameGameName,
    xn::GameAlignCharacterOnImExecution,
    xn::GameDraggableItems,
    xn::GameAlwaysAllowSkipText,
    xn::GameExecuteActionsDuringDialog,
    xn::GameAutoHideInterfacesInMenu,
    xn::GameKeepCharacterSpritesDuringMenus,
    xn::GameNearestNeighborInterpolation,
    xn::GameSmoothScrolling,
    xn::GameFirstCharacter,
    xn::GameIntro,
    xn::GameFullScreenIntro,
    xn::GameFadeDelay,
    xn::GameScrollSpeed,
    xn::GamePictureCacheSize,
    xn::SpeakerSoundPanFactor,
    xn::GameDrawActionText,
    xn::GameActionTextFont,
    xn::GameTextAlignment,
    xn::GameSpeakerTextAlignment,
    xn::GameDisableInteractionDuringAnim,
    xn::GameObjectFont,
    xn::GameActionTextRect,
    xn::GameSavegameScreenshot,
    xn::GameVideoPauseScreen,
    xn::GameWaitCursor,
    xn::GameDefaultMusicBus,
    xn::GameDefaultSoundBus,
    xn::GameWalksoundBus,
    xn::GameDefaultSpeechBus,
    xn::GameAdditionalFolders,
    xn::GameDefaultMovieBus,
    xn::GameMinimumTurnAngle,
    xn::GameMinimumWalkTurnAngle,
    xn::GameLimitFramerate,
    xn::GameMinDelayBetweenTextSkips,
    xn::GameSkipTextTransitionFirst,
    xn::GameActivateMipmapping,
    xn::GameActivateMultiresolution,
    xn::GameConfigConditions,
    xn::GameConfigValues,
    xn::GameActionTextOffset,
};

// The controls of the form by field, registered in the panel's fixed order
// once all rows exist: one block of pairs, not a tree node each.
class FieldControls {
public:
    // One slot per field of the registration order is reserved up front, so filling the form does
    // not reallocate the block.
    FieldControls() { entries.reserve(std::size(kRegistrationOrder)); }
    // Keeps one control per field: a second call with the same field replaces the first control
    // instead of adding a pair. The search is linear, which is enough for some fifty fields.
    void Set(int32_t field, TesControl* control) {
        for (auto& [id, set] : entries)
            if (id == field) {
                set = control;
                return;
            }
        entries.emplace_back(field, control);
    }
    // Returns null for a field that no row has set; the registration loop relies on this to skip
    // it.
    TesControl* Find(int32_t field) const {
        for (const auto& [id, control] : entries)
            if (id == field) return control;
        return nullptr;
    }

private:
    // Plain pointers that are not owned: the object lives only while the panel's constructor runs,
    // and the controls outlast it.
    std::vector<std::pair<int32_t, TesControl*>> entries;
};

// A control that is not a TooltipHolder is passed over silently, so Row can call this for whatever
// kind of control it is given.
void SetTip(Component* control, std::string tip) {
    if (auto* holder = dynamic_cast<TooltipHolder*>(control); holder != nullptr)
        holder->SetTooltip(std::move(tip));
}

// On a narrow screen a column is narrower than its widest label and value
// together: the values narrow, their buttons staying at their right, so
// that no row passes the column's edge with its buttons out of reach.
GridSizer* NarrowingGrid() {
    auto* grid = new GridSizer;
    grid->narrowsToFit = true;
    return grid;
}

constexpr float kColumnMaxWidth = 500;
// Room for the three columns at their full 500 each.
constexpr float kPanelMaxWidth = 1500;
// Used as the maximum height of the columns and the panel, so that in practice only their width is
// limited.
constexpr float kUnboundedSize = 10000;

// One column: a scroll pane around a skinned container whose rows stand top
// to bottom.
class GameColumn {
public:
    // The column is a building aid, not a widget: it has no destructor and may go out of scope
    // once its pane has been added to the panel's sizer. It keeps a reference to the field
    // collection, which therefore has to be declared before the columns.
    GameColumn(const char* skin, FieldControls& fields) : fields(fields) {
        content = new CssContainer(skin);
        rows = new AlignSizer(1);
        content->SetSizer(rows);
        pane = new ScrollPane(content);
        // A wide window leaves the columns readable: at most 500 wide each.
        pane->SetMaxSize(kColumnMaxWidth, kUnboundedSize);
    }

    ScrollPane* Pane() const { return pane; }

    void Heading(const char* key, const char* skin) {
        auto* label = new Label(tr(key));
        label->SetSkinName(skin);
        rows->Add(label);
    }

    // Each call starts a new grid below everything added to the column so far, with row numbers of
    // its own. The order of the calls is thus the order on screen.
    GridSizer* Grid() {
        GridSizer* grid = NarrowingGrid();
        rows->AddSizer(grid);
        return grid;
    }

    // A vertical block for parts that belong together, such as a run of check boxes or, under
    // "#Graphics", a grid followed by its check boxes.
    AlignSizer* Group() {
        auto* group = new AlignSizer(1);
        rows->AddSizer(group);
        return group;
    }

    void AddComponent(Component* component) { rows->Add(component); }

    // Puts a label in cell 0 and the control in cell 1 of the given row, and returns the control
    // with its concrete type so that the caller can keep it in a typed member. A negative field
    // leaves the control out of the registration. Row numbers may have gaps: the graphics grid
    // starts at 2 and has no row 4.
    template <class Control>
    Control* Row(GridSizer* grid, int32_t row, const char* key, const char* tip, Tip where, Control* control,
                 int32_t field) {
        auto* label = new Label(tr(key));
        // Read at the moment the row is made, so narrowsToFit has to be set on a grid before its
        // first row, as is done for the savegame grid.
        label->clipsText = grid->narrowsToFit;
        if (tip != nullptr && (where == Tip::Both || where == Tip::LabelOnly)) label->SetTooltip(tr(tip));
        if (tip != nullptr && (where == Tip::Both || where == Tip::ControlOnly)) SetTip(control, tr(tip));
        grid->AddAt(label, row, 0, kGameCellFlag);
        grid->AddAt(control, row, 1, kGameCellFlag);
        NameAfterLabel(control, label->GetText());
        if (field >= 0) fields.Set(field, control);
        return control;
    }

    // The box carries its own text, so it goes into a vertical group without a separate label.
    // Unlike Row, this has no way to skip the registration: the field is stored in every case.
    TesCheckBox* Check(AlignSizer* group, const char* key, const char* tip, int32_t field) {
        auto* box = new TesCheckBox(tr(key));
        if (tip != nullptr) box->SetTooltip(tr(tip));
        group->Add(box);
        fields.Set(field, box);
        return box;
    }

private:
    FieldControls& fields;
    CssContainer* content;
    AlignSizer* rows;
    ScrollPane* pane;
};

// The keys' order fixes the index of each choice, so it must match the numbers used elsewhere. For
// GameDrawActionText, UpdateControls tests for 0 and 2, the positions of "DontDrawActionText" and
// "DrawActionTextAtRect"; reordering the keys would enable the wrong controls.
TesComboBox* Choices(std::initializer_list<const char*> keys) {
    auto* combo = new TesComboBox;
    for (const char* key : keys)
        combo->Append(tr(key));
    return combo;
}

// The candidates are given as a filter path that is applied to the game object. Without an open
// project, or if the path does not parse, the control is still returned but has no filter set.
TesObjLinksCtrl* ConfigLinks(const char* candidates) {
    auto* links = new TesObjLinksCtrl;
    TTesObjFilter filter;
    TTessarline* data = GetTessarline();
    if (data != nullptr && filter.Parse(data, candidates))
        links->SetObjFilter(&filter, data->GetGameObject());
    // The minimum width alone equals kColumnMaxWidth, so together with its label the row cannot
    // fit into a column.
    links->SetMinSize(500, 150);
    return links;
}

} // namespace

const std::string& EditorGameProperties::ForbiddenNameText() {
    static const std::string text = [] {
        std::string built = "Not allowed:";
        for (char c : kForbiddenNameCharacters) {
            built += ' ';
            built += c;
        }
        return built;
    }();
    return text;
}

// Returns the first match in the order of the table, not of the text: "a?b<c" gives '<', because
// '<' precedes '?' in the table. An empty text, like one without any of the characters, gives 0,
// which cannot be mistaken for a match since the table holds no zero character.
char EditorGameProperties::ForbiddenNameCharacter(const std::string& text) {
    for (char c : kForbiddenNameCharacters)
        if (text.find(c) != std::string::npos) return c;
    return 0;
}

// The order of the steps matters: all rows first, then the listeners, then the registration, and
// SetObject only after that, so that the controls are registered by the time the object arrives.
EditorGameProperties::EditorGameProperties() {
    auto* columns = new AlignSizer(0);
    SetSizer(columns);
    SetMaxSize(kPanelMaxWidth, kUnboundedSize);
    // Needed only until the registration loop below has run; later access to individual controls
    // goes through the panel's members.
    FieldControls fields;
    TTessarline* data = GetTessarline();
    // Without an open project this is an empty reference, and the form is still built in full.
    const TTesObjRef game = data != nullptr ? data->GetGameObject() : TTesObjRef();

    GameColumn first("container0", fields);
    first.Heading("#Game", "container0label");
    GridSizer* names = first.Grid();
    first.Row(names, 0, "FirstScene", "FirstSceneTip", Tip::Both, new TesLinkComboBox, xn::GameFirstScene);
    first.Row(names, 1, "ActiveCharacter", "ActiveCharacterTip", Tip::Both, new TesLinkComboBox,
              xn::GameFirstCharacter);
    first.Row(names, 2, "DefaultLanguage", "DefaultLanguageTip", Tip::Both, new TesLinkComboBox,
              xn::GameStandardLanguage);
    companyName =
        first.Row(names, 3, "CompanyName", "CompanyNameTip", Tip::Both, new TesTextCtrl, xn::GameCompanyName);
    gameName = first.Row(names, 4, "GameName", "GameNameTip", Tip::Both, new TesTextCtrl, xn::GameGameName);
    auto* folders = new TesPathsCtrl;
    folders->SetKind(kFoldersKind);
    folders->SetMinSize(500, 250);
    first.Row(names, 5, "AdditionalFolders", "AdditionalFoldersTip", Tip::LabelOnly, folders,
              xn::GameAdditionalFolders);
    first.Heading("#GameBeginning", "container0label");
    GridSizer* beginning = first.Grid();
    startAction = first.Row(beginning, 3, "AtBeginStartFollowingAction", "AtBeginStartFollowingActionTip",
                            Tip::LabelOnly, new TesActionLinkCtrl, xn::GameStartAction);
    startAction->description = wxString::FromStdString(tr("#StartActionDesc")).wc_str();
    auto* intro = new TesPathCtrl(kVideoKind);
    intro->SetKind(kVideoKind);
    first.Row(beginning, 5, "IntroMovie", "IntroMovieTip", Tip::LabelOnly, intro, xn::GameIntro);
    // The check box has its own text and no label, so it is placed by hand in the value column,
    // right under the intro movie's row. As Row is bypassed, its field has to be set by hand as
    // well.
    auto* fullScreen = new TesCheckBox(tr("IntroMovieFullscreen"));
    beginning->AddAt(fullScreen, 6, 1, kGameCellFlag);
    fields.Set(xn::GameFullScreenIntro, fullScreen);
    first.Heading("#Languages", "container0label");
    languages = new TesObjectList;
    TTesObjFilter languageFilter;
    // With no project, or if the path does not parse, the list is shown without a filter.
    if (data != nullptr && languageFilter.Parse(data, "\\eGame\\VGameLanguages\\eLanguages"))
        languages->SetFilter(&languageFilter, 1, game, L"");
    languages->SetMinSize(200, 400);
    // Deleting from the list goes through ConfirmDeleteLanguage, which receives the selection, the
    // count and the callback that takes the decision. The handler captures nothing, so it does not
    // depend on the panel's lifetime.
    languages->GetListCtrl()->SetDeleteHandler(
        [](int32_t selected, int32_t count, std::function<void(bool)> deletion) {
            ConfirmDeleteLanguage(selected, count, std::move(deletion));
        });
    first.AddComponent(languages);

    GameColumn second("container1", fields);
    second.Heading("#Graphics", "container1label");
    AlignSizer* graphicsGroup = second.Group();
    GridSizer* graphics = NarrowingGrid();
    graphicsGroup->AddSizer(graphics);
    resolution = second.Row(graphics, 2, "Resolution", "ResolutionTip", Tip::Both, new TesComboBoxPoint,
                            xn::GameWindowResolution);
    // A resolution the list lacks (the demo's 640 x 360) shows its numbers.
    resolution->otherText = [](const wxPoint& size) { return ResolutionText(size.x, size.y); };
    // The index i ties the point to the text appended just before it, so the two calls must stay
    // paired. For i = 6 the entry "1280 x 720" gets the point {6, 1280, 720, false}; only "---" at
    // i = 0 gets true.
    for (size_t i = 0; i < std::size(kResolutions); ++i) {
        resolution->Append(kResolutions[i].text);
        resolution->AddPoint({int32_t(i), kResolutions[i].width, kResolutions[i].height, i == 0});
    }
    second.Row(graphics, 3, "FadeInDelay", "FadeInDelayTip", Tip::Both, new TesSpinCtrl(0, 99999, 0),
               xn::GameFadeDelay);
    second.Row(graphics, 5, "SpriteCacheSize", "SpriteCacheSizeTip", Tip::Both, new TesSpinCtrl(20, 500, 120),
               xn::GamePictureCacheSize);
    second.Row(graphics, 6, "VGameLimitFramerate", nullptr, Tip::None, new TesSpinCtrl(0, 300, 0),
               xn::GameLimitFramerate);
    auto* screenshot = new TesPathCtrl(kImageKind);
    second.Row(graphics, 7, "GameSavegameScreenshot", "GameSavegameScreenshotTip", Tip::LabelOnly, screenshot,
               xn::GameSavegameScreenshot);
    auto* pauseScreen = new TesPathCtrl(kImageKind);
    second.Row(graphics, 8, "GameVideoPauseScreen", "GameVideoPauseScreenTip", Tip::LabelOnly, pauseScreen,
               xn::GameVideoPauseScreen);
    // The field of -1 keeps this control out of the registration, because the sprite belongs to
    // the loading object linked from the game and not to the game itself. Its object is set at the
    // end of the constructor.
    loadingSprite = second.Row(graphics, 9, "LoadingSprite", "LoadingSpriteTip", Tip::LabelOnly,
                               new TesPathCtrl(kImageKind), -1);
    auto* checks = new AlignSizer(1);
    graphicsGroup->AddSizer(checks);
    second.Check(checks, "KeepCharactersDuringMenus", "KeepCharactersDuringMenusTip",
                 xn::GameKeepCharacterSpritesDuringMenus);
    second.Check(checks, "NearestNeighborInterpolation", "NearestNeighborInterpolationTip",
                 xn::GameNearestNeighborInterpolation);
    second.Check(checks, "SmoothScrolling", nullptr, xn::GameSmoothScrolling);
    second.Check(checks, "VGameActivateMipmapping", nullptr, xn::GameActivateMipmapping);
    second.Check(checks, "VGameActivateMultiresolution", nullptr, xn::GameActivateMultiresolution);
    second.Heading("#Audio", "container1label");
    GridSizer* audio = second.Grid();
    second.Row(audio, 0, "SpeakerSoundPanFactor", "SpeakerSoundPanFactorTip", Tip::Both,
               new TesSpinCtrl(0, 100, 8), xn::SpeakerSoundPanFactor);
    second.Row(audio, 3, "VGameDefaultMusicBus", nullptr, Tip::None, new TesLinkCtrl,
               xn::GameDefaultMusicBus);
    second.Row(audio, 4, "VGameDefaultSoundBus", nullptr, Tip::None, new TesLinkCtrl,
               xn::GameDefaultSoundBus);
    second.Row(audio, 5, "VGameWalksoundBus", nullptr, Tip::None, new TesLinkCtrl, xn::GameWalksoundBus);
    second.Row(audio, 6, "VGameDefaultSpeechBus", nullptr, Tip::None, new TesLinkCtrl,
               xn::GameDefaultSpeechBus);
    second.Row(audio, 7, "VGameDefaultMovieBus", nullptr, Tip::None, new TesLinkCtrl,
               xn::GameDefaultMovieBus);
    second.Heading("#Savegame", "container1label");
    GridSizer* savegame = second.Grid();
    // Its lists are wider than the column on every screen, while their
    // labels and buttons fit: narrowed, the labels would be cut.
    savegame->narrowsToFit = false;
    second.Row(savegame, 0, "VariablesSavedToConfig", nullptr, Tip::None,
               ConfigLinks("\\eScenes\\VSceneValues\\eValues"), xn::GameConfigValues);
    second.Row(savegame, 1, "ConditionsSavedToConfig", nullptr, Tip::None,
               ConfigLinks("\\eScenes\\VSceneConditions\\eConditions"), xn::GameConfigConditions);

    GameColumn third("container0", fields);
    third.Heading("#Behaviour", "container0label");
    GridSizer* behaviour = third.Grid();
    third.Row(behaviour, 0, "ActivateStdCommand", "ActivateStdCommandTip", Tip::Both,
              Choices({"ActivateStdCommandAlways", "ActivateStdCommandNever", "ActivateStdCommandSuccess"}),
              xn::GameCommandBehaviour);
    third.Row(behaviour, 4, "ScrollSpeed", "ScrollSpeedTip", Tip::Both, new TesSpinCtrl(0, 99999, 0),
              xn::GameScrollSpeed);
    third.Row(behaviour, 7, "TextAlignment", "TextAlignmentTip", Tip::ControlOnly,
              Choices({"TextAlignLeft", "TextAlignRight", "TextAlignCentered"}), xn::GameTextAlignment);
    third.Row(behaviour, 8, "SpeakerTextAlignment", "SpeakerTextAlignmentTip", Tip::ControlOnly,
              Choices({"TextAlignLeft", "TextAlignRight", "TextAlignCentered", "TextAlignLeftWithCenterPos",
                       "TextAlignRightWithCenterPos", "TextAlignCenteredWithLeftPos"}),
              xn::GameSpeakerTextAlignment);
    third.Row(
        behaviour, 11, "DisableInteraction", "DisableInteractionTip", Tip::ControlOnly,
        Choices({"DisableInteractionNever", "DisableInteractionCharacterAnim", "DisableInteractionAlways"}),
        xn::GameDisableInteractionDuringAnim);
    third.Row(behaviour, 12, "ObjectTextFont", "ObjectTextFontTip", Tip::Both, new TesLinkComboBox,
              xn::GameObjectFont);
    third.Row(behaviour, 13, "VGameMinDelayBetweenTextSkips", nullptr, Tip::None,
              new TesSpinCtrl(0, 99999, 0), xn::GameMinDelayBetweenTextSkips);
    third.Row(behaviour, 16, "WaitCursor", "WaitCursorTip", Tip::Both, new TesLinkComboBox,
              xn::GameWaitCursor);
    third.Row(behaviour, 17, "DialogTextAlignment", nullptr, Tip::None,
              Choices({"TextAlignLeft", "TextAlignRight", "TextAlignCentered"}), xn::GameDialogTextAlignment);
    AlignSizer* behaviourChecks = third.Group();
    third.Check(behaviourChecks, "AlignCharacterOnImExec", "AlignCharacterOnImExecTip",
                xn::GameAlignCharacterOnImExecution);
    third.Check(behaviourChecks, "AllowDragItems", "AllowDragItemsTip", xn::GameDraggableItems);
    third.Check(behaviourChecks, "AllowSkipText", "AllowSkipTextTip", xn::GameAlwaysAllowSkipText);
    third.Check(behaviourChecks, "VGameSkipTextTransitionFirst", nullptr, xn::GameSkipTextTransitionFirst);
    third.Check(behaviourChecks, "ExecKeyActionsDuringDialogs", "ExecKeyActionsDuringDialogsTip",
                xn::GameExecuteActionsDuringDialog);
    third.Check(behaviourChecks, "AutoHideInterfaces", "AutoHideInterfacesTip",
                xn::GameAutoHideInterfacesInMenu);
    // The only box given a starting state here; it is ticked before the registration and
    // SetObject.
    third.Check(behaviourChecks, "CommentWithStandardCommand", nullptr, xn::GameCommentWithStandardCommand)
        ->checked = true;
    GridSizer* angles = third.Grid();
    third.Row(angles, 0, "VGameMinimumTurnAngle", nullptr, Tip::None, new TesSpinCtrl(0, 300, 0),
              xn::GameMinimumTurnAngle);
    third.Row(angles, 1, "VGameMinimumWalkTurnAngle", nullptr, Tip::None, new TesSpinCtrl(0, 300, 0),
              xn::GameMinimumWalkTurnAngle);
    // Its column is "container0", yet the heading takes the other column's
    // look, and its key is a plain one.
    third.Heading("ActionText", "container1label");
    GridSizer* actionText = third.Grid();
    third.Row(actionText, 2, "DrawActionText", nullptr, Tip::None,
              Choices({"DontDrawActionText", "DrawActionTextAtCursor", "DrawActionTextAtRect"}),
              xn::GameDrawActionText);
    // The font and the rectangle are kept in members because UpdateControls enables or disables
    // them according to the choice in the row above.
    actionTextFont = third.Row(actionText, 3, "ActionTextFont", "ActionTextFontTip", Tip::Both,
                               new TesLinkComboBox, xn::GameActionTextFont);
    actionTextRect = third.Row(actionText, 4, "ActionTextRect", "ActionTextRectTip", Tip::LabelOnly,
                               new TesRectCtrl(false), xn::GameActionTextRect);
    third.Row(actionText, 5, "VGameActionTextOffset", nullptr, Tip::None, new TesPointCtrl,
              xn::GameActionTextOffset);

    columns->Add(first.Pane());
    columns->Add(second.Pane());
    columns->Add(third.Pane());

    // Each listener checks just the box that changed. It holds the panel and the box as plain
    // pointers, so neither may be destroyed while the listener can still be called.
    for (TesTextCtrl* box : {companyName, gameName})
        box->changeListeners.push_back([this, box] { CheckName(*box); });
    // Walks the fixed order and not the order in which the rows were built; a field without a
    // control is skipped.
    for (int32_t field : kRegistrationOrder)
        if (TesControl* control = fields.Find(field)) RegisterControl(control, field);
    SetObject(game);
    // Not registered: a later SetObject leaves it on the loading object the
    // game linked now.
    loadingSprite->SetObject(game.IsEmpty() ? TTesObjRef() : game.GetLink(xn::GameLoading),
                             xn::LoadingSprite);
}

EditorGameProperties::~EditorGameProperties() {
    if (popup == nullptr) return;
    // While the root tears down it has dropped its overlays itself and left
    // the popup without a parent: then only the panel's reference is left.
    if (auto* root = dynamic_cast<BaseContainer*>(popup->GetParent()); root != nullptr)
        root->RemoveOverlay(popup);
    // The panel gives up its own reference here, which is separate from the root's list of
    // overlays; hence the removal above comes first.
    popup->Release();
    popup = nullptr;
}

// A popup that exists is not necessarily visible, since HidePopup keeps the object for reuse. It
// counts as shown only if its parent is a root container that currently lists it as an overlay.
bool EditorGameProperties::IsPopupShown() const {
    return popup != nullptr && dynamic_cast<BaseContainer*>(popup->GetParent()) != nullptr &&
           static_cast<BaseContainer*>(popup->GetParent())->HasOverlay(popup);
}

void EditorGameProperties::UpdateControls() {
    // A border of 0 means that no colours have been recorded yet. They are read once the skin is
    // resolved, as the face holds no skin colours before that, and the company name's colours then
    // serve for both name boxes.
    if (companyName != nullptr && normalBorder == 0 && companyName->IsResolved()) {
        normalBorder = companyName->face.borderTopColor;
        normalBackground = companyName->face.backgroundColor;
    }
    const TTesObjRef game = GetObject();
    // With 0 both controls are disabled, with 1 only the font is enabled, with 2 the font and the
    // rectangle. Without a game the value is -1, which leaves the font enabled and the rectangle
    // disabled.
    const int32_t drawActionText = game.IsEmpty() ? -1 : game.GetInt(xn::GameDrawActionText);
    if (actionTextFont != nullptr) actionTextFont->SetEnabled(drawActionText != 0);
    if (actionTextRect != nullptr) actionTextRect->SetEnabled(drawActionText == 2);
    if (gameName != nullptr) CheckName(*gameName);
    if (companyName != nullptr) CheckName(*companyName);
}

// Reached on each change of a name box and from every UpdateControls. Only whether a forbidden
// character exists matters here; which one was found is not used, as the popup names the whole
// set.
void EditorGameProperties::CheckName(TesTextCtrl& box) {
    if (ForbiddenNameCharacter(box.GetText()) == 0) {
        RestoreColours(box);
        HidePopup();
        return;
    }
    // The skin's colours before the first marking, should no update have
    // recorded them yet: restoring must not paint the box black.
    if (normalBorder == 0 && box.IsResolved()) {
        // The top border stands for all four sides: only its colour is recorded, and
        // RestoreColours writes it to each side.
        normalBorder = box.face.borderTopColor;
        normalBackground = box.face.backgroundColor;
    }
    // Kept over the skin's colours, which the box takes again on every
    // change of its state (pointer, focus) and while it animates one.
    box.SetColourOverride(kForbiddenBorder, kForbiddenBackground);
    ShowPopupBelow(box);
}

void EditorGameProperties::RestoreColours(TesTextCtrl& box) const {
    // Nothing recorded: the box was never marked while its skin was known,
    // so the colours of an unresolved face (no colour) are its own.
    const uint32_t border = normalBorder != 0 ? normalBorder : CssNoColor;
    // Tests the border and not the background itself, because the border doubles as the sign that
    // colours were recorded. A recorded background of 0 is thus restored as it was.
    const uint32_t background = normalBorder != 0 ? normalBackground : CssNoColor;
    // The override has to go first, or the marking would stay in force over the skin's colours.
    // The face is then written directly, so the box does not have to wait for its next change of
    // state to look normal again.
    box.ClearColourOverride();
    box.face.borderLeftColor = box.face.borderRightColor = box.face.borderTopColor =
        box.face.borderBottomColor = border;
    box.face.backgroundColor = background;
}

// Does nothing while the panel is not yet inside a root container, since there is no place for an
// overlay then. Later calls reuse the same popup and move it under the box given.
void EditorGameProperties::ShowPopupBelow(TesTextCtrl& box) {
    BaseContainer* root = GetBaseContainer();
    if (root == nullptr) return;
    if (popup == nullptr) popup = new Tooltip();
    popup->SetText(ForbiddenNameText());
    int32_t sx = 0;
    int32_t sy = 0;
    box.LocalToScreen(sx, sy, false);
    // The popup starts at the box's lower left corner with no size, and UpdateTooltipSize follows
    // once text and position are set. A box at 100, 40 with a height of 24 puts it at 100, 64.
    popup->SetRect({float(sx), float(sy) + box.height, 0, 0});
    popup->UpdateTooltipSize();
    // The parent is more than a formality: HidePopup, IsPopupShown and the destructor all find the
    // root through it.
    popup->SetParent(root);
    root->AddOverlay(popup);
}

// Takes the popup off the root but keeps the object and the panel's reference, so the next
// forbidden name can show it again. Before the first marking there is no popup and nothing to do.
void EditorGameProperties::HidePopup() {
    if (popup == nullptr) return;
    if (auto* root = dynamic_cast<BaseContainer*>(popup->GetParent()); root != nullptr)
        root->RemoveOverlay(popup);
}
