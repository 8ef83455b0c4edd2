/*
 * Builds the panel of one scene or menu and switches its rows between the two. The constructor
 * places caption and control pairs in a two-column grid, turns that grid into a single column,
 * binds the controls to their fields and then calls UpdateControls once. After that UpdateControls
 * sets which rows show, whether the music path is enabled and which scene the component list gets.
 * That list is optional and arrives later through AddComponentControl, so it may be null until
 * then.
 */
#include "panels/EditorSceneProperties.h"

#include "data/schema/GameXmlIds.h"
#include "data/store/TTessarline.h"
#include "datalayer/EditorData.h"
#include "datalayer/EditorTranslation.h"
#include "datalayer/TTesObjFilter.h"
#include "fieldcontrols/TesLangTextCtrl.h"
#include "fieldcontrols/TesLinkCtrl.h"
#include "fieldcontrols/TesObjLinksCtrl.h"
#include "fieldcontrols/TesPathCtrl.h"
#include "panels/PanelRows.h"
#include "platform/TConfigFile.h"
#include "ui/toolkit/AlignSizer.h"
#include "ui/toolkit/GridSizer.h"
#include "ui/toolkit/Label.h"
#include "window/TesCheckBox.h"
#include "window/TesFaderCtrl.h"
#include "window/TesLinkComboBox.h"
#include "window/TesSpinCtrl.h"

namespace {

constexpr int32_t kSceneCell = 2;
// The first row after those the constructor fills, 0 to 15; a row added there has to move this
// number as well.
constexpr int32_t kComponentsRow = 16;
constexpr const char* kGameBusses = "\\eGame\\VGameAudioContainerLinks\\eAudioBusses";

// Without editor settings the value stays 0 and the answer is false. The constructor passes the
// negated answer to the fader and asks only once, so a panel already built keeps its form when the
// setting changes.
bool SceneVolumesInPercent() {
    int value = 0;
    if (TConfigFile* settings = GetEditorSettings()) settings->GetInt(L"General/ShowSceneVolumesInPercent", value);
    return value != 0;
}

Label* SceneCaption(GridSizer& grid, int32_t row, const char* key) {
    auto* caption = new Label(tr(key));
    grid.AddAt(caption, row, 0, kSceneCell);
    return caption;
}

// Serves the music row as well as the picture; the constructor then sets the kind of the music
// control itself.
TesPathCtrl* PictureRow(GridSizer& grid, int32_t row, const char* key) {
    SceneCaption(grid, row, key);
    auto* path = new TesPathCtrl(0);
    NameAfterLabel(path, tr(key));
    grid.AddAt(path, row, 1, kSceneCell);
    return path;
}

// Hands the caption back through the reference, because rows that come and go with the menu flag
// need it to hide caption and control together.
TesLinkComboBox* LinkRow(GridSizer& grid, int32_t row, Label*& caption, const char* key) {
    caption = SceneCaption(grid, row, key);
    auto* box = new TesLinkComboBox;
    NameAfterLabel(box, tr(key));
    grid.AddAt(box, row, 1, kSceneCell);
    return box;
}

} // namespace

