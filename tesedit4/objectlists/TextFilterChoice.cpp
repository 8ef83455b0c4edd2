/*
 * Creates the text filter dialog through a registered factory and turns its choice into an object
 * filter text. The factory lives in a function-local static, which is constructed on first use, so
 * registering it does not depend on the order of static initialisation. Setter and creator share
 * it through the reference that Factory returns.
 */
#include "objectlists/TextFilterChoice.h"

#include "platform/Log.h"

namespace {

std::function<TextFilterDialog*()>& Factory() {
    static std::function<TextFilterDialog*()> factory;
    return factory;
}

// The texts that action parts of a command refer to, the parts narrowed by
// a condition in front of the command.
std::string PartTexts(const std::string& condition, int32_t command) {
    // A condition is joined directly to the command test, so it must bring its own "&". Character
    // 7 gives "(VActionPartAltLink=(eCharacters,7)&VActionPartCommand=23)".
    return "\\eTexts\\..VActionPartLink\\eActionParts(" + condition + "VActionPartCommand=" + std::to_string(command) +
           ")\\VActionPartLink\\eTexts";
}

constexpr int32_t kSpeakCommand = 23;
constexpr int32_t kSpeakerTextCommand = 71;

} // namespace

void SetTextFilterDialogFactory(std::function<TextFilterDialog*()> factory) { Factory() = std::move(factory); }

TextFilterDialog* NewTextFilterDialog() {
    if (Factory()) return Factory()();
    Log(0, L"No text filter dialog is registered");
    return nullptr;
}

std::string TextFilterText(int32_t option, int32_t characterValue) {
    switch (option) {
    case TextFilterDialog::kAllTexts:
        return "\\eTexts";
    case TextFilterDialog::kCharacterTexts:
        if (characterValue == TextFilterDialog::kAnyCharacter) return PartTexts("", kSpeakCommand);
        if (characterValue == TextFilterDialog::kNoCharacter) return PartTexts("VActionPartAltLink=empty&", kSpeakCommand);
        return PartTexts("VActionPartAltLink=(eCharacters," + std::to_string(characterValue) + ")&", kSpeakCommand);
    case TextFilterDialog::kSpeakerTexts:
        return PartTexts("", kSpeakerTextCommand);
    // Also covers kNoOption; the list panel takes the empty text as "change nothing".
    default:
        return std::string();
    }
}
