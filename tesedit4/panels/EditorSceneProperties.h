#pragma once

// The panel of one scene, in one stacked column: picture, name, music, light
// map, particle system, way system, savegame and cursor settings, test
// character, audio busses and the scene's behaviour components. A menu swaps
// the way-system, screenshot and test-character rows for the cursor,
// savegame-font and savegame-scroll rows; continuing the previous music
// disables the music path. Every row is a bound control. UI thread only.

#include "window/TesEditor.h"

class Component;
class GridSizer;
class Label;
class TesCheckBox;
class TesFaderCtrl;
class TesLangTextCtrl;
class TesLinkComboBox;
class TesLinkCtrl;
class TesObjLinksCtrl;
class TesPathCtrl;
class TesSpinCtrl;

class EditorSceneProperties : public TesEditor {
public:
    explicit EditorSceneProperties(bool flag);
    void UpdateControls() override;

    // The component list comes from a library above the panels: the page
    // hands it over as the last row, and the panel gives it the scene.
    void AddComponentControl(TesEditor* control);

    TesPathCtrl* GetMusic() const { return music; }
    TesFaderCtrl* GetVolume() const { return volume; }
    TesSpinCtrl* GetBalance() const { return balance; }
    // Rows that a menu hides, then rows that only a menu shows.
    std::vector<Component*> SceneOnlyRows() const;
    std::vector<Component*> MenuOnlyRows() const;

private:
    // Stored as given; nothing reads it.
    [[maybe_unused]] bool flag = false;
    TesPathCtrl* sprite = nullptr;
    TesLangTextCtrl* name = nullptr;
    TesPathCtrl* music = nullptr;
    TesCheckBox* continueMusic = nullptr;
    TesFaderCtrl* volume = nullptr;
    TesSpinCtrl* balance = nullptr;
    TesPathCtrl* lightMap = nullptr;
    TesLinkComboBox* particles = nullptr;
    Label* waySystemCaption = nullptr;
    TesLinkComboBox* waySystem = nullptr;
    Label* screenshotCaption = nullptr;
    TesPathCtrl* screenshot = nullptr;
    TesCheckBox* scrollOnEdges = nullptr;
    Label* cursorCaption = nullptr;
    TesLinkComboBox* cursor = nullptr;
    Label* savegameScrollCaption = nullptr;
    TesSpinCtrl* savegameScroll = nullptr;
    Label* scrollPositionCaption = nullptr;
    Label* savegameFontCaption = nullptr;
    TesLinkComboBox* savegameFont = nullptr;
    TesObjLinksCtrl* audioBusses = nullptr;
    Label* testCharacterCaption = nullptr;
    TesLinkCtrl* testCharacter = nullptr;
    TesEditor* components = nullptr;
    GridSizer* grid = nullptr;
};