EditorSceneProperties::EditorSceneProperties(bool flag) : flag(flag) {
    auto* outer = new AlignSizer(1);
    SetSizer(outer);
    auto* column = new AlignSizer(1);
    outer->AddSizer(column);
    grid = new GridSizer;
    column->AddSizer(grid);
    // Takes the caption of the particle row, which stays visible for scenes and menus alike and so
    // needs no field.
    Label* unused = nullptr;
    sprite = PictureRow(*grid, 0, "SceneSprite");
    SceneCaption(*grid, 1, "SceneName");
    name = new TesLangTextCtrl(false);
    grid->AddAt(name, 1, 1, kSceneCell);
    music = PictureRow(*grid, 2, "SceneBackgroundMusic");
    continueMusic = new TesCheckBox(tr("SceneContinueMusic"));
    grid->AddAt(continueMusic, 3, 1, kSceneCell);
    SceneCaption(*grid, 4, "SceneMusicVolume")->SetTooltip(tr("SceneMusicVolumeTip"));
    volume = new TesFaderCtrl(!SceneVolumesInPercent());
    NameAfterLabel(volume, tr("SceneMusicVolume"));
    volume->SetTooltip(tr("SceneMusicVolumeTip"));
    grid->AddAt(volume, 4, 1, kSceneCell);
    SceneCaption(*grid, 5, "SceneMusicBalance")->SetTooltip(tr("SceneMusicBalanceTip"));
    balance = new TesSpinCtrl(-100, 100, 0);
    NameAfterLabel(balance, tr("SceneMusicBalance"));
    grid->AddAt(balance, 5, 1, kSceneCell);
    // The path controls show no tooltip of their own: the captions carry
    // the tips of the light map and the screenshot.
    SceneCaption(*grid, 6, "SceneLightMap")->SetTooltip(tr("SceneLightMapTip"));
    lightMap = new TesPathCtrl(0);
    grid->AddAt(lightMap, 6, 1, kSceneCell);
    particles = LinkRow(*grid, 7, unused, "SceneParticleSystem");
    waySystem = LinkRow(*grid, 8, waySystemCaption, "SceneWaySystem");
    screenshotCaption = SceneCaption(*grid, 9, "SceneSavegameScreenshot");
    screenshotCaption->SetTooltip(tr("#SceneSavegameScreenshotTip"));
    screenshot = new TesPathCtrl(0);
    grid->AddAt(screenshot, 9, 1, kSceneCell);
    scrollOnEdges = new TesCheckBox(tr("SceneScrollOnEdges"));
    grid->AddAt(scrollOnEdges, 10, 1, kSceneCell);
    cursor = LinkRow(*grid, 11, cursorCaption, "SceneCursor");
    savegameScrollCaption = SceneCaption(*grid, 12, "SceneSavegameScroll");
    // Two controls share this cell, so they sit in a sizer of their own; MenuOnlyRows lists them
    // one by one, since it holds components and not sizers.
    auto* scrollRow = new AlignSizer(0);
    grid->AddSizerAt(scrollRow, 12, 1, kSceneCell);
    savegameScroll = new TesSpinCtrl(0, 100, 0);
    scrollRow->Add(savegameScroll);
    scrollPositionCaption = new Label(tr("SceneSavegameScrollPos"));
    scrollRow->Add(scrollPositionCaption);
    savegameFont = LinkRow(*grid, 13, savegameFontCaption, "SceneSavegameFont");
    testCharacterCaption = SceneCaption(*grid, 14, "SceneTestCharacter");
    testCharacter = new TesLinkCtrl;
    grid->AddAt(testCharacter, 14, 1, kSceneCell);
    SceneCaption(*grid, 15, "SceneAudioBusses");
    audioBusses = new TesObjLinksCtrl;
    grid->AddAt(audioBusses, 15, 1, kSceneCell);
    // Comes after the rows are placed by row and column; what is added later has to use the
    // stacked numbering, as AddComponentControl does.
    grid->MakeSingleColumn();
    music->SetKind(1);
    // These are the same two fields that the volume fader and the balance control are bound to
    // below.
    music->SetVolumeBalanceFields(xn::SceneMusicVolume, xn::SceneMusicBalance);
    TTessarline* data = GetTessarline();
    TTesObjFilter busses;
    if (data != nullptr && busses.Parse(data, kGameBusses)) audioBusses->SetObjFilter(&busses, data->GetGameObject());
    RegisterControl(sprite, xn::SceneSprite);
    RegisterControl(name, xn::SceneName);
    RegisterControl(music, xn::SceneBackgroundMusic);
    RegisterControl(continueMusic, xn::SceneContinueMusic);
    RegisterControl(volume, xn::SceneMusicVolume);
    RegisterControl(balance, xn::SceneMusicBalance);
    RegisterControl(lightMap, xn::SceneLightMap);
    RegisterControl(particles, xn::SceneParticleSystem);
    RegisterControl(waySystem, xn::SceneCurrentWaySystem);
    RegisterControl(screenshot, xn::SceneSavegameScreenshot);
    RegisterControl(scrollOnEdges, xn::SceneScrollOnEdges);
    RegisterControl(cursor, xn::SceneCursor);
    RegisterControl(savegameScroll, xn::SceneSavegameScrollStep);
    RegisterControl(savegameFont, xn::SceneSavegameFont);
    RegisterControl(testCharacter, xn::SceneTestCharacter);
    RegisterControl(audioBusses, xn::SceneAudioBusses);
    // Has to stay last: it goes through the row lists and dereferences their pointers, so the
    // controls must exist by then. Called from a constructor, it runs this class's own version
    // even if a derived class overrides it.
    UpdateControls();
}

// Takes the first control only: null or a second control is ignored and not added to the grid.
void EditorSceneProperties::AddComponentControl(TesEditor* control) {
    if (control == nullptr || components != nullptr) return;
    components = control;
    // In the single column each former row takes two places, caption and control, so the second
    // place of row 16 is 16 * 2 + 1 = 33, below row 15 with 30 and 31.
    grid->AddAt(control, kComponentsRow * 2 + 1, 0, kSceneCell);
    // Gives the list the current scene at once; later changes reach it through UpdateControls.
    control->SetObject(GetObject());
}

// Captions are listed next to their controls; one left out would stay on a menu without its
// control.
std::vector<Component*> EditorSceneProperties::SceneOnlyRows() const {
    return {waySystemCaption, waySystem, screenshotCaption, screenshot, testCharacterCaption, testCharacter};
}

std::vector<Component*> EditorSceneProperties::MenuOnlyRows() const {
    return {cursorCaption, cursor, savegameFontCaption, savegameFont, savegameScrollCaption, savegameScroll,
            scrollPositionCaption};
}

void EditorSceneProperties::UpdateControls() {
    const TTesObjRef scene = GetObject();
    // Only disables the control; the stored music path is not cleared, so it is there again when
    // the flag is taken back.
    music->SetEnabled(!scene.GetBool(xn::SceneContinueMusic));
    if (components != nullptr) components->SetObject(scene);
    const bool menu = scene.GetBool(xn::SceneIsMenu);
    // The two lists share no component and get opposite values, so the order of the loops does not
    // matter.
    for (Component* row : SceneOnlyRows()) row->SetVisible(!menu);
    for (Component* row : MenuOnlyRows()) row->SetVisible(menu);
    // The two sets of rows can differ in height, so size and layout are renewed after the
    // visibility is set.
    UpdateSize();
    SetNeedsLayout();
}
