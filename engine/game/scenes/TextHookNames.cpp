/*
 * Keeps the three hook names in one function-local static, which the setters overwrite and the
 * getters read.
 */
#include "game/scenes/TextHookNames.h"

namespace {

struct TTextHookNames {
    std::string position;
    std::string render;
    std::string text;
};

TTextHookNames& Names() {
    static TTextHookNames names;
    return names;
}

} // namespace

void SetTextPositionHookName(const std::string& name) {
    Names().position = name;
}

void SetTextRenderHookName(const std::string& name) {
    Names().render = name;
}

void SetTextTextHookName(const std::string& name) {
    Names().text = name;
}

// Refers to the stored string itself, so a caller that keeps the reference sees a later name.
const std::string& GetTextPositionHookName() {
    return Names().position;
}

const std::string& GetTextRenderHookName() {
    return Names().render;
}

const std::string& GetTextTextHookName() {
    return Names().text;
}
