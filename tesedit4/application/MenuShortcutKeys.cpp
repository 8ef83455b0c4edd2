/*
 * Turns the key part of a menu text into a key code, a Ctrl flag and the text to show. The Ctrl
 * prefix is taken off first; what remains is read as a single character or, when longer, as a
 * function key.
 */
#include "application/MenuShortcutKeys.h"

#include "platform/Log.h"
#include "platform/wxString.h"
#include "ui/toolkit/Event.h"

#include <cctype>

namespace {

constexpr int32_t kHighestFunctionKey = kKeyF15 - kKeyF1 + 1;

// "F1" to "F15"; -1 for anything else.
int32_t FunctionKey(const std::string& text) {
    // Two or three characters leave room for one or two digits, so the number stays below 100.
    if (text.size() < 2 || text.size() > 3 || text[0] != 'F') return -1;
    int32_t number = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
        number = number * 10 + (text[i] - '0');
    }
    if (number < 1 || number > kHighestFunctionKey) return -1;
    // "F5" gives kKeyF1 + 4; "F16" was turned away above.
    return kKeyF1 + number - 1;
}

} // namespace

MenuShortcutKey ParseMenuShortcutKey(const std::string& keyText) {
    MenuShortcutKey parsed;
    std::string key = keyText;
    parsed.shown = keyText;
    if (keyText.size() > 4 && keyText.find("CTRL+") != std::string::npos) {
        parsed.ctrl = true;
        key = keyText.substr(5);
        parsed.shown = "Ctrl+" + key;
    }
    // One character counts from "A"; an empty one then gives a code no key
    // has, so a bare tab binds nothing.
    if (key.size() <= 1) {
        // "CTRL+S" arrives here as "S" and gives 18, with ctrl set. A lone "F" is the letter, 5,
        // not a function key.
        parsed.key = (key.empty() ? 0 : int32_t(static_cast<unsigned char>(key[0]))) - 'A';
        parsed.valid = true;
        return parsed;
    }
    parsed.key = FunctionKey(key);
    parsed.valid = parsed.key >= 0;
    if (!parsed.valid && GetLogLevel() >= 0)
        Log(0, L"the menu key '%s' names no key: the entry has no shortcut",
            wxString::FromStdString(keyText).wc_str());
    return parsed;
}
