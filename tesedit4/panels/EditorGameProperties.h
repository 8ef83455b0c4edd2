#pragma once

// The properties of the game as a whole in three scrolling columns: scenes,
// names, start action and languages; graphics, audio and savegame; the
// behaviour of commands and texts and the action text. Bound to the game
// object when built; the loading-sprite row stays on the loading object the
// game linked then. The company and game names become folder names of the
// player's user data, so a name holding a character that no folder name may
// hold turns its box red and shows a warning popup below it (the text is
// still stored). UI thread only.

#include "window/TesEditor.h"

#include <cstdint>
#include <string>

class TesActionLinkCtrl;
class TesComboBox;
class TesComboBoxPoint;
class TesLinkComboBox;
class TesObjectList;
class TesPathCtrl;
class TesRectCtrl;
class TesSpinCtrl;
class TesTextCtrl;
class Tooltip;

class EditorGameProperties : public TesEditor {
public:
    EditorGameProperties();
    ~EditorGameProperties() override;

    void UpdateControls() override;

    // "Not allowed:" and the nine characters, each after a space.
    static const std::string& ForbiddenNameText();
    // The first of the nine characters in the text, or 0.
    static char ForbiddenNameCharacter(const std::string& text);

    TesTextCtrl* GetCompanyName() const { return companyName; }
    TesTextCtrl* GetGameName() const { return gameName; }
    TesLinkComboBox* GetActionTextFont() const { return actionTextFont; }
    TesRectCtrl* GetActionTextRect() const { return actionTextRect; }
    TesPathCtrl* GetLoadingSprite() const { return loadingSprite; }
    TesComboBoxPoint* GetResolution() const { return resolution; }
    TesActionLinkCtrl* GetStartAction() const { return startAction; }
    TesObjectList* GetLanguages() const { return languages; }
    // Null until a name check first shows it.
    Tooltip* GetPopup() const { return popup; }
    bool IsPopupShown() const;

private:
    TesTextCtrl* companyName = nullptr;
    TesTextCtrl* gameName = nullptr;
    TesLinkComboBox* actionTextFont = nullptr;
    TesRectCtrl* actionTextRect = nullptr;
    TesPathCtrl* loadingSprite = nullptr;
    TesComboBoxPoint* resolution = nullptr;
    TesActionLinkCtrl* startAction = nullptr;
    TesObjectList* languages = nullptr;
    Tooltip* popup = nullptr;  // owned; an overlay of the root while shown
    uint32_t normalBorder = 0; // 0 until recorded
    uint32_t normalBackground = 0;

    void CheckName(TesTextCtrl& box);
    void ShowPopupBelow(TesTextCtrl& box);
    void HidePopup();
    void RestoreColours(TesTextCtrl& box) const;
};
