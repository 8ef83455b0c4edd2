#pragma once

// The texts page's panel of one text object: its id and name above the text
// in the editor's current language beside the text in the translation
// language, each with its flag and inline preview. "#ShowAction" opens the
// action that says the text, with its part selected; ">>" goes to the
// object that owns the text. UI thread only.

#include "window/TesEditor.h"

class Label;
class TesLangTextCtrlEx;

class EditorTranslator : public TesEditor {
public:
    EditorTranslator();
    void UpdateControls() override;

    // The action dialog over the root, at 90 % of its size, the action of
    // the text's part shown with that part selected; nothing for a text
    // that no action part says.
    void ShowAction();
    // The main frame shows the text where its owner chain belongs.
    void ShowOwner();

    Label* GetIdLabel() const { return idLabel; }
    Label* GetNameLabel() const { return nameLabel; }
    TesLangTextCtrlEx* GetCurrentText() const { return currentText; }
    TesLangTextCtrlEx* GetTranslation() const { return translation; }

private:
    Label* idLabel = nullptr;
    Label* nameLabel = nullptr;
    TesLangTextCtrlEx* currentText = nullptr;
    TesLangTextCtrlEx* translation = nullptr;
};
