#pragma once

// The panels of an interface's buttons: what every button has (its kind,
// condition, value comparison and standard animation), what a command
// button has (name, cursor, use, type and conjunction) and the command
// buttons a command group holds. UI thread only.

#include "window/TesEditor.h"

#include <vector>

class TesCheckBox;
class TesComboBox;
class TesLangTextCtrl;
class TesLinkComboBox;
class TesLinkCtrl;
class TesLinksCtrl;
class TesRadioButton;
class TesSpinCtrl;

class EditorButtonProperties : public TesEditor {
public:
    EditorButtonProperties();
    // The negate box follows whether a condition is linked.
    void UpdateControls() override;

    // In the kind table's order: 0 placeholder ... 5 command group.
    TesRadioButton* GetTypeRadio(int32_t type) const { return types[size_t(type)]; }
    TesLinkCtrl* GetCondition() const { return condition; }
    TesCheckBox* GetNegate() const { return negate; }
    TesComboBox* GetOperator() const { return valueOperator; }

private:
    std::vector<TesRadioButton*> types;
    TesLinkCtrl* condition = nullptr;
    TesCheckBox* negate = nullptr;
    TesLinkCtrl* value = nullptr;
    TesComboBox* valueOperator = nullptr;
    TesSpinCtrl* valueInt = nullptr;
    TesLinkComboBox* animation = nullptr;
};

class EditorCommandProperties : public TesEditor {
public:
    EditorCommandProperties();
    // Rows of a command only for a command button; the own-character box
    // for characters, the conjunction for combined and give commands.
    void UpdateControls() override;

    TesCheckBox* GetOwnCharacter() const { return ownCharacter; }
    TesLangTextCtrl* GetConjunction() const { return conjunction; }
    TesLangTextCtrl* GetName() const { return nameText; }
    // Values 2, 1, 0 and 0, 1, 2.
    const std::vector<TesRadioButton*>& GetUseRadios() const { return uses; }
    const std::vector<TesRadioButton*>& GetTypeRadios() const { return commandTypes; }

private:
    TesLangTextCtrl* nameText = nullptr;
    TesLinkComboBox* cursor = nullptr;
    TesCheckBox* draggable = nullptr;
    std::vector<TesRadioButton*> uses;
    TesCheckBox* ownCharacter = nullptr;
    std::vector<TesRadioButton*> commandTypes;
    TesLangTextCtrl* conjunction = nullptr;
};

class EditorCommandGroup : public TesEditor {
public:
    EditorCommandGroup();
    TesLinksCtrl* GetCommands() const { return commands; }

private:
    TesLinksCtrl* commands = nullptr;
};
