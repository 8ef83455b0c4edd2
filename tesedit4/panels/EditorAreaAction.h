#pragma once

// The panel of one area action of an action area: the character it is for,
// whether it runs only on the current scene or always, its condition, and
// below them the action itself in an action editor. UI thread only.

#include "window/TesEditor.h"

class EditorActionProperties;
class TesCheckBox;
class TesLinkComboBox;
class TesLinkCtrl;
class TesRadioButton;

class EditorAreaAction : public TesEditor {
public:
    EditorAreaAction();
    // The action editor gets the area action's action first.
    void SetObject(const TTesObjRef& areaAction) override;

    EditorActionProperties* GetActionEditor() const { return actionEditor; }
    TesLinkComboBox* GetCharacter() const { return character; }
    TesRadioButton* GetExecuteAlways() const { return always; }
    TesRadioButton* GetExecuteOnScene() const { return onScene; }

private:
    TesLinkComboBox* character = nullptr;
    TesRadioButton* onScene = nullptr;
    TesRadioButton* always = nullptr;
    TesLinkCtrl* condition = nullptr;
    TesCheckBox* negate = nullptr;
    EditorActionProperties* actionEditor = nullptr;
};
