#pragma once

// The choice of which texts a list of texts shows: all texts, the texts
// characters speak (of any character, of none, or of one chosen in the box
// beside that option), or the speaker texts. The options form one group,
// none on at first; the character box is enabled only while its option is
// on. OK closes with 1, Cancel with 0; the list reads the choice then.
// RegisterTextDialogs hands the object lists its factory. UI thread only.

#include "objectlists/TextFilterChoice.h"

#include <cstdint>

class ComboBox;
class RadioButton;

class DlgSelectTextFilter : public TextFilterDialog {
public:
    DlgSelectTextFilter();

    void Draw() override;

    int32_t GetOption() const override;
    int32_t GetCharacterValue() const override;
    // Turns one option on and the others off.
    void SelectOption(int32_t option);

    RadioButton* GetOptionButton(int32_t option) const { return options[option]; }
    ComboBox* GetCharacterBox() const { return characters; }

private:
    void FillCharacters();

    RadioButton* options[3] = {};
    ComboBox* characters = nullptr;
};

void RegisterTextDialogs();
