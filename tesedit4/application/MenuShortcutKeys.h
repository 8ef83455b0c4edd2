#pragma once

// The key a translated menu text names after its tab ("CTRL+S", "F5"), and
// the text shown at the right of the entry ("Ctrl+S").

#include <cstdint>
#include <string>

struct MenuShortcutKey {
    std::string shown;
    bool ctrl = false;
    // False when the key text names no key: the entry gets no shortcut.
    bool valid = false;
    int32_t key = -1;
};

MenuShortcutKey ParseMenuShortcutKey(const std::string& keyText);
