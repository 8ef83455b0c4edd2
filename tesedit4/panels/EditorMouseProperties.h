#pragma once

// The game's mouse settings: the action of each click, the double click,
// the wheel and the held button, the hold time, and for the left, right and
// middle click and the hold release whether the player character is sent
// along. Bound to the game object when built, never to another. UI thread
// only.

#include "window/TesEditor.h"

class TesActionLinkCtrl;
class TesRadioButton;
class TesSpinCtrl;

class EditorMouseProperties : public TesEditor {
public:
    EditorMouseProperties();
    void UpdateControls() override {}

    // The link of an action field of the game, or null.
    TesActionLinkCtrl* GetActionLink(int32_t fieldId) const;
    // The three behaviour buttons of a behaviour field; null entries when the
    // field has none.
    TesRadioButton* GetBehaviourButton(int32_t fieldId, int32_t value) const;
    TesSpinCtrl* GetHoldTime() const { return holdTime; }

private:
    struct LinkRow {
        int32_t actionField = -1;
        int32_t behaviourField = -1;
        TesActionLinkCtrl* link = nullptr;
        TesRadioButton* buttons[3] = {nullptr, nullptr, nullptr};
    };
    LinkRow rows[8];
    TesSpinCtrl* holdTime = nullptr;
};
