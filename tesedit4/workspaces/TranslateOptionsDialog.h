#pragma once

// The three settings of the machine translation: the service's key (never
// shown in the clear), the model and the prompt (typed on several lines,
// stored on one). OK stores all three; Cancel stores nothing. UI thread
// only.

#include "ui/toolkit/Dialog.h"

class Button;
class TextBox;

class TranslateOptionsDialog : public Dialog {
public:
    TranslateOptionsDialog();

    TextBox* GetKeyBox() const { return keyBox; }
    TextBox* GetModelBox() const { return modelBox; }
    TextBox* GetPromptBox() const { return promptBox; }
    Button* GetOkButton() const { return okButton; }
    Button* GetCancelButton() const { return cancelButton; }

private:
    void Store();

    Button* okButton = nullptr;
    Button* cancelButton = nullptr;
    TextBox* keyBox = nullptr;
    TextBox* modelBox = nullptr;
    TextBox* promptBox = nullptr;
};
