#pragma once

// The text filter of a list of texts, as the object lists see it: the text
// tools own the dialog and register its factory at start-up; the list turns
// the dialog's choice into an object filter. UI thread only.

#include "ui/toolkit/Dialog.h"

#include <cstdint>
#include <functional>
#include <string>

class TextFilterDialog : public Dialog {
public:
    enum Option : int32_t { kNoOption = -1, kAllTexts = 0, kCharacterTexts = 1, kSpeakerTexts = 2 };
    // The character entry's values beside the characters' ids.
    static constexpr int32_t kAnyCharacter = 0;
    static constexpr int32_t kNoCharacter = -1;

    explicit TextFilterDialog(const std::string& title) : Dialog(title) {}
    virtual int32_t GetOption() const = 0;
    virtual int32_t GetCharacterValue() const = 0;
};

// An empty factory restores "none".
void SetTextFilterDialogFactory(std::function<TextFilterDialog*()> factory);
// Null, with a log line, without a factory.
TextFilterDialog* NewTextFilterDialog();
// The object filter text of a choice; empty for no option.
std::string TextFilterText(int32_t option, int32_t characterValue);
