#pragma once

// The panels of dialogs: a dialog's character, and one dialog part: its
// text (the part and its sub-dialog named after it), answer and alternative
// text, its condition and value comparison, the actions it starts and what
// the dialog does afterwards. UI thread only.

#include "window/TesEditor.h"

class Label;
class TesCheckBox;
class TesLangTextCtrlEx;
class TesLinkComboBox;

class EditorDialogProperties : public TesEditor {
public:
    EditorDialogProperties();
    void UpdateControls() override {}
    TesLinkComboBox* GetCharacter() const { return character; }

private:
    TesLinkComboBox* character = nullptr;
};

class EditorDialogPartProperties : public TesEditor {
public:
    EditorDialogPartProperties();
    // Headings with the text objects' ids, the alternative text's row.
    void UpdateControls() override;
    // After the part's text was written, inside the write's undo step.
    void OnTextChanged(const TTesObjRef& part);

    Label* GetTextHeading() const { return textHeading; }
    Label* GetAnswerHeading() const { return answerHeading; }
    TesCheckBox* GetUseAltText() const { return useAltText; }
    TesLangTextCtrlEx* GetText() const { return text; }
    TesLangTextCtrlEx* GetAltText() const { return altText; }

private:
    Label* textHeading = nullptr;
    Label* answerHeading = nullptr;
    TesLangTextCtrlEx* text = nullptr;
    TesLangTextCtrlEx* answer = nullptr;
    TesCheckBox* useAltText = nullptr;
    TesLangTextCtrlEx* altText = nullptr;
};
